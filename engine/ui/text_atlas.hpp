// A line of text drawn from a character-map picture: cells of itemWidth x itemHeight
// pixels, left to right and then row under row from the top left of the picture, the
// first cell holding startChar and each next cell the next character code. The content
// size is (length x item width) by item height, in design units (pixels over the
// picture's density); a character outside the map takes its place and draws nothing.
// Default anchor (0.5, 0.5).
#pragma once

#include <string>

#include "engine/ui/picture.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class TextAtlas : public Widget {
public:
    static Ref<TextAtlas> create();
    /// startChar: its first character is the first cell's (empty: '0').
    static Ref<TextAtlas> create(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                                 const std::string& startChar, PictureSource source = PictureSource::File);
    bool init() override;
    bool init(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
              const std::string& startChar, PictureSource source);

    /// Sizes below 1 are taken as 1.
    void setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     const std::string& startChar, PictureSource source = PictureSource::File);
    void setString(const std::string& text);
    const std::string& string() const { return m_text; }
    Size itemSize() const;

    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;
    void describe(nlohmann::json& out) const override;

protected:
    TextAtlas() = default;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    void fitSize();

    std::string m_text;
    Picture m_map;
    int m_itemWidth = 1, m_itemHeight = 1;
    unsigned char m_startChar = '0';
};

}  // namespace engine
