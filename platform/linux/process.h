#pragma once

namespace plat::linux_process {
// Keeps the program's arguments for ArgumentText: joined by single blanks, nothing trimmed.
void SetArguments(int argc, char** argv);
}  // namespace plat::linux_process
