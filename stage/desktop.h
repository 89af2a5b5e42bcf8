// Where the stage window goes when the desktop has several monitors: the window spans all of them (the
// virtual screen), so input anywhere reaches it, while the stage keeps to the primary monitor by the
// usual presentation rule. Pure arithmetic, so that any layout can be checked without the monitors.
#pragma once

#include <cstdint>
#include <span>

#include "stage/bgform.h"

namespace stage {

// A rectangle in screen coordinates; right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Monitor {
    Rect area;
    bool primary = false;
};

struct Desktop {
    Rect window;      // the virtual screen: the smallest rectangle holding every monitor
    Rect primary;     // the primary monitor, in window coordinates
};

// The desktop made of `monitors`. The primary is the one flagged so, else the one holding the screen
// origin, else the first. No monitors at all gives an empty desktop.
Desktop MeasureDesktop(std::span<const Monitor> monitors);

// Where the stage lands in the window for an alignment: the presentation offset on the primary,
// moved to the primary's place in the window.
Offset StageInWindow(const Desktop& desktop, std::int16_t alignment);

}  // namespace stage
