// Pixel facts of rendered frames: the neck's lower end, the outer-box draws, the name strips over black,
// the empty frames of scene 3 and where the stage lands on a larger screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/timeline/player.h"

namespace timeline_test {
namespace {

using Image = std::vector<std::uint32_t>;

std::uint32_t At(const Image& stage, int x, int y) { return stage[std::size_t(y) * 640 + x]; }

// Collects the first pixel that differs, so that a whole area costs one assertion.
struct FirstMismatch {
    bool found = false;
    std::string where;
    void Check(std::uint32_t actual, std::uint32_t expected, int x, int y) {
        if (found || actual == expected) return;
        found = true;
        std::ostringstream os;
        os << "at " << x << "," << y << ": 0x" << std::hex << actual << " instead of 0x" << expected;
        where = os.str();
    }
};

// Plays up to (not including) the first tick of `scene`.
void PlayUntil(Player& player, int scene) {
    while (player.form.scene.sceneNo != scene) player.Tick();
}

// Compares the two extra columns and rows of an outer-box draw before and after it.
void ExpectBorderUnchanged(const Image& before, const Image& after, const Blit& b, int innerW, int innerH,
                           const std::string& where) {
    FirstMismatch m;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
            if (x - b.x < innerW && y - b.y < innerH) continue;
            m.Check(At(after, x, y), At(before, x, y), x, y);
        }
    EXPECT_FALSE(m.found) << where << " " << m.where;
}

// The neck of scene 21 on the tick just played: its lowest drawn row is 374, whatever d is, and the
// rows below and above it keep the background.
void NeckEndsOnRow374(const Player& player, const TickRecord& t) {
    {
        const int f = t.frame;
        const Image& before = player.StageBefore(1);  // the background alone
        const Image& after = player.StageBefore(3);   // and the neck over it
        const int top = t.blits[2].y;                 // 365 + d
        int lowest = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 122; x < 226; ++x)
                if (At(before, x, y) != At(after, x, y)) lowest = y;
        EXPECT_EQ(lowest, 374) << "frame " << f;
        FirstMismatch outside, bottom, topRow;
        for (int x = 0; x < 640; ++x) {
            for (int y = 375; y < 480; ++y) outside.Check(At(after, x, y), At(before, x, y), x, y);
            for (int y = 0; y < top; ++y) outside.Check(At(after, x, y), At(before, x, y), x, y);
        }
        EXPECT_FALSE(outside.found) << "frame " << f << " " << outside.where;
        // Row 374 shows the neck's last row, 379, through its mask; its top row is picture row 370 + d.
        const int sy = t.blits[2].sy;
        for (int x = 122; x < 226; ++x) {
            bottom.Check(At(after, x, 374),
                         (At(before, x, 374) & player.PicturePixel("rokuroku.neck(1)", x - 122, 379)) ^
                             player.PicturePixel("rokuroku.neck(0)", x - 122, 379),
                         x, 374);
            topRow.Check(At(after, x, top),
                         (At(before, x, top) & player.PicturePixel("rokuroku.neck(1)", x - 122, sy)) ^
                             player.PicturePixel("rokuroku.neck(0)", x - 122, sy),
                         x, top);
        }
        EXPECT_FALSE(bottom.found) << "frame " << f << " " << bottom.where;
        EXPECT_FALSE(topRow.found) << "frame " << f << " " << topRow.where;
    }
}

// The head of scene 21, drawn with 2 more columns and rows than its picture has, on the last tick.
void HeadBoxLeavesItsBorder(const Player& player, const TickRecord& t) {
    const Blit& head = t.blits[4];
    const Image after = t.blits.size() > 5 ? player.StageBefore(5) : player.Stage();
    ExpectBorderUnchanged(player.StageBefore(3), after, head, head.w - 2, head.h - 2,
                          "scene 21 frame " + std::to_string(t.frame));
}

