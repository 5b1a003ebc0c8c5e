/*
 * Breaks a floor open in stages counted by `dead`. At 1, logic starts the animation, whose closing
 * call runs actionOver and sets 2; the next logic call then clears the tiles and returns 0.
 */
#include "game/mechanisms/e_rift.h"

#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/assets/tmx_map.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"

eRift::eRift(GameScene* owner) : Origin(owner) {
    type = kRift;
    initFromFile("rift.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->addChild(this, 3);
    objects.push(this);
    collisions.push(this);
}

int eRift::logic(float) {
    if (dead == 0) return 1;
    if (dead == 1) {
        if (state != kBreaking) {
            // Set before the action starts, so that later frames with dead still 1 do not start it
            // again.
            state = kBreaking;
            std::vector<engine::RefPtr<engine::Action>> steps;
            if (auto anim = getAnimateFromType(kNoKind, "riftdied")) steps.push_back(anim);
            // Added even when there is no animation, since this call is what moves dead on to 2.
            steps.push_back(overCall(0));
            runAction(engine::Sequence::create(steps));
        }
        return 1;
    }
    if (scene && scene->map) {
        if (engine::TMXLayer* floor = scene->map->layer("floor")) {
            engine::Vec2 tile = scene->tileCoordForposition(engine::Vec2(x, y));
            // With the corner in tile (7, 12), c is 7 and r is 11, so columns 7 to 10 of row 11
            // go; cells off the layer are skipped.
            int c = static_cast<int>(tile.x), r = static_cast<int>(tile.y) - 1;
            for (int k = 0; k < 4; ++k)
                if (c + k >= 0 && c + k < floor->layerWidth() && r >= 0 && r < floor->layerHeight())
                    floor->removeTileAt(c + k, r);
        }
    }
    return 0;
}

void eRift::actionOver(engine::Node*, int) {
    dead = 2;
}
