// The stage window on X11: one black override-redirect window over every monitor with the stage on the
// primary one, or a window handed to us (xscreensaver's, or a preview pane). The 150 ms beat and the X
// connection share one poll, so an idle tick costs one wakeup.
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/geometry.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_identity.h"
#include "platform/x11/x11_present.h"
#include "platform/x11/x11_stage.h"

namespace plat {

namespace {

constexpr long kTickMs = 150;

Display* g_display = nullptr;
Window g_root = 0;
Window g_window = 0;     // where we draw
bool g_own = true;       // made by us (else handed to us: we watch it, its owner takes the input)
Window g_given = 0;      // from the command line
Cursor g_blank = 0;
int g_factor = 1;
int g_randrEvent = -1;  // RandR's first event code, or -1 without it
x11::Presenter g_presenter;
HDC g_windowDC = nullptr;
bool g_trapping = false, g_trapped = false;
volatile sig_atomic_t g_signalled = 0;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "yokai1: %s\n", what);
    std::exit(1);
}

int OnXError(Display* display, XErrorEvent* e) {
    if (g_trapping) {
        g_trapped = true;
        return 0;
    }
    // The window we were given went away: its owner is done with us.
    if (!g_own && e->resourceid == g_window && (e->error_code == BadWindow || e->error_code == BadDrawable))
        std::_Exit(0);
    char text[160];
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "yokai1: X error: %s (request %d.%d)\n", text, e->request_code, e->minor_code);
    std::_Exit(1);
}

int OnIOError(Display*) {
    std::fputs("yokai1: lost the connection to the X display\n", stderr);
    std::_Exit(1);
}

long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

std::vector<x11::Monitor> Monitors() {
    std::vector<x11::Monitor> found;
    if (g_randrEvent < 0) return found;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(g_display, g_root, True, &count);
    for (int i = 0; i < count; ++i)
        found.push_back({{info[i].x, info[i].y, info[i].width, info[i].height}, info[i].primary != 0});
    if (info != nullptr) XRRFreeMonitors(info);
    return found;
}

x11::Placement Measure() {
    XWindowAttributes a{};
    if (!g_own) {
        XGetWindowAttributes(g_display, g_window, &a);
        return x11::PlaceInWindow(a.width, a.height, g_factor);
    }
    XGetWindowAttributes(g_display, g_root, &a);
    const std::vector<x11::Monitor> monitors = Monitors();
    return x11::PlaceOnRoot(a.width, a.height, monitors, g_factor);
}

// A handed-over window must exist and take our pixels as they are (8 bits a colour, 32 a pixel).
XWindowAttributes Inspect(Window window) {
    XWindowAttributes a{};
    g_trapping = true;
    const Status ok = XGetWindowAttributes(g_display, window, &a);
    XSync(g_display, False);
    g_trapping = false;
    if (ok == 0 || g_trapped) {
        char text[80];
        std::snprintf(text, sizeof text, "no window 0x%lx to draw into", window);
        Fail(text);
    }
    return a;
}

void CheckPixels(Visual* visual, int depth) {
    if ((depth != 24 && depth != 32) || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF)
        Fail("the display does not show 24-bit colour");
}

void Ensure() {
    if (g_windowDC != nullptr) return;
    g_display = x11::Connection();
    if (g_display == nullptr) Fail("no X display");
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnIOError);
    g_root = DefaultRootWindow(g_display);
    g_factor = x11::DesktopFactor(std::getenv("GDK_SCALE"), XResourceManagerString(g_display));

    Window given = g_given;
    if (given == 0) {
        // xscreensaver names its window here when it runs us as one of its modules.
        if (const char* text = std::getenv("XSCREENSAVER_WINDOW"); text != nullptr && *text != '\0') {
            const auto number = x11::WindowNumber(text);
            if (!number) Fail("XSCREENSAVER_WINDOW names no window");
            given = *number;
        }
    }
    int depth = DefaultDepth(g_display, DefaultScreen(g_display));
    if (given != 0) {
        const XWindowAttributes a = Inspect(given);
        g_own = false;
        g_window = given;
        depth = a.depth;
        CheckPixels(a.visual, a.depth);
    } else {
        CheckPixels(DefaultVisual(g_display, DefaultScreen(g_display)), depth);
    }
    int error = 0;
    if (XRRQueryExtension(g_display, &g_randrEvent, &error) == 0) g_randrEvent = -1;
    g_presenter.Place(Measure());
    if (!g_own) g_presenter.Attach(g_display, g_window, depth);
    g_windowDC = softgdi::CreateSurfaceDC(&g_presenter);
}

void ApplyCursor(int count) {
    if (g_own && g_window != 0) {
        if (count < 0)
            XDefineCursor(g_display, g_window, g_blank);
        else
            XUndefineCursor(g_display, g_window);
    }
}

