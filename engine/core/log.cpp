/*
 * Formats each message into a string, then delivers it under one mutex to the installed sink or,
 * if there is none, to stderr. The variadic functions all funnel into vwrite, which formats before
 * locking so that threads contend only for delivery. Capture installs itself through setSink and
 * puts the previous sink back on destruction, so overlapping captures must end in reverse order of
 * creation.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/process_seal.h"

namespace engine::log {
namespace {

// A function-local static is built on first use, so logging also works from static initializers in
// other translation units.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Sink& currentSink() {
    static Sink s;
    return s;
}

Level initialMinLevel() {
    const char* env = std::getenv("TOVEL_LOG");
    if (env && std::strcmp(env, "debug") == 0) return Level::Debug;
    if (env && std::strcmp(env, "warn") == 0) return Level::Warn;
    if (env && std::strcmp(env, "error") == 0) return Level::Error;
    return Level::Info;
}

Level& minLevel() {
    // The environment is read once, on first use; later changes to it have no effect. An unset or
    // unrecognized value means Info.
    static Level l = initialMinLevel();
    return l;
}

const char* levelName(Level l) {
    switch (l) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warn: return "warn";
        case Level::Error: return "error";
    }
    return "?";
}

void vwrite(Level level, const char* fmt, va_list ap) {
    // A sealed copy writes nothing: its lock may have been held by a thread
    // that does not exist in the copy.
    if (isProcessSealed()) return;
    char buf[1024];
    va_list copy;
    // Formatting consumes a va_list, so the first pass works on a copy and leaves ap intact for a
    // second pass.
    va_copy(copy, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    std::string line;
    // The returned length excludes the terminator: 1023 characters fit in the buffer, 1024 do not.
    if (n >= static_cast<int>(sizeof buf)) {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, ap);
        line.resize(static_cast<size_t>(n));
    } else {
        // A negative result means formatting failed; an empty line is still delivered.
        line = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
    // The lock is held while the sink runs and is not recursive, so a sink must not log or call
    // setSink itself.
    std::lock_guard<std::mutex> lock(sinkMutex());
    // Captures see every level; the stderr sink honours the minimum level.
    if (currentSink()) {
        currentSink()(level, line);
    } else if (level >= minLevel()) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    }
}

} // namespace

void write(Level level, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vwrite(level, fmt, ap);
    va_end(ap);
}

#define TOVEL_LOG_FN(name, lvl)          \
    void name(const char* fmt, ...) {    \
        va_list ap;                      \
        va_start(ap, fmt);               \
        vwrite(lvl, fmt, ap);            \
        va_end(ap);                      \
    }
TOVEL_LOG_FN(debug, Level::Debug)
TOVEL_LOG_FN(info, Level::Info)
TOVEL_LOG_FN(warn, Level::Warn)
TOVEL_LOG_FN(error, Level::Error)
#undef TOVEL_LOG_FN

void setMinLevel(Level level) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    minLevel() = level;
}

Sink setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

struct Capture::State {
    mutable std::mutex m;
    std::vector<std::string> lines;
};

Capture::Capture() : state_(new State) {
    State* s = state_;
    previous_ = setSink([s](Level, const std::string& line) {
        std::lock_guard<std::mutex> lock(s->m);
        s->lines.push_back(line);
    });
}

Capture::~Capture() {
    // The sink must go first: setSink waits for a write in progress, and after it no thread can
    // reach the state that is deleted next.
    setSink(std::move(previous_));
    delete state_;
}

std::vector<std::string> Capture::lines() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->lines;
}

// Counts matching lines, not occurrences; an empty text matches every line.
int Capture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(state_->m);
    int n = 0;
    for (auto& l : state_->lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void Capture::clear() {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->lines.clear();
}

} // namespace engine::log
