// Asset files and the writable directory. Asset names are relative to the
// asset root; search paths are subfolders of the root tried in order before
// the root itself. Names that come from data files never reach outside the
// root: an absolute name or a ".." component is refused with a log line.
// Configure at launch (before other threads read files); reading is safe from
// any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    FileUtils();

    // The folder asset names are resolved against (default: the working directory).
    void setAssetRoot(const std::string& dir);
    std::string assetRoot() const;

    // A subfolder of the asset root, tried before the root; earlier ones first.
    // Adding one already present does nothing. An unsafe name is refused.
    void addSearchPath(const std::string& subfolder);
    void setSearchPaths(const std::vector<std::string>& subfolders);
    std::vector<std::string> searchPaths() const;

    // The directory for saves and settings, ending in '/', created on demand.
    // Default: $XDG_DATA_HOME/tovel/, else ~/.local/share/tovel/.
    std::string writablePath() const;
    void setWritablePath(const std::string& dir);

    // Full file-system path of an existing asset, "" when missing or refused
    // (refusal logs; a plain miss does not).
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    // The whole asset, nullopt (and one log line) when missing or unreadable.
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::string writable_;
};

// The process-wide file utilities.
FileUtils& files();

namespace path {

// True when the name is relative and has no ".." component (no log).
bool isSafeAssetName(std::string_view name);
// The folder part of an asset name with its trailing '/', "" at the root.
std::string folderOf(std::string_view name);
// A name written relative to another asset (a tileset image beside its .tsx,
// a sheet's texture beside its plist), normalised ("a/b/../c" -> "a/c").
// "" and one log line when it is absolute or would climb above the root.
std::string resolveRelative(std::string_view baseAsset, std::string_view relative);
// The same without the log line, for readers that report the failure in their own line.
std::string joinRelative(std::string_view baseAsset, std::string_view relative);

} // namespace path

// Plain file-system helpers (no asset rules): the writable directory, tools.
std::optional<std::vector<uint8_t>> readFile(const std::string& fsPath);
bool fileExists(const std::string& fsPath);

} // namespace engine
