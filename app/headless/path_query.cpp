// The path command's question put to the game: the level is booted as the
// hosts boot one, the hero is put at the given point, and the tap goes
// through the level's own touch handling.
#include "app/headless/path_query.h"

#include "app/host/json_writer.h"
#include "engine/core/log.h"
#include "engine/director/touch_dispatcher.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/touch_input.h"
#include "game/shell/entities.h"
#include "game/shell/hooks.h"

namespace headless {

std::optional<std::string> pathQuery(int level, engine::Vec2 heroAt, engine::Vec2 tapAt, engine::Size) {
    if (!bootLevel(level) || !GameScene::pGame) {
        engine::log::warn("path: level %d cannot be loaded", level);
        return std::nullopt;
    }
    GameScene& scene = *GameScene::pGame;
    Hero* hero = person;
    if (hero) {
        hero->x = heroAt.x;
        hero->y = heroAt.y;
        hero->state = 0;
        hero->controlled = 0;
        hero->setPosition(heroAt.x, heroAt.y);
    }
    scene.road.clear();

    engine::Touch touch;
    touch.location = touch.previousLocation = touch.startLocation = tapAt;
    bool found = handleLevelTouch(scene, touch) == LevelTouch::PathFound;

    host::JsonWriter j;
    j.beginObject().key("found").value(found).key("hero");
    if (hero)
        j.beginObject().key("width").value(hero->width).key("height").value(hero->height).endObject();
    else
        j.raw("null");
    j.key("nodes").beginArray();
    if (found)
        for (const auto& n : scene.road) j.beginObject().key("x").value(n->x).key("y").value(n->y).endObject();
    j.endArray().endObject();
    return j.str();
}

} // namespace headless
