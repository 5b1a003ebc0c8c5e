// GameScene::findRoad: the hero's path to a tapped place.
//
// The search is best-first over positions one step (hero speed + 1,
// truncated) apart. Which path it finds is fixed by a simple model: every new
// node goes to the FRONT of one list, the node expanded next is the first
// open node of the list with the smallest fcost (a later node replaces the
// candidate only when strictly smaller), and a position reached again is
// looked up by scanning the list for the first node at it. The model is
// quadratic; the search below gives the same nodes in the same order without
// its scans (tests/game/hero/literal_find_road.h is the model, and the tests
// compare both on generated maps):
//
//  - Every node gets a serial number in insertion order, so "first in the
//    list" is "highest serial". The open set hands out nodes by (fcost
//    ascending, serial descending): among equal fcost the most recently
//    inserted node comes first, exactly as the scan picks it.
//  - A cheaper way to a known node lowers its gcost and fcost but keeps its
//    place in the list (its serial). The open set gets a fresh entry with the new
//    fcost; the stale one, being larger, surfaces only after the fresh one
//    has closed the node and is dropped then. A closed node is updated the
//    same way but never reopened, so it gets no entry.
//  - "The first node at this position" is the latest node inserted there, as
//    list order never changes otherwise: a hash table maps a position to it.
//    The ledge node of a fall is inserted without a lookup, so positions can
//    repeat; the table then points at the ledge node, which the scan would
//    find first too.
//  - Nodes live in a flat array while the search runs; only the nodes of the
//    result become RoadNodes. Probes and the barrier test are pure during a
//    search: a probe is MapCollision's arithmetic split into a column and a
//    row (each outside on its own axis), so the rows of a node's heights are
//    worked out once, each cell's tiles are read once per search, and the
//    barrier test runs over a snapshot of the visible barriers' bounds.
//
// Tie-breaks follow from the model: the moves of a node are tried in the
// order walk left, climb up, walk right, climb down, so its children end up
// in front in the order climb down, walk right, climb up, walk left (a fall
// adds its ledge node and then its landing node). A fall costs one step
// whatever its height, and it ends at the map's bottom edge: a drop with no
// ground down to there adds the ledge node but no landing node.
//
// Nodes are never reopened, so a search ends by itself once every place the
// hero can reach has been expanded: that is how an unreachable place is
// refused. GameScene::kMaxRoadExpansions only caps the time a tap can take
// on maps with very many reachable positions: at the usual step a place of
// a 30 x 20 level needs a few thousand expansions at most.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx_map.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace {

// |trunc(v)|, defined for any float.
int absTrunc(float v) {
    if (!(std::fabs(v) < 2147483520.0f)) return INT_MAX / 4;
    return std::abs(static_cast<int>(v));
}

int truncInt(float v) {
    if (std::isnan(v)) return INT_MIN;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(v);
}

struct SearchNode {
    float x, y;
    unsigned fcost, gcost;
    int hcost;
    int parent; // serial, -1 for the start node
    bool closed;
};

