/*
 * Loads sprite sheets and hands out their frames by name. A sheet goes through path lookup, size
 * limit, parsing, loading of its picture and a bounds check of its frames; only then are the
 * frames stored and the sheet marked as loaded. A refused sheet therefore adds no frames and can
 * be tried again. Frame names share one map across sheets, so a later sheet replaces a frame of
 * the same name.
 */
#include "engine/sprites/sprite_frame_cache.hpp"

#include <filesystem>
#include <system_error>

#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/sprites/sprite_sheet_parser.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

const char* const kTag = "sprites";

// Touching the edge is allowed: in a picture 256 wide, x 200 with width 56 fits and 57 does not.
bool fitsPicture(const Rect& rect, const Texture& texture) {
    return rect.origin.x + rect.size.width <= static_cast<float>(texture.pixelsWide()) &&
           rect.origin.y + rect.size.height <= static_cast<float>(texture.pixelsHigh());
}

}  // namespace

// --- SpriteFrame ------------------------------------------------------------------

Ref<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& pixelRect, const std::string& name) {
    return create(texture, pixelRect, name, texture ? texture->density() : 1.0f);
}

Ref<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& pixelRect, const std::string& name,
                                     float density) {
    Ref<SpriteFrame> frame = Ref<SpriteFrame>::adopt(new SpriteFrame());
    frame->m_texture = texture;
    frame->m_rect = pixelRect;
    frame->m_name = name;
    // Kept above 0 because originalSize divides by it: 64 pixels at density 2 give 32.
    frame->m_density = density > 0 ? density : 1.0f;
    return frame;
}

Size SpriteFrame::originalSize() const {
    return Size(m_rect.size.width / m_density, m_rect.size.height / m_density);
}

// --- SpriteFrameCache -----------------------------------------------------------

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    FileUtils& files = FileUtils::instance();
    const std::string full = files.fullPathForFilename(plistPath);
    // Keyed by the full path, so two spellings that resolve to one file count as one sheet, which
    // is not read twice.
    if (m_sheets.count(full)) return true;
    auto refuse = [&](const std::string& what) {
        log::warn(kTag, "sprite sheet '" + plistPath + "': " + what);
        return false;
    };
    if (!files.isFileExist(plistPath)) return refuse("no such file");
    std::error_code error;
    // On an error file_size returns the largest value, so the error is tested after it and such a
    // file goes on to readFile, which reports its own failures.
    if (std::filesystem::file_size(full, error) > kMaxSheetBytes && !error)
        return refuse(formatText("larger than %zu bytes", kMaxSheetBytes));
    std::optional<std::string> text = files.readFile(plistPath, kMaxSheetBytes);
    if (!text) return false;   // readFile said why, naming the file
    SheetParseResult parsed = parseSpriteSheet(*text, kMaxFrames);
    if (!parsed.ok()) return refuse(parsed.error);

    const SheetRecord& sheet = parsed.sheet;
    std::string why;
    Texture* texture = TextureCache::instance().addImage(sheet.texturePath, why);
    if (!texture)
        return refuse("its picture '" + sheet.texturePath + "' does not load" + (why.empty() ? "" : ": " + why));
    for (const SheetFrame& frame : sheet.frames) {
        if (!fitsPicture(frame.rect, *texture))
            return refuse(formatText("frames.%s: the rectangle %g,%g %gx%g is outside the picture '%s' (%d x %d)",
                                     frame.name.c_str(), frame.rect.origin.x, frame.rect.origin.y,
                                     frame.rect.size.width, frame.rect.size.height, sheet.texturePath.c_str(),
                                     texture->pixelsWide(), texture->pixelsHigh()));
    }
    // A sheet that gives no scale takes the picture's own density.
    const float density = sheet.scale != 1 ? 1.0f / sheet.scale : texture->density();
    // A sheet scale of 0.5 gives 1 / 0.5 = 2 pixels per design unit.
    for (const SheetFrame& frame : sheet.frames)
        m_frames[frame.name] = SpriteFrame::create(texture, frame.rect, frame.name, density);
    m_sheets[full] = true;
    return true;
}

// The pointer is the cache's own: take a Ref to keep the frame past removeAll or a replacement.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

bool SpriteFrameCache::hasSheet(const std::string& plistPath) const {
    return m_sheets.count(FileUtils::instance().fullPathForFilename(plistPath)) != 0;
}

void SpriteFrameCache::removeAll() {
    // Both maps go together: a sheet still marked as loaded would make addSpriteFramesWithFile
    // answer true without bringing its frames back.
    m_frames.clear();
    m_sheets.clear();
}

}  // namespace engine
