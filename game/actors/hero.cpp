// The hero's frame: death and its report, the marker over a steered cook,
// the statuses, then either a step along the path (walk, climb, fall), a
// free fall, or a trampoline flight, and the end-of-frame rules that every
// frame ends with (speed, sprite placement, per-frame offsets).
#include "game/actors/hero.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/level/tool_node.h"
#include "game/mechanisms/door_inside.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/numbers.h"
#include "game/store/database.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The id of the selected tool, 0 for none.
int selectedToolId(GameScene* scene) {
    return scene && scene->selectedtool ? scene->selectedtool->toolid : 0;
}

constexpr int kToolHammer = 1;
constexpr int kToolSpellBook = 2;

// Frame of the hero's idle loop and its animation suffix, by selected tool.
struct IdleLook {
    const char* frame;
    const char* animation;
};

IdleLook idleLook(int tool) {
    if (tool == kToolHammer) return {"rolehammerwait7.png", "hammerwait"};
    if (tool == kToolSpellBook) return {"rolemagicwait7.png", "magicwait"};
    return {"rolewait1.png", "wait"};
}

} // namespace

Hero::Hero(GameScene* owner) : Origin(owner) {
    type = kHero;
    speed = basespeed = 3;
    weight = 10;
    initFromFrameName("rolewait1.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 10);
    objects.push(this);
    collisions.push(this);

    // The level's best key count so far (keynum; modekeynum in challenge mode).
    char sql[64];
    std::snprintf(sql, sizeof sql, "select * from tovellevel where level=%d", sGlobal::level);
    SqlRows rows = sql_select(sql);
    if (!rows.empty()) rows.intAt(0, sGlobal::gamemode == 1 ? 6 : 2, bestkeys);
}

engine::Rect Hero::GetBound() {
    return Rect(x + width / 5, y, 3 * width / 5, height);
}

void Hero::faceByVx() {
    setFlipX(vx < 0);
}

int Hero::logic(float dt) {
    // 1. Dead: the failure is reported once.
    if (dead == 2) {
        if (reportdeath) {
            TryStatus(0);
            reportdeath = 0;
            sGlobal::isover = 1;
        }
        return 1;
    }
    // 2. Caught: the death animation, falling meanwhile.
    if (dead == 1) {
        if (state != kDying) {
            stopLoopSound();
            playEffect("music/zhujue_siwang.mp3");
            state = kDying;
            faceByVx();
            stopAllActions();
            // Without the animation the callback still ends the dying.
            std::vector<engine::RefPtr<engine::Action>> steps;
            if (auto died = getAnimateFromType(kHero, "died")) steps.push_back(died);
            steps.push_back(overCall(4));
            runAction(engine::Sequence::create(steps));
        }
        Drop();
        setPosition(x, y);
        return 1;
    }
    if (!scene) return 1;

    // 3. The marker over a steered cook.
    if (indicator && controlled == kCook) {
        if (vx >= 0)
            indicator->setPosition(x + width / 2 - 25, y + height);
        else
            indicator->setPosition(x + width / 2 - (scene->road.empty() ? 5 : 45), y + yoffset + height);
    }

    // 4.
    TryStatus(dt);

    // 5-7.
    if (!scene->road.empty() && state != kAirborne) {
        followPath();
        if (scene->road.empty()) {
            herowait();
            fallspeed = basespeed;
            if (atdoor && weight == 10 && scene->innerdoor && scene->innerdoor->open) {
                sGlobal::ispass = 1; // the level is won
                return 1;
            }
        }
    } else if (state != kAirborne) {
        fallFreely();
    } else {
        flyAirborne();
    }

    // 8.
    endOfFrame();
    return 1;
}

// One frame along the path: the first step is at the same height (walk) or
// in the same column (climb or fall); a step in neither is not moved to.
void Hero::followPath() {
    if (weight == 10 && !(status & kCloak)) detectable = 1;
    if (parent()) parent()->reorderChild(this, 10);
    engine::RefPtr<RoadNode> step = scene->road[0];
    float sx = step->x, sy = step->y;
    if (sy == y) {
        int d = absTrunc(sx - x);
        if (static_cast<float>(d) < speed) {
            x = sx;
            scene->road.remove(step.get());
        } else {
            if (steering() && !steeringGroundAllows(sx, sy)) {
                scene->road.clear(); // a steered cook does not walk off its floor
                return;
            }
            walkStep(sx, sy);
        }
    } else if (sx == x) {
        climbOrFallStep(sx, sy);
    }
    startWalkingAnimation();
}

// A steered cook needs floor under the step: under both thirds, or under one
// with more floor two tiles further on that side.
bool Hero::steeringGroundAllows(float sx, float sy) {
    auto floorAt = [this](float px, float py) { return (scene->MapCollision(Vec2(px, py)) & kMapFloor) != 0; };
    bool fl = floorAt(sx + width / 5, sy - 5);
    bool fr = floorAt(sx + 4 * width / 5, sy - 5);
    if (fr) return fl || floorAt(sx + width / 5 - 2 * sGlobal::tilex - 5, sy - 5);
    return fl && floorAt(sx + 4 * width / 5 + 2 * sGlobal::tilex + 5, sy - 5);
}

void Hero::walkStep(float sx, float) {
    vx = x > sx ? -speed : speed;
    x += vx;
    if (!ttarget) return;
    // Walking after a tool target: plan again on every second frame while it
    // is about level with him.
    retarget_ = !retarget_;
    if (retarget_ && absTrunc(y - ttarget->y) <= 30) {
        Vec2 target(ttarget->x, ttarget->y);
        scene->findRoad(target);
    }
}

void Hero::climbOrFallStep(float, float sy) {
    if (scene->MapCollision(Vec2(x - 28, y)) & kMapLadder) drawxoffset = -32;
    if (parent()) parent()->reorderChild(this, 22);
    int d = absTrunc(sy - y);
    if (static_cast<float>(d) < speed) {
        y = sy;
        scene->road.removeAt(0);
    } else if (d <= 7) {
        vx = 0;
        if (state != kClimbing) {
            if (auto climb = getAnimateFromType(kHero, "climb")) runAction(engine::RepeatForever::create(climb));
            state = kClimbing;
        }
        vy = sy > y ? speed : -speed;
        y += vy;
    } else if (sy < y) {
        // Falling along the path, stopped by floor under his edges; a two- or
        // three-step plate under him keeps the fall slow.
        vy = -fallspeed;
        y -= fallspeed;
        fallspeed += gravity;
        if ((scene->MapCollision(Vec2(x + 3, y)) & kMapFloor) ||
            (scene->MapCollision(Vec2(x + width - 3, y)) & kMapFloor)) {
            y -= vy;
            fallspeed = 1;
        } else {
            int bar = scene->CheckBarriers(Rect(x, y, width, height));
            if (bar == kTwoTread || bar == kThreeTread) fallspeed = 1;
            stopAtMapBottom();
        }
    }
    // A step higher up by more than 7 pixels is never reached.
}

void Hero::startWalkingAnimation() {
    if (vx == 0 || (state == kWalking && vx * lastvx >= 0)) return;
    stopLoopSound();
    loopsound = playEffect("music/zhujue_zoulu.wav", true);
    faceByVx();
    stopAllActions();
    state = kWalking;
    engine::RefPtr<engine::Animate> run;
    if (steering()) {
        run = getAnimateFromType(kCook, "walk");
    } else {
        int tool = selectedToolId(scene);
        run = getAnimateFromType(kHero, tool == kToolHammer ? "hammerrun" : tool == kToolSpellBook ? "magicrun" : "run");
    }
    if (run) runAction(engine::RepeatForever::create(run));
}

// No path: gravity on the floor under his thirds; standing still is a fall
// of one pixel undone every frame.
void Hero::fallFreely() {
    y += vy;
    if ((scene->MapCollision(Vec2(x + width / 3, y)) & kMapFloor) ||
        (scene->MapCollision(Vec2(x + 2 * width / 3, y)) & kMapFloor)) {
        y -= vy;
        fallspeed = 1;
    } else {
        fallspeed += gravity;
        stopAtMapBottom();
    }
    vy = -fallspeed;
    if (state == kIdle) herowait();
}

// A trampoline flight moves the sprite; he follows it, and lands on floor he
// reaches going down, or is put back when the flight leaves the map.
void Hero::flyAirborne() {
    if (parent()) parent()->reorderChild(this, 22);
    float py = y;
    jumpx = x;
    x = positionX();
    y = positionY();
    auto floorAt = [this](float px, float py2) { return (scene->MapCollision(Vec2(px, py2)) & kMapFloor) != 0; };
    if (x <= 0 || x > sGlobal::mapw - width) {
        x = std::trunc(jumpx);
        y = std::trunc(py);
        speed = 1;
        stopAllActions();
        state = kIdle;
        scene->road.clear();
    } else if (y < py && (floorAt(x + width / 4, y) || floorAt(x + 3 * width / 4, y)) &&
               !floorAt(x + width / 4, py) && !floorAt(x + 3 * width / 4, py)) {
        x = std::trunc(jumpx);
        y = std::trunc(py);
        stopAllActions();
        state = kIdle;
    }
}

void Hero::endOfFrame() {
    lastvx = vx;
    if (!(status & kShoes)) speed = 3;
    // Box pushing lowers the speed every frame and only the reset above
    // restores it; it never reaches zero (a path step is speed + 1 long).
    if (speed < 1) speed = 1;
    setPosition(x + drawxoffset, y + static_cast<float>(yoffset) + (state == kHidden ? 50.0f : 0.0f));
    if (state != kTakingOver) {
        yoffset = 0;
        drawxoffset = 0;
    }
    atdoor = 0;
}

void Hero::herowait() {
    if (state == kWaiting) return;
    stopLoopSound();
    stopAllActions();
    state = kWaiting;
    if (steering()) {
        setSpriteFrame("cookpeep1.png");
        return;
    }
    int tool = selectedToolId(scene);
    IdleLook look = idleLook(tool);
    if (tool != kToolHammer && tool != kToolSpellBook) faceByVx();
    setSpriteFrame(look.frame);
    auto anim = getAnimateFromType(kHero, look.animation);
    if (!anim) return;
    runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::Delay::create(5), overCall(6), anim})));
}

