// The process's one X connection. It is opened first thing, before the single-instance mark is taken,
// so that a start with no usable display says so and leaves the mark to a real start.
#pragma once

#include <X11/Xlib.h>

namespace plat::x11 {

// Opens the display that DISPLAY names; when that fails, prints one line on stderr and exits with status 1.
void OpenDisplayOrExit();

// The connection OpenDisplayOrExit opened.
Display* Connection();

// A pointer shape with no visible pixel, for hiding the pointer over our windows.
Cursor InvisibleCursor(Display* display, Drawable on);

}  // namespace plat::x11
