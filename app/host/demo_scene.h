// The hosts' stand-in while the game has no start scene: a small engine
// scene that shows drawing, actions, clipping, text and input at work. A tap
// leaves a fading dot where it landed; the back key flashes the title.
#pragma once

#include "engine/scene/scene.h"

namespace host {

struct DemoStats {
    int taps = 0;      // touches that began on the scene
    int backKeys = 0;
};

// A new demo scene for a window of the director's size.
engine::RefPtr<engine::Scene> makeDemoScene();
// What the last demo scene made saw.
const DemoStats& demoStats();

} // namespace host
