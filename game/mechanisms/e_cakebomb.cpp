/*
 * Places a cake bomb that lives for a set time, then fades out. dead carries its course: logic
 * moves it from 0 to 1 when the time is up and starts the fade, and the callback at the end of the
 * fade sets 2, after which logic returns 0.
 */
#include "game/mechanisms/e_cakebomb.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/clock.h"
#include "engine/core/state_archive.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/time.h"

eCakebomb::eCakebomb(GameScene* owner) : Origin(owner) {
    type = kCakebomb;
    initFromFrameName("cakebomb3.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    created = clocktimeGetTime();
    // In milliseconds: a smallnum of 3 gives 10030.
    lifetime = sGlobal::smallnum * 10 + 10000;
    if (scene) scene->g_add(this, 21);
    preobjects.push(this);
    collisions.push(this);
}

engine::Rect eCakebomb::GetBound() {
    // The middle three fifths count: width 100 gives x + 20 to x + 80.
    return engine::Rect(x + width / 5, y, 3 * width / 5, height);
}

int eCakebomb::logic(float) {
    if (dead == 2) return 0;
    if (dead == 1) return 1;
    if (engine::millisSince(created, clocktimeGetTime()) > lifetime) {
        // Set together with the fade's start, so the next call returns early and does not start a
        // second one.
        dead = 1;
        runAction(engine::Sequence::create({engine::FadeOut::create(1), overCall(2)}));
    }
    return 1;
}

void eCakebomb::actionOver(engine::Node*, int data) {
    if (data == 1)
        active = 1;
    else if (data == 2)
        dead = 2;
}

void eCakebomb::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("created", created);
    a.field("lifetime", lifetime);
}
