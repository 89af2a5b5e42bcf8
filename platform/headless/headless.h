// A window without a screen: a memory image of any size, with the load, the ticks and the input events
// driven by the caller. It runs exactly the code the real window runs.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat::headless {

// Thrown where the real program would end; the caller catches it.
struct ProgramEnded {};

// Sets up a screen of this size (its image starts black) and forgets the previous one.
void Configure(int screenWidth, int screenHeight);
void SetArgumentText(std::string text);
void SetPrevInstance(bool running);

// The screen as the window shows it.
HBITMAP ScreenImage();

// ShowStageModal and ShowDialogModal only load the form here; the caller sends it ticks and events.
// The form the last modal show loaded, or nullptr.
Form* ShownForm();
// The design of the last dialog shown, or nullptr.
const DialogDesign* ShownDialog();

}  // namespace plat::headless
