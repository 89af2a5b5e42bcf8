// Scenes 25 to 28: the scrambled tiles pass through the top and bottom rows back into order, the credit
// caption comes down above them, and the loop returns to scene 1.
#include <array>

#include "timeline/scenes.h"

namespace timeline {

using namespace pictures;

namespace {

constexpr int kCreditX = 640 - 169;

struct Point {
    int x, y;
};

// A tile's place at frame f: start + f * step.
struct Move {
    int tile;
    Point start, step;
};

// In drawing order; a later tile covers an earlier one.
constexpr std::array<Move, 4> kScene25{{
    {2, {10, 160}, {0, -16}}, {0, {170, 160}, {0, 0}}, {3, {330, 160}, {0, 0}}, {1, {490, 160}, {0, 16}}}};
constexpr std::array<Move, 4> kScene26{{
    {2, {10, 0}, {16, 0}}, {0, {170, 160}, {-8, 8}}, {3, {330, 160}, {8, -8}}, {1, {490, 320}, {-16, 0}}}};
constexpr std::array<Move, 4> kScene27{{
    {0, {10, 320}, {0, -16}}, {1, {170, 320}, {0, -16}}, {2, {330, 0}, {0, 16}}, {3, {490, 0}, {0, 16}}}};
constexpr std::array<Move, 4> kScene28{{
    {0, {10, 160}, {0, 0}}, {1, {170, 160}, {0, 0}}, {2, {330, 160}, {0, 0}}, {3, {490, 160}, {0, 0}}}};

void Tiles(Tick& t, const std::array<Move, 4>& moves) {
    for (const Move& m : moves)
        OpaqueDraw(t.canvas, pic::logoa(m.tile), m.start.x + t.f * m.step.x, m.start.y + t.f * m.step.y, 140, 160);
}

}  // namespace

void Scene25(Tick& t) {
    Tiles(t, kScene25);
    if (t.f == 10) EndScene(t, 26);
}

void Scene26(Tick& t) {
    Tiles(t, kScene26);
    if (t.f == 20) EndScene(t, 27);
}

void Scene27(Tick& t) {
    Tiles(t, kScene27);
    OpaqueDraw(t.canvas, pic::credit, kCreditX, 10 * t.f - 29, 169, 29);
    if (t.f == 10) EndScene(t, 28);
}

void Scene28(Tick& t) {
    Tiles(t, kScene28);
    OpaqueDraw(t.canvas, pic::credit, kCreditX, t.f < 7 ? 10 * t.f + 71 : 131, 169, 29);
    if (t.f == 14) EndScene(t, 1);
}

}  // namespace timeline
