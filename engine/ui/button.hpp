// A push button: normal, pressed and disabled pictures (picture files, absolute paths
// included, or sprite frames), a click handler fired when a touch that began on the
// button is released on it, and an optional pressed zoom.
//
// Looks: pressed shows the pressed picture (else the normal one); not bright or not
// enabled shows the disabled picture, else the normal one tinted grey. A button that is
// not bright still takes clicks; one that is not enabled takes no touches at all.
// Pressed zoom: while held the button scales over 0.05 s to (1 + zoom) times the scale it
// had when the press began, and back to that scale on release, so a scale the game gives
// the button (or a pulse it runs) is kept.
// Content size: the normal picture's size (setContentSize stretches the pictures).
#pragma once

#include <functional>
#include <string>

#include "engine/ui/picture.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class Button : public Widget {
public:
    using ClickHandler = std::function<void(Node* sender)>;
    /// The tag of the pressed-zoom actions (do not use it for your own actions on a button).
    static constexpr int kZoomActionTag = -0x2001;

    static Ref<Button> create();
    /// Empty names leave a picture out. Missing pictures log and are left out.
    static Ref<Button> create(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", PictureSource source = PictureSource::File);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled, PictureSource source);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureSource source = PictureSource::File);
    void loadTextureNormal(const std::string& name, PictureSource source = PictureSource::File);
    void loadTexturePressed(const std::string& name, PictureSource source = PictureSource::File);
    void loadTextureDisabled(const std::string& name, PictureSource source = PictureSource::File);
    const std::string& normalPictureName() const { return m_normal.name(); }

    /// Replaces the click handler; sender is the button.
    void addClickEventListener(ClickHandler handler) { m_onClick = std::move(handler); }

    void setPressedActionEnabled(bool enabled) { m_pressedZoom = enabled; }
    bool isPressedActionEnabled() const { return m_pressedZoom; }
    /// The pressed zoom: 0.1 is +10 %.
    void setZoomScale(float zoom) { m_zoom = zoom; }
    float zoomScale() const { return m_zoom; }

    void setBright(bool bright) { m_bright = bright; }
    bool isBright() const { return m_bright; }
    /// A touch that began on the button is held on it.
    bool isHighlighted() const { return m_highlighted; }

    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;
    void describe(nlohmann::json& out) const override;

protected:
    Button() = default;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    void setHighlighted(bool highlighted);
    void zoomTo(float sx, float sy);

    Picture m_normal, m_pressed, m_disabled;
    ClickHandler m_onClick;
    bool m_pressedZoom = false;
    float m_zoom = 0.1f;
    bool m_bright = true;
    bool m_highlighted = false;
    float m_baseScaleX = 1, m_baseScaleY = 1;
};

}  // namespace engine
