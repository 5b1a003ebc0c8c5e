// The command-line options every host shares, and their parsing.
//   --data-dir DIR   saves and settings (default: the host's own choice)
//   --assets DIR     the asset pack (default: the build's pack)
//   --seed N         the random generator's seed (default 0)
//   --window WxH     window size in points (default 960x640)
//   --level N        boot straight into level N
//   --utc-offset ±HH:MM  local time at that offset from UTC (default: the
//                    desktop follows the machine's time zone, headless UTC)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace host {

struct HostOptions {
    std::string dataDir;   // "" = the host's default
    std::string assetsDir; // "" = defaultAssetsDir()
    long seed = 0;
    engine::Size window{960, 640};
    int level = 0;         // 0 = no level
    std::optional<int> utcOffsetSeconds; // --utc-offset; none = the host's default
};

// "+HH:MM" or "-HH:MM" (00:00..14:00) as seconds.
bool parseUtcOffset(const std::string& text, int& seconds);

// The asset pack this build makes (a compile-time path).
std::string defaultAssetsDir();

// "WxH" with whole numbers 1..16384.
bool parseWindowSize(const std::string& text, engine::Size& out);
// A whole number in [min, max].
bool parseInt(const std::string& text, long long min, long long max, long long& out);

// Walks argv. For each option, call next(): it returns the option, or "" at
// the end; value() takes the option's argument (false and an error when
// missing).
class ArgReader {
public:
    ArgReader(int argc, char** argv, int first = 1);
    std::string next();
    bool value(std::string& out);
    // Handles one of the shared options; false when `option` is not one of
    // them. A bad value sets error().
    bool shared(const std::string& option, HostOptions& opts);
    const std::string& error() const { return error_; }
    void fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

private:
    std::vector<std::string> args_;
    size_t pos_ = 0;
    std::string current_;
    std::string error_;
};

} // namespace host
