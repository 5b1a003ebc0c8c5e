// Calls from the guards into features that are not built yet: the wall
// plates' gates and the all-achievements check. Each is one function whose
// stand-in in guard_hooks.cpp logs what it skipped and does nothing else; a
// feature that is built defines its calls in its own file, and their
// stand-ins are deleted from guard_hooks.cpp. Main thread only.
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
