// Calls from the guards into features that are not built yet: beds, the
// cake bomb, the wall plates' gates and the all-achievements check. Each is
// one function whose stand-in in guard_hooks.cpp logs what it skipped and
// does nothing else; a feature that is built defines its calls in its own
// file, and their stand-ins are deleted from guard_hooks.cpp. Main thread
// only.
#pragma once

#include "engine/core/ref.h"

class GameScene;
class Origin;

// ---- beds (eBed) ------------------------------------------------------------
// The bed's "isback" flag: a cook that meets such a bed turns back.
bool bedIsBack(Origin* bed);
// Whether nobody hides in the bed.
bool bedIsFree(Origin* bed);
// The bed records who hides in it (the maidservant), or forgets her (null).
// The bed must not keep a strong reference: the maidservant holds the bed.
void bedSetOccupant(Origin* bed, Origin* occupant);

// ---- cake bomb (eCakebomb) ------------------------------------------------------
// A new cake bomb of the scene, registered like every entity; null when
// the kind is not built.
engine::RefPtr<Origin> makeCakebomb(GameScene* scene);

// ---- wall plates and wall gates (eWallTread, eWallGate) -----------------------------
// The first wall gate of the barrier list with the plate's "wallorder"
// opens (dead 1).
void openWallGateOf(GameScene* scene, Origin* plate);

// ---- achievements (GameScene::SuccessAll) ---------------------------------------------
// Re-checks the all-achievements tier after a counter changed.
void recheckAchievements(GameScene* scene);
