// Screen ids with their music, and the two audio wrappers that honour the
// player's sound and music switches. Main thread only.
//
// Ids 1-4 (start, world selection, level grid, level) are stored in
// sGlobal::cursceneid; 5-8 are overlays that only switch to the overlay
// music (the shop uses 5, the achievements 7), so closing one restores the
// music with ChangeScene(sGlobal::cursceneid); 9 is set directly by the level
// result, and while it is set no effect or music plays.
#pragma once

// Stops the music (without releasing it), stores ids up to 4 and starts the
// looping music of ids 1..8. Returns 1.
int ChangeScene(int id);

// Plays the effect unless the screen id is 9 or sound is off; returns the
// player's id for it, 0 when nothing was played.
unsigned playEffect(const char* path, bool loop = false);

// Starts the music unless the screen id is 9 or music is off. Returns 0.
int playBackgroundMusic(const char* path, bool loop = true);
