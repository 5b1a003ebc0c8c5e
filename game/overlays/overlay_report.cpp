/*
 * Answers questions about the overlay in front by inspecting the live node tree, keeping no state
 * of its own. Both public functions start from frontOverlay, which picks one node and, for a
 * report, its name. showingOverlay then reads details from that node, the level scene and sGlobal,
 * while overlayButtonPoint looks for a named button inside it. Overlays with a GuiLayer are
 * searched by widget, the stamina introduction counts as one button, and the rest are searched for
 * menu items.
 */
#include "game/overlays/overlay_report.h"

#include <functional>

#include "engine/director/director.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/scroll_view.h"
#include "engine/scene/menu_item.h"
#include "game/level/game_scene.h"
#include "game/overlays/game_achievement.h"
#include "game/overlays/game_score.h"
#include "game/overlays/game_tip.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/pause_layer.h"
#include "game/overlays/tili_tip.h"
#include "game/shell/global.h"

namespace {

// The achievements overlay on a layer of the running scene (it opens at
// order 1000, in front of everything else), or null.
GameAchievement* achievementOverlay() {
    // Looks exactly two levels down, at the children of the running scene's layers; one nested
    // deeper would not be found.
    engine::Node* running = engine::director().runningScene();
    if (!running) return nullptr;
    for (const auto& layer : running->children())
        for (const auto& child : layer->children())
            if (auto* a = dynamic_cast<GameAchievement*>(child.get())) return a;
    return nullptr;
}

// The overlay drawn in front: the achievements overlay, else the gift, else
// a forced step (both on the level scene's parent, over the whole level),
// else the level scene's overlay child drawn in front (the last of the
// highest order).
engine::Node* frontOverlay(OverlayReport* report) {
    // This comes before the check of pGame because the achievements overlay can show on a screen
    // without a level.
    if (GameAchievement* a = achievementOverlay()) {
        if (report) report->which = "achievement";
        return a;
    }
    GameScene* scene = GameScene::pGame;
    if (!scene) return nullptr;
    for (auto [layer, which] : {std::pair{scene->overlay4, "gift"}, std::pair{scene->overlay2, "step"}}) {
        if (!layer) continue;
        if (report) report->which = which;
        return layer;
    }
    engine::Node* front = nullptr;
    int frontZ = 0;
    for (const auto& child : scene->children()) {
        engine::Node* n = child.get();
        std::string which;
        if (dynamic_cast<GameScore*>(n)) which = "score";
        else if (dynamic_cast<PauseLayer*>(n)) which = "pause";
        else if (dynamic_cast<TiliTip*>(n)) which = "stamina";
        else if (dynamic_cast<GameTip*>(n)) which = "tip";
        else if (dynamic_cast<MaskLayer*>(n) && n->name() == "revivetip") which = "lost";
        // An equal order replaces the earlier choice and a lower one does not: with orders 100,
        // 102, 100 the second child wins, with 100, 100 the last. Testing front first lets a child
        // of negative order be chosen although frontZ starts at 0.
        if (which.empty() || (front && n->zOrder() < frontZ)) continue;
        front = n;
        frontZ = n->zOrder();
        if (report) report->which = which;
    }
    return front;
}

// Half the content size is a point in the node's own space, so the conversion accounts for its
// parents' positions and scales.
engine::Vec2 centreOf(const engine::Node* n) {
    engine::Size s = n->contentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

} // namespace

// With no overlay front is null, every cast below gives null and the report keeps its defaults.
OverlayReport showingOverlay() {
    OverlayReport report;
    engine::Node* front = frontOverlay(&report);
    if (auto* score = dynamic_cast<GameScore*>(front)) {
        report.stars = score->starsLit();
        report.bonus = score->bonus();
        report.score = sGlobal::scores;
    }
    if (auto* tip = dynamic_cast<GameTip*>(front)) {
        report.page = tip->page();
        report.picture = tip->pictureName();
        report.text = tip->text();
    }
    GameScene* scene = GameScene::pGame;
    if (report.which == "step") {
        if (auto point = overlayButtonPoint("step")) report.at = *point;
        // Depth-first search for the node named "step", whose tag is the step's number. 0 means
        // not found and lets the search go on to the next sibling.
        std::function<int(engine::Node*)> stepOf = [&](engine::Node* n) -> int {
            if (n->name() == "step") return n->tag();
            for (const auto& c : n->children())
                if (int t = stepOf(c.get())) return t;
            return 0;
        };
        report.step = stepOf(front);
    }
    // scene is not null here: frontOverlay names a gift only after it has found pGame.
    if (report.which == "gift") {
        report.gift[0] = scene->gifttools[0];
        report.gift[1] = scene->gifttools[1];
    }
    return report;
}

std::optional<engine::Vec2> overlayButtonPoint(const std::string& name) {
    engine::Node* front = frontOverlay(nullptr);
    if (!front) return std::nullopt;
    engine::GuiLayer* gui = nullptr;
    if (auto* score = dynamic_cast<GameScore*>(front)) gui = score->gui();
    if (auto* pause = dynamic_cast<PauseLayer*>(front)) gui = pause->gui();
    if (auto* achievement = dynamic_cast<GameAchievement*>(front)) gui = achievement->gui();
    if (gui) {
        // An overlay with a gui is searched there only; a missing widget or one that takes no
        // touches ends the search without trying menu items.
        engine::Widget* w = engine::findWidgetIn(gui, name);
        if (!w || !w->canTakeTouches()) return std::nullopt;
        // The centre decides for the lists around the widget too: a row half scrolled out still
        // counts while its centre lies inside each enclosing list.
        engine::Vec2 at = centreOf(w);
        // A row scrolled out of its list cannot be pressed.
        for (engine::Node* up = w->parent(); up; up = up->parent())
            if (auto* list = dynamic_cast<engine::ScrollView*>(up); list && !list->hitTest(at)) return std::nullopt;
        return at;
    }
    if (dynamic_cast<TiliTip*>(front)) {
        if (name != "tilitip") return std::nullopt;
        return centreOf(front);
    }
    // The lost-level dialog: menu items by name.
    std::optional<engine::Vec2> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        // A hidden node hides its whole subtree, so a button under an invisible parent is not
        // reported. Once a point is found, the remaining calls return at once and the first match
        // in child order stands.
        if (found || !n->isVisible()) return;
        if (dynamic_cast<engine::MenuItem*>(n) && n->name() == name) {
            found = centreOf(n);
            return;
        }
        for (const auto& c : n->children()) walk(c.get());
    };
    walk(front);
    return found;
}
