// The stage on an X window: the server keeps the screen's pixels and fills the black; we keep only the
// last stage we sent, as the program drew it, and send the bands of it that changed, through shared
// memory where the server offers it. Its requests go through xcb, so a tick's drawing leaves in one write
// without Xlib's reading after each flush.
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/soft/softgdi.h"
#include "platform/x11/geometry.h"

namespace plat::x11 {

class Presenter final : public softgdi::Surface {
public:
    // The window to draw on, with its depth (its visual has 32 bits a pixel, 8 bits a colour).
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
    // Whether anything was sent since the last call (waiting in xcb's buffer until flushed).
    bool TakeSent() { return std::exchange(sent_, false); }
    // Whether it waited for the server since the last call: events that came meanwhile wait in xcb's queue,
    // where Xlib's next flush finds them.
    bool TakeRoundTrip() { return std::exchange(roundTrip_, false); }

private:
    struct PendingFill {
        Box box;  // program coordinates
        std::uint32_t colour;
    };
    Box ToCover(Box program) const;
    void SendFill(Box cover, std::uint32_t colour);
    void FillAround(Box cover, std::uint32_t colour);
    void Blackened(Box cover, std::uint32_t colour);
    void PutShadow(Box part);  // stage coordinates
    void PutImage(Box r, Box stageOnCover);
    bool Share(int width, int height);
    void Unshare();
    Point Current(Point programAt) const;

    xcb_connection_t* xcb_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    int depth_ = 24;
    std::uint32_t opaque_ = 0;  // alpha bits for a 32-bit window
    bool swap_ = false;         // the server keeps its pixels in the other byte order
    Placement place_;
    int programWidth_ = 0, programHeight_ = 0;

    softgdi::PixelVector<std::uint8_t> shadow_;  // the stage as last sent, as the program's bitmap keeps it
    int shadowWidth_ = 0, shadowHeight_ = 0;
    int shadowBytes_ = 0;  // a pixel: 1 while the stage is grey, 4 once it has colour
    softgdi::Rect shadowFrom_;  // the part of the program's bitmap it shows
    std::vector<std::uint64_t> shadowKeys_;  // that bitmap's row keys as the shadow has them
    std::vector<std::uint8_t> maybe_;        // rows that may have changed this time
    Point at_;  // where it stands, program coordinates of the current placement
    bool shown_ = false;
    bool sent_ = false;
    bool roundTrip_ = false;
    // Outside the shown stage the window is black (its background) but for this box, which may hold
    // anything: a stage shown there before, another colour filled. Black fills send only their part of it.
    Box stale_;

    std::vector<PendingFill> fills_;
    std::vector<int> columns_;
    // The stage as the screen shows it, whole: shared with the server when it can, else sent over the
    // connection a part at a time from `scratch_`.
    bool shmRefused_ = false;
    std::uint32_t segment_ = 0;          // the server's name for it
    std::uint32_t* shared_ = nullptr;    // its pixels, sharedWidth_ a row
    int sharedWidth_ = 0, sharedHeight_ = 0;
    std::vector<std::uint32_t> scratch_;
};

}  // namespace plat::x11
