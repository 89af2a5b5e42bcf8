#pragma once

#include <string>

namespace plat::linux_process {
// Keeps the program's arguments for ArgumentText: joined by single blanks, nothing trimmed.
void SetArguments(int argc, char** argv);
// Replaces the argument text (the preview command lines run as "/s").
void SetArgumentText(std::string text);
}  // namespace plat::linux_process
