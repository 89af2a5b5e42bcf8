// The stage's placement arithmetic, in a file of its own: the platform layers use it too, and it needs
// nothing of the window system.
#include "stage/bgform.h"

namespace stage {

std::int64_t DivRoundHalfEven(std::int64_t n, std::int64_t d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    std::int64_t q = n / d, r = n % d;
    if (r < 0) {  // floor division
        --q;
        r += d;
    }
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
    return q;
}

Offset PresentationOffset(std::int16_t alignment, int screenWidth, int screenHeight) {
    const std::int32_t product = static_cast<std::int32_t>(alignment) * (screenWidth - kStageWidth);
    return {static_cast<int>(DivRoundHalfEven(product, 2)),
            static_cast<int>(DivRoundHalfEven(screenHeight, 2) - kStageHeight / 2)};
}

}  // namespace stage
