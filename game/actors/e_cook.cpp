/*
 * Gives the cook its numbers, its way of falling and its answers to contact. Drop tests for
 * support below, while collisioncheck handles things met sideways and lifts the cook onto two- and
 * three-step plates. Both change position directly.
 */
#include "game/actors/e_cook.h"

#include "game/level/game_scene.h"
#include "game/mechanisms/e_bed.h"
#include "game/shell/entities.h"

using engine::Rect;
using engine::Vec2;

eCook::eCook(GameScene* owner) : eEnemy(owner) {
    type = kCook;
    initFromFrameName("cookwalk1.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    weight = 20;
    chaseaccel = 0.05f;
    sightrange = 320;
    direction = -1;
    reverseborder = 0;
    speed = basespeed = 1;
    if (scene) scene->g_add(this, 9);
    objects.push(this);
    collisions.push(this);
}

void eCook::Drop() {
    // Moves first, then tests the new spot. With y 100, fallspeed 4 and floor found at 96, y
    // returns to 100 and fallspeed to 1, so the next call tries 99 and closes the gap in smaller
    // steps.
    y -= fallspeed;
    bool landed = false;
    if (scene) {
        // Probing 3 pixels inside each edge keeps a slight overlap with a floor tile from holding
        // the cook up.
        landed = (scene->MapCollision(Vec2(x + 3, y)) & kMapFloor) ||
                 (scene->MapCollision(Vec2(x + width - 3, y)) & kMapFloor);
        if (!landed) {
            int bar = scene->CheckBarriers(Rect(x + width / 4, y, width / 3, height));
            landed = bar == kWoodBox || isTreadType(bar);
        }
    }
    if (landed) {
        y += fallspeed;
        fallspeed = 1;
    } else {
        fallspeed += gravity;
        stopAtMapBottom();
    }
}

void eCook::collisioncheck(Origin* other) {
    if (!other) return;
    switch (other->type) {
    case kWoodBox:
    case kOneGate:
    case kWallRift:
    case kTwoGate:
    case kThreeGate:
    case kWallGate:
    case kOneTread:
    case kWallTread:
        // In the way: back out and turn; a chase ends here.
        pushOutOf(*other);
        // Reversed only after the push, which picks its side by comparing x values: x 100, width
        // 60 and a box at 150 give x 90.
        vx = -vx;
        speed = 1;
        break;
    case kBed:
        if (auto* bed = dynamic_cast<eBed*>(other); bed && bed->isback) vx = -vx;
        break;
    case kTwoTread:
    case kThreeTread: {
        // Standing on the plate when its middle third is over it.
        Rect middle(x + width / 4, y, width / 3, height);
        if (middle.intersectsRect(other->GetBound())) y = other->y + other->height - 10;
        break;
    }
    default:
        break;
    }
}
