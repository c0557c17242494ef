/*
 * The base of everything in a scene: a tree of nodes with a transform, opacity, lifecycle,
 * actions, schedules and input listeners. A parent owns its children through m_children, sorted by
 * z-order, while a child points back with a bare m_parent. Lifecycle calls start at the top and
 * pass down: onEnter sets m_running and resumes the node, onExit pauses it, and cleanup drops its
 * actions and schedules. Those live in the director's scheduler and action manager, keyed by the
 * node's address. Drawing walks the same tree in visit, passing world transform and opacity down.
 */
#include "engine/scene/node.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/actions/action.hpp"
#include "engine/base/log.hpp"
#include "engine/input/key_event.hpp"
#include "engine/input/touch.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/scene/director.hpp"

namespace engine {
namespace {

constexpr const char* kTag = "node";
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Shared by every node: a later arrival sorts after an earlier one of the same z-order.
std::uint64_t g_nextArrival = 0;

Scheduler& scheduler() { return Director::instance().scheduler(); }
ActionManager& actions() { return Director::instance().actionManager(); }

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Entries keyed by this node must not outlive it (another node may reuse the address).
    scheduler().unscheduleAll(this);
    scheduler().resumeTarget(this);
    actions().removeAllActionsFromTarget(this);
    actions().resumeTarget(this);
    // A child may be held elsewhere and live on; its parent pointer would then dangle.
    for (const Ref<Node>& child : m_children) child->setParent(nullptr);
}

Ref<Node> Node::create() { return makeObject<Node>(); }

bool Node::init() { return true; }

// The class name without its namespace, for log messages: "engine::Node" becomes "Node".
// __cxa_demangle allocates its result with malloc, hence std::free, which also accepts the null of
// a failed call; the mangled name then stands in.
std::string Node::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The check has to come here as well as in the full overload, because the call below reads the
    // child's own z-order and tag.
    if (!child) {
        log::error(kTag, formatText("addChild: null child for %s", typeName().c_str()));
        return;
    }
    addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int z) {
    if (!child) {
        log::error(kTag, formatText("addChild: null child for %s", typeName().c_str()));
        return;
    }
    addChild(child, z, child->m_tag);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log::error(kTag, formatText("addChild: null child for %s", typeName().c_str()));
        return;
    }
    // Moving a node takes an explicit removal first; two parents would both list it while m_parent
    // could name only one.
    if (child->m_parent) {
        log::error(kTag, formatText("addChild: %s (tag %d) already has a parent (%s); not added to %s",
                                    child->typeName().c_str(), child->m_tag, child->m_parent->typeName().c_str(),
                                    typeName().c_str()));
        return;
    }
    // A node below itself would make a cycle, and the walks up through m_parent and down through
    // m_children would never end.
    if (isAncestorOrSelf(child)) {
        log::error(kTag, formatText("addChild: %s (tag %d) is %s itself or one of its ancestors; not added",
                                    child->typeName().c_str(), child->m_tag, typeName().c_str()));
        return;
    }
    // Set before the insertion, which sorts by it.
    child->m_localZOrder = z;
    child->m_tag = tag;
    child->m_orderOfArrival = ++g_nextArrival;
    insertChildSorted(child);
    child->setParent(this);
    // Under a parent that is not running, the child waits for the parent's onEnter. Under a
    // running one it enters now, with its parent already set. If the parent's transition is still
    // going on, the finish call reaches the child later through the parent's
    // onEnterTransitionDidFinish.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

bool Node::isAncestorOrSelf(const Node* node) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == node) return true;
    return false;
}

