#include "platform/linux/process.h"
#include "platform/platform.h"
#include "platform/x11/geometry.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_stage.h"
#include "startup/main.h"

int main(int argc, char** argv) {
    plat::linux_process::SetArguments(argc, argv);
    // xscreensaver's settings preview a module in their own pane with one of these two command lines.
    if (const auto window = plat::x11::PreviewWindow(plat::ArgumentText())) {
        plat::x11::DrawInto(*window);
        plat::linux_process::SetArgumentText("/s");
    }
    plat::x11::OpenDisplayOrExit();
    startup::Main();
    return 0;
}
