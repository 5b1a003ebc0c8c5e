// What hosts and tests ask about the screen showing: which screen runs,
// which overlay is over it, and where a button of it is, so a tap script
// can press the title's buttons by name as well as the level's overlays.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

// "start" (the start screen; its loading step in startLoadingStep()),
// "level" (the level scene), the kind of the running scene's front layer
// for other screens, "" when no scene runs.
std::string showingScreen();
// The start screen's loading step (StartScene_loadprocess): 12 and above is
// the title.
int startLoadingStep();
// The overlay over the screen: the level's (showingOverlay:
// "score", "pause", "lost", "stamina"), or on the start screen "settings"
// (the settings pop-up); "" when none.
std::string showingScreenOverlay();
// The window point at the centre of the button `name` of what shows in
// front: the level's overlay (overlayButtonPoint), the start screen's
// settings pop-up ("close", "popupsound", "popupmusic") or its title
// buttons ("start", "challenge", "shop", "achieve", "rank", "money", "set",
// "music", "sound"), when it takes touches.
std::optional<engine::Vec2> screenButtonPoint(const std::string& name);
