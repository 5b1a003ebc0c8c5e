// The level runtime's answers to the run command (see level_state.h and
// RUN_JSON.md, which lists every field).
#include "app/headless/level_state.h"

#include "app/host/json_writer.h"
#include "game/actors/origin.h"
#include "game/actors/role_names.h"
#include "game/level/game_scene.h"
#include "game/level/level_hero.h"
#include "game/level/pending_hooks.h"
#include "game/frontend/screen_report.h"
#include "game/overlays/hint_layer.h"
#include "game/overlays/overlay_report.h"
#include "game/level/tool_table.h"
#include "game/level/tool_table_view.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace headless {

namespace {

void nameOrNull(host::JsonWriter& j, const char* name) {
    if (name)
        j.value(name);
    else
        j.raw("null");
}

void entityJson(host::JsonWriter& j, Origin* e) {
    j.beginObject()
        .key("type").value(e->type)
        .key("typename");
    nameOrNull(j, roleTypeName(e->type));
    j.key("x").value(e->x)
        .key("y").value(e->y)
        .key("width").value(e->width)
        .key("height").value(e->height)
        .key("state").value(e->state)
        .key("statename");
    nameOrNull(j, roleStateName(e->type, e->state));
    j.key("dead").value(e->dead)
        .key("active").value(e->active != 0)
        .key("visible").value(e->isVisible())
        .endObject();
}


void stripJson(host::JsonWriter& j) {
    j.beginArray();
    GameScene* g = GameScene::pGame;
    if (g) {
        for (const auto& n : g->toolnodes) {
            j.beginObject()
                .key("tool").value(n->toolid)
                .key("toolname");
            nameOrNull(j, toolName(n->toolid));
            j.key("count").value(n->count)
                .key("cell").value(n->cellindex)
                .key("selected").value(g->selectedtool == n.get());
            if (std::optional<engine::Vec2> at = toolCellPoint(*g, *n)) {
                j.key("tapx").value(at->x).key("tapy").value(at->y);
            } else {
                j.key("tapx").raw("null").key("tapy").raw("null");
            }
            j.endObject();
        }
    }
    j.endArray();
}

} // namespace

// Decided once the loss or the win has been handled (so a won level's
// scores are computed by then).
bool levelDecided() {
    return GameScene::pGame && GameScene::pGame->decided() != 0;
}

namespace {

// A handled win has cleared ispass and the loss dialog clears isover: these
// say what the play came to, handled or not.
bool levelWon() {
    return sGlobal::ispass != 0 || (GameScene::pGame && GameScene::pGame->decided() == 2);
}
bool levelLost() {
    return sGlobal::isover != 0 || (GameScene::pGame && GameScene::pGame->decided() == 1);
}

} // namespace

LevelOutcome levelOutcome() {
    if (levelWon()) return LevelOutcome::Won;
    if (levelLost()) return LevelOutcome::Lost;
    return LevelOutcome::Undecided;
}

std::string levelStateJson(int level, uint64_t frames) {
    host::JsonWriter j;
    j.beginObject()
        .key("level").value(level)
        .key("frames").value(frames)
        // The level being played now: after a result's "continue" it is no
        // longer the level the run started with.
        .key("currentlevel").value(sGlobal::level)
        // On the start screen, its loading step.
        .key("loadingstep").value(startLoadingStep())
        .key("timelimit").value(GameScene::pGame ? static_cast<int>(GameScene::pGame->timelimit) : 0)
        .key("ispass").value(levelWon())
        .key("isover").value(levelLost())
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
            .key("statename");
        nameOrNull(j, roleStateName(kHero, hero->state));
        j.key("levelkeys").value(heroLevelKeys())
            .key("dead").value(hero->dead)
            .key("detectable").value(heroDetectable())
            .endObject();
    } else {
        j.raw("null");
    }
    // The screen showing and the overlay over it, or null.
    j.key("screen");
    std::string screen = showingScreen();
    nameOrNull(j, screen.empty() ? nullptr : screen.c_str());
    j.key("overlay");
    OverlayReport overlay = showingOverlay();
    std::string screenOverlay = overlayOverAll() ? "" : showingScreenOverlay();
    if (!screenOverlay.empty()) {
        j.beginObject().key("which").value(screenOverlay).endObject();
    } else if (!overlay.which.empty()) {
        j.beginObject().key("which").value(overlay.which);
        if (overlay.which == "score")
            j.key("stars").value(overlay.stars).key("bonus").value(overlay.bonus).key("score").value(overlay.score);
        if (overlay.which == "tip")
            j.key("page").value(overlay.page).key("picture").value(overlay.picture).key("text").value(overlay.text);
        if (overlay.which == "step")
            j.key("step").value(overlay.step).key("tapx").value(overlay.at.x).key("tapy").value(overlay.at.y);
        if (overlay.which == "gift")
            j.key("tools").beginArray().value(overlay.gift[0]).value(overlay.gift[1]).endArray();
        j.endObject();
    } else {
        j.raw("null");
    }
    // The hint over the level: being searched, or the hand and where it points.
    j.key("hint");
    if (HintLayer* hint = HintLayer::showing()) {
        j.beginObject().key("searching").value(hint->isSearching());
        if (!hint->isSearching())
            j.key("action").value(hint->action())
                .key("tapx").value(hint->spot().x)
                .key("tapy").value(hint->spot().y)
                .key("wait").value(static_cast<uint64_t>(hint->waitFrames()));
        j.endObject();
    } else {
        j.raw("null");
    }
    j.key("strip");
    stripJson(j);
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
