// --show-ad-slots: draws where the phone build's ads would be, from the desktop host's
// ad state: a translucent strip at the top or the bottom for a banner, a full-window
// card with a close box for the interstitial.
#pragma once

#include "desktop/desktop_host.hpp"
#include "engine/scene/node.hpp"

class AdSlotsOverlay : public engine::Node {
public:
    /// host must outlive the overlay.
    static engine::Ref<AdSlotsOverlay> create(const DesktopHost* host);
    bool init(const DesktopHost* host);
    void draw(engine::DrawContext& context, const engine::AffineTransform& world, std::uint8_t opacity) override;

private:
    const DesktopHost* m_host = nullptr;
};