void Node::insertChildSorted(Node* child) {
    // After every child of a lower or equal z-order: equal z-orders keep their arrival order.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child->m_localZOrder,
                               [](int z, const Ref<Node>& other) { return z < other->m_localZOrder; });
    m_children.insert(at, Ref<Node>(child));
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    if (!m_parent) return;
    // The erase below may drop the only reference to this node, so one is held until it is back in
    // the list.
    Ref<Node> self(this);
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [this](const Ref<Node>& c) { return c.get() == this; }));
    // A changed z-order counts as a new arrival. With A at 0, B at 0 and C at 1, setting A to 1
    // gives B, C, A.
    m_orderOfArrival = ++g_nextArrival;
    m_parent->insertChildSorted(this);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) {
        log::warn(kTag, formatText("removeChild: %s is not a child of %s",
                                   child ? child->typeName().c_str() : "null", typeName().c_str()));
        return;
    }
    // Runs while the child is still listed and its parent still set, so the exit callbacks see the
    // tree as it was.
    detachChild(child, cleanup);
    // Searched for only after those callbacks, which may have changed m_children and made an
    // earlier iterator invalid. The child can be absent from the list altogether:
    // removeAllChildrenWithCleanup empties m_children before it detaches anyone, and a callback
    // may remove a sibling meanwhile.
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it != m_children.end()) m_children.erase(it);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The pool keeps the child alive to the end of the frame, whatever its callbacks do next.
    child->retain();
    child->autorelease();
    // A child that is not running gets no exit calls, but cleanup still applies, since it may hold
    // paused actions and schedules.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children added by the exit callbacks below stay.
    std::vector<Ref<Node>> leaving;
    leaving.swap(m_children);
    // The parent test skips a child that an earlier child's exit callback has already removed, so
    // it is not detached twice.
    for (const Ref<Node>& child : leaving)
        if (child->m_parent == this) detachChild(child.get(), cleanup);
}

// Looks at direct children only. When several share the tag, the first in z-order wins, then the
// earliest arrival.
Node* Node::getChildByTag(int tag) const {
    for (const Ref<Node>& child : m_children)
        if (child->m_tag == tag) return child.get();
    return nullptr;
}

// --- transform --------------------------------------------------------------

void Node::setPosition(Vec2 position) { m_position = position; }
void Node::setAnchorPoint(Vec2 anchor) { m_anchorPoint = anchor; }
void Node::setContentSize(Size size) { m_contentSize = size; }
void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
}
void Node::setRotation(float degrees) { m_rotation = degrees; }

// A point (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty). At 90 degrees and scale 1, a and d are
// about 0, b is -1 and c is 1, so (1, 0) turns to (0, -1): right becomes down, which is clockwise.
AffineTransform Node::nodeToParentTransform() const {
    // Scale, then rotate clockwise (y points up), about the anchor, then move to the position.
    float cosine = 1, sine = 0;
    if (m_rotation != 0) {
        const float radians = m_rotation * kDegreesToRadians;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    AffineTransform t;
    t.a = m_scaleX * cosine;
    t.b = -m_scaleX * sine;
    t.c = m_scaleY * sine;
    t.d = m_scaleY * cosine;
    const float ax = m_anchorPoint.x * m_contentSize.width;
    const float ay = m_anchorPoint.y * m_contentSize.height;
    // Places the anchor exactly on the position. A 100 by 50 node with anchor (0.5, 0.5) at (200,
    // 100), unscaled and unrotated, gets tx 150 and ty 75, its bottom left corner.
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform is applied to a point first and
    // the root's last. Computed afresh on each call, at a cost that grows with depth.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

// The box in the parent's space. After a rotation or a negative scale any corner may be the lowest
// or leftmost, so all four are compared. A 100 by 50 node at (0, 0) with anchor (0, 0), turned 90
// degrees, gives about x 0, y -100, width 50, height 100.
Rect Node::boundingBox() const {
    const AffineTransform t = nodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}),
                             t.apply({0, m_contentSize.height}),
                             t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- appearance -------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) { m_opacity = opacity; }

