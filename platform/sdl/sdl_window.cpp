// The stage window on Linux through SDL2: a borderless full-screen black window whose image is our own
// software bitmap; after each event only the changed rectangle is copied to the screen.
#include <SDL.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/sdl_common.h"

namespace plat {

namespace {

SDL_Window* g_window = nullptr;
HBITMAP g_image = nullptr;  // the window's own image, the size of the screen
HDC g_windowDC = nullptr;
SDL_Rect g_bounds{0, 0, 0, 0};

constexpr Uint64 kTickMs = 150;

void Present(softgdi::Rect r) {
    if (g_window == nullptr || r.Empty()) return;
    SDL_Surface* target = SDL_GetWindowSurface(g_window);
    if (target == nullptr) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(softgdi::Pixels(g_image)), softgdi::Width(g_image), softgdi::Height(g_image), 32,
        softgdi::Width(g_image) * 4, SDL_PIXELFORMAT_XRGB8888);
    if (source == nullptr) return;
    SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_Rect to = rect;
    SDL_BlitSurface(source, &rect, target, &to);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(g_window, &rect, 1);
}

void PresentChanges() { Present(softgdi::TakeDirty(g_image)); }
void PresentAll() {
    softgdi::TakeDirty(g_image);
    Present({0, 0, softgdi::Width(g_image), softgdi::Height(g_image)});
}

void EnsureImage() {
    if (g_image != nullptr) return;
    sdl::InitVideo();
    SDL_GetDisplayBounds(0, &g_bounds);
    HDC model = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    g_windowDC = CreateCompatibleDC(model);
    g_image = CreateCompatibleBitmap(model, g_bounds.w, g_bounds.h);  // starts black
    SelectObject(g_windowDC, g_image);
    DeleteDC(model);
}

void Dispatch(const SDL_Event& e, Form& form) {
    switch (e.type) {
        case SDL_KEYDOWN: form.KeyDown(); break;
        case SDL_MOUSEBUTTONDOWN: form.MouseDown(); break;
        case SDL_MOUSEBUTTONUP: form.Click(); break;
        case SDL_MOUSEMOTION: form.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)); break;
        case SDL_QUIT: form.CloseRequest(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) form.CloseRequest();
            // The system asks for a repaint: show the window's image again.
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                PresentAll();
            break;
        default: break;
    }
}

}  // namespace

int ScreenWidth() {
    EnsureImage();
    return g_bounds.w;
}

int ScreenHeight() {
    EnsureImage();
    return g_bounds.h;
}

HDC WindowDC() {
    EnsureImage();
    return g_windowDC;
}

[[noreturn]] void EndProgram() { std::_Exit(0); }

void ShowStageModal(Form& form) {
    EnsureImage();
    softgdi::SetCursorHook(sdl::ApplyCursor);
    form.Load();

    // A screen saver must not iconify when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    g_window = SDL_CreateWindow("BackGround", g_bounds.x, g_bounds.y, g_bounds.w, g_bounds.h,
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SKIP_TASKBAR |
                                    SDL_WINDOW_HIDDEN);
    if (g_window == nullptr) EndProgram();
    sdl::SetProgramIcon(g_window);
    // The hidden pointer goes on the window before it is mapped, so it never shows over the saver.
    sdl::ApplyCursor(softgdi::CursorCount());
    SDL_ShowWindow(g_window);
    SDL_RaiseWindow(g_window);
    PresentAll();

    // Ticks keep a steady 150 ms beat; a late one draws the next frame and the beat restarts from it,
    // so nothing is ever caught up in a burst.
    Uint64 next = SDL_GetTicks64() + kTickMs;
    for (;;) {
        Uint64 now = SDL_GetTicks64();
        if (now >= next) {
            form.Timer();
            PresentChanges();
            next += kTickMs;
            now = SDL_GetTicks64();
            if (next <= now) next = now + kTickMs;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(next - now))) {
            do {
                Dispatch(e, form);
                PresentChanges();
            } while (SDL_PollEvent(&e));
        }
    }
}

}  // namespace plat
