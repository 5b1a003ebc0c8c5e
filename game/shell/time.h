// The game's clock and random-seed helpers. They read the engine's clock
// (engine::clock()), so headless runs with a virtual clock are repeatable.
#pragma once

// Milliseconds: seconds * 1000 + microseconds / 1000 in 32-bit arithmetic.
// The value wraps; compare two readings only by difference
// (engine::millisSince).
int clocktimeGetTime();

// Local date and time as "%d-%d-%d %d-%d-%d" (year, month 1-12, day, hour,
// minute, second, no leading zeros). The text lives in a buffer that the next
// call overwrites. Main thread only.
const char* getDate();

// Seeds the game's random generator (engine::random()) with the microseconds
// of the current time of day.
void clockSrand();
