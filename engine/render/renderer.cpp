/*
 * Draws through SDL into a frame texture, which can then be shown in the window, read back or
 * saved. A stack of canvases decides where drawing lands: beginFrame() pushes the frame,
 * beginTarget() pushes a render texture, and each canvas has its own clips. Quads are converted to
 * target pixels and wait in m_batch, so whatever changes the target or the clip must flush the
 * batch first, or queued quads would land in the wrong place. Afterwards bindTopCanvas() sets
 * SDL's target and clip from the top of the stack again.
 */
#include "engine/render/renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

const char* const kTag = "render";
// Does not own the renderer: the constructor sets it and the destructor clears it.
Renderer* g_current = nullptr;
// Goes up with each renderer made, so a texture handle can be matched to the renderer it came
// from.
std::uint64_t g_nextGeneration = 1;

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// SDL can draw only into textures made with target access. A null handle or a failed query counts
// as no target.
bool isTarget(SDL_Texture* texture) {
    int access = 0;
    return texture && SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) == 0 &&
           access == SDL_TEXTUREACCESS_TARGET;
}

}  // namespace

// --- making one ---------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* sdl, SDL_Window* ownWindow, SDL_Surface* ownSurface, bool presents)
    : m_sdl(sdl), m_ownWindow(ownWindow), m_ownSurface(ownSurface), m_presents(presents),
      m_generation(g_nextGeneration++) {
    // Zeroed first, so if the query fails the name stays null and the sizes 0, which the fallbacks
    // below turn into "unknown" and 16384.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_sdl, &info);
    m_backendName = info.name ? info.name : "unknown";
    // One limit serves both sides, so the smaller of the two is taken.
    m_maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
    if (m_maxTextureSize <= 0) m_maxTextureSize = 16384;   // the software renderer has no limit of its own
    if (g_current) log::warn(kTag, "a second renderer was made; the newer one is used from now on");
    g_current = this;
}

Renderer::~Renderer() {
    // With two renderers, destroying the older one must not clear the pointer to the newer.
    if (g_current == this) g_current = nullptr;
    if (m_frameTexture) SDL_DestroyTexture(m_frameTexture);
    // Destroying the SDL renderer frees every texture made for it; the textures still
    // holding such handles see the generation change and drop them unfreed.
    SDL_DestroyRenderer(m_sdl);
    // The window and the surface are what the SDL renderer draws into, so they go after it.
    if (m_ownWindow) SDL_DestroyWindow(m_ownWindow);
    if (m_ownSurface) SDL_FreeSurface(m_ownSurface);
}

Renderer* Renderer::current() { return g_current; }

// Takes over the SDL renderer, and the window or surface when given. Null for either means there
// is none to free or the caller keeps it, as with the window passed to createForWindow().
std::unique_ptr<Renderer> Renderer::adopt(SDL_Renderer* sdl, SDL_Window* ownWindow, SDL_Surface* ownSurface,
                                          bool presents, const std::string& where) {
    std::unique_ptr<Renderer> renderer(new Renderer(sdl, ownWindow, ownSurface, presents));
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl, &width, &height);
    log::info(kTag, formatText("drawing with SDL's %s renderer %s, %d x %d pixels", renderer->m_backendName.c_str(),
                               where.c_str(), width, height));
    return renderer;
}

// Tries an accelerated renderer first. If that fails, an off-screen caller gets a software
// renderer on a memory surface of the window's size, and a visible window gets SDL's software
// renderer, which still presents to it.
std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool offscreen) {
    if (!window) {
        log::error(kTag, "cannot make a renderer: there is no window");
        return nullptr;
    }
    // SDL leaves batching off when a render driver is forced by hint; we always want it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 gl = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, gl))
        return adopt(sdl, nullptr, nullptr, !offscreen, offscreen ? "off screen" : "in the window");
    // Copied at once, because later SDL calls may replace the error text.
    const std::string why = SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (offscreen) {
        log::info(kTag, "no OpenGL off screen (" + why + ")");
        return createSoftware(width, height);
    }
    log::warn(kTag, "no OpenGL renderer for the window (" + why + "); drawing in software");
    if (SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE))
        return adopt(sdl, nullptr, nullptr, true, "in the window");
    log::error(kTag, std::string("cannot make a renderer for the window: ") + SDL_GetError());
    return nullptr;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::info(kTag, std::string("no video driver (") + SDL_GetError() + ")");
        return createSoftware(width, height);
    }
    // SDL needs a window to make an accelerated renderer, so a hidden one is made. On success the
    // Renderer owns it; on failure it is destroyed before falling back to software.
    SDL_Window* window = SDL_CreateWindow("", 0, 0, std::max(width, 1), std::max(height, 1),
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) {
        if (SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE))
            return adopt(sdl, window, nullptr, false, "off screen");
        SDL_DestroyWindow(window);
    }
    log::info(kTag, std::string("no OpenGL off screen (") + SDL_GetError() + ")");
    return createSoftware(width, height);
}

