#include "game/mechanisms/e_tool.h"

#include "game/actors/hero.h"
#include "game/shell/entities.h"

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
        if (effect && effect->parent()) effect->removeFromParent();
        TryTrigger();
        return 0;
    }
    if (state == 0) {
        vy += fallspeed;
        if (vy > 5 || vy < -5) fallspeed = -fallspeed;
        setPosition(x, y + vy);
    }
    // The magnet pulls keys 6 pixels a frame on each axis until within 3.
    if (type == kKey && person && (person->status & Hero::kMagnet) && state != 1) {
        state = 2;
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
