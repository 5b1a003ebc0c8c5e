// The hint's search in a sealed copy of the process (design in the header).
//
// Why the copy is made from the main-thread queue: a task of the queue runs
// at the start of a frame, after the clock moved and before input, actions
// and updates, so the level is between two frames (its clock is one frame
// on, as for a level that was frozen for that frame: the caller freezes the
// level while the search runs anyway).
//
// What the child must not do: take a lock that another thread of the parent
// may have held at the moment of the copy (those threads do not exist in the
// child, so the lock would never be released), or wait for their work. The
// seal keeps the log, the write path, HTTP and the database from their
// locks; the main-thread queue starts afresh in the child, without the
// original's tasks and background work (the solver waits for background
// work before each frame). A child stuck anyway is killed at the deadline
// like any late one.
#include "game/overlays/hint_search.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/process_seal.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"

namespace {

struct SearchState {
    bool searching = false;
    uint64_t generation = 0;
    std::function<void()> prepare;
    std::function<void(const HintAnswer&)> done;
    HintSolver solver;
    double budgetSeconds = kHintBudgetSeconds;
    int deadlineMs = kHintDeadlineMs;
};

// Main thread only.
SearchState& state() {
    static SearchState* s = new SearchState; // a worker may still post at exit
    return *s;
}

HintSolver& defaultSolver() {
    static HintSolver* solver = new HintSolver;
    return *solver;
}

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The child: seal, undo the wait's changes, search, answer, leave.
[[noreturn]] void runCopy(int answerFd, pid_t parent) {
    engine::sealProcess();
#ifdef __linux__
    // The copy goes with the game, whatever happens to the game.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
#else
    (void)parent;
#endif
    engine::mainQueue().resetInForkedChild();
    engine::Director& director = engine::director();
    director.setRenderer(nullptr); // draws into nothing, never the window's device
    director.input().clear();      // the original's input is the original's
    // The search plays many frames in a moment and goes back with every
    // restore, so the copy needs a clock that moves by the frame and is put
    // back with the level. A host on the system clock (the phone's) gets a
    // virtual one from now in the copy; the desktop and headless hosts
    // already run on one.
    if (!dynamic_cast<engine::VirtualClock*>(&engine::clock())) {
        auto clock = std::make_shared<engine::VirtualClock>(engine::clock().timeOfDay());
        clock->followMachineTimeZone(true);
        engine::setClock(std::move(clock));
    }
    SearchState& s = state();
    if (s.prepare) s.prepare();
    HintSolver solver = s.solver ? s.solver : defaultSolver();
    HintAnswer answer;
    if (solver) answer = solver(s.budgetSeconds);
    writeAll(answerFd, formatHintAnswer(answer) + "\n");
    _exit(0);
}

} // namespace

std::string formatHintAnswer(const HintAnswer& answer) {
    if (!answer.found) return "none";
    if (answer.action.empty()) return "win";
    return "win " + std::to_string(answer.delay) + " " + answer.action;
}

bool parseHintAnswer(const std::string& line, HintAnswer& answer) {
    answer = HintAnswer{};
    if (line == "none") return true;
    if (line == "win") {
        answer.found = true;
        return true;
    }
    if (line.rfind("win ", 0) == 0) {
        const char* text = line.c_str() + 4;
        char* end = nullptr;
        errno = 0;
        unsigned long long delay = std::strtoull(text, &end, 10);
        bool printable = true;
        for (char c : line) printable = printable && c >= 0x20 && c < 0x7f;
        if (end != text && *text >= '0' && *text <= '9' && errno == 0 && *end == ' ' && end[1] != '\0' && printable) {
            answer.found = true;
            answer.delay = delay;
            answer.action = end + 1;
            return true;
        }
    }
    engine::log::warn("hint: unreadable answer from the search: \"%.60s\"", line.c_str());
    return false;
}

bool isHintSearching() { return state().searching; }

void setDefaultHintSolver(HintSolver solver) { defaultSolver() = std::move(solver); }

void setHintSolver(HintSolver solver) { state().solver = std::move(solver); }

void setHintLimits(double budgetSeconds, int deadlineMs) {
    state().budgetSeconds = budgetSeconds > 0 ? budgetSeconds : kHintBudgetSeconds;
    state().deadlineMs = deadlineMs > 0 ? deadlineMs : kHintDeadlineMs;
}

namespace {

// The worker: the child's line, or nothing once the deadline passed; then
// the child is gone for good (killed if still there, and reaped).
std::string awaitAnswer(pid_t child, int fd, std::chrono::steady_clock::time_point deadline, int deadlineMs) {
    std::string text;
    char buf[512];
    while (text.find('\n') == std::string::npos && text.size() < 4096) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the child closed the pipe: it ended
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    const bool complete = text.find('\n') != std::string::npos;
    // A child that answered is leaving anyway; one that did not is late.
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete) {
        engine::log::info("hint: no answer from the search within %d ms", deadlineMs);
        return "none";
    }
    return text.substr(0, text.find('\n'));
}

// Ends the search on the main thread with the answer line.
void finish(uint64_t generation, const std::string& line) {
    SearchState& s = state();
    if (!s.searching || s.generation != generation) return;
    HintAnswer answer;
    parseHintAnswer(line, answer);
    s.searching = false;
    s.prepare = nullptr;
    auto done = std::move(s.done);
    s.done = nullptr;
    if (done) done(answer);
}

// Makes the copy (main thread, at the start of a frame) and hands the
// waiting to a worker thread.
void makeCopy(uint64_t generation) {
    SearchState& s = state();
    if (!s.searching || s.generation != generation) return;
    int fds[2];
    if (::pipe(fds) != 0) {
        engine::log::error("hint: no pipe for the search: %s", std::strerror(errno));
        finish(generation, "none");
        return;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    const pid_t parent = ::getpid();
    const int deadlineMs = s.deadlineMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        runCopy(fds[1], parent);
    }
    ::close(fds[1]);
    if (child < 0) {
        engine::log::error("hint: cannot copy the game for the search: %s", std::strerror(errno));
        ::close(fds[0]);
        finish(generation, "none");
        return;
    }
    engine::TaskQueue& queue = engine::mainQueue();
    queue.beginBackgroundWork();
    try {
        std::thread([child, fd = fds[0], deadline, deadlineMs, generation, &queue] {
            std::string line = awaitAnswer(child, fd, deadline, deadlineMs);
            queue.post([generation, line] { finish(generation, line); });
            queue.endBackgroundWork();
        }).detach();
    } catch (const std::system_error& e) {
        engine::log::error("hint: cannot start the search's waiting thread: %s", e.what());
        queue.endBackgroundWork();
        finish(generation, awaitAnswer(child, fds[0], deadline, deadlineMs));
    }
}

} // namespace

bool startHintSearch(std::function<void()> prepare, std::function<void(const HintAnswer&)> done) {
    SearchState& s = state();
    // A copy that searches makes no copies of its own.
    if (s.searching || engine::isProcessSealed()) return false;
    s.searching = true;
    const uint64_t generation = ++s.generation;
    s.prepare = std::move(prepare);
    s.done = std::move(done);
    engine::mainQueue().post([generation] { makeCopy(generation); });
    return true;
}
