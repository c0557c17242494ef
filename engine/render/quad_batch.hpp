// Collects quads for SDL_RenderGeometry, one call per run of quads that share a texture
// and blend mode. A quad may join an earlier run of its texture when it overlaps none of
// the quads queued after that run (their order cannot show), so a scene that alternates
// between a few pictures still takes few calls; where quads overlap, drawing order is
// kept exactly. Owned by the renderer; works in target pixels.
#pragma once

#include <cstddef>
#include <vector>

#include <SDL.h>

namespace engine {

class QuadBatch {
public:
    /// Adds a quad (corners bottom-left, bottom-right, top-left, top-right; texture null:
    /// untextured).
    void add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex corners[4]);
    /// Sends the queued runs to SDL in order; answers the number of calls made.
    int flush(SDL_Renderer* renderer);
    /// Drops the queued runs without drawing them.
    void clear();
    std::size_t pendingQuads() const;
    /// Calls made and quads sent since the last takeStats().
    struct Stats {
        int drawCalls = 0;
        int quads = 0;
    };
    Stats takeStats();

    /// How many runs back a quad looks for its run (bounds the cost of a busy frame).
    static constexpr int kMaxLookBack = 16;

private:
    struct Box {
        float left, top, right, bottom;
        bool overlaps(const Box& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
    };
    struct Run {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<Box> boxes;   // one a quad
        Box bounds{};
        bool overlaps(const Box& box) const;
    };
    Run& openRun(SDL_Texture* texture, SDL_BlendMode blend);

    std::vector<Run> m_runs;   // the first m_used are queued; the rest keep their memory
    std::size_t m_used = 0;
    std::vector<int> m_indices;
    Stats m_stats;
};

}  // namespace engine
