/*
 * Answers by inspecting the live scene tree; it keeps no state of its own and changes nothing. The
 * screen is told by the type of the running scene's first layer, overlays by type or node name,
 * and screenButtonPoint() asks what lies in front first, then the screen below. An empty string or
 * nullopt means there is nothing to press now, so a caller can simply ask again later.
 */
#include "game/frontend/screen_report.h"

#include <functional>

#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/page_view.h"
#include "engine/scene/menu_item.h"
#include "game/frontend/level_scene.h"
#include "game/frontend/login_reward.h"
#include "game/frontend/second_scene.h"
#include "game/frontend/shop_layer.h"
#include "game/frontend/start_scene.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/class_statics.h"

namespace {

// The first layer of the running scene, or null while a transition runs.
engine::Node* screenLayer() {
    engine::Scene* s = engine::director().runningScene();
    if (!s || dynamic_cast<engine::Transition*>(s) || s->children().empty()) return nullptr;
    return s->children().front().get();
}

// The last node (in draw order) of kind T under root, and its name filter.
template <class T>
T* lastOf(engine::Node* root, const char* name = nullptr) {
    T* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        // A hidden node ends the walk for its whole subtree, so a visible child of a hidden parent
        // is not found.
        if (!n->isVisible()) return;
        if (auto* t = dynamic_cast<T*>(n))
            if (!name || n->name() == name) found = t;
        // Children come after their parent and later siblings after earlier ones, so the last
        // match to overwrite found is the one drawn on top.
        for (const auto& c : n->children()) walk(c.get());
    };
    if (root) walk(root);
    return found;
}

engine::Vec2 centreOf(const engine::Node* n) {
    engine::Size s = n->contentSize();
    // Converts from the node's own space, so the scaling and position of its parents are included:
    // a 100 x 40 node is asked for its point (50, 20).
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::optional<engine::Vec2> widgetPoint(engine::Node* root, const std::string& name) {
    engine::Widget* w = root ? engine::findWidgetIn(root, name) : nullptr;
    // A disabled button gives no point, such as "worldget" while the free coins are not ready.
    if (!w || !w->canTakeTouches()) return std::nullopt;
    return centreOf(w);
}

std::optional<engine::Vec2> itemPoint(engine::Node* root, const std::string& name) {
    // Menu items are not widgets, so they are looked up by node name among the visible ones.
    auto* item = lastOf<engine::MenuItem>(root, name.c_str());
    if (!item) return std::nullopt;
    return centreOf(item);
}

// The start screen, also while the fade to it runs, or null.
StartScene* startScene() {
    engine::Director& d = engine::director();
    // The coming scene wins over the running one, so the start screen is already reported while it
    // fades in.
    engine::Scene* scene = d.nextScene() ? d.nextScene() : d.runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* s = dynamic_cast<StartScene*>(child.get())) return s;
    return nullptr;
}

// A button of the start screen: its settings pop-up's items while that
// shows (it takes every touch), else the title's widgets.
std::optional<engine::Vec2> startButtonPoint(StartScene* start, const std::string& name) {
    // During the change the screen is known but its buttons are not offered yet.
    if (engine::director().nextScene()) return std::nullopt;
    if (MaskLayer* popup = start->settingsPopup()) return itemPoint(popup, name);
    return widgetPoint(start->gui(), name);
}

} // namespace

bool overlayOverAll() {
    const std::string which = showingOverlay().which;
    return which == "step" || which == "gift" || which == "achievement";
}

int startLoadingStep() {
    return StartScene_loadprocess.load();
}

std::string showingScreen() {
    // Must come first: during a transition screenLayer() is null and the start screen would go
    // unnoticed.
    if (startScene()) return "start";
    engine::Node* layer = screenLayer();
    if (dynamic_cast<LevelScene*>(layer)) return "worlds";
    if (dynamic_cast<SecondScene*>(layer)) return "levelgrid";
    if (dynamic_cast<GameScene*>(layer)) return "level";
    return "";
}

std::string showingScreenOverlay() {
    if (StartScene* start = startScene(); start && start->settingsPopup()) return "settings";
    engine::Node* layer = screenLayer();
    if (!layer) return "";
    // The order of these checks decides which overlay counts as front-most when several are in the
    // tree; "firstlead" precedes the shop because it can lie over it.
    if (lastOf<LoginReward>(layer)) return "reward";
    if (lastOf<engine::Node>(layer, "firstlead")) return "firstlead";
    if (auto* shop = lastOf<ShopLayer>(layer); shop && !shop->isClosed()) return "shop";
    if (lastOf<engine::Node>(layer, "challengeintro")) return "challengeintro";
    return "";
}

std::optional<engine::Vec2> screenButtonPoint(const std::string& name) {
    // A tool's strip cell ("cell:frozen"), wherever the strip shows it.
    if (name.rfind("cell:", 0) == 0) return toolCellPoint(name.substr(5));
    // A forced step, the gift and the achievements lie over everything, the
    // shop over a level included.
    if (overlayOverAll())
        if (auto p = overlayButtonPoint(name)) return p;
    engine::Node* layer = screenLayer();
    if (!layer) {
        if (StartScene* start = startScene()) return startButtonPoint(start, name);
        return std::nullopt;
    }
    const std::string overlay = showingScreenOverlay();
    // Not null here: showingScreenOverlay() has just found the reward with the same search on the
    // same layer.
    if (overlay == "reward") return widgetPoint(lastOf<LoginReward>(layer)->gui(), name);
    if (overlay == "firstlead") {
        // A name the introduction does not have falls through to the shop beneath it.
        if (auto p = itemPoint(lastOf<engine::Node>(layer, "firstlead"), name)) return p;
    }
    if (overlay == "shop" || overlay == "firstlead") {
        ShopLayer* shop = lastOf<ShopLayer>(layer);
        if (shop && shop->isLackShown()) return std::nullopt; // wait for the message to go
        return shop ? widgetPoint(shop->gui(), name) : std::nullopt;
    }
    if (overlay == "challengeintro") return itemPoint(lastOf<engine::Node>(layer, "challengeintro"), name);
    if (auto* worlds = dynamic_cast<LevelScene*>(layer)) {
        if (name == "door") {
            engine::PageView* pages = worlds->pages();
            // While the pages move, the door's position would be out of date by the time of the
            // tap; after a door was chosen, no further tap counts.
            if (!pages || pages->isMoving() || !worlds->canEnterDoor()) return std::nullopt;
            engine::Node* door = worlds->door(static_cast<int>(pages->currentPage()));
            if (!door) return std::nullopt;
            return centreOf(door);
        }
        return widgetPoint(worlds->gui(), name);
    }
    if (auto* grid = dynamic_cast<SecondScene*>(layer)) return widgetPoint(grid->gui(), name);
    // Reached for a level or the start screen, as the world selection and the level grid have
    // returned above.
    if (auto p = overlayButtonPoint(name)) return p;
    if (StartScene* start = startScene()) return startButtonPoint(start, name);
    return std::nullopt;
}
