// What the headless host's tests use to run the built tovel-headless as CI
// runs it: the program with its output, a temporary folder of the test's
// own, and a file written in one go.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace headless_test {

struct Result {
    int code = 0;
    std::string out, err;
};

// Runs the built program; stdout collected, stderr dropped.
inline Result program(const std::string& args) {
    Result r;
    std::string line = std::string(TOVEL_HEADLESS_BIN) + " " + args + " 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return {-1, "", "popen failed"};
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A fresh folder named after the test program and its process, removed at
// the end.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace headless_test
