/*
 * Picks what the program does from its argument text and runs it. A second instance is ended
 * before anything else. "/S" shows the stage, "/C" shows the about dialog, and anything else ends
 * the program.
 */
#include "startup/main.h"

#include "platform/platform.h"
#include "stage/bgform.h"
#include "startup/setform.h"

namespace startup {

Course ChooseCourse(std::string_view text) {
    // Each switch must be the whole text, so "/s 1234" or " /S" falls through to end.
    if (text == "/S" || text == "/s") return Course::animation;
    if (text == "/C" || text == "/c") return Course::dialog;
    return Course::end;
}

void Main() {
    if (plat::PrevInstance()) plat::EndProgram();  // the command line is not even read
    switch (ChooseCourse(plat::ArgumentText())) {
        case Course::animation: {
            static stage::BgForm bgform;  // lives until the process ends
            plat::ShowStageModal(bgform);
            return;
        }
        case Course::dialog: {
            static SetForm setform;
            plat::ShowDialogModal(SetformDesign(), setform);
            return;
        }
        case Course::end:
            plat::EndProgram();
    }
}

}  // namespace startup
