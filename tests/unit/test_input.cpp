#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "stage/bgform.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        softgdi::ResetCursorCount(0);
        plat::headless::Configure(800, 600);
        plat::ShowStageModal(form);
    }
    void TearDown() override { softgdi::ResetCursorCount(0); }

    // Sends the event; true when it ended the program.
    template <typename Fn>
    static bool Ends(Fn&& event) {
        try {
            event();
        } catch (const plat::headless::ProgramEnded&) {
            return true;
        }
        return false;
    }

    stage::BgForm form;
};

TEST_F(InputTest, LoadHidesThePointer) { EXPECT_EQ(softgdi::CursorCount(), -1); }

TEST_F(InputTest, ClickKeyAndButtonEachEndWithThePointerShown) {
    const std::vector<std::pair<const char*, void (stage::BgForm::*)()>> events = {
        {"Click", &stage::BgForm::Click}, {"KeyDown", &stage::BgForm::KeyDown}, {"MouseDown", &stage::BgForm::MouseDown},
        {"CloseRequest", &stage::BgForm::CloseRequest}};
    for (const auto& event : events) {
        const char* name = event.first;
        const auto handler = event.second;  // a plain name: Clang 14 cannot capture a structured binding
        stage::BgForm f;
        softgdi::ResetCursorCount(0);
        plat::ShowStageModal(f);
        f.Timer();
        HDC stageDC = f.stageDC;
        EXPECT_TRUE(Ends([&] { (f.*handler)(); })) << name;
        EXPECT_EQ(softgdi::CursorCount(), 0) << name;
        EXPECT_EQ(DeleteDC(stageDC), FALSE) << name << ": the exit sequence deletes the stage context";
    }
}

// The exit frees every GDI object that the load made (the stage, the display context, all 70 pictures),
// each context with its first bitmap back in it first: the software GDI, like the system's, refuses to
// delete a bitmap still selected, so a wrong order leaves objects behind.
TEST_F(InputTest, ExitFreesEveryObjectTheLoadMade) {
    stage::BgForm f;
    const int before = softgdi::LiveObjects();
    plat::ShowStageModal(f);
    for (int tick = 0; tick < 20; ++tick) f.Timer();
    EXPECT_GT(softgdi::LiveObjects(), before + 70);
    HBITMAP stageBitmap = f.stageBitmap;
    EXPECT_TRUE(Ends([&] { f.KeyDown(); }));
    EXPECT_EQ(softgdi::LiveObjects(), before);
    EXPECT_EQ(DeleteObject(stageBitmap), FALSE) << "the stage bitmap is already gone";
}

struct MoveCase {
    const char* what;
    std::vector<std::pair<float, float>> moves;
    int endsAt;  // 1-based event that ends the saver, 0 for none
};

const MoveCase kMoves[] = {
    {"three distinct positions", {{10, 10}, {11, 10}, {12, 10}}, 3},
    {"repeats count nothing", {{10, 10}, {10, 10}, {11, 10}, {11, 10}, {12, 10}}, 5},
    {"first event at the origin does not count", {{0, 0}, {5, 5}, {6, 5}, {7, 5}}, 4},
    {"origin repeated counts nothing", {{0, 0}, {0, 0}, {0, 0}}, 0},
    {"two moves are not enough", {{100, 100}, {200, 200}}, 0},
    {"back and forth counts each move", {{3, 3}, {4, 4}, {3, 3}}, 3},
    {"a fraction is compared before rounding", {{10, 10}, {10.4f, 10}, {10.4f, 10}}, 3},
    {"halves round to even when stored", {{2.5f, 0}, {2, 0}, {3, 0}, {4, 0}}, 4},
};

TEST_F(InputTest, MouseMoveSequences) {
    for (const MoveCase& c : kMoves) {
        stage::BgForm f;
        plat::ShowStageModal(f);
        int ended = 0;
        for (std::size_t i = 0; i < c.moves.size() && ended == 0; ++i)
            if (Ends([&] { f.MouseMove(c.moves[i].first, c.moves[i].second); })) ended = static_cast<int>(i) + 1;
        EXPECT_EQ(ended, c.endsAt) << c.what;
    }
}

// "halves to even": (2.5, 0) stores 2, so a following (2, 0) is no movement.
TEST_F(InputTest, StoredPositionIsRoundedHalfToEven) {
    form.MouseMove(2.5f, 3.5f);
    EXPECT_EQ(form.lastX, 2);
    EXPECT_EQ(form.lastY, 4);
    EXPECT_EQ(form.moveCount, 1);
    form.MouseMove(2, 4);
    EXPECT_EQ(form.moveCount, 1);
}

struct CursorCase {
    int start;
    int afterHide;
    int hideCalls;
};

TEST(PointerCount, HideAndShowLoops) {
    // Hide goes down to -1 at least and always one step; show comes back to 0 at least, always one step.
    const CursorCase cases[] = {{0, -1, 1}, {-1, -2, 1}, {2, -1, 3}, {-5, -6, 1}};
    for (const CursorCase& c : cases) {
        softgdi::ResetCursorCount(c.start);
        stage::HideMouseCursor();
        EXPECT_EQ(softgdi::CursorCount(), c.afterHide) << "from " << c.start;
        stage::ShowMouseCursor();
        EXPECT_EQ(softgdi::CursorCount(), 0) << "from " << c.start;
    }
    softgdi::ResetCursorCount(0);
    stage::ShowMouseCursor();
    EXPECT_EQ(softgdi::CursorCount(), 1) << "show from 0 is one call";
    softgdi::ResetCursorCount(0);
}

}  // namespace
