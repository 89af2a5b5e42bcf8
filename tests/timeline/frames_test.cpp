// The draws of every scene, as copies onto the stage: whole frames at the telling moments, and the
// paths of the things that move. Every number is written out as the scenes' tables give it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/timeline/player.h"

namespace timeline_test {
namespace {

// Picture names are form.control followed by the index in brackets, as in rokuroku.head(3).
std::string N(const char* control, int i) { return std::string(control) + "(" + std::to_string(i) + ")"; }
std::string King(int i) { return N("mekurabe.king", i); }
std::string Hat(int i) { return N("aoboze.hat", i); }
std::string Head(int i) { return N("rokuroku.head", i); }
std::string Logoa(int i) { return N("logo.logoa", i); }
std::string Logob(int i) { return N("logo.logob", i); }

// Staring-figure act and title assembly.
Draws MBack() { return Opaque("mekurabe.back", 218, 6, 422, 468); }
// Pose p of the skull is king(p) drawn through king(p + 1). The mask sits at the next index, as
// the catalogue pairs them.
Draws Skull(int p, int x, int y, int w, int h) { return Masked(King(p), King(p + 1), x, y, w, h); }
Draws Eye(int x, int y) { return Masked("mekurabe.eye1(0)", "mekurabe.eye1(1)", x, y, 24, 15); }
Draws Pile(int x, int y) { return Masked("mekurabe.eye2(0)", "mekurabe.eye2(1)", x, y, 164, 87); }
Draws MStrip(int y) { return And("mekurabe.logo", 287, y, 50, 120); }
Draws Tile(int k, int x, int y) { return Opaque(Logoa(k), x, y, 140, 160); }
// Lays the first `count` title tiles in slot order along row 160. Frame({d, tile}) keeps earlier
// draws first, so tile k is the k-th draw.
Draws Tiles(int count) {
    const int xs[] = {10, 170, 330, 490};
    Draws d;
    for (int k = 0; k < count; ++k) d = Frame({d, Tile(k, xs[k], 160)});
    return d;
}
Draws Credit(int x, int y) { return Opaque("logo.credit", x, y, 169, 29); }
// Hooded-monk act and the flying hat.
Draws ABack() { return Opaque("aoboze.back", 0, 6, 422, 468); }
Draws Body(int x) { return Masked("aoboze.body(0)", "aoboze.body(1)", x, 270, 147, 172); }
Draws Face0(int x) { return Masked("aoboze.face(0)", "aoboze.face(1)", x, 250, 58, 57); }
Draws Face2() { return Masked("aoboze.face(2)", "aoboze.face(3)", 91, 250, 52, 60); }
Draws HatAt(int h, int x, int y, int w, int hh) { return Masked(Hat(h), Hat(h + 1), x, y, w, hh); }
Draws AStrip(int y) { return And("aoboze.logo", 320, y, 50, 120); }
Draws Brand(int y) { return Opaque("logo.brand", 139, y, 362, 29); }
Draws Url(int y) { return Opaque("logo.url", 135, y, 372, 18); }
Draws TilesB() {
    return Frame({Opaque(Logob(0), 10, 160, 140, 160), Opaque(Logob(1), 170, 160, 140, 160),
                  Opaque(Logob(2), 330, 160, 140, 160), Opaque(Logob(3), 490, 160, 140, 160)});
}
// Long-neck act.
Draws RBack() { return Opaque("rokuroku.back", 0, 6, 440, 480); }
// The neck is drawn at (122, y). The last two arguments are the source x and y, so the picture is
// read from row sy.
Draws Neck21(int y, int sy) { return Masked("rokuroku.neck(0)", "rokuroku.neck(1)", 122, y, 104, 380, 0, sy); }
Draws HeadAt(int p, int m, int x, int y, int w, int h) { return Masked(Head(p), Head(m), x, y, w, h); }
Draws RStrip(int y) { return And("rokuroku.logo", 50, y, 50, 120); }
// The four title tiles in shuffled slots: tile 2 on the left, then 0, 3 and 1.
Draws Scrambled() { return Frame({Tile(2, 10, 160), Tile(0, 170, 160), Tile(3, 330, 160), Tile(1, 490, 160)}); }

// The full expected draw list of one tick, in draw order, compared element for element.
struct FrameCase {
    int scene, frame;
    Draws draws;
};

void ExpectFrames(const std::vector<FrameCase>& cases) {
    for (const FrameCase& c : cases) {
        const auto t = At(c.scene, c.frame);
        // If At finds no tick for a case, the ASSERT returns from ExpectFrames and skips the rest
        // of the list.
        ASSERT_TRUE(t.has_value()) << "scene " << c.scene << " frame " << c.frame;
        EXPECT_EQ(t->blits, c.draws) << "scene " << c.scene << " frame " << c.frame;
    }
}

// The one copy of a picture on a tick (for a masked draw, the picture's own copy, not its mask's).
std::vector<Blit> Of(int scene, int frame, const std::string& picture) {
    // Matches the exact name only. The mask copy of a masked draw carries the mask's name and is
    // never counted. A missing tick gives an empty list.
    std::vector<Blit> found;
    const auto t = At(scene, frame);
    if (t)
        for (const Blit& b : t->blits)
            if (b.picture == picture) found.push_back(b);
    return found;
}

struct Place {
    int frame, x, y;
};

// Picture p of `scene` is drawn once, at the given places, with size w x h.
void ExpectPath(int scene, const std::string& picture, int w, int h, const std::vector<Place>& path) {
    for (const Place& at : path) {
        const std::vector<Blit> b = Of(scene, at.frame, picture);
        // Exactly one copy must exist before the position is read. This also keeps b[0] valid.
        ASSERT_EQ(b.size(), 1u) << picture << " scene " << scene << " frame " << at.frame;
        EXPECT_EQ(b[0].x, at.x) << picture << " scene " << scene << " frame " << at.frame;
        EXPECT_EQ(b[0].y, at.y) << picture << " scene " << scene << " frame " << at.frame;
        EXPECT_EQ(b[0].w, w) << picture << " scene " << scene << " frame " << at.frame;
        EXPECT_EQ(b[0].h, h) << picture << " scene " << scene << " frame " << at.frame;
    }
}

// The frame range is inclusive at both ends.
void ExpectAbsent(int scene, int firstFrame, int lastFrame, const std::string& picture) {
    for (int f = firstFrame; f <= lastFrame; ++f)
        EXPECT_TRUE(Of(scene, f, picture).empty()) << picture << " scene " << scene << " frame " << f;
}

// ---- Scenes 1 and 2 ----

void StaringFigureTellingFrames() {
    // Frame 30 has no Eye because pose 2 has none. The strip rises 10 per frame from -134 at frame
    // 54 to -184 at frame 59. Scene 2 draws the pile before the skull, while scene 1 draws it
    // after.
    ExpectFrames({
        {1, 1, Frame({MBack(), Skull(0, 288, 306, 75, 49), Eye(332, 319), Pile(286, 352)})},
        {1, 28, Frame({MBack(), Skull(0, 265, 303, 75, 49), Eye(309, 316), Pile(286, 352), MStrip(6)})},
        {1, 30, Frame({MBack(), Skull(2, 241, 300, 71, 63), Pile(286, 352), MStrip(6)})},
        {1, 54, Frame({MBack(), Skull(0, 211, 426, 75, 49), Eye(255, 439), Pile(285, 353), MStrip(-134)})},
        {1, 56, Frame({MBack(), Skull(14, 211, 426, 75, 49), Pile(285, 353), MStrip(-154)})},
        {1, 59, Frame({MBack(), Skull(14, 211, 426, 75, 49), Pile(285, 353), MStrip(-184)})},
        {2, 1, Frame({MBack(), Pile(285, 355), Skull(16, 188, 426, 71, 63)})},
        {2, 2, Frame({MBack(), Pile(285, 355), Skull(14, 165, 426, 75, 49)})},
        {2, 15, Frame({MBack(), Pile(285, 355), Skull(16, -134, 426, 71, 63)})},
    });
}

// Each leg holds one pose at one place for two frames; frames 56 to 59 hold pose 14 for four. The
// pose's picture and its mask must each be single copies at the same place and size. For example,
// frames 34 and 35 draw king(4) and king(5) at (196, 300), 54x73.
void SkullPathOfScene1() {
    struct Leg {
        int first, last, pose, x, y, w, h;
    };
    const Leg path[] = {
        {1, 27, 0, 288, 306, 75, 49},  {28, 29, 0, 265, 303, 75, 49}, {30, 31, 2, 241, 300, 71, 63},
        {32, 33, 2, 219, 300, 71, 63}, {34, 35, 4, 196, 300, 54, 73}, {36, 37, 4, 167, 307, 54, 73},
        {38, 39, 6, 137, 319, 70, 62}, {40, 41, 6, 123, 347, 70, 62}, {42, 43, 8, 109, 375, 71, 65},
        {44, 45, 8, 125, 389, 71, 65}, {46, 47, 10, 141, 396, 61, 72}, {48, 49, 10, 158, 405, 61, 72},
        {50, 51, 12, 175, 414, 71, 60}, {52, 53, 12, 193, 421, 71, 60}, {54, 55, 0, 211, 426, 75, 49},
        {56, 59, 14, 211, 426, 75, 49},
    };
    for (const Leg& leg : path)
        for (int f = leg.first; f <= leg.last; ++f) {
            ExpectPath(1, King(leg.pose), leg.w, leg.h, {{f, leg.x, leg.y}});
            ExpectPath(1, King(leg.pose + 1), leg.w, leg.h, {{f, leg.x, leg.y}});
        }
}

void EyeShowsOnlyWithPoseZeroAndStaysInItsSocket() {
    for (int f = 1; f <= 59; ++f) {
        const std::vector<Blit> eye = Of(1, f, "mekurabe.eye1(0)");
        // These frames are exactly the legs that use pose 0: 1 to 29, then 54 and 55.
        const bool shown = f < 30 || f == 54 || f == 55;
        ASSERT_EQ(eye.size(), shown ? 1u : 0u) << "frame " << f;
        if (!shown) continue;
        EXPECT_EQ(eye[0].w, 24);
        EXPECT_EQ(eye[0].h, 15);
        if (f <= 27) {  // up to 3 left, 1 right and 2 down from (332, 319)
            EXPECT_GE(eye[0].x, 329) << "frame " << f;
            EXPECT_LE(eye[0].x, 333) << "frame " << f;
            EXPECT_GE(eye[0].y, 319) << "frame " << f;
            EXPECT_LE(eye[0].y, 321) << "frame " << f;
        }
    }
    // The eye keeps the offset (44, 13) from the skull. At rest it is 332 - 288 = 44 and 319 - 306
    // = 13. The same offset holds at frames 28 and 29 (309 - 265, 316 - 303) and at 54 and 55 (255
    // - 211, 439 - 426).
    ExpectPath(1, "mekurabe.eye1(0)", 24, 15, {{28, 309, 316}, {29, 309, 316}, {54, 255, 439}, {55, 255, 439}});
}

// The pile of eyes is drawn on every frame of scene 1, at one of three points one pixel apart on a
// diagonal. Throughout scene 2 it stays at (285, 355).
void PileEyesStepDiagonally() {
    for (int f = 1; f <= 59; ++f) {
        const std::vector<Blit> b = Of(1, f, "mekurabe.eye2(0)");
        ASSERT_EQ(b.size(), 1u);
        const bool onDiagonal = (b[0].x == 287 && b[0].y == 351) || (b[0].x == 286 && b[0].y == 352) ||
                                (b[0].x == 285 && b[0].y == 353);
        EXPECT_TRUE(onDiagonal) << "frame " << f << ": " << b[0];
    }
    for (int f = 1; f <= 15; ++f) ExpectPath(2, "mekurabe.eye2(0)", 164, 87, {{f, 285, 355}});
}

// The strip enters at frame 11 at y -104 and moves 10 per frame, reaching -104 + 11 x 10 = 6 at
// frame 22. It holds there to frame 40, then rises 10 per frame to -4 - 18 x 10 = -184 at frame
// 59.
void NameStripSlidesDownAndUp() {
    ExpectAbsent(1, 1, 10, "mekurabe.logo");
    ExpectPath(1, "mekurabe.logo", 50, 120,
               {{11, 287, -104}, {12, 287, -94}, {21, 287, -4}, {22, 287, 6}, {23, 287, 6}, {30, 287, 6},
                {40, 287, 6}, {41, 287, -4}, {42, 287, -14}, {53, 287, -124}, {59, 287, -184}});
    ExpectAbsent(2, 1, 15, "mekurabe.logo");
}

void Scene2RollsOffToTheLeft() {
    // x falls 23 per frame, from 188 to 188 - 14 x 23 = -134. Odd frames show pose 16 (71x63) and
    // even frames pose 14 (75x49).
    const int xs[] = {188, 165, 142, 119, 96, 73, 50, 27, 4, -19, -42, -65, -88, -111, -134};
    for (int f = 1; f <= 15; ++f) {
        if (f % 2 == 1)
            ExpectPath(2, King(16), 71, 63, {{f, xs[f - 1], 426}});
        else
            ExpectPath(2, King(14), 75, 49, {{f, xs[f - 1], 426}});
    }
}

// ---- Scenes 3 to 10 ----

void TitleAssemblyTellingFrames() {
    // Scene 3 draws only the skull, and scene 4 holds it at 300. Scenes 5 to 8 each add one tile
    // while the skull changes pose in place. Scene 9 moves the skull and the credit off together.
    ExpectFrames({
        {3, 1, Skull(16, 737, 413, 71, 63)},
        {3, 5, Skull(16, 645, 413, 71, 63)},
        {3, 6, Skull(14, 622, 413, 75, 49)},
        {3, 20, Skull(14, 300, 413, 75, 49)},
        {4, 1, Skull(14, 300, 413, 75, 49)},
        {4, 5, Skull(14, 300, 413, 75, 49)},
        {5, 1, Frame({Skull(16, 300, 413, 71, 63), Tiles(1)})},
        {5, 7, Frame({Skull(16, 300, 413, 71, 63), Tiles(1)})},
        {6, 1, Frame({Skull(18, 300, 413, 54, 73), Tiles(2)})},
        {7, 4, Frame({Skull(4, 300, 413, 54, 73), Tiles(3)})},
        {8, 1, Frame({Skull(2, 300, 413, 71, 63), Tiles(4)})},
        {8, 7, Frame({Skull(2, 300, 413, 71, 63), Tiles(4)})},
        {9, 1, Frame({Skull(16, 277, 413, 71, 63), Tiles(4), Credit(630, 433)})},
        {9, 2, Frame({Skull(14, 254, 413, 75, 49), Tiles(4), Credit(620, 433)})},
        {9, 19, Frame({Skull(16, -137, 413, 71, 63), Tiles(4), Credit(450, 433)})},
        {10, 1, Frame({Tiles(4), Credit(440, 433)})},
        {10, 9, Frame({Tiles(4), Credit(440, 433)})},
    });
}

// Scene 3 rolls in 23 per frame, reaching 737 - 19 x 23 = 300 at frame 20. Scene 9 rolls out from
// 277 to 277 - 18 x 23 = -137. The pose alternates 16 and 14, as in scene 2. The credit moves left
// 10 per frame alongside it: 630 at frame 1, 450 at frame 19.
void SkullRollsInAndOutInRow413() {
    const int in[] = {737, 714, 691, 668, 645, 622, 599, 576, 553, 530,
                      507, 484, 461, 438, 415, 392, 369, 346, 323, 300};
    for (int f = 1; f <= 20; ++f)
        ExpectPath(3, King(f % 2 == 1 ? 16 : 14), f % 2 == 1 ? 71 : 75, f % 2 == 1 ? 63 : 49, {{f, in[f - 1], 413}});
    const int out[] = {277, 254, 231, 208, 185, 162, 139, 116, 93, 70, 47, 24, 1, -22, -45, -68, -91, -114, -137};
    for (int f = 1; f <= 19; ++f) {
        ExpectPath(9, King(f % 2 == 1 ? 16 : 14), f % 2 == 1 ? 71 : 75, f % 2 == 1 ? 63 : 49, {{f, out[f - 1], 413}});
        ExpectPath(9, "logo.credit", 169, 29, {{f, 640 - 10 * f, 433}});
    }
}

// Walks every recorded tick of scenes 3 to 10 in the first loop. Tile k must be absent before
// scene 5 + k and drawn exactly once from then on. Each time it must be the same whole SRCCOPY
// copy at its slot on row 160.
void TilesNeverMove() {
    const int xs[] = {10, 170, 330, 490};
    const int firstScene[] = {5, 6, 7, 8};
    for (int k = 0; k < 4; ++k)
        for (const TickRecord& t : FirstLoop()) {
            if (t.scene < 3 || t.scene > 10) continue;
            int copies = 0;
            for (const Blit& b : t.blits)
                if (b.picture == Logoa(k)) {
                    ++copies;
                    EXPECT_EQ(b, (Blit{Logoa(k), xs[k], 160, 140, 160, 0, 0, SRCCOPY}));
                }
            EXPECT_EQ(copies, t.scene >= firstScene[k] ? 1 : 0) << "tile " << k << " tick " << t.tick;
        }
}

// ---- Scenes 11 to 19 ----

void HoodedMonkTellingFrames() {
    // level is hat 2 at (51, 245), 130x50, used on the frames where the hat sits still. In scene
    // 11 the face stays at body x + 53 and the hat at body x + 13, for example -139 + 13 = -126.
    const Draws level = HatAt(2, 51, 245, 130, 50);
    ExpectFrames({
        {11, 1, Frame({ABack(), Body(-139), Face0(-86), HatAt(2, -126, 245, 130, 50)})},
        {11, 9, Frame({ABack(), Body(29), Face0(82), HatAt(2, 42, 245, 130, 50)})},
        {12, 1, Frame({ABack(), Body(38), Face0(91), level, AStrip(-104)})},
        {12, 3, Frame({ABack(), Body(38), Face0(91), level, AStrip(-84)})},
        {13, 1, Frame({ABack(), Body(38), Face0(91), level, AStrip(-74)})},
        {13, 2, Frame({ABack(), Body(38), Face0(91), HatAt(0, 51, 245, 124, 58), AStrip(-64)})},
        {13, 6, Frame({ABack(), Body(38), Face0(91), HatAt(0, 51, 245, 124, 58), AStrip(-24)})},
        {14, 1, Frame({ABack(), Body(38), Face0(91), level, AStrip(-14)})},
        {14, 4, Frame({ABack(), Body(38), Face0(91), level, AStrip(16)})},
        {15, 1, Frame({ABack(), Body(38), Face2(), HatAt(4, 91, 217, 122, 57), AStrip(16)})},
        {16, 1, Frame({ABack(), Body(38), Face2(), HatAt(6, 114, 198, 122, 57), AStrip(16)})},
        {16, 2, Frame({ABack(), Body(38), Face2(), HatAt(4, 137, 179, 122, 57), AStrip(16)})},
        {17, 1, Frame({ABack(), Body(38), Face2(), HatAt(4, 254, 137, 122, 57), AStrip(6)})},
        {17, 5, Frame({ABack(), Body(38), Face2(), HatAt(4, 434, 197, 122, 57), AStrip(-34)})},
        {18, 1, Frame({ABack(), Body(38), Face2(), HatAt(6, 504, 165, 122, 57), AStrip(-44)})},
        {18, 7, Frame({ABack(), Body(38), Face2(), HatAt(6, 750, -27, 122, 57), AStrip(-104)})},
        {19, 1, Frame({ABack(), Body(24), Face0(77)})},
        {19, 20, Frame({ABack(), Body(-242), Face0(-189)})},
    });
}

// Scene 11 walks in 21 per frame, reaching -139 + 8 x 21 = 29 at frame 9. Scenes 12 to 18 hold the
// body at x 38 for their 3, 6, 4, 1, 5, 5 and 7 frames. Scene 19 leaves 14 per frame, reaching 24
// - 19 x 14 = -242 at frame 20.
void FigurePath() {
    const int in[] = {-139, -118, -97, -76, -55, -34, -13, 8, 29};
    for (int f = 1; f <= 9; ++f) ExpectPath(11, "aoboze.body(0)", 147, 172, {{f, in[f - 1], 270}});
    const int frames[] = {3, 6, 4, 1, 5, 5, 7};
    for (int scene = 12; scene <= 18; ++scene)
        for (int f = 1; f <= frames[scene - 12]; ++f) ExpectPath(scene, "aoboze.body(0)", 147, 172, {{f, 38, 270}});
    const int out[] = {24, 10, -4, -18, -32, -46, -60, -74, -88, -102,
                       -116, -130, -144, -158, -172, -186, -200, -214, -228, -242};
    for (int f = 1; f <= 20; ++f) ExpectPath(19, "aoboze.body(0)", 147, 172, {{f, out[f - 1], 270}});
}

// The strip stays at x 320 and moves 10 per frame straight across scene cuts. It goes down from
// -104 at scene 12 frame 1 to 16 at scene 14 frame 4, which is 12 steps. It holds through scenes
// 15 and 16, then climbs back to -104 by scene 18 frame 7.
void NameStripPath() {
    ExpectAbsent(11, 1, 9, "aoboze.logo");
    ExpectPath(12, "aoboze.logo", 50, 120, {{1, 320, -104}, {2, 320, -94}, {3, 320, -84}});
    ExpectPath(13, "aoboze.logo", 50, 120,
               {{1, 320, -74}, {2, 320, -64}, {3, 320, -54}, {4, 320, -44}, {5, 320, -34}, {6, 320, -24}});
    ExpectPath(14, "aoboze.logo", 50, 120, {{1, 320, -14}, {2, 320, -4}, {3, 320, 6}, {4, 320, 16}});
    ExpectPath(15, "aoboze.logo", 50, 120, {{1, 320, 16}});
    ExpectPath(16, "aoboze.logo", 50, 120, {{1, 320, 16}, {2, 320, 16}, {3, 320, 16}, {4, 320, 16}, {5, 320, 16}});
    ExpectPath(17, "aoboze.logo", 50, 120, {{1, 320, 6}, {2, 320, -4}, {3, 320, -14}, {4, 320, -24}, {5, 320, -34}});
    ExpectPath(18, "aoboze.logo", 50, 120,
               {{1, 320, -44}, {2, 320, -54}, {3, 320, -64}, {4, 320, -74}, {5, 320, -84}, {6, 320, -94},
                {7, 320, -104}});
    ExpectAbsent(19, 1, 20, "aoboze.logo");
}

// The flying hat changes picture every frame, even across scene cuts: scene 16 frame 5 draws 6,
// scene 17 frame 1 draws 4. The other hat must be absent that frame. Per-frame steps are +23, -19
// in scene 16; +45, +15 in scene 17; and +41, -32 in scene 18.
void HatAlternatesWithoutABreakAndFliesItsPath() {
    struct Step {
        int scene, frame, hat, x, y;
    };
    const Step flight[] = {
        {16, 1, 6, 114, 198}, {16, 2, 4, 137, 179}, {16, 3, 6, 160, 160}, {16, 4, 4, 183, 141}, {16, 5, 6, 206, 122},
        {17, 1, 4, 254, 137}, {17, 2, 6, 299, 152}, {17, 3, 4, 344, 167}, {17, 4, 6, 389, 182}, {17, 5, 4, 434, 197},
        {18, 1, 6, 504, 165}, {18, 2, 4, 545, 133}, {18, 3, 6, 586, 101}, {18, 4, 4, 627, 69},  {18, 5, 6, 668, 37},
        {18, 6, 4, 709, 5},   {18, 7, 6, 750, -27},
    };
    for (const Step& s : flight) {
        ExpectPath(s.scene, Hat(s.hat), 122, 57, {{s.frame, s.x, s.y}});
        ExpectPath(s.scene, Hat(s.hat + 1), 122, 57, {{s.frame, s.x, s.y}});
        ExpectAbsent(s.scene, s.frame, s.frame, Hat(s.hat == 4 ? 6 : 4));
    }
    // Scene 13 swaps two hats of different sizes on one corner.
    for (int f = 1; f <= 6; ++f) {
        // Hat 0 (124x58) is drawn on even frames and hat 2 (130x50) on odd ones, both at top left
        // (51, 245).
        if (f % 2 == 0)
            ExpectPath(13, Hat(0), 124, 58, {{f, 51, 245}});
        else
            ExpectPath(13, Hat(2), 130, 50, {{f, 51, 245}});
    }
}

// ---- Scene 20 ----

void FlyingHatTellingFrames() {
    // From frame 40 each tick draws the captions, then the four second-set tiles, then the hat.
    // From frame 50 the captions rest at 360 and 389.
    ExpectFrames({
        {20, 1, HatAt(6, -60, -30, 122, 57)},
        {20, 2, HatAt(4, -23, -13, 122, 57)},
        {20, 40, Frame({Brand(420), Url(449), TilesB(), HatAt(4, 622, -51, 122, 57)})},
        {20, 49, Frame({Brand(366), Url(395), TilesB(), HatAt(6, 666, -52, 122, 57)})},
        {20, 50, Frame({Brand(360), Url(389), TilesB(), HatAt(4, 666, -52, 122, 57)})},
        {20, 60, Frame({Brand(360), Url(389), TilesB(), HatAt(4, 666, -52, 122, 57)})},
    });
}

// Even frames draw hat 4 and odd frames hat 6, so each point's frame picks the picture. Frames 20
// to 23 hold (268, 324) while the picture keeps changing. From frame 41 the hat stays at (666,
// -52).
void HatPath() {
    const Place points[] = {{1, -60, -30}, {2, -23, -13}, {11, 372, 138}, {20, 268, 324}, {21, 268, 324},
                            {22, 268, 324}, {23, 268, 324}, {28, 184, 223}, {33, 447, 108}, {38, 533, -50},
                            {40, 622, -51}};
    for (const Place& p : points) ExpectPath(20, Hat(p.frame % 2 == 0 ? 4 : 6), 122, 57, {p});
    for (int f = 41; f <= 60; ++f) ExpectPath(20, Hat(f % 2 == 0 ? 4 : 6), 122, 57, {{f, 666, -52}});
    // Frame 11 is the furthest right of the first sweep.
    EXPECT_LT(Of(20, 10, Hat(4))[0].x, 372);
    EXPECT_LT(Of(20, 12, Hat(4))[0].x, 372);
    // The hat alternates on every frame and is always drawn last, over tiles and captions.
    for (int f = 1; f <= 60; ++f) {
        // Dereferences At without a check, so a tick must exist for every frame from 1 to 60.
        const TickRecord t = *At(20, f);
        ASSERT_GE(t.blits.size(), 2u);
        const int h = f % 2 == 0 ? 4 : 6;
        // The copy just before the last is the hat's mask, hat h + 1, which the masked draw emits
        // before the picture.
        EXPECT_EQ(t.blits[t.blits.size() - 2].picture, Hat(h + 1)) << "frame " << f;
        EXPECT_EQ(t.blits.back().picture, Hat(h)) << "frame " << f;
    }
}

// Tile k of the second set appears from frame 13 + 4k, so frame 13 has one tile and frame 25 all
// four.
void TilesAreLaidLeftToRightAndCreditsScroll() {
    for (int f = 1; f <= 60; ++f) {
        const int tiles = f > 24 ? 4 : f > 20 ? 3 : f > 16 ? 2 : f > 12 ? 1 : 0;  // from frames 13, 17, 21, 25
        const int xs[] = {10, 170, 330, 490};
        for (int k = 0; k < 4; ++k) {
            if (k < tiles)
                ExpectPath(20, Logob(k), 140, 160, {{f, xs[k], 160}});
            else
                ExpectAbsent(20, f, f, Logob(k));
        }
    }
    ExpectAbsent(20, 1, 30, "logo.brand");
    ExpectAbsent(20, 1, 30, "logo.url");
    // Brand and url start at frame 31 at 474 and 503 and rise 6 per frame, reaching 474 - 18 x 6 =
    // 366 at frame 49. From frame 50 they rest at 360 and 389. The url is always 29 below the
    // brand.
    ExpectPath(20, "logo.brand", 362, 29, {{31, 139, 474}, {32, 139, 468}, {49, 139, 366}});
    ExpectPath(20, "logo.url", 372, 18, {{31, 135, 503}, {32, 135, 497}, {49, 135, 395}});
    for (int f = 50; f <= 60; ++f) {
        ExpectPath(20, "logo.brand", 362, 29, {{f, 139, 360}});
        ExpectPath(20, "logo.url", 372, 18, {{f, 135, 389}});
    }
    // Credits first, then the tiles.
    const TickRecord t = *At(20, 31);
    EXPECT_EQ(t.blits[0].picture, "logo.brand");
    EXPECT_EQ(t.blits[1].picture, "logo.url");
    EXPECT_EQ(t.blits[2].picture, Logob(0));
}

// ---- Scenes 21 to 24 ----

void TellingFramesOfScene21() {
    // Each row gives, for frames first to last, the neck offset d, head picture p with mask m, and
    // the head's place and size.
    struct Row {
        int first, last, d, p, m, hx, hy, hw, hh;
    };
    const Row rows[] = {
        {1, 3, 0, 0, 1, 112, 327, 70, 160},    {4, 4, -25, 2, 3, 27, 302, 165, 65},
        {8, 9, -177, 4, 5, 112, 150, 140, 102}, {19, 20, -303, 2, 3, 12, 24, 165, 65},
        {24, 24, -324, 4, 5, 15, 3, 140, 102},  {25, 27, -324, 0, 1, 95, 3, 70, 160},
        {28, 28, -324, 10, 5, 15, 3, 140, 102}, {29, 29, -303, 8, 3, 12, 24, 165, 65},
        {37, 49, 0, 6, 1, 112, 327, 70, 160},
    };
    // Neck placed at (122, 365 + d) and read from row 370 + d.
    const auto neckAt = [](int d) -> std::pair<int, int> {
        // Lists only the five offsets the rows use. Each gives (365 + d, 370 + d); for example,
        // -177 gives 188 and 193.
        switch (d) {
            case 0: return {365, 370};
            case -25: return {340, 345};
            case -177: return {188, 193};
            case -303: return {62, 67};
            case -324: return {41, 46};
        }
        // No row uses another d.
        return {0, 0};
    };
    for (const Row& r : rows)
        for (int f = r.first; f <= r.last; ++f) {
            const TickRecord t = *At(21, f);
            ASSERT_GE(t.blits.size(), 5u) << "frame " << f;
            const auto [ny, nsy] = neckAt(r.d);
            const Draws expected =
                Frame({RBack(), Neck21(ny, nsy), HeadAt(r.p, r.m, r.hx, r.hy, r.hw, r.hh)});
            // Only the first five draws are compared: the back, the neck mask and neck, and the
            // head mask and head. A name strip drawn later is left aside.
            EXPECT_EQ(Draws(t.blits.begin(), t.blits.begin() + 5), expected) << "frame " << f;
        }
}

void Scene21HeadPicturesMasksAndNeckJoint() {
    // Head picture by frame, 1 to 49.
    const int heads[49] = {0, 0, 0, 2, 2, 4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 2, 4, 4, 2, 2, 4, 4, 2, 4, 0,
                           0, 0, 10, 8, 10, 8, 10, 10, 10, 8, 8, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    // Heads 0 and 6 share mask 1, heads 2 and 8 share mask 3, and heads 4 and 10 share mask 5.
    // outerOf gives the drawn size for each group, and the mask is drawn at its figure's size.
    const auto maskOf = [](int p) { return p == 0 || p == 6 ? 1 : p == 2 || p == 8 ? 3 : 5; };
    const auto outerOf = [](int p) -> std::pair<int, int> {
        return p == 0 || p == 6 ? std::pair{70, 160} : p == 2 || p == 8 ? std::pair{165, 65} : std::pair{140, 102};
    };
    for (int f = 1; f <= 49; ++f) {
        // Blit 0 is the back, so the neck's two copies come at 1 and 2 and the head's at 3 and 4.
        const TickRecord t = *At(21, f);
        ASSERT_GE(t.blits.size(), 5u);
        const Blit& neckMask = t.blits[1];
        const Blit& neck = t.blits[2];
        const Blit& mask = t.blits[3];
        const Blit& head = t.blits[4];
        EXPECT_EQ(neckMask.picture, "rokuroku.neck(1)");
        EXPECT_EQ(neck.picture, "rokuroku.neck(0)");
        EXPECT_EQ(neck.x, 122);
        EXPECT_EQ(neck.w, 104);
        EXPECT_EQ(neck.h, 380);
        EXPECT_EQ(neck.sx, 0);
        EXPECT_EQ(neck.sy - neck.y, 5) << "frame " << f;  // the lowest drawn row is always stage row 374
        // For example, at d = -25 the neck is at 340 and the head at 302, and 340 - 302 = 38.
        EXPECT_EQ(neck.y - head.y, 38) << "frame " << f;  // the neck's top meets the head's joint
        EXPECT_EQ(head.picture, Head(heads[f - 1])) << "frame " << f;
        EXPECT_EQ(mask.picture, Head(maskOf(heads[f - 1]))) << "frame " << f;
        EXPECT_EQ(std::pair(head.w, head.h), outerOf(heads[f - 1])) << "frame " << f;
        EXPECT_EQ(std::pair(mask.w, mask.h), outerOf(heads[f - 1])) << "frame " << f;
        EXPECT_GE(neck.y, 41);   // d from 0 down to -324
        EXPECT_LE(neck.y, 365);
    }
}

// The strip appears at frame 26 at -79 and drops 15 per frame to 26 at frame 33. It holds to frame
// 39, then rises 15 per frame to -4 - 8 x 15 = -124 at frame 49.
void Scene21NameStrip() {
    ExpectFrames({
        {21, 1, Frame({RBack(), Neck21(365, 370), HeadAt(0, 1, 112, 327, 70, 160)})},
        {21, 37, Frame({RBack(), Neck21(365, 370), HeadAt(6, 1, 112, 327, 70, 160), RStrip(26)})},
        {21, 49, Frame({RBack(), Neck21(365, 370), HeadAt(6, 1, 112, 327, 70, 160), RStrip(-124)})},
    });
    ExpectAbsent(21, 1, 25, "rokuroku.logo");
    ExpectPath(21, "rokuroku.logo", 50, 120,
               {{26, 50, -79}, {27, 50, -64}, {33, 50, 26}, {34, 50, 26}, {39, 50, 26}, {40, 50, 11}, {41, 50, -4},
                {49, 50, -124}});
}

void TellingFramesOfScenes22To24() {
    // big is head 12 at 140x102 resting at (50, 320), as at scene 22's last frame. Scene 23 draws
    // the same head at 138x100.
    const Draws big = HeadAt(12, 13, 50, 320, 140, 102);
    // In scene 22 neck and head rise 10 per frame together, the neck always 10 below the head: 480
    // and 470 at frame 1, 330 and 320 at frame 16. The head alternates 14 and 12. Scene 24 sinks
    // them again 10 per frame to 510 at frame 18. The neck is a plain copy: 106x382 in scene 22
    // and 104x170 after.
    ExpectFrames({
        {22, 1, Frame({Opaque("rokuroku.neck(0)", 60, 480, 106, 382), HeadAt(14, 15, 50, 470, 70, 160)})},
        {22, 2, Frame({Opaque("rokuroku.neck(0)", 60, 470, 106, 382), HeadAt(12, 13, 50, 460, 140, 102)})},
        {22, 4, Frame({Opaque("rokuroku.neck(0)", 60, 450, 106, 382), HeadAt(12, 13, 50, 440, 140, 102)})},
        {22, 5,
         Frame({Opaque("rokuroku.neck(0)", 60, 440, 106, 382), HeadAt(14, 15, 50, 430, 70, 160), Tile(0, 170, 160)})},
        {22, 9,
         Frame({Opaque("rokuroku.neck(0)", 60, 400, 106, 382), HeadAt(14, 15, 50, 390, 70, 160), Tile(0, 170, 160),
                Tile(1, 490, 160)})},
        {22, 13,
         Frame({Opaque("rokuroku.neck(0)", 60, 360, 106, 382), HeadAt(14, 15, 50, 350, 70, 160), Tile(0, 170, 160),
                Tile(1, 490, 160), Tile(2, 10, 160)})},
        {22, 16,
         Frame({Opaque("rokuroku.neck(0)", 60, 330, 106, 382), big, Tile(0, 170, 160), Tile(1, 490, 160),
                Tile(2, 10, 160)})},
        {23, 1,
         Frame({Opaque("rokuroku.neck(0)", 60, 330, 104, 170), HeadAt(12, 13, 50, 320, 138, 100), Scrambled()})},
        {23, 4,
         Frame({Opaque("rokuroku.neck(0)", 60, 330, 104, 170), HeadAt(12, 13, 50, 320, 138, 100), Scrambled()})},
        {24, 1, Frame({Opaque("rokuroku.neck(0)", 60, 340, 104, 170), HeadAt(14, 15, 50, 330, 70, 160), Scrambled()})},
        {24, 15, Frame({Opaque("rokuroku.neck(0)", 60, 480, 104, 170), HeadAt(14, 15, 50, 470, 70, 160), Scrambled()})},
        {24, 16,
         Frame({Opaque("rokuroku.neck(0)", 60, 490, 104, 170), HeadAt(12, 13, 50, 480, 140, 102), Scrambled()})},
        {24, 18,
         Frame({Opaque("rokuroku.neck(0)", 60, 510, 104, 170), HeadAt(12, 13, 50, 500, 140, 102), Scrambled()})},
    });
    // Tile 3 never shows in scene 22. Tiles 0, 1 and 2 first show at frames 5, 9 and 13.
    ExpectAbsent(22, 1, 16, Logoa(3));
    ExpectAbsent(22, 1, 4, Logoa(0));
    ExpectAbsent(22, 1, 8, Logoa(1));
    ExpectAbsent(22, 1, 12, Logoa(2));
}

// ---- Scenes 25 to 28 ----

void UnscrambleTellingFrames() {
    // Scene 25 opens the middle row: tile 2 rises 16 per frame to 0 and tile 1 sinks to 160 + 10 x
    // 16 = 320. Scene 26 moves tile 2 right 16 per frame to 10 + 20 x 16 = 330, tile 1 left to
    // 170, and tiles 0 and 3 diagonally by 8. Scene 27 returns all four to row 160.
    ExpectFrames({
        {25, 1, Frame({Tile(2, 10, 144), Tile(0, 170, 160), Tile(3, 330, 160), Tile(1, 490, 176)})},
        {25, 10, Frame({Tile(2, 10, 0), Tile(0, 170, 160), Tile(3, 330, 160), Tile(1, 490, 320)})},
        {26, 1, Frame({Tile(2, 26, 0), Tile(0, 162, 168), Tile(3, 338, 152), Tile(1, 474, 320)})},
        {26, 20, Frame({Tile(2, 330, 0), Tile(0, 10, 320), Tile(3, 490, 0), Tile(1, 170, 320)})},
        {27, 1, Frame({Tile(0, 10, 304), Tile(1, 170, 304), Tile(2, 330, 16), Tile(3, 490, 16), Credit(471, -19)})},
        {27, 10, Frame({Tiles(4), Credit(471, 71)})},
        {28, 1, Frame({Tiles(4), Credit(471, 81)})},
        {28, 14, Frame({Tiles(4), Credit(471, 131)})},
    });
}

void TilesStandOnSlotsAtTheEndOfEachScene() {
    struct End {
        int scene, frame;
        std::array<std::pair<int, int>, 4> tiles;  // logoa(0) to logoa(3)
    };
    // Each row gives the places of logoa(0) to logoa(3) on a scene's last frame. The next scene
    // starts one step from these places.
    const End ends[] = {
        {24, 18, {{{170, 160}, {490, 160}, {10, 160}, {330, 160}}}},
        {25, 10, {{{170, 160}, {490, 320}, {10, 0}, {330, 160}}}},
        {26, 20, {{{10, 320}, {170, 320}, {330, 0}, {490, 0}}}},
        {27, 10, {{{10, 160}, {170, 160}, {330, 160}, {490, 160}}}},
    };
    for (const End& e : ends)
        for (int k = 0; k < 4; ++k)
            ExpectPath(e.scene, Logoa(k), 140, 160, {{e.frame, e.tiles[k].first, e.tiles[k].second}});
}

void CaptionComesDownAndRests() {
    ExpectAbsent(25, 1, 10, "logo.credit");
    ExpectAbsent(26, 1, 20, "logo.credit");
    // The credit stays at x 471 and drops 10 per frame, from -19 to 71 in scene 27. It goes on to
    // 131 at scene 28 frame 6, then rests there.
    const int in27[] = {-19, -9, 1, 11, 21, 31, 41, 51, 61, 71};
    for (int f = 1; f <= 10; ++f) ExpectPath(27, "logo.credit", 169, 29, {{f, 471, in27[f - 1]}});
    const int in28[] = {81, 91, 101, 111, 121, 131, 131, 131, 131, 131, 131, 131, 131, 131};
    for (int f = 1; f <= 14; ++f) ExpectPath(28, "logo.credit", 169, 29, {{f, 471, in28[f - 1]}});
}

// Takes the first four blits of each tick as the four tiles; in scene 27 the credit is drawn after
// them. Each pair of 140x160 rectangles must be apart along x or y, and touching edges count as
// apart.
void TilesNeverOverlapWhileTheyMove() {
    for (int scene = 25; scene <= 27; ++scene)
        for (const TickRecord& t : FirstLoop()) {
            if (t.scene != scene) continue;
            for (std::size_t a = 0; a < 4; ++a)
                for (std::size_t b = a + 1; b < 4; ++b) {
                    const Blit &p = t.blits[a], &q = t.blits[b];
                    const bool apart = p.x + 140 <= q.x || q.x + 140 <= p.x || p.y + 160 <= q.y || q.y + 160 <= p.y;
                    EXPECT_TRUE(apart) << "scene " << scene << " frame " << t.frame << ": " << p << " / " << q;
                }
        }
}

// Each act's checks run in one test: they share the recorded loop, which is costly under the sanitizers.
using Check = std::pair<const char*, void (*)()>;
// SCOPED_TRACE tags every failure inside a check with that check's name, since all the checks
// share one TEST.
void RunChecks(std::initializer_list<Check> checks) {
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        check();
    }
}

TEST(SceneDraws, StaringFigure) {
    RunChecks({
        {"StaringFigureTellingFrames", StaringFigureTellingFrames},
        {"SkullPathOfScene1", SkullPathOfScene1},
        {"EyeShowsOnlyWithPoseZeroAndStaysInItsSocket", EyeShowsOnlyWithPoseZeroAndStaysInItsSocket},
        {"PileEyesStepDiagonally", PileEyesStepDiagonally},
        {"NameStripSlidesDownAndUp", NameStripSlidesDownAndUp},
        {"Scene2RollsOffToTheLeft", Scene2RollsOffToTheLeft},
    });
}

TEST(SceneDraws, TitleAssembly) {
    RunChecks({
        {"TitleAssemblyTellingFrames", TitleAssemblyTellingFrames},
        {"SkullRollsInAndOutInRow413", SkullRollsInAndOutInRow413},
        {"TilesNeverMove", TilesNeverMove},
    });
}

TEST(SceneDraws, HoodedMonk) {
    RunChecks({
        {"HoodedMonkTellingFrames", HoodedMonkTellingFrames},
        {"FigurePath", FigurePath},
        {"NameStripPath", NameStripPath},
        {"HatAlternatesWithoutABreakAndFliesItsPath", HatAlternatesWithoutABreakAndFliesItsPath},
    });
}

TEST(SceneDraws, FlyingHat) {
    RunChecks({
        {"FlyingHatTellingFrames", FlyingHatTellingFrames},
        {"HatPath", HatPath},
        {"TilesAreLaidLeftToRightAndCreditsScroll", TilesAreLaidLeftToRightAndCreditsScroll},
    });
}

TEST(SceneDraws, LongNeck) {
    RunChecks({
        {"TellingFramesOfScene21", TellingFramesOfScene21},
        {"Scene21HeadPicturesMasksAndNeckJoint", Scene21HeadPicturesMasksAndNeckJoint},
        {"Scene21NameStrip", Scene21NameStrip},
        {"TellingFramesOfScenes22To24", TellingFramesOfScenes22To24},
    });
}

TEST(SceneDraws, Unscramble) {
    RunChecks({
        {"UnscrambleTellingFrames", UnscrambleTellingFrames},
        {"TilesStandOnSlotsAtTheEndOfEachScene", TilesStandOnSlotsAtTheEndOfEachScene},
        {"CaptionComesDownAndRests", CaptionComesDownAndRests},
        {"TilesNeverOverlapWhileTheyMove", TilesNeverOverlapWhileTheyMove},
    });
}

}  // namespace
}  // namespace timeline_test
