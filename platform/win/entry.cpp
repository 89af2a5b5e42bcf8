// The Windows entry point: everything happens in startup::Main.
#include "platform/gdi.h"
#include "startup/main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    startup::Main();
    return 0;
}
