// The armature cache: armature files (ARMATURE_FORMAT.md) by file name.
//
// addArmatureFileAsync reads and parses the file on a thread of its own and
// hands the result back through the main-thread task queue: there the data
// enters the cache, its pictures are loaded into the texture cache one task
// at a time, and the progress callback hears the share done after each
// (the last call says 1). A missing or malformed file gives one log line and
// a single callback with 1, so whoever waits for the load goes on.
// Main thread only, except the loading thread's file read.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/assets/armature_data.h"

namespace engine {

class ArmatureCache {
public:
    using Progress = std::function<void(float percent)>;

    // Reads the file now; false (one log line) when missing or malformed.
    bool addArmatureFile(const std::string& file);
    void addArmatureFileAsync(const std::string& file, Progress progress);

    // By file name ("tovelshop_1/tovelbutterfly.ExportJson") or by the
    // armature's own name ("tovelbutterfly"); null when not loaded.
    ArmatureData* find(const std::string& fileOrName) const;
    void add(const std::string& file, RefPtr<ArmatureData> data);
    void clear() { byFile_.clear(); }
    size_t size() const { return byFile_.size(); }

private:
    std::map<std::string, RefPtr<ArmatureData>> byFile_;
};

ArmatureCache& armatures();

} // namespace engine
