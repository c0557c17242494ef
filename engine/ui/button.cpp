/*
 * Turns touches into a highlight, a click and an optional zoom, and picks the picture to draw from
 * that state. The touch methods go through setHighlighted(), which acts only on a change and
 * starts the zoom through zoomTo(). draw() reads the flags afresh on each call, so changing them
 * needs no other step here.
 */
#include "engine/ui/button.hpp"

#include <nlohmann/json.hpp>

#include "engine/actions/interval_actions.hpp"

namespace engine {
namespace {

constexpr float kZoomSeconds = 0.05f;
constexpr std::uint8_t kDimmed = 128;

}  // namespace

Ref<Button> Button::create() { return makeObject<Button>(); }

Ref<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           PictureSource source) {
    return makeObject<Button>(normal, pressed, disabled, source);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  PictureSource source) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, source);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureSource source) {
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

void Button::loadTextureNormal(const std::string& name, PictureSource source) {
    m_normal = Picture::load(name, source, "button");
    // Each normal picture that loads replaces the content size, even one set by hand; an empty one
    // leaves it alone.
    if (!m_normal.isEmpty()) setContentSize(m_normal.size());
}

void Button::loadTexturePressed(const std::string& name, PictureSource source) {
    m_pressed = Picture::load(name, source, "button");
}

void Button::loadTextureDisabled(const std::string& name, PictureSource source) {
    m_disabled = Picture::load(name, source, "button");
}

bool Button::touchBegan(const Touch&) {
    setHighlighted(true);
    return true;
}

void Button::touchMoved(const Touch& touch) { setHighlighted(hitTest(touch.location)); }

void Button::touchEnded(const Touch& touch) {
    // Read before the highlight is cleared below. The place of release is tested again, since it
    // may differ from the last move.
    const bool inside = m_highlighted && hitTest(touch.location);
    setHighlighted(false);
    if (inside && m_onClick) {
        // A copy: the handler may replace itself, or remove the button.
        ClickHandler handler = m_onClick;
        // Runs last, with the highlight already cleared, since the button may be gone when it
        // returns.
        handler(this);
    }
}

void Button::touchCancelled(const Touch&) { setHighlighted(false); }

void Button::setHighlighted(bool highlighted) {
    // Repeated moves on the button stop here, so they don't restart the zoom.
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    if (!m_pressedZoom) return;
    if (highlighted) {
        // A press during the zoom back keeps the scale recorded at the first press.
        if (!getActionByTag(kZoomActionTag)) {
            m_baseScaleX = scaleX();
            m_baseScaleY = scaleY();
        }
        // With the default zoom of 0.1, a base scale of 2 grows to 2.2.
        zoomTo(m_baseScaleX * (1 + m_zoom), m_baseScaleY * (1 + m_zoom));
    } else {
        zoomTo(m_baseScaleX, m_baseScaleY);
    }
}

void Button::zoomTo(float sx, float sy) {
    // Keeps two zooms from pulling at the scale together; the tag is also how setHighlighted()
    // finds one still running.
    stopActionByTag(kZoomActionTag);
    Ref<ScaleTo> zoom = ScaleTo::create(kZoomSeconds, sx, sy);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void Button::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    const Size s = contentSize();
    const Rect area(0, 0, s.width, s.height);
    const Color3B c = color();
    Color4B tint{c.r, c.g, c.b, opacity};
    const Picture* picture = &m_normal;
    // Comes before the pressed case, so a button disabled while held doesn't show its pressed
    // picture.
    if (!m_bright || !isEnabled()) {
        if (!m_disabled.isEmpty()) {
            picture = &m_disabled;
        } else {
            // Scales each channel by 128/255 in int: 255 becomes 128 and 200 becomes 100.
            tint.r = static_cast<std::uint8_t>(tint.r * kDimmed / 255);
            tint.g = static_cast<std::uint8_t>(tint.g * kDimmed / 255);
            tint.b = static_cast<std::uint8_t>(tint.b * kDimmed / 255);
        }
    } else if (m_highlighted && !m_pressed.isEmpty()) {
        picture = &m_pressed;
    }
    picture->draw(context, world, area, tint);
}

void Button::describe(nlohmann::json& out) const {
    Widget::describe(out);
    out["bright"] = m_bright;
    out["normal"] = m_normal.name();
}

}  // namespace engine
