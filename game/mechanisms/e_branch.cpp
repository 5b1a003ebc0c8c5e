/*
 * Puts a branch picture into the scene: the constructor picks the frame by world and crops it in
 * the first one, and readBranchProps may then mirror it.
 */
#include "game/mechanisms/e_branch.h"

#include <cstdio>

#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/shell/global.h"

eBranch::eBranch(GameScene* owner) : Origin(owner) {
    type = kBranch;
    char frame[32];
    std::snprintf(frame, sizeof frame, "branch%d.png", sGlobal::bigworldnum + 1);
    initFromFrameName(frame);
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (sGlobal::bigworldnum == 0) {
        // Texture rows count from the top: the lower half starts half way down.
        engine::Rect r = textureRect();
        // A region at y 100 that is 200 high becomes one at y 200, 100 high. width and height were
        // read before this and so stay whole.
        setTextureRect(engine::Rect(r.origin.x, r.origin.y + r.size.height / 2, r.size.width, r.size.height / 2),
                       isTextureRectRotated());
    }
    if (scene) scene->g_add(this, 21);
}

void readBranchProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    if (mapFlag(object, "flip")) entity->setFlipX(true);
}
