// What a progress database holds that a later start must never lose: per
// level its lock and best keys and scores, per achievement tier its counter.
// Read with the game's own open path (cipher and pass phrase), after an
// integrity check; the read is a start's read: a journal left by a killed
// writer is rolled back first.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace soak {

struct LevelFacts {
    bool open = false; // islock '0'
    int keynum = 0, timescore = 0, toolscores = 0, killscores = 0;
};

struct SaveSnapshot {
    bool present = false;  // a non-empty file is there
    std::string error;     // why it could not be read, or "" when it was
    std::map<int, LevelFacts> levels;
    std::map<std::string, int> counters; // achievement tier -> counter (bits 0..15)

    bool ok() const { return error.empty(); }
    // Levels won: level L counts when level L + 1 is open.
    int wonLevels() const;
};

// Reads the database at `path`. A missing or empty file is !present and ok.
SaveSnapshot readSave(const std::string& path);

// What `after` lost of `before`: a level closed again, a best that went
// down, a counter that went down, a row that went away. Empty when nothing.
std::vector<std::string> lostSince(const SaveSnapshot& before, const SaveSnapshot& after);

} // namespace soak
