// The window system and the process, as the rest of the program sees them. Each backend (X11 on Linux,
// USER/GDI on Windows, the headless one for tests and tools) implements these the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dialog.h"
#include "platform/gdi.h"

namespace plat {

// Event handlers of a window. Every call comes on the one user-interface thread, one at a time.
struct Form {
    virtual ~Form() = default;
    virtual void Load() {}
    virtual void Timer() {}
    virtual void Click() {}
    virtual void KeyDown() {}
    virtual void MouseDown() {}
    virtual void MouseMove(float /*x*/, float /*y*/) {}
    // A close that comes by other means than the handlers above (window manager, system, signal).
    virtual void CloseRequest() {}
    // The screen's size or arrangement changed while the window is shown.
    virtual void DisplayChange() {}
};

// True when another copy of the saver runs. The first caller holds the mark until the process ends.
bool PrevInstance();

// The command line less the program's path and the blanks after it.
const std::string& ArgumentText();

// Loads the form (its Load runs before it is visible), shows the borderless full-screen black window and
// delivers a 150 ms timer and the input events until the program ends.
void ShowStageModal(Form& form);

// Shows the about dialog; Load runs first, Click is the button, CloseRequest the window's own close.
void ShowDialogModal(const DialogDesign& design, Form& form);

// Terminates the process at once: no further event or handler runs.
[[noreturn]] void EndProgram();

// The stage window's device context; it covers the whole screen.
HDC WindowDC();

// The screen's size in pixels.
int ScreenWidth();
int ScreenHeight();

// A display-compatible bitmap holding a picture: one index a pixel into `palette` (0x00RRGGBB), rows top-down.
HBITMAP CreatePictureBitmap(HDC model, int width, int height, const std::uint8_t* indexes,
                            std::span<const std::uint32_t, 256> palette);

// The stored bytes of picture `slot` (catalogue order) as carried inside the program.
std::span<const std::uint8_t> AssetBytes(int slot);

}  // namespace plat
