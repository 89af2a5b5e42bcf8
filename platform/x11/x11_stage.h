#pragma once

#include <cstdint>

namespace plat::x11 {
// The animation draws into this existing window (the preview command lines) instead of making its own.
void DrawInto(std::uint32_t window);
}  // namespace plat::x11
