/*
 * Turns the running level's state into an ordered list of moves for the search. moves() takes its
 * taps from reachable(), which probes the places gathered by placesToTry() and mapPlaces() with
 * the path finder and caches the outcome under a text key. An overlay then replaces the whole list
 * with one forced tap or a wait. Order matters in reachable(): placesToTry() has to run before the
 * key is built, because mapPlaces() refreshes the tilesKey_ that goes into it.
 */
#include "game/solver/candidate_taps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_set>

#include "engine/director/director.h"
#include "game/actors/hero.h"
#include "game/frontend/screen_report.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/level/tool_node.h"
#include "game/level/tool_table.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/solver/level_watch.h"

namespace {

// Where a pick-up, a mechanism or the goal is: the kinds whose place may be
// worth walking to.
bool worthWalkingTo(const Origin& e) {
    if (e.dead != 0 || !e.isVisible()) return false;
    switch (e.type) {
        case kTriangleOne:
        case kTriangleTwo:
        case kTriangleThree:
        case kKey: return e.state == 0;
        case kInnerDoor:
        case kWoodBox:
        case kBed:
        case kTrampoline:
        case kOneTread:
        case kTwoTread:
        case kThreeTread:
        case kWallTread:
        case kRift:
        case kWallRift:
        case kLandmine:
        case kCakebomb:
        case kGrowingLadder: return true;
        default: return isItemType(e.type) && e.state == 0;
    }
}

// Whole window points, so that a solution's tap lines say exactly the taps
// that were played.
engine::Vec2 toWindow(engine::Vec2 map) {
    return {std::round(map.x * sGlobal::xscale), std::round(map.y * sGlobal::yscale)};
}

// lround has no defined result for a NaN or an infinity, so those become 0 and the cache keys stay
// well formed.
int rounded(float v) {
    return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
}

} // namespace

bool CandidateTaps::overlayShowing(const std::string& o) {
    return !o.empty() && o != "score" && o != "lost";
}

// None has two meanings here: no overlay to answer, or a button not there yet. moves() tells them
// apart by asking overlayShowing() first, and waits in the second case.
std::optional<SolverMove> CandidateTaps::forcedMove(const std::string& o) {
    if (o.empty() || o == "score" || o == "lost") return std::nullopt;
    // The stamina introduction takes a tap anywhere; the shipped solutions
    // tap the window's centre.
    if (o == "stamina") {
        engine::Size w = engine::director().windowSize();
        SolverMove close = SolverMove::tap(w.width / 2, w.height / 2);
        // A non-empty `answers` marks the tap as forced: solveWorld() leaves it out of ownTaps and
        // solveForHint() passes over it.
        close.answers = o;
        return close;
    }
    // The others by their buttons, as a tap script's tip lines name them.
    const char* button = nullptr;
    if (o == "gift") button = "free";
    else if (o == "step") button = "step";
    else if (o == "tip" || o == "achievement") button = "close";
    else if (o == "pause") button = "continue";
    else if (o == "shop") button = "back";
    if (!button || !screenButtonPoint(button)) return std::nullopt;
    SolverMove press = SolverMove::tip(button);
    press.answers = o;
    return press;
}

std::vector<engine::Vec2> CandidateTaps::mapPlaces() {
    GameScene* g = GameScene::pGame;
    if (!g || sGlobal::tilex <= 0 || sGlobal::tiley <= 0) return {};
    const int cols = static_cast<int>(sGlobal::mapw / sGlobal::tilex);
    const int rows = static_cast<int>(sGlobal::maph / sGlobal::tiley);
    // The cap also keeps cols * rows small, at most 262144, so the int product cannot overflow.
    if (cols <= 0 || rows <= 0 || cols > 512 || rows > 512) return {};
    // The tiles as the path finder sees them; a growing ladder changes them.
    std::vector<int> flags(static_cast<size_t>(cols * rows));
    std::string key;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            engine::Vec2 centre((c + 0.5f) * sGlobal::tilex, (r + 0.5f) * sGlobal::tiley);
            int f = g->MapCollision(centre);
            flags[static_cast<size_t>(r * cols + c)] = f;
            key += static_cast<char>('a' + (f & 31));
        }
    // The first call cannot match: tilesKey_ starts empty, while a key has at least one character
    // here.
    if (key == tilesKey_) return mapPlaces_;
    tilesKey_ = key;
    mapPlaces_.clear();
    auto at = [&](int c, int r) { return flags[static_cast<size_t>(r * cols + c)]; };
    // A standing tile is not floor itself but has floor right below. The r > 0 test keeps at(c, r
    // - 1) inside the array.
    auto standing = [&](int c, int r) { return r > 0 && !(at(c, r) & kMapFloor) && (at(c, r - 1) & kMapFloor); };
    auto place = [&](int c, int r) {
        // Mid-column, 2 units above the tile's lower edge: with 32-unit tiles, column 3 of row 2
        // gives (112, 66).
        mapPlaces_.emplace_back((c + 0.5f) * sGlobal::tilex, r * sGlobal::tiley + 2);
    };
    // Rows from the bottom (row 0 is the map's bottom edge).
    for (int r = 1; r < rows; ++r) {
        // The body advances c itself, by one tile or past a whole run of standing tiles.
        for (int c = 0; c < cols;) {
            if (!standing(c, r)) {
                ++c;
                continue;
            }
            int end = c;
            while (end + 1 < cols && standing(end + 1, r)) ++end;
            // Both ends, a step past each (off a ledge), every fourth tile
            // between, and the floor at ladders.
            place(c, r);
            if (end != c) place(end, r);
            // The run is as long as it can be, so a neighbour that is not floor has none below it
            // either: a drop. A neighbour that is floor is a wall and gets no place.
            if (c > 0 && !(at(c - 1, r) & kMapFloor)) place(c - 1, r);
            if (end + 1 < cols && !(at(end + 1, r) & kMapFloor)) place(end + 1, r);
            // For a run from 2 to 12 this adds 6 and 10; the bound keeps these spots at least two
            // tiles short of the right end.
            for (int k = c + 4; k < end - 1; k += 4) place(k, r);
            for (int k = c; k <= end; ++k)
                if ((at(k, r) & kMapLadder) || (at(k, r - 1) & kMapLadder)) place(k, r);
            c = end + 1;
        }
    }
    return mapPlaces_;
}