// The hero fires his trigger id, then the next one on the next call, as
// many times as his degree allows. Woken entities appear where they are
// (no random shift for guards); only the charm, hammer and spell book show
// their glow.
int Hero::TryTrigger() {
    if (triggerid == -1) return 1;
    if (triggertype != -1 && triggertype != cause) return 1;
    if (degree < 1) return 1;
    for (auto& e : collisions.snapshot()) {
        if (e->passivityid != triggerid) continue;
        e->degree -= 1;
        if (e->degree >= 1) continue;
        if (e->passivityx != -1 && e->isVisible()) {
            e->x = e->passivityx;
            e->y = e->passivityy;
            e->setPosition(e->x, e->y);
        }
        e->setVisible(true);
        e->active = 1;
        e->canmove = true;
        e->state = 0;
        e->passivityid += 20000;
        if (e->effect && e->type >= kDizzinessItem && e->type <= kSpellBookItem) e->effect->setVisible(true);
    }
    degree -= 1;
    triggerid += 1;
    return 1;
}

void Hero::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("drawxoffset", drawxoffset);
    a.field("atdoor", atdoor);
    a.field("reportdeath", reportdeath);
    a.field("detectable", detectable);
    a.field("levelkeys", levelkeys);
    a.field("bestkeys", bestkeys);
    a.field("controlled", controlled);
    a.field("status", status);
    a.field("shoetime", shoetime);
    a.field("hidetime", hidetime);
    a.field("statusslot", statusslot);
    a.field("indicator", indicator);
    a.field("controlledenemy", controlledenemy);
    a.field("jumpx", jumpx);
    a.field("shoecolumn_", shoecolumn_);
    a.field("hidecolumn_", hidecolumn_);
    a.field("retarget_", retarget_);
}
