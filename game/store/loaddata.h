// The progress loader: opens "tovel.db" in the writable directory (or
// creates it) at start and copies the stored values into sGlobal.
#pragma once

#include <atomic>

// The start scene's load percentage, raised by the loader as it goes (and by
// the start scene's own later steps). Safe to read from another thread.
struct LoadProgress {
    std::atomic<float> percent{0.0f};
    void add(float p) { percent.fetch_add(p); }
};

// Thread entry, run once per process (the start scene runs it on a thread of
// its own; the level boot path runs it to completion first). Three starts:
//  - no file, no asset copy: create and seed the database (all or nothing);
//  - no file, the asset "tovel.db": copy it, keep the defaults in memory;
//  - a file: open it and load money, tools, the challenge flag, shown tips,
//    the login-reward day due and every achievement counter.
// A file of 0 bytes holds no progress and counts as no file. A file that
// cannot be opened or decrypted, or lacks one of the game's tables, is
// logged once and left exactly as it is; the game runs on its in-memory
// values (nothing is written). That, a file that cannot be created and a
// read-only file are reported as save problems (game/store/save_status.h).
// Runs once per process: with the database already open it only logs.
// Its very last action advances StartScene_loadprocess by one.
// `progress` may be null.
void loaddata(LoadProgress* progress);

// Queues the seed row of one achievement tier through the primary buffer
// and the write queue. Main thread only (it formats into sGlobal::sqlstr).
void iniachievement(const char* name);

// Today's login reward from the stored row, as the loader computes it: the
// day after the one last taken (times + 1, at most 8) when the stored day of
// the month differs from today's, else -1 (nothing due).
int loginRewardDue(const char* times, const char* date, int today);
