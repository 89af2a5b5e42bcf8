// The process on Linux: the previous-instance mark, the argument text and the immediate end.
#include "platform/linux/process.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/linux/instance_lock.h"
#include "platform/platform.h"

namespace plat {

namespace {
std::string g_arguments;
}

void linux_process::SetArgumentText(std::string text) { g_arguments = std::move(text); }

void linux_process::SetArguments(int argc, char** argv) {
    g_arguments.clear();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) g_arguments += ' ';
        g_arguments += argv[i];
    }
}

const std::string& ArgumentText() { return g_arguments; }

// One lock file per user and display, in a directory no other user can enter.
bool PrevInstance() {
    static const bool previous = [] {
        const char* display = std::getenv("DISPLAY");
        const std::string dir = linux_process::LockDirectory(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"));
        if (dir.empty()) return false;
        const std::string path = dir + "/" + linux_process::LockFileName(display != nullptr ? display : "");
        return linux_process::TakeLock(path) == linux_process::LockResult::heldByAnother;
    }();
    return previous;
}

[[noreturn]] void EndProgram() { std::_Exit(0); }

}  // namespace plat
