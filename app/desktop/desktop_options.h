// The desktop host's command line: the shared options (app/host/host_options.h),
// --record FILE, --frames N and --renderer sdl|gles.
#pragma once

#include <string>

#include "app/host/host_options.h"

namespace desktop {

struct DesktopOptions {
    host::HostOptions host;
    std::string recordPath; // "" = no recording
    long long maxFrames = 0; // quit after this many frames; 0 = when the window closes
    std::string renderer = "sdl"; // "sdl" or "gles" (OpenGL ES 2, the phone's renderer)
    bool help = false;
    int statistics = -1;       // --statistics on|off: 1 / 0 stored before launch; -1 leaves the setting
};

// False with the complaint in *error for options it does not understand.
bool parseDesktopOptions(int argc, char** argv, DesktopOptions& out, std::string* error);

const char* desktopUsage();

} // namespace desktop
