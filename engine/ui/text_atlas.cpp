/*
 * Draws a string by copying one cell of a grid picture for each byte of the text. setProperty and
 * setString store their input and then call fitSize, so the content size follows the text, the
 * cell size and the picture's density. draw works out the grid from the picture's pixels each time
 * and places the cells side by side in design units.
 */
#include "engine/ui/text_atlas.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

Ref<TextAtlas> TextAtlas::create() { return makeObject<TextAtlas>(); }

Ref<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                                 const std::string& startChar, PictureSource source) {
    return makeObject<TextAtlas>(text, charMap, itemWidth, itemHeight, startChar, source);
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Widgets take touches by default; with this off, handleBegan refuses them and the text
    // doesn't block what lies beneath.
    setTouchEnabled(false);
    return true;
}

bool TextAtlas::init(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     const std::string& startChar, PictureSource source) {
    if (!init()) return false;
    setProperty(text, charMap, itemWidth, itemHeight, startChar, source);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                            const std::string& startChar, PictureSource source) {
    m_map = Picture::load(charMap, source, "text atlas");
    // At least 1, because draw divides by both sizes.
    m_itemWidth = std::max(1, itemWidth);
    m_itemHeight = std::max(1, itemHeight);
    // Read as unsigned, like the text in draw, so that byte values above 127 don't turn negative
    // where char is signed.
    m_startChar = startChar.empty() ? '0' : static_cast<unsigned char>(startChar[0]);
    m_text = text;
    fitSize();
}

void TextAtlas::setString(const std::string& text) {
    m_text = text;
    fitSize();
}

Size TextAtlas::itemSize() const {
    const float density = m_map.texture() ? m_map.texture()->density() : 1.0f;
    return Size(m_itemWidth / density, m_itemHeight / density);
}

void TextAtlas::fitSize() {
    const Size item = itemSize();
    // Counts bytes, so a character encoded in several bytes takes several places.
    setContentSize(Size(item.width * static_cast<float>(m_text.size()), item.height));
}

void TextAtlas::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    if (m_map.isEmpty()) return;
    const Rect map = m_map.pixelRect();
    const int columns = static_cast<int>(map.size.width) / m_itemWidth;
    const int rows = static_cast<int>(map.size.height) / m_itemHeight;
    // A picture smaller than one cell gives zero columns or rows; leaving here keeps the modulo
    // and division below from dividing by zero.
    if (columns <= 0 || rows <= 0) return;
    const Size item = itemSize();
    const Color3B c = color();
    const Color4B tint{c.r, c.g, c.b, opacity};
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        const int cell = static_cast<int>(static_cast<unsigned char>(m_text[i])) - m_startChar;
        // The index still advances, which leaves a gap. With '0' as the start, a space gives 32 -
        // 48 = -16 and is skipped.
        if (cell < 0 || cell >= columns * rows) continue;
        // With five columns of 20 x 30 pixel cells, cell 7 is column 2 of row 1, so its part
        // starts at (40, 30).
        const Rect part(float((cell % columns) * m_itemWidth), float((cell / columns) * m_itemHeight), float(m_itemWidth),
                        float(m_itemHeight));
        m_map.drawPart(context, world, Rect(item.width * static_cast<float>(i), 0, item.width, item.height), part, tint);
    }
}

void TextAtlas::describe(nlohmann::json& out) const {
    Widget::describe(out);
    out["text"] = m_text;
}

}  // namespace engine
