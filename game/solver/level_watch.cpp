#include "game/solver/level_watch.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "game/actors/e_enemy.h"
#include "game/actors/hero.h"
#include "game/frontend/shop_layer.h"
#include "game/level/game_scene.h"
#include "game/level/tool_node.h"
#include "game/mechanisms/door_inside.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace {

// Every entity of the level once: `collisions` in list order, then those
// only in `objects`, then those made this frame.
std::vector<Origin*> entities() {
    std::vector<Origin*> all;
    std::unordered_set<const Origin*> seen;
    auto add = [&](const engine::RefArray<Origin>& list) {
        for (const auto& e : list)
            if (seen.insert(e.get()).second) all.push_back(e.get());
    };
    add(collisions);
    add(objects);
    add(preobjects);
    return all;
}

bool isPiece(int type) { return type >= kTriangleThree && type <= kTriangleOne; }
bool isGate(int type) { return type == kOneGate || type == kTwoGate || type == kThreeGate || type == kWallGate; }
bool isPlate(int type) { return isTreadType(type) || type == kWallTread; }

// Scenery, effects and pictures: nothing the search needs to tell apart.
// (Keys are left out too: they add to the score but open nothing, and
// telling plays apart by the keys they took would multiply the states.)
bool isScenery(int type) {
    return type == kNoKind || type == kLight || type == kBranch || type == kShadow || type == kScarecrowShadow ||
           type == kGrass || type == kTriangleFrame || type == kSmallBirdPrefix;
}

bool pieceUntaken(const Origin& e) { return isPiece(e.type) && e.dead == 0 && e.state == 0; }

// What still stands in the way or waits to be used: gates, plates, rifts,
// guards not dealt with, items lying on the map. Keys are not: they add to
// the score but open nothing.
bool isObstacle(const Origin& e) {
    if (e.dead != 0) return false;
    if (isGate(e.type) || isPlate(e.type) || e.type == kRift || e.type == kWallRift) return true;
    if (isEnemyType(e.type)) return e.state != eEnemy::kTakenOver && e.frozenleft == 0 && e.dizzyframes == 0;
    if (isItemType(e.type)) return e.state == 0;
    return false;
}

// A guard's mode: 0 about its round, 1 chasing, 2 taken over, 3 dying.
int guardMode(const Origin& e) {
    if (e.dead != 0 || e.state == eEnemy::kDying) return 3;
    if (e.state == eEnemy::kTakenOver) return 2;
    if (e.state == eEnemy::kRunning) return 1;
    return 0;
}

int rough(float v, float step) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::floor(v / step));
}

} // namespace

LevelWatch::LevelWatch() {
    for (Origin* e : entities()) {
        if (pieceUntaken(*e)) ++pieces_;
        if (isObstacle(*e)) ++obstacles_;
    }
}

std::vector<int> LevelWatch::events(const std::string& overlay) const {
    std::vector<int> out;
    out.reserve(128);
    for (Origin* e : entities()) {
        if (isScenery(e->type) || e->type == kHero || e->type == kKey) continue;
        // A piece or an item counts while it lies there: once taken, its
        // flight to the door or the strip changes nothing that matters.
        if ((isPiece(e->type) || isItemType(e->type)) && (e->state != 0 || e->dead != 0)) continue;
        out.push_back(e->type);
        if (isEnemyType(e->type)) {
            out.push_back(guardMode(*e));
            out.push_back(e->frozenleft > 0);
            out.push_back(e->dizzyframes > 0);
        } else {
            out.push_back(e->dead != 0);
            out.push_back(e->active);
            out.push_back(e->isVisible());
            out.push_back(e->state);
        }
    }
    out.push_back(-1);
    if (Hero* hero = person) {
        out.push_back(hero->dead);
        out.push_back(hero->state == Hero::kHidden);
        out.push_back(hero->controlled);
        out.push_back(static_cast<int>(hero->status));
        out.push_back(hero->detectable);
    }
    out.push_back(-2);
    if (GameScene* g = GameScene::pGame) {
        for (const auto& n : g->toolnodes) {
            out.push_back(n->toolid);
            out.push_back(n->count);
        }
        out.push_back(g->selectedtool ? g->selectedtool->toolid : 0);
        out.push_back(g->innerdoor ? g->innerdoor->open : 0);
        out.push_back(g->decided());
    }
    out.push_back(sGlobal::ispass);
    out.push_back(sGlobal::isover);
    // The overlay showing, by its name's letters, and which tip page or
    // step it is (a tip can follow a tip).
    out.push_back(-3);
    for (char c : overlay) out.push_back(c);
    const Look& shown = look();
    out.push_back(shown.page);
    out.push_back(shown.step);
    return out;
}

