/*
 * Keeps typed settings as text in a map, loads them from one file on construction and writes them
 * back on flush(). Setters change only the map, mark it dirty and bump a generation number;
 * flush() encodes the map under the lock, writes without it, and clears the dirty mark only if the
 * generation is still the same. A file that can be neither read nor moved aside blocks writing for
 * the life of the store. The end of the file holds the process-wide store and those it replaced.
 */
#include "engine/services/settings.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/detail/atomic_file.h"

namespace engine {
namespace {

// Far above anything the game stores; a bigger file is not ours.
constexpr size_t kMaxFileBytes = 16u << 20;

// lstat does not follow links, so a dangling symlink also counts as a taken name.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames a file that could not be read to the first free "<path>.corrupt-N".
// Returns the new name, or "" when it could not be moved.
std::string keepAside(const std::string& path) {
    // rename() would silently replace an existing target, so taken names are skipped: with
    // ".corrupt-1" and ".corrupt-2" present, the file becomes ".corrupt-3". After 1000 taken names
    // it gives up, and load() then blocks writing.
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (exists(aside)) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return "";
    }
    return "";
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {
    if (!path_.empty()) load();
}

// Runs only from the constructor, before another thread can know the store, so it touches the
// members without the lock. Only a file that was too large or failed to decode gets past the
// switch to be moved aside.
void SettingsStore::load() {
    std::string data, error, why;
    switch (detail::readWholeFile(path_, kMaxFileBytes, data, error)) {
        case detail::ReadResult::Missing: return;
        case detail::ReadResult::Error:
            // The file may be intact and merely unreadable now, so it is left in place and flush()
            // is barred from replacing it.
            blocked_ = true;
            log::warn("settings: %s; starting with defaults, and the file will not be overwritten",
                      error.c_str());
            return;
        case detail::ReadResult::TooLarge: why = "larger than " + std::to_string(kMaxFileBytes) + " bytes"; break;
        case detail::ReadResult::Ok:
            if (detail::decodeSettings(data, values_, why)) return;
            break;
    }
    std::string aside = keepAside(path_);
    if (aside.empty()) {
        blocked_ = true;
        log::warn("settings: %s is unreadable (%s) and could not be kept aside; starting with "
                  "defaults, and the file will not be overwritten",
                  path_.c_str(), why.c_str());
    } else {
        log::warn("settings: %s is unreadable (%s); kept aside as %s, starting with defaults",
                  path_.c_str(), why.c_str(), aside.c_str());
    }
}

int SettingsStore::getInt(const std::string& key, int def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // Left unset on purpose: it is read only after the parser has returned true. The same holds in
    // getBool and getFloat.
    int v;
    if (it != values_.end() && detail::parseIntText(it->second.text, v)) return v;
    return def;
}

bool SettingsStore::getBool(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    bool v;
    if (it != values_.end() && detail::parseBoolText(it->second.text, v)) return v;
    return def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    float v;
    if (it != values_.end() && detail::parseFloatText(it->second.text, v)) return v;
    return def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() ? it->second.text : def;
}

bool SettingsStore::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void SettingsStore::set(const std::string& key, char type, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // Writing an equal value leaves the store clean, so the next flush() need not touch the file.
    // The type counts too: setInt of 12 over the string "12" is a change.
    if (it != values_.end() && it->second.type == type && it->second.text == text) return;
    values_[key] = detail::SettingValue{type, std::move(text)};
    dirty_ = true;
    ++generation_;
}

void SettingsStore::setInt(const std::string& key, int value) { set(key, 'i', detail::intText(value)); }
void SettingsStore::setBool(const std::string& key, bool value) { set(key, 'b', detail::boolText(value)); }
void SettingsStore::setFloat(const std::string& key, float value) { set(key, 'f', detail::floatText(value)); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, 's', value); }

void SettingsStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.erase(key) == 0) return;
    dirty_ = true;
    ++generation_;
}

bool SettingsStore::flush() {
    // Held to the end, so an older encoding cannot land on top of a newer one. It is taken before
    // mutex_, and is still held while the hook runs, so the hook must not call flush() on this
    // store.
    std::lock_guard<std::mutex> flushLock(flushMutex_);
    std::string text;
    uint64_t generation;
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (path_.empty()) {
            if (!warnedNoFile_) {
                warnedNoFile_ = true;
                log::warn("settings: no settings file configured; values are kept in memory only");
            }
            return false;
        }
        // Tested before dirty_, so a blocked store reports false even when nothing has changed.
        if (blocked_) {
            log::warn("settings: not writing %s: the file there could not be read or kept aside",
                      path_.c_str());
            return false;
        }
        // With nothing to write, the call succeeds without touching the file or running the hook.
        if (!dirty_) return true;
        text = detail::encodeSettings(values_);
        generation = generation_;
        hook = flushHook_;
    }
    std::string error;
    // mutex_ is free during the write, so getters and setters do not wait for the disk. On failure
    // dirty_ stays set, and the next flush() tries again.
    if (!detail::writeFileAtomically(path_, text, error)) {
        log::warn("settings: %s; the values stay in memory", error.c_str());
        return false;
    }
    if (hook) hook();
    // A change made since the encoding is not in the file: it stays pending.
    std::lock_guard<std::mutex> lock(mutex_);
    // Example: encoded at generation 5, then the hook sets a value and makes it 6; the numbers
    // differ, dirty_ stays true and the next flush() writes that value.
    if (generation_ == generation) dirty_ = false;
    return true;
}

void SettingsStore::setFlushHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    flushHook_ = std::move(hook);
}

namespace {

struct Global {
    std::mutex mutex;
    std::shared_ptr<SettingsStore> current;
    // Holds replaced stores so that references handed out by settings() stay valid.
    std::vector<std::shared_ptr<SettingsStore>> retired;
};

Global& global() {
    static Global g;
    return g;
}

} // namespace

SettingsStore& settings() {
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.mutex);
    if (!g.current) g.current = std::make_shared<SettingsStore>();
    return *g.current;
}

void setSettings(std::shared_ptr<SettingsStore> store) {
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.mutex);
    if (g.current) g.retired.push_back(std::move(g.current));
    g.current = store ? std::move(store) : std::make_shared<SettingsStore>();
}

void SettingsStore::visitState(StateArchive& a) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The archive works on a copy, so values_ and the dirty mark change only when loading brought
    // in something different.
    detail::SettingsMap values = values_;
    a.field("values", values);
    if (a.loading() && values != values_) {
        values_ = std::move(values);
        dirty_ = true;
        ++generation_;
    }
}

} // namespace engine
