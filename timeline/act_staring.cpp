// Scenes 1 and 2: the great skull on its heap, the staring eyes, the name strip, and the roll to the left.
#include <string_view>

#include "timeline/scenes.h"

namespace timeline {

using namespace pictures;

namespace {

// Each frame's skull position is its base plus the fine value plus ten times the coarse value,
// read from these 59-entry tracks through TrackValue.
constexpr std::string_view skullShiftXFine = "@@@@@@@@@@@@@@@@@@@@@@@@@@@ccggiibbaaaaeeiiccgg@@mmeegggggg";
constexpr std::string_view skullShiftXCoarse = "@@@@@@@@@@@@@@@@@@@@@@@@@@@bbddffiillooppqqppnnmmjjiigggggg";
constexpr std::string_view skullShiftYFine = "@@@@@@@@@@@@@@@@@@@@@@@@@@@ccffffffAAMMAAIICC@@IIRRYY@@@@@@";
constexpr std::string_view skullShiftYCoarse = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@DDFFHHIIIIIIIILLLLLL";
constexpr std::string_view skullPose = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@BBBBDDDDFFFFHHHHJJJJLLLL@@NNNN";
// The eye tracks are only 55 long. They are read only on frames below 30 and on 54 and 55, which
// stay within them.
constexpr std::string_view eyeShiftXFine = "@AAA@abccba@AAA@abccba@@@@@ccgg@@@@@@@@@@@@@@@@@@@@@@gg";
constexpr std::string_view eyeShiftXCoarse = "@@@@@@@@@@@@@@@@@@@@@@@@@@@bbdd@@@@@@@@@@@@@@@@@@@@@@gg";
constexpr std::string_view eyeShiftYFine = "@@@@@@ABBA@@@@@@@ABBA@@@@@@ccff@@@@@@@@@@@@@@@@@@@@@@@@";
constexpr std::string_view eyeShiftYCoarse = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@LL";
// One value moves the eyes on the heap diagonally: it is added to x and subtracted from y.
constexpr std::string_view pileEyeShift = "abbb@abbb@abbb@abbb@aa@@@@@aaaabbbbbbbbbbbbbbbbbbbbbbbbbbbb";

static_assert(skullShiftXFine.size() == 59 && skullShiftXCoarse.size() == 59 && skullShiftYFine.size() == 59 &&
              skullShiftYCoarse.size() == 59 && skullPose.size() == 59 && pileEyeShift.size() == 59);
static_assert(eyeShiftXFine.size() == 55 && eyeShiftXCoarse.size() == 55 && eyeShiftYFine.size() == 55 &&
              eyeShiftYCoarse.size() == 55);

// The background sits at x 218, toward the right; scene 1's row presents it right-aligned.
constexpr int kBackX = 218, kBackY = 6;
constexpr int kStripX = 287;

}  // namespace

// The size comes from the picture, not its mask, because king(14) and king(16) differ in size.
void RollingSkull(Tick& t, int x, int y) {
    const int p = 14 + 2 * (t.f % 2);
    const Size s = InnerSize(pic::king(p));
    MaskedDraw(t.canvas, pic::king(p), pic::king(p + 1), x, y, s.w, s.h);
}

void Scene1(Tick& t) {
    const std::int16_t f = t.f;
    OpaqueDraw(t.canvas, pic::mekurabe_back, kBackX, kBackY, 422, 468);

    // The pose picks the skull picture; its mask is always the next index.
    const int p = TrackValue(skullPose, f);
    const Size s = InnerSize(pic::king(p));
    MaskedDraw(t.canvas, pic::king(p), pic::king(p + 1),
               288 + TrackValue(skullShiftXFine, f) + 10 * TrackValue(skullShiftXCoarse, f),
               306 + TrackValue(skullShiftYFine, f) + 10 * TrackValue(skullShiftYCoarse, f), s.w, s.h);

    if (f < 30 || f == 54 || f == 55)  // the frames that show pose 0
        MaskedDraw(t.canvas, pic::eye1(0), pic::eye1(1),
                   332 + TrackValue(eyeShiftXFine, f) + 10 * TrackValue(eyeShiftXCoarse, f),
                   319 + TrackValue(eyeShiftYFine, f) + 10 * TrackValue(eyeShiftYCoarse, f), 24, 15);

    const int v = TrackValue(pileEyeShift, f);
    MaskedDraw(t.canvas, pic::eye2(0), pic::eye2(1), 287 + v, 351 - v, 164, 87);

    // The strip drops 10 px a frame from y = -104 at f = 11 to y = 6 at f = 22. It holds at 6
    // through frame 40, then rises, reaching -4 at f = 41 and -184 at f = 59.
    if (f >= 11 && f <= 22)
        AndDraw(t.canvas, pic::mekurabe_logo, kStripX, 10 * f - 214, 50, 120);
    else if (f >= 23 && f <= 40)
        AndDraw(t.canvas, pic::mekurabe_logo, kStripX, 6, 50, 120);
    else if (f >= 41)
        AndDraw(t.canvas, pic::mekurabe_logo, kStripX, 406 - 10 * f, 50, 120);

    // The last frame, 59, matches the length of the skull tracks.
    if (f == 59) EndScene(t, 2);
}

void Scene2(Tick& t) {
    OpaqueDraw(t.canvas, pic::mekurabe_back, kBackX, kBackY, 422, 468);
    MaskedDraw(t.canvas, pic::eye2(0), pic::eye2(1), 285, 355, 164, 87);
    // The skull starts at x = 188 on frame 1 and moves 23 px left per frame. 211 - 23f first falls
    // below -120 at f = 15, when x = -134, and the scene ends there.
    const int x = 211 - 23 * t.f;
    RollingSkull(t, x, 426);
    if (x < -120) EndScene(t, 3);
}

}  // namespace timeline
