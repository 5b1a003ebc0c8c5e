/*
 * Pressure plates that add up weight over a frame. The collision checks take each presser's weight
 * off `weight`, then logic acts on the result, either settling the plate or sinking it, and
 * refills `weight` for the next frame. One-step plates use their own pair of methods, while the
 * other kinds share pressByQualified and qualifiedLogic.
 */
#include "game/mechanisms/e_tread.h"

#include "engine/core/state_archive.h"

#include <climits>
#include <cmath>

#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/mechanisms/e_gate.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/numbers.h"

using engine::Rect;
using engine::Vec2;

eTread::eTread(GameScene* owner, int kind, const char* early, const char* later, int capacity, int gateKind, int z)
    : Origin(owner), capacity_(capacity), gatekind_(gateKind) {
    type = kind;
    initFromFile(sGlobal::level > 15 ? later : early);
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    // Full from the start, so that presses made before the first logic call are counted properly.
    weight = capacity;
    if (scene) scene->addChild(this, z);
    objects.push(this);
    collisions.push(this);
}

bool eTread::sinkStep() {
    vy = -1;
    y -= 1;
    // Heights grow upward, so this point lies 2 pixels below the plate's top. A plate 12 high
    // resting on the floor sinks for about 10 frames before the point is inside.
    if (!scene || !(scene->MapCollision(Vec2(x, y + height - 2)) & kMapFloor)) return false;
    dead = 1;
    scene->barriers.remove(this);
    openGateOf(scene, gatekind_, treadorder);
    return true;
}

void eTread::settle(bool setVy) {
    if (setVy) vy = -fallspeed;
    y -= fallspeed;
    bool ground = scene && ((scene->MapCollision(Vec2(x, y)) & kMapFloor) ||
                            (scene->MapCollision(Vec2(x + width, y)) & kMapFloor));
    if (ground) {
        // The step is undone whole and the speed goes back to 1. A plate stopped by a step of 5
        // thus closes what is left of the gap one pixel a frame, and a resting plate tests the
        // ground the same way.
        y += fallspeed;
        fallspeed = 1;
        if (setVy) vy = 0;
    } else {
        fallspeed += gravity;
        if (setVy) vy = -fallspeed;
        stopAtMapBottom();
    }
}

void eOneTread::collisioncheck(Origin* other) {
    if (!other || other->type != kHero) return;
    if (absTrunc(y - other->y) > 15) return;
    weight -= other->weight;
    if (weight <= 0) pressed = 1;
}

int eOneTread::logic(float) {
    if (dead != 0) return 0;
    // `pressed` is not cleared here, which keeps the plate going down after the hero has left.
    if (pressed || sinking)
        sinkStep();
    else
        settle(true);
    weight = capacity();
    place();
    return 1;
}

void eTread::pressByQualified(Origin* other) {
    if (!other) return;
    if (other->type == kHero) {
        auto* hero = dynamic_cast<Hero*>(other);
        if (hero && hero->state == Hero::kHidden) return;
        if (hero && hero->steering()) qualified = 1;
    } else if (other->type == kCook) {
        // Only a strip near the cook's middle counts: for a cook at x 100 and 60 wide it runs from
        // 115 to 135, so a foot on the edge does not press.
        Rect middle(other->x + other->width / 4, other->y, other->width / 3, other->height);
        if (!middle.intersectsRect(GetBound())) return;
    } else {
        return;
    }
    if (absTrunc(y - other->y) > 34) return;
    if (other->dizzyframes > 0) qualified = 1;
    weight -= other->weight;
    // Weight and qualification both last until logic runs, so the pressers may come in any order.
    // With capacity 20, one presser of weight 10 leaves 10 and a second brings it to 0.
    if (weight < 1 && !pressed && qualified) pressed = 1;
}

int eTread::qualifiedLogic(float dt) {
    if (dead != 0) return 0;
    if (pressed || sinking) {
        // Time counts only over unbroken pressure, as one frame without it resets holdtime below.
        // With holddelay 0 the first pressed frame with a positive dt is enough.
        holdtime += dt;
        if (holdtime > holddelay || sinking) {
            active = 0;
            sinking = 1;
            sinkStep();
        }
    } else {
        holdtime = 0;
        settle(false);
    }
    // The frame's tally starts afresh; `sinking` is left alone, which is what makes the descent
    // final.
    weight = capacity_;
    pressed = 0;
    qualified = 0;
    place();
    return 1;
}

void readTreadProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    auto* tread = dynamic_cast<eTread*>(entity);
    uint32_t v;
    // The order stays at -1 when the map gives none.
    if (tread && mapUInt(object, "treadorder", v)) tread->treadorder = static_cast<int32_t>(v);
}

void eTread::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("pressed", pressed);
    a.field("sinking", sinking);
    a.field("qualified", qualified);
    a.field("treadorder", treadorder);
    a.field("holddelay", holddelay);
    a.field("holdtime", holdtime);
    a.field("capacity_", capacity_);
    a.field("gatekind_", gatekind_);
}
