/*
 * A constructor only: frames are numbered from 1, so world index 0 loads cirrus1.png, and the size
 * is read from that frame.
 */
#include "game/mechanisms/e_grass.h"

#include <cstdio>

#include "game/level/game_scene.h"
#include "game/shell/global.h"

eGrass::eGrass(GameScene* owner) : Origin(owner) {
    type = kGrass;
    char frame[32];
    std::snprintf(frame, sizeof frame, "cirrus%d.png", sGlobal::bigworldnum + 1);
    initFromFrameName(frame);
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 20);
}
