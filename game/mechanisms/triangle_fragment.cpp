/*
 * Takes a triangle piece through three stages: bobbing, flying to the door, gone. While state is
 * 0, logic moves the piece up and down; once collected is set, it starts the flight and raises
 * state to 1. The end of the flight calls actionOver, which reports the piece's type to the
 * triangle frame and sets dead. The next logic call then takes the glow away and returns 0.
 */
#include "game/mechanisms/triangle_fragment.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/mechanisms/door_inside.h"
#include "game/mechanisms/triangle.h"
#include "game/shell/entities.h"

TriangleFragment::TriangleFragment(GameScene* owner, int kind, const char* frame) : Origin(owner) {
    type = kind;
    fallspeed = 0.09f;
    initFromFrameName(frame);
    setAnchorPoint({0.5f, 0.5f});
    width = contentSize().width;
    height = contentSize().height;
    glow = engine::Sprite::createFromFrameName("triangleeffect1.png");
    if (auto anim = getAnimateFromType(kNoKind, "triangleeffect")) glow->runAction(engine::RepeatForever::create(anim));
    glow->setPosition(480, 320);
    if (scene) {
        scene->addChild(glow, 14);
        scene->addChild(this, 13);
    }
    objects.push(this);
    collisions.push(this);
}

engine::Rect TriangleFragment::GetBound() {
    return engine::Rect(x - width / 2, y - height / 2, width, height);
}

int TriangleFragment::logic(float) {
    if (dead != 0) {
        // The glow is a child of the scene, not of the piece, so it has to be taken out here.
        if (glow && glow->parent()) glow->removeFromParent();
        return 0; // fires no trigger
    }
    if (collected) {
        active = 0;
        collected = 0;
        // State 1 stops the bobbing, whose setPosition would otherwise pull the sprite back from
        // its flight each frame.
        state = 1;
        // The flight moves the sprite only: x, y (and the glow) stay.
        DoorInside* door = scene ? scene->innerdoor : nullptr;
        if (!door) engine::log::info("triangle: the level has no inner door; the piece stays where it is");
        engine::Vec2 to = door ? engine::Vec2(door->x, door->y) : position();
        runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, to), overCall(0)}));
    }
    if (state == 0) {
        // Bobbing 5 pixels above and below its place.
        vy += fallspeed;
        // vy is an offset from y, not a speed: steps of 0.09 from 0 bring it to 5.04 after 56
        // frames, the step changes sign, and the next value is 4.95.
        if (vy > 5 || vy < -5) fallspeed = -fallspeed;
        setPosition(x, y + vy);
    }
    if (glow) glow->setPosition(x, y + vy);
    return 1;
}

void TriangleFragment::actionOver(engine::Node*, int) {
    for (const auto& e : objects) {
        if (e->type != kTriangleFrame) continue;
        if (auto* frame = dynamic_cast<Triangle*>(e.get())) frame->addTriangle(type);
        break;
    }
    dead = 1;
}

void TriangleFragment::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("glow", glow);
    a.field("collected", collected);
}
