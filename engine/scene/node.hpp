// A node of the scene tree: transform, z-order, tag, children, actions and schedules.
// A parent owns its children (Ref); everything else borrows. Use from the frame loop's
// thread only.
//
// Lifetimes: a node's actions and schedules belong to it. They stop when the node is
// removed with clean-up (the default) or destroyed, so a schedule or action callback may
// capture `this` of the node it belongs to. While a node is not in the running scene
// (before onEnter, after onExit) its actions and schedules are paused.
//
// Child order: children are kept sorted by local z-order, and nodes with equal z-order
// keep the order they were added in. children() and every walk use that order.
// Changing the children while a walk is under way is safe: the walks that call out
// (enter, exit, clean-up) take a snapshot; visit() calls no callbacks and takes none.
//
// Removal: a removed child is handed to the autorelease pool before its parent lets go,
// so a node that removes itself (from its own schedule, action or touch handler) stays
// valid until the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

class Action;
class DrawContext;
class KeyListener;
class TouchListener;

class Node : public Object {
public:
    static Ref<Node> create();
    ~Node() override;

    /// Second phase of construction; subclasses call the base init first.
    virtual bool init();

    /// The most derived class name without namespace ("Sprite", "Scene_Game").
    std::string typeName() const;

    // --- tree ---------------------------------------------------------------
    /// Adds child at z-order z with tag (the one-argument form keeps the child's own z-order
    /// and tag). A running parent makes the child enter. Logs and does nothing if child is
    /// null, already has a parent, or is this node or one of its ancestors.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    /// Removes this node from its parent (clean-up stops its actions and schedules, and its children's).
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    /// First direct child with the tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Ref<Node>>& children() const { return m_children; }
    std::size_t childrenCount() const { return m_children.size(); }
    Node* parent() const { return m_parent; }
    /// Changes the z-order and re-sorts the parent's children (the node goes last among
    /// equals). Setting the z-order it already has changes nothing.
    void setLocalZOrder(int z);
    int localZOrder() const { return m_localZOrder; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    /// The id a scene file gave the node; timelines find the nodes they animate by it.
    const std::string& timelineId() const { return m_timelineId; }
    void setTimelineId(std::string id) { m_timelineId = std::move(id); }

    // --- transform ----------------------------------------------------------
    Vec2 position() const { return m_position; }
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float positionX() const { return m_position.x; }
    float positionY() const { return m_position.y; }
    Vec2 anchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(Vec2 anchor);
    Size contentSize() const { return m_contentSize; }
    virtual void setContentSize(Size size);
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    /// Uniform scale; scale() answers scaleX.
    float scale() const { return m_scaleX; }
    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, m_scaleY); }
    void setScaleY(float sy) { setScale(m_scaleX, sy); }
    /// Degrees, clockwise.
    float rotation() const { return m_rotation; }
    virtual void setRotation(float degrees);

    /// Position, rotation, scale and anchor as a transform into the parent's space.
    AffineTransform nodeToParentTransform() const;
    /// Into world space (through every ancestor).
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    /// The content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;

    // --- appearance ---------------------------------------------------------
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    std::uint8_t opacity() const { return m_opacity; }
    virtual void setOpacity(std::uint8_t opacity);
    /// The opacity drawn: own opacity times the parent's displayed opacity when the
    /// parent cascades opacity.
    std::uint8_t displayedOpacity() const;
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    Color3B color() const { return m_color; }
    virtual void setColor(Color3B color) { m_color = color; }

    // --- lifecycle ----------------------------------------------------------
    bool isRunning() const { return m_running; }
    /// The node joined the running scene: resumes its actions and schedules, then the children's.
    virtual void onEnter();
    /// The entering transition of the scene has finished (passed on to the children).
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// The node left the running scene: pauses its actions and schedules, then the children's.
    virtual void onExit();
    /// Stops this node's actions and schedules, and its children's.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------
    /// Runs action on this node; its first step comes in the next action-manager tick.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- schedules ----------------------------------------------------------
    using Callback = std::function<void(float dt)>;
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls fn every intervalSeconds (0: every frame) under key; scheduling a key that is
    /// already scheduled only changes its interval.
    void schedule(Callback fn, float intervalSeconds, const std::string& key);
    /// Calls fn once after delaySeconds (0: on the next tick) under key.
    void scheduleOnce(Callback fn, float delaySeconds, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    /// Holds or lets go of this node's actions and schedules (not the children's).
    void pause();
    void resume();

    // --- touches ------------------------------------------------------------
    /// Registers a one-by-one listener with this node's scene-graph priority (the node
    /// drawn on top is asked first). The node keeps it until the node is destroyed.
    void addTouchListener(Ref<TouchListener> listener);
    void removeTouchListeners();
    const std::vector<Ref<TouchListener>>& touchListeners() const { return m_touchListeners; }

    // --- keys ---------------------------------------------------------------
    /// Registers a key listener, asked in the same order as touch listeners (top drawn first).
    void addKeyListener(Ref<KeyListener> listener);
    void removeKeyListeners();
    const std::vector<Ref<KeyListener>>& keyListeners() const { return m_keyListeners; }

    // --- drawing ------------------------------------------------------------
    /// Draws this subtree: children with z < 0, then this node, then the rest.
    virtual void visit(DrawContext& context, const AffineTransform& parentWorld, std::uint8_t parentOpacity);
    /// Draws this node alone with its world transform; the base draws nothing.
    virtual void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity);

    /// For --dump: adds this node's own extra fields (a sprite its "frame" or "texture").
    virtual void describe(nlohmann::json& out) const;

protected:
    Node();
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

private:
    void insertChildSorted(Node* child);
    void setParent(Node* parent) { m_parent = parent; }
    void detachChild(Node* child, bool cleanup);
    bool isAncestorOrSelf(const Node* node) const;

    Node* m_parent = nullptr;
    std::vector<Ref<Node>> m_children;
    std::uint64_t m_orderOfArrival = 0;
    int m_localZOrder = 0;
    int m_tag = -1;
    std::string m_name;
    std::string m_timelineId;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    std::uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color;
    bool m_running = false;
    bool m_transitionFinished = false;
    std::vector<Ref<TouchListener>> m_touchListeners;
    std::vector<Ref<KeyListener>> m_keyListeners;
};

}  // namespace engine
