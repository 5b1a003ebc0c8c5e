// The path search written the plain, slow way: one node list, new nodes at
// the front, a scan for the cheapest open node and a scan for a known
// position on every move. It is the reference the game's GameScene::findRoad
// is checked against (equivalence test) and measured against
// (bench/game_level_path_finding.cpp). It uses the scene's own probes and the
// global hero, and ends a fall at the map's bottom edge, as findRoad does.
#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/core/ref.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/road_node.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace literal {

// The cast cuts toward zero before the sign is dropped, so -3.9 and 3.9 both give 3, and any
// difference under one pixel counts as 0.
inline int absTrunc(float v) {
    return std::abs(static_cast<int>(v));
}

inline int estimate(engine::Vec2 t, float x, float y) {
    return absTrunc(t.x - x) + absTrunc(t.y - y);
}

using List = std::vector<engine::RefPtr<RoadNode>>;

// Records that (x, y) can be reached from `from` at an extra cost of c. A known position is
// re-parented only if the new route is strictly cheaper. Its hcost still holds because the target
// is fixed during a search, and its closed flag is left as it was.
inline void addPosition(List& list, engine::Vec2 t, RoadNode* from, int c, float x, float y) {
    for (auto& n : list) {
        // Exact float comparison works because callers pass whole numbers. Only the start can be
        // fractional, so a start at 200.5 is not matched by a later 200.
        if (n->x == x && n->y == y) {
            if (from->gcost + c < n->gcost) {
                n->parent = from;
                n->gcost = from->gcost + c;
                n->fcost = n->gcost + n->hcost;
            }
            return;
        }
    }
    auto n = engine::make<RoadNode>();
    n->parent = from;
    n->closed = 0;
    n->gcost = from->gcost + c;
    n->hcost = estimate(t, x, y);
    n->fcost = n->gcost + n->hcost;
    n->x = x;
    n->y = y;
    list.insert(list.begin(), n);
}

// Walk left (dir -1) or right (dir +1).
inline void walk(GameScene& g, List& list, engine::Vec2 t, RoadNode* cur, int s, int dir) {
    float cx = cur->x, cy = cur->y, w = person->width;
    // y grows upward, so cy - s is one step below the feet. A and B look under both foot corners,
    // C at the leading edge ahead, and D, E and F under the new position's corners and middle.
    int A = g.MapCollision({cx, cy - s});
    int B = g.MapCollision({cx + w, cy - s});
    int C, D, E, F, bar;
    if (dir < 0) {
        C = g.MapCollision({cx - s, cy});
        D = g.MapCollision({cx - s, cy - s});
        E = g.MapCollision({cx - s + w, cy - s});
        F = g.MapCollision({cx - s + w / 2, cy - s});
        bar = g.CheckBarriers(engine::Rect(cx - s, cy, w, person->height));
    } else {
        C = g.MapCollision({cx + w + s, cy});
        D = g.MapCollision({cx + s, cy - s});
        E = g.MapCollision({cx + s + w, cy - s});
        F = g.MapCollision({cx + s + w / 2, cy - s});
        bar = g.CheckBarriers(engine::Rect(cx + s, cy, w, person->height));
    }
    // Without bit 4 under either foot corner there is no sideways step, so he cannot walk off
    // halfway up a ladder.
    if ((C & 6) != 0 || (bar >= 2 && bar <= 6) || !((A | B) & 4)) return;
    int nx = dir < 0 ? static_cast<int>(cx - s) : static_cast<int>(cx + s);
    int ny = static_cast<int>(cy);
    // All three probes must be empty for a fall, so a gap narrower than the hero is walked over.
    if (D == 0 && E == 0 && F == 0) {
        auto ledge = engine::make<RoadNode>();
        ledge->parent = cur;
        ledge->closed = 0;
        ledge->gcost = cur->gcost + s;
        ledge->hcost = estimate(t, static_cast<float>(nx), static_cast<float>(ny));
        ledge->fcost = ledge->gcost + ledge->hcost;
        ledge->x = static_cast<float>(nx);
        ledge->y = static_cast<float>(ny);
        list.insert(list.begin(), ledge);
        int y = ny;
        for (;;) {
            int p = g.MapCollision({static_cast<float>(nx), static_cast<float>(y - s)});
            int q = g.MapCollision({static_cast<float>(nx) + w, static_cast<float>(y - s)});
            if ((p & 4) || (q & 4)) break;
            if ((p & 2) || (q & 2)) return; // the map's bottom edge
            y = y - s;
        }
        // The fall costs one step whatever its height. With s = 4, a fall from y 193 stops at 33,
        // because 29 lies in the ground row.
        addPosition(list, t, ledge.get(), s, static_cast<float>(nx), static_cast<float>(y));
    } else {
        addPosition(list, t, cur, s, static_cast<float>(nx), static_cast<float>(ny));
    }
}

