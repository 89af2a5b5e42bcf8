// The stage window on Windows: a top-level popup over the whole screen, black class brush and no paint
// handler of its own, so whatever the system asks to repaint turns black until the next tick presents.
#include <windowsx.h>

#include "platform/platform.h"
#include "platform/win/resource_ids.h"

namespace plat {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kIntervalMs = 150;

Form* g_form = nullptr;  // set once the form has loaded; the handlers below only run after that
HDC g_windowDC = nullptr;

LRESULT CALLBACK StageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_form) {
        switch (message) {
            // WM_TIMER is only ever pending once, so a late tick is one tick: nothing is caught up.
            case WM_TIMER:
                if (wParam == kTimer1) g_form->Timer();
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
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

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
    RegisterClassExW(&wc);

    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, L"BackGround", WS_POPUP,
                                  0, 0, ScreenWidth(), ScreenHeight(), nullptr, nullptr, instance, nullptr);
    g_windowDC = GetDC(window);

    form.Load();  // before the window is visible
    g_form = &form;
    SetTimer(window, kTimer1, kIntervalMs, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    g_form = nullptr;
}

HDC WindowDC() { return g_windowDC; }

}  // namespace plat
