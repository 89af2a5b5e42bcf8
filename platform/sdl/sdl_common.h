#pragma once

struct SDL_Window;

namespace plat::sdl {
// Starts SDL's video once; without a display the program ends at once, as no window could be shown.
void InitVideo();
// Shows or hides the pointer for a display count (visible at 0 or more), on every window that exists now.
void ApplyCursor(int count);
// The program icon on a window.
void SetProgramIcon(SDL_Window* window);
}  // namespace plat::sdl
