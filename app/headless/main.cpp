// tovel-headless: the game without a window, for tests, replays, level
// checks and screenshots. See commands.h and TAP_SCRIPTS.md.
#include <cstring>
#include <iostream>

#include "app/headless/commands.h"

// Chooses the command by the first argument and returns that command's exit code unchanged.
// Without arguments the usage is printed as for help, but the code is 2 instead of 0.
int main(int argc, char** argv) {
    // argc is tested first, so argv[1] is not compared when there is none.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        std::cout << headless::usage();
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    // Reading starts at index 2, past the program's and the command's names.
    host::ArgReader args(argc, argv, 2);
    if (command == "run") return headless::runCommand(args, std::cout, std::cerr);
    if (command == "path") return headless::pathCommand(args, std::cout, std::cerr);
    if (command == "screenshot") return headless::screenshotCommand(args, std::cout, std::cerr);
    if (command == "verify-levels") return headless::verifyLevelsCommand(args, std::cout, std::cerr);
    if (command == "solve") return headless::solveCommand(args, std::cout, std::cerr);
    if (command == "demo") return headless::demoCommand(args, std::cout, std::cerr);
    std::cerr << "tovel-headless: unknown command \"" << command << "\"\n" << headless::usage();
    return 2;
}
