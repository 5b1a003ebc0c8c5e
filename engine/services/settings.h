// The key/value settings store: small typed values kept in one file in the
// writable directory. Absent keys read as 0 / false / "" (or the default
// given). Writes are kept in memory until flush(), which replaces the file
// atomically (temporary file, fsync, rename).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class SettingsStore {
public:
    // Reads the file now; a missing file gives an empty store, a corrupt one
    // gives an empty store, one log line, and is kept aside beside it.
    explicit SettingsStore(std::string filePath);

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

    // Writes the file when something changed; returns false (and logs) on failure.
    bool flush();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_; // typed text form, see settings.cpp
    bool dirty_ = false;
    void load();
};

// The process-wide store; configured by the host (or the first call opens
// "settings.ini" in the writable directory).
SettingsStore& settings();
void setSettings(std::shared_ptr<SettingsStore> store);

} // namespace engine
