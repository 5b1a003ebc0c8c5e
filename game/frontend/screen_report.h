// What hosts and tests ask about the screen showing: which screen runs,
// which overlay is over it, and where a button of it is, so a tap script can
// press the buttons of the front-end screens, their overlays and the level's
// overlays by name. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

// "start" (the start screen; its loading step in startLoadingStep()),
// "worlds" (the world selection), "levelgrid", "level"; empty for any other
// screen and while the screens change.
std::string showingScreen();

// The start screen's loading step (StartScene_loadprocess): 12 and above is
// the title.
int startLoadingStep();

// The front-most front-end overlay: "reward" (the daily reward), "shop",
// "challengeintro", "firstlead", or on the start screen "settings" (the
// settings pop-up); empty when none shows. The level's own overlays are
// showingOverlay()'s (game/overlays/overlay_report.h).
std::string showingScreenOverlay();

// Whether the level's overlay in front (showingOverlay) lies over the
// front-end overlays too: a forced step, the gift, the achievements.
bool overlayOverAll();

// The window point at the centre of the button `name` of what shows in
// front, when it shows and takes touches:
//   reward: "getbt"; shop: "back", "startbt", "toolbt", "hammerbt", ...;
//   challengeintro: "close"; firstlead: "lead";
//   worlds: "back", "worldget", "lsel", "rsel", "shop", "door" (the door of
//   the page shown, once the pages are at rest); levelgrid: "back", "1".."15";
//   the level's overlays (overlayButtonPoint);
//   the start screen's settings pop-up ("close", "popupsound", "popupmusic")
//   or its title buttons ("start", "challenge", "shop", "achieve", "rank",
//   "money", "set", "music", "sound").
std::optional<engine::Vec2> screenButtonPoint(const std::string& name);
