// Process-wide statics that belong to classes of later folders: the level
// scene, the butcher, the start scene, the pre-level shop and the world
// selection. They live here so that the shell and the store can use them
// before those classes exist. Named Class_member after their owner; the
// owning class may keep using these or alias them (static T*& member).
#pragma once

#include <atomic>

class GameScene;
class eButcher;
class ShopScene;

extern GameScene* GameScene_pGame;         // the level scene being built or run
extern eButcher* eButcher_m_eButcher;      // the running level's butcher, or null
extern ShopScene* ShopScene_gthis;         // the latest pre-level shop layer
// Found-suit-part bit sets, entry w + 1 for world w; made by the world
// selection with (worlds + 1) entries, null until then.
extern int* LevelScene_worldsuit;
// The start scene's loading step, 1 at process start. The database loader
// advances it from its own thread when it is done (release), and the start
// scene reads it every frame (acquire) before it reads what was loaded.
extern std::atomic<int> StartScene_loadprocess;
