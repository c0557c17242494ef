/*
 * Finds one button by tag and sets it up, so that screens need not repeat the lookup, the type
 * check and the warning.
 */
#include "screens/screen_button.hpp"

#include "core/find_node_by_tag.hpp"
#include "engine/base/log.hpp"
#include "engine/ui/button.hpp"

engine::Button* wireScreenButton(engine::Node* root, int tag, const char* file,
                                 std::function<void(engine::Node*)> handler) {
    // The cast gives null for another node type too, so one test covers both failures.
    auto* button = dynamic_cast<engine::Button*>(findNodeByTag(root, tag));
    if (!button) {
        engine::log::warn("screens", engine::formatText("%s: no button with tag %d", file, tag));
        return nullptr;
    }
    button->setPressedActionEnabled(true);
    button->addClickEventListener(std::move(handler));
    return button;
}
