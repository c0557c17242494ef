/*
 * Builds the combo panel once in init, hidden, and gives each showComboCount a fresh number node
 * under it with one sprite per decimal digit. The old digits go at once, but an older number node
 * may still be playing its pop, so m_shownNumber and m_shownNumberDone decide who removes it: the
 * next showComboCount if the pop has ended, otherwise the end-of-pop callback through
 * retireNumber. init has to succeed first, since the other methods use comboPanel unchecked.
 */
#include "game/score_game.hpp"

#include <string>

#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/set_text_picture.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"

namespace {

constexpr int kComboPictureTag = 11;
constexpr int kDigitAnchorTag = 44;
const char* const kPanelFile = "gameScene/batterShow.csb";
const char* const kNumberFile = "gameScene/comboNum.csb";

}  // namespace

engine::Ref<scoreGame> scoreGame::create() { return engine::makeObject<scoreGame>(); }

bool scoreGame::init() {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("number/combo.plist");

    engine::Ref<engine::Node> panel = loadSceneFile(kPanelFile);
    comboPanel = panel.get();
    engine::Node* picture = findNodeByTag(comboPanel, kComboPictureTag);
    const float pictureWidth = picture ? picture->contentSize().width : 0;

    const engine::Size visible = engine::Director::instance().visibleSize();
    // The inset uses the picture's unscaled width: with 1080 points visible and a picture 200
    // wide, x is 1080 - 160 = 920. Without the picture the width counts as 0 and x is the right
    // edge.
    comboPanel->setPosition(visible.width - pictureWidth * 0.8f, visible.height * 0.8f);
    comboPanel->setVisible(false);
    comboPanel->setScale(0.7f);
    addChild(comboPanel);
    // The combo picture is the English one in every language.
    setTextPicture(comboPanel, kComboPictureTag, "text/English/gameScene/combo.png");
    return true;
}

void scoreGame::showComboCount(int combo) {
    comboPanel->setVisible(true);
    engine::Ref<engine::Node> number = loadSceneFile(kNumberFile);
    comboPanel->addChild(number);
    engine::Node* anchor = findNodeByTag(number, kDigitAnchorTag);
    if (!anchor) {
        static bool warned = false;
        if (!warned) engine::log::warn("combo", std::string(kNumberFile) + ": no node tagged 44; digits go on the number's root");
        warned = true;
        anchor = number.get();
    }

    comboDigits.forEachSafe([](engine::Sprite* digit) { digit->removeFromParent(); });
    comboDigits.clear();
    // A previous number still popping is left alone here and removed by its own callback. The test
    // has to precede the two assignments below, which overwrite the state it reads.
    if (engine::Node* previous = m_shownNumber.get(); previous && m_shownNumberDone) previous->removeFromParent();
    m_shownNumber = number.get();
    // Without a timeline no callback will come, so the number counts as done at once.
    m_shownNumberDone = !popNumber(number.get());
    layOutDigits(anchor, combo);
}

bool scoreGame::popNumber(engine::Node* number) {
    engine::Ref<engine::Timeline> pop = engine::SceneReader::createTimeline(kNumberFile);
    if (!pop) return false;
    pop->gotoFrameAndPlay(0, 20, false);
    // Weak references, because the counter or the number may be gone by the last frame.
    engine::WeakRef<scoreGame> self(this);
    engine::WeakRef<engine::Node> popped(number);
    pop->setLastFrameCallFunc([self, popped] {
        scoreGame* counter = self.get();
        if (!counter) return;
        counter->fadeCombo();
        counter->retireNumber(popped.get());
    });
    number->runAction(pop);
    return true;
}

void scoreGame::layOutDigits(engine::Node* anchor, int combo) {
    const std::string text = std::to_string(combo);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Digits are taken from the right: for 125, 5 goes to -w, 2 to -2w and 1 to -3w, w being
        // the width of the digit placed.
        const char c = text[text.size() - 1 - i];
        anchor->setAnchorPoint(engine::Vec2(0, 0.5f));
        engine::Ref<engine::Sprite> digit = engine::Sprite::create();
        digit->setSpriteFrame(engine::formatText("combo%c.png", c));
        digit->setPosition(-(digit->contentSize().width * float(i + 1)), 0);
        anchor->addChild(digit);
        comboDigits.pushBack(digit.get());
    }
}

void scoreGame::showBlackCount() { comboPanel->setVisible(false); }

void scoreGame::fadeCombo() { comboPanel->setVisible(true); }

void scoreGame::retireNumber(engine::Node* number) {
    if (!number) return;
    if (number == m_shownNumber.get()) {
        m_shownNumberDone = true;
        return;
    }
    number->removeFromParent();
}
