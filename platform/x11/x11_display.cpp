#include "platform/x11/x11_display.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <cstdint>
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

// Made through xcb: Xlib's cursor calls first load the Xcursor library to look for a themed shape, a
// cost at every start for a pointer that shows nothing.
Cursor InvisibleCursor(Display* display, Drawable on) {
    xcb_connection_t* c = XGetXCBConnection(display);
    const xcb_pixmap_t empty = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, empty, xcb_drawable_t(on), 1, 1);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t clear = 0;
    xcb_create_gc(c, gc, empty, XCB_GC_FOREGROUND, &clear);
    const xcb_rectangle_t all{0, 0, 1, 1};
    xcb_poly_fill_rectangle(c, empty, gc, 1, &all);
    xcb_free_gc(c, gc);
    const xcb_cursor_t cursor = xcb_generate_id(c);
    xcb_create_cursor(c, cursor, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
    xcb_free_pixmap(c, empty);
    return Cursor(cursor);
}

}  // namespace plat::x11
