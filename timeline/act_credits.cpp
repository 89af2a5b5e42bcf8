// Scene 20: the hat flies along its tracks over the second title tiles while the captions scroll up.
#include <string_view>

#include "timeline/scenes.h"

namespace timeline {

using namespace pictures;

namespace {

// Four 40-entry tracks looked up by frame through TrackValue. Each frame moves the hat's anchor by
// the fine value plus ten times the coarse value.
constexpr std::string_view hatStepXFine = "GGFGGBABABa@a@abccc@@@ggfggCBCBCGGHGGDED";
constexpr std::string_view hatStepXCoarse = "CCCCCDEEEEaaaaaaaaa@@@aaaaaEEEEEAAAAADDD";
constexpr std::string_view hatStepYFine = "GHGHGHFEFFHIHIHDCDC@@@@@a@@cccccbababa@a";
constexpr std::string_view hatStepYCoarse = "AAAAAAAAAAABBBBAAAA@@@bbbbbbbbbbccccc@@@";
// All four tracks are checked to be 40 long, matching the f < 41 window in which the hat moves.
static_assert(hatStepXFine.size() == 40 && hatStepXCoarse.size() == 40 && hatStepYFine.size() == 40 &&
              hatStepYCoarse.size() == 40);

// 640 / 2 - 181 = 139, and 139 + 362 = 501, so the 362-wide brand picture is centred on 320.
constexpr int kBrandX = 640 / 2 - 181, kUrlX = 640 / 2 - 185;

}  // namespace

void Scene20(Tick& t) {
    const std::int16_t f = t.f;
    // From frame 31 to 49 both captions rise 6 px a frame. At f = 31 the brand is at 474, and at f
    // = 49 it is at 366. From 50 they hold at 360, where the formula would land anyway, with the
    // url always 29 px lower.
    if (f > 30 && f < 50) {
        OpaqueDraw(t.canvas, pic::brand, kBrandX, 660 - 6 * f, 362, 29);
        OpaqueDraw(t.canvas, pic::url, kUrlX, 689 - 6 * f, 372, 18);
    } else if (f >= 50) {
        OpaqueDraw(t.canvas, pic::brand, kBrandX, 360, 362, 29);
        OpaqueDraw(t.canvas, pic::url, kUrlX, 389, 372, 18);
    }

    // Tiles are laid left to right, each after the one before it.
    for (int k = 0; k < 4 && f > 12 + 4 * k; ++k) OpaqueDraw(t.canvas, pic::logob(k), TileX(k), kTileY, 140, 160);

    // h is 4 on even frames and 6 on odd ones. Its mask is the next picture, h + 1.
    const int h = 2 * (f % 2) + 4;
    const Size s = InnerSize(pic::hat(h));
    // The hat is drawn before the anchor moves, so each frame shows the position the previous tick
    // left.
    MaskedDraw(t.canvas, pic::hat(h), pic::hat(h + 1), t.state.anchorX, t.state.anchorY, s.w, s.h);

    // After frame 40 the hat hangs where its tracks left it until the scene ends at frame 60.
    if (f < 41) {
        t.state.anchorX = static_cast<std::int16_t>(t.state.anchorX + TrackValue(hatStepXFine, f) +
                                                     10 * TrackValue(hatStepXCoarse, f));
        t.state.anchorY = static_cast<std::int16_t>(t.state.anchorY + TrackValue(hatStepYFine, f) +
                                                     10 * TrackValue(hatStepYCoarse, f));
    } else if (f == 60) {
        EndScene(t, 21);
    }
}

}  // namespace timeline