// The open set: node serials by fcost, handing out the smallest fcost and,
// among equal fcost, the highest serial. Small fcosts (all of a map's) go
// to one bucket each, kept in ascending serial order so the next one is at
// the back; serials mostly arrive ascending, so that is usually an append.
// Larger fcosts (far targets, odd positions) go to a heap behind them.
class OpenSet {
public:
    void clear() {
        for (unsigned f : used_) buckets_[f].clear();
        used_.clear();
        large_.clear();
        min_ = kBuckets;
        inBuckets_ = 0;
    }
    void push(unsigned fcost, int serial) {
        if (fcost >= kBuckets) {
            large_.push_back((static_cast<uint64_t>(fcost) << 32) | ~static_cast<uint32_t>(serial));
            std::push_heap(large_.begin(), large_.end(), std::greater<uint64_t>{});
            return;
        }
        if (fcost >= buckets_.size()) buckets_.resize(fcost + 1);
        std::vector<int>& b = buckets_[fcost];
        if (b.empty()) used_.push_back(fcost);
        if (b.empty() || b.back() < serial)
            b.push_back(serial);
        else
            b.insert(std::lower_bound(b.begin(), b.end(), serial), serial);
        if (fcost < min_) min_ = fcost;
        ++inBuckets_;
    }
    // False when empty.
    bool pop(int& serial) {
        if (inBuckets_ > 0) {
            while (buckets_[min_].empty()) ++min_;
            serial = buckets_[min_].back();
            buckets_[min_].pop_back();
            --inBuckets_;
            return true;
        }
        if (large_.empty()) return false;
        std::pop_heap(large_.begin(), large_.end(), std::greater<uint64_t>{});
        serial = static_cast<int>(~static_cast<uint32_t>(large_.back()));
        large_.pop_back();
        return true;
    }

private:
    static constexpr unsigned kBuckets = 1u << 16;
    std::vector<std::vector<int>> buckets_;
    std::vector<unsigned> used_; // buckets given entries since the last clear
    std::vector<uint64_t> large_; // fcost << 32 | ~serial, smallest on top
    unsigned min_ = kBuckets;     // no bucket below it holds an entry
    size_t inBuckets_ = 0;
};

// Latest node at a position. Whole-number positions in the 16-bit range
// (every node but perhaps the start) live in an open-addressing table that
// doubles when half full and is cleared by a generation stamp; any other
// position (an unrounded start) in a short list.
class PositionTable {
public:
    void reset() {
        if (++generation_ == 0) { // the stamp wrapped: clear for real
            for (Slot& s : slots_) s.stamp = 0;
            generation_ = 1;
        }
        used_ = 0;
        others_.clear();
    }
    // The serial of the latest node at (x, y), or -1.
    int find(float x, float y) const {
        uint32_t k;
        if (!compact(x, y, k)) {
            for (size_t i = others_.size(); i-- > 0;)
                if (others_[i].x == x && others_[i].y == y) return others_[i].serial;
            return -1;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash(k) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.stamp != generation_) return -1;
            if (s.key == k) return s.serial;
        }
    }
    void set(float x, float y, int serial) {
        uint32_t k;
        if (!compact(x, y, k)) {
            if (std::isnan(x) || std::isnan(y)) return; // NaN equals nothing
            others_.push_back(Other{x, y, serial});
            return;
        }
        if (2 * (used_ + 1) > slots_.size()) grow();
        place(k, serial);
    }

private:
    struct Slot {
        uint32_t key = 0;
        uint32_t stamp = 0; // the generation that wrote it; 0 is never current
        int serial = 0;
    };
    struct Other {
        float x, y;
        int serial;
    };
    // Whole numbers from -32768 to 32767 on both axes, packed; -0 is 0.
    static bool compact(float x, float y, uint32_t& key) {
        if (!(x >= -32768.0f && x <= 32767.0f && y >= -32768.0f && y <= 32767.0f)) return false;
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (static_cast<float>(ix) != x || static_cast<float>(iy) != y) return false;
        key = (static_cast<uint32_t>(static_cast<uint16_t>(ix)) << 16) | static_cast<uint16_t>(iy);
        return true;
    }
    // Row-major over the map's pixels: neighbouring positions land in
    // neighbouring slots, so a search's lookups stay in few cache lines.
    static size_t hash(uint32_t k) { return static_cast<size_t>((k >> 16) + (k & 0xFFFF) * 1031u); }

    void place(uint32_t k, int serial) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash(k) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.stamp != generation_) {
                s = Slot{k, generation_, serial};
                ++used_;
                return;
            }
            if (s.key == k) {
                s.serial = serial;
                return;
            }
        }
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Slot& s : old)
            if (s.stamp == generation_) place(s.key, s.serial);
    }

    std::vector<Slot> slots_ = std::vector<Slot>(4096);
    std::vector<Other> others_;
    uint32_t generation_ = 0;
    size_t used_ = 0;
};

