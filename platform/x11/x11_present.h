// The stage on an X window: the server keeps the screen's pixels and fills the black; we keep only the
// last stage we sent and send the rectangle of it that changed.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/soft/softgdi.h"
#include "platform/x11/geometry.h"

namespace plat::x11 {

class Presenter final : public softgdi::Surface {
public:
    // The window to draw on, with its visual (32 bits a pixel, 8 bits a colour) and depth.
    void Attach(Display* display, Window window, int depth);
    // The window's geometry; a change clears it and puts the last stage at its new place.
    void Place(const Placement& placement);
    const Placement& Where() const { return place_; }
    // The screen size the program was told; its stage positions refer to it.
    void ProgramSeesWidth(int width) { programWidth_ = width; }
    void ProgramSeesHeight(int height) { programHeight_ = height; }

    void Fill(softgdi::Rect area, std::uint32_t colour) override;
    void Copy(int x, int y, HBITMAP source, softgdi::Rect from) override;
    // The server lost part of the window (cover coordinates): put back what was there.
    void Repaint(Box area);
    // Sends what the last handler left waiting.
    void Finish();

private:
    struct PendingFill {
        Box box;  // program coordinates
        std::uint32_t colour;
    };
    Box ToCover(Box program) const;
    void SendFill(Box cover, std::uint32_t colour);
    void PutShadow(Box part);  // stage coordinates
    Point Current(Point programAt) const;

    Display* display_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    int depth_ = 24;
    std::uint32_t opaque_ = 0;  // alpha bits for a 32-bit window
    bool swap_ = false;         // the server keeps its pixels in the other byte order
    Placement place_;
    int programWidth_ = 0, programHeight_ = 0;

    std::vector<std::uint32_t> shadow_;  // the stage as last sent
    int shadowWidth_ = 0, shadowHeight_ = 0;
    Point at_;  // where it stands, program coordinates of the current placement
    bool shown_ = false;

    std::vector<PendingFill> fills_;
    std::vector<std::uint32_t> scratch_;
    std::vector<int> columns_;
};

}  // namespace plat::x11
