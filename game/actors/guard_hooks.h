// Calls from the guards into parts of the game that are built by later work:
// the wall plates' gates and the all-achievements
// check. Each is one function in guard_hooks.cpp that logs what it skipped
// and does nothing else; whoever builds the part moves the definition into
// their own file and deletes it there. Main thread only.
#pragma once

class GameScene;
class Origin;

// ---- wall plates and wall gates (eWallTread, eWallGate) -----------------------------
// The first wall gate of the barrier list with the plate's "wallorder"
// opens (dead 1).
void openWallGateOf(GameScene* scene, Origin* plate);

// ---- achievements (GameScene::SuccessAll) ---------------------------------------------
// Re-checks the all-achievements tier after a counter changed.
void recheckAchievements(GameScene* scene);
