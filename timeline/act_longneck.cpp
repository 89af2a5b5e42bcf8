// Scenes 21 to 24: the long neck stretches under the moving head; then head and neck rise on black
// while three tiles are laid out of order, hold while the fourth joins, and sink away.
#include <string_view>

#include "timeline/scenes.h"

namespace timeline {

using namespace pictures;

namespace {

constexpr std::string_view neckOffsetFine = "@@@eHK@CC@KHK@CDFFccFFcPPPPPcFDC@KHe@@@@@@@@@@@@@";
constexpr std::string_view neckOffsetCoarse = "@@@adfgiigfdfgikmmoommoqqqqqomkigfda@@@@@@@@@@@@@";
constexpr std::string_view headPose = "@@@BBDDDDDDBDDDBDDBBDDBD@@@JHJHJJJHHFFFFFFFFFFFFF";
constexpr std::string_view headShiftXFine = "@@@oosj@@jsosj@@uujjuujgggggju@@jsoo@@@@@@@@@@@@@";
constexpr std::string_view headShiftXCoarse = "@@@gfaA@@AafaA@ccciicciiaaaiicc@Aafg@@@@@@@@@@@@@";
static_assert(neckOffsetFine.size() == 49 && neckOffsetCoarse.size() == 49 && headPose.size() == 49 &&
              headShiftXFine.size() == 49 && headShiftXCoarse.size() == 49);

constexpr int kNeckX = 122;
constexpr int kNeckTop = 370;  // the neck's rows from 370 + d down to its last, 379, are shown

// Scenes 23 and 24: the tiles as the act leaves them, left to right 2, 0, 3, 1.
void ScrambledTiles(Tick& t, int firstHeight) {
    OpaqueDraw(t.canvas, pic::logoa(2), TileX(0), kTileY, 140, firstHeight);
    OpaqueDraw(t.canvas, pic::logoa(0), TileX(1), kTileY, 140, 160);
    OpaqueDraw(t.canvas, pic::logoa(3), TileX(2), kTileY, 140, 160);
    OpaqueDraw(t.canvas, pic::logoa(1), TileX(3), kTileY, 140, 160);
}

// Scenes 22 and 24: the head turns between two pictures of different sizes on the same corner.
void RisingHead(Tick& t, int y) {
    const int h = 2 * (t.f % 2) + 12;
    const Size s = OuterSize(pic::head(h));
    MaskedDraw(t.canvas, pic::head(h), pic::head(h + 1), 50, y, s.w, s.h);
}

}  // namespace

void Scene21(Tick& t) {
    const std::int16_t f = t.f;
    OpaqueDraw(t.canvas, pic::rokuroku_back, 0, 6, 440, 480);

    const int d = TrackValue(neckOffsetFine, f) + 20 * TrackValue(neckOffsetCoarse, f);
    const int p = TrackValue(headPose, f);
    const int m = p + 1 > 6 ? p - 5 : p + 1;  // heads 6, 8 and 10 share the masks of 0, 2 and 4
    const int hx = 112 + TrackValue(headShiftXFine, f) + 10 * TrackValue(headShiftXCoarse, f);

    MaskedDraw(t.canvas, pic::neck(0), pic::neck(1), kNeckX, 365 + d, 104, 380, 0, kNeckTop + d);
    const Size s = OuterSize(pic::head(p));
    MaskedDraw(t.canvas, pic::head(p), pic::head(m), hx, 327 + d, s.w, s.h);

    if (f > 25 && f < 34)
        AndDraw(t.canvas, pic::rokuroku_logo, 50, 15 * f - 469, 50, 120);
    else if (f > 33 && f < 40)
        AndDraw(t.canvas, pic::rokuroku_logo, 50, 26, 50, 120);
    else if (f > 39)
        AndDraw(t.canvas, pic::rokuroku_logo, 50, 611 - 15 * f, 50, 120);

    if (f == 49) EndScene(t, 22);
}

void Scene22(Tick& t) {
    const std::int16_t f = t.f;
    const Size neck = OuterSize(pic::neck(0));
    OpaqueDraw(t.canvas, pic::neck(0), 60, 490 - 10 * f, neck.w, neck.h);
    RisingHead(t, 480 - 10 * f);
    if (f > 4) OpaqueDraw(t.canvas, pic::logoa(0), TileX(1), kTileY, 140, 160);
    if (f > 8) OpaqueDraw(t.canvas, pic::logoa(1), TileX(3), kTileY, 140, 160);
    if (f > 12) OpaqueDraw(t.canvas, pic::logoa(2), TileX(0), kTileY, 140, 160);
    if (f == 16) EndScene(t, 23);
}

void Scene23(Tick& t) {
    OpaqueDraw(t.canvas, pic::neck(0), 60, 330, 104, 170);
    MaskedDraw(t.canvas, pic::head(12), pic::head(13), 50, 320, 138, 100);
    ScrambledTiles(t, 160);
    if (t.f == 4) EndScene(t, 24);
}

void Scene24(Tick& t) {
    const std::int16_t f = t.f;
    OpaqueDraw(t.canvas, pic::neck(0), 60, 330 + 10 * f, 104, 170);
    RisingHead(t, 320 + 10 * f);
    ScrambledTiles(t, InnerSize(pic::logoa(0)).h);
    if (f == 18) EndScene(t, 25);
}

}  // namespace timeline
