/*
 * Server-free arithmetic for the X11 side: placing the cover and the program's screen, converting
 * pixels through a fractional scale, moving the stage between screen sizes, reading the scale
 * factor and window numbers from text, cutting boxes apart, and finding where two frames differ.
 * Every function works only on its arguments and keeps no state between calls.
 */
#include "platform/x11/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stage/bgform.h"

namespace plat::x11 {

namespace {

using stage::kStageHeight;
using stage::kStageWidth;

// C++ division truncates toward zero, so the quotient is stepped down when there is a remainder
// and the signs differ: -7 / 2 truncates to -3 and becomes -4 here.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

}  // namespace

// A ceiling taken as the negated floor of the negated product: v = 3 with {3, 2} gives -floor(-9 /
// 2) = 5, and ToProgram(5) gives floor(10 / 3) = 3.
std::int64_t ToScreen(std::int64_t v, Scale s) { return -FloorDiv(-v * s.num, s.den); }
std::int64_t ToProgram(std::int64_t p, Scale s) { return FloorDiv(p * s.den, s.num); }

// A factor below 1 counts as 1, and the logical size is truncated: a 2560x1440 primary at factor 2
// gives 1280x720.
Placement PlaceOnRoot(int rootWidth, int rootHeight, std::span<const Monitor> monitors, int factor) {
    Placement p;
    p.cover = {0, 0, rootWidth, rootHeight};
    p.screen = p.cover;
    if (!monitors.empty()) {
        const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
        p.screen = (primary != monitors.end() ? *primary : monitors.front()).box;
    }
    factor = std::max(factor, 1);
    p.scale = {factor, 1};
    p.logicalWidth = p.screen.width / factor;
    p.logicalHeight = p.screen.height / factor;
    return p;
}

Placement PlaceInWindow(int width, int height, int factor) {
    Placement p;
    p.cover = {0, 0, width, height};
    p.screen = p.cover;
    factor = std::max(factor, 1);
    p.scale = {factor, 1};
    // Example with the 640x480 stage: a 320x200 window at factor 1 fails the fit test, and 320 *
    // 480 > 200 * 640, so the scale becomes {200, 480}. The logical size is then floor(320 * 480 /
    // 200) = 768 by 480. The max with 1 keeps a zero-sized window from giving a zero numerator.
    if (width < kStageWidth * factor || height < kStageHeight * factor) {
        // The narrower of the two ratios wins, so the whole stage shows.
        if (std::int64_t(width) * kStageHeight <= std::int64_t(height) * kStageWidth)
            p.scale = {std::max(width, 1), kStageWidth};
        else
            p.scale = {std::max(height, 1), kStageHeight};
    }
    p.logicalWidth = static_cast<int>(ToProgram(width, p.scale));
    p.logicalHeight = static_cast<int>(ToProgram(height, p.scale));
    return p;
}

Point StageOffset(int alignment, int width, int height) {
    const stage::Offset at = stage::PresentationOffset(static_cast<std::int16_t>(alignment), width, height);
    return {at.x, at.y};
}

// Alignments are tried in the order 1, 0, 2, so when x matches several of them the first match, 1,
// is used. The chosen alignment's y is also used, so the stage keeps its vertical distance from
// that offset.
Point MoveStage(Point at, int fromWidth, int fromHeight, int toWidth, int toHeight) {
    int alignment = -1;
    for (int a : {1, 0, 2})
        if (StageOffset(a, fromWidth, fromHeight).x == at.x) {
            alignment = a;
            break;
        }
    const Point before = StageOffset(alignment < 0 ? 0 : alignment, fromWidth, fromHeight);
    const Point after = StageOffset(alignment < 0 ? 0 : alignment, toWidth, toHeight);
    // A place that no alignment gives keeps its distance from the left edge.
    return {alignment < 0 ? at.x : after.x, at.y - before.y + after.y};
}

int DesktopFactor(const char* gdkScale, const char* resources) {
    // Only a single digit counts: "2" gives 2, while "10" or "2.0" falls through to the resources.
    if (gdkScale != nullptr && *gdkScale >= '1' && *gdkScale <= '8' && gdkScale[1] == '\0') return *gdkScale - '0';
    if (resources == nullptr) return 1;
    // The first line that starts with "Xft.dpi:" decides the factor. strtod skips the blanks after
    // the colon: 144 gives 1, 192 gives 2, and anything above 768 is clamped to 8. An unreadable
    // or non-positive value gives 1 without any further lines being read.
    for (const char* line = resources; line != nullptr && *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end != nullptr ? end : line + std::strlen(line));
        line = end != nullptr ? end + 1 : nullptr;
        constexpr std::string_view kName = "Xft.dpi:";
        if (text.compare(0, kName.size(), kName) != 0) continue;
        char* after = nullptr;
        const double dpi = std::strtod(text.c_str() + kName.size(), &after);
        if (after == text.c_str() + kName.size() || !(dpi > 0)) return 1;
        return std::clamp(static_cast<int>(dpi / 96.0), 1, 8);
    }
    return 1;
}

