/*
 * Keeps the about dialog's whole layout as one constant, handed out by reference so the platform
 * reads it in place. The form's handlers restore the pointer on load and end the program on a
 * click or a close.
 */
#include "startup/setform.h"

#include "stage/bgform.h"
#include "yokai1_version.h"

namespace startup {

namespace {
// Both large fonts share one face and flags and differ only in size. The two small labels take the
// default font.
constexpr plat::DialogFont kTitleFont{"ＭＳ 明朝", 24, true, 128};
constexpr plat::DialogFont kSubtitleFont{"ＭＳ 明朝", 13.5, true, 128};
constexpr plat::DialogFont kDefaultFont{};

// The version label is joined from two literals at compile time, so YOKAI_VERSION must expand to a
// string literal.
constexpr plat::DialogDesign kSetform{
    "妖怪絵巻スクリーンセーバー",
    1140, 3900, 4545, 2985,
    0x000000, 0xFFFFFF,
    {{
        /* Label1 */ {"妖怪絵巻", 0xFFFFFF, 1320, 360, 1995, 495, kTitleFont, true, false},
        /* Label2 */ {"スクリーンセーバー", 0x8080FF, 1080, 1080, 2580, 270, kSubtitleFont, true, false},
        /* Label3 */ {"yokai1 project - free to share", 0x0000FF, 600, 1800, 3390, 270, kDefaultFont, true, true},
        /* Label4 */ {"Version " YOKAI_VERSION, 0xFFFFFF, 1680, 1440, 1335, 255, kDefaultFont, false, true},
    }},
    /* Command1 */ {"OK", 1800, 2280, 975, 495},
};
}  // namespace

const plat::DialogDesign& SetformDesign() { return kSetform; }

void SetForm::Load() { stage::ShowMouseCursor(); }
void SetForm::Click() { plat::EndProgram(); }
void SetForm::CloseRequest() { plat::EndProgram(); }

}  // namespace startup
