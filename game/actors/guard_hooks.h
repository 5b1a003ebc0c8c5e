// Calls from the guards into parts of the game that are built by later work:
// beds, the cake bomb and the all-achievements check. Each is one function
// in guard_hooks.cpp that logs what it skipped and does nothing else;
// whoever builds the part moves the definition into their own file and
// deletes it there. Main thread only.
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

// ---- achievements (GameScene::SuccessAll) ---------------------------------------------
// Re-checks the all-achievements tier after a counter changed.
void recheckAchievements(GameScene* scene);
