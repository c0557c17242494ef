// The plain record of a scene file (docs/formats.md): what the parser makes of the JSON,
// before any node exists. Records are values with no engine objects in them, so a parsed
// file can be cached and shared (read-only) by every tree built from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/scenefile/timeline_record.hpp"
#include "engine/ui/picture_source.hpp"

namespace engine {

enum class NodeKind { Node, Sprite, Button, PageView, ListView, ScrollView, Slider, Layout, TextAtlas, Particles };

struct SpriteSettings {
    std::string frame;   // a sprite-frame name, or
    std::string file;    // a picture path; both empty: an empty sprite
};

struct ButtonSettings {
    std::string normal, pressed, disabled;
    PictureSource source = PictureSource::File;
    float zoom = 0.1f;
    bool enabled = true;
    bool bright = true;
};

struct ListSettings {
    std::optional<Size> innerSize;   // none: the children's extent
    bool bounce = true;
};

struct SliderSettings {
    std::string bar, progress, ball;
    PictureSource source = PictureSource::File;
    int percent = 0;
};

struct LayoutSettings {
    std::optional<Color3B> backgroundColor;   // none: nothing drawn
    std::uint8_t backgroundOpacity = 255;
    bool clip = false;
};

struct TextAtlasSettings {
    std::string text;
    std::string charMap;
    PictureSource source = PictureSource::File;
    int itemWidth = 1, itemHeight = 1;   // picture pixels
    char startChar = '0';
};

struct ParticlesSettings {
    std::string file;
};

/// One node of the tree. Only the settings of the record's own kind are meaningful.
struct NodeRecord {
    NodeKind kind = NodeKind::Node;
    std::string id;
    int tag = -1;
    std::string name;
    Vec2 position;
    std::optional<Vec2> anchor;   // none: the kind's default
    std::optional<Size> size;     // none: the picture's size, else 0 x 0
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool visible = true;
    std::uint8_t opacity = 255;
    Color3B color;
    int z = 0;
    bool flipX = false, flipY = false;

    SpriteSettings sprite;
    ButtonSettings button;
    ListSettings list;
    SliderSettings slider;
    LayoutSettings layout;
    TextAtlasSettings textAtlas;
    ParticlesSettings particles;

    std::vector<NodeRecord> children;
};

struct SceneFileRecord {
    std::vector<std::string> sheets;
    NodeRecord root;
    std::optional<TimelineRecord> timeline;
    /// Nodes in the tree (root included).
    int nodeCount = 0;
};

}  // namespace engine
