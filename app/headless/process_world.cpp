/*
 * Keeps each solver state as a list of moves in paths_ and plays a move by sending it as text to a
 * forked holder and reading the outcome back. play looks up the path, holderOf finds or forks the
 * process, and the text helpers carry moves one way and outcomes the other. A request is answered
 * before the next is sent, so messages need no ids. A failed exchange comes back as an outcome of
 * Lost.
 */
#include "app/headless/process_world.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace headless {
namespace {

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // A pipe may take only part of the data at once, so the loop goes on from what is done.
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, char* into, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, into + done, size - done);
        // Zero means the other end has closed; it counts as failure, which is how a holder's
        // request loop ends.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A message: its length as 8 bytes, then its text.
bool sendMessage(int fd, const std::string& text) {
    uint64_t size = text.size();
    return writeAll(fd, std::string(reinterpret_cast<const char*>(&size), sizeof size)) && writeAll(fd, text);
}

bool receiveMessage(int fd, std::string& text) {
    uint64_t size = 0;
    // A length above 1 GiB is refused before any memory is set aside for it.
    if (!readAll(fd, reinterpret_cast<char*>(&size), sizeof size) || size > (1u << 30)) return false;
    text.assign(size, '\0');
    return readAll(fd, text.data(), size);
}

std::string moveText(const SolverMove& m) {
    char text[160];
    // %a writes the floats in hexadecimal, so strtof gets back exactly the same value and the
    // replay does not drift. Fields are split at whitespace, so an empty name travels as "-".
    std::snprintf(text, sizeof text, "%d %a %a %s", static_cast<int>(m.kind), m.x, m.y, m.name.empty() ? "-" : m.name.c_str());
    return text;
}

SolverMove readMove(std::istream& in) {
    SolverMove m;
    int kind = 0;
    std::string x, y, name;
    in >> kind >> x >> y >> name;
    m.kind = static_cast<SolverMove::Kind>(kind);
    m.x = std::strtof(x.c_str(), nullptr);
    m.y = std::strtof(y.c_str(), nullptr);
    m.name = name == "-" ? "" : name;
    return m;
}

std::string outcomeText(const SolverOutcome& o) {
    std::ostringstream s;
    s << static_cast<int>(o.end) << " " << o.frames << " " << o.progress << " " << o.toGo << " " << o.moves.size() << "\n";
    s << o.key << "\n";
    for (const SolverMove& m : o.moves) s << moveText(m) << "\n";
    return s.str();
}

SolverOutcome readOutcome(const std::string& text) {
    std::istringstream s(text);
    SolverOutcome o;
    int end = 0;
    size_t moves = 0;
    s >> end >> o.frames >> o.progress >> o.toGo >> moves;
    o.end = static_cast<SolverOutcome::End>(end);
    // Skips the newline after the move count; without this getline would stop at once and leave
    // the key empty.
    s.ignore(1);
    std::getline(s, o.key);
    for (size_t i = 0; i < moves; ++i) o.moves.push_back(readMove(s));
    return o;
}

} // namespace

ProcessWorld::~ProcessWorld() {
    for (Holder& h : holders_) stop(h);
}

SolverOutcome ProcessWorld::begin() {
    // State 0 is the start itself, reached by no moves.
    paths_[0] = {};
    return driver_.observe();
}

void ProcessWorld::stop(Holder& h) {
    // The guard matters: kill with the default pid of -1 would signal every process it may.
    // waitpid then reaps the holder so that no zombie is left.
    if (h.pid > 0) {
        close(h.toHolder);
        close(h.fromHolder);
        kill(h.pid, SIGKILL);
        waitpid(h.pid, nullptr, 0);
    }
    h = Holder{};
}

ProcessWorld::Holder* ProcessWorld::holderOf(int state) {
    for (Holder& h : holders_)
        if (h.state == state) {
            h.used = ++uses_;
            return &h;
        }
    Holder* slot = nullptr;
    if (holders_.size() < kHolders) {
        holders_.emplace_back();
        slot = &holders_.back();
    } else {
        // Evicts the lowest use count: with counts 3 to 10 the holder at 3 goes. A stopped holder
        // has count 0, so its slot is taken first.
        slot = &holders_.front();
        for (Holder& h : holders_)
            if (h.used < slot->used) slot = &h;
        stop(*slot);
    }
    int down[2], up[2];
    if (pipe(down) != 0) return nullptr;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return nullptr;
    }
    // Empties the stdio buffers, so that a child cannot print inherited output a second time.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
        // The holder must drop its own write end, or it would itself keep the request pipe from
        // reaching its end.
        close(down[1]);
        close(up[0]);
        for (const SolverMove& m : paths_[state]) driver_.play(m);
        // One copy per move asked for; it answers and ends.
        for (std::string request; receiveMessage(down[0], request);) {
            pid_t copy = fork();
            if (copy == 0) {
                std::istringstream in(request);
                SolverOutcome o = driver_.play(readMove(in));
                sendMessage(up[1], outcomeText(o));
                _exit(0);
            }
            int status = 0;
            if (copy > 0) waitpid(copy, &status, 0);
            // A copy that crashed sent no complete answer, so the holder replies Lost in its place
            // and play does not wait forever.
            if (copy < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                SolverOutcome failed;
                failed.end = SolverOutcome::End::Lost;
                sendMessage(up[1], outcomeText(failed));
            }
        }
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    slot->pid = pid;
    slot->state = state;
    slot->toHolder = down[1];
    slot->fromHolder = up[0];
    slot->used = ++uses_;
    return slot;
}

SolverOutcome ProcessWorld::play(int from, const SolverMove& move, int to) {
    SolverOutcome failed;
    failed.end = SolverOutcome::End::Lost;
    auto path = paths_.find(from);
    if (path == paths_.end()) return failed;
    std::vector<SolverMove> next = path->second;
    next.push_back(move);
    Holder* h = holderOf(from);
    if (!h) return failed;
    std::string answer;
    if (!sendMessage(h->toHolder, moveText(move)) || !receiveMessage(h->fromHolder, answer)) {
        engine::log::warn("solve: a copy of the level did not answer");
        stop(*h);
        return failed;
    }
    SolverOutcome o = readOutcome(answer);
    if (std::getenv("TOVEL_SOLVE_TRACE"))
        std::fprintf(stderr, "play %d -> %d: %s => end %d frames %llu progress %d togo %.0f moves %zu key %.80s\n", from, to,
                     move.action().c_str(), static_cast<int>(o.end), static_cast<unsigned long long>(o.frames), o.progress, o.toGo,
                     o.moves.size(), o.key.c_str());
    // Only a state still going gets a path; playing from an ended one finds none and returns Lost.
    if (o.end == SolverOutcome::End::Going) paths_[to] = std::move(next);
    return o;
}

void ProcessWorld::forget(int id) {
    // The start's path stays, since every other state is built from it; its holder is still
    // stopped.
    if (id != 0) paths_.erase(id);
    for (Holder& h : holders_)
        if (h.state == id) stop(h);
}

} // namespace headless
