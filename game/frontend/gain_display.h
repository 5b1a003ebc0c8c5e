// The floating gain shown after a purchase or a payout: ";N" in the score
// digits (the atlas's ';' cell is the plus sign) at (390, 300), scale 2, and
// a picture right of it; both wait 1 s, then rise 100 px while fading out
// over 2 s, and are removed. Main thread only.
#pragma once

#include <functional>

namespace engine {
class Node;
}

// Adds the two nodes to `parent` at order `z`. `done` (may be empty) runs
// when the label's fade ends, after the label was removed.
void showGain(engine::Node* parent, int amount, const char* picture, int z, std::function<void()> done = {});