// Returns 1 with g.road replaced, or 0 with g.road untouched. The target is adjusted in place,
// even when the search then fails.
inline int findRoad(GameScene& g, engine::Vec2& target) {
    if (!person) return 0;
    int st = person->state;
    if (st == 12 || st == 13 || st == 14 || st == 15 || st == 16) return 0;
    float H = 0;
    if (auto tex = engine::textures().get("topui/2.png")) H = tex->size().height;
    if (target.x > sGlobal::mapw / 2 + 110 && target.y > sGlobal::maph - 45 - H) return 0;
    if (target.x < 0) target.x = 0;
    float w = person->width;
    int r = g.MapCollision({target.x + w / 2, target.y});
    if (r != 0 && !(r & 8)) return 0;
    for (;;) {
        // Lowers the target pixel by pixel to the first floor or the map's bottom edge, then back
        // up one. A plain ladder cell does not stop it: 200 on a ladder over the ground becomes
        // 33.
        target.y -= 1;
        r = g.MapCollision({target.x + w / 2, target.y});
        if ((r & 4) || (r & 2)) break;
    }
    target.y += 1;

    List list;
    auto start = engine::make<RoadNode>();
    start->x = person->x;
    start->y = person->y;
    start->hcost = estimate(target, start->x, start->y);
    start->fcost = start->hcost;
    list.push_back(start);
    int s = static_cast<int>(person->speed + 1);
    bool ladders = person->controlled == 0;

    for (int it = 0; it < GameScene::kMaxRoadExpansions; ++it) {
        RoadNode* cur = nullptr;
        // The strict comparison keeps the first of equal nodes, which is the newest, as nodes are
        // inserted at the front.
        for (auto& n : list)
            if (!n->closed && (!cur || n->fcost < cur->fcost)) cur = n.get();
        if (!cur) return 0;
        cur->closed = 1;
        // A node below the target is not accepted, however close. With s = 5 and a target at 289,
        // a climb from 33 passes 288 and ends at 293.
        if (absTrunc(target.x - cur->x) < s && absTrunc(cur->y - target.y) < s && cur->y >= target.y) {
            std::vector<engine::RefPtr<RoadNode>> path;
            for (RoadNode* n = cur; n; n = n->parent.get()) path.emplace_back(n);
            g.road.clear();
            // path runs from goal to start, so it is pushed backwards without the start. A hero
            // already at the goal gets an empty road and still a result of 1.
            for (size_t i = path.size(); i-- > 1;) g.road.push(path[i - 1].get());
            return 1;
        }
        float cx = cur->x, cy = cur->y;
        // The order left, up, right, down is part of the result: among equal costs the last one
        // inserted is expanded first.
        walk(g, list, target, cur, s, -1);
        // Climbing looks only at the left foot corner. The second condition lets him step off a
        // ladder's top into free space.
        int P = g.MapCollision({cx, cy + s}), Q = g.MapCollision({cx, cy});
        if (((P & 8) || ((Q & 8) && !(P & 4))) && ladders)
            addPosition(list, target, cur, s, static_cast<float>(static_cast<int>(cx)),
                        static_cast<float>(static_cast<int>(cy + s)));
        walk(g, list, target, cur, s, +1);
        if ((g.MapCollision({cx, cy - s}) & 8) && ladders)
            addPosition(list, target, cur, s, static_cast<float>(static_cast<int>(cx)),
                        static_cast<float>(static_cast<int>(cy - s)));
    }
    return 0;
}

} // namespace literal
