// The about dialog: names the product and its version, one OK button; OK and closing end the program.
#pragma once

#include "platform/platform.h"

namespace startup {

const plat::DialogDesign& SetformDesign();

struct SetForm final : plat::Form {
    void Load() override;          // shows the pointer
    void Click() override;         // Command1
    void CloseRequest() override;  // unload
};

}  // namespace startup
