/*
 * Sets up the butcher and decides what each contact does to it, which depends mostly on whether it
 * is running. A run into a box, gate or rift ends in stopAndPace, whose callback 4 in
 * eEnemy::actionOver later turns the butcher and lets it move again. At walking pace the same
 * contact just pushes it out and reverses vx.
 */
#include "game/actors/e_butcher.h"

#include "engine/core/state_archive.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/mechanisms/e_wall_tread.h"
#include "game/shell/class_statics.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

eButcher*& eButcher::m_eButcher = eButcher_m_eButcher;

eButcher::eButcher(GameScene* owner) : eEnemy(owner) {
    type = kButcher;
    initFromFrameName("butcherpatrol1.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    weight = 5;
    chaseaccel = 0.08f;
    sightrange = static_cast<int>(sGlobal::screenx - 100);
    flipdelay = 0;
    flipcooldown = 0;
    direction = -1;
    speed = basespeed = 1;
    if (scene) scene->g_add(this, 9);
    objects.push(this);
    collisions.push(this);
    m_eButcher = this;
}

eButcher::~eButcher() {
    // A newer butcher may already have taken the pointer, so only the one it names clears it.
    if (m_eButcher == this) m_eButcher = nullptr;
}

engine::Rect eButcher::GetBound() {
    return engine::Rect(leftEdge(), y, width, height);
}

void eButcher::stopAndPace() {
    // A second contact while pacing would restart the animation and step x back again.
    if (state == kPacing) return;
    stopAllActions();
    state = kPacing;
    canmove = false;
    // Shifts x from centre to left edge: at width 80, x 200 becomes 160 and the picture stays put.
    anchorAtCorner();
    x -= vx;
    speed = 1;
    // stopAllActions dropped any pending callback, so canmove returns through callback 4, which
    // playThen runs even without the animation.
    playThen("patrol", 5, 4);
}

void eButcher::collisioncheck(Origin* other) {
    if (!other) return;
    switch (other->type) {
    case kWoodBox:
    case kOneGate:
    case kTwoGate:
    case kThreeGate:
    case kWallGate:
        if (running()) {
            stopLoopSound();
            stopAndPace();
        } else {
            pushOutOf(*other);
            vx = -vx;
            speed = 1;
        }
        break;
    case kWallRift:
        if (running()) {
            // Smashed: the rift breaks toward the side the butcher came from.
            stopLoopSound();
            other->cause = kButcher;
            if (vx > 0)
                other->setFlipX(true);
            else
                other->x = x - 140;
            // Uses x while it still names the centre, so this must come before stopAndPace moves
            // it; x 500 puts the rift at 360.
            other->dead = 1;
            if (scene) scene->barriers.remove(other);
            speed = 1;
            stopAndPace();
        } else {
            pushOutOf(*other);
            vx = -vx;
            speed = 1;
        }
        break;
    case kCook:
    case kClown:
    case kMaidservant:
    case kScarecrow:
        if (running()) other->cause = kButcher;
        break;
    case kWallTread:
        if (running()) {
            // Only a run toward the plate presses it: with x 100 and the plate at 150, vx 3 counts
            // and vx -3 does not.
            bool into = (x < other->x && vx > 0) || (x >= other->x && vx < 0);
            if (into) {
                if (auto* plate = dynamic_cast<eWallTread*>(other))
                    plate->press();
                else
                    other->dead = 1;
            }
        } else {
            // Steps back before reversing; the other order would move it further in.
            x -= vx;
            vx = -vx;
        }
        break;
    default:
        break;
    }
}

Origin* butcherEntity() {
    return eButcher::m_eButcher;
}

void visitEButcherState(engine::StateArchive& a) {
    a.field("eButcher::m_eButcher", eButcher::m_eButcher);
}
