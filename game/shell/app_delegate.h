// The application delegate: what the engine calls when the app starts, goes
// to the background and comes back. One per process, created by the host once
// its window (or GL surface) exists. Main thread only.
#pragma once

class AppDelegate {
public:
    AppDelegate() = default;
    // Host exit: drains the write path (nothing requested is lost), flushes
    // the settings, closes the database and shuts the audio down.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Starts the writer thread, records the window size and the writable
    // path, sets 60 frames a second, adds the "tovelshop_1" search path and
    // runs the start scene. Returns true.
    bool applicationDidFinishLaunching();

    // Stops the frame loop, pauses the music and every entity's looping
    // effect, stores the time under "timerIndex", then puts progress on disk
    // (settings flushed, the write path drained for at most about 0.5 s):
    // a phone may kill a process in the background at any time.
    void applicationDidEnterBackground();

    // Restarts the frame loop, the music and the entities' looping effects.
    void applicationWillEnterForeground();

    // The bound of the background drain; tests on a loaded machine raise it
    // so that they check the drain, not the disk's speed.
    void setBackgroundDrainMs(int ms) { backgroundDrainMs_ = ms; }
    int backgroundDrainMs() const { return backgroundDrainMs_; }

private:
    int backgroundDrainMs_ = 500;
};
