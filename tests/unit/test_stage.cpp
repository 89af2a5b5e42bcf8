/*
 * Tests the stage's presentation arithmetic and the stage window run on the headless platform.
 * PresentationOffset places the 640 x 480 stage on a screen by alignment, rounding halves to even
 * through DivRoundHalfEven. The StageWindow fixture configures a screen size, then shows the
 * BgForm modally; each test then drives Timer, DisplayChange or ClearBlack. Results are checked by
 * comparing screen pixels with the stage bitmap's pixels.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "stage/bgform.h"

namespace {

// x0, x1 and x2 are the expected x for alignments 0, 1 and 2. y is the same for every alignment.
struct OffsetCase {
    int width, height;
    int x0, x1, x2, y;
};

TEST(Presentation, OffsetsRoundHalvesToEven) {
    // For 800 x 600, alignment 1 gives x = 160 / 2 = 80, alignment 2 gives 160, and y = 120 / 2 =
    // 60. For 801 x 601, 161 / 2 = 80.5 rounds to 80; for 803 x 603, 163 / 2 = 81.5 rounds to 82.
    // Screens smaller than the stage give negative offsets.
    const OffsetCase cases[] = {
        {640, 480, 0, 0, 0, 0},     {800, 600, 0, 80, 160, 60},     {1024, 768, 0, 192, 384, 144},
        {1280, 1024, 0, 320, 640, 272}, {801, 601, 0, 80, 161, 60},  {803, 603, 0, 82, 163, 62},
        {512, 384, 0, -64, -128, -48},  {641, 481, 0, 0, 1, 0},      {643, 483, 0, 2, 3, 2},
    };
    for (const OffsetCase& c : cases) {
        for (std::int16_t a = 0; a <= 2; ++a) {
            const stage::Offset o = stage::PresentationOffset(a, c.width, c.height);
            EXPECT_EQ(o.x, a == 0 ? c.x0 : a == 1 ? c.x1 : c.x2) << c.width << "x" << c.height << " alignment " << a;
            EXPECT_EQ(o.y, c.y) << c.width << "x" << c.height;
        }
    }
}

TEST(Presentation, DivisionRoundsHalvesToEven) {
    // Halves go to the even neighbour: 5 / 2 = 2.5 gives 2 and -3 / 2 = -1.5 gives -2. Other
    // quotients round to the nearest, so 7 / 3 gives 2.
    const std::int64_t cases[][3] = {{1, 2, 0}, {3, 2, 2}, {5, 2, 2}, {-1, 2, 0}, {-3, 2, -2}, {7, 3, 2}, {-7, 3, -2}};
    for (const auto& c : cases) EXPECT_EQ(stage::DivRoundHalfEven(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

// What the screen shows outside the presented stage, and where the stage lands.
class StageWindow : public ::testing::Test {
protected:
    // The screen size is configured before the form is shown so that the form measures it on load.
    // The cursor count is reset first so each test starts from 0.
    void Load(int w, int h) {
        plat::headless::Configure(w, h);
        softgdi::ResetCursorCount(0);
        plat::ShowStageModal(form);
        screen = plat::headless::ScreenImage();
    }
    void TearDown() override { softgdi::ResetCursorCount(0); }
    stage::BgForm form;
    HBITMAP screen = nullptr;
};

TEST_F(StageWindow, LoadMakesTheStageAndStartsAtSceneOne) {
    Load(1024, 768);
    EXPECT_EQ(form.screenWidth, 1024);
    EXPECT_EQ(form.screenHeight, 768);
    EXPECT_EQ(softgdi::Width(softgdi::SelectedBitmap(form.stageDC)), 640);
    EXPECT_EQ(softgdi::Height(softgdi::SelectedBitmap(form.stageDC)), 480);
    EXPECT_EQ(form.scene.sceneNo, 1);
    EXPECT_EQ(form.scene.frameNo, 1);
}

TEST_F(StageWindow, TickPresentsTheStageAndAdvancesTheFrame) {
    Load(1024, 768);
    // Paint the screen white so that both the whole-window clear and the presented area show.
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    HGDIOBJ old = SelectObject(plat::WindowDC(), white);
    // The rectangle spans -1 to 1025 by -1 to 769, so its outline falls off screen and every
    // visible pixel turns white.
    Rectangle(plat::WindowDC(), -1, -1, 1025, 769);
    SelectObject(plat::WindowDC(), old);
    DeleteObject(white);
    ASSERT_EQ(softgdi::Pixel(screen, 5, 5), 0xFFFFFFu);

    form.Timer();  // scene 1, frame 1: clears the whole window, right-aligned
    EXPECT_EQ(form.alignment, 2);
    EXPECT_EQ(form.scene.frameNo, 2);
    EXPECT_EQ(softgdi::Pixel(screen, 5, 5), 0u);
    EXPECT_EQ(softgdi::Pixel(screen, 1023, 767), 0u);
    // The stage's pixels are on screen at (384, 144).
    HBITMAP stageBitmap = softgdi::SelectedBitmap(form.stageDC);
    // Samples every 41st column and 37th row. The position (384, 144) is alignment 2's offset for
    // 1024 x 768 in the offset table above.
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41)
            ASSERT_EQ(softgdi::Pixel(screen, 384 + x, 144 + y), softgdi::Pixel(stageBitmap, x, y)) << x << "," << y;
}

TEST_F(StageWindow, SmallScreenShowsTheMiddleOfTheStage) {
    Load(512, 384);
    // The screen is smaller than the stage, so the centred offset is (-64, -48) and only the
    // stage's middle shows.
    for (int i = 0; i < 100; ++i) form.Timer();  // well into scene 3: centred
    ASSERT_EQ(form.alignment, 1);
    HBITMAP stageBitmap = softgdi::SelectedBitmap(form.stageDC);
    // Screen (0, 0) shows stage (64, 48); the copy is clipped by the window.
    for (int y = 0; y < 384; y += 29)
        for (int x = 0; x < 512; x += 31)
            ASSERT_EQ(softgdi::Pixel(screen, x, y), softgdi::Pixel(stageBitmap, 64 + x, 48 + y)) << x << "," << y;
}

// A display change re-measures the screen; the next tick presents by the new size and nothing moves
// before it.
TEST_F(StageWindow, DisplayChangeMovesTheStageFromTheNextTick) {
    Load(1024, 768);
    for (int i = 0; i < 100; ++i) form.Timer();  // scene 3: centred
    ASSERT_EQ(form.alignment, 1);
    const std::int16_t frame = form.scene.frameNo;
    // Only the headless size changes here; the form learns it through DisplayChange.
    plat::headless::Configure(800, 600);
    form.DisplayChange();
    EXPECT_EQ(form.screenWidth, 800);
    EXPECT_EQ(form.screenHeight, 600);
    EXPECT_EQ(form.scene.frameNo, frame) << "no tick of its own";
    // After this tick the stage is centred on 800 x 600, at (80, 60).
    form.Timer();
    HBITMAP stageBitmap = softgdi::SelectedBitmap(form.stageDC);
    HBITMAP shown = plat::headless::ScreenImage();
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41)
            ASSERT_EQ(softgdi::Pixel(shown, 80 + x, 60 + y), softgdi::Pixel(stageBitmap, x, y)) << x << "," << y;
}

TEST_F(StageWindow, ClearBlackTouchesOnlyWhatItIsAskedTo) {
    Load(800, 600);
    form.Timer();
    HBITMAP stageBitmap = softgdi::SelectedBitmap(form.stageDC);
    form.ClearBlack(0);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(softgdi::Pixel(stageBitmap, x, y), 0u);
    const int before = softgdi::LiveObjects();
    // Across these two calls the count of live objects must end where it began.
    form.ClearBlack(4);
    form.ClearBlack(0);
    EXPECT_EQ(softgdi::LiveObjects(), before) << "the brush is made and released in each call";
}

}  // namespace
