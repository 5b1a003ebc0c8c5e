#pragma once

// Builds the animation of the sprite frames "<prefix><i>.png" for i from
// first to last inclusive, delay seconds each, and stores it in the
// animation cache under the prefix. Frames the cache lacks are left out.
// Main thread only.
void addAnimation(const char* prefix, int first, int last, float delay);
