/*
 * Turns asset names into file-system paths under one root and reads the files whole. A text read
 * goes through readBytes to fullPath, which checks the name, probes the search folders in order
 * and then the root; the plain helpers at the end do the disk work. The root, the search list and
 * the writable directory share one mutex, held while settings are copied or changed but not during
 * disk access. Folder settings are stored with a trailing '/', so paths are built by plain
 * concatenation.
 */
#include "engine/assets/file_utils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute value counts; a relative or empty one falls through to HOME.
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "tovel/";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return withSlash(home) + ".local/share/tovel/";
    return "tovel-data/";
}

} // namespace

namespace path {

bool isSafeAssetName(std::string_view name) {
    if (name.empty() || isSeparator(name[0])) return false;
    // A NUL would cut the name short once it is passed on as a C string.
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        // Whole components are compared, so "a..b" passes while "a/../b" is refused.
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string folderOf(std::string_view name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

// Splits the joined name at either separator and keeps a stack of components: ".." pops one, while
// "." and empty ones are dropped. From "maps/town.tmx", "../img/t.png" gives "img/t.png", but
// "../../t.png" finds the stack empty and gives "". The parts are views into joined, which must
// stay unchanged until out is built.
std::string joinRelative(std::string_view baseAsset, std::string_view relative) {
    if (relative.empty() || isSeparator(relative[0]) || relative.find('\0') != std::string_view::npos) return {};
    std::string joined = folderOf(baseAsset);
    joined.append(relative);
    std::vector<std::string_view> parts;
    std::string_view rest(joined);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return {}; // would climb above the root
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out.append(parts[i]);
    }
    return out;
}

std::string resolveRelative(std::string_view baseAsset, std::string_view relative) {
    std::string out = joinRelative(baseAsset, relative);
    if (out.empty())
        log::warn("files: refused path '%.*s' beside '%.*s' (outside the asset root)",
                  static_cast<int>(relative.size()), relative.data(), static_cast<int>(baseAsset.size()),
                  baseAsset.data());
    return out;
}

} // namespace path

FileUtils::FileUtils() : root_("./") {}

void FileUtils::setAssetRoot(const std::string& dir) {
    std::lock_guard lock(mutex_);
    root_ = withSlash(dir.empty() ? std::string(".") : dir);
}

std::string FileUtils::assetRoot() const {
    std::lock_guard lock(mutex_);
    return root_;
}

void FileUtils::addSearchPath(const std::string& subfolder) {
    if (!path::isSafeAssetName(subfolder)) {
        log::warn("files: refused search path '%s'", subfolder.c_str());
        return;
    }
    std::string sp = withSlash(subfolder);
    std::lock_guard lock(mutex_);
    // The slash is added before comparing, so "ui" and "ui/" count as one entry.
    for (auto& s : searchPaths_)
        if (s == sp) return;
    searchPaths_.push_back(sp);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& subfolders) {
    {
        // This lock must end before addSearchPath takes the same mutex, which is not recursive.
        std::lock_guard lock(mutex_);
        searchPaths_.clear();
    }
    for (auto& s : subfolders) addSearchPath(s);
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::writablePath() const {
    std::string dir;
    {
        std::lock_guard lock(mutex_);
        if (writable_.empty()) writable_ = defaultWritablePath();
        dir = writable_;
    }
    std::error_code ec;
    // Runs on every call. An existing directory is no error, and after a failure the path is still
    // returned.
    fs::create_directories(dir, ec);
    if (ec) log::warn("files: cannot create writable directory '%s': %s", dir.c_str(), ec.message().c_str());
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writable_ = dir.empty() ? std::string() : withSlash(dir);
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (!path::isSafeAssetName(name)) {
        log::warn("files: refused asset name '%s' (outside the asset root)", name.c_str());
        return {};
    }
    std::string root;
    std::vector<std::string> search;
    {
        // Works on copies so that the mutex is not held while the disk is probed.
        std::lock_guard lock(mutex_);
        root = root_;
        search = searchPaths_;
    }
    for (auto& sp : search) {
        std::string candidate = root + sp + name;
        if (fileExists(candidate)) return candidate;
    }
    std::string candidate = root + name;
    return fileExists(candidate) ? candidate : std::string();
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name) const {
    // Checked here as well as in fullPath, so a refused name gets one "refused" line and no
    // "missing" line after it.
    if (!path::isSafeAssetName(name)) {
        log::warn("files: refused asset name '%s' (outside the asset root)", name.c_str());
        return std::nullopt;
    }
    std::string full = fullPath(name);
    if (full.empty()) {
        log::warn("files: missing asset '%s'", name.c_str());
        return std::nullopt;
    }
    auto bytes = readFile(full);
    if (!bytes) log::warn("files: cannot read '%s'", full.c_str());
    return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

FileUtils& files() {
    static FileUtils instance;
    return instance;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& fsPath) {
    std::FILE* f = std::fopen(fsPath.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose. An empty file gives an empty vector, not nullopt.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

bool fileExists(const std::string& fsPath) {
    // With an error code the query does not throw; a failure, like a directory, counts as no file.
    std::error_code ec;
    return fs::is_regular_file(fsPath, ec);
}

} // namespace engine