// Needs neither a window nor a video driver, so it is the last resort of both off-screen paths.
// The surface is the memory drawn into and must live as long as the renderer, which is why adopt()
// receives it.
std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        log::error(kTag, std::string("cannot make a software renderer: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return adopt(sdl, nullptr, surface, false, "on a surface in memory");
}

// --- frames -------------------------------------------------------------------

bool Renderer::ensureFrameTexture(int width, int height) {
    // A frame of the same size reuses the texture; a new size replaces it and loses the old
    // picture.
    if (m_frameTexture && m_frameWidth == width && m_frameHeight == height) return true;
    if (m_frameTexture) SDL_DestroyTexture(m_frameTexture);
    m_frameTexture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    m_frameWidth = m_frameTexture ? width : 0;
    m_frameHeight = m_frameTexture ? height : 0;
    // The new texture holds no picture yet, so present() and the frame readers refuse until
    // endFrame() sets this again.
    m_hasFrame = false;
    if (!m_frameTexture)
        log::error(kTag, formatText("cannot make the %d x %d frame: %s", width, height, SDL_GetError()));
    return m_frameTexture != nullptr;
}

void Renderer::beginFrame(int width, int height, float scaleX, float scaleY) {
    if (m_inFrame) {
        log::error(kTag, "a frame was begun before the last one ended; ending it now");
        endFrame();
    }
    width = std::clamp(width, 1, m_maxTextureSize);
    height = std::clamp(height, 1, m_maxTextureSize);
    // Quads still queued belong to the canvas that was open before, so they are sent while its
    // target is bound.
    m_batch.flush(m_sdl);
    // Set before the texture is made, so endFrame() still closes a frame whose texture could not
    // be created.
    m_inFrame = true;
    if (!ensureFrameTexture(width, height)) return;   // drawing is dropped: there is nothing to draw into
    Canvas frame;
    frame.target = m_frameTexture;
    frame.height = static_cast<float>(height);
    frame.scaleX = scaleX;
    frame.scaleY = scaleY;
    frame.isFrame = true;
    // Goes on top of any open render texture, which becomes the target again after endFrame().
    m_canvases.push_back(std::move(frame));
    bindTopCanvas();
    // Must follow bindTopCanvas(), or the clear would wipe the previous target.
    SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 255);
    SDL_RenderClear(m_sdl);
}

void Renderer::endFrame() {
    if (!m_inFrame) return;
    m_batch.flush(m_sdl);
    bool leftOpen = false;
    // Pops down to and including the frame. Render textures above it were begun during the frame
    // and not ended, so they are closed too and reported once.
    while (!m_canvases.empty()) {
        const bool wasFrame = m_canvases.back().isFrame;
        m_canvases.pop_back();
        if (wasFrame) break;
        leftOpen = true;
    }
    if (leftOpen) log::error(kTag, "a render texture was still being drawn into when the frame ended");
    m_inFrame = false;
    m_hasFrame = m_frameTexture != nullptr;
    ++m_framesDrawn;
    // Taken after the flush so the frame's last runs are counted. Taking also resets the counters,
    // so drawing into render textures between frames counts towards the next one.
    m_lastFrameStats = m_batch.takeStats();
    bindTopCanvas();
}

void Renderer::present() {
    if (!m_presents || !m_hasFrame) return;
    m_batch.flush(m_sdl);
    SDL_SetRenderTarget(m_sdl, nullptr);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    // Copies the frame's pixels as they are. With blending on, parts of the frame with alpha below
    // 255 would mix with what the window held before.
    SDL_SetTextureBlendMode(m_frameTexture, SDL_BLENDMODE_NONE);
    // Null rectangles stretch the whole frame over the whole window, so the two sizes may differ.
    SDL_RenderCopy(m_sdl, m_frameTexture, nullptr, nullptr);
    SDL_RenderPresent(m_sdl);
    bindTopCanvas();
}

