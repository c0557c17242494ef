// Sprite frames by name, loaded from sprite-sheet property lists (docs/formats.md).
// A frame is a rectangle of an atlas picture with its size in design units. The cache
// holds its frames (and through them their atlas textures) until removeAll().
#pragma once

#include <map>
#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

class Texture;

class SpriteFrame : public Object {
public:
    /// A frame at the texture's own density.
    static Ref<SpriteFrame> create(Texture* texture, const Rect& pixelRect, const std::string& name);
    /// A frame at density pixels per design unit (a sheet's 1 / scale).
    static Ref<SpriteFrame> create(Texture* texture, const Rect& pixelRect, const std::string& name, float density);
    Texture* texture() const { return m_texture.get(); }
    Rect pixelRect() const { return m_rect; }
    /// Pixels per design unit of this frame.
    float density() const { return m_density; }
    /// Design-unit size: the rectangle's size divided by the frame's density.
    Size originalSize() const;
    const std::string& name() const { return m_name; }

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    std::string m_name;
    float m_density = 1;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    /// Adds every frame of the sheet (each sheet is read once; asking again answers true).
    /// Bad or missing sheets — wrong types, missing keys, rectangles outside the picture,
    /// too many frames, an atlas picture that does not load — log one line naming the file
    /// and what is wrong, add none of their frames and answer false; frames already added
    /// stay. A frame name added again replaces the older frame.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSheet(const std::string& plistPath) const;
    void removeAll();

    /// The most frames one sheet may have, and the largest sheet file read.
    static constexpr std::size_t kMaxFrames = 10000;
    static constexpr std::size_t kMaxSheetBytes = 8u * 1024 * 1024;

private:
    std::map<std::string, Ref<SpriteFrame>> m_frames;
    std::map<std::string, bool> m_sheets;   // by full path
};

}  // namespace engine
