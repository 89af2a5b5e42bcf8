#pragma once

struct SDL_Window;

namespace plat::sdl {
// Starts SDL's video once; without a display the program ends at once, as no window could be shown.
void InitVideo();
// The program icon on a window.
void SetProgramIcon(SDL_Window* window);
}  // namespace plat::sdl
