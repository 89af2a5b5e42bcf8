// The stage window: the full-screen black window, the 640x480 off-screen stage, the frame cycle,
// the pointer, the input watch and the exit sequence.
#pragma once

#include <cstdint>

#include "pictures/canvas.h"
#include "pictures/library.h"
#include "platform/platform.h"
#include "timeline/scene_machine.h"

namespace stage {

inline constexpr int kStageWidth = 640;
inline constexpr int kStageHeight = 480;

// n / d rounded to the nearest whole number, halves to the even neighbour.
std::int64_t DivRoundHalfEven(std::int64_t n, std::int64_t d);
// A coordinate rounded the same way, kept within 16 bits.
std::int16_t RoundToInt16(double v);

// Where the stage lands on the screen for an alignment (0 left, 1 centre, 2 right).
struct Offset {
    int x, y;
};
Offset PresentationOffset(std::int16_t alignment, int screenWidth, int screenHeight);

// Lower or raise the pointer display count until the pointer is hidden or shown; always one call at least.
void HideMouseCursor();
void ShowMouseCursor();

struct BgForm final : plat::Form, timeline::Window {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    HDC displayDC = nullptr;
    HDC stageDC = nullptr;
    HBITMAP stageBitmap = nullptr;
    HGDIOBJ stageBlank = nullptr;  // the bitmap the stage context came with, put back before it goes
    timeline::SceneState scene;  // sceneNo, frameNo, anchorX, anchorY
    std::int16_t alignment = 0;  // per tick; kept after it only so that tools can report it
    std::int16_t lastX = 0, lastY = 0, moveCount = 0;
    pictures::Library pictures;
    pictures::Canvas canvas;

    void Load() override;
    void Timer() override;  // Timer1, every 150 ms
    void Click() override;
    void KeyDown() override;
    void MouseDown() override;
    void MouseMove(float x, float y) override;
    void CloseRequest() override;
    void DisplayChange() override;

    void ClearBlack(std::int16_t flag) override;
    [[noreturn]] void ExitSequence();
    void ReleaseStage();
};

}  // namespace stage
