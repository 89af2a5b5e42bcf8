// The about dialog on X11: one top-level window, text through Xft with faces found by fontconfig. Each
// look is painted into a pixmap and copied to the window, so pressing the button never flickers. The
// button always has the focus: Enter and the space bar press it as a click on it does.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/font_library.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_identity.h"

namespace plat {

namespace {

const x11::FontLibrary& Fonts() { return x11::FontLibraryOrExit(); }

// Debian's faces in place of the Windows ones the dialog was designed with.
constexpr const char* kMinchoFamily = "IPAMincho";  // for "ＭＳ 明朝"
constexpr const char* kDefaultFamily = "Noto Sans CJK JP";
constexpr double kDefaultPoints = 9;
constexpr int kTwipsPerPoint = 20;

int Pixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

Box PixelBox(int left, int top, int width, int height) {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

// The families that could not be had, each with the face shown in its place, told in one line.
class FontReport {
public:
    void Missing(const std::string& family, const std::string& shown) {
        for (const auto& [f, s] : missing_)
            if (f == family && s == shown) return;
        missing_.emplace_back(family, shown);
    }
    void Print() const {
        if (missing_.empty()) return;
        std::string line = "yokai1: the about dialog's fonts are not installed:";
        const char* sep = " ";
        for (const auto& [family, shown] : missing_) {
            line.append(sep).append(family);
            line.append(shown.empty() ? " (no face found)" : " (showing " + shown + ")");
            sep = ", ";
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }

private:
    std::vector<std::pair<std::string, std::string>> missing_;
};

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; Fonts().FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Fonts().FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    return false;
}

// The face for a design font at its pixel size (one point is 20 twips). The text's characters are part of
// the request and fontconfig weighs them above the family, so where the designed family is missing or
// lacks a character, a face that has them all is taken.
XftFont* OpenFont(Display* dpy, const DialogFont& font, std::string_view text, FontReport& report) {
    std::string family = font.face.empty() ? kDefaultFamily : std::string(font.face);
    if (family == "ＭＳ 明朝") family = kMinchoFamily;
    const double points = font.face.empty() ? kDefaultPoints : font.points;

    FcCharSet* chars = Fonts().FcCharSetCreate();
    const auto* p = reinterpret_cast<const FcChar8*>(text.data());
    for (int left = static_cast<int>(text.size()); left > 0;) {
        FcChar32 c = 0;
        const int n = Fonts().FcUtf8ToUcs4(p, &c, left);
        if (n <= 0) break;
        Fonts().FcCharSetAddChar(chars, c);
        p += n;
        left -= n;
    }
    FcPattern* want = Fonts().FcPatternCreate();
    Fonts().FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    Fonts().FcPatternAddString(want, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    Fonts().FcPatternAddCharSet(want, FC_CHARSET, chars);
    Fonts().FcPatternAddDouble(want, FC_PIXEL_SIZE, Pixels(points * kTwipsPerPoint));
    if (font.bold) Fonts().FcPatternAddInteger(want, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcResult result = FcResultNoMatch;
    FcPattern* match = Fonts().XftFontMatch(dpy, DefaultScreen(dpy), want, &result);
    Fonts().FcPatternDestroy(want);
    if (match == nullptr) {
        Fonts().FcCharSetDestroy(chars);
        report.Missing(family, "");
        return nullptr;
    }
    if (!HasFamily(match, family)) {
        FcChar8* shown = nullptr;
        Fonts().FcPatternGetString(match, FC_FAMILY, 0, &shown);
        FcCharSet* has = nullptr;
        const bool covers = Fonts().FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                            Fonts().FcCharSetIsSubset(chars, has) == FcTrue;
        report.Missing(family, std::string(shown != nullptr ? reinterpret_cast<const char*>(shown) : "?") +
                                   (covers ? "" : ", some characters missing"));
    }
    Fonts().FcCharSetDestroy(chars);
    XftFont* opened = Fonts().XftFontOpenPattern(dpy, match);  // owns the pattern from here on
    if (opened == nullptr) {
        Fonts().FcPatternDestroy(match);
        report.Missing(family, "");
    }
    return opened;
}

struct Text {
    XftFont* font = nullptr;
    std::string utf8;
    int width = 0;

    int Height() const { return font != nullptr ? font->ascent + font->descent : 0; }
};

Text MakeText(Display* dpy, const DialogFont& font, std::string_view utf8, FontReport& report) {
    Text t{OpenFont(dpy, font, utf8, report), std::string(utf8)};
    if (t.font != nullptr) {
        XGlyphInfo extents{};
        Fonts().XftTextExtentsUtf8(dpy, t.font, reinterpret_cast<const FcChar8*>(t.utf8.data()),
                           static_cast<int>(t.utf8.size()), &extents);
        t.width = extents.xOff;
    }
    return t;
}

struct Label {
    Box box;
    Text text;
    std::uint32_t rgb = 0;
    bool centred = false;
};

struct Dialog {
    const DialogDesign& design;
    Display* dpy = nullptr;
    Window window = 0;
    Pixmap image = 0;
    XftDraw* draw = nullptr;
    Cursor blank = 0;  // for a hidden pointer
    std::array<Label, 4> labels{};
    Box button{};
    Text buttonText{};
    bool pressed = false;
    bool mouseHeld = false;  // the left button went down on OK and is not yet released
    bool spaceHeld = false;
};

// An auto-sized label takes its text's size at load, keeping its left edge, or its centre when its text
// is centred.
void LayOut(Dialog& d) {
    FontReport report;
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        const DialogLabel& plan = d.design.labels[i];
        Label& label = d.labels[i];
        label.box = PixelBox(plan.left, plan.top, plan.width, plan.height);
        label.rgb = plan.rgb;
        label.centred = plan.centred;
        label.text = MakeText(d.dpy, plan.font, plan.text, report);
        if (plan.autoSize && label.text.font != nullptr) {
            if (plan.centred) label.box.x += (label.box.w - label.text.width) / 2;
            label.box.w = label.text.width;
            label.box.h = label.text.Height();
        }
    }
    const DialogButton& b = d.design.button;
    d.button = PixelBox(b.left, b.top, b.width, b.height);
    d.buttonText = MakeText(d.dpy, DialogFont{}, b.text, report);
    report.Print();
}

// Colours on a true-colour display take no server resources, so they are made as they are needed.
XftColor Colour(const Dialog& d, std::uint32_t rgb) {
    const XRenderColor value{static_cast<unsigned short>((rgb >> 16 & 0xFF) * 0x101),
                             static_cast<unsigned short>((rgb >> 8 & 0xFF) * 0x101),
                             static_cast<unsigned short>((rgb & 0xFF) * 0x101), 0xFFFF};
    XftColor colour{};
    const int screen = DefaultScreen(d.dpy);
    Fonts().XftColorAllocValue(d.dpy, DefaultVisual(d.dpy, screen), DefaultColormap(d.dpy, screen), &value, &colour);
    return colour;
}

void Fill(Dialog& d, int x, int y, int w, int h, std::uint32_t rgb) {
    XftColor c = Colour(d, rgb);
    Fonts().XftDrawRect(d.draw, &c, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
}

void Frame(Dialog& d, const Box& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
    Fill(d, r.x, r.y, r.w, 1, topLeft);
    Fill(d, r.x, r.y, 1, r.h, topLeft);
    Fill(d, r.x, r.y + r.h - 1, r.w, 1, bottomRight);
    Fill(d, r.x + r.w - 1, r.y, 1, r.h, bottomRight);
}

// The focus cue: a dotted rectangle inside the button's edge, every other pixel lit.
void FocusCue(Dialog& d, const Box& r, std::uint32_t rgb) {
    for (int x = r.x; x < r.x + r.w; x += 2) {
        Fill(d, x, r.y, 1, 1, rgb);
        Fill(d, x, r.y + r.h - 1, 1, 1, rgb);
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        Fill(d, r.x, y, 1, 1, rgb);
        Fill(d, r.x + r.w - 1, y, 1, 1, rgb);
    }
}

// A label shows no more of its text than its box holds.
void DrawText(Dialog& d, const Text& text, const Box& box, std::uint32_t rgb, bool centreX, bool centreY,
              int nudge) {
    if (text.font == nullptr) return;
    int x = box.x + nudge, y = box.y + nudge;
    if (centreX) x += (box.w - text.width) / 2;
    if (centreY) y += (box.h - text.Height()) / 2;
    const XRectangle clip{static_cast<short>(box.x), static_cast<short>(box.y), static_cast<unsigned short>(box.w),
                          static_cast<unsigned short>(box.h)};
    Fonts().XftDrawSetClipRectangles(d.draw, 0, 0, &clip, 1);
    XftColor c = Colour(d, rgb);
    Fonts().XftDrawStringUtf8(d.draw, &c, text.font, x, y + text.font->ascent,
                      reinterpret_cast<const FcChar8*>(text.utf8.data()), static_cast<int>(text.utf8.size()));
    Fonts().XftDrawSetClip(d.draw, nullptr);
}

void Show(Dialog& d) {
    GC gc = DefaultGC(d.dpy, DefaultScreen(d.dpy));
    XCopyArea(d.dpy, d.image, d.window, gc, 0, 0, static_cast<unsigned>(Pixels(d.design.width)),
              static_cast<unsigned>(Pixels(d.design.height)), 0, 0);
}

void Paint(Dialog& d) {
    Fill(d, 0, 0, Pixels(d.design.width), Pixels(d.design.height), d.design.background);
    for (const Label& label : d.labels) DrawText(d, label.text, label.box, label.rgb, label.centred, false, 0);

    // A black push button: the default button's outer line, a raised (or, held down, sunken) edge, and the
    // focus cue, since the button always has the focus.
    const Box& r = d.button;
    Fill(d, r.x, r.y, r.w, r.h, d.design.background);
    Frame(d, r, 0xFFFFFF, 0xFFFFFF);
    const Box edge{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    const Box inner{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
    if (d.pressed) {
        Frame(d, edge, 0x808080, 0x808080);
    } else {
        Frame(d, edge, 0xE0E0E0, 0x404040);
        Frame(d, inner, 0xA0A0A0, 0x808080);
    }
    DrawText(d, d.buttonText, r, d.design.foreground, true, true, d.pressed ? 1 : 0);
    FocusCue(d, Box{r.x + 4, r.y + 4, r.w - 8, r.h - 8}, 0xC0C0C0);
    Show(d);
}

void SetPressed(Dialog& d, bool pressed) {
    if (d.pressed == pressed) return;
    d.pressed = pressed;
    Paint(d);
}

Dialog* g_shown = nullptr;  // for the pointer hook

// The pointer over the dialog follows the display count: hidden below zero, the default one otherwise.
void ApplyCursor(int count) {
    if (g_shown == nullptr || g_shown->window == 0) return;
    Dialog& d = *g_shown;
    if (count >= 0) {
        XUndefineCursor(d.dpy, d.window);
        return;
    }
    if (d.blank == 0) d.blank = x11::InvisibleCursor(d.dpy, d.window);
    XDefineCursor(d.dpy, d.window, d.blank);
}

void MakeWindow(Dialog& d) {
    const int screen = DefaultScreen(d.dpy);
    const Box client = PixelBox(d.design.left, d.design.top, d.design.width, d.design.height);
    XSetWindowAttributes attrs{};
    attrs.background_pixel = Colour(d, d.design.background).pixel;
    attrs.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       ButtonMotionMask | StructureNotifyMask;
    d.window = XCreateWindow(d.dpy, RootWindow(d.dpy, screen), client.x, client.y,
                             static_cast<unsigned>(client.w), static_cast<unsigned>(client.h), 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attrs);
    x11::SetTitle(d.dpy, d.window, d.design.caption);
    x11::SetProgramIcon(d.dpy, d.window);
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | USSize;  // the window manager keeps the place given
    size->x = client.x;
    size->y = client.y;
    size->width = client.w;
    size->height = client.h;
    XSetWMNormalHints(d.dpy, d.window, size);
    XFree(size);
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(d.dpy, d.window, hints);
    XFree(hints);
    Atom close = XInternAtom(d.dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d.dpy, d.window, &close, 1);

    d.image = XCreatePixmap(d.dpy, d.window, static_cast<unsigned>(client.w), static_cast<unsigned>(client.h),
                            static_cast<unsigned>(DefaultDepth(d.dpy, screen)));
    d.draw = Fonts().XftDrawCreate(d.dpy, d.image, DefaultVisual(d.dpy, screen), DefaultColormap(d.dpy, screen));
}

// Only reached when a close does not end the program.
void Release(Dialog& d) {
    for (Label& label : d.labels)
        if (label.text.font != nullptr) Fonts().XftFontClose(d.dpy, label.text.font);
    if (d.buttonText.font != nullptr) Fonts().XftFontClose(d.dpy, d.buttonText.font);
    Fonts().XftDrawDestroy(d.draw);
    XFreePixmap(d.dpy, d.image);
    if (d.blank != 0) XFreeCursor(d.dpy, d.blank);
    XDestroyWindow(d.dpy, d.window);
    XFlush(d.dpy);
    softgdi::SetCursorHook(nullptr);
    g_shown = nullptr;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The dialog opens active, so Enter and space reach its button at once. A window manager is asked to
// activate it, and the focus is also set directly for when there is none; that fails harmlessly while the
// window is not yet viewable.
void TakeFocus(Dialog& d) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = d.window;
    e.xclient.message_type = XInternAtom(d.dpy, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d.dpy, DefaultRootWindow(d.dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d.dpy, False);
    auto* previous = XSetErrorHandler(IgnoreErrors);
    XSetInputFocus(d.dpy, d.window, RevertToParent, CurrentTime);
    XSync(d.dpy, False);
    XSetErrorHandler(previous);
}

// A termination signal is a close by the system. Its handler only writes to a pipe that the event wait
// watches beside the X connection.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_signalPipe[1], &byte, 1);
}

void CatchTerminationSignals() {
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// True when the dialog is to close.
bool Handle(Dialog& d, XEvent& e, Form& form) {
    switch (e.type) {
        case Expose:
            if (e.xexpose.count == 0) Show(d);
            break;
        case MapNotify: TakeFocus(d); break;
        case ClientMessage:
            if (e.xclient.message_type == XInternAtom(d.dpy, "WM_PROTOCOLS", False) &&
                static_cast<Atom>(e.xclient.data.l[0]) == XInternAtom(d.dpy, "WM_DELETE_WINDOW", False))
                return true;
            break;
        case KeyPress: {
            const KeySym key = XLookupKeysym(&e.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter) {
                form.Click();
            } else if (key == XK_space) {
                d.spaceHeld = true;
                SetPressed(d, true);
            }
            break;
        }
        case KeyRelease:
            // The space bar presses the button as it comes up, as a mouse button does.
            if (XLookupKeysym(&e.xkey, 0) == XK_space && d.spaceHeld) {
                d.spaceHeld = false;
                SetPressed(d, d.mouseHeld);
                form.Click();
            }
            break;
        case ButtonPress:
            if (e.xbutton.button == Button1 && d.button.Contains(e.xbutton.x, e.xbutton.y)) {
                d.mouseHeld = true;
                SetPressed(d, true);
            }
            break;
        case MotionNotify:
            if (d.mouseHeld) SetPressed(d, d.button.Contains(e.xmotion.x, e.xmotion.y) || d.spaceHeld);
            break;
        case ButtonRelease:
            if (e.xbutton.button == Button1 && d.mouseHeld) {
                d.mouseHeld = false;
                const bool inside = d.button.Contains(e.xbutton.x, e.xbutton.y);
                SetPressed(d, d.spaceHeld);
                if (inside) form.Click();
            }
            break;
        default: break;
    }
    return false;
}

}  // namespace

void ShowDialogModal(const DialogDesign& design, Form& form) {
    Fonts();  // before anything shows: without them there is no dialog
    Dialog d{design};
    d.dpy = x11::Connection();
    g_shown = &d;
    CatchTerminationSignals();
    softgdi::SetCursorHook(ApplyCursor);
    form.Load();

    LayOut(d);
    MakeWindow(d);
    ApplyCursor(softgdi::CursorCount());
    // A held key repeats as presses alone, so the space bar's release comes once, when it is let go.
    XkbSetDetectableAutoRepeat(d.dpy, True, nullptr);
    Paint(d);
    XMapRaised(d.dpy, d.window);

    // One wait on the X connection and the signal pipe; nothing wakes up unless something happened.
    for (bool closing = false; !closing;) {
        while (!closing && XPending(d.dpy) > 0) {
            XEvent e;
            XNextEvent(d.dpy, &e);
            closing = Handle(d, e, form);
        }
        if (closing) break;
        pollfd fds[2] = {{ConnectionNumber(d.dpy), POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        const int ready = poll(fds, g_signalPipe[0] >= 0 ? 2 : 1, -1);
        closing = (ready < 0 && errno != EINTR) || (fds[1].revents & POLLIN) != 0;
    }
    form.CloseRequest();
    Release(d);
}

}  // namespace plat