TEST(Pixels, LongNeckActNeckEndAndOuterBoxes) {
    Player player;
    PlayUntil(player, 21);
    player.SnapshotBeforeEachBlit(true);
    for (int f = 1; f <= 49; ++f) {
        const TickRecord t = player.Tick();
        ASSERT_EQ(t.scene, 21);
        ASSERT_GE(t.blits.size(), 5u);
        NeckEndsOnRow374(player, t);
        HeadBoxLeavesItsBorder(player, t);
    }
    // Scene 22: the neck, 106x382 asked for and 104x380 written, and the head.
    bool sawBorderOnStage = false;
    for (int f = 1; f <= 16; ++f) {
        const TickRecord t = player.Tick();
        ASSERT_EQ(t.scene, 22);
        const Blit& neck = t.blits[0];
        ASSERT_EQ(neck.w, 106);
        ExpectBorderUnchanged(player.StageBefore(0), player.StageBefore(1), neck, 104, 380,
                              "scene 22 neck frame " + std::to_string(f));
        const Blit& head = t.blits[2];
        const Image after = t.blits.size() > 3 ? player.StageBefore(3) : player.Stage();
        ExpectBorderUnchanged(player.StageBefore(1), after, head, head.w - 2, head.h - 2,
                              "scene 22 head frame " + std::to_string(f));
        if (neck.y < 480) sawBorderOnStage = true;
        // Inside the picture the opaque neck is copied exactly.
        FirstMismatch copy;
        for (int y = std::max(neck.y, 0); y < 480; ++y)
            for (int x = 60; x < 164; ++x)
                copy.Check(At(player.StageBefore(1), x, y), player.PicturePixel("rokuroku.neck(0)", x - 60, y - neck.y), x, y);
        EXPECT_FALSE(copy.found) << "scene 22 frame " << f << " " << copy.where;
    }
    EXPECT_TRUE(sawBorderOnStage);
}

TEST(Pixels, NameStripsVanishOverBlackAndDarkenTheBackground) {
    struct Strip {
        int scene, frame, x, y;
        const char* picture;
        int groundY;  // the first row of the background; the stage above it is black
    };
    const Strip strips[] = {
        {1, 11, 287, -104, "mekurabe.logo", 6}, {1, 22, 287, 6, "mekurabe.logo", 6},
        {1, 41, 287, -4, "mekurabe.logo", 6},   {12, 1, 320, -104, "aoboze.logo", 6},
        {15, 1, 320, 16, "aoboze.logo", 6},     {21, 26, 50, -79, "rokuroku.logo", 6},
        {21, 33, 50, 26, "rokuroku.logo", 6},
    };
    Player player;
    for (const Strip& s : strips) {
        while (player.form.scene.sceneNo != s.scene || player.form.scene.frameNo != s.frame) player.Tick();
        player.SnapshotBeforeEachBlit(true);
        const TickRecord t = player.Tick();
        player.SnapshotBeforeEachBlit(false);
        ASSERT_EQ(t.blits.back(), (Blit{s.picture, s.x, s.y, 50, 120, 0, 0, SRCAND}));
        const Image& before = player.StageBefore(t.blits.size() - 1);
        const Image after = player.Stage();
        int darkened = 0;
        FirstMismatch black, ground;
        for (int y = std::max(s.y, 0); y < s.y + 120; ++y)
            for (int x = s.x; x < s.x + 50; ++x) {
                if (y < s.groundY) {
                    black.Check(At(before, x, y), 0u, x, y);
                    black.Check(At(after, x, y), 0u, x, y);
                    continue;
                }
                const std::uint32_t expected = At(before, x, y) & player.PicturePixel(s.picture, x - s.x, y - s.y);
                ground.Check(At(after, x, y), expected, x, y);
                darkened += expected != At(before, x, y);
            }
        EXPECT_FALSE(black.found) << s.picture << " shows over black " << black.where;
        EXPECT_FALSE(ground.found) << s.picture << " " << ground.where;
        if (s.y >= -4) {
            EXPECT_GT(darkened, 0) << s.picture << " leaves no mark on scene " << s.scene << " frame " << s.frame;
        }
    }
}

TEST(Pixels, Scene3StartsWithBlackFramesAndTheSkullEntersClipped) {
    Player player;
    PlayUntil(player, 2);
    PlayUntil(player, 3);
    for (int f = 1; f <= 6; ++f) {
        const TickRecord t = player.Tick();
        ASSERT_EQ(t.scene, 3);
        ASSERT_EQ(t.frame, f);
        const Image stage = player.Stage();
        int minX = 640, maxX = -1, minY = 480, maxY = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(stage, x, y) != 0) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (f <= 5) {
            EXPECT_EQ(maxX, -1) << "frame " << f << " is not all black";
            EXPECT_TRUE(Player::Copy(player.Screen()) == Image(640u * 480u, 0u)) << "frame " << f;
        } else {
            // king(14), 75x49 at (622, 413): only columns 622 to 639 are on the stage.
            EXPECT_GE(minX, 622);
            EXPECT_LE(maxX, 639);
            EXPECT_GE(minY, 413);
            EXPECT_LE(maxY, 461);
            EXPECT_GE(maxX, 0) << "the skull is not on the stage";
        }
    }
}

