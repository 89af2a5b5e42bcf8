#include "platform/x11/x11_present.h"

#include <X11/Xlib-xcb.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::x11 {

namespace {
// Changed rows this close together go in one band: a request costs more than a few rows.
constexpr int kBandGap = 8;

bool IsBlack(std::uint32_t colour) { return (colour & 0x00FFFFFFu) == 0; }

Box Bound(Box a, Box b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void Presenter::Attach(Display* display, Window window, int depth) {
    xcb_ = XGetXCBConnection(display);
    window_ = xcb_window_t(window);
    depth_ = depth;
    opaque_ = depth == 32 ? 0xFF000000u : 0u;
    // Pixels go out as the server keeps them.
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    swap_ = (first == 1) != (ImageByteOrder(display) == LSBFirst);
    gc_ = xcb_generate_id(xcb_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(xcb_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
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
    xcb_clear_area(xcb_, 0, window_, 0, 0, 0, 0);
    sent_ = true;
    stale_ = {};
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

// Outside the stage the window shows its own black but where `stale_` says: filling the rest black again
// would only cost the server (a whole 4K screen at every change of scene).
void Presenter::FillAround(Box cover, std::uint32_t colour) {
    if (!IsBlack(colour)) {
        SendFill(cover, colour);
        stale_ = {0, 0, place_.cover.width, place_.cover.height};
    } else {
        SendFill(Intersect(cover, stale_), colour);
    }
}

// A black fill over all that may not be black leaves only black around the stage.
void Presenter::Blackened(Box cover, std::uint32_t colour) {
    if (IsBlack(colour) && Intersect(cover, stale_) == stale_) stale_ = {};
}

void Presenter::SendFill(Box cover, std::uint32_t colour) {
    cover = Intersect(cover, {0, 0, place_.cover.width, place_.cover.height});
    if (cover.Empty()) return;
    sent_ = true;
    const std::uint32_t pixel = colour | opaque_;
    xcb_change_gc(xcb_, gc_, XCB_GC_FOREGROUND, &pixel);
    const xcb_rectangle_t r{std::int16_t(cover.x), std::int16_t(cover.y), std::uint16_t(cover.width),
                            std::uint16_t(cover.height)};
    xcb_poly_fill_rectangle(xcb_, window_, gc_, 1, &r);
}

void Presenter::Copy(int x, int y, HBITMAP source, softgdi::Rect from) {
    const int w = from.right - from.left, h = from.bottom - from.top;
    const Point at = Current({x, y});
    const Box stage{at.x, at.y, w, h};
    const std::uint8_t* grey = softgdi::GreyPixels(source);
    const int bytes = grey != nullptr ? 1 : 4;
    const auto* base = grey != nullptr ? grey : reinterpret_cast<const std::uint8_t*>(softgdi::ColourPixels(source));
    const Box last{at_.x, at_.y, shadowWidth_, shadowHeight_};
    const bool moved = shown_ && stage != last;
    const bool sameRows = from.left == shadowFrom_.left && from.top == shadowFrom_.top;
    bool whole = !shown_ || moved || bytes != shadowBytes_ || !sameRows;

    // The old place still shows the last stage.
    if (moved) stale_ = Bound(stale_, ToCover(last));
    // Fills wait for the stage: each is sent around it, so the stage's place never flashes black.
    const Box stageOnCover = ToCover(stage);
    for (const PendingFill& f : fills_) {
        if (!Intersect(f.box, stage).Empty()) whole = true;
        const Box cover = ToCover(f.box);
        const Boxes around = Subtract(cover, stageOnCover);
        for (int i = 0; i < around.count; ++i) FillAround(around.box[i], f.colour);
        Blackened(cover, f.colour);  // what it does not reach outside, the stage covers
    }
    fills_.clear();

    const std::size_t stride = std::size_t(softgdi::Width(source)) * bytes, row = std::size_t(w) * bytes;
    const std::uint8_t* pixels = base + std::size_t(from.top) * stride + std::size_t(from.left) * bytes;
    const std::span<const std::uint64_t> keys = softgdi::RowKeys(source).subspan(std::size_t(from.top), std::size_t(h));
    std::vector<Box> changed;
    if (whole) {
        softgdi::SettleRows(source, from.top, from.bottom);
        shadow_.resize(row * h);
        shadowWidth_ = w;
        shadowHeight_ = h;
        shadowBytes_ = bytes;
        shadowFrom_ = from;
        shadowKeys_.assign(keys.begin(), keys.end());
        maybe_.assign(std::size_t(h), 1);
        changed.push_back({0, 0, w, h});
    } else {
        // Only rows whose keys moved on may have changed: only they are written out and compared.
        maybe_.assign(std::size_t(h), 0);
        for (int r = 0; r < h;) {
            if (keys[r] == shadowKeys_[r]) {
                ++r;
                continue;
            }
            const int first = r;
            for (; r < h && keys[r] != shadowKeys_[r]; ++r) {
                maybe_[r] = 1;
                shadowKeys_[r] = keys[r];
            }
            softgdi::SettleRows(source, from.top + first, from.top + r);
        }
        changed = ChangedBands(shadow_.data(), pixels, stride, w, h, bytes, kBandGap, maybe_.data());
    }
    for (const Box& b : changed)
        for (int r = b.y; r < b.y + b.height; ++r)
            if (maybe_[r] != 0)  // the others are as the shadow has them
                std::memcpy(shadow_.data() + r * row + std::size_t(b.x) * bytes,
                            pixels + r * stride + std::size_t(b.x) * bytes, std::size_t(b.width) * bytes);
    at_ = at;
    shown_ = true;
    for (const Box& b : changed) PutShadow(b);
}

void Presenter::Finish() {
    for (const PendingFill& f : fills_) {
        // A fill with no stage after it: a stage it touches is shown no more, its pixels like any others.
        const Box stage{at_.x, at_.y, shadowWidth_, shadowHeight_};
        if (shown_ && !Intersect(f.box, stage).Empty()) {
            stale_ = Bound(stale_, ToCover(stage));
            shown_ = false;
        }
        const Box cover = ToCover(f.box);
        FillAround(cover, f.colour);
        Blackened(cover, f.colour);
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
    const Box stageOnCover = ToCover({at_.x, at_.y, shadowWidth_, shadowHeight_});
    const Box r = Intersect(ToCover({at_.x + part.x, at_.y + part.y, part.width, part.height}),
                            {0, 0, place_.cover.width, place_.cover.height});
    if (!r.Empty()) PutImage(r, stageOnCover);
}

// The screen's pixels of `r` (cover coordinates), made from the shadow and sent.
void Presenter::PutImage(Box r, Box stageOnCover) {
    sent_ = true;
    const bool shared = Share(stageOnCover.width, stageOnCover.height);
    std::uint32_t* first;
    std::size_t outStride;
    if (shared) {
        outStride = std::size_t(sharedWidth_);
        first = shared_ + std::size_t(r.y - stageOnCover.y) * outStride + (r.x - stageOnCover.x);
    } else {
        scratch_.resize(std::size_t(r.width) * r.height);
        first = scratch_.data();
        outStride = std::size_t(r.width);
    }
    // Each screen pixel shows the stage pixel under its top-left corner.
    const bool unscaled = place_.scale.num == place_.scale.den;
    columns_.resize(std::size_t(r.width));
    for (int i = 0; i < r.width; ++i)
        columns_[i] = int(ToProgram(r.x + i - place_.screen.x, place_.scale)) - at_.x;
    const std::size_t shadowRow = std::size_t(shadowWidth_) * shadowBytes_;
    for (int j = 0; j < r.height; ++j) {
        const int row = int(ToProgram(r.y + j - place_.screen.y, place_.scale)) - at_.y;
        const std::uint8_t* in = shadow_.data() + std::size_t(row) * shadowRow;
        std::uint32_t* out = first + std::size_t(j) * outStride;
        if (shadowBytes_ == 1 && unscaled) {
            in += columns_[0];  // the columns follow one another
            for (int i = 0; i < r.width; ++i) out[i] = in[i] * 0x010101u | opaque_;
        } else if (shadowBytes_ == 1) {
            for (int i = 0; i < r.width; ++i) out[i] = in[columns_[i]] * 0x010101u | opaque_;
        } else {
            for (int i = 0; i < r.width; ++i) {
                std::memcpy(&out[i], in + std::size_t(columns_[i]) * 4, 4);
                out[i] |= opaque_;
            }
        }
        if (swap_)
            for (int i = 0; i < r.width; ++i) out[i] = __builtin_bswap32(out[i]);
    }
    if (shared) {
        // No completion event: the next write to this part comes a beat later, long after the server read it.
        xcb_shm_put_image(xcb_, window_, gc_, std::uint16_t(sharedWidth_), std::uint16_t(sharedHeight_),
                          std::uint16_t(r.x - stageOnCover.x), std::uint16_t(r.y - stageOnCover.y),
                          std::uint16_t(r.width), std::uint16_t(r.height), std::int16_t(r.x), std::int16_t(r.y),
                          std::uint8_t(depth_), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
        return;
    }
    // As many rows a request as the server takes.
    const std::size_t rowBytes = std::size_t(r.width) * 4;
    const std::size_t most = std::size_t(xcb_get_maximum_request_length(xcb_)) * 4 - 64;
    const int rows = int(std::max<std::size_t>(1, most / rowBytes));
    for (int y = 0; y < r.height; y += rows) {
        const int n = std::min(rows, r.height - y);
        xcb_put_image(xcb_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(r.width), std::uint16_t(n),
                      std::int16_t(r.x), std::int16_t(r.y + y), 0, std::uint8_t(depth_), std::uint32_t(rowBytes * n),
                      reinterpret_cast<const std::uint8_t*>(scratch_.data() + std::size_t(y) * r.width));
    }
}

// The whole stage as the screen shows it, in memory the server reads directly; false where it cannot
// (another machine, no extension, no segment), and the images go over the connection instead.
bool Presenter::Share(int width, int height) {
    if (shared_ != nullptr) {
        if (sharedWidth_ == width && sharedHeight_ == height) return true;
        Unshare();
    }
    if (shmRefused_) return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(xcb_, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) {
        shmRefused_ = true;
        return false;
    }
    const std::size_t bytes = std::size_t(width) * height * 4;
    // Only we and the server (which checks our user against it) may use it.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        shmRefused_ = true;
        return false;
    }
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        shmRefused_ = true;
        return false;
    }
    // All its pages at once: one by one, as the first frame touches them, costs far more.
    madvise(memory, bytes, MADV_POPULATE_WRITE);
    segment_ = xcb_generate_id(xcb_);
    roundTrip_ = true;
    xcb_generic_error_t* error = xcb_request_check(xcb_, xcb_shm_attach_checked(xcb_, segment_, std::uint32_t(id), 1));
    // Marked for removal now, it goes when both sides let go, however the program ends.
    shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {  // another machine's server, or one that may not see our memory
        std::free(error);
        shmdt(memory);
        shmRefused_ = true;
        return false;
    }
    shared_ = static_cast<std::uint32_t*>(memory);
    sharedWidth_ = width;
    sharedHeight_ = height;
    return true;
}

void Presenter::Unshare() {
    xcb_shm_detach(xcb_, segment_);
    shmdt(shared_);
    shared_ = nullptr;
}

}  // namespace plat::x11
