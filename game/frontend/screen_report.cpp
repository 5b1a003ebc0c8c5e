#include "game/frontend/screen_report.h"

#include <functional>

#include "engine/director/director.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "game/frontend/start_scene.h"
#include "game/level/game_scene.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/class_statics.h"

namespace {

// The scene that shows: the one being faded to while a fade runs.
engine::Scene* showingScene() {
    engine::Director& d = engine::director();
    return d.nextScene() ? d.nextScene() : d.runningScene();
}

StartScene* startScene() {
    engine::Scene* scene = showingScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* s = dynamic_cast<StartScene*>(child.get())) return s;
    return nullptr;
}

engine::Vec2 centreOf(const engine::Node* n) {
    engine::Size s = n->contentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

} // namespace

std::string showingScreen() {
    if (startScene()) return "start";
    engine::Scene* scene = showingScene();
    if (!scene) return "";
    if (dynamic_cast<GameScene*>(scene)) return "level";
    for (const auto& child : scene->children())
        if (dynamic_cast<GameScene*>(child.get())) return "level";
    if (!scene->children().empty()) return scene->children().front()->kind();
    return scene->kind();
}

int startLoadingStep() {
    return StartScene_loadprocess.load();
}

std::string showingScreenOverlay() {
    std::string level = showingOverlay().which;
    if (!level.empty()) return level;
    if (StartScene* start = startScene(); start && start->settingsPopup()) return "settings";
    return "";
}

std::optional<engine::Vec2> screenButtonPoint(const std::string& name) {
    if (auto p = overlayButtonPoint(name)) return p;
    StartScene* start = startScene();
    if (!start || engine::director().nextScene()) return std::nullopt;
    if (MaskLayer* popup = start->settingsPopup()) {
        // The pop-up takes every touch: only its items can be pressed.
        std::optional<engine::Vec2> found;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (found || !n->isVisible()) return;
            if (dynamic_cast<engine::MenuItem*>(n) && n->name() == name) {
                found = centreOf(n);
                return;
            }
            for (const auto& c : n->children()) walk(c.get());
        };
        walk(popup);
        return found;
    }
    if (!start->gui()) return std::nullopt;
    engine::Widget* w = engine::findWidgetIn(start->gui(), name);
    if (!w || !w->canTakeTouches()) return std::nullopt;
    return centreOf(w);
}
