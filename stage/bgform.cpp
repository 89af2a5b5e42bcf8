#include "stage/bgform.h"

#include <cmath>
#include <limits>

namespace stage {

std::int16_t RoundToInt16(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);  // the default rounding mode sends halves to even
    if (r <= std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    if (r >= std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

void HideMouseCursor() {
    std::int16_t count;
    do {
        count = static_cast<std::int16_t>(ShowCursor(FALSE));
    } while (count > -1);
}

void ShowMouseCursor() {
    std::int16_t count;
    do {
        count = static_cast<std::int16_t>(ShowCursor(TRUE));
    } while (count < 0);
}

void BgForm::Load() {
    HideMouseCursor();
    screenWidth = plat::ScreenWidth();
    screenHeight = plat::ScreenHeight();
    displayDC = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    stageDC = CreateCompatibleDC(displayDC);
    stageBitmap = CreateCompatibleBitmap(displayDC, kStageWidth, kStageHeight);
    stageBlank = SelectObject(stageDC, stageBitmap);
    for (pictures::Form form :
         {pictures::Form::mekurabe, pictures::Form::aoboze, pictures::Form::rokuroku, pictures::Form::logo})
        pictures.LoadForm(form, displayDC);
    canvas = {stageDC, &pictures};
    scene.frameNo = 1;
    scene.sceneNo = 1;
}

void BgForm::ClearBlack(std::int16_t flag) {
    HBRUSH brush = CreateSolidBrush(0);
    if (flag == 0) {
        HGDIOBJ previous = SelectObject(stageDC, brush);
        Rectangle(stageDC, 0, 0, kStageWidth, kStageHeight);
        SelectObject(stageDC, previous);
    } else {
        HDC windowDC = plat::WindowDC();
        HGDIOBJ previous = SelectObject(windowDC, brush);
        Rectangle(windowDC, 0, 0, screenWidth, screenHeight);
        SelectObject(windowDC, previous);
    }
    DeleteObject(brush);
}

void BgForm::Timer() {
    ClearBlack(0);
    alignment = timeline::SceneStep(scene, canvas, *this);
    const Offset at = PresentationOffset(alignment, screenWidth, screenHeight);
    BitBlt(plat::WindowDC(), at.x, at.y, kStageWidth, kStageHeight, stageDC, 0, 0, SRCCOPY);
    scene.frameNo = static_cast<std::int16_t>(scene.frameNo + 1);
}

// Every GDI object the saver made is freed before it ends, all of them and in order: a context first gets
// back the object it came with, then goes, then what was selected in it. Leaving some to the process's
// end and freeing others would leave no rule to check a leak against; with all freed, what stays
// behind after the end is a leak.
void BgForm::ReleaseStage() {
    SelectObject(stageDC, stageBlank);
    DeleteDC(stageDC);
    DeleteObject(stageBitmap);
    pictures.Release();
    DeleteDC(displayDC);
    stageDC = displayDC = nullptr;
    stageBitmap = nullptr;
    stageBlank = nullptr;
    canvas = {};
}

void BgForm::ExitSequence() {
    ReleaseStage();
    ShowMouseCursor();
    plat::EndProgram();
}

void BgForm::Click() { ExitSequence(); }
void BgForm::KeyDown() { ExitSequence(); }
void BgForm::MouseDown() { ExitSequence(); }
// Nothing else will ever draw; bring the pointer back and end as the user's own signals do.
void BgForm::CloseRequest() { ExitSequence(); }

// The screen changed size: the next tick presents the stage by the new size; nothing is drawn now.
void BgForm::DisplayChange() {
    screenWidth = plat::ScreenWidth();
    screenHeight = plat::ScreenHeight();
}

void BgForm::MouseMove(float x, float y) {
    if (x != lastX || y != lastY) ++moveCount;
    if (moveCount > 2) ExitSequence();
    lastX = RoundToInt16(x);
    lastY = RoundToInt16(y);
}

}  // namespace stage
