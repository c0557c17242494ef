// The help pages: two pages in a page view, switched by swiping or by two tabs (the tab
// of the page on show is dimmed), over the still background with the house, and a back
// button. Pushed by the start menu or the pause menu; back pops it, so the screen below
// comes back as it was. Both banners are closed while it is up.
#pragma once

#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/page_view.hpp"

class Layer_Help : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    /// Null when the base layer's set-up fails.
    static engine::Ref<Layer_Help> create();
    bool init() override;

    /// Who opens the help says so right before pushing it: 1 the start menu, 5 the pause
    /// menu. Back closes the top banner only for the start menu.
    static void setLastLayer(int layer);
    static int getLastLayer() { return lastLayer; }

    /// Back: pops the help scene and puts the banners back as the screen below wants them.
    void returnStartLayer(engine::Node* sender);
    void seeFristHelp(engine::Node* sender);
    void seeSecondHelp(engine::Node* sender);
    /// Any page-view event: the tabs follow the page now shown.
    void scrollViewFuns(engine::Node* sender, int eventType);
    void setLanguageText();

    engine::Node* rootNode = nullptr;
    engine::Button* firstPageButton = nullptr;
    engine::Button* secondPageButton = nullptr;
    engine::PageView* pageView = nullptr;

private:
    /// Dims the tab of page (0 or 1) and brightens the other; other pages change nothing.
    void showTabOf(int page);
    static int lastLayer;
};
