/*
 * Counts the triangle pieces that reach the inner door and opens it once all three are there. The
 * three sprite references are the count: addTriangle fills the one for the given kind, and a
 * filled one marks that kind as arrived. When none is empty it sets dead, and logic, which does
 * nothing until then, clears the sprites on its next call.
 */
#include "game/mechanisms/triangle.h"

#include "engine/core/state_archive.h"

#include "game/level/game_scene.h"
#include "game/mechanisms/door_inside.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

Triangle::Triangle(GameScene* owner) : Origin(owner) {
    type = kTriangleFrame;
    initFromFrameName("triangle.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    setVisible(false);
    active = 0;
    // With the anchor at (0, 0) this centres the frame, shifted by one pixel, and makes y + height
    // equal maph: mapw 960 and width 100 give x = 480 - 50 + 1 = 431.
    x = sGlobal::mapw * 0.5f - width * 0.5f + 1;
    y = sGlobal::maph - height;
    setPosition(x, y);
    if (scene) scene->addChild(this, 22);
    objects.push(this);
    collisions.push(this);
}

int Triangle::logic(float) {
    if (dead == 0) return 1;
    for (auto* small : {&smallone, &smalltwo, &smallthree}) {
        if (*small && (*small)->parent()) (*small)->removeFromParent();
        *small = nullptr;
    }
    return 0; // fires no trigger
}

void Triangle::addTriangle(int kind) {
    struct Small {
        int kind;
        const char* frame;
        engine::Vec2 anchor;
        engine::Vec2 offset; // from the door's centre
        // Pointer to member, so one loop can test and fill whichever reference belongs to the row.
        engine::RefPtr<engine::Sprite> Triangle::*field;
    };
    static const Small smalls[] = {
        {kTriangleOne, "smalltriangle1.png", {0.5f, 0.5f}, {-3, 15}, &Triangle::smallone},
        {kTriangleTwo, "smalltriangle2.png", {0, 0}, {-21, -6}, &Triangle::smalltwo},
        {kTriangleThree, "smalltriangle3.png", {0, 0}, {0, -6}, &Triangle::smallthree},
    };
    DoorInside* door = scene ? scene->innerdoor : nullptr;
    for (const Small& s : smalls) {
        // A second piece of a kind already shown adds nothing.
        if (s.kind != kind || this->*s.field || !door) continue;
        auto sprite = engine::Sprite::createFromFrameName(s.frame);
        sprite->setAnchorPoint(s.anchor);
        sprite->setPosition(door->x + s.offset.x, door->y + s.offset.y);
        scene->addChild(sprite, 5);
        this->*s.field = sprite;
    }
    // Without a door the loop above fills nothing, so the count does not advance.
    if (!smallone || !smalltwo || !smallthree) return;
    dead = 1;
    for (const auto& e : objects) {
        if (e->type != kInnerDoor) continue;
        if (auto* d = dynamic_cast<DoorInside*>(e.get())) d->openDoor();
        break;
    }
}

void Triangle::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    // These three carry the count of arrived pieces across a saved state.
    a.field("smallone", smallone);
    a.field("smalltwo", smalltwo);
    a.field("smallthree", smallthree);
}
