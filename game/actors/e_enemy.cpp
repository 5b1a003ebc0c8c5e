// Guard sight, callbacks, shared helpers and the guards' map properties.
//
// Design note on sight. A guard sees only ahead of itself and only along its
// own floor: the hero must be in front (a guard standing with vx 0 sees
// nothing), within `sightrange` horizontally and within 10 pixels vertically,
// so a hero one step up a ladder or on a plate is already out of view. The
// line of sight is probed every 5 pixels at the guard's foot level, from
// the guard's leading edge to the hero's near edge: a floor tile there is a
// wall, and a visible barrier of kind 1-6 (wood box, gates, wall rift) is
// opaque unless the guard's "addview" bit for that kind is set (bit k for
// RoleType k, so 2 lets a guard see over wood boxes). Only the first barrier
// the barrier test reports at a probe point counts.
//
// Foot level: a tile's top edge belongs to the tile, and whatever falls onto
// a floor comes to rest one pixel above that edge, so the probe at foot level
// reads the air above the floor. A guard put exactly on a tile's top edge
// stays there and looks into its own floor: maps place guards a little above
// the floor and let them drop onto it.
#include "game/actors/e_enemy.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/level/pending_hooks.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Truncation toward zero, defined for any float.
int truncInt(float v) {
    if (std::isnan(v)) return INT_MIN;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(v);
}

int absTrunc(float v) {
    int t = truncInt(v);
    return t == INT_MIN ? INT_MAX : std::abs(t);
}

} // namespace

int guardDraw100() {
    return static_cast<int>(engine::random().next() % 100);
}

eEnemy::eEnemy(GameScene* owner) : Origin(owner) {
    canmove = true;
    sightcooldown = 0;
}

bool eEnemy::findhero() {
    Hero* hero = person;
    if (!hero || !hero->detectable) return false;
    bool ahead = (hero->x > x && vx > 0) || (hero->x <= x && vx < 0);
    if (!ahead) return false;
    if (absTrunc(x - hero->x) > sightrange) return false;
    if (absTrunc(y - hero->y) > 10) return false;
    return lineOfSightOpen(*hero);
}

bool eEnemy::lineOfSightOpen(const Origin& hero) {
    if (!scene) return false;
    auto blocked = [this](int p) {
        float px = static_cast<float>(p);
        if (scene->MapCollision(Vec2(px, y)) & kMapFloor) return true;
        int k = scene->CheckBarriers(Rect(px, y, width, height));
        return k >= kWoodBox && k <= kWallGate && !(addview & (1 << k));
    };
    if (vx > 0) {
        for (int p = truncInt(x + width); static_cast<float>(p) < hero.x; p += 5)
            if (blocked(p)) return false;
    } else {
        for (int p = truncInt(x); static_cast<float>(p) > hero.x + hero.width; p -= 5)
            if (blocked(p)) return false;
    }
    return true;
}

void eEnemy::actionOver(engine::Node*, int data) {
    switch (data) {
    case 1:
    case 3:
        canmove = true;
        state = kIdle;
        break;
    case 2:
        dead = 2;
        break;
    case 4: // end of a turn
        x -= vx;
        vx = -vx;
        speed = 1;
        canmove = true;
        state = kIdle;
        flipcooldown = flipdelay;
        break;
    case 5: // spins for ever, clockwise when facing right
        runAction(engine::RepeatForever::create(engine::RotateBy::create(0.3f, vx >= 0 ? 90.0f : -90.0f)));
        break;
    case 6: // the appearance is over
        state = kIdle;
        break;
    default:
        break;
    }
}

float eEnemy::leftEdge() const {
    if (type == kButcher && anchorPoint().x == 0.5f) return x - width / 2;
    return x;
}

eEnemy::Ahead eEnemy::lookAhead(float fx) {
    if (!scene) return Ahead::Clear;
    int c = scene->MapCollision(Vec2(fx + width + 1, y));
    int d = scene->MapCollision(Vec2(fx - 1, y));
    if (fx < 0 || fx > sGlobal::mapw - width || (c & kMapFloor) || (d & kMapFloor)) return Ahead::Wall;
    int a = scene->MapCollision(Vec2(fx, y - 1));
    int b = scene->MapCollision(Vec2(fx + width, y - 1));
    if ((a == kMapEmpty && (b & kMapFloor)) || (b == kMapEmpty && (a & kMapFloor))) return Ahead::Ledge;
    return Ahead::Clear;
}

bool eEnemy::play(const char* suffix, int times, int code) {
    auto anim = getAnimateFromType(type, suffix);
    if (!anim) return false;
    engine::RefPtr<engine::Action> body = anim;
    if (times > 1) body = engine::Repeat::create(anim, times);
    runAction(engine::Sequence::create({body, overCall(code)}));
    return true;
}

void eEnemy::playThen(const char* suffix, int times, int code) {
    if (!play(suffix, times, code)) runAction(engine::Sequence::create({overCall(code)}));
}

bool eEnemy::playForever(const char* suffix) {
    auto anim = getAnimateFromType(type, suffix);
    if (!anim) return false;
    runAction(engine::RepeatForever::create(anim));
    return true;
}

bool eEnemy::hasAnimation(const char* suffix) const {
    return getAnimateFromType(type, suffix) != nullptr;
}

void eEnemy::removeEffects() {
    if (iceeffect) {
        iceeffect->removeFromParent(true);
        iceeffect = nullptr;
    }
    if (dizzyeffect) {
        dizzyeffect->removeFromParent(true);
        dizzyeffect = nullptr;
    }
}

void eEnemy::startDying() {
    auto died = getAnimateFromType(kNoKind, "died");
    if (!died) {
        dead = 2;
        return;
    }
    runAction(engine::Sequence::create({engine::Delay::create(0.2f), died, overCall(2)}));
}

void eEnemy::pushOutOf(const Origin& other) {
    x = x <= other.x ? other.x - width : other.x + other.width;
}

void eEnemy::anchorAtCorner() {
    // Keeps the left edge where it is: x names the centre while centred.
    if (anchorPoint().x == 0.5f) x -= width / 2;
    setAnchorPoint({0, 0});
    setRotation(0);
    yoffset = 0;
}

void readEnemyProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    auto* enemy = dynamic_cast<eEnemy*>(entity);
    if (!enemy) return;
    uint32_t v;
    if (mapUInt(object, "direction", v)) enemy->direction = static_cast<int32_t>(v);
    if (mapUInt(object, "reverseborder", v)) enemy->reverseborder = static_cast<int32_t>(v);
    if ((enemy->type == kCook || enemy->type == kMaidservant) && mapUInt(object, "addview", v))
        enemy->addview = static_cast<int32_t>(v);
}

// The cook made by trigger 1304 turns only at the border of its area.
void setReverseAtBorder(Origin* enemy) {
    if (auto* e = dynamic_cast<eEnemy*>(enemy)) e->reverseborder = 1;
}

void eEnemy::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("chaseaccel", chaseaccel);
    a.field("sightrange", sightrange);
    a.field("peepchance", peepchance);
    a.field("direction", direction);
    a.field("reverseborder", reverseborder);
    a.field("peeptimer", peeptimer);
    a.field("lastseen", lastseen);
}