std::string LevelWatch::key() const {
    std::string k;
    char part[64];
    for (int v : events(overlay())) {
        std::snprintf(part, sizeof part, "%d,", v);
        k += part;
    }
    if (Hero* hero = person) {
        // His state too: a swing or a fall that ends is a change, though he
        // stays where he is.
        std::snprintf(part, sizeof part, "h%d,%d,%d,%d", rough(hero->x, 8), rough(hero->y, 8), hero->vx < 0, hero->state);
        k += part;
        if (GameScene* g = GameScene::pGame; g && !g->road.empty()) {
            const RoadNode* end = g->road[g->road.size() - 1];
            std::snprintf(part, sizeof part, ">%d,%d", rough(end->x, 8), rough(end->y, 8));
            k += part;
        }
    }
    // Guards by their rough place and facing; moved boxes by theirs.
    for (Origin* e : entities()) {
        if (isEnemyType(e->type) && e->dead == 0) {
            std::snprintf(part, sizeof part, "|g%d,%d,%d", rough(e->x, 32), rough(e->y, 16), e->vx < 0);
            k += part;
        } else if (e->type == kWoodBox) {
            std::snprintf(part, sizeof part, "|b%d,%d", rough(e->x, 16), rough(e->y, 16));
            k += part;
        }
    }
    return k;
}

int LevelWatch::progress() const {
    int pieces = 0, obstacles = 0;
    for (Origin* e : entities()) {
        if (pieceUntaken(*e)) ++pieces;
        if (isObstacle(*e)) ++obstacles;
    }
    GameScene* g = GameScene::pGame;
    const int door = g && g->innerdoor && g->innerdoor->open ? 1 : 0;
    // A piece or the door counts three times what a mechanism does: they
    // are what wins, the mechanisms only open the way.
    return 3 * (pieces_ - pieces) + 3 * door + (obstacles_ - obstacles);
}

bool LevelWatch::won() const {
    GameScene* g = GameScene::pGame;
    return sGlobal::ispass != 0 || (g && g->decided() == 2);
}

bool LevelWatch::lost() const {
    GameScene* g = GameScene::pGame;
    if (sGlobal::isover != 0 || (g && g->decided() == 1)) return true;
    return person && person->dead != 0;
}

bool LevelWatch::decided() const {
    GameScene* g = GameScene::pGame;
    return !g || g->decided() != 0;
}

bool LevelWatch::heroStopped() const {
    Hero* hero = person;
    GameScene* g = GameScene::pGame;
    if (!hero || !g) return true;
    if (!g->road.empty() || hero->dead != 0) return false;
    const bool still = hero->state == Hero::kIdle || hero->state == Hero::kWaiting || hero->state == Hero::kHidden;
    return still && hero->vy >= -1.5f;
}

bool LevelWatch::heroCanWalk() const {
    Hero* hero = person;
    if (!hero || hero->dead != 0) return false;
    return hero->state < Hero::kSwinging || hero->state > Hero::kTakingOver;
}

std::vector<const void*> LevelWatch::lookSignature() const {
    std::vector<const void*> sig;
    auto node = [&](const engine::Node* n) {
        sig.push_back(n);
        if (!n) return;
        sig.push_back(reinterpret_cast<const void*>(n->children().size()));
        sig.push_back(n->children().empty() ? nullptr : n->children().back().get());
    };
    GameScene* g = GameScene::pGame;
    node(g);
    if (g) {
        sig.push_back(g->overlay2);
        sig.push_back(g->overlay4);
        node(g->parent());
    }
    const engine::Scene* running = engine::director().runningScene();
    node(running);
    if (running)
        for (const auto& layer : running->children()) node(layer.get());
    return sig;
}

const LevelWatch::Look& LevelWatch::look() const {
    std::vector<const void*> sig = lookSignature();
    if (lookValid_ && sig == lookSig_) return look_;
    lookSig_ = std::move(sig);
    lookValid_ = true;
    // The gift, a forced step and the achievements lie over the shop, the
    // shop over the level's other overlays.
    OverlayReport shown = showingOverlay();
    look_ = {shown.which, shown.page, shown.step};
    if (shown.which == "gift" || shown.which == "step" || shown.which == "achievement") return look_;
    if (GameScene* g = GameScene::pGame)
        for (const auto& child : g->children())
            if (auto* shop = dynamic_cast<ShopLayer*>(child.get()); shop && !shop->isClosed()) look_ = {"shop", 0, 0};
    return look_;
}

std::string LevelWatch::overlay() const {
    return look().which;
}
