/*
 * Gives level entities their common behaviour: placing, falling, being dizzy, leaving play and
 * visiting their state. The logical position is x and y; Drop changes these alone, and place
 * copies them to the sprite, so code that moves an entity places it afterwards. The dizzy step
 * does both itself. A fall that ends at the map's bottom marks the entity dead, and the default
 * logic answers that mark by firing the trigger and returning 0.
 */
#include "game/actors/origin.h"

#include "engine/actions/animate.h"
#include "engine/actions/composite_actions.h"
#include "engine/assets/animation_cache.h"
#include "engine/core/state_archive.h"
#include "engine/services/audio.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/shell/audio.h"

using engine::Rect;
using engine::Vec2;

Origin::Origin(GameScene* owner) : scene(owner) {
    setAnchorPoint({0, 0});
}

Origin::Origin() {
    setAnchorPoint({0, 0});
}

Origin::~Origin() = default;

engine::Rect Origin::GetBound() {
    return Rect(x, y, width, height);
}

int Origin::logic(float) {
    // Dead 1 and dead 2 end alike here, so a kind that plays out its dying while dead is 1 needs
    // its own logic.
    if (dead != 0) {
        TryTrigger();
        return 0;
    }
    return 1;
}

void Origin::collisioncheck(Origin*) {}

void Origin::actionOver(engine::Node* node, int) {
    if (node) node->removeFromParent(true);
}

engine::RefPtr<engine::CallWithCode> Origin::overCall(int code) {
    Origin* self = this;
    // The call is virtual, so the code reaches the override of the entity's own kind.
    return engine::CallWithCode::create([self](engine::Node* node, int data) { self->actionOver(node, data); },
                                      code);
}

void Origin::place() {
    setPosition(x, y + static_cast<float>(yoffset));
}

void Origin::stopLoopSound() {
    if (loopsound != 0) engine::audio().stopEffect(loopsound);
    loopsound = 0;
}

bool Origin::stopAtMapBottom() {
    // Height 0 itself is still in play: a step from 4 by -6 gives -2 and is caught, one by -4 is
    // not.
    if (y >= 0) return false;
    y = 0;
    fallspeed = 1;
    if (type == kHero) {
        if (dead == 0) {
            // Nothing stops him below the map: he is lost as if caught.
            setHeroDetectable(false);
            active = 0;
            // A hero who is already dying keeps his dead value and is merely held at height 0.
            dead = 1;
        }
    } else if (dead != 2) {
        // Anything else leaves play as a dead entity does: its next logic
        // fires its trigger (if its kind fires one) and removes it, and it
        // touches nothing in between.
        active = 0;
        dead = 2;
    }
    return true;
}

// Gravity: one step down by vy, landing on floor tiles under the thirds of
// the entity's width, or on a wood box or a tread.
void Origin::Drop() {
    float fx = x;
    // With its anchor in the middle, a butcher's x is its centre, so the left edge lies half a
    // width back. At x 200 and width 90 the edge is 155 and the floor probes stand at 185 and 215.
    if (type == kButcher && anchorPoint().x == 0.5f) fx = x - width / 2;
    // The step is made first and tested at the new height. Without a scene nothing can stop it but
    // the map's bottom.
    y += vy;
    int left = 0, right = 0, bar = 0;
    if (scene) {
        left = scene->MapCollision(Vec2(fx + width / 3, y));
        right = scene->MapCollision(Vec2(fx + 2 * width / 3, y));
        bar = scene->CheckBarriers(Rect(fx, y, width, height));
    }
    bool onBarrier = bar == kWoodBox || isTreadType(bar);
    if (!(left & kMapFloor) && !(right & kMapFloor) && !onBarrier) {
        fallspeed += gravity;
        // This comes after gravity is added, so that the fallspeed of 1 it sets at the bottom is
        // what vy takes below.
        stopAtMapBottom();
    } else {
        // The whole step is undone, not cut to the gap. An entity stopped above the floor falls
        // again from speed 1 until it is close, and one at rest tries one pixel down on each call.
        y -= vy;
        fallspeed = 1;
    }
    // The new speed acts in the next call: from fallspeed 1 and gravity 1, the following steps are
    // -2, -3, -4.
    vy = -fallspeed;
}

bool Origin::dizziness() {
    // A count of 3 gives true three times; the call that reaches 0 clears the sound and star but
    // still counts as dizzy.
    if (dizzyframes < 1) return false;
    --dizzyframes;
    if (dizzyframes == 0) {
        stopLoopSound();
        if (dizzyeffect) {
            dizzyeffect->removeFromParent(true);
            dizzyeffect = nullptr;
        }
    }
    stopAllActions();
    if (state != 0) {
        if (!dizzyeffect && scene) {
            // loopsound holds a single id, so the old loop must stop before its id is overwritten,
            // or nothing could stop it later.
            stopLoopSound();
            loopsound = playEffect("music/dianwang.mp3", true);
            auto star = engine::Sprite::createFromFrameName("dizziness0.png");
            star->setAnchorPoint({0, 0});
            star->setPosition(x, y + static_cast<float>(yoffset));
            if (auto anim = engine::animations().get("dizziness"))
                star->runAction(engine::RepeatForever::create(engine::Animate::create(anim.get())));
            scene->addChild(star, 13);
            dizzyeffect = star;
        }
        // With state at 0 the following frames skip this block, so the star and sound are not
        // started anew.
        state = 0;
    }
    speed = 1;
    // The caller does nothing else while dizzy, so the fall has to go on from here.
    Drop();
    place();
    // The star is a child of the scene, not of this sprite, and has to be moved along by hand.
    if (dizzyeffect) dizzyeffect->setPosition(x, y + static_cast<float>(yoffset));
    return true;
}

void Origin::visitState(engine::StateArchive& a) {
    // The sprite's part comes first, then every field Origin declares; a new field needs its own
    // line here to be visited.
    engine::Sprite::visitState(a);
    a.field("sightcooldown", sightcooldown);
    a.field("x", x);
    a.field("y", y);
    a.field("yoffset", yoffset);
    a.field("vx", vx);
    a.field("vy", vy);
    a.field("lastvx", lastvx);
    a.field("width", width);
    a.field("height", height);
    a.field("passivityid", passivityid);
    a.field("triggerid", triggerid);
    a.field("cause", cause);
    a.field("triggertype", triggertype);
    a.field("turninterval", turninterval);
    a.field("lastturn", lastturn);
    a.field("speed", speed);
    a.field("basespeed", basespeed);
    a.field("fallspeed", fallspeed);
    a.field("gravity", gravity);
    a.field("type", type);
    a.field("iceeffect", iceeffect);
    a.field("dizzyeffect", dizzyeffect);
    a.field("flipdelay", flipdelay);
    a.field("frozenframes", frozenframes);
    a.field("dizzyframes", dizzyframes);
    a.field("flipcooldown", flipcooldown);
    a.field("frozenleft", frozenleft);
    a.field("weight", weight);
    a.field("dead", dead);
    a.field("active", active);
    a.field("state", state);
    a.field("canmove", canmove);
    a.field("loopsound", loopsound);
    a.field("addview", addview);
    a.field("degree", degree);
    a.field("passivityx", passivityx);
    a.field("passivityy", passivityy);
    a.field("effect", effect);
    a.field("scene", scene);
}
