// What hosts and tests ask about the front-end screens: which screen runs,
// which front-end overlay shows over it, and where a button of theirs is,
// so a tap script can press it by name. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

// "worlds" (the world selection), "levelgrid", "level"; empty for any other
// screen and while the screens change.
std::string showingScreen();

// The front-most front-end overlay: "reward" (the daily reward), "shop",
// "challengeintro", "firstlead"; empty when none shows.
std::string showingScreenOverlay();

// The window point at the centre of the button `name` of the front-most
// front-end overlay, else of the screen, when it shows and takes touches:
//   reward: "getbt"; shop: "back", "startbt", "toolbt", "hammerbt", ...;
//   challengeintro: "close"; firstlead: "lead";
//   worlds: "back", "worldget", "lsel", "rsel", "shop", "door" (the door of
//   the page shown, once the pages are at rest);
//   levelgrid: "back", "1".."15".
std::optional<engine::Vec2> screenButtonPoint(const std::string& name);