Box Intersect(Box a, Box b) {
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    // Boxes that only touch at an edge count as not overlapping and give an empty box.
    if (r <= l || bottom <= t) return {};
    return {l, t, r - l, bottom - t};
}

// Above and below take the full width of `a`, while left and right take only the overlap's rows,
// so the pieces never overlap. Empty pieces are dropped.
Boxes Subtract(Box a, Box b) {
    Boxes out;
    if (a.Empty()) return out;
    const Box in = Intersect(a, b);
    if (in.Empty()) {
        out.box[out.count++] = a;
        return out;
    }
    const auto add = [&](Box x) {
        if (!x.Empty()) out.box[out.count++] = x;
    };
    add({a.x, a.y, a.width, in.y - a.y});                                          // above
    add({a.x, in.y + in.height, a.width, a.y + a.height - in.y - in.height});      // below
    add({a.x, in.y, in.x - a.x, in.height});                                       // left
    add({in.x + in.width, in.y, a.x + a.width - in.x - in.width, in.height});      // right
    return out;
}

namespace {
// Where p and q first differ before `end` (or `end`), and one past where they last differ at or after
// `begin` (or `begin`): eight bytes at a time, then byte by byte.
std::size_t FirstDifference(const std::uint8_t* p, const std::uint8_t* q, std::size_t end) {
    // memcpy allows unaligned 8-byte compares. `end` is passed as the leftmost difference found so
    // far, so a row's scan stops where it could no longer widen the band.
    std::size_t i = 0;
    for (std::uint64_t a, b; i + 8 <= end; i += 8) {
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, q + i, 8);
        if (a != b) break;
    }
    while (i < end && p[i] == q[i]) ++i;
    return i;
}
// The scan never goes below `begin`, which is the rightmost difference found so far, for the same
// reason.
std::size_t LastDifference(const std::uint8_t* p, const std::uint8_t* q, std::size_t begin, std::size_t end) {
    std::size_t j = end;
    for (std::uint64_t a, b; j >= begin + 8; j -= 8) {
        std::memcpy(&a, p + j - 8, 8);
        std::memcpy(&b, q + j - 8, 8);
        if (a != b) break;
    }
    while (j > begin && p[j - 1] == q[j - 1]) --j;
    return j;
}
}  // namespace

std::vector<Box> ChangedBands(const std::uint8_t* before, const std::uint8_t* after, std::size_t afterStride, int w,
                              int h, int pixelBytes, int gap, const std::uint8_t* maybe) {
    const std::size_t rowBytes = std::size_t(w) * pixelBytes;
    const auto was = [&](int y) { return before + std::size_t(y) * rowBytes; };
    const auto now = [&](int y) { return after + std::size_t(y) * afterStride; };
    const auto differs = [&](int y) {
        return (maybe == nullptr || maybe[y] != 0) && std::memcmp(was(y), now(y), rowBytes) != 0;
    };
    std::vector<Box> bands;
    for (int y = 0; y < h;) {
        if (!differs(y)) {
            ++y;
            continue;
        }
        // A band runs on while the next changed row is at most `gap` rows on.
        int last = y, next = y + 1;
        // With gap 2, changed rows 3 and 6 form one band, since 6 <= 3 + 2 + 1. The loop stops at
        // the first row past last + gap + 1. That row and every row before it were checked, so
        // scanning resumes there.
        for (; next < h && next <= last + gap + 1; ++next)
            if (differs(next)) last = next;
        std::size_t left = rowBytes, right = 0;
        for (int r = y; r <= last; ++r) {
            if (maybe != nullptr && maybe[r] == 0) continue;
            const std::uint8_t *p = was(r), *q = now(r);
            left = std::min(left, FirstDifference(p, q, left));
            right = std::max(right, LastDifference(p, q, right, rowBytes));
        }
        // Byte offsets become pixels with left rounded down and right rounded up: with 4 bytes a
        // pixel, bytes 9 to 14 give x from 2 to 4.
        const int x0 = int(left / pixelBytes), x1 = int((right + pixelBytes - 1) / pixelBytes);
        if (x1 > x0) bands.push_back({x0, y, x1 - x0, last + 1 - y});
        y = next;  // the rows between were seen unchanged
    }
    return bands;
}

// Only a lowercase "0x" followed by at least one digit selects hex; "0x" on its own is read as
// decimal and fails on the 'x'. The bound is checked after each digit, and the value before that
// check stays well within 64 bits.
std::optional<std::uint32_t> WindowNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text.substr(0, 2) == "0x") {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Everything after the prefix must be the number: a trailing blank or any other suffix gives
// nothing.
std::optional<std::uint32_t> PreviewWindow(std::string_view text) {
    for (std::string_view prefix : {"/s --window-id ", "/s -window-id "})
        if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix)
            return WindowNumber(text.substr(prefix.size()));
    return std::nullopt;
}

}  // namespace plat::x11
