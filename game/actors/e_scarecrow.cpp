/*
 * Runs a guard that patrols and chases through eEnemy::logic() but, on touching the hero in a
 * chase, takes him to a shadow object instead of killing him. collisioncheck() starts the trip
 * through carryOff(), and the rest is driven by action callbacks: code 7 reaches the shadow, 6
 * releases the hero and puts the guard back at `home`, 8 lets it walk again. Each step queues the
 * next code, so stopping the actions midway would leave the hero hidden. `lastteleport` gates both
 * sight and catching.
 */
#include "game/actors/e_scarecrow.h"

#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/core/clock.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/time.h"

eScarecrow::eScarecrow(GameScene* owner) : eEnemy(owner) {
    type = kScarecrow;
    initFromFrameName("scarecrowwalk1.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    weight = 5;
    chaseaccel = 0.04f;
    sightrange = static_cast<int>(sGlobal::screenx / 2);
    flipcooldown = 6;
    direction = -1;
    speed = basespeed = 1;
    // Starting 10000 ms back, beyond kTeleportPause, lets a new scarecrow see and catch at once.
    lastteleport = clocktimeGetTime() - 10000;
    if (scene) scene->g_add(this, 9);
    objects.push(this);
    collisions.push(this);
}

int eScarecrow::msSinceTeleport() const {
    return engine::millisSince(lastteleport, clocktimeGetTime());
}

bool eScarecrow::findhero() {
    if (msSinceTeleport() < kTeleportPause + 1) return false;
    return eEnemy::findhero();
}

void eScarecrow::collisioncheck(Origin* other) {
    if (!other) return;
    switch (other->type) {
    case kWoodBox:
    case kOneGate:
    case kWallRift:
    case kTwoGate:
    case kThreeGate:
    case kWallGate:
    case kWallTread:
        pushOutOf(*other);
        vx = -vx;
        break;
    case kHero: {
        auto* hero = dynamic_cast<Hero*>(other);
        // speed > basespeed holds only during a chase, so a patrolling scarecrow passes the hero
        // by. `detectable` is cleared in carryOff(), which keeps a second scarecrow from taking
        // him on the way.
        if (hero && hero->detectable && msSinceTeleport() > kTeleportPause - 1 && dead == 0 &&
            state != kTeleporting && speed > basespeed)
            carryOff(hero);
        break;
    }
    default:
        break;
    }
}

void eScarecrow::carryOff(Origin* hero) {
    stopLoopSound();
    loopsound = playEffect("music/hong.mp3", true);
    canmove = false;
    home = engine::Vec2(x, y);
    // Above basespeed, logic() would call startRunning(), which stops all actions and with them
    // the callback for code 7.
    speed = basespeed;
    state = kTeleporting;
    stopAllActions();
    playThen("transmit", 1, 7);
    lastteleport = clocktimeGetTime();

    auto* h = static_cast<Hero*>(hero);
    h->stopAllActions();
    h->cause = triggertype;
    h->detectable = 0;
    h->active = 0;
    h->state = kTeleporting;
    if (scene) scene->road.clear();
    h->setVisible(false);
}

void eScarecrow::moveToShadow() {
    Origin* shadow = nullptr;
    for (const auto& e : objects)
        if (e->type == kScarecrowShadow) {
            shadow = e.get();
            break;
        }
    if (!shadow) return;
    x = shadow->x;
    y = shadow->y;
    place();
    if (Hero* hero = person) {
        // Centres the hero on the shadow: widths 60 and 40 put him 10 to the right of its left
        // edge.
        hero->x = shadow->x + (shadow->width - hero->width) / 2;
        hero->y = shadow->y;
        hero->setPosition(hero->x, hero->y);
    }
}

void eScarecrow::actionOver(engine::Node*, int data) {
    switch (data) {
    case 7: { // arrived at the shadow
        moveToShadow();
        std::vector<engine::RefPtr<engine::Action>> steps;
        // Without an animation the sequence holds just the callback, so code 6 still comes and the
        // hero is not left hidden.
        if (auto anim = getAnimateFromType(type, "transmit")) steps.push_back(anim->reverse());
        steps.push_back(overCall(6));
        runAction(engine::Sequence::create(steps));
        break;
    }
    case 6: { // the hero is put down; back home
        // logic() goes on calling Drop() while the action plays, so both are set on the shadow
        // again before he is shown.
        moveToShadow();
        if (Hero* hero = person) {
            hero->setVisible(true);
            hero->state = 0;
            hero->detectable = 1;
            hero->active = 1;
            hero->TryTrigger();
        }
        x = home.x;
        y = home.y;
        place();
        std::vector<engine::RefPtr<engine::Action>> steps;
        if (auto anim = getAnimateFromType(type, "back")) steps.push_back(anim->reverse());
        steps.push_back(overCall(8));
        runAction(engine::Sequence::create(steps));
        break;
    }
    case 8: // home
        stopLoopSound();
        // The state stays kTeleporting here; the next patrol() at basespeed sees it is not
        // kWalking and resumes the walk.
        vx = -vx;
        canmove = true;
        speed = 1;
        break;
    case 4:
        // Takes back the step that met the edge, then turns: x 101 with vx 1 becomes 100 with vx
        // -1.
        x -= vx;
        vx = -vx;
        speed = 1;
        canmove = true;
        state = kIdle;
        break;
    case 1:
    case 3:
        canmove = true;
        state = kIdle;
        break;
    case 2:
        dead = 2;
        break;
    default:
        break;
    }
}

void eScarecrow::visitState(engine::StateArchive& a) {
    eEnemy::visitState(a);
    a.field("lastteleport", lastteleport);
    a.field("home", home);
}