// The window shows the stage at (x, y) and black everywhere else.
void ExpectScreen(const Player& player, int x0, int y0, const std::string& where) {
    HBITMAP screen = player.Screen();
    const Image stage = player.Stage();
    bool any = false;
    FirstMismatch m;
    for (int y = 0; y < softgdi::Height(screen); ++y)
        for (int x = 0; x < softgdi::Width(screen); ++x) {
            const bool inside = x >= x0 && x < x0 + 640 && y >= y0 && y < y0 + 480;
            const std::uint32_t expected = inside ? At(stage, x - x0, y - y0) : 0u;
            any = any || expected != 0;
            m.Check(softgdi::Pixel(screen, x, y), expected, x, y);
        }
    EXPECT_FALSE(m.found) << where << " " << m.where;
    EXPECT_TRUE(any) << where << ": nothing but black";
}

TEST(Pixels, StageLandsAtTheScenesPlaceOnA1024x768Screen) {
    Player player(1024, 768);
    // Something left on the screen before the saver's first tick.
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    HGDIOBJ old = SelectObject(plat::WindowDC(), white);
    Rectangle(plat::WindowDC(), -1, -1, 1025, 769);
    SelectObject(plat::WindowDC(), old);
    DeleteObject(white);

    player.Tick();  // scene 1, right
    ExpectScreen(player, 384, 144, "tick 1");
    PlayUntil(player, 3);
    player.Tick();  // scene 3 frame 1, centred: the window is cleared and the stage is black
    EXPECT_EQ(Player::Copy(player.Screen()), Image(1024u * 768u, 0u)) << "scene 3 frame 1 leaves a trace";
    PlayUntil(player, 11);
    player.Tick();  // left
    ExpectScreen(player, 0, 144, "scene 11");
    PlayUntil(player, 28);
    player.Tick();  // centred, no clear since scene 22
    ExpectScreen(player, 192, 144, "scene 28");
}

TEST(Pixels, PresentationOffsets) {
    struct Screen {
        int w, h;
        int x[3];
        int y;
    };
    const Screen screens[] = {
        {640, 480, {0, 0, 0}, 0},         {800, 600, {0, 80, 160}, 60},     {1024, 768, {0, 192, 384}, 144},
        {1280, 1024, {0, 320, 640}, 272}, {801, 601, {0, 80, 161}, 60},     {803, 603, {0, 82, 163}, 62},
        {512, 384, {0, -64, -128}, -48},
    };
    for (const Screen& s : screens) {
        Player player(s.w, s.h);
        bool seen[3] = {false, false, false};
        for (std::int16_t scene : {1, 3, 11}) {  // right, centre, left
            player.form.scene = {scene, 1, 0, 0};
            const TickRecord t = player.Tick();
            ASSERT_EQ(t.presents.size(), 1u);
            const Present& p = t.presents[0];
            EXPECT_EQ(p.x, s.x[t.alignment]) << s.w << "x" << s.h << " alignment " << t.alignment;
            EXPECT_EQ(p.y, s.y) << s.w << "x" << s.h;
            EXPECT_EQ(p.w, 640);
            EXPECT_EQ(p.h, 480);
            EXPECT_EQ(p.sx, 0);
            EXPECT_EQ(p.sy, 0);
            EXPECT_EQ(p.rop, SRCCOPY);
            seen[t.alignment] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    }
}

TEST(Pixels, ASmallScreenShowsTheMiddleOfTheStage) {
    Player player(512, 384);
    player.form.scene = {28, 1, 0, 0};
    player.Tick();  // centred: stage columns 64 to 575, rows 48 to 431
    const Image stage = player.Stage();
    HBITMAP screen = player.Screen();
    FirstMismatch m;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) m.Check(softgdi::Pixel(screen, x, y), At(stage, x + 64, y + 48), x, y);
    EXPECT_FALSE(m.found) << m.where;
}

TEST(Pixels, ThingsThatLeaveTheStageLeaveNoTrace) {
    // Runs of frames whose differences all lie off the stage, so their stages are identical.
    struct Run {
        int scene, first, last;
        const char* what;
    };
    const Run runs[] = {
        {2, 13, 15, "the skull has rolled off to the left"},
        {19, 14, 20, "the monk has walked off; only the background"},
        {20, 50, 60, "the hat alternates beyond the right edge"},
        {24, 16, 18, "head and neck have sunk below the stage"},
    };
    Player player;
    std::map<std::pair<int, int>, Image> stages;
    for (int i = 0; i < 416; ++i) {
        const TickRecord t = player.Tick();
        for (const Run& r : runs)
            if (t.scene == r.scene && t.frame >= r.first && t.frame <= r.last)
                stages[{t.scene, t.frame}] = player.Stage();
    }
    for (const Run& r : runs)
        for (int f = r.first + 1; f <= r.last; ++f)
            EXPECT_TRUE(stages.at({r.scene, f}) == stages.at({r.scene, r.first}))
                << "scene " << r.scene << " frame " << f << ": " << r.what;
}

}  // namespace
}  // namespace timeline_test
