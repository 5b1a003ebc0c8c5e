// The headless host's commands. Each reads its options from `args` (after
// the command's name), writes its answer to `out` and its complaints to
// `err`, and returns the process exit code: 0 done, 1 a verification that
// failed (verify-levels) or a file that could not be written, 2 bad usage
// or a part missing from this build ("no level runtime in this build").
#pragma once

#include <iosfwd>

#include "app/host/host_options.h"

namespace headless {

int runCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int pathCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int screenshotCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int verifyLevelsCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);
int demoCommand(host::ArgReader& args, std::ostream& out, std::ostream& err);

// The usage text of every command.
const char* usage();

// Frames a run without --frames may take at most (10 minutes of play).
inline constexpr uint64_t kDefaultMaxFrames = 36000;

inline constexpr const char* kNoLevelRuntime = "no level runtime in this build";

} // namespace headless
