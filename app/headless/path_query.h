// The game side of the path command (path_query.cpp).
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace headless {

// The host has launched the application with a window of `window` points
// (the level runtime installed, no level booted, no frame run). This loads
// level `level` without running a frame, places the hero's bottom-left
// corner at map point `heroAt` (state 0, steering nothing), hands a touch at
// window point `tapAt` to the level's touch-began handling, and returns one
// JSON object:
//   {"found": true, "hero": {"width": .., "height": ..},
//    "nodes": [{"x": .., "y": ..}, ...]}
// (the path without its start node; empty when none was found). nullopt,
// after one log line, when this build has no path finder or the level
// cannot be loaded.
std::optional<std::string> pathQuery(int level, engine::Vec2 heroAt, engine::Vec2 tapAt, engine::Size window);

} // namespace headless
