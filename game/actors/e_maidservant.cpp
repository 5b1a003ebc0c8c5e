// The maidservant's frame: removal, dying, calming down once the hero is out
// of sight, frost, dizziness, the patrol (random turns, edges and walls,
// pauses), the fall and the alarm; and her alarm's two callbacks: the cake
// thrown in front of her and the turn toward the nearest bed behind her.
#include "game/actors/e_maidservant.h"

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
#include "game/mechanisms/e_bed.h"
#include "game/mechanisms/e_cakebomb.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/numbers.h"
#include "game/shell/time.h"
#include "game/store/writers.h"

using engine::Vec2;

namespace {

void raiseCounter(int& value) {
    if ((value & 0xFFFF) < 0xFFFF) value += 1;
}

// Her alarm's end. The appearance at level start ends with code 6 as every
// guard's does, so the alarm has a code of its own.
constexpr int kEndOfAlarm = 8;

// The bed forgets her if she is the one hidden in it.
void leaveBed(Origin* bed, Origin* maid) {
    if (auto* b = dynamic_cast<eBed*>(bed); b && b->occupant == maid) b->occupant = nullptr;
}

} // namespace

eMaidservant::eMaidservant(GameScene* owner) : eEnemy(owner) {
    type = kMaidservant;
    initFromFrameName("maidservantwalk6.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    weight = 5;
    chaseaccel = 2.0f;
    sightrange = 200;
    direction = -1;
    speed = basespeed = 1;
    if (scene) scene->g_add(this, 9);
    objects.push(this);
    collisions.push(this);
}

engine::Rect eMaidservant::GetBound() {
    return engine::Rect(x + width / 4, y, width / 3, height);
}

int eMaidservant::logic(float dt) {
    // 1. Finished.
    if (dead == 2) {
        TryTrigger();
        removeEffects();
        cake = nullptr;
        if (bed) leaveBed(bed.get(), this);
        bed = nullptr;
        return 0;
    }
    // 2. Dying.
    if (dead == 1) {
        if (state != kDying) {
            stopLoopSound();
            playEffect("music/huimie.mp3");
            state = kDying;
            if (vx < 0) setFlipX(true);
            stopAllActions();
            startDying();
        }
        return 1;
    }
    // Appearing: wait for the end of the appearance, as every guard does.
    if (state == kAppearing || state == kCalling) return 1;
    // 3. The hero is out of sight: the alarm is over.
    if (!(person && person->detectable) && speed != 1) calmDown();
    // 4. Frozen, not even falling.
    if (frozenleft > 0) {
        if (--frozenleft == 0) {
            if (iceeffect) {
                iceeffect->removeFromParent(true);
                iceeffect = nullptr;
            }
            resume();
        }
        return 1;
    }
    // 5.
    if (dizziness()) return 1;
    // 6.
    if (scene && scene->enemiesmove && canmove && !patrol()) return 1;
    // 7.
    Drop();
    // Turned back by the hero: blind and out of reach for a while.
    if (sightcooldown > 0) {
        sightcooldown -= dt;
        if (sightcooldown <= 0) active = 1;
    }
    // 8.
    if (sightcooldown <= 0 && !alerted && speed == basespeed && findhero()) raiseAlarm();
    // 9.
    if (vx < 0)
        vx = -speed;
    else if (vx > 0)
        vx = speed;
    lastvx = vx;
    setPosition(x, y);
    return 1;
}

void eMaidservant::calmDown() {
    stopLoopSound();
    if (bed) {
        leaveBed(bed.get(), this);
        bed = nullptr;
    }
    if (cake) {
        // Never thrown: hidden in her hand, so it goes at once rather than
        // lie invisible until the level ends.
        cake->dead = 2;
        cake = nullptr;
    }
    speed = 1;
    alerted = 0;
    active = 1;
    canmove = true;
    vx = direction != 0 ? 1.0f : -1.0f;
    setSpriteFrame("maidservantflip1.png");
    if (parent()) parent()->reorderChild(this, 7);
}

bool eMaidservant::patrol() {
    // 6.1 The random turn (the generator is the engine's, seeded once per run).
    int now = clocktimeGetTime();
    uint32_t since = static_cast<uint32_t>(now) - static_cast<uint32_t>(lastturn);
    if (static_cast<float>(since) >= turninterval && reverseborder == 0 && speed == basespeed) {
        if (guardDraw100() < sGlobal::smallnum + 5) vx = -vx;
        lastturn = now;
    }
    // 6.2
    x += vx;
    if (flipcooldown > 0) flipcooldown -= 1;
    // 6.3 Edges and walls turn her at once.
    if (edgeOrWall(x)) {
        stopLoopSound();
        alerted = 0;
        flipcooldown = flipdelay;
        if (state != kTurning && hasAnimation("flip")) {
            stopAllActions();
            canmove = false;
            state = kTurning;
            play("flip", 1, 4);
            return false;
        }
        x -= vx;
        vx = -vx;
        speed = 1;
    }
    // 6.4 Running after the alarm, pausing, or walking.
    peeptimer -= static_cast<int>(speed);
    if (speed > basespeed && state != kRunning) {
        state = kRunning;
        stopAllActions();
        playForever("walk");
    } else if (peeptimer < 1) {
        peeptimer = 180;
        if (engine::random().next() % 50 < 10 && canmove && state == kWalking && state != kWaiting &&
            hasAnimation("wait")) {
            state = kWaiting;
            canmove = false;
            stopAllActions();
            play("wait", 5, 1);
        }
    } else if ((state != kWalking || vx * lastvx < 0) && speed == basespeed) {
        stopAllActions();
        playForever("walk");
        state = kWalking;
    }
    // 6.5
    faceByVx();
    return true;
}

void eMaidservant::raiseAlarm() {
    raiseCounter(sGlobal::luremaidservants);
    updateachievement("luremaidservants", sGlobal::luremaidservants);
    if (state != kSpotting && hasAnimation("find")) {
        state = kSpotting;
        canmove = false;
        stopAllActions();
        play("find", 2, kEndOfAlarm);
    }
    speed += chaseaccel;
}

void eMaidservant::actionOver(engine::Node*, int data) {
    switch (data) {
    case 1:
    case 3:
        canmove = true;
        state = kIdle;
        break;
    case 2:
        dead = 2;
        break;
    case 4:
        x -= vx;
        vx = -vx;
        speed = 1;
        canmove = true;
        state = kIdle;
        break;
    case 5:
        throwCake();
        break;
    case 6:
        state = kIdle; // the appearance is over
        break;
    case kEndOfAlarm:
        endOfAlarm();
        break;
    default:
        break;
    }
}

// End of the alarm: the cake is readied in front of her (thrown at code 5
// when it has floor to land on), and she turns toward the first bed behind
// her.
void eMaidservant::endOfAlarm() {
    canmove = true;
    state = kIdle;
    alerted = 1;
    if (scene) {
        auto c = engine::make<eCakebomb>(scene);
        c->y = y - c->height + height / 2 + 1;
        c->x = vx < 0 ? x - c->width : x + width;
        throwdistance = vx < 0 ? -std::fabs(throwdistance) : std::fabs(throwdistance);
        c->place();
        auto floorAt = [this](float px) { return scene && (scene->MapCollision(Vec2(px, y - 2)) & kMapFloor); };
        if (floorAt(c->x) && floorAt(c->x + c->width) && floorAt(c->x + c->width / 2)) {
            c->setVisible(false);
            c->active = 0;
            cake = c;
            if (state != kSpitting) {
                state = kSpitting;
                canmove = false;
                playThen("spit", 1, 5);
            }
        } else {
            c->dead = 2;
        }
    }
    for (const auto& e : collisions) {
        if (e->type != kBed || absTrunc(e->y - y) > 4) continue;
        bool ahead = (vx > 0 && e->x > x) || (vx < 0 && e->x < x);
        if (ahead) {
            vx = vx > 0 ? speed : -speed;
            continue;
        }
        if (e->x > x)
            vx = speed;
        else if (e->x < x)
            vx = -speed;
        break;
    }
}

// Code 5: the cake flies.
void eMaidservant::throwCake() {
    playEffect("music/lv2.mp3");
    canmove = true;
    state = kIdle;
    if (!cake) return;
    cake->active = 1;
    cake->setVisible(true);
    std::vector<engine::RefPtr<engine::Action>> flight{
        engine::MoveBy::create(0.3f, Vec2(throwdistance, -height / 2 + 10))};
    if (auto spin = getAnimateFromType(kCakebomb, "")) flight.push_back(spin);
    cake->runAction(engine::Sequence::create({engine::Spawn::create(flight), cake->overCall(1)}));
    cake = nullptr;
}

void eMaidservant::hideIn(Origin* hidingplace) {
    stopLoopSound();
    loopsound = playEffect("music/lv1.mp3", true);
    if (auto* b = dynamic_cast<eBed*>(hidingplace)) b->occupant = this;
    bed = hidingplace;
    canmove = false;
    active = 0;
    x = vx < 0 ? hidingplace->x - width / 4 : hidingplace->x + hidingplace->width - width / 2;
    if (parent()) parent()->reorderChild(this, 4);
    if (state != kHidden) {
        faceByVx();
        state = kHidden;
        playForever("hide");
    }
}

void eMaidservant::collisioncheck(Origin* other) {
    if (!other) return;
    switch (other->type) {
    case kWoodBox:
    case kOneGate:
    case kWallRift:
    case kTwoGate:
    case kThreeGate:
    case kWallGate:
    case kWallTread:
        x = other->x >= x + width / 4 ? other->x - width : other->x + other->width;
        vx = -vx;
        speed = basespeed;
        alerted = 0;
        break;
    case kBed:
        if (auto* b = dynamic_cast<eBed*>(other); b && b->isFree() && alerted && canmove && state != kSpitting)
            hideIn(other);
        break;
    default:
        break;
    }
}

void eMaidservant::visitState(engine::StateArchive& a) {
    eEnemy::visitState(a);
    a.field("throwdistance", throwdistance);
    a.field("alerted", alerted);
    a.field("cake", cake);
    a.field("bed", bed);
}
