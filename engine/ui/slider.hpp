// A slider: a bar, a progress picture over the bar's left part and a ball, for a percent
// from 0 to 100. Dragging on the slider sets the percent from the finger's place along
// the bar (in the slider's own space, so a rotated slider works the same) and fires the
// change event on each change; setPercent() fires nothing, so code may follow another
// widget without echoes. Content size: the bar's size.
#pragma once

#include <functional>

#include "engine/ui/picture.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class Slider : public Widget {
public:
    enum EventType { PercentChanged = 0 };
    using EventHandler = std::function<void(Node* sender, int eventType)>;

    static Ref<Slider> create();
    static Ref<Slider> create(const std::string& bar, const std::string& ball, PictureSource source = PictureSource::File);
    bool init() override;
    bool init(const std::string& bar, const std::string& ball, PictureSource source);

    void loadBarTexture(const std::string& name, PictureSource source = PictureSource::File);
    void loadProgressBarTexture(const std::string& name, PictureSource source = PictureSource::File);
    void loadSlidBallTexture(const std::string& name, PictureSource source = PictureSource::File);

    /// Clamped to 0..100.
    void setPercent(int percent);
    int percent() const { return m_percent; }
    /// Replaces the handler.
    void addEventListener(EventHandler handler) { m_onEvent = std::move(handler); }

    /// The bar, made as tall as the ball where the ball is taller.
    Rect touchArea() const override;
    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;
    void describe(nlohmann::json& out) const override;

protected:
    Slider() = default;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    void followFinger(const Touch& touch);

    Picture m_bar, m_progress, m_ball;
    int m_percent = 0;
    EventHandler m_onEvent;
};

}  // namespace engine
