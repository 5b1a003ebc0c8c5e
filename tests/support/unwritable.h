// Tests of saves that cannot be written make a file or folder unwritable for
// this process, root included: the permission bits and, beside them, the
// file system's immutable flag (which root cannot write past either).
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testsupport {

inline void setUnwritable(const std::string& path, bool on) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    bool folder = S_ISDIR(st.st_mode);
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    ::chmod(path.c_str(), on ? (folder ? 0500 : 0400) : (folder ? 0700 : 0600));
}

// Whether this process can still write the file, or create a file in the folder.
inline bool isWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    bool folder = S_ISDIR(st.st_mode);
    std::string probe = folder ? path + "/.probe" : path;
    int fd = ::open(probe.c_str(), folder ? (O_WRONLY | O_CREAT | O_EXCL) : O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    if (folder) ::unlink(probe.c_str());
    return true;
}

} // namespace testsupport
