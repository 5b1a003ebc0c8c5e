/*
 * Makes the level's inner door, picks its picture by level and adds it to the objects and
 * collisions lists. openDoor starts the opening effect, whose closing callback reaches actionOver,
 * and that starts the endless star animation.
 */
#include "game/mechanisms/door_inside.h"

#include "engine/actions/composite_actions.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

DoorInside::DoorInside(GameScene* owner) : Origin(owner) {
    type = kInnerDoor;
    initFromFrameName(sGlobal::level > 15 ? "doorinside_2.png" : "doorinside.png");
    setAnchorPoint({0.5f, 0.5f});
    width = contentSize().width;
    height = contentSize().height;
    // The picture is drawn wider on the first world; the bound keeps its size.
    if (sGlobal::level <= 15) setScale(1.2f, sGlobal::level == 11 ? 1.05f : 1.0f);
    if (scene) scene->addChild(this, 4);
    objects.push(this);
    collisions.push(this);
}

engine::Rect DoorInside::GetBound() {
    // With x 200 and width 100 the bound runs from 150 to 290.
    return engine::Rect(x - width / 2, y - height / 2, width + 40, height);
}

void DoorInside::actionOver(engine::Node*, int) {
    if (auto star = getAnimateFromType(kNoKind, "star")) runAction(engine::RepeatForever::create(star));
}

void DoorInside::openDoor() {
    // Set before the effect runs, so the door counts as open at once. Without the effect the
    // sequence holds just the callback, and the star still starts.
    open = 1;
    std::vector<engine::RefPtr<engine::Action>> steps;
    if (auto effect = getAnimateFromType(kNoKind, "dooreffect")) steps.push_back(effect);
    steps.push_back(overCall(0));
    runAction(engine::Sequence::create(steps));
}

void setInnerDoor(GameScene* scene, Origin* door) {
    // Null or an object of another class leaves innerdoor null.
    if (scene) scene->innerdoor = dynamic_cast<DoorInside*>(door);
}

void DoorInside::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("open", open);
}