// Returns when the drawing sent so far is done: the pixel depends on it, so SDL must complete the
// work before it can answer. The value itself is not used.
void Renderer::finish() {
    m_batch.flush(m_sdl);
    // Reading a pixel back is the one wait SDL offers.
    SDL_Texture* target = m_canvases.empty() ? m_frameTexture : m_canvases.back().target;
    SDL_SetRenderTarget(m_sdl, target);
    std::uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(m_sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    bindTopCanvas();
}

// Leaves SDL on the canvas that was being drawn, so it can be called in the middle of a frame. On
// failure the image comes back empty instead of half filled.
bool Renderer::readTarget(SDL_Texture* target, int width, int height, PixelImage& out) {
    m_batch.flush(m_sdl);
    SDL_SetRenderTarget(m_sdl, target);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    out.width = width;
    out.height = height;
    // Widened to size_t before multiplying, so a large image does not overflow int. A 2 x 2 image
    // takes 16 bytes, in rows of 8.
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // RGBA32 means the bytes r, g, b, a in memory order on any machine, as PixelImage expects.
    const bool ok = SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) == 0;
    if (!ok) {
        log::error(kTag, std::string("cannot read pixels back: ") + SDL_GetError());
        out = PixelImage{};
    }
    bindTopCanvas();
    return ok;
}

bool Renderer::readFramePixels(PixelImage& out) {
    if (!m_hasFrame) {
        log::error(kTag, "cannot read the frame: no frame has been drawn yet");
        return false;
    }
    return readTarget(m_frameTexture, m_frameWidth, m_frameHeight, out);
}

