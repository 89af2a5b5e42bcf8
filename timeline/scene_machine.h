// The loop of 28 scenes: one scene draws one frame per tick on the stage.
#pragma once

#include <cstdint>

namespace pictures {
struct Canvas;
}

namespace timeline {

// The whole animation state; bgform owns it.
struct SceneState {
    std::int16_t sceneNo = 1;
    std::int16_t frameNo = 1;
    std::int16_t anchorX = 0;
    std::int16_t anchorY = 0;
};

// What a scene asks of the window beyond the stage: blackening it whole.
struct Window {
    virtual ~Window() = default;
    virtual void ClearBlack(std::int16_t flag) = 0;
};

inline constexpr int kSceneCount = 28;
inline constexpr int kLoopTicks = 416;

// Runs the block of the current scene on the stage and returns the alignment to present it with
// (0 left, 1 centre, 2 right). A scene that ends sets frameNo to 0 and sceneNo to its successor.
std::int16_t SceneStep(SceneState& state, pictures::Canvas& canvas, Window& window);

}  // namespace timeline
