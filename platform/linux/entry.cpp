#include "platform/linux/process.h"
#include "platform/x11/x11_display.h"
#include "startup/main.h"

int main(int argc, char** argv) {
    plat::linux_process::SetArguments(argc, argv);
    plat::x11::OpenDisplayOrExit();
    startup::Main();
    return 0;
}
