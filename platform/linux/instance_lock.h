// The single-instance mark: a lock file per user and display, held with flock until the process ends.
#pragma once

#include <string>
#include <string_view>

namespace plat::linux_process {

// "yokai1-<display>.lock" with the display name reduced to letters, digits, '.', '-' and '_' and its
// screen number dropped (":0" and ":0.0" are one display).
std::string LockFileName(std::string_view display);

// A directory only this user can use: `preferred` when it is one, else <tmp>/yokai1-<uid>, made if missing.
// Empty, with a line on stderr, when neither is safe.
std::string LockDirectory(const char* preferred, const char* tmp);

enum class LockResult { taken, heldByAnother, failed };
// Takes the lock on `path` for the rest of the process (the descriptor stays open, closed on exec).
// A real error is reported on stderr and gives `failed`.
LockResult TakeLock(const std::string& path);

}  // namespace plat::linux_process
