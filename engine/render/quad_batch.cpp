#include "engine/render/quad_batch.hpp"

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// Boxes grow by a pixel each way: quads that only touch, or that smoothing blurs into
// each other's edge pixels, count as overlapping.
constexpr float kMargin = 1.0f;

}  // namespace

bool QuadBatch::Run::overlaps(const Box& box) const {
    if (!bounds.overlaps(box)) return false;
    return std::any_of(boxes.begin(), boxes.end(), [&box](const Box& b) { return b.overlaps(box); });
}

QuadBatch::Run& QuadBatch::openRun(SDL_Texture* texture, SDL_BlendMode blend) {
    if (m_used == m_runs.size()) m_runs.emplace_back();
    Run& run = m_runs[m_used++];
    run.texture = texture;
    run.blend = blend;
    run.vertices.clear();
    run.boxes.clear();
    return run;
}

void QuadBatch::add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex corners[4]) {
    Box box{corners[0].position.x, corners[0].position.y, corners[0].position.x, corners[0].position.y};
    for (int i = 1; i < 4; ++i) {
        box.left = std::min(box.left, corners[i].position.x);
        box.right = std::max(box.right, corners[i].position.x);
        box.top = std::min(box.top, corners[i].position.y);
        box.bottom = std::max(box.bottom, corners[i].position.y);
    }
    box = Box{box.left - kMargin, box.top - kMargin, box.right + kMargin, box.bottom + kMargin};

    // Walk back over the queued runs: the quad may join the latest run of its kind if
    // nothing queued after that run lies under it.
    Run* target = nullptr;
    const std::size_t oldest = m_used > std::size_t(kMaxLookBack) ? m_used - kMaxLookBack : 0;
    for (std::size_t i = m_used; i-- > oldest;) {
        Run& run = m_runs[i];
        if (run.texture == texture && run.blend == blend) {
            target = &run;
            break;
        }
        if (run.overlaps(box)) break;
    }
    if (!target) target = &openRun(texture, blend);
    target->bounds = target->boxes.empty()
                         ? box
                         : Box{std::min(target->bounds.left, box.left), std::min(target->bounds.top, box.top),
                               std::max(target->bounds.right, box.right), std::max(target->bounds.bottom, box.bottom)};
    target->boxes.push_back(box);
    target->vertices.insert(target->vertices.end(), corners, corners + 4);
}

int QuadBatch::flush(SDL_Renderer* renderer) {
    int calls = 0;
    for (std::size_t r = 0; r < m_used; ++r) {
        const Run& run = m_runs[r];
        const std::size_t quads = run.vertices.size() / 4;
        // The index pattern is the same for every run: grow it once, reuse it after.
        while (m_indices.size() < quads * 6) {
            const int base = static_cast<int>(m_indices.size() / 6) * 4;
            // Corners are bottom-left, bottom-right, top-left, top-right: two triangles.
            for (int offset : {0, 1, 2, 2, 1, 3}) m_indices.push_back(base + offset);
        }
        if (run.texture) SDL_SetTextureBlendMode(run.texture, run.blend);
        else SDL_SetRenderDrawBlendMode(renderer, run.blend);
        if (SDL_RenderGeometry(renderer, run.texture, run.vertices.data(), static_cast<int>(run.vertices.size()),
                               m_indices.data(), static_cast<int>(quads * 6)) != 0)
            log::warn("render", std::string("a batch of quads was not drawn: ") + SDL_GetError());
        ++calls;
        m_stats.quads += static_cast<int>(quads);
    }
    m_stats.drawCalls += calls;
    m_used = 0;
    return calls;
}

void QuadBatch::clear() { m_used = 0; }

std::size_t QuadBatch::pendingQuads() const {
    std::size_t quads = 0;
    for (std::size_t r = 0; r < m_used; ++r) quads += m_runs[r].boxes.size();
    return quads;
}

QuadBatch::Stats QuadBatch::takeStats() {
    const Stats stats = m_stats;
    m_stats = Stats{};
    return stats;
}

}  // namespace engine