struct Barrier {
    engine::Rect bound;
    int type;
};

// GameScene::MapCollision with the same arithmetic, each cell's flags read
// from the tile layers once per search (the map does not change during one).
class TileProbe {
public:
    void reset(GameScene& scene) {
        const engine::TMXMap& map = *scene.map;
        tw_ = static_cast<int>(map.tileSize().width);
        th_ = static_cast<int>(map.tileSize().height);
        cols_ = map.mapWidth();
        rows_ = map.mapHeight();
        floor_ = map.layer("floor");
        ladder_ = map.layer("ladder");
        door_ = map.layer("door");
        exact_ = isPowerOfTwo(tw_) && isPowerOfTwo(th_);
        invw_ = exact_ ? 1.0f / static_cast<float>(tw_) : 0;
        invh_ = exact_ ? 1.0f / static_cast<float>(th_) : 0;
        size_t n = static_cast<size_t>(std::max(cols_, 0)) * static_cast<size_t>(std::max(rows_, 0));
        if (cells_.size() != n) {
            cells_.assign(n, 0);
            generation_ = 0;
        }
        if (++generation_ >= (1u << 24)) { // the stamp has 24 bits
            std::fill(cells_.begin(), cells_.end(), 0);
            generation_ = 1;
        }
    }

    // The same answer as MapCollision for every point, worked out as a
    // column and a row, each -1 when the point is outside on that axis: x or
    // y below zero (or NaN) and anything past the last column or row are
    // outside; y = 0 is below the bottom row. A power-of-two tile size
    // divides exactly by multiplying with its inverse.
    int column(float x) const {
        if (tw_ <= 0 || !(x >= 0)) return -1;
        float q = exact_ ? x * invw_ : x / static_cast<float>(tw_);
        return q < static_cast<float>(cols_) ? static_cast<int>(q) : -1;
    }
    int row(float y) const {
        if (th_ <= 0 || !(y >= 0)) return -1;
        float d = static_cast<float>(th_ * rows_) - y;
        if (d < 0) return -1; // above the map
        float q = exact_ ? d * invh_ : d / static_cast<float>(th_);
        return q < static_cast<float>(rows_) ? static_cast<int>(q) : -1;
    }
    int at(int col, int r) {
        if (col < 0 || r < 0) return kMapOutside;
        uint32_t& cell = cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
        if ((cell >> 8) != generation_) {
            int flags = kMapEmpty;
            if (ladder_ && ladder_->tileGIDAt(col, r) != 0) flags = kMapLadder;
            if (floor_ && floor_->tileGIDAt(col, r) != 0) flags |= kMapFloor;
            if (door_ && door_->tileGIDAt(col, r) != 0) flags |= kMapDoor;
            cell = (generation_ << 8) | static_cast<uint32_t>(flags);
        }
        return static_cast<int>(cell & 0xFF);
    }

private:
    static bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

    int tw_ = 0, th_ = 0, cols_ = 0, rows_ = 0;
    bool exact_ = false;
    float invw_ = 0, invh_ = 0;
    engine::TMXLayer* floor_ = nullptr;
    engine::TMXLayer* ladder_ = nullptr;
    engine::TMXLayer* door_ = nullptr;
    std::vector<uint32_t> cells_; // generation << 8 | flags
    uint32_t generation_ = 0;
};

// One search. Kept between calls so its arrays keep their capacity; the
// path finder runs on the main thread only and never re-enters itself.
class Search {
public:
    // Drops the target to the ground below it (adjusting it in place) and
    // searches; 1 with `road` filled, 0 with `road` untouched.
    int run(GameScene& scene, const Hero& hero, engine::Vec2& target);

private:
    int probe(float px, int row) { return probe_.at(probe_.column(px), row); }
    int barrierAt(engine::Rect r) const {
        for (const Barrier& b : barriers_)
            if (b.bound.intersectsRect(r)) return b.type;
        return 0;
    }
    int estimate(float px, float py) const { return absTrunc(tx_ - px) + absTrunc(ty_ - py); }
    int insert(float px, float py, unsigned gcost, int parent);
    void add(float px, float py, int from);
    void walk(int cur, int dir, int under, int at, int below);
    void expand(int cur);
    int collect(int goal);

