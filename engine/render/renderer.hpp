// The SDL renderer behind DrawContext. It draws a frame (what the window shows) or a
// render texture from the quads Node::visit() hands it, batching quads that share a
// texture and blend mode into one SDL_RenderGeometry call (consecutive ones, and later
// ones that overlap nothing drawn in between: see quad_batch.hpp). Clip changes and
// render-texture switches send what is queued first.
//
// Design units map to target pixels by a scale: px = x * scaleX, py = height - y * scaleY
// for the frame; render textures map one unit to one pixel and are stored upside down
// (py = y), as the game expects of them.
//
// The frame is drawn into a texture of the frame size, not straight into the window, so
// that it can still be read (saved as PNG) after it was shown. One renderer is current at
// a time (the one made last); textures reach its video memory on their first draw, and a
// texture made for a renderer that is gone reads as having no pixels until it is drawn
// again. Use from the frame loop's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/render/pixel_image.hpp"
#include "engine/render/quad_batch.hpp"

namespace engine {

class Renderer final : public DrawContext {
public:
    /// For an SDL window: SDL's OpenGL renderer, else its software one (for the window, or
    /// on an off-screen surface when the window is off screen). Logs one info line naming
    /// the renderer that runs; null (after a log line) when none can be made.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool offscreen);
    /// With no window of the caller's: a hidden window of SDL's video driver (set
    /// SDL_VIDEODRIVER=offscreen for no display) with OpenGL, else the software renderer
    /// on a surface. Starts SDL's video if it is not running.
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);
    /// SDL's software renderer on a surface in memory (the fallback where no GL is to be had).
    static std::unique_ptr<Renderer> createSoftware(int width, int height);
    /// The renderer in use, or null.
    static Renderer* current();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// "opengl", "software", ...
    const std::string& backendName() const { return m_backendName; }
    /// Distinguishes this renderer from earlier ones (textures tag their handles with it).
    std::uint64_t generation() const { return m_generation; }
    /// The largest texture side it takes.
    int maxTextureSize() const { return m_maxTextureSize; }

    // --- frames -------------------------------------------------------------
    /// Starts a frame of width x height pixels (the view's frame), cleared to black.
    /// A frame still open is ended first (logged).
    void beginFrame(int width, int height, float scaleX, float scaleY);
    /// Sends what is pending; the frame can now be shown, read and saved.
    void endFrame();
    /// Shows the last frame in the window (nothing for an off-screen renderer).
    void present();
    /// Waits until everything sent so far has been drawn (for timing: GL works behind).
    void finish();
    bool hasFrame() const { return m_hasFrame; }
    /// Frames ended so far.
    long long framesDrawn() const { return m_framesDrawn; }
    /// The last frame drawn, at the frame size. False (logged) when none was drawn.
    bool readFramePixels(PixelImage& out);
    /// Writes the last frame drawn to a PNG of the frame size. False, after one log line
    /// naming the path and why, when no frame was drawn or the file cannot be written.
    bool saveFramePng(const std::string& path);
    /// Calls and quads of the last frame (render textures drawn during it included).
    QuadBatch::Stats lastFrameStats() const { return m_lastFrameStats; }

    // --- render textures ----------------------------------------------------
    /// A transparent texture of width x height pixels to draw into; null (logged) when the
    /// size is outside 1..maxTextureSize() or SDL refuses.
    Ref<Texture> createTargetTexture(int width, int height);
    /// Later drawing goes into target (cleared to clear) until endTarget(); targets nest.
    /// False (nothing changes) when target has no pixels.
    bool beginTarget(Texture& target, Color4B clear);
    void endTarget();
    /// A texture's pixels as stored. False (logged) when it has none.
    bool readTexturePixels(const Texture& texture, PixelImage& out);

    /// For textures: a video-memory copy of a decoded picture, owned by the caller; null
    /// on failure (SDL_GetError() says why).
    SDL_Texture* uploadSurface(SDL_Surface* surface);

    // --- DrawContext --------------------------------------------------------
    void drawTexturedQuad(Texture& texture, const Quad& quad, Color4B color, BlendMode blend) override;
    void drawColoredQuad(const Vec2 corners[4], Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

private:
    /// What is being drawn into: the frame texture or a render texture.
    struct Canvas {
        SDL_Texture* target = nullptr;
        float height = 0;
        float scaleX = 1, scaleY = 1;
        bool upsideDown = false;
        bool isFrame = false;
        /// Pixel rectangles, each the intersection of its own and the ones before.
        std::vector<SDL_Rect> clips;
    };

    Renderer(SDL_Renderer* sdl, SDL_Window* ownWindow, SDL_Surface* ownSurface, bool presents);
    static std::unique_ptr<Renderer> adopt(SDL_Renderer* sdl, SDL_Window* ownWindow, SDL_Surface* ownSurface,
                                           bool presents, const std::string& where);
    SDL_FPoint toPixels(Vec2 world) const;
    void addQuad(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 corners[4], const Vec2* uv, Color4B color);
    bool canDraw();
    void bindTopCanvas();
    bool readTarget(SDL_Texture* target, int width, int height, PixelImage& out);
    bool ensureFrameTexture(int width, int height);

    SDL_Renderer* m_sdl = nullptr;
    SDL_Window* m_ownWindow = nullptr;
    SDL_Surface* m_ownSurface = nullptr;
    bool m_presents = false;
    std::string m_backendName;
    std::uint64_t m_generation = 0;
    int m_maxTextureSize = 0;

    SDL_Texture* m_frameTexture = nullptr;
    int m_frameWidth = 0, m_frameHeight = 0;
    bool m_inFrame = false;
    bool m_hasFrame = false;
    long long m_framesDrawn = 0;
    std::vector<Canvas> m_canvases;
    bool m_clippedOut = false;
    bool m_warnedNoCanvas = false;
    int m_orphanClips = 0;   // pushed with nothing to draw into; their pops are ignored
    QuadBatch m_batch;
    QuadBatch::Stats m_lastFrameStats;
};

}  // namespace engine
