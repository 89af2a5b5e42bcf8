/*
 * Provides the parts of a per-display single-instance lock: a file name taken from the display
 * string, a directory only the current user can reach, and a non-blocking exclusive flock.
 * Failures print to stderr and come back as an empty directory or LockResult::failed; a lock held
 * elsewhere comes back as heldByAnother.
 */
#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat::linux_process {

std::string LockFileName(std::string_view display) {
    // The screen number after the last colon names a screen of the same display.
    const std::size_t colon = display.rfind(':');
    if (colon != std::string_view::npos) {
        // Only a dot after the colon is cut, so ':0.1' and ':0' give the same name while a dot in
        // a host name stays.
        const std::size_t dot = display.find('.', colon);
        if (dot != std::string_view::npos) display = display.substr(0, dot);
    }
    std::string name = "yokai1-";
    for (char c : display) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-';
        // Any other character becomes '_': "host/x:0" gives yokai1-host_x_0.lock.
        name += plain ? c : '_';
    }
    return name + ".lock";
}

namespace {

// Ours, a real directory, and closed to everyone else: no other user can put or hold a file there.
bool Private(const std::string& dir) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a directory fails S_ISDIR; the 077 test
    // allows no group or other permission bits.
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string LockDirectory(const char* preferred, const char* tmp) {
    if (preferred != nullptr && preferred[0] == '/') {
        if (Private(preferred)) return preferred;
        std::fprintf(stderr, "yokai1: %s is not a private directory of this user; using one of its own\n",
                     preferred);
    }
    const std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    const std::string dir = base + "/yokai1-" + std::to_string(geteuid());
    // EEXIST is accepted because the directory may already exist; Private then decides whether it
    // can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "yokai1: cannot make %s: %s; starting without the single-instance lock\n", dir.c_str(),
                     std::strerror(errno));
        return {};
    }
    if (!Private(dir)) {
        std::fprintf(stderr,
                     "yokai1: %s is not a private directory of this user; starting without the single-instance "
                     "lock\n",
                     dir.c_str());
        return {};
    }
    return dir;
}

LockResult TakeLock(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link as the last path component, and O_CLOEXEC keeps the
    // descriptor from child programs.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "yokai1: cannot open %s: %s; starting without the single-instance lock\n", path.c_str(),
                     std::strerror(errno));
        return LockResult::failed;
    }
    int rc;
    // Retried only after a signal interrupts the call; LOCK_NB makes a held lock fail at once
    // instead of waiting.
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return LockResult::taken;  // held until the process ends
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return LockResult::heldByAnother;
    std::fprintf(stderr, "yokai1: cannot lock %s: %s; starting without the single-instance lock\n", path.c_str(),
                 std::strerror(error));
    return LockResult::failed;
}

}  // namespace plat::linux_process