std::vector<CandidateTaps::Place> CandidateTaps::placesToTry() {
    std::vector<Place> places;
    GameScene* g = GameScene::pGame;
    if (!g) return places;
    // Visibility is not asked here, so a hidden piece gives no place of its own but still keeps
    // the door from being the goal.
    bool pieceLeft = false;
    for (const auto& e : collisions)
        if (e->type >= kTriangleThree && e->type <= kTriangleOne && e->dead == 0 && e->state == 0) pieceLeft = true;
    for (const auto& e : collisions) {
        if (!worthWalkingTo(*e)) continue;
        engine::Rect b = e->GetBound();
        const bool piece = e->type >= kTriangleThree && e->type <= kTriangleOne;
        const bool goal = pieceLeft ? piece : e->type == kInnerDoor;
        const float cx = b.origin.x + b.size.width / 2;
        const int rank = goal ? 0 : 1;
        // A tap inside a floor or door tile is refused: a thing whose
        // picture reaches into the tiles it lies on is tapped above them.
        float y = b.origin.y + 2;
        auto refused = [&](float py) {
            const int at = g->MapCollision({cx, py});
            return at != kMapEmpty && !(at & kMapLadder);
        };
        // Climbs two tiles at most, in half-tile steps. The place is added even if still refused;
        // the probe in reachable() then decides.
        for (int up = 0; up < 4 && refused(y); ++up) y += sGlobal::tiley / 2;
        places.push_back({{cx, y}, goal, rank});
        // Its ends too: a wall or a barrier beside it may keep the hero from
        // its middle, and the path finder refuses a tap on the door's own
        // tiles.
        const float reach = std::min(b.size.width / 2 - 4, 36.0f);
        // A thing 60 wide is tapped 26 to each side, one 100 wide 36; at 16 or less the ends are
        // left out as too near the middle.
        for (float dx : {-reach, reach})
            if (reach > 4) places.push_back({{cx + dx, y}, goal, rank});
        if (e->type == kInnerDoor)
            for (float dx : {-18.0f, 18.0f}) places.push_back({{cx + dx, y}, goal, rank});
    }
    for (const auto& e : objects)
        if (e->type == kGrowingLadder && worthWalkingTo(*e)) {
            engine::Rect b = e->GetBound();
            places.push_back({{b.origin.x + b.size.width / 2, b.origin.y + b.size.height + 2}, false, 1});
        }
    for (const engine::Vec2& p : mapPlaces()) places.push_back({p, false, 2});
    // Stable, so places of one rank keep their order. Goals must come first because reachable()
    // gives a shared destination to the first place that leads there.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.rank < b.rank; });
    return places;
}

