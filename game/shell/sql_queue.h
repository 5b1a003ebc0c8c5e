// The SQL write queue's shared state. Requests append to `presqlarray` under
// `mutex`; the writer thread moves them into `sqlarray` and executes them.
// Use the functions of game/store/write_path.h, not these directly.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Never destroyed: the writer thread may still be running while the process
// exits.
extern std::vector<std::string>& presqlarray; // waiting; guarded by `mutex`
extern std::vector<std::string>& sqlarray;    // being executed; writer thread only
extern std::mutex& mutex;
extern std::condition_variable& sqlwake;      // wakes the writer; waits on `mutex`
