/*
 * Builds the dialog anew each time toggle() opens it and hangs it on the running scene, with node_
 * as the one record of it. The exit hook leads to toggle() and both buttons lead to press().
 * Quitting only sets a flag, which nothing here clears again.
 */
#include "app/desktop/quit_dialog.h"

#include <string>

#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/overlays/mask_layer.h"
#include "game/shell/java.h"

namespace desktop {
namespace {

// In front of every overlay of the game, and first to see touches.
constexpr int kOrder = 100000;
constexpr int kPriority = -100000;

} // namespace

void QuitDialog::install() {
    // The hook captures this, so the dialog object must live as long as the hook can be called.
    setHostExitDialog([this] { return toggle(); });
}

bool QuitDialog::showing() const {
    // node_ can outlast its scene. Once that scene no longer runs, the dialog counts as not
    // showing and toggle() builds another.
    return node_ && node_->isRunning();
}

void QuitDialog::close() {
    if (node_) node_->removeFromParent();
    node_ = nullptr;
}

bool QuitDialog::toggle() {
    if (showing()) {
        close();
        return true;
    }
    engine::Scene* scene = engine::director().runningScene();
    if (!scene) return false;
    auto layer = MaskLayer::create({0, 0, 0, 140});
    layer->setName(kNodeName);
    // One step behind the menu, -99999 against -100000, so the buttons are offered a touch before
    // the layer takes it.
    layer->setTouchPriority(kPriority + 1);
    layer->setTouchEnabled(true);
    const engine::Size window = engine::director().windowSize();
    // The layout is in units of 960 by 640, with the panel at its middle. A 1920 by 1080 window
    // scales it by 2 across and 1.6875 up.
    layer->setScale(window.width / 960.0f, window.height / 640.0f);
    auto panel = engine::Sprite::create("desktop/quitpanel.png");
    panel->setPosition(480, 320);
    layer->addChild(panel);
    auto quit = engine::ImageMenuItem::create("desktop/quit.png", "desktop/quit.png",
                                              [this](engine::MenuItem*) { press("quit"); });
    quit->setName("quit");
    quit->setPosition(395, 270);
    auto stay = engine::ImageMenuItem::create("desktop/stay.png", "desktop/stay.png",
                                              [this](engine::MenuItem*) { press("stay"); });
    stay->setName("stay");
    stay->setPosition(565, 270);
    auto menu = engine::Menu::create();
    menu->setTouchPriority(kPriority);
    menu->setPosition(0, 0);
    menu->addItem(quit.get());
    menu->addItem(stay.get());
    layer->addChild(menu);
    scene->addChild(layer, kOrder);
    node_ = layer;
    return true;
}

void QuitDialog::press(const char* button) {
    if (std::string(button) == "quit") quit_ = true;
    close();
}

} // namespace desktop
