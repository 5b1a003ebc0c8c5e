// The desktop host: the game in an SDL window.
//
// Frames are the game's fixed 1/60 s on a virtual clock started at the
// current time (it catches up with the real time when the window comes
// back); the loop waits out the rest of each frame. The mouse is one
// finger, Escape the back key, F11 full screen; losing the window's focus
// sends the application to the background (its delegate's hook: frames
// stop, sound pauses, progress is written), regaining it brings it back.
// When progress cannot be saved, the player is told once, on screen
// (save_warning.h).
//
// With --record every press becomes a tap exactly as a tap script plays it
// (down in the frame it is delivered, up in the next; drags are not kept)
// and is written with its frame number, as is every back key, so that
// tovel-headless replays the recording frame for frame.
#pragma once

#include "app/desktop/desktop_options.h"

namespace desktop {

// Runs until the window closes; returns the exit code (3 without a display).
int runDesktop(DesktopOptions options);

} // namespace desktop
