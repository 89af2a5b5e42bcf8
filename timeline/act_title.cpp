// Scenes 3 to 10: the skull rolls in on black, turns while the four title tiles appear, rolls out,
// and the credit caption slides in.
#include <array>

#include "timeline/scenes.h"

namespace timeline {

using namespace pictures;

namespace {

constexpr int kSkullY = 413;
constexpr int kCreditY = 433;

// Scenes 4 to 8: the skull stands in one pose while the tiles come one by one.
struct StandingScene {
    int pose;  // picture index; the mask is the next one
    int w, h;
    int tiles;
    std::int16_t frames;
};
constexpr std::array<StandingScene, 5> kStanding{{
    {14, 75, 49, 0, 5},  // scene 4
    {16, 71, 63, 1, 7},  // scene 5
    {18, 54, 73, 2, 7},  // scene 6
    {4, 54, 73, 3, 7},   // scene 7
    {2, 71, 63, 4, 7},   // scene 8
}};

void Tiles(Tick& t, int count) {
    for (int k = 0; k < count; ++k) OpaqueDraw(t.canvas, pic::logoa(k), TileX(k), kTileY, 140, 160);
}

void Standing(Tick& t, int scene) {
    const StandingScene& s = kStanding[scene - 4];
    MaskedDraw(t.canvas, pic::king(s.pose), pic::king(s.pose + 1), t.state.anchorX, kSkullY, s.w, s.h);
    Tiles(t, s.tiles);
    if (t.f == s.frames) EndScene(t, static_cast<std::int16_t>(scene + 1));
}

}  // namespace

void Scene3(Tick& t) {
    const int x = 760 - 23 * t.f;
    RollingSkull(t, x, kSkullY);
    if (x < 320) {
        EndScene(t, 4);
        t.state.anchorX = static_cast<std::int16_t>(x);
    }
}

void Scene4(Tick& t) { Standing(t, 4); }
void Scene5(Tick& t) { Standing(t, 5); }
void Scene6(Tick& t) { Standing(t, 6); }
void Scene7(Tick& t) { Standing(t, 7); }
void Scene8(Tick& t) { Standing(t, 8); }

void Scene9(Tick& t) {
    const int x = t.state.anchorX - 23 * t.f;
    RollingSkull(t, x, kSkullY);
    Tiles(t, 4);
    OpaqueDraw(t.canvas, pic::credit, 640 - 10 * t.f, kCreditY, 169, 29);
    if (x < -120) EndScene(t, 10);
}

void Scene10(Tick& t) {
    Tiles(t, 4);
    OpaqueDraw(t.canvas, pic::credit, 440, kCreditY, 169, 29);
    if (t.f == 9) EndScene(t, 11);
}

}  // namespace timeline
