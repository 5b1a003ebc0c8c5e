// The level scene's touch-began handling with its outcome, for the scene's
// own touch callback and for tools that ask what a tap would do (the
// headless host's path command). Main thread only.
#pragma once

namespace engine {
struct Touch;
}
class GameScene;

enum class LevelTouch {
    Strip,       // the tool strip claimed it (the scene declines the touch)
    NoHero,      // claimed; the level has no hero
    Unreachable, // claimed; no path (the "tip10" message shows, the old path stays)
    PathFound,   // claimed; `road` holds the new path
};

LevelTouch handleLevelTouch(GameScene& scene, engine::Touch& touch);
