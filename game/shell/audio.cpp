/*
 * Maps a screen id to its music and gates both wrappers on the player's switches and the stored
 * screen id. ChangeScene goes through playBackgroundMusic, so a switched-off player stays silent
 * after the stop.
 */
#include "game/shell/audio.h"

#include <cstdio>

#include "engine/services/audio.h"
#include "game/shell/global.h"

int ChangeScene(int id) {
    engine::audio().stopMusic(false);
    // Stored before the switch because playBackgroundMusic tests it: ids 1 to 4 lift the silence
    // of id 9, while an overlay id leaves 9 in place and starts nothing.
    if (id <= 4) sGlobal::cursceneid = id;
    switch (id) {
    case 1:
        playBackgroundMusic("music/startscene.mp3", true);
        break;
    case 2:
    case 3:
        playBackgroundMusic("music/levelscene.mp3", true);
        break;
    case 4: {
        char path[64];
        // bigworldnum counts from 0 and the file names from 1, so world 0 plays world1.mp3.
        std::snprintf(path, sizeof path, "music/world%d.mp3", sGlobal::bigworldnum + 1);
        playBackgroundMusic(path, true);
        break;
    }
    case 5:
    case 6:
    case 7:
    case 8:
        playBackgroundMusic("music/uiscene.mp3", true);
        break;
    default:
        break;
    }
    return 1;
}

unsigned playEffect(const char* path, bool loop) {
    if (sGlobal::cursceneid == 9 || sGlobal::havesound == 0 || !path) return 0;
    return engine::audio().playEffect(path, loop);
}

int playBackgroundMusic(const char* path, bool loop) {
    if (sGlobal::cursceneid != 9 && sGlobal::havemusic != 0 && path)
        engine::audio().playMusic(path, loop);
    return 0;
}
