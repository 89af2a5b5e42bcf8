// The about dialog on Linux (SDL2 and SDL2_ttf).
#include "platform/platform.h"

namespace plat {

void ShowDialogModal(const DialogSpec&, Form& form) {
    form.Load();
    form.CloseRequest();
}

}  // namespace plat
