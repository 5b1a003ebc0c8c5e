// The key/value settings store: small typed values kept in one file in the
// writable directory. Absent keys read as 0 / false / "" (or the default
// given). Writes are kept in memory until flush(), which replaces the file
// atomically (temporary file, fsync, rename, directory fsync). The file
// format is described in detail/settings_format.cpp. Safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/detail/settings_format.h"

namespace engine {

class SettingsStore {
public:
    // A store in memory only: flush() keeps nothing and says so once.
    SettingsStore();
    // Reads the file now; a missing file gives an empty store, a corrupt one
    // gives an empty store, one log line, and is kept aside beside it as
    // "<file>.corrupt-N", never overwritten. An empty path means memory only.
    explicit SettingsStore(std::string filePath);

    // A value that does not read as the asked type gives the default. Values
    // read across types by their text: a string "12" reads as int 12, an int
    // as a float, a bool as 1 / 0, and getString gives any value's text.
    int getInt(const std::string& key, int def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool has(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Writes the file when something changed; returns false (and logs) on
    // failure, and always for a store in memory only (logged once). Values
    // that could not be written stay in memory and are written next time.
    bool flush();
    // For tests: called by every flush() that wrote the file, after the write
    // and before the written values are marked clean, without the store's
    // lock held (the hook may set values). Empty to remove.
    void setFlushHook(std::function<void()> hook);
    // The values, for level snapshots: a level reads some of them during
    // play (the tools' strip slots), so a restored level must see what it
    // saw. Putting back values that differ marks the store changed, so the
    // file follows at the next flush; nothing is written here.
    void visitState(StateArchive& a);

    const std::string& path() const { return path_; }
    bool persistent() const { return !path_.empty(); }

private:
    std::string path_;
    mutable std::mutex mutex_;   // guards the members below
    std::mutex flushMutex_;      // one flush at a time
    detail::SettingsMap values_;
    bool dirty_ = false;
    uint64_t generation_ = 0;    // bumped by every change, so a flush knows what it wrote
    bool blocked_ = false;       // the old file could not be read or kept aside: never overwrite it
    bool warnedNoFile_ = false;
    std::function<void()> flushHook_;
    void load();
    void set(const std::string& key, char type, std::string text);
};

// The process-wide store. Until the host calls setSettings() it is a store in
// memory only. Stores replaced by setSettings() stay alive until exit, so a
// reference taken earlier never dangles (they are not flushed again).
SettingsStore& settings();
// Null restores a fresh store in memory only.
void setSettings(std::shared_ptr<SettingsStore> store);

} // namespace engine
