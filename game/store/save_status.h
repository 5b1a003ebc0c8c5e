// Whether progress reaches its file. The loader and the write path report
// every save that fails here, from whatever thread they run on; a host asks
// on its main thread and tells the player. Nothing here touches nodes or
// posts work: a host that wants to know polls firstSaveProblem().
#pragma once

#include <optional>
#include <string>

namespace store {

struct SaveProblem {
    std::string cause; // what failed, in words: "attempt to write a readonly database"
    std::string path;  // the file progress would go to
};

// Records that progress could not be saved to `path`. The first report of a
// cause writes one error line; later reports of the same cause are only
// counted, so a failing disk does not flood the log. Any thread.
void reportSaveProblem(const std::string& cause, const std::string& path);

// The first problem recorded since start (or clearSaveProblems), if any.
// Any thread; cheap when there is none.
std::optional<SaveProblem> firstSaveProblem();

// Every report counted, repeats included.
unsigned long long saveProblemCount();

// Forgets every problem and cause (a test starting afresh).
void clearSaveProblems();

} // namespace store
