// What hosts and tests ask about the overlay showing over the running
// level: which one it is, the result's stars, bonus and score, and where a
// button of it is, so a tap script can press it by name. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

struct OverlayReport {
    // "score" (the result), "pause", "lost" (the lost-level dialog),
    // "stamina" (the stamina introduction), "achievement" (the achievements
    // overlay, on whatever screen it opened), "tip" (a picture tip or the tip
    // book), "step" (a forced step), "gift" (the free gift); empty when none
    // shows.
    std::string which;
    int stars = 0; // the result only
    int bonus = 0;
    int score = 0;
    int page = 0;       // the tip: its page (108 the move tip), picture "tip/N.png"
    std::string picture;
    std::string text;   // a text tip: its text (page 0, no picture)
    int step = 0;       // the step: its number, and where its button is (window point)
    engine::Vec2 at;
    int gift[2] = {0, 0}; // the gift: the two tools it offers
};

// The front-most overlay over GameScene::pGame.
OverlayReport showingOverlay();

// The window point at the centre of the showing overlay's button `name`
// ("continue", "redo", "info", "back", "sound", "help"; "no" on the
// lost-level dialog; "tilitip" anywhere on the stamina introduction; "close"
// and the claim buttons such as "keysbt50" on the achievements overlay;
// "previous", "next", "close" on a tip; "step" on a forced step; "free",
// "close" on the gift), when it is shown, takes touches and is not scrolled
// out of its list.
std::optional<engine::Vec2> overlayButtonPoint(const std::string& name);
