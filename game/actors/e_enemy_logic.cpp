// A guard's frame, in a fixed order: removal, facing, dying, the appearance
// and the butcher's call, frost, dizziness, the patrol (random turns, the
// step, edges and walls, pauses, walking again), the fall, the sight
// cool-down, spotting and chasing, the start of a run, peeping both ways and
// the placement of the sprite.
//
// Tie-breaks worth knowing: a turn at a ledge is allowed only when the edge
// cool-down (`flipcooldown`, counted down by the speed) is 0, so right after
// a turn a guard walks on even over a further ledge, while a wall or the
// map's end turns it whatever the cool-down; a random turn is rolled
// at most once per `turninterval` and never while chasing or with
// "reverseborder"; a chase keeps its direction (a guard never turns toward a
// hero behind it) and ends within 4 pixels of where the hero was last seen.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/actors/e_enemy.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/numbers.h"
#include "game/shell/time.h"
#include "game/store/writers.h"

namespace {

// An achievement counter (bits 0-15) one higher, at most 65535, flags kept.
void raiseCounter(int& value) {
    if ((value & 0xFFFF) < 0xFFFF) value += 1;
}

} // namespace

int eEnemy::logic(float dt) {
    // 1. Finished: fire the trigger and go.
    if (dead == 2) {
        TryTrigger();
        removeEffects();
        return 0;
    }
    // 2.
    if (state != kPeeping) faceByVx();
    // 3. Dying: once, the sound and the smoke puff.
    if (dead == 1) {
        if (state != kDying) {
            playEffect("music/huimie.mp3");
            state = kDying;
            stopAllActions();
            startDying();
        }
        return 1;
    }
    // 4. Appearing, or the butcher's call: wait for the callback.
    if (state == kAppearing || state == kCalling) return 1;
    // 5. Frozen: only the fall goes on.
    if (frozenleft > 0) {
        if (--frozenleft == 0) {
            stopLoopSound();
            if (iceeffect) {
                iceeffect->removeFromParent(true);
                iceeffect = nullptr;
            }
            resume();
        }
        Drop();
        place();
        if (iceeffect) iceeffect->setPosition(x, y + static_cast<float>(yoffset));
        return 1;
    }
    // 6.
    if (dizziness()) return 1;
    // 7. The patrol; a guard that may not move stands and looks about.
    if (scene && scene->enemiesmove && canmove && state != kTakenOver) {
        if (!patrol()) return 1;
    } else if (state == kIdle) {
        if (vx == 0) {
            playForever("peep");
            state = kPeeping;
        } else {
            playForever("patrol");
            state = kPacing;
        }
    }
    // 8.
    Drop();
    // 9. Turned back by the hero: blind and out of reach for a while.
    if (sightcooldown > 0) {
        sightcooldown -= dt;
        if (sightcooldown <= 0) active = 1;
    }
    // 10.
    chase(sightcooldown <= 0 && findhero());
    // 11.
    if (speed > basespeed && state != kRunning && state != kSpotting) startRunning();
    // 12. Peeping looks both ways, one side per frame.
    if (state == kPeeping) vx = vx == 0 ? -1.0f : -vx;
    // 13.
    if (vx < 0)
        vx = -speed;
    else if (vx > 0)
        vx = speed;
    lastvx = vx;
    place();
    return 1;
}

bool eEnemy::patrol() {
    randomTurn();
    x += vx;
    float fx = leftEdge();
    flipcooldown = std::max(0, static_cast<int>(static_cast<float>(flipcooldown) - speed));
    // The cool-down holds for ledges only: a wall or the map's end always
    // turns the guard, so that it never walks through one.
    Ahead ahead = lookAhead(fx);
    if ((ahead == Ahead::Wall || (ahead == Ahead::Ledge && flipcooldown == 0)) && !turnAtEdge(fx)) return false;
    if (!rollForPause() && speed == basespeed && state != kPacing && state != kPeeping &&
        (state != kWalking || vx * lastvx < 0))
        resumeWalking();
    return true;
}

