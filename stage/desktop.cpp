/*
 * Finds the box that holds every monitor and the primary monitor's area measured from that box's
 * corner, then places the stage inside the primary area. The primary is the first monitor flagged
 * primary, else the first that holds the origin, else the first one.
 */
#include "stage/desktop.h"

#include <algorithm>

namespace stage {

namespace {

bool HoldsOrigin(const Rect& r) { return r.left <= 0 && 0 < r.right && r.top <= 0 && 0 < r.bottom; }

}  // namespace

Desktop MeasureDesktop(std::span<const Monitor> monitors) {
    if (monitors.empty()) return {};
    const Monitor* primary = nullptr;
    for (const Monitor& m : monitors)
        if (m.primary && primary == nullptr) primary = &m;
    for (const Monitor& m : monitors)
        if (primary == nullptr && HoldsOrigin(m.area)) primary = &m;
    if (primary == nullptr) primary = &monitors.front();

    Rect all = monitors.front().area;
    for (const Monitor& m : monitors) {
        all.left = std::min(all.left, m.area.left);
        all.top = std::min(all.top, m.area.top);
        all.right = std::max(all.right, m.area.right);
        all.bottom = std::max(all.bottom, m.area.bottom);
    }
    const Rect& p = primary->area;
    // The primary area is shifted by the box's top-left, e.g. monitors (-1920,0)-(0,1080) and a
    // primary (0,0)-(1920,1080) give the primary (1920,0)-(3840,1080).
    return {all, {p.left - all.left, p.top - all.top, p.right - all.left, p.bottom - all.top}};
}

Offset StageInWindow(const Desktop& desktop, std::int16_t alignment) {
    const Offset on = PresentationOffset(alignment, desktop.primary.Width(), desktop.primary.Height());
    return {desktop.primary.left + on.x, desktop.primary.top + on.y};
}

}  // namespace stage