void MakeOwnWindow() {
    const x11::Box cover = g_presenter.Where().cover;
    const int screen = DefaultScreen(g_display);
    g_blank = x11::InvisibleCursor(g_display, g_root);
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(g_display, screen);  // the server fills the black
    a.border_pixel = 0;
    a.override_redirect = True;
    a.event_mask = KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ExposureMask;
    a.cursor = g_blank;  // hidden before it is ever seen
    g_window = XCreateWindow(g_display, g_root, cover.x, cover.y, unsigned(cover.width), unsigned(cover.height), 0,
                             CopyFromParent, InputOutput, CopyFromParent,
                             CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask | CWCursor, &a);
    x11::SetTitle(g_display, g_window, "BackGround");
    g_presenter.Attach(g_display, g_window, DefaultDepth(g_display, screen));
    XMapRaised(g_display, g_window);
    // Keys reach us wherever the focus was; an override-redirect window gets no focus of its own.
    XGrabKeyboard(g_display, g_window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

void WatchScreen() {
    if (g_own) {
        XSelectInput(g_display, g_root, StructureNotifyMask);
        if (g_randrEvent >= 0)
            XRRSelectInput(g_display, g_root,
                           RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else {
        XSelectInput(g_display, g_window, ExposureMask | StructureNotifyMask);
        XSetWindowBackground(g_display, g_window, BlackPixel(g_display, DefaultScreen(g_display)));
        XClearWindow(g_display, g_window);
    }
}

void OnSignal(int) { g_signalled = 1; }

// Returns true when the screen's geometry must be measured again.
bool Dispatch(const XEvent& e, Form& form) {
    const x11::Placement& where = g_presenter.Where();
    switch (e.type) {
        case KeyPress: form.KeyDown(); break;
        case ButtonPress: form.MouseDown(); break;
        case ButtonRelease: form.Click(); break;
        case MotionNotify: {
            const double k = double(where.scale.den) / where.scale.num;
            form.MouseMove(float((e.xmotion.x - where.screen.x) * k), float((e.xmotion.y - where.screen.y) * k));
            break;
        }
        case Expose:
            g_presenter.Repaint({e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height});
            break;
        case ConfigureNotify: return true;
        case DestroyNotify:
            if (e.xdestroywindow.window == g_window) form.CloseRequest();
            break;
        case MappingNotify: XRefreshKeyboardMapping(const_cast<XMappingEvent*>(&e.xmapping)); break;
        default:
            if (g_randrEvent >= 0 && e.type >= g_randrEvent && e.type <= g_randrEvent + RRNotify) {
                XRRUpdateConfiguration(const_cast<XEvent*>(&e));
                return true;
            }
            break;
    }
    return false;
}

}  // namespace

void x11::DrawInto(std::uint32_t window) { g_given = window; }

int ScreenWidth() {
    Ensure();
    int w = g_presenter.Where().logicalWidth;
    // On a screen 640 or 641 wide every alignment puts the stage at x = 0, so its place would not tell the
    // alignment when a preview pane grows. Told 642, the program's places still say it; the presenter
    // turns them into the places on the real width, so the pane shows the same pixels.
    if (!g_own && (w == 640 || w == 641)) w = 642;
    g_presenter.ProgramSeesWidth(w);
    return w;
}

int ScreenHeight() {
    Ensure();
    const int h = g_presenter.Where().logicalHeight;
    g_presenter.ProgramSeesHeight(h);
    return h;
}

HDC WindowDC() {
    Ensure();
    return g_windowDC;
}

void ShowStageModal(Form& form) {
    Ensure();
    // Signals wait for the poll, so they arrive between handlers like any other event.
    sigset_t blocked, open;
    sigemptyset(&blocked);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&blocked, s);
        struct sigaction act {};
        act.sa_handler = OnSignal;
        sigaction(s, &act, nullptr);
    }
    sigprocmask(SIG_BLOCK, &blocked, &open);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigdelset(&open, s);

    // The black cover goes up first, with the pointer already hidden on it (the load hides it too), so the
    // screen is black while the pictures are made; the first frame follows one beat after the load.
    if (g_own) MakeOwnWindow();
    WatchScreen();
    XFlush(g_display);
    softgdi::SetCursorHook(ApplyCursor);
    form.Load();
    ApplyCursor(softgdi::CursorCount());

    // A steady 150 ms beat; a late tick draws the next frame and the beat restarts from it, so nothing is
    // ever caught up in a burst.
    long next = NowMs() + kTickMs;
    const int fd = ConnectionNumber(g_display);
    xcb_connection_t* xcb = XGetXCBConnection(g_display);
    bool xlibAtWork = true;  // the load and the handlers of events make Xlib requests (the pointer, the cover)
    for (;;) {
        long now = NowMs();
        if (now >= next) {
            form.Timer();
            g_presenter.Finish();
            next += kTickMs;
            now = NowMs();
            if (next <= now) next = now + kTickMs;
        }
        // The stage's drawing waits in xcb's buffer: one write sends it. Xlib is flushed only after code that
        // may have made Xlib requests (its flush also reads whatever the server sent). A tick that changed
        // nothing on the screen sends nothing and does not wake the server.
        if (std::exchange(xlibAtWork, false) || g_presenter.TakeRoundTrip()) XFlush(g_display);
        if (g_presenter.TakeSent()) xcb_flush(xcb);
        bool readable = XEventsQueued(g_display, QueuedAlready) > 0;
        if (!readable) {
            pollfd p{fd, POLLIN, 0};
            const long wait = next - now;
            const timespec t{wait / 1000, (wait % 1000) * 1000000L};
            readable = ppoll(&p, 1, &t, &open) > 0;
        }
        if (g_signalled != 0) form.CloseRequest();
        if (!readable) continue;
        xlibAtWork = true;
        bool remeasure = false;
        while (XPending(g_display) > 0) {
            XEvent e;
            XNextEvent(g_display, &e);
            remeasure = Dispatch(e, form) || remeasure;
            g_presenter.Finish();
        }
        if (remeasure) {
            const x11::Placement measured = Measure();
            if (g_own)
                XMoveResizeWindow(g_display, g_window, measured.cover.x, measured.cover.y, unsigned(measured.cover.width),
                                  unsigned(measured.cover.height));
            g_presenter.Place(measured);
        }
    }
}

}  // namespace plat
