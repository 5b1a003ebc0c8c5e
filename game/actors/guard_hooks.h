// Calls from the guards into features that are not built yet: the
// all-achievements check. Each is one function whose stand-in in
// guard_hooks.cpp logs what it skipped and does nothing else; a feature that
// is built defines its calls in its own file, and their stand-ins are
// deleted from guard_hooks.cpp. Main thread only.
#pragma once

class GameScene;
class Origin;


// ---- achievements (GameScene::SuccessAll) ---------------------------------------------
// Re-checks the all-achievements tier after a counter changed.
void recheckAchievements(GameScene* scene);
