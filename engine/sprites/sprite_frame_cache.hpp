// Sprite frames by name, loaded from sprite-sheet property lists (docs/formats.md).
// A frame is a rectangle of an atlas picture with its size in design units.
#pragma once

#include <map>
#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

class Texture;

class SpriteFrame : public Object {
public:
    static Ref<SpriteFrame> create(Texture* texture, const Rect& pixelRect, const std::string& name);
    Texture* texture() const { return m_texture.get(); }
    Rect pixelRect() const { return m_rect; }
    /// Design-unit size: the rectangle's size divided by the texture's density.
    Size originalSize() const;
    const std::string& name() const { return m_name; }

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    std::string m_name;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    /// Adds every frame of the sheet (each sheet is read once). Bad or missing sheets log
    /// one line naming the file and what is wrong, and answer false; frames already
    /// added stay. A frame name added again replaces the older frame.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSheet(const std::string& plistPath) const;
    void removeAll();

private:
    std::map<std::string, Ref<SpriteFrame>> m_frames;
    std::map<std::string, bool> m_sheets;
};

}  // namespace engine
