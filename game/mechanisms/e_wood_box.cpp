#include "game/mechanisms/e_wood_box.h"

#include <cmath>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/mechanisms/e_tread.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

using engine::Vec2;

eWoodBox::eWoodBox(GameScene* owner) : Origin(owner) {
    type = kWoodBox;
    initFromFile(sGlobal::level > 15 ? "woodbox_2.png" : "woodbox.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->addChild(this, 11);
    objects.push(this);
    collisions.push(this);
}

int eWoodBox::logic(float) {
    // 1. Finished, or smashed on the ground: gone, with no trigger.
    if (dead == 2 || smashed) return 0;
    // 2. Broken: the sound and the smoke, once.
    if (dead == 1) {
        if (state == kBreaking) return 1;
        playEffect("music/huimie.mp3");
        state = kBreaking;
        stopAllActions();
        auto anim = getAnimateFromType(kNoKind, "died");
        if (anim)
            runAction(engine::Sequence::create({anim, overCall(2)}));
        else
            dead = 2;
        return 1;
    }
    // 3-5.
    fallStep();
    // 6.
    place();
    return 1;
}


// The box stands on its inner points (5 pixels in from its bottom corners);
// a box that was resting (fall step 1) also needs a corner over floor, so
// that one hanging over a ledge by a corner slides off it.
void eWoodBox::fallStep() {
    if (!scene) return;
    auto floorAt = [this](float px, float py) { return (scene->MapCollision(Vec2(px, py)) & kMapFloor) != 0; };
    bool a = floorAt(x, y), b = floorAt(x + width, y);
    vy = -fallspeed;
    y -= fallspeed;
    bool c = floorAt(x, y), d = floorAt(x + width, y);
    bool e = floorAt(x + 5, y), f = floorAt(x + width - 5, y);
    if ((e || f) && (fallspeed != 1 || a || b)) {
        if (fallspeed > 3)
            smashed = 1; // too fast: it vanishes next frame, silently
        else
            y -= vy;
        fallspeed = 1;
        vy = 0;
        return;
    }
    if (c && !d)
        x += 6;
    else if (d && !c)
        x -= 6;
    fallspeed += gravity;
    if (fallspeed > 3) falling = 1;
    stopAtMapBottom();
}

void eWoodBox::collisioncheck(Origin* other) {
    if (!other) return;
    if (isEnemyType(other->type)) {
        if (falling && other->isVisible()) {
            other->stopAllActions();
            other->dead = 1;
            other->cause = kWoodBox;
            if (scene) scene->barriers.remove(this);
            sGlobal::killscores += 20;
        } else if (other->x < x) {
            other->x = x - other->width;
        } else if (other->x > x) {
            other->x = x + width;
        }
        return;
    }
    if (other->type == kRift) {
        if (!falling) return;
        dead = 1;
        other->dead = 1;
        if (scene) scene->barriers.remove(this);
        return;
    }
    if (isTreadType(other->type)) {
        dead = 1;
        float v = std::trunc(vy);
        if (std::fabs(v) > 1)
            if (auto* tread = dynamic_cast<eTread*>(other)) tread->sinking = 1;
    }
}

void eWoodBox::actionOver(engine::Node*, int data) {
    if (data == 2) dead = 2;
}

void eWoodBox::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("falling", falling);
    a.field("smashed", smashed);
}
