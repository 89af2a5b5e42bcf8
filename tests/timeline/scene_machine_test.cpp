// The loop of 28 scenes as the platform sees it: durations, alignments, window clears, successors, the
// anchors the position rules leave, and the return to the first tick.
#include <gtest/gtest.h>

#include <array>

#include "tests/timeline/player.h"

namespace timeline_test {
namespace {

struct SceneRow {
    int scene, frames, alignment;
    bool clear;
    int successor;
};

constexpr std::array<SceneRow, 28> kSceneTable{{
    {1, 59, 2, true, 2},    {2, 15, 2, false, 3},   {3, 20, 1, true, 4},    {4, 5, 1, false, 5},
    {5, 7, 1, false, 6},    {6, 7, 1, false, 7},    {7, 7, 1, false, 8},    {8, 7, 1, false, 9},
    {9, 19, 1, false, 10},  {10, 9, 1, false, 11},  {11, 9, 0, true, 12},   {12, 3, 0, false, 13},
    {13, 6, 0, false, 14},  {14, 4, 0, false, 15},  {15, 1, 0, false, 16},  {16, 5, 0, false, 17},
    {17, 5, 0, false, 18},  {18, 7, 0, false, 19},  {19, 20, 0, false, 20}, {20, 60, 1, true, 21},
    {21, 49, 0, true, 22},  {22, 16, 1, true, 23},  {23, 4, 1, false, 24},  {24, 18, 1, false, 25},
    {25, 10, 1, false, 26}, {26, 20, 1, false, 27}, {27, 10, 1, false, 28}, {28, 14, 1, false, 1},
}};

// Consecutive ticks of one scene.
struct SceneRun {
    int scene;
    std::vector<TickRecord> ticks;
};

std::vector<SceneRun> Runs(const std::vector<TickRecord>& ticks) {
    std::vector<SceneRun> runs;
    for (const TickRecord& t : ticks) {
        if (runs.empty() || runs.back().scene != t.scene) runs.push_back({t.scene, {}});
        runs.back().ticks.push_back(t);
    }
    return runs;
}

TEST(SceneMachine, EveryScenePlaysItsRowOfTheTable) {
    const std::vector<SceneRun> runs = Runs(FirstLoop());
    ASSERT_EQ(runs.size(), 29u);  // the 28 scenes and the first tick of the next loop
    for (std::size_t i = 0; i < kSceneTable.size(); ++i) {
        const SceneRow& row = kSceneTable[i];
        const SceneRun& run = runs[i];
        SCOPED_TRACE("scene " + std::to_string(row.scene));
        ASSERT_EQ(run.scene, row.scene);
        ASSERT_EQ(static_cast<int>(run.ticks.size()), row.frames);
        EXPECT_EQ(runs[i + 1].scene, row.successor);
        for (std::size_t k = 0; k < run.ticks.size(); ++k) {
            const TickRecord& t = run.ticks[k];
            EXPECT_EQ(t.frame, static_cast<int>(k) + 1);
            EXPECT_EQ(t.alignment, row.alignment) << "frame " << t.frame;
            EXPECT_EQ(t.clears, row.clear && k == 0 ? 1 : 0) << "frame " << t.frame;
            ASSERT_EQ(t.presents.size(), 1u);
            // The end rule holds only on the last frame, and the tick that ends shows the scene in full.
            const bool last = k + 1 == run.ticks.size();
            EXPECT_EQ(t.after.sceneNo, last ? row.successor : row.scene) << "frame " << t.frame;
            EXPECT_EQ(t.after.frameNo, last ? 1 : t.frame + 1) << "frame " << t.frame;  // after the tail
        }
    }
    // One loop is 416 ticks: the six acts start on these ticks and last 74, 81, 60, 60, 87 and 54.
    const std::vector<TickRecord>& loop = FirstLoop();
    const std::array<std::pair<int, long>, 7> actStarts{
        {{1, 1}, {3, 75}, {11, 156}, {20, 216}, {21, 276}, {25, 363}, {1, 417}}};
    for (auto [scene, tick] : actStarts) {
        EXPECT_EQ(loop[tick - 1].scene, scene) << "tick " << tick;
        EXPECT_EQ(loop[tick - 1].frame, 1) << "tick " << tick;
    }
    // The window is cleared on exactly six ticks of a loop, before anything is drawn.
    std::vector<std::pair<int, int>> cleared;
    for (const TickRecord& t : loop) {
        if (t.tick > 416 || t.clears == 0) continue;
        cleared.emplace_back(t.scene, t.frame);
        EXPECT_EQ(t.blitsBeforeClear, 0) << "tick " << t.tick;
    }
    const std::vector<std::pair<int, int>> expected{{1, 1}, {3, 1}, {11, 1}, {20, 1}, {21, 1}, {22, 1}};
    EXPECT_EQ(cleared, expected);
    // A tick makes at most eight copies onto the stage.
    for (const TickRecord& t : loop) EXPECT_LE(t.blits.size(), 8u) << "tick " << t.tick;
}

TEST(SceneMachine, TheTick417DrawsWhatTheFirstDrew) {
    Player player;
    const TickRecord first = player.Tick();
    const std::vector<std::uint32_t> firstStage = player.Stage();
    const std::vector<std::uint32_t> firstScreen = Player::Copy(player.Screen());
    for (int i = 2; i <= 416; ++i) player.Tick();
    const TickRecord again = player.Tick();
    EXPECT_EQ(again.tick, 417);
    EXPECT_EQ(again.scene, 1);
    EXPECT_EQ(again.frame, 1);
    EXPECT_EQ(again.clears, 1);
    EXPECT_EQ(again.alignment, first.alignment);
    EXPECT_EQ(again.blits, first.blits);
    EXPECT_TRUE(player.Stage() == firstStage);
    EXPECT_TRUE(Player::Copy(player.Screen()) == firstScreen);
}

TEST(SceneMachine, AnchorsFollowThePositionRules) {
    const auto after = [](int scene, int frame) { return At(scene, frame)->after; };
    // Scene 3 leaves the skull's x of its last frame.
    EXPECT_EQ(after(3, 20).anchorX, 300);
    // Scene 19 leaves the hat's starting corner; scene 20 carries it along the hat's path.
    EXPECT_EQ(after(19, 20).anchorX, -60);
    EXPECT_EQ(after(19, 20).anchorY, -30);
    EXPECT_EQ(after(20, 1).anchorX, -23);
    EXPECT_EQ(after(20, 1).anchorY, -13);
    EXPECT_EQ(after(20, 40).anchorX, 666);
    EXPECT_EQ(after(20, 40).anchorY, -52);
    EXPECT_EQ(after(20, 60).anchorX, 666);
    EXPECT_EQ(after(20, 60).anchorY, -52);
    // Nothing else writes them: scene 21 to the end of the loop keeps the values of scene 20.
    EXPECT_EQ(after(28, 14).anchorX, 666);
    EXPECT_EQ(after(28, 14).anchorY, -52);
}

// A scene started by hand at frame 1 with the given anchors; returns the frame its end rule holds on.
struct EndCase {
    int scene;
    std::int16_t anchorX, anchorY;
    int lastFrame;
    int successor;
    std::int16_t anchorXAfter, anchorYAfter;
};

TEST(SceneMachine, PositionEndRulesHoldOnTheRightFrame) {
    const EndCase cases[] = {
        {2, 7, 7, 15, 3, 7, 7},          // x = 211 - 23f < -120: f = 14 gives -111, f = 15 gives -134
        {3, 0, 0, 20, 4, 300, 0},        // x = 760 - 23f < 320: f = 19 gives 323, f = 20 gives 300
        {9, 300, 0, 19, 10, 300, 0},     // x = 300 - 23f < -120: f = 18 gives -114, f = 19 gives -137
        {9, 322, 0, 20, 10, 322, 0},     // the rule reads anchorX: 322 - 437 = -115 is not yet past
        {9, -98, 0, 1, 10, -98, 0},      // -98 - 23 = -121 is past on the first frame
        {18, 0, 0, 7, 19, 0, 0},         // 41f + 363 > 640: f = 6 gives 609, f = 7 gives 650
        {19, 1234, -777, 20, 20, -60, -30},  // 91 - 14f < -180 at f = 20, whatever the anchors held
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " anchorX " + std::to_string(c.anchorX));
        Player player;
        player.form.scene = {static_cast<std::int16_t>(c.scene), 1, c.anchorX, c.anchorY};
        int frame = 0;
        TickRecord t;
        do {
            t = player.Tick();
            ASSERT_EQ(t.scene, c.scene);
            ASSERT_EQ(t.frame, ++frame);
            ASSERT_LE(frame, 60);
        } while (t.after.sceneNo == c.scene);
        EXPECT_EQ(frame, c.lastFrame);
        EXPECT_EQ(t.after.sceneNo, c.successor);
        EXPECT_EQ(t.after.frameNo, 1);
        EXPECT_EQ(t.after.anchorX, c.anchorXAfter);
        EXPECT_EQ(t.after.anchorY, c.anchorYAfter);
        const TickRecord next = player.Tick();
        EXPECT_EQ(next.scene, c.successor);
        EXPECT_EQ(next.frame, 1);
    }
}

TEST(SceneMachine, ASceneOutsideTheLoopPresentsBlackAtTheLeftAndNeverChanges) {
    Player player(800, 600);
    player.form.scene = {29, 5, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const TickRecord t = player.Tick();
        EXPECT_TRUE(t.blits.empty());
        EXPECT_EQ(t.clears, 0);
        ASSERT_EQ(t.presents.size(), 1u);
        EXPECT_EQ(t.presents[0].x, 0);
        EXPECT_EQ(t.presents[0].y, 60);
        EXPECT_EQ(t.after.sceneNo, 29);
        EXPECT_EQ(t.after.frameNo, 6 + i);
    }
    for (std::uint32_t p : player.Stage()) ASSERT_EQ(p, 0u);
}


}  // namespace
}  // namespace timeline_test
