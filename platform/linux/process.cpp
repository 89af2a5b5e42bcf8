// The process on Linux: the previous-instance mark, the argument text and the immediate end.
#include "platform/linux/process.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace plat {

namespace {
std::string g_arguments;
}

void linux_process::SetArguments(int argc, char** argv) {
    g_arguments.clear();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) g_arguments += ' ';
        g_arguments += argv[i];
    }
}

const std::string& ArgumentText() { return g_arguments; }

// A per-user name in the abstract socket namespace: no file is written, and the kernel frees the name
// the moment the holder ends, however it ends.
bool PrevInstance() {
    static const bool previous = [] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string name = "yokai1-screensaver-" + std::to_string(getuid());
        std::memcpy(addr.sun_path + 1, name.data(), name.size());  // leading NUL: abstract namespace
        const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) return false;  // held until we end
        close(fd);
        return true;
    }();
    return previous;
}

}  // namespace plat
