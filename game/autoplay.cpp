#include "game/autoplay.hpp"

#include <cmath>
#include <limits>

#include "engine/runtime/node_lookup.hpp"
#include "engine/scene/director.hpp"
#include "game/data_kitty.hpp"
#include "game/layer_bell.hpp"
#include "game/layer_kitty.hpp"
#include "game/scene_game.hpp"
#include "screens/layer_game_over.hpp"
#include "screens/layer_start_game.hpp"
#include "screens/layer_treaty.hpp"
#include "shop/scene_shop.hpp"

namespace {

enum ButtonTag { kAgree = 40, kStart = 100, kShopStart = 79, kAgain = 501 };
/// Frames between two menu taps: lets a screen's entry settle and never hammers a button.
constexpr long long kMenuPause = 45;
/// Height at which steering taps land: clear of the pause button and labels at the top.
constexpr float kSteerTapY = 400;

template <class T>
T* findOfType(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (const auto& child : root->children())
        if (T* hit = findOfType<T>(child.get())) return hit;
    return nullptr;
}

class Autoplay : public engine::FrameObserver {
public:
    explicit Autoplay(engine::InputDelivery& input) : m_input(input) {}

    void frameBegan(long long frame) override {
        m_frame = frame;
        engine::Scene* scene = engine::Director::instance().runningScene();
        if (!scene) return;
        if (Scene_Game* game = findOfType<Scene_Game>(scene)) {
            play(*game);
            return;
        }
        if (Layer_Treaty* terms = findOfType<Layer_Treaty>(scene)) tapButton(terms, kAgree);
        else if (Layer_GameOver* over = findOfType<Layer_GameOver>(scene)) tapButton(over, kAgain);
        else if (Scene_Shop* shop = findOfType<Scene_Shop>(scene)) tapButton(shop, kShopStart);
        else if (Layer_StartGame* menu = findOfType<Layer_StartGame>(scene)) tapButton(menu, kStart);
    }

private:
    void tap(engine::Vec2 point) {
        engine::ScriptEvent event;
        event.frame = m_frame;
        event.kind = engine::ScriptEventKind::Tap;
        event.point = point;
        m_input.deliver(event);
    }

    void tapButton(engine::Node* screen, int tag) {
        if (m_frame - m_lastMenuTap < kMenuPause) return;
        engine::Node* button = engine::findVisibleNodeByTag(screen, tag);
        if (!button) return;
        m_lastMenuTap = m_frame;
        tap(engine::worldCentre(*button));
    }

    /// The bell to go for: the nearest one above a rising kitty, or the nearest one
    /// below a falling kitty; black bells never. Answers its world x, or NaN.
    static float pickTarget(const Scene_Game& game, engine::Vec2 kitty, bool falling) {
        const float H = engine::Director::instance().winSize().height;
        float best = std::numeric_limits<float>::infinity();
        float target = std::numeric_limits<float>::quiet_NaN();
        for (engine::Node* bell : game.bellLayer->bells) {
            if (bell->tag() == 5) continue;
            const engine::Vec2 p = game.bellLayer->convertToWorldSpace(bell->position());
            if (p.x < 0 || p.y > H) continue;
            const float dy = p.y - kitty.y;
            const float dx = std::fabs(p.x - kitty.x);
            float cost;
            if (!game.started) {
                // From the ground: a bell the jump reaches, above where low bells are dropped.
                if (p.y < 0.32f * H || dy > 560) continue;
                cost = dx;
            } else if (falling) {
                if (dy > 40) continue;
                cost = -dy + dx * 0.3f;
            } else {
                if (dy < -20) continue;
                cost = dy + dx * 0.6f;
            }
            if (cost < best) {
                best = cost;
                target = p.x;
            }
        }
        return target;
    }

    void play(Scene_Game& game) {
        if (!game.kittyLayer || !game.bellLayer || !game.kittyLayer->kittySprite || game.lives < 0) return;
        const engine::Vec2 kitty = game.kittyLayer->kittySprite->position();
        const bool falling = game.kittyLayer->kittyData && game.kittyLayer->kittyData->action == 5;
        const float target = pickTarget(game, kitty, falling);
        if (!game.started) {
            // A jump from the ground, toward a bell it can reach; wait on the ground
            // until one has sunk into range.
            if (!game.kittyLayer->groundJumpActive && !std::isnan(target)) tap(engine::Vec2(target, kSteerTapY));
            return;
        }
        if (std::isnan(target)) return;
        if (std::fabs(target - kitty.x) > 20) tap(engine::Vec2(target, kSteerTapY));
    }

    engine::InputDelivery& m_input;
    long long m_frame = 0;
    long long m_lastMenuTap = -kMenuPause;
};

}  // namespace

std::unique_ptr<engine::FrameObserver> makeAutoplay(const engine::Options& /*options*/, engine::InputDelivery& input) {
    return std::make_unique<Autoplay>(input);
}