bool Renderer::saveFramePng(const std::string& path) {
    if (!m_hasFrame) {
        log::error(kTag, "cannot write '" + path + "': no frame has been drawn yet");
        return false;
    }
    PixelImage image;
    if (!readTarget(m_frameTexture, m_frameWidth, m_frameHeight, image)) {
        log::error(kTag, "cannot write '" + path + "': the frame could not be read");
        return false;
    }
    // The surface points into image.rgba without copying it, so the image must outlive it; the
    // surface is freed before the function returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log::error(kTag, "cannot write '" + path + "': " + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

// --- render textures ----------------------------------------------------------

Ref<Texture> Renderer::createTargetTexture(int width, int height) {
    if (width < 1 || height < 1 || width > m_maxTextureSize || height > m_maxTextureSize) {
        log::error(kTag, formatText("cannot make a %d x %d render texture: each side must be 1 to %d pixels", width,
                                    height, m_maxTextureSize));
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        log::error(kTag, formatText("cannot make a %d x %d render texture: %s", width, height, SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A new target texture has undefined contents, so it is cleared to transparent. That means
    // changing the target, hence the flush before and the rebinding after.
    m_batch.flush(m_sdl);
    SDL_SetRenderTarget(m_sdl, texture);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 0);
    SDL_RenderClear(m_sdl);
    bindTopCanvas();
    return Texture::wrap(texture, width, height, 1.0f, "");
}

// Opens a render texture on top of the current canvas; each success needs one endTarget(). Just
// the raw handle is stored, so the texture must stay alive until then.
bool Renderer::beginTarget(Texture& target, Color4B clear) {
    auto* handle = static_cast<SDL_Texture*>(target.handle());
    if (!isTarget(handle)) {
        log::error(kTag, "cannot draw into a texture that is not a render texture (or has no pixels)");
        return false;
    }
    m_batch.flush(m_sdl);
    Canvas canvas;
    canvas.target = handle;
    canvas.height = static_cast<float>(target.pixelsHigh());
    // World y = 0 goes to row 0 here: in a texture 100 pixels high, y = 10 lands on row 10, where
    // a frame at scale 1 would use row 90.
    canvas.upsideDown = true;
    m_canvases.push_back(std::move(canvas));
    bindTopCanvas();
    SDL_SetRenderDrawColor(m_sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_sdl);
    return true;
}

void Renderer::endTarget() {
    // A frame on top is left alone, because endFrame() must close it to keep the frame state and
    // the stack in step.
    if (m_canvases.empty() || m_canvases.back().isFrame) {
        log::error(kTag, "endTarget() without a matching beginTarget(); ignored");
        return;
    }
    m_batch.flush(m_sdl);
    m_canvases.pop_back();
    bindTopCanvas();
}

// Rows come as stored, and beginTarget() stores world y = 0 in row 0, so the picture is upside
// down compared with one from readFramePixels().
bool Renderer::readTexturePixels(const Texture& texture, PixelImage& out) {
    auto* handle = static_cast<SDL_Texture*>(texture.handle());
    if (!isTarget(handle)) {
        log::error(kTag, "cannot read the pixels of a texture that is not a render texture (or has no pixels)");
        return false;
    }
    return readTarget(handle, texture.pixelsWide(), texture.pixelsHigh(), out);
}

// Answers null for a null surface or a failed upload. The surface stays with the caller.
SDL_Texture* Renderer::uploadSurface(SDL_Surface* surface) {
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(m_sdl, surface) : nullptr;
    if (texture) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// --- drawing ------------------------------------------------------------------

void Renderer::bindTopCanvas() {
    // Without a canvas the target becomes SDL's default one, and canDraw() drops quads until a
    // canvas is opened.
    SDL_SetRenderTarget(m_sdl, m_canvases.empty() ? nullptr : m_canvases.back().target);
    m_clippedOut = false;
    if (m_canvases.empty() || m_canvases.back().clips.empty()) {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        return;
    }
    const SDL_Rect& clip = m_canvases.back().clips.back();
    // An empty clip is not passed to SDL but kept as a flag, and canDraw() then drops everything
    // until the clip is popped.
    m_clippedOut = clip.w <= 0 || clip.h <= 0;
    if (!m_clippedOut) SDL_RenderSetClipRect(m_sdl, &clip);
}

bool Renderer::canDraw() {
    if (m_canvases.empty()) {
        if (!m_warnedNoCanvas)
            log::warn(kTag, "drawing outside a frame or render texture is dropped (logged once)");
        m_warnedNoCanvas = true;
        return false;
    }
    return !m_clippedOut;
}

// Needs an open canvas, so callers check that first. World y points up and pixel rows run down: in
// a frame 600 pixels high with a scale of 2, y = 100 becomes 600 - 200 = 400.
SDL_FPoint Renderer::toPixels(Vec2 world) const {
    const Canvas& canvas = m_canvases.back();
    const float y = world.y * canvas.scaleY;
    return SDL_FPoint{world.x * canvas.scaleX, canvas.upsideDown ? y : canvas.height - y};
}

void Renderer::addQuad(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 corners[4], const Vec2* uv,
                       Color4B color) {
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(corners[i]);
        vertices[i].color = SDL_Color{color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = uv ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0};
    }
    m_batch.add(texture, blend, vertices);
}

void Renderer::drawTexturedQuad(Texture& texture, const Quad& quad, Color4B color, BlendMode blend) {
    if (color.a == 0 || !canDraw()) return;
    auto* handle = static_cast<SDL_Texture*>(texture.handle());
    // A render texture drawn into itself is undefined in GL: leave it out.
    if (!handle || handle == m_canvases.back().target) return;
    addQuad(handle, sdlBlend(blend), quad.corners, quad.uv, color);
}

void Renderer::drawColoredQuad(const Vec2 corners[4], Color4B color) {
    if (color.a == 0 || !canDraw()) return;
    addQuad(nullptr, SDL_BLENDMODE_BLEND, corners, nullptr, color);
}

void Renderer::pushClip(const Rect& worldRect) {
    if (m_canvases.empty()) {
        // Counted so that the matching popClip() can be absorbed without an error.
        ++m_orphanClips;
        return;
    }
    // Quads queued so far were drawn under the old clip and must be sent before it changes.
    m_batch.flush(m_sdl);
    const SDL_FPoint a = toPixels(worldRect.origin);
    const SDL_FPoint b = toPixels(Vec2(worldRect.origin.x + worldRect.size.width,
                                       worldRect.origin.y + worldRect.size.height));
    // The frame flips y, so the rectangle's origin can turn into its lower edge in pixels; min and
    // max sort that out. Edges are rounded instead of the width, so two clips sharing an edge meet
    // without a gap or an overlap.
    const auto left = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const auto right = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const auto top = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const auto bottom = static_cast<int>(std::lround(std::max(a.y, b.y)));
    SDL_Rect clip{left, top, right - left, bottom - top};
    std::vector<SDL_Rect>& clips = m_canvases.back().clips;
    if (!clips.empty()) {
        SDL_Rect both{0, 0, 0, 0};
        // Clips that do not meet give an empty rectangle, and whatever is nested inside it stays
        // empty as well.
        if (!SDL_IntersectRect(&clips.back(), &clip, &both)) both = SDL_Rect{0, 0, 0, 0};
        clip = both;
    }
    clips.push_back(clip);
    bindTopCanvas();
}

void Renderer::popClip() {
    if (m_orphanClips > 0) {
        --m_orphanClips;
        return;
    }
    if (m_canvases.empty() || m_canvases.back().clips.empty()) {
        log::error(kTag, "popClip() without a matching pushClip(); ignored");
        return;
    }
    // The queued quads belong inside the clip being removed, so they are sent while it still
    // applies.
    m_batch.flush(m_sdl);
    m_canvases.back().clips.pop_back();
    bindTopCanvas();
}

}  // namespace engine
