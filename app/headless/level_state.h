// What the run command asks the running level after its frames. The host
// does the rest: options, the game's launch with --level, the tap script,
// the fixed 1/60 s frames, printing. The answer's fields are listed in
// RUN_JSON.md.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// True once the running level's win or loss has been handled (run
// --until-decided stops after the frame where this first holds).
bool levelDecided();

// What the play came to; the same test as the answer's "ispass" (won, looked
// at first) and "isover" (lost).
enum class LevelOutcome { Won, Lost, Undecided };
LevelOutcome levelOutcome();

// The level's state as one JSON object (RUN_JSON.md), for example
//   {"level": 1, "frames": 774, "ispass": true, "isover": false, ...,
//    "hero": {..., "state": 7, "statename": "waiting", ...},
//    "entities": [{"type": 38, "typename": "inner_door", ...}, ...]}
// `ispass` and `isover` are always present: verify-levels reads them.
// "currentlevel" is the level being played (a result's "continue" changes
// it) and "overlay" the overlay showing, null or {"which": "score" |
// "pause" | "lost" | "stamina"} with, for "score", "stars", "bonus" and
// "score".
std::string levelStateJson(int level, uint64_t frames);

} // namespace headless
