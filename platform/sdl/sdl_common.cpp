#include "platform/sdl/sdl_common.h"

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace plat {
std::span<const std::uint8_t> IconBytes();
}

namespace plat::sdl {

void InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
    // Our windows show software images. Left to itself SDL backs a window surface with a GL renderer and,
    // to get one, destroys the window it has just mapped and makes it anew: a flash, and the hidden
    // pointer lost with the first window. It also keeps a GL stack out of the saver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) EndProgram();
}

void ApplyCursor(int count) {
    SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    // SDL puts the hidden pointer only on windows that exist when it is hidden; a window made later kept the
    // visible one until the pointer next entered it. Setting the cursor again reaches every window.
    SDL_SetCursor(nullptr);
}

namespace {
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
}  // namespace

// The icon is one 32x32 image of 16 colours: a 4-bit picture and a 1-bit transparency mask, bottom-up.
void SetProgramIcon(SDL_Window* window) {
    const std::span<const std::uint8_t> ico = IconBytes();
    constexpr int kSide = 32;
    constexpr std::size_t kInfo = 40, kPalette = 16 * 4, kXorRow = kSide / 2, kAndRow = 4;
    if (ico.size() < 6 + 16) return;
    const std::size_t at = U32(ico, 6 + 12);
    if (at > ico.size() || ico.size() - at < kInfo + kPalette + kSide * (kXorRow + kAndRow)) return;
    if (U32(ico, at) != kInfo || ico[at + 14] != 4) return;
    const std::size_t palette = at + kInfo, xorBits = palette + kPalette, andBits = xorBits + kSide * kXorRow;
    std::vector<std::uint32_t> argb(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        const int row = kSide - 1 - y;
        for (int x = 0; x < kSide; ++x) {
            const std::uint8_t pair = ico[xorBits + row * kXorRow + x / 2];
            const int index = (x % 2 == 0) ? pair >> 4 : pair & 0x0F;
            const std::size_t c = palette + 4 * std::size_t(index);
            const bool clear = (ico[andBits + row * kAndRow + x / 8] >> (7 - x % 8)) & 1;
            argb[y * kSide + x] = (clear ? 0u : 0xFF000000u) | (ico[c + 2] << 16) | (ico[c + 1] << 8) | ico[c];
        }
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace plat::sdl
