/*
 * Keeps one screen as a memory context holding a bitmap of the configured size, made lazily by
 * Ensure and rebuilt by Configure; the platform calls read from and record into these globals.
 * Showing a form or dialog only records it and runs its Load, leaving ticks and events to the
 * caller.
 */
#include "platform/headless/headless.h"

#include <utility>

namespace plat {

namespace {
int g_width = 640, g_height = 480;
HBITMAP g_image = nullptr;
HDC g_windowDC = nullptr;
bool g_prevInstance = false;
std::string g_arguments;
Form* g_shown = nullptr;
const DialogDesign* g_dialog = nullptr;

void Ensure() {
    if (g_image != nullptr) return;
    HDC model = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    g_windowDC = CreateCompatibleDC(model);
    g_image = CreateCompatibleBitmap(model, g_width, g_height);
    SelectObject(g_windowDC, g_image);
    // The display context only serves as a model for compatibility; the memory context keeps the
    // bitmap.
    DeleteDC(model);
}
}  // namespace

void headless::Configure(int screenWidth, int screenHeight) {
    // Frees the old screen and forgets the shown form and dialog, so Ensure builds a new image at
    // the new size.
    if (g_windowDC != nullptr) DeleteDC(g_windowDC);
    if (g_image != nullptr) DeleteObject(g_image);
    g_image = nullptr;
    g_windowDC = nullptr;
    g_width = screenWidth;
    g_height = screenHeight;
    g_shown = nullptr;
    g_dialog = nullptr;
    Ensure();
}

void headless::SetPrevInstance(bool running) { g_prevInstance = running; }
void headless::SetArgumentText(std::string text) { g_arguments = std::move(text); }
HBITMAP headless::ScreenImage() {
    Ensure();
    return g_image;
}
Form* headless::ShownForm() { return g_shown; }
const DialogDesign* headless::ShownDialog() { return g_dialog; }

bool PrevInstance() { return g_prevInstance; }
const std::string& ArgumentText() { return g_arguments; }

int ScreenWidth() { return g_width; }
int ScreenHeight() { return g_height; }

HDC WindowDC() {
    Ensure();
    return g_windowDC;
}

[[noreturn]] void EndProgram() { throw headless::ProgramEnded{}; }

void ShowStageModal(Form& form) {
    Ensure();
    g_shown = &form;
    form.Load();
}

void ShowDialogModal(const DialogDesign& design, Form& form) {
    g_shown = &form;
    g_dialog = &design;
    form.Load();
}

}  // namespace plat
