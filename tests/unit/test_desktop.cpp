/*
 * Checks how a list of monitors becomes the saver's window and where the 640 by 480 stage sits in
 * it. MeasureDesktop gives the window as the box around every monitor, in screen coordinates, and
 * the primary monitor in window coordinates, which are screen coordinates shifted by the window's
 * top-left corner. StageInWindow then places the stage on that primary box for each alignment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "stage/desktop.h"

namespace {

using stage::Monitor;
using stage::Rect;

struct DesktopCase {
    const char* what;
    std::vector<Monitor> monitors;
    Rect window;   // in screen coordinates
    Rect primary;  // in window coordinates
    int stageX[3];  // the stage's left edge in the window for alignments 0, 1 and 2
    int stageY;
};

// Alignments 0, 1 and 2 put the stage at the primary's left edge, its centre and its right edge,
// and stageY centres it, with halves truncated: an 801-wide primary leaves 161 spare pixels and
// the centre gets 80. A primary smaller than the stage leaves negative room: 512 by 384 at window
// x 800 gives 736 and 672, and y 1068 - 48.
const DesktopCase kDesktops[] = {
    {"one monitor", {{{0, 0, 1024, 768}, true}}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 192, 384}, 144},
    {"two side by side, primary on the left",
     {{{0, 0, 1024, 768}, true}, {{1024, 0, 2304, 1024}, false}},
     {0, 0, 2304, 1024}, {0, 0, 1024, 768}, {0, 192, 384}, 144},
    {"two side by side, primary on the right: the virtual screen starts left of the origin",
     {{{-1280, 0, 0, 1024}, false}, {{0, 0, 800, 600}, true}},
     {-1280, 0, 800, 1024}, {1280, 0, 2080, 600}, {1280, 1360, 1440}, 60},
    {"two stacked, primary below",
     {{{0, -1024, 1280, 0}, false}, {{0, 0, 1024, 768}, true}},
     {0, -1024, 1280, 768}, {0, 1024, 1024, 1792}, {0, 192, 384}, 1024 + 144},
    {"two stacked, primary above and offset",
     {{{0, 0, 801, 601}, true}, {{-200, 601, 1080, 1625}, false}},
     {-200, 0, 1080, 1625}, {200, 0, 1001, 601}, {200, 280, 361}, 60},
    {"three in a row, primary in the middle",
     {{{-1024, 0, 0, 768}, false}, {{0, 0, 1280, 1024}, true}, {{1280, 100, 2080, 700}, false}},
     {-1024, 0, 2080, 1024}, {1024, 0, 2304, 1024}, {1024, 1344, 1664}, 272},
    {"three, primary small and neither first nor at the top",
     {{{-800, -600, 0, 0}, false}, {{0, -300, 1024, 468}, false}, {{0, 468, 512, 852}, true}},
     {-800, -600, 1024, 852}, {800, 1068, 1312, 1452}, {800, 736, 672}, 1068 - 48},
    {"no monitor flagged: the one at the origin is the primary",
     {{{1024, 0, 2048, 768}, false}, {{0, 0, 1024, 768}, false}},
     {0, 0, 2048, 768}, {0, 0, 1024, 768}, {0, 192, 384}, 144},
};

TEST(Desktop, WindowSpansEveryMonitorAndStageKeepsToThePrimary) {
    for (const DesktopCase& c : kDesktops) {
        const stage::Desktop d = stage::MeasureDesktop(c.monitors);
        EXPECT_EQ(d.window, c.window) << c.what;
        EXPECT_EQ(d.primary, c.primary) << c.what;
        for (std::int16_t a = 0; a <= 2; ++a) {
            const stage::Offset at = stage::StageInWindow(d, a);
            EXPECT_EQ(at.x, c.stageX[a]) << c.what << ", alignment " << a;
            EXPECT_EQ(at.y, c.stageY) << c.what << ", alignment " << a;
        }
    }
}

TEST(Desktop, NoMonitorsGiveAnEmptyDesktop) {
    const stage::Desktop d = stage::MeasureDesktop({});
    EXPECT_EQ(d.window.Width(), 0);
    EXPECT_EQ(d.primary.Height(), 0);
}

}  // namespace
