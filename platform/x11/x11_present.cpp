#include "platform/x11/x11_present.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace plat::x11 {

void Presenter::Attach(Display* display, Window window, int depth) {
    display_ = display;
    window_ = window;
    depth_ = depth;
    opaque_ = depth == 32 ? 0xFF000000u : 0u;
    // Pixels go out as the server keeps them.
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    swap_ = (first == 1) != (ImageByteOrder(display) == LSBFirst);
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = XCreateGC(display, window, GCGraphicsExposures, &values);
}

Box Presenter::ToCover(Box p) const {
    const auto x0 = ToScreen(p.x, place_.scale), x1 = ToScreen(std::int64_t(p.x) + p.width, place_.scale);
    const auto y0 = ToScreen(p.y, place_.scale), y1 = ToScreen(std::int64_t(p.y) + p.height, place_.scale);
    return {int(place_.screen.x + x0), int(place_.screen.y + y0), int(x1 - x0), int(y1 - y0)};
}

// Stage places refer to the screen size the program was told; after a change of screen the same
// alignment lands where it does on the new one.
Point Presenter::Current(Point programAt) const {
    if (programWidth_ == place_.logicalWidth && programHeight_ == place_.logicalHeight) return programAt;
    return MoveStage(programAt, programWidth_, programHeight_, place_.logicalWidth, place_.logicalHeight);
}

void Presenter::Place(const Placement& placement) {
    if (placement == place_) return;
    const Placement before = place_;
    place_ = placement;
    if (window_ == 0) return;
    XClearWindow(display_, window_);
    if (shown_) {
        at_ = MoveStage(at_, before.logicalWidth, before.logicalHeight, place_.logicalWidth, place_.logicalHeight);
        PutShadow({0, 0, shadowWidth_, shadowHeight_});
    }
}

void Presenter::Fill(softgdi::Rect area, std::uint32_t colour) {
    if (area.Empty()) return;
    // An edge at or past the told screen's far side stays at the current screen's far side.
    const auto far = [](int v, int told, int now) { return v >= told ? v - told + now : v; };
    const int l = far(area.left, programWidth_, place_.logicalWidth);
    const int r = far(area.right, programWidth_, place_.logicalWidth);
    const int t = far(area.top, programHeight_, place_.logicalHeight);
    const int b = far(area.bottom, programHeight_, place_.logicalHeight);
    fills_.push_back({{l, t, r - l, b - t}, colour});
}

void Presenter::SendFill(Box cover, std::uint32_t colour) {
    if (cover.Empty()) return;
    XSetForeground(display_, gc_, colour | opaque_);
    XFillRectangle(display_, window_, gc_, cover.x, cover.y, unsigned(cover.width), unsigned(cover.height));
}

void Presenter::Copy(int x, int y, HBITMAP source, softgdi::Rect from) {
    const int w = from.right - from.left, h = from.bottom - from.top;
    const Point at = Current({x, y});
    const Box stage{at.x, at.y, w, h};
    bool whole = !shown_ || at.x != at_.x || at.y != at_.y || w != shadowWidth_ || h != shadowHeight_;

    // Fills wait for the stage: each is sent around it, so the stage's place never flashes black.
    const Box stageOnCover = ToCover(stage);
    for (const PendingFill& f : fills_) {
        if (!Intersect(f.box, stage).Empty()) whole = true;
        const Boxes around = Subtract(ToCover(f.box), stageOnCover);
        for (int i = 0; i < around.count; ++i) SendFill(around.box[i], f.colour);
    }
    fills_.clear();

    const int stride = softgdi::Width(source);
    const std::uint32_t* pixels = softgdi::Pixels(source) + std::size_t(from.top) * stride + from.left;
    Box changed{0, 0, w, h};
    if (whole) {
        shadow_.assign(std::size_t(w) * h, 0u);
        shadowWidth_ = w;
        shadowHeight_ = h;
    } else {
        changed = ChangedBox(shadow_.data(), pixels, stride, w, h);
    }
    for (int row = changed.y; row < changed.y + changed.height; ++row)
        std::memcpy(shadow_.data() + std::size_t(row) * w + changed.x, pixels + std::size_t(row) * stride + changed.x,
                    std::size_t(changed.width) * sizeof(std::uint32_t));
    at_ = at;
    shown_ = true;
    if (!changed.Empty()) PutShadow(changed);
}