// The reference points into reach_ and holds until a later call clears the cache, so use it before
// calling again.
const CandidateTaps::Reach& CandidateTaps::reachable() {
    static const Reach none;
    GameScene* g = GameScene::pGame;
    Hero* hero = person;
    if (!g || !hero) return none;
    std::vector<Place> places = placesToTry();

    char part[96];
    // %a writes the floats exactly, so even a tiny difference in the hero's place gets its own
    // entry.
    std::snprintf(part, sizeof part, "%a,%a,%d,%a,%a|", hero->x, hero->y, hero->controlled, hero->speed, hero->width);
    std::string key = part;
    for (const auto& b : g->barriers)
        if (b->isVisible()) {
            engine::Rect r = b->GetBound();
            std::snprintf(part, sizeof part, "%d,%d,%d,%d;", rounded(r.origin.x), rounded(r.origin.y),
                          rounded(r.size.width), rounded(r.size.height));
            key += part;
        }
    key += '|';
    key += tilesKey_;
    for (const Place& p : places) {
        std::snprintf(part, sizeof part, "%d,%d,%d;", rounded(p.at.x), rounded(p.at.y), p.goal);
        key += part;
    }
    auto cached = reach_.find(key);
    if (cached != reach_.end()) return cached->second;

    // Probe each place with the path finder and put the path back.
    std::vector<engine::RefPtr<RoadNode>> saved = g->road.snapshot();
    // `saved` holds references to the nodes, so they outlive road.clear() and can be pushed back.
    auto putBack = [&] {
        g->road.clear();
        for (const auto& n : saved) g->road.push(n.get());
    };
    // Seeded with where the hero is already heading, or stands when he has no road, so a tap that
    // changes nothing is not offered. Points share a destination when they round to the same
    // 4-unit cell.
    std::set<std::pair<int, int>> destinations;
    if (!saved.empty()) destinations.insert({rounded(saved.back()->x / 4), rounded(saved.back()->y / 4)});
    else destinations.insert({rounded(hero->x / 4), rounded(hero->y / 4)});
    Reach reach;
    const float speed = hero->speed > 0 ? hero->speed : 1;
    for (const Place& p : places) {
        engine::Vec2 target(p.at.x - hero->width / 2, p.at.y);
        ++probes_;
        if (!g->findRoad(target)) continue;
        const RoadNode* end = g->road.empty() ? nullptr : g->road[g->road.size() - 1];
        // Path cost over speed gives frames: 900 at speed 3 is 300. Taken before the duplicate
        // test, so a goal he is already heading for still counts; kFarAway is the ceiling.
        if (end && p.goal) reach.toGo = std::min(reach.toGo, static_cast<double>(end->gcost) / speed);
        if (end && destinations.insert({rounded(end->x / 4), rounded(end->y / 4)}).second) {
            reach.taps.push_back(toWindow(p.at));
            reach.ranks.push_back(p.rank);
        }
        putBack();
    }
    // A failed probe skips the putBack() in the loop, so this one makes sure the hero's road is
    // restored.
    putBack();
    // Dropping the whole cache costs only repeated probes and bounds its memory.
    if (reach_.size() > 20000) reach_.clear();
    return reach_.emplace(std::move(key), std::move(reach)).first->second;
}

std::vector<SolverMove> CandidateTaps::moves(const LevelWatch& watch) {
    toGo_ = -1;
    GameScene* g = GameScene::pGame;
    if (!g) return {};
    const Reach* reach = watch.heroCanWalk() ? &reachable() : nullptr;
    // Set before the overlay is looked at, so toGo() is current under an overlay too. No taps
    // alone does not mean -1: the hero may already be on his way to the goal.
    if (reach) toGo_ = reach->taps.empty() && reach->toGo >= kFarAway ? -1 : reach->toGo;
    const std::string overlay = watch.overlay();
    if (overlayShowing(overlay)) {
        if (std::optional<SolverMove> forced = forcedMove(overlay)) return {*forced};
        return {SolverMove::wait()};
    }
    GameScene& scene = *g;
    const bool walking = !watch.heroStopped();
    std::vector<SolverMove> out;
    // Without a reach no tap can send him, so waiting is the only move left.
    if (walking || !reach) out.push_back(SolverMove::wait());
    if (!reach) return out;
    auto placesOf = [&](bool wanted(int rank)) {
        for (size_t i = 0; i < reach->taps.size(); ++i)
            if (wanted(reach->ranks[i])) out.push_back(SolverMove::tap(reach->taps[i].x, reach->taps[i].y));
    };
    placesOf([](int rank) { return rank < 2; });
    for (const auto& n : scene.toolnodes) {
        const char* name = toolName(n->toolid);
        // Skips tools without a name to write in a solution, used-up ones and the revive tool.
        if (!name || n->count <= 0 || n->toolid == kToolRevive) continue;
        if (toolCellPoint(scene, *n)) out.push_back(SolverMove::cell(name));
    }
    if (scene.selectedtool)
        for (const auto& e : collisions)
            if (isEnemyType(e->type) && e->dead == 0 && e->isVisible()) {
                engine::Rect b = e->GetBound();
                engine::Vec2 w = toWindow({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
                out.push_back(SolverMove::tap(w.x, w.y));
            }
    // Each list holds one wait: first when he walks, here when he stands, after the taps on things
    // and tools but before the plain map spots.
    if (!walking) out.push_back(SolverMove::wait());
    placesOf([](int rank) { return rank == 2; });
    return out;
}