    GameScene* scene_ = nullptr;
    float tx_ = 0, ty_ = 0;
    float w_ = 0, h_ = 0;
    int s_ = 0;
    bool ladders_ = true;
    std::vector<SearchNode> nodes_;
    OpenSet open_;
    std::vector<Barrier> barriers_;
    std::vector<int> chain_;
    PositionTable positions_;
    TileProbe probe_;
};

int Search::insert(float px, float py, unsigned gcost, int parent) {
    int h = estimate(px, py);
    int serial = static_cast<int>(nodes_.size());
    nodes_.push_back(SearchNode{px, py, gcost + static_cast<unsigned>(h), gcost, h, parent, false});
    positions_.set(px, py, serial);
    open_.push(nodes_.back().fcost, serial);
    return serial;
}

// A move to (px, py) from node `from`, costing one step.
void Search::add(float px, float py, int from) {
    unsigned g = nodes_[from].gcost + static_cast<unsigned>(s_);
    int known = positions_.find(px, py);
    if (known < 0) {
        insert(px, py, g, from);
        return;
    }
    SearchNode& n = nodes_[known];
    if (g >= n.gcost) return;
    n.parent = from;
    n.gcost = g;
    n.fcost = g + static_cast<unsigned>(n.hcost);
    if (!n.closed) {
        open_.push(n.fcost, known);
    }
}

// Walking one step left (dir -1) or right (dir +1); `under` is what lies
// under his two edges one step down where he stands. Probes are made by
// column and row: the rows of the heights used (`at`, one step below) are
// worked out once per expansion.
void Search::walk(int cur, int dir, int under, int at, int below) {
    if (!(under & kMapFloor)) return; // he must stand on ground
    const float cx = nodes_[cur].x, cy = nodes_[cur].y;
    const float s = static_cast<float>(s_);
    const float nxf = dir < 0 ? cx - s : cx + s;
    const int lead = dir < 0 ? probe(cx - s, at) : probe(cx + w_ + s, at);
    if (lead & (kMapFloor | kMapOutside)) return;
    const int bar = barrierAt(engine::Rect(nxf, cy, w_, h_));
    if (bar >= kOneGate && bar <= kWallGate) return; // a closed gate, a wall rift or a wall gate

    const int nx = truncInt(nxf), ny = truncInt(cy);
    const float fx = static_cast<float>(nx), fy = static_cast<float>(ny);
    if (probe(nxf, below) != 0 || probe(nxf + w_, below) != 0 || probe(nxf + w_ / 2, below) != 0) {
        add(fx, fy, cur);
        return;
    }
    // Off an edge: the ledge node, then the landing where the fall ends.
    int ledge = insert(fx, fy, nodes_[cur].gcost + static_cast<unsigned>(s_), cur);
    const int left = probe_.column(fx), right = probe_.column(fx + w_);
    int y = ny;
    for (;;) {
        const int r = probe_.row(static_cast<float>(y - s_));
        const int both = probe_.at(left, r) | probe_.at(right, r);
        if (both & kMapFloor) break;
        if (both & kMapOutside) return; // no ground down to the bottom edge
        y -= s_;
    }
    add(fx, static_cast<float>(y), ledge);
}

