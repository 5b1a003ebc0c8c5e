// Setting up a host process: the engine's services from the shared options,
// then the game. Main thread, once per process (tests may repeat it).
#pragma once

#include <string>

#include "app/host/host_options.h"

namespace host {

// The settings file inside the data directory.
inline constexpr const char* kSettingsFile = "settings.ini";

enum class ClockMode {
    // Deterministic: a virtual clock that moves 1/60 s per frame, starting at
    // a fixed instant plus `seed` microseconds (the game reseeds its random
    // generator from the time of day, so the seed reaches that too).
    Virtual,
    // The same virtual clock, started at the system's current time: time in
    // a play moves with the frames, yet dates are real.
    VirtualFromNow,
};

// Asset root (opts.assetsDir or the build's pack), writable directory and
// its settings store, clock, random generator (Rand48 seeded with
// opts.seed), window size. A missing asset folder gives one log line.
void configureServices(const HostOptions& opts, ClockMode clock);

// A fresh directory under the system's temporary folder, removed with
// everything in it when this goes. path() ends in '/'; "" when it could not
// be made (one log line).
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tovel");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

enum class GameStart {
    StartScene,     // the start scene runs
    Level,          // --level: the level runs
    NoStartScene,   // launched, but this build has no start scene yet
    NoLevelRuntime, // --level asked, this build cannot play levels
    LevelFailed,    // --level asked, the level could not be started
};

// Plugs in the screens this build has (game_screens.h), launches the
// application delegate with the window size, and boots opts.level when given.
GameStart launchGame(const HostOptions& opts);

// The text printed for a start that is not the expected one.
const char* describe(GameStart start);

} // namespace host
