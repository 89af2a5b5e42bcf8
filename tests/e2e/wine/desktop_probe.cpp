// A small Windows program that the desktop tests run beside the saver:
//   desktop_probe metrics            the screen metrics, every monitor, and the saver's window rectangle
//   desktop_probe display W H        changes the display to W x H (ChangeDisplaySettingsExW), prints the result
//   desktop_probe foreground SECONDS opens a window of its own, takes the foreground and keeps it open
//   desktop_probe hold SECONDS       keeps an unseen window open that never takes the foreground
//   desktop_probe gdi                whether GetGuiResources counts this process's GDI objects
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        std::printf("monitor %ld %ld %ld %ld %d\n", info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                    info.rcMonitor.bottom, (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
    return TRUE;
}

int Metrics() {
    std::printf("virtual %d %d %d %d\n", GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    if (HWND saver = FindWindowW(L"yokai1.bgform", nullptr)) {
        RECT r;
        GetWindowRect(saver, &r);
        std::printf("saver %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    wchar_t name[64] = L"-";
    if (HWND front = GetForegroundWindow()) GetClassNameW(front, name, 64);
    std::printf("foreground %ls\n", name);
    return 0;
}

int Display(int width, int height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    std::printf("display %ld\n", result);
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of its own for `seconds`: `take` makes it take the foreground; otherwise it is a speck off the
// screen that never takes the foreground, and keeps Wine's virtual desktop open between the saver's runs.
int Window(int seconds, bool take) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"desktop_probe";
    RegisterClassW(&wc);
    HWND window = take ? CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"desktop_probe", WS_POPUP, 20, 20, 200,
                                         100, nullptr, nullptr, wc.hInstance, nullptr)
                       : CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, wc.lpszClassName, L"desktop_probe",
                                         WS_POPUP, -50, -50, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    ShowWindow(window, take ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (take) SetForegroundWindow(window);
    std::printf("foreground %d\n", GetForegroundWindow() == window ? 1 : 0);
    std::fflush(stdout);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    return 0;
}

int Gdi() {
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HBRUSH brushes[10];
    for (HBRUSH& b : brushes) b = CreateSolidBrush(0);
    const DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (HBRUSH b : brushes) DeleteObject(b);
    std::printf("gdi %lu %lu\n", before, after);
    return after >= before + 10 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "metrics") == 0) return Metrics();
    if (argc == 4 && std::strcmp(argv[1], "display") == 0) return Display(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "foreground") == 0) return Window(std::atoi(argv[2]), true);
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) return Window(std::atoi(argv[2]), false);
    if (argc == 2 && std::strcmp(argv[1], "gdi") == 0) return Gdi();
    std::fprintf(stderr, "usage: desktop_probe metrics | display W H | foreground SECONDS | hold SECONDS | gdi\n");
    return 2;
}