void Presenter::Finish() {
    for (const PendingFill& f : fills_) {
        SendFill(ToCover(f.box), f.colour);
        if (!Intersect(f.box, {at_.x, at_.y, shadowWidth_, shadowHeight_}).Empty()) shown_ = false;
    }
    fills_.clear();
}

void Presenter::Repaint(Box area) {
    if (!shown_) return;
    const Box stageOnCover = ToCover({at_.x, at_.y, shadowWidth_, shadowHeight_});
    const Box lost = Intersect(area, stageOnCover);
    if (lost.Empty()) return;
    const auto x0 = ToProgram(lost.x - place_.screen.x, place_.scale) - at_.x;
    const auto x1 = ToProgram(lost.x + lost.width - 1 - place_.screen.x, place_.scale) - at_.x + 1;
    const auto y0 = ToProgram(lost.y - place_.screen.y, place_.scale) - at_.y;
    const auto y1 = ToProgram(lost.y + lost.height - 1 - place_.screen.y, place_.scale) - at_.y + 1;
    PutShadow(Intersect({int(x0), int(y0), int(x1 - x0), int(y1 - y0)}, {0, 0, shadowWidth_, shadowHeight_}));
}

void Presenter::PutShadow(Box part) {
    if (part.Empty() || window_ == 0) return;
    const Box r = Intersect(ToCover({at_.x + part.x, at_.y + part.y, part.width, part.height}),
                            {0, 0, place_.cover.width, place_.cover.height});
    if (r.Empty()) return;
    scratch_.resize(std::size_t(r.width) * r.height);
    // Each screen pixel shows the stage pixel under its top-left corner.
    columns_.resize(std::size_t(r.width));
    for (int i = 0; i < r.width; ++i)
        columns_[i] = int(ToProgram(r.x + i - place_.screen.x, place_.scale)) - at_.x;
    for (int j = 0; j < r.height; ++j) {
        const int row = int(ToProgram(r.y + j - place_.screen.y, place_.scale)) - at_.y;
        const std::uint32_t* in = shadow_.data() + std::size_t(row) * shadowWidth_;
        std::uint32_t* out = scratch_.data() + std::size_t(j) * r.width;
        for (int i = 0; i < r.width; ++i) out[i] = in[columns_[i]] | opaque_;
        if (swap_)
            for (int i = 0; i < r.width; ++i) out[i] = __builtin_bswap32(out[i]);
    }
    // One request, so the server never shows half a frame: Xlib would cut an image of more than 256 KiB
    // into several.
    xcb_connection_t* xcb = XGetXCBConnection(display_);
    const std::size_t bytes = scratch_.size() * sizeof(std::uint32_t);
    if (bytes + 64 <= std::size_t(xcb_get_maximum_request_length(xcb)) * 4) {
        xcb_put_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, XGContextFromGC(gc_), std::uint16_t(r.width),
                      std::uint16_t(r.height), std::int16_t(r.x), std::int16_t(r.y), 0, std::uint8_t(depth_),
                      std::uint32_t(bytes), reinterpret_cast<const std::uint8_t*>(scratch_.data()));
        return;
    }
    XImage image{};
    image.width = r.width;
    image.height = r.height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(scratch_.data());
    image.byte_order = ImageByteOrder(display_);
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth_;
    image.bytes_per_line = r.width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0x00FF00;
    image.blue_mask = 0x0000FF;
    XInitImage(&image);
    XPutImage(display_, window_, gc_, &image, 0, 0, r.x, r.y, unsigned(r.width), unsigned(r.height));
}

}  // namespace plat::x11
