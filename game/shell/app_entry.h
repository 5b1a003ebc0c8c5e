// The hosts' way in: one application delegate per process. The Android
// renderer's native init, the desktop and the headless hosts call
// startApplication with the surface size; the surface being recreated later
// calls it again, which then does nothing. Main thread only.
#pragma once

class AppDelegate;

// First call: sets the window size, creates the delegate and launches it;
// returns true. Later calls (the delegate exists): nothing, false.
bool startApplication(float width, float height);

// The delegate, or null before startApplication / after endApplication.
AppDelegate* application();

// Host exit: destroys the delegate (drains the write path, flushes the
// settings, closes the database, shuts the audio down). A later
// startApplication starts afresh.
void endApplication();
