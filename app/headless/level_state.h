// What the run command asks the level runtime after its frames. The host
// does the rest: options, the game's launch with --level, the tap script,
// the fixed 1/60 s frames, printing.
//
// Filled by the level runtime: replace level_state_pending.cpp with the real
// definitions (same names, same file or a new one) and install the level
// start hook in app/host/level_runtime_part.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// True once the running level is won or lost (run --until-decided stops
// after the frame where this first holds).
bool levelDecided();

// The level's state as one JSON object, for example with
// host::JsonWriter (app/host/json_writer.h):
//   {"level": 1, "frames": 240, "ispass": 1, "isover": 0, "scores": 0,
//    "toolscores": 0, "killscores": 0,
//    "hero": {"x": .., "y": .., "width": .., "height": .., "state": ..,
//             "levelkeys": .., "dead": .., "detectable": ..},
//    "entities": [{"type": <RoleType>, "x": .., "y": .., "width": ..,
//                  "height": .., "state": .., "dead": .., "active": ..,
//                  "visible": ..}, ...]}
// `ispass` and `isover` must be present: verify-levels reads `ispass`
// (non-zero or true = won) and `isover`. Also: "currentlevel" (the level
// being played, which a result's "continue" changes) and "overlay": null or
// {"which": "score" | "pause" | "lost" | "stamina"} with, for "score",
// "stars", "bonus" and "score".
std::string levelStateJson(int level, uint64_t frames);

} // namespace headless
