/*
 * Shared behaviour of the pick-ups. A derived constructor calls setUpItem and perhaps addGlow;
 * logic then bobs the item, pulls keys to the magnet and moves the glow along, until the item's
 * actionOver sets `dead` and the next logic call removes it. `state` decides who moves the item: 0
 * is bobbing, 1 the flight, 2 the magnet.
 */
#include "game/mechanisms/e_tool.h"

#include "engine/actions/composite_actions.h"
#include "engine/scene/sprite.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/write_path.h"

namespace {

// Where the glow sits against the item's corner, by kind.
engine::Vec2 glowOffset(int type) {
    switch (type) {
    case kDizzinessItem: return {5, 6};
    case kHammerItem: return {25, 12};
    case kSpellBookItem: return {5, 2};
    case kFrozenItem: return {25, 12};
    case kRuinItem: return {35, 25};
    default: return {40, 30}; // the key
    }
}

} // namespace

eTool::eTool(GameScene* owner) : Origin(owner) {
    fallspeed = 0.08f;
    effect = nullptr;
}

int eTool::logic(float) {
    if (dead != 0) {
        // The glow is a separate node beside the item, not its child, so it has to be taken out by
        // itself.
        if (effect && effect->parent()) effect->removeFromParent();
        TryTrigger();
        return 0;
    }
    if (state == 0) {
        // Here vy is an offset from the resting height y, not a speed. It grows by 0.08 a frame to
        // 5.04, where the step changes sign, and the next value, 4.96, is back in range, so the
        // sign flips once at each end.
        vy += fallspeed;
        if (vy > 5 || vy < -5) fallspeed = -fallspeed;
        setPosition(x, y + vy);
    }
    // The magnet pulls keys 6 pixels a frame on each axis until within 3.
    if (type == kKey && person && (person->status & Hero::kMagnet) && state != 1) {
        // State 2 ends the bobbing for good here, so the two movements do not both set the
        // position.
        state = 2;
        // A step of 6 with a rest zone of 3 to either side cannot swing back and forth: a gap of
        // 10 goes to 4, then to -2, and stays.
        float dx = x - person->x;
        if (dx < -3)
            x += 6;
        else if (dx > 3)
            x -= 6;
        float dy = y - person->y;
        if (dy < -3)
            y += 6;
        else if (dy > 3)
            y -= 6;
        setPosition(x, y);
    }
    if (effect) {
        engine::Vec2 d = glowOffset(type);
        effect->setPosition(x - d.x, y + vy - d.y);
    }
    return 1;
}

void eTool::setUpItem(int kind, const char* frame) {
    type = kind;
    initFromFrameName(frame);
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 10);
    objects.push(this);
    collisions.push(this);
}

void eTool::addGlow(const char* frame, const char* animation, bool onRoleBatch, int z) {
    auto glow = engine::Sprite::createFromFrameName(frame);
    glow->setAnchorPoint({0, 0});
    glow->setPosition(480, 320);
    if (auto anim = getAnimateFromType(kNoKind, animation)) glow->runAction(engine::RepeatForever::create(anim));
    effect = glow;
    if (!scene) return;
    if (onRoleBatch)
        scene->g_add(glow.get(), z);
    else
        scene->addChild(glow, z);
}

ToolNode* eTool::addToStrip(int tool, bool hide, bool select) {
    if (hide) setVisible(false);
    ToolNode* entry = GameScene::AddTool(tool);
    // Without an entry nothing is selected or redrawn, and the caller gets the null back.
    if (scene && entry) {
        if (select) scene->selectedtool = entry;
        scene->TopTableItem(nullptr);
    }
    return entry;
}

void eTool::showStripStep(int step) {
    if (scene) scene->ShowForceTip(toolStripPosition(scene), step);
}

// The index and the name must belong to the same tip, as nothing here ties them together.
void eTool::recordTip(int index, const char* tipname) {
    sGlobal::bTip[index] = true;
    storeTipRow(tipname);
}

void eTool::storeTipRow(const char* tipname) {
    // The statement is built in the shared buffer sGlobal::sqlstr and runs only if the formatting
    // succeeded.
    if (formatsql(sGlobal::sqlstr, "update toveltip set isshow=1 where tipname='%s'", tipname)) runsql();
}
