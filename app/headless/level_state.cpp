// The level runtime's answers to the run command (see level_state.h).
#include "app/headless/level_state.h"

#include "app/host/json_writer.h"
#include "game/actors/origin.h"
#include "game/level/game_scene.h"
#include "game/level/level_hero.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace headless {

namespace {

void entityJson(host::JsonWriter& j, Origin* e) {
    j.beginObject()
        .key("type").value(e->type)
        .key("x").value(e->x)
        .key("y").value(e->y)
        .key("width").value(e->width)
        .key("height").value(e->height)
        .key("state").value(e->state)
        .key("dead").value(e->dead)
        .key("active").value(e->active)
        .key("visible").value(e->isVisible())
        .endObject();
}

} // namespace

// Decided once the loss or the win has been handled (so a won level's
// scores are computed by then).
bool levelDecided() {
    return GameScene::pGame && GameScene::pGame->decided() != 0;
}

std::string levelStateJson(int level, uint64_t frames) {
    GameScene* scene = GameScene::pGame;
    int decided = scene ? scene->decided() : 0;
    host::JsonWriter j;
    j.beginObject()
        .key("level").value(level)
        .key("frames").value(frames)
        // The level being played now: after a result's "continue" it is no
        // longer the level the run started with.
        .key("currentlevel").value(sGlobal::level)
        // A handled win has cleared ispass and the loss dialog clears isover:
        // report what the play came to.
        .key("ispass").value(sGlobal::ispass != 0 || decided == 2 ? 1 : 0)
        .key("isover").value(sGlobal::isover != 0 || decided == 1 ? 1 : 0)
        .key("scores").value(sGlobal::scores)
        .key("toolscores").value(sGlobal::toolscores)
        .key("killscores").value(sGlobal::killscores)
        .key("hero");
    if (Origin* hero = heroEntity()) {
        j.beginObject()
            .key("x").value(hero->x)
            .key("y").value(hero->y)
            .key("width").value(hero->width)
            .key("height").value(hero->height)
            .key("state").value(hero->state)
            .key("levelkeys").value(heroLevelKeys())
            .key("dead").value(hero->dead)
            .key("detectable").value(heroDetectable() ? 1 : 0)
            .endObject();
    } else {
        j.raw("null");
    }
    // The overlay over the level, or null.
    j.key("overlay");
    OverlayReport overlay = showingOverlay();
    if (!overlay.which.empty()) {
        j.beginObject().key("which").value(overlay.which);
        if (overlay.which == "score")
            j.key("stars").value(overlay.stars).key("bonus").value(overlay.bonus).key("score").value(overlay.score);
        j.endObject();
    } else {
        j.raw("null");
    }
    // Every entity once: those of `collisions` in list order, then those
    // only in `objects`.
    j.key("entities").beginArray();
    for (const auto& e : collisions) entityJson(j, e.get());
    for (const auto& e : objects)
        if (!collisions.contains(e.get())) entityJson(j, e.get());
    j.endArray().endObject();
    return j.str();
}

} // namespace headless
