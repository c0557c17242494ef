/*
 * Keeps a frame size in pixels, a design size and one scale per axis, and converts points between
 * pixels and design units with them. Both init paths go through setFrameSize, which starts the
 * view at scale 1; a later setDesignResolutionSize derives the scales and, under the fixed
 * policies, one design side. The size override is shared by the whole process and read only while
 * a view with a rect is initialised, so it has to be set before that.
 */
#include "engine/app/view.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"

namespace engine {
namespace {

constexpr const char* kTag = "view";
int g_overrideWidth = 0;
int g_overrideHeight = 0;

bool isUsable(float v) { return std::isfinite(v) && v > 0; }

/// ceil(frame / (frame' / design')) done as ceil(frame * design' / frame') in double: for
/// whole-pixel frames an exact quotient stays whole instead of landing a hair above it.
float coveredLength(float frame, float design, float otherFrame) {
    return static_cast<float>(std::ceil(static_cast<double>(frame) * design / otherFrame));
}

}  // namespace

Ref<View> View::createWithRect(const std::string& name, Rect rect, float frameZoomFactor) {
    return makeObject<View>(name, rect, frameZoomFactor);
}

Ref<View> View::createHeadless(Size framePixels) { return makeObject<View>(framePixels); }

void View::setFrameSizeOverride(int width, int height) {
    // One bad side clears both, which lets init test the width alone: 800 by 0 leaves no override.
    const bool set = width > 0 && height > 0;
    g_overrideWidth = set ? width : 0;
    g_overrideHeight = set ? height : 0;
}

bool View::init(const std::string& name, Rect rect, float frameZoomFactor) {
    m_name = name;
    if (g_overrideWidth > 0) {
        setFrameSize(Size(float(g_overrideWidth), float(g_overrideHeight)));
    } else {
        const float zoom = isUsable(frameZoomFactor) ? frameZoomFactor : 1.0f;
        // Rounded to whole pixels: a rect 333 wide at zoom 0.5 gives 166.5, hence 167.
        setFrameSize(Size(std::round(rect.size.width * zoom), std::round(rect.size.height * zoom)));
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) openWindow();
    return true;
}

bool View::init(Size framePixels) {
    m_name = "headless";
    setFrameSize(framePixels);
    return true;
}

void View::setFrameSize(Size pixels) {
    // Later divisions use these sides or scales made from them, so 0 must not get in; a rect that
    // rounds to 0 becomes 1x1.
    if (!isUsable(pixels.width) || !isUsable(pixels.height)) {
        log::error(kTag, formatText("frame size %gx%g is not usable; using 1x1", pixels.width, pixels.height));
        pixels = Size(1, 1);
    }
    m_frameSize = pixels;
    m_designSize = pixels;
    m_scaleX = m_scaleY = 1;
}

void View::openWindow() {
    const int w = static_cast<int>(m_frameSize.width), h = static_cast<int>(m_frameSize.height);
    SDL_Window* window = SDL_CreateWindow(m_name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL);
    if (!window) {
        // No GL to be had: a plain window still takes the software renderer.
        log::warn(kTag, formatText("no OpenGL window (%s); trying a plain one", SDL_GetError()));
        window = SDL_CreateWindow(m_name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    }
    if (!window) {
        log::error(kTag, formatText("cannot make the window '%s' (%dx%d): %s", m_name.c_str(), w, h, SDL_GetError()));
        return;
    }
    m_window = window;
}

View::~View() {
    // Shutting down SDL's video destroys its windows, so after that the pointer is stale and must
    // not be used.
    if (m_window && SDL_WasInit(SDL_INIT_VIDEO)) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!isUsable(width) || !isUsable(height)) {
        log::error(kTag, formatText("design resolution %gx%g is not usable; ignored", width, height));
        return;
    }
    m_policy = policy;
    const float fw = m_frameSize.width, fh = m_frameSize.height;
    m_designSize = Size(width, height);
    switch (policy) {
        case ResolutionPolicy::FixedWidth:
            m_scaleX = m_scaleY = fw / width;
            // A 750x1334 frame with width 640 has scale 1.171875 and 1334 * 640 / 750 = 1138.35,
            // so the design height is 1139; the height passed in only has to be usable.
            m_designSize.height = coveredLength(fh, width, fw);
            break;
        case ResolutionPolicy::FixedHeight:
            m_scaleX = m_scaleY = fh / height;
            m_designSize.width = coveredLength(fw, height, fh);
            break;
        case ResolutionPolicy::ShowAll:
            // The smaller ratio lets the whole design fit, the larger one below fills the frame:
            // 400x400 in 800x600 has ratios 2 and 1.5, so 1.5 here and 2 there.
            m_scaleX = m_scaleY = std::min(fw / width, fh / height);
            break;
        case ResolutionPolicy::NoBorder:
            m_scaleX = m_scaleY = std::max(fw / width, fh / height);
            break;
        case ResolutionPolicy::ExactFit:
            m_scaleX = fw / width;
            m_scaleY = fh / height;
            break;
    }
}

Vec2 View::pixelToDesign(Vec2 pixel) const {
    // Y is flipped before scaling: in a frame 1136 high at scale 2, pixel (100, 136) is design
    // (50, 500).
    return Vec2(pixel.x / m_scaleX, (m_frameSize.height - pixel.y) / m_scaleY);
}

Vec2 View::designToPixel(Vec2 design) const {
    return Vec2(design.x * m_scaleX, m_frameSize.height - design.y * m_scaleY);
}

}  // namespace engine
