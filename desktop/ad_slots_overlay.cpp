/*
 * Draws translucent rectangles in place of ads. init() keeps the host pointer, and draw() reads
 * the host's ad flags anew each time, so a slot appears or goes without the overlay being told.
 */
#include "desktop/ad_slots_overlay.hpp"

#include "engine/render/draw_context.hpp"
#include "engine/scene/director.hpp"

namespace {
// A banner is 50 points high on a 360-point-wide phone: 150 of our 1080.
constexpr float kBannerHeight = 150;

void fill(engine::DrawContext& context, float x, float y, float w, float h, engine::Color4B color) {
    const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    context.drawColoredQuad(corners, color);
}
}  // namespace

engine::Ref<AdSlotsOverlay> AdSlotsOverlay::create(const DesktopHost* host) {
    return engine::makeObject<AdSlotsOverlay>(host);
}

bool AdSlotsOverlay::init(const DesktopHost* host) {
    // A null host is refused here, which lets draw() use m_host without a test.
    if (!Node::init() || !host) return false;
    m_host = host;
    return true;
}

void AdSlotsOverlay::draw(engine::DrawContext& context, const engine::AffineTransform&, std::uint8_t) {
    const engine::Size window = engine::Director::instance().winSize();
    const AdSlots& ads = m_host->adSlots();
    const engine::Color4B banner{30, 30, 50, 170};
    if (ads.bannerTop) fill(context, 0, window.height - kBannerHeight, window.width, kBannerHeight, banner);
    if (ads.bannerBottom) fill(context, 0, 0, window.width, kBannerHeight, banner);
    if (ads.interstitial) {
        fill(context, 0, 0, window.width, window.height, engine::Color4B{20, 20, 30, 150});
        // In a window 1080 wide the card runs from x 60 to 1020 and the close box from 890 to 980,
        // so the box sits 40 inside the card's right edge, and likewise 40 below its top.
        fill(context, 60, 160, window.width - 120, window.height - 320, engine::Color4B{250, 250, 255, 200});
        // The close box in the card's top-right corner.
        fill(context, window.width - 190, window.height - 290, 90, 90, engine::Color4B{60, 60, 80, 220});
    }
}
