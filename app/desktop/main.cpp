// tovel: the game in a window.
#include <cstdio>

#include "app/desktop/desktop_host.h"

// Turns the command line into options and gives them to runDesktop(), whose result is the exit
// code. Bad usage ends with 2 before that.
int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    std::string error;
    if (!desktop::parseDesktopOptions(argc, argv, options, &error)) {
        std::fprintf(stderr, "tovel: %s\n%s", error.c_str(), desktop::desktopUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", desktop::desktopUsage());
        return 0;
    }
    return desktop::runDesktop(std::move(options));
}
