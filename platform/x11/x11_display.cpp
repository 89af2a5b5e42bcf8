#include "platform/x11/x11_display.h"

#include <cstdio>
#include <cstdlib>

namespace plat::x11 {

namespace {
Display* g_display = nullptr;
}

void OpenDisplayOrExit() {
    if (g_display != nullptr) return;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        std::fputs("yokai1: no display (DISPLAY is not set)\n", stderr);
        std::exit(1);
    }
    g_display = XOpenDisplay(name);
    if (g_display == nullptr) {
        std::fprintf(stderr, "yokai1: cannot open display %s\n", name);
        std::exit(1);
    }
}

Display* Connection() { return g_display; }

Cursor InvisibleCursor(Display* display, Drawable on) {
    const char none = 0;
    const Pixmap empty = XCreateBitmapFromData(display, on, &none, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

}  // namespace plat::x11
