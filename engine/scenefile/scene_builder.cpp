/*
 * Turns a checked node record into live nodes, depth first. build() makes the node of the record's
 * kind, sets the properties that the kinds share, then has addChildren() build each child record
 * by calling build() again and attach the result. The record is only read, so one record can give
 * many separate trees. The order counts: a scroll view's inner size may depend on its children, so
 * it is set once they are attached.
 */
#include "engine/scenefile/scene_builder.hpp"

#include <algorithm>

#include "engine/particles/particle_system.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_atlas.hpp"

namespace engine {
namespace {

// A frame name wins over a file; with neither the sprite has no picture.
Ref<Node> makeSprite(const SpriteSettings& s) {
    if (!s.frame.empty()) return Sprite::createWithSpriteFrameName(s.frame);
    if (!s.file.empty()) return Sprite::create(s.file);
    return Sprite::create();
}

Ref<Node> makeButton(const ButtonSettings& s) {
    Ref<Button> button = Button::create(s.normal, s.pressed, s.disabled, s.source);
    button->setZoomScale(s.zoom);
    button->setEnabled(s.enabled);
    button->setBright(s.bright);
    return button;
}

Ref<Node> makeSlider(const SliderSettings& s) {
    Ref<Slider> slider = Slider::create(s.bar, s.ball, s.source);
    slider->loadProgressBarTexture(s.progress, s.source);
    slider->setPercent(s.percent);
    return slider;
}

void applyLayout(Layout& layout, const LayoutSettings& s) {
    if (s.backgroundColor) layout.setBackgroundColor(*s.backgroundColor);
    layout.setBackgroundOpacity(s.backgroundOpacity);
    layout.setClippingEnabled(s.clip);
}

Ref<Node> makeTextAtlas(const TextAtlasSettings& s) {
    return TextAtlas::create(s.text, s.charMap, s.itemWidth, s.itemHeight, std::string(1, s.startChar), s.source);
}

Ref<Node> makeParticles(const ParticlesSettings& s) {
    // A broken particle file is logged by the loader; an idle system keeps the tree's shape.
    if (Ref<ParticleSystem> system = ParticleSystem::create(s.file)) return system;
    Ref<ParticleSystem> idle = ParticleSystem::create();
    idle->stopSystem();
    return idle;
}

Ref<Node> makeNode(const NodeRecord& r) {
    switch (r.kind) {
        case NodeKind::Sprite: return makeSprite(r.sprite);
        case NodeKind::Button: return makeButton(r.button);
        case NodeKind::PageView: return PageView::create();
        case NodeKind::ListView: return ListView::create();
        case NodeKind::ScrollView: return ScrollView::create();
        case NodeKind::Slider: return makeSlider(r.slider);
        case NodeKind::Layout: {
            Ref<Layout> layout = Layout::create();
            applyLayout(*layout, r.layout);
            return layout;
        }
        case NodeKind::TextAtlas: return makeTextAtlas(r.textAtlas);
        case NodeKind::Particles: return makeParticles(r.particles);
        // A plain node shares the return below the switch, which also ends the function for a
        // value outside the enum.
        case NodeKind::Node: break;
    }
    return Node::create();
}

// Used when the record gives no anchor: containers and plain nodes hang from (0, 0), the rest,
// buttons and sliders included, from their middle.
Vec2 defaultAnchor(NodeKind kind) {
    switch (kind) {
        case NodeKind::Node:
        case NodeKind::Layout:
        case NodeKind::PageView:
        case NodeKind::ListView:
        case NodeKind::ScrollView: return Vec2(0, 0);
        default: return Vec2(0.5f, 0.5f);
    }
}

void applyCommon(Node& node, const NodeRecord& r) {
    node.setTimelineId(r.id);
    node.setTag(r.tag);
    node.setName(r.name);
    node.setAnchorPoint(r.anchor.value_or(defaultAnchor(r.kind)));
    // Set only when given, so that a node made from a picture keeps the picture's size.
    if (r.size) node.setContentSize(*r.size);
    node.setPosition(r.position);
    node.setScale(r.scaleX, r.scaleY);
    node.setRotation(r.rotation);
    node.setVisible(r.visible);
    node.setOpacity(r.opacity);
    node.setColor(r.color);
    node.setCascadeOpacityEnabled(true);
    // The parser reads flips for every kind; only a Sprite takes them.
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        sprite->setFlippedX(r.flipX);
        sprite->setFlippedY(r.flipY);
    }
}

// The children's extent in their parent's space: the list's default inner size.
Size extentOf(const Node& parent) {
    Size extent;
    for (const Ref<Node>& child : parent.children()) {
        const Rect box = child->boundingBox();
        // The far edge is kept, not the width: boxes at x 10 and 40, 50 and 30 wide, reach 60 and
        // 70, so the width is 70. A box wholly left of or below the origin adds nothing.
        extent.width = std::max(extent.width, box.origin.x + box.size.width);
        extent.height = std::max(extent.height, box.origin.y + box.size.height);
    }
    return extent;
}

void addChildren(Node& node, const NodeRecord& r) {
    auto* pages = dynamic_cast<PageView*>(&node);
    auto* list = dynamic_cast<ScrollView*>(&node);
    Node& holder = list ? *static_cast<Node*>(list->innerContainer()) : node;
    for (const NodeRecord& childRecord : r.children) {
        Ref<Node> child = SceneBuilder::build(childRecord);
        auto* page = dynamic_cast<Layout*>(child.get());
        // The record's kind is tested besides the cast, so that a child of another kind whose
        // class derives from Layout is added as an ordinary child, not as a page.
        if (pages && page && childRecord.kind == NodeKind::Layout) {
            pages->addPage(page);
            // addPage() is given no z, so the record's is set afterwards.
            child->setLocalZOrder(childRecord.z);
        } else {
            holder.addChild(child, childRecord.z, childRecord.tag);
        }
    }
    if (list) {
        list->setBounceEnabled(r.list.bounce);
        list->setInnerContainerSize(r.list.innerSize.value_or(extentOf(holder)));
    }
}

}  // namespace

Ref<Node> SceneBuilder::build(const NodeRecord& record) {
    Ref<Node> node = makeNode(record);
    applyCommon(*node, record);
    addChildren(*node, record);
    return node;
}

}  // namespace engine
