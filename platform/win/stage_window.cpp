// The stage window on Windows: a top-level popup over every monitor (input anywhere must reach it), black
// class brush and no paint handler of its own, so whatever the system asks to repaint turns black until the
// next tick presents. The stage itself keeps to the primary monitor: the window's device context, as
// WindowDC hands it out, has its origin on the primary's top-left and its drawing clipped to that monitor,
// so the form's screen-sized arithmetic lands there unchanged. Nothing is ever drawn on the other monitors
// but the black of a repaint, so a whole-window clear that reaches the primary's edges leaves them black.
#include <windowsx.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win/resource_ids.h"
#include "stage/desktop.h"

namespace plat {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kIntervalMs = 150;

Form* g_form = nullptr;  // set once the form has loaded; the handlers below only run after that
HDC g_windowDC = nullptr;
stage::Rect g_primary;  // the primary monitor in window coordinates
long g_ticks = 0;

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<stage::Monitor>*>(list)->push_back(
            {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

stage::Desktop MeasureDesktop() {
    std::vector<stage::Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) monitors.push_back({{0, 0, ScreenWidth(), ScreenHeight()}, true});
    return stage::MeasureDesktop(monitors);
}

// Puts the window over the whole desktop as it is now and notes where the primary is in it. Called on
// load and on every display change; the whole window is then repainted black.
void Cover(HWND window) {
    const stage::Desktop desktop = MeasureDesktop();
    const stage::Rect& w = desktop.window;
    SetWindowPos(window, HWND_TOPMOST, w.left, w.top, w.Width(), w.Height(), SWP_NOACTIVATE);
    g_primary = desktop.primary;
    InvalidateRect(window, nullptr, TRUE);
}

// The background is erased by hand: the window's own context may still be moved and clipped to the
// primary, and a repaint must reach every monitor.
void EraseAll(HWND window, HDC dc) {
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SelectClipRgn(dc, nullptr);
    RECT all;
    GetClientRect(window, &all);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RestoreDC(dc, saved);
}

LRESULT CALLBACK StageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_form) {
        switch (message) {
            // WM_TIMER is only ever pending once, so a late tick is one tick: nothing is caught up.
            case WM_TIMER:
                if (wParam == kTimer1) {
                    g_form->Timer();
                    if (++g_ticks % 100 == 0) testbuild::Log("tick", g_ticks);
                }
                return 0;
            case WM_LBUTTONUP:
                g_form->Click();
                return 0;
            // Alt and F10 arrive as system keys; left to DefWindowProc they would enter menu mode.
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                g_form->KeyDown();
                return 0;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDBLCLK:
                g_form->MouseDown();
                return 0;
            case WM_XBUTTONDOWN:
            case WM_XBUTTONDBLCLK:
                g_form->MouseDown();
                return TRUE;
            case WM_MOUSEMOVE:
                g_form->MouseMove(static_cast<float>(GET_X_LPARAM(lParam)),
                                  static_cast<float>(GET_Y_LPARAM(lParam)));
                return 0;
            // Another window took the foreground (a prompt, a notification, another program): keys would
            // now go to it unseen behind the saver, so the saver ends as a key would end it. Being
            // activated goes on to DefWindowProc, which gives the window the keyboard focus.
            case WM_ACTIVATE:
                if (LOWORD(wParam) == WA_INACTIVE) g_form->CloseRequest();
                break;
            case WM_ACTIVATEAPP:
                if (!wParam) g_form->CloseRequest();
                break;
            case WM_DISPLAYCHANGE:
                Cover(window);
                g_form->DisplayChange();
                return 0;
            // The system's own start of a screen saver would put another one on top; monitor power and
            // the rest stay with the system.
            case WM_SYSCOMMAND:
                if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
                break;
            case WM_CLOSE:
                g_form->CloseRequest();
                DestroyWindow(window);
                return 0;
            case WM_ENDSESSION:
                if (wParam) g_form->CloseRequest();
                return 0;
            default:
                break;
        }
    }
    switch (message) {
        case WM_ERASEBKGND:
            EraseAll(window, reinterpret_cast<HDC>(wParam));
            return TRUE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A window that cannot be made would leave an invisible process holding the instance mark, so every later
// start would be refused. Nothing is loaded yet (the pointer is still shown): end at once; the end of the
// process closes the mark.
[[noreturn]] void CannotStart() { ExitProcess(1); }

}  // namespace

void ShowStageModal(Form& form) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;  // one device context for the window's whole life: WindowDC hands it out
    wc.lpfnWndProc = StageProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(YK_IDI_PROGRAM));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"yokai1.bgform";
    if (testbuild::Fails("RegisterClassExW") || !RegisterClassExW(&wc)) CannotStart();

    // Made hidden at the primary's size; Cover then spreads it over every monitor.
    HWND window = testbuild::Fails("CreateWindowExW")
                      ? nullptr
                      : CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, L"BackGround",
                                        WS_POPUP, 0, 0, ScreenWidth(), ScreenHeight(), nullptr, nullptr, instance,
                                        nullptr);
    if (!window) CannotStart();
    g_windowDC = testbuild::Fails("GetDC") ? nullptr : GetDC(window);
    if (!g_windowDC) CannotStart();
    if (testbuild::Fails("SetTimer") || !SetTimer(window, kTimer1, testbuild::TickMs(kIntervalMs), nullptr))
        CannotStart();
    Cover(window);

    form.Load();  // before the window is visible; the timer's first tick only comes through the loop below
    testbuild::Log("load", 0);
    g_form = &form;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    g_form = nullptr;
}

// Set on every call rather than once: a repaint of the window's own context may reset its clipping.
HDC WindowDC() {
    SetViewportOrgEx(g_windowDC, g_primary.left, g_primary.top, nullptr);
    SelectClipRgn(g_windowDC, nullptr);
    IntersectClipRect(g_windowDC, 0, 0, g_primary.Width(), g_primary.Height());  // logical, so on the primary
    return g_windowDC;
}

}  // namespace plat
