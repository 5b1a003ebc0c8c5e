/*
 * A mine goes off in two stages: collisioncheck makes the victim dizzy and sets dead, then the
 * next logic call counts it, queues a banner, fires the trigger and returns 0. Several victims
 * before that call therefore count as one mine.
 */
#include "game/mechanisms/e_landmine.h"

#include "engine/actions/composite_actions.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/writers.h"

namespace {

// Banners of the "dizzinessnum" tiers 1, 50 and 100.
int bannerFor(int count) {
    // Exact matches, so counts between tiers, such as 2 to 49, give no banner.
    switch (count) {
    case 1:
        return 9;
    case 50:
        return 10;
    case 100:
        return 11;
    default:
        return 0;
    }
}

} // namespace

engine::RefPtr<eLandmine> eLandmine::create(GameScene* scene, engine::Vec2 at) {
    auto mine = engine::make<eLandmine>(scene);
    mine->x = at.x;
    mine->y = at.y;
    // x and y are set first because place() is given no position.
    mine->place();
    return mine;
}

eLandmine::eLandmine(GameScene* owner) : Origin(owner) {
    type = kLandmine;
    initFromFrameName("dizzinesstool0.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (auto spin = getAnimateFromType(kNoKind, "dizzinesstool")) runAction(engine::RepeatForever::create(spin));
    if (scene) scene->addChild(this, 10);
    objects.push(this);
    collisions.push(this);
}

engine::Rect eLandmine::GetBound() {
    // A mine 42 wide has a strip 2 wide, starting 20 from x.
    return engine::Rect(x + 10 * width / 21, y, width / 21, height);
}

void eLandmine::collisioncheck(Origin* other) {
    if (!other) return;
    bool affected = false;
    if (other->type == kCook) {
        // The cook's middle eleventh: 55 wide at x 100, he is tested from 125 to 130.
        engine::Rect middle(other->x + 5 * other->width / 11, other->y, other->width / 11, other->height);
        affected = middle.intersectsRect(GetBound());
    } else if (other->type == kClown || other->type == kMaidservant) {
        affected = true;
    }
    if (!affected) return;
    // Assigned, not added, so another mine restarts the 600 frames.
    other->dizzyframes = 600;
    dead = 1;
}

int eLandmine::logic(float) {
    if (dead == 0) return 1;
    int& count = sGlobal::dizzinessnum;
    // The count is the low 16 bits and stops at 65535, so it never carries into the upper half.
    if ((count & 0xFFFF) < 0xFFFF) count += 1;
    updateachievement("dizzinessnum", count);
    if (int banner = bannerFor(count & 0xFFFF); banner != 0 && scene) scene->achievementqueue.push_back(banner);
    if (scene) scene->SuccessAll();
    TryTrigger();
    return 0;
}
