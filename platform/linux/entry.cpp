#include "platform/linux/process.h"
#include "startup/main.h"

int main(int argc, char** argv) {
    plat::linux_process::SetArguments(argc, argv);
    startup::Main();
    return 0;
}
