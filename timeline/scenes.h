// Shared by the act files: what one scene block works with, and the blocks themselves.
#pragma once

#include <cstdint>

#include "pictures/catalogue.h"
#include "pictures/draw.h"
#include "timeline/scene_machine.h"

namespace timeline {

struct Tick {
    SceneState& state;
    pictures::Canvas& canvas;
    const std::int16_t f;  // frameNo as the tick draws it
};

// Ends the scene: the tick's tail makes frameNo 1 for the successor.
inline void EndScene(Tick& t, std::int16_t successor) {
    t.state.frameNo = 0;
    t.state.sceneNo = successor;
}

using Block = void (*)(Tick&);

// Staring-figure act
void Scene1(Tick&);
void Scene2(Tick&);
// Title assembly
void Scene3(Tick&);
void Scene4(Tick&);
void Scene5(Tick&);
void Scene6(Tick&);
void Scene7(Tick&);
void Scene8(Tick&);
void Scene9(Tick&);
void Scene10(Tick&);
// Hooded-monk act
void Scene11(Tick&);
void Scene12(Tick&);
void Scene13(Tick&);
void Scene14(Tick&);
void Scene15(Tick&);
void Scene16(Tick&);
void Scene17(Tick&);
void Scene18(Tick&);
void Scene19(Tick&);
// Credits and flying hat
void Scene20(Tick&);
// Long-neck act
void Scene21(Tick&);
void Scene22(Tick&);
void Scene23(Tick&);
void Scene24(Tick&);
// Title unscramble and return
void Scene25(Tick&);
void Scene26(Tick&);
void Scene27(Tick&);
void Scene28(Tick&);

// The rolling skull of scenes 2, 3 and 9: king(16) on odd frames, king(14) on even ones.
void RollingSkull(Tick& t, int x, int y);

// Title tile k in the title row.
inline constexpr int kTileY = 160;
constexpr int TileX(int k) { return (2 * k + 1) * 640 / 8 - 70; }

}  // namespace timeline