void Search::expand(int cur) {
    const float cx = nodes_[cur].x, cy = nodes_[cur].y;
    const float s = static_cast<float>(s_);
    const int at = probe_.row(cy), below = probe_.row(cy - s);
    const int belowLeft = probe(cx, below); // also the ladder test of climbing down
    const int under = belowLeft | probe(cx + w_, below);

    walk(cur, -1, under, at, below);
    if (ladders_) {
        const int up = probe(cx, probe_.row(cy + s)), here = probe(cx, at);
        if ((up & kMapLadder) || ((here & kMapLadder) && !(up & kMapFloor)))
            add(static_cast<float>(truncInt(cx)), static_cast<float>(truncInt(cy + s)), cur);
    }
    walk(cur, +1, under, at, below);
    if (ladders_ && (belowLeft & kMapLadder))
        add(static_cast<float>(truncInt(cx)), static_cast<float>(truncInt(cy - s)), cur);
}

// The path from the goal back to the start, as RoadNodes in walking order;
// `road` gets all but the start node.
int Search::collect(int goal) {
    chain_.clear();
    for (int i = goal; i >= 0; i = nodes_[i].parent) chain_.push_back(i);
    std::reverse(chain_.begin(), chain_.end());
    scene_->road.clear();
    engine::RefPtr<RoadNode> previous;
    for (size_t k = 0; k < chain_.size(); ++k) {
        const SearchNode& n = nodes_[chain_[k]];
        auto node = engine::make<RoadNode>();
        node->parent = previous;
        node->closed = n.closed ? 1 : 0;
        node->fcost = n.fcost;
        node->gcost = n.gcost;
        node->hcost = n.hcost;
        node->x = n.x;
        node->y = n.y;
        if (k > 0) scene_->road.push(node.get());
        previous = node;
    }
    return 1;
}

int Search::run(GameScene& scene, const Hero& hero, engine::Vec2& target) {
    scene_ = &scene;
    probe_.reset(scene);

    // Inside ground, a door or outside the map: nowhere to go. Otherwise the
    // target drops to the ground below the tap (through ladders too).
    const int column = probe_.column(target.x + hero.width / 2);
    int at = probe_.at(column, probe_.row(target.y));
    if (at != 0 && !(at & kMapLadder)) return 0;
    do {
        target.y -= 1;
        at = probe_.at(column, probe_.row(target.y));
    } while (!(at & (kMapFloor | kMapOutside)));
    target.y += 1;

    tx_ = target.x;
    ty_ = target.y;
    w_ = hero.width;
    h_ = hero.height;
    s_ = truncInt(hero.speed + 1);
    ladders_ = hero.controlled == 0;
    nodes_.clear();
    open_.clear();
    positions_.reset();
    barriers_.clear();
    for (const auto& b : scene.barriers)
        if (b->isVisible()) barriers_.push_back(Barrier{b->GetBound(), b->type});

    insert(hero.x, hero.y, 0, -1);
    for (int iteration = 0; iteration < GameScene::kMaxRoadExpansions; ++iteration) {
        int cur = -1;
        for (int serial; open_.pop(serial);) {
            if (!nodes_[serial].closed) {
                cur = serial;
                break;
            }
        }
        if (cur < 0) return 0;
        SearchNode& n = nodes_[cur];
        n.closed = true;
        if (absTrunc(tx_ - n.x) < s_ && absTrunc(n.y - ty_) < s_ && n.y >= ty_) return collect(cur);
        expand(cur);
    }
    return 0;
}

} // namespace

int GameScene::findRoad(engine::Vec2& target) {
    Hero* hero = person;
    if (!hero || !map) return 0;
    if (hero->state >= 12 && hero->state <= 16) return 0; // swinging, airborne, dying, taking over

    // The HUD's top-right corner.
    if (target.x > sGlobal::mapw / 2 + 110) {
        if (hudheight_ < 0) {
            auto strip = engine::textures().get("topui/2.png");
            hudheight_ = strip ? strip->size().height : 0;
        }
        if (target.y > sGlobal::maph - 45 - hudheight_) return 0;
    }
    if (target.x < 0) target.x = 0;

    static Search search;
    return search.run(*this, *hero, target);
}
