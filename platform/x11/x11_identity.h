// What a top-level window tells the window manager and the tools that list windows: its title and the
// program's icon.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

namespace plat::x11 {

// Sets WM_NAME and WM_ICON_NAME (COMPOUND_TEXT, or STRING where Latin-1 suffices) and _NET_WM_NAME and
// _NET_WM_ICON_NAME (UTF8_STRING) from UTF-8 text, with the program's class and command line. The text
// reads the same whatever the user's locale, C included.
void SetTitle(Display* dpy, Window window, std::string_view utf8);

// Puts the program icon on the window as _NET_WM_ICON; an icon that cannot be read is left off.
void SetProgramIcon(Display* dpy, Window window);

}  // namespace plat::x11
