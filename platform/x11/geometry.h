// Where the stage goes on an X screen, worked out without a server: the black cover, the primary monitor's
// part of it, the scale, and the few texts (command line, resources) that decide them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include <string_view>

namespace plat::x11 {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Monitor {
    Box box;
    bool primary = false;
};

// Screen pixels per program pixel, as a fraction: num / den.
struct Scale {
    int num = 1, den = 1;
    friend bool operator==(const Scale&, const Scale&) = default;
};

struct Placement {
    Box cover;            // the black window, in root coordinates
    Box screen;           // the program's screen inside the cover, in cover coordinates
    Scale scale;          // program pixels to screen pixels
    int logicalWidth = 0;  // the screen's size as the program sees it
    int logicalHeight = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// Our own window: it covers the whole root; the program's screen is the primary monitor (or the first, or
// the root when there are none), made `factor` times smaller.
Placement PlaceOnRoot(int rootWidth, int rootHeight, std::span<const Monitor> monitors, int factor);

// A window someone else gave us: its size is the screen. Where the 640x480 stage does not fit at `factor`,
// the whole stage is scaled to fit instead, keeping its aspect ratio.
Placement PlaceInWindow(int width, int height, int factor);

// The screen pixel where program coordinate `v` starts (v * num / den, rounded up), and the program
// coordinate that screen pixel `p` shows (p * den / num, rounded down).
std::int64_t ToScreen(std::int64_t v, Scale s);
std::int64_t ToProgram(std::int64_t p, Scale s);

// The stage's place for an alignment on a screen of this size: x = alignment * (width - 640) / 2 and
// y = height / 2 - 240, halves to even.
struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
Point StageOffset(int alignment, int width, int height);

// A stage copied to `at` on a screen of `from` size, moved to where the same alignment puts it on a
// screen of `to` size. Where the place fits more than one alignment (a screen 640 or 641 wide), the centre
// is taken.
Point MoveStage(Point at, int fromWidth, int fromHeight, int toWidth, int toHeight);

// The desktop's whole scale factor: GDK_SCALE when it is a whole number from 1 to 8, else Xft.dpi / 96
// rounded down (from the resource text), else 1.
int DesktopFactor(const char* gdkScale, const char* resources);

// The parts of `a` outside `b`: at most four boxes.
struct Boxes {
    std::array<Box, 4> box{};
    int count = 0;
};
Boxes Subtract(Box a, Box b);
Box Intersect(Box a, Box b);

// Where two w x h images differ (`before` packed, `after` with its own row length, both `pixelBytes` bytes
// a pixel), as boxes in pixels, top to bottom: one for each band of rows with changes, bands closer than
// `gap` unchanged rows joined, each as narrow as its changes. None when the images are equal. Where
// `maybe` is given, only rows y with maybe[y] set are looked at; the others are taken as equal.
std::vector<Box> ChangedBands(const std::uint8_t* before, const std::uint8_t* after, std::size_t afterStride, int w,
                              int h, int pixelBytes, int gap, const std::uint8_t* maybe = nullptr);

// The window number of the two preview command lines, "/s --window-id ID" and "/s -window-id ID", with
// ID a decimal or 0x hexadecimal number from 1 to 0xFFFFFFFF; anything else gives nothing.
std::optional<std::uint32_t> PreviewWindow(std::string_view argumentText);
// The same number rules on their own (for XSCREENSAVER_WINDOW).
std::optional<std::uint32_t> WindowNumber(std::string_view text);

}  // namespace plat::x11
