// Scenes 11 to 19: the hooded monk walks in, his name strip comes down, his hat flies off, he walks out.
#include <array>

#include "timeline/scenes.h"

namespace timeline {

using namespace pictures;

namespace {

constexpr int kLogoX = 320;

void Back(Tick& t) { OpaqueDraw(t.canvas, pic::aoboze_back, 0, 6, 422, 468); }
void Body(Tick& t, int x) { MaskedDraw(t.canvas, pic::body(0), pic::body(1), x, 270, 147, 172); }
void Base(Tick& t) {
    Back(t);
    Body(t, 38);
}
void TiltedFace(Tick& t, int x) { MaskedDraw(t.canvas, pic::face(0), pic::face(1), x, 250, 58, 57); }
void OpenFace(Tick& t) { MaskedDraw(t.canvas, pic::face(2), pic::face(3), 91, 250, 52, 60); }
void LevelHat(Tick& t, int x) { MaskedDraw(t.canvas, pic::hat(2), pic::hat(3), x, 245, 130, 50); }
void Strip(Tick& t, int y) { AndDraw(t.canvas, pic::aoboze_logo, kLogoX, y, 50, 120); }

// Scenes 12 and 14: the monk stands while the strip slides down.
void Standing(Tick& t, int stripY) {
    Base(t);
    TiltedFace(t, 91);
    LevelHat(t, 51);
    Strip(t, stripY);
}

// Scenes 16 to 18: the hat flies in three legs, tipping from one side to the other every frame.
struct FlightLeg {
    int phase;  // added to f before the parity that picks the hat
    int hatX0, hatDX, hatY0, hatDY;
    int logoY0, logoDY;
};
constexpr std::array<FlightLeg, 3> kFlight{{
    {0, 91, 23, 217, -19, 16, 0},     // scene 16
    {1, 209, 45, 122, 15, 16, -10},   // scene 17
    {0, 463, 41, 197, -32, -34, -10}, // scene 18
}};

void Flight(Tick& t, int scene) {
    const FlightLeg& leg = kFlight[scene - 16];
    const int f = t.f;
    const int h = 2 * ((f - leg.phase) % 2) + 4;
    const Size s = InnerSize(pic::hat(h));
    Base(t);
    OpenFace(t);
    MaskedDraw(t.canvas, pic::hat(h), pic::hat(h + 1), leg.hatX0 + leg.hatDX * f, leg.hatY0 + leg.hatDY * f, s.w, s.h);
    Strip(t, leg.logoY0 + leg.logoDY * f);
}

}  // namespace

void Scene11(Tick& t) {
    const int f = t.f;
    Back(t);
    Body(t, 21 * f - 160);
    TiltedFace(t, 21 * f - 107);
    LevelHat(t, 21 * f - 147);
    if (f == 9) EndScene(t, 12);
}

void Scene12(Tick& t) {
    Standing(t, 10 * t.f - 114);
    if (t.f == 3) EndScene(t, 13);
}

void Scene13(Tick& t) {
    const int h = 2 * (t.f % 2);
    Base(t);
    TiltedFace(t, 91);
    // Width from the picture and height from its mask, which is the same size; the two hats differ.
    MaskedDraw(t.canvas, pic::hat(h), pic::hat(h + 1), 51, 245, InnerSize(pic::hat(h)).w, InnerSize(pic::hat(h + 1)).h);
    Strip(t, 10 * t.f - 84);
    if (t.f == 6) EndScene(t, 14);
}

void Scene14(Tick& t) {
    Standing(t, 10 * t.f - 24);
    if (t.f == 4) EndScene(t, 15);
}

void Scene15(Tick& t) {
    Base(t);
    OpenFace(t);
    MaskedDraw(t.canvas, pic::hat(4), pic::hat(5), 91, 217, 122, 57);
    Strip(t, 16);
    EndScene(t, 16);
}

void Scene16(Tick& t) {
    Flight(t, 16);
    if (t.f == 5) EndScene(t, 17);
}

void Scene17(Tick& t) {
    Flight(t, 17);
    if (t.f == 5) EndScene(t, 18);
}

void Scene18(Tick& t) {
    Flight(t, 18);
    if (41 * t.f + 363 > 640 || 32 * t.f > 317) EndScene(t, 19);
}

void Scene19(Tick& t) {
    const int f = t.f;
    Back(t);
    Body(t, 38 - 14 * f);
    TiltedFace(t, 91 - 14 * f);
    if (91 - 14 * f < -180) {
        EndScene(t, 20);
        t.state.anchorX = -60;
        t.state.anchorY = -30;
    }
}

}  // namespace timeline
