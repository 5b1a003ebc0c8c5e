// The engine's log: printf-style lines with a level. Lines go to stderr by
// default; tests capture them with log::Capture. Safe from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warn, Error };

using Sink = std::function<void(Level, const std::string&)>;

void write(Level level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Lines below this level are dropped (default Info; TOVEL_LOG=debug lowers it).
void setMinLevel(Level level);
// Replaces the sink; an empty sink restores stderr. Returns the previous one.
Sink setSink(Sink sink);

// Collects every line written while it lives (and still forwards nothing).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines() const;
    // Number of captured lines containing the text.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear();

private:
    Sink previous_;
    struct State;
    State* state_;
};

} // namespace engine::log
