/*
 * Maps a finger's place along a bar to a whole percent and draws the bar, the progress picture and
 * the ball from that one number. Touch begin and move both go through followFinger, which stores
 * the percent and then calls the listener, and draw reads the stored value on its next run. The
 * bar picture sets the content size, which the touch mapping and the drawing both scale by.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

Ref<Slider> Slider::create() { return makeObject<Slider>(); }

Ref<Slider> Slider::create(const std::string& bar, const std::string& ball, PictureSource source) {
    return makeObject<Slider>(bar, ball, source);
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Slider::init(const std::string& bar, const std::string& ball, PictureSource source) {
    if (!init()) return false;
    loadBarTexture(bar, source);
    loadSlidBallTexture(ball, source);
    return true;
}

void Slider::loadBarTexture(const std::string& name, PictureSource source) {
    m_bar = Picture::load(name, source, "slider");
    // An empty picture leaves the earlier content size in place, so touch mapping and layout keep
    // working with it.
    if (!m_bar.isEmpty()) setContentSize(m_bar.size());
}

void Slider::loadProgressBarTexture(const std::string& name, PictureSource source) {
    m_progress = Picture::load(name, source, "slider");
}

void Slider::loadSlidBallTexture(const std::string& name, PictureSource source) {
    m_ball = Picture::load(name, source, "slider");
}

void Slider::setPercent(int percent) { m_percent = std::clamp(percent, 0, 100); }

Rect Slider::touchArea() const {
    const Size s = contentSize();
    const float height = std::max(s.height, m_ball.size().height);
    // Centred on the bar: a bar 20 high with a ball 40 high gives y from -10 to 30.
    return Rect(0, (s.height - height) / 2, s.width, height);
}

bool Slider::touchBegan(const Touch& touch) {
    followFinger(touch);
    return true;
}

void Slider::touchMoved(const Touch& touch) { followFinger(touch); }

void Slider::followFinger(const Touch& touch) {
    const float width = contentSize().width;
    // Avoids dividing by zero while no bar has given the slider a width.
    if (width <= 0) return;
    const float x = convertToNodeSpace(touch.location).x;
    const int percent = std::clamp(static_cast<int>(std::lround(x / width * 100)), 0, 100);
    // Movement within the same percent fires nothing. On a bar 300 wide, x 101 rounds to 34, and
    // so does x 102.
    if (percent == m_percent) return;
    m_percent = percent;
    if (m_onEvent) {
        EventHandler handler = m_onEvent;
        Ref<Slider> keep(this);
        handler(this, PercentChanged);
    }
}

void Slider::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    const Size s = contentSize();
    const Color3B c = color();
    const Color4B tint{c.r, c.g, c.b, opacity};
    m_bar.draw(context, world, Rect(0, 0, s.width, s.height), tint);
    const float fraction = m_percent / 100.0f;
    if (!m_progress.isEmpty() && fraction > 0) {
        const Rect pixels = m_progress.pixelRect();
        // Area and source are cut by the same fraction, so the picture is revealed and not
        // squeezed: at 25 percent, the first 50 of 200 pixels cover the first quarter of the bar.
        m_progress.drawPart(context, world, Rect(0, 0, s.width * fraction, s.height),
                            Rect(0, 0, pixels.size.width * fraction, pixels.size.height), tint);
    }
    if (!m_ball.isEmpty()) {
        const Size b = m_ball.size();
        m_ball.draw(context, world, Rect(s.width * fraction - b.width / 2, (s.height - b.height) / 2, b.width, b.height),
                    tint);
    }
}

void Slider::describe(nlohmann::json& out) const {
    Widget::describe(out);
    out["percent"] = m_percent;
}

}  // namespace engine
