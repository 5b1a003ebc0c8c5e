// The headless host's commands. Each reads its options from `args` (after
// the command's name), writes its answer to `out` and its complaints to
// `err`, and returns the process exit code: 0 done, 1 a verification that
// failed (verify-levels) or a file that could not be written, 2 bad usage,
// a level that could not be started, or a screen missing from this build
// ("no level runtime in this build"). A run that plays until the level is
// decided also says the outcome: 0 won, kExitLost, kExitUndecided.
#pragma once

#include <iosfwd>

#include "app/host/host_options.h"

namespace headless {

int runCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int pathCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int screenshotCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int verifyLevelsCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int demoCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int solveCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);

// The usage text of every command.
const char* usage();

// Frames a run without --frames may take at most (10 minutes of play).
inline constexpr uint64_t kDefaultMaxFrames = 36000;

// Exit codes of `run --until-decided` for a play that was not won.
inline constexpr int kExitLost = 3;
inline constexpr int kExitUndecided = 4; // the frame limit came first

inline constexpr const char* kNoLevelRuntime = "no level runtime in this build";

} // namespace headless
