/*
 * Reads whole files under a size limit and replaces files by way of a temporary one. Both
 * directions loop over the system calls, since one call may move only part of the data or be
 * interrupted by a signal. The writer goes through its steps in a fixed order (write, sync, close,
 * rename, directory sync), and the first failure supplies the error text.
 */
#include "engine/services/detail/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::detail {
namespace {

std::string errnoText(const char* what, const std::string& path) {
    // Reads errno, so call it before close or unlink, which may overwrite it.
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // May take fewer bytes than asked: with 10 left and 4 written, p moves on by 4 and 6
        // remain for the next round.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

ReadResult readWholeFile(const std::string& path, size_t maxBytes, std::string& data,
                         std::string& error) {
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing and TooLarge leave error as it was; callers must go by the result, not by the
        // text.
        if (errno == ENOENT) return ReadResult::Missing;
        error = errnoText("cannot open", path);
        return ReadResult::Error;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        return ReadResult::Error;
    }
    // Turns big files away before reading any of them; a size of exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    char buf[16384];
    // Reads to the end of the file instead of trusting st_size. The limit is tested before each
    // append, so data never exceeds maxBytes.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("cannot read", path);
            ::close(fd);
            data.clear();
            return ReadResult::Error;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) { // grew while we read
            ::close(fd);
            data.clear();
            return ReadResult::TooLarge;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error) {
    namespace fs = std::filesystem;
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save.dat" has an empty parent, which could not be opened for the
    // directory sync.
    if (parent.empty()) parent = ".";
    std::error_code ec;
    fs::create_directories(parent, ec); // an existing directory is fine; open reports the rest

    const std::string tmp = temporaryPathFor(path);
    // O_TRUNC empties a temporary file left by an interrupted run. The name is fixed for each
    // path, so two writers must not save the same path at once.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errnoText("cannot create", tmp);
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) error = errnoText("cannot write", tmp);
    // Must come before the rename, or a crash could leave the final name on data that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = errnoText("cannot sync", tmp);
        ok = false;
    }
    // Closes after a failed write or sync too, but then keeps the earlier error text.
    if (::close(fd) != 0 && ok) {
        error = errnoText("cannot close", tmp);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = errnoText("cannot rename over", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is only durable once the directory entry is on disk.
    int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so false means its durability is unconfirmed, not
    // that the old content remains.
    if (dfd < 0) {
        error = errnoText("cannot open directory", parent.string());
        return false;
    }
    int rc = ::fsync(dfd);
    // Saved because close may change errno; it is put back below for errnoText.
    int syncErr = errno;
    ::close(dfd);
    if (rc != 0 && syncErr != EINVAL) { // some file systems cannot sync directories
        errno = syncErr;
        error = errnoText("cannot sync directory", parent.string());
        return false;
    }
    return true;
}

} // namespace engine::detail
