#include "timeline/scene_machine.h"

#include <array>

#include "timeline/scenes.h"

namespace timeline {

namespace {

struct SceneRow {
    std::int16_t alignment;  // 0 left, 1 centre, 2 right
    bool clear;              // blacken the whole window on frame 1
    Block block;
};

// Each alignment change falls on a scene that clears the window, so nothing of the old place stays.
constexpr std::array<SceneRow, kSceneCount> kScenes{{
    {2, true, Scene1},   {2, false, Scene2},  {1, true, Scene3},   {1, false, Scene4},  {1, false, Scene5},
    {1, false, Scene6},  {1, false, Scene7},  {1, false, Scene8},  {1, false, Scene9},  {1, false, Scene10},
    {0, true, Scene11},  {0, false, Scene12}, {0, false, Scene13}, {0, false, Scene14}, {0, false, Scene15},
    {0, false, Scene16}, {0, false, Scene17}, {0, false, Scene18}, {0, false, Scene19}, {1, true, Scene20},
    {0, true, Scene21},  {1, true, Scene22},  {1, false, Scene23}, {1, false, Scene24}, {1, false, Scene25},
    {1, false, Scene26}, {1, false, Scene27}, {1, false, Scene28},
}};

}  // namespace

std::int16_t SceneStep(SceneState& state, pictures::Canvas& canvas, Window& window) {
    const std::int16_t scene = state.sceneNo;  // an end rule's change takes effect next tick
    if (scene < 1 || scene > kSceneCount) return 0;
    const SceneRow& row = kScenes[scene - 1];
    Tick tick{state, canvas, state.frameNo};
    if (row.clear && tick.f == 1) window.ClearBlack(4);
    row.block(tick);
    return row.alignment;
}

}  // namespace timeline