void eEnemy::randomTurn() {
    int now = clocktimeGetTime();
    uint32_t since = static_cast<uint32_t>(now) - static_cast<uint32_t>(lastturn);
    if (static_cast<float>(since) < turninterval || reverseborder != 0 || speed != basespeed) return;
    if (guardDraw100() < sGlobal::smallnum + 5) vx = -vx;
    lastturn = now;
}

bool eEnemy::turnAtEdge(float fx) {
    flipcooldown = flipdelay;
    peeptimer = 180;
    stopLoopSound();
    if (type == kButcher && speed != basespeed) {
        // A running butcher stops and paces before it turns.
        if (state == kPacing) return false;
        stopAllActions();
        state = kPacing;
        canmove = false;
        anchorAtCorner();
        x -= vx;
        speed = 1;
        playThen("patrol", 5, 4);
        return false;
    }
    speed = 1;
    if (state != kTurning && hasAnimation("flip")) {
        stopAllActions();
        canmove = false;
        state = kTurning;
        play("flip", 1, 4);
        return false;
    }
    x -= vx;
    vx = -vx;
    return true;
}

bool eEnemy::rollForPause() {
    if (--peeptimer > 0) return false;
    peeptimer = 180;
    if (guardDraw100() >= peepchance + sGlobal::smallnum) return false;
    if (!canmove || state != kWalking) return false;
    stopAllActions();
    canmove = false;
    if (play("peep", 2, 1)) {
        state = kPeeping;
    } else {
        playThen("patrol", 5, 1);
        state = kPacing;
    }
    return true;
}

void eEnemy::resumeWalking() {
    stopAllActions();
    bool wasRunning = state == kRunning;
    if (wasRunning && (type == kCook || type == kButcher)) stopLoopSound();
    bool heroDead = person && person->dead != 0;
    // A run given up on the way (not ended by a turn) ends in "miss".
    if (wasRunning && sGlobal::isover == 0 && vx * lastvx > 0 && !heroDead && play("miss", 2, 1)) {
        state = kMissed;
        canmove = false;
        return;
    }
    if (type == kButcher) anchorAtCorner();
    playForever("walk");
    state = kWalking;
}

void eEnemy::chase(bool seen) {
    if (seen) {
        if (speed == basespeed && type == kButcher) {
            raiseCounter(sGlobal::lurebutchers);
            updateachievement("lurebutchers", sGlobal::lurebutchers);
            if (scene) scene->SuccessAll();
        }
        lastseen = engine::Vec2(person->x, person->y);
        if (state != kSpotting && speed == basespeed && hasAnimation("find")) {
            if (type == kCook) playEffect("music/lan2.mp3");
            state = kSpotting;
            canmove = false;
            stopAllActions();
            play("find", 2, 3);
        }
        speed += chaseaccel;
    } else if (type == kButcher && state == kRunning) {
        speed += chaseaccel;
    } else if (speed > basespeed) {
        if (absTrunc(lastseen.x - x) <= 4 || state == kSpotting)
            speed = basespeed;
        else
            speed += chaseaccel;
    }
    speed = std::min(speed, kMaxChaseSpeed);
}

void eEnemy::startRunning() {
    if (type == kCook || type == kButcher) {
        stopLoopSound();
        loopsound = playEffect(type == kCook ? "music/lan1.mp3" : "music/hei.mp3", true);
    }
    canmove = true;
    state = kRunning;
    stopAllActions();
    if (type == kButcher && anchorPoint().x != 0.5f) {
        // The running butcher is drawn centred: x names its centre.
        setAnchorPoint({0.5f, 0.5f});
        yoffset = static_cast<int>(height / 2);
        x += width / 2;
    }
    if (!playForever("run")) playForever("walk");
}