// Multiplies up the tree until a parent that does not cascade: 128 under a parent shown at 128
// gives 128 * 128 / 255 = 64, rounded down. The rule must match the one in visit, which works from
// the root downwards.
std::uint8_t Node::displayedOpacity() const {
    if (!m_parent || !m_parent->m_cascadeOpacity) return m_opacity;
    return static_cast<std::uint8_t>(m_opacity * m_parent->displayedOpacity() / 255);
}

// --- lifecycle --------------------------------------------------------------

void Node::onEnter() {
    m_transitionFinished = false;
    // Set before the children are entered, so a child added by one of their callbacks is entered
    // by addChild. The m_running test below then keeps a child from entering twice.
    m_running = true;
    resume();
    // Callbacks may add or remove children, which would invalidate a loop over m_children itself.
    // The copy also keeps each child alive for the loop, and the parent test skips those removed
    // on the way.
    const std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the loop: a child added by a callback is not in the snapshot and gets its finish
    // call from addChild instead.
    m_transitionFinished = true;
    const std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

// Only pauses actions and schedules, so a scene covered by another can carry on when it enters
// again; cleanup is what discards them. With m_running already false, a child added by an exit
// callback is not entered.
void Node::onExit() {
    pause();
    m_running = false;
    const std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this) child->cleanup();
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log::error(kTag, formatText("runAction: null action on %s", typeName().c_str()));
        return nullptr;
    }
    // An action given to a node that is not running starts paused; resume() in onEnter sets it
    // going. The schedule calls below follow the same rule.
    actions().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

// --- schedules --------------------------------------------------------------

void Node::scheduleUpdate() {
    // The callback holds a bare this, which is why the destructor must unschedule everything.
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(Callback fn, float intervalSeconds, const std::string& key) {
    scheduler().schedule(this, key, intervalSeconds, std::move(fn), !m_running);
}

void Node::scheduleOnce(Callback fn, float delaySeconds, const std::string& key) {
    scheduler().scheduleOnce(this, key, delaySeconds, std::move(fn), !m_running);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

// Stops this node's schedules and actions together, and not those of its children; onExit reaches
// the children by its own walk.
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- input ------------------------------------------------------------------

void Node::addTouchListener(Ref<TouchListener> listener) {
    if (!listener) {
        log::error(kTag, formatText("addTouchListener: null listener on %s", typeName().c_str()));
        return;
    }
    m_touchListeners.push_back(std::move(listener));
}

void Node::removeTouchListeners() { m_touchListeners.clear(); }

void Node::addKeyListener(Ref<KeyListener> listener) {
    if (!listener) {
        log::error(kTag, formatText("addKeyListener: null listener on %s", typeName().c_str()));
        return;
    }
    m_keyListeners.push_back(std::move(listener));
}

void Node::removeKeyListeners() { m_keyListeners.clear(); }

// --- drawing ----------------------------------------------------------------

void Node::visit(DrawContext& context, const AffineTransform& parentWorld, std::uint8_t parentOpacity) {
    if (!m_visible) return;
    const AffineTransform world = parentWorld.concat(nodeToParentTransform());
    const auto shown = static_cast<std::uint8_t>(m_opacity * parentOpacity / 255);
    // 255 leaves the children's own opacity unchanged when this node does not pass its own on.
    const std::uint8_t childOpacity = m_cascadeOpacity ? shown : 255;
    // By index: draw() is virtual and must not change the tree, but an index survives it.
    std::size_t i = 0;
    // Children with a negative z-order are drawn first, behind the node's own picture, and the
    // rest on top: with children at -1, 0 and 2 the order is -1, the node, 0, 2. This depends on
    // the sorting done by insertChildSorted.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(context, world, childOpacity);
    draw(context, world, shown);
    for (; i < m_children.size(); ++i) m_children[i]->visit(context, world, childOpacity);
}

// Draws nothing by default, so a plain node serves as a group for its children.
void Node::draw(DrawContext&, const AffineTransform&, std::uint8_t) {}

void Node::describe(nlohmann::json&) const {}

}  // namespace engine
