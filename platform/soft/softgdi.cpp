#include "platform/soft/softgdi.h"

#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace {

// Stock objects: what a new context holds before anything is selected into it.
SoftBitmap g_stockBitmap(1, 1);
SoftBrush g_stockWhiteBrush(0x00FFFFFF);
bool g_stockMarked = [] {
    g_stockBitmap.stock = true;
    g_stockWhiteBrush.stock = true;
    return true;
}();

// Never destroyed: objects the program keeps to its end are released by the end of the process, as GDI's are.
std::unordered_set<const void*>& Live() {
    static auto* live = new std::unordered_set<const void*>;
    return *live;
}
bool IsLive(const void* p) { return p != nullptr && Live().count(p) != 0; }
bool IsObject(HGDIOBJ o) { return o == &g_stockBitmap || o == &g_stockWhiteBrush || IsLive(o); }

softgdi::Observer* g_observer = nullptr;
int g_cursorCount = 0;
void (*g_cursorHook)(int) = nullptr;

std::uint32_t FromColorref(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

bool IsGreyColour(std::uint32_t c) {
    return ((c >> 16) & 0xFFu) == (c & 0xFFu) && ((c >> 8) & 0xFFu) == (c & 0xFFu);
}
std::uint32_t Expand(std::uint8_t level) { return level * 0x010101u; }

// From here on the bitmap keeps 32-bit pixels.
void MakeColour(SoftBitmap& bm) {
    if (!bm.IsGrey()) return;
    bm.colour.resize(bm.grey.size());
    std::transform(bm.grey.begin(), bm.grey.end(), bm.colour.begin(), Expand);
    softgdi::PixelVector<std::uint8_t>().swap(bm.grey);
}

// Row keys: a running digest (splitmix64's finaliser) of the values that describe each write.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
template <class... V>
std::uint64_t Digest(std::uint64_t first, V... rest) {
    std::uint64_t h = first;
    ((h = Mix(h, static_cast<std::uint64_t>(rest))), ...);
    return h;
}
enum : std::uint64_t { kFillRow = 1, kCopyRow, kFillPart, kBlit, kFresh };
// A row unlike any other: pixels that came from outside, or a copy within one bitmap.
std::uint64_t FreshKey() {
    static std::uint64_t made = 0;
    return Digest(kFresh, ++made);
}
std::uint64_t FillRowKey(std::uint32_t colour, int width) { return Digest(kFillRow, colour, width); }

// Writes `colour` over [l, r) of row y, which lies on the bitmap (or is empty).
void WriteRow(SoftBitmap& bm, long long y, long long l, long long r, std::uint32_t colour) {
    if (l >= r) return;
    if (bm.IsGrey() && !IsGreyColour(colour)) MakeColour(bm);
    if (bm.IsGrey()) {
        std::uint8_t* row = bm.grey.data() + y * bm.width;
        std::memset(row + l, static_cast<std::uint8_t>(colour), std::size_t(r - l));
    } else {
        std::uint32_t* row = bm.colour.data() + y * bm.width;
        std::fill(row + l, row + r, colour);
    }
}

// One raster operation along a row; `in` is either kind of pixel, widened to the row's.
template <class Out, class In>
void BlitRow(Out* out, const In* in, long long n, DWORD rop) {
    const auto value = [](In p) -> Out {
        if constexpr (sizeof(Out) > sizeof(In))
            return Expand(p);
        else
            return p;
    };
    if (rop == SRCCOPY) {
        if constexpr (sizeof(Out) == sizeof(In))
            std::memmove(out, in, std::size_t(n) * sizeof(Out));
        else
            for (long long i = 0; i < n; ++i) out[i] = value(in[i]);
    } else if (rop == SRCAND) {
        for (long long i = 0; i < n; ++i) out[i] &= value(in[i]);
    } else {
        for (long long i = 0; i < n; ++i) out[i] ^= value(in[i]);
    }
}

// Carries out `w` on row y; a fill leaves out [keepL, keepR), which a copy is about to cover.
void Apply(SoftBitmap& bm, long long y, const SoftWrite& w, long long keepL = 0, long long keepR = 0) {
    if (w.source == nullptr) {
        if (keepL >= keepR) {
            WriteRow(bm, y, w.x0, w.x1, w.colour);
        } else {
            WriteRow(bm, y, w.x0, std::min<long long>(w.x1, keepL), w.colour);
            WriteRow(bm, y, std::max<long long>(w.x0, keepR), w.x1, w.colour);
        }
        return;
    }
    const SoftBitmap& s = *w.source;
    const long long from = static_cast<long long>(w.sourceRow) * s.width + w.x0 + w.shiftX, to = y * bm.width + w.x0;
    const long long n = w.x1 - w.x0;
    if (bm.IsGrey())
        BlitRow(bm.grey.data() + to, s.grey.data() + from, n, w.rop);
    else if (s.IsGrey())
        BlitRow(bm.colour.data() + to, s.grey.data() + from, n, w.rop);
    else
        BlitRow(bm.colour.data() + to, s.colour.data() + from, n, w.rop);
}

// Carries out what row y holds back.
void PayRow(SoftBitmap& bm, long long y) {
    const int n = bm.waiting[std::size_t(y)];
    if (n == 0) return;
    bm.waiting[std::size_t(y)] = 0;
    const SoftWrite* w = bm.deferred.data() + y * softgdi::kWaitDepth;
    for (int i = 0; i < n; ++i) {
        const bool covered = w[i].source == nullptr && i + 1 < n && w[i + 1].source != nullptr && w[i + 1].rop == SRCCOPY;
        if (covered)
            Apply(bm, y, w[i], w[i + 1].x0, w[i + 1].x1);
        else
            Apply(bm, y, w[i]);
    }
    bm.held[std::size_t(y)] = bm.key[std::size_t(y)];
}

// Everything that reads pixels comes here first.
void Settle(SoftBitmap& bm, long long top, long long bottom) {
    for (long long y = std::max(top, 0LL); y < std::min(bottom, static_cast<long long>(bm.height)); ++y) PayRow(bm, y);
}
void Settle(SoftBitmap& bm) { Settle(bm, 0, bm.height); }

// Waiting writes read their sources when carried out, so a bitmap they read must not change before:
// each bitmap they read is marked with the current round, and anything about to change a marked
// bitmap first carries out every waiting write and starts a new round.
// Never destroyed, like the live set: a bitmap may be deleted by another object's destructor at exit.
std::vector<SoftBitmap*>& Waiting() {
    static auto* waiting = new std::vector<SoftBitmap*>;
    return *waiting;
}
std::uint64_t g_round = 1;

void SettleEverything() {
    for (SoftBitmap* bm : Waiting()) {
        Settle(*bm);
        bm->listed = false;
    }
    Waiting().clear();
    ++g_round;
}
void BeforeChange(const SoftBitmap& bm) {
    if (bm.lentRound == g_round) SettleEverything();
}

// Row y is to become what `key` describes, by `w` after what it holds back (or, for a write of the
// whole row, instead of it). Nothing is written while the row's pixels already hold that.
void Record(SoftBitmap& bm, long long y, const SoftWrite& w, std::uint64_t key, bool wholeRow) {
    const auto i = std::size_t(y);
    bm.key[i] = key;
    if (bm.held[i] == key || wholeRow) bm.waiting[i] = 0;  // nothing to write, or all of it overwritten
    if (bm.held[i] == key) return;
    if (bm.waiting[i] == softgdi::kWaitDepth) {
        PayRow(bm, y);
        Apply(bm, y, w);
        bm.held[i] = key;
        return;
    }
    if (bm.deferred.empty()) bm.deferred.resize(std::size_t(bm.height) * softgdi::kWaitDepth);
    bm.deferred[i * softgdi::kWaitDepth + bm.waiting[i]++] = w;
    if (!bm.listed) {
        Waiting().push_back(&bm);
        bm.listed = true;
    }
}

// Fills the part of [l, r) x [t, b) that lies on the bitmap.
void Fill(SoftBitmap& bm, long long l, long long t, long long r, long long b, std::uint32_t colour) {
    l = std::max(l, 0LL);
    t = std::max(t, 0LL);
    r = std::min(r, static_cast<long long>(bm.width));
    b = std::min(b, static_cast<long long>(bm.height));
    if (l >= r || t >= b) return;
    BeforeChange(bm);
    colour &= 0x00FFFFFFu;
    // Writes held back are carried out in the kind of pixel the bitmap has when they are recorded.
    if (bm.IsGrey() && !IsGreyColour(colour)) MakeColour(bm);
    const bool wholeRows = l == 0 && r == bm.width;
    const SoftWrite write{nullptr, 0, int(l), int(r), 0, 0, colour};
    const std::uint64_t whole = FillRowKey(colour, bm.width), part = Digest(kFillPart, colour, l, r);
    for (long long y = t; y < b; ++y)
        Record(bm, y, write, wholeRows ? whole : Mix(bm.key[std::size_t(y)], part), wholeRows);
}

SoftBitmap* Drawable(HDC dc) {
    if (!IsLive(dc) || dc->display) return nullptr;
    if (dc->bitmap == &g_stockBitmap) return nullptr;
    return dc->bitmap;
}

// Rows from outside: each unlike any other.
void MarkFresh(SoftBitmap& bm) {
    for (std::uint64_t& k : bm.key) k = FreshKey();
    bm.held = bm.key;
}

}  // namespace

SoftBitmap::SoftBitmap(int w, int h)
    : SoftObject(SoftKind::bitmap),
      width(w),
      height(h),
      grey(std::size_t(w) * std::size_t(h), 0u),
      key(std::size_t(h), FillRowKey(0, w)),
      held(key),
      waiting(std::size_t(h), 0) {}

HDC CreateDCA(const char* driver, const char*, const char*, const void*) {
    if (driver == nullptr || std::strcmp(driver, "DISPLAY") != 0) return nullptr;
    auto* dc = new SoftDC;
    dc->display = true;
    Live().insert(dc);
    return dc;
}

HDC CreateCompatibleDC(HDC model) {
    if (model != nullptr && !IsLive(model)) return nullptr;
    auto* dc = new SoftDC;
    dc->bitmap = &g_stockBitmap;
    dc->brush = &g_stockWhiteBrush;
    Live().insert(dc);
    return dc;
}

namespace softgdi {
HDC CreateSurfaceDC(Surface* surface) {
    HDC dc = CreateCompatibleDC(nullptr);
    dc->surface = surface;
    return dc;
}
}  // namespace softgdi

HBITMAP CreateCompatibleBitmap(HDC model, int width, int height) {
    if (!IsLive(model) || width <= 0 || height <= 0) return nullptr;
    if (static_cast<long long>(width) * height > (1LL << 28)) return nullptr;
    auto* bm = new SoftBitmap(width, height);
    Live().insert(bm);
    return bm;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!IsLive(dc) || !IsObject(object)) return nullptr;
    HGDIOBJ previous = nullptr;
    if (object->kind == SoftKind::bitmap) {
        if (dc->display || dc->surface != nullptr) return nullptr;
        auto* bm = static_cast<HBITMAP>(object);
        if (bm != &g_stockBitmap && bm->selections > 0 && dc->bitmap != bm) return nullptr;  // one DC at a time
        previous = dc->bitmap;
        dc->bitmap = bm;
    } else {
        previous = dc->brush;
        dc->brush = static_cast<HBRUSH>(object);
    }
    if (previous != nullptr) --previous->selections;
    ++object->selections;
    return previous;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto* b = new SoftBrush(FromColorref(colour));
    Live().insert(b);
    return b;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!IsLive(dc)) return FALSE;
    if (g_observer != nullptr) g_observer->OnRectangle(dc, left, top, right, bottom);
    SoftBitmap* bm = Drawable(dc);
    if (bm == nullptr && dc->surface == nullptr) return dc->display ? TRUE : FALSE;
    long long l = std::min(left, right), r = std::max(left, right);
    long long t = std::min(top, bottom), b = std::max(top, bottom);
    if (r - l < 2 || b - t < 2) return TRUE;  // nothing inside the exclusive bounds
    const auto fill = [&](long long fl, long long ft, long long fr, long long fb, std::uint32_t colour) {
        if (bm != nullptr)
            Fill(*bm, fl, ft, fr, fb, colour);
        else
            dc->surface->Fill({int(fl), int(ft), int(fr), int(fb)}, colour);
    };
    // Brush inside, one-pixel pen outline on the edge; in one go where they are one colour.
    if (dc->brush != nullptr && dc->brush->colour == dc->pen) {
        fill(l, t, r, b, dc->pen);
        return TRUE;
    }
    if (dc->brush != nullptr) fill(l + 1, t + 1, r - 1, b - 1, dc->brush->colour);
    fill(l, t, r, t + 1, dc->pen);
    fill(l, b - 1, r, b, dc->pen);
    fill(l, t, l + 1, b, dc->pen);
    fill(r - 1, t, r, b, dc->pen);
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!IsLive(object) || object->stock || object->selections > 0) return FALSE;
    Live().erase(object);
    if (object->kind == SoftKind::bitmap) {
        auto* bm = static_cast<HBITMAP>(object);
        BeforeChange(*bm);
        std::erase(Waiting(), bm);
        delete bm;
    } else {
        delete static_cast<HBRUSH>(object);
    }
    return TRUE;
}

BOOL DeleteDC(HDC dc) {
    if (!IsLive(dc)) return FALSE;
    if (dc->bitmap != nullptr) --dc->bitmap->selections;
    if (dc->brush != nullptr) --dc->brush->selections;
    Live().erase(dc);
    delete dc;
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    if (!IsLive(dst) || !IsLive(src)) return FALSE;
    if (rop != SRCCOPY && rop != SRCAND && rop != SRCINVERT) return FALSE;
    if (g_observer != nullptr) g_observer->OnBitBlt(dst, x, y, w, h, src, sx, sy, rop);
    SoftBitmap* d = Drawable(dst);
    SoftBitmap* s = Drawable(src);
    if (s != nullptr && dst->surface != nullptr && rop == SRCCOPY && w > 0 && h > 0) {
        // Only the source is clipped here; the screen clips the rest.
        const long long l = std::max(0LL, -static_cast<long long>(sx)), t = std::max(0LL, -static_cast<long long>(sy));
        const long long r = std::min<long long>(w, static_cast<long long>(s->width) - sx);
        const long long b = std::min<long long>(h, static_cast<long long>(s->height) - sy);
        if (l < r && t < b)
            dst->surface->Copy(int(x + l), int(y + t), s, {int(sx + l), int(sy + t), int(sx + r), int(sy + b)});
        return TRUE;
    }
    if (d == nullptr || s == nullptr || w <= 0 || h <= 0) return TRUE;

    // A pixel is written only where its destination lies on the target and its source inside the source.
    const long long shiftX = static_cast<long long>(sx) - x, shiftY = static_cast<long long>(sy) - y;
    const long long x0 = std::max({static_cast<long long>(x), 0LL, -shiftX});
    const long long x1 = std::min({static_cast<long long>(x) + w, static_cast<long long>(d->width), s->width - shiftX});
    const long long y0 = std::max({static_cast<long long>(y), 0LL, -shiftY});
    const long long y1 = std::min({static_cast<long long>(y) + h, static_cast<long long>(d->height), s->height - shiftY});
    if (x0 >= x1 || y0 >= y1) return TRUE;

    BeforeChange(*d);
    // Grey meets grey byte by byte; any other colour on either side turns the target into 32-bit pixels.
    if (!s->IsGrey()) MakeColour(*d);
    if (s == d) {
        // A copy within one bitmap reads the source as it was before the copy, as GDI does.
        Settle(*d);
        const std::vector<std::uint8_t> greyBefore(s->grey.begin(), s->grey.end());
        const std::vector<std::uint32_t> colourBefore(s->colour.begin(), s->colour.end());
        for (long long row = y0; row < y1; ++row) {
            const long long from = (row + shiftY) * s->width + x0 + shiftX, to = row * d->width + x0;
            if (d->IsGrey())
                BlitRow(d->grey.data() + to, greyBefore.data() + from, x1 - x0, rop);
            else
                BlitRow(d->colour.data() + to, colourBefore.data() + from, x1 - x0, rop);
            d->key[std::size_t(row)] = d->held[std::size_t(row)] = FreshKey();
        }
        return TRUE;
    }
    Settle(*s, y0 + shiftY, y1 + shiftY);
    s->lentRound = g_round;
    const bool wholeRows = rop == SRCCOPY && x0 == 0 && x1 == d->width;
    const std::uint64_t op = Digest(kBlit, rop, x0, x1, shiftX), copyRow = Digest(kCopyRow, shiftX, d->width);
    for (long long row = y0; row < y1; ++row) {
        const std::uint64_t source = s->key[std::size_t(row + shiftY)];
        const std::uint64_t key = wholeRows ? Mix(copyRow, source) : Mix(d->key[std::size_t(row)], Mix(op, source));
        Record(*d, row, {s, int(row + shiftY), int(x0), int(x1), int(shiftX), rop, 0}, key, wholeRows);
    }
    return TRUE;
}

int ShowCursor(BOOL show) {
    g_cursorCount += show ? 1 : -1;
    if (g_cursorHook != nullptr) g_cursorHook(g_cursorCount);
    return g_cursorCount;
}

namespace softgdi {

void SetObserver(Observer* observer) { g_observer = observer; }

HBITMAP CreateBitmapFrom(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return nullptr;
    if (static_cast<long long>(width) * height > (1LL << 28)) return nullptr;
    auto* bm = new SoftBitmap(width, height);
    const std::uint32_t* end = pixels + bm->grey.size();
    if (std::all_of(pixels, end, [](std::uint32_t p) { return IsGreyColour(p & 0x00FFFFFFu); })) {
        std::transform(pixels, end, bm->grey.begin(), [](std::uint32_t p) { return static_cast<std::uint8_t>(p); });
    } else {
        MakeColour(*bm);
        std::transform(pixels, end, bm->colour.begin(), [](std::uint32_t p) { return p & 0x00FFFFFFu; });
    }
    MarkFresh(*bm);
    Live().insert(bm);
    return bm;
}

HBITMAP CreateBitmapFrom(int width, int height, const std::uint8_t* indexes,
                         std::span<const std::uint32_t, 256> palette) {
    if (width <= 0 || height <= 0 || indexes == nullptr) return nullptr;
    if (static_cast<long long>(width) * height > (1LL << 28)) return nullptr;
    auto* bm = new SoftBitmap(width, height);
    const std::uint8_t* end = indexes + bm->grey.size();
    const auto isGrey = [](std::uint32_t c) { return IsGreyColour(c & 0x00FFFFFFu); };
    // With a palette of greys alone (the pictures') the indexes need no look; otherwise only the colours used count.
    bool grey = std::all_of(palette.begin(), palette.end(), isGrey);
    if (!grey) {
        std::array<bool, 256> used{};
        for (const std::uint8_t* p = indexes; p != end; ++p) used[*p] = true;
        grey = true;
        for (int i = 0; i < 256; ++i) grey = grey && (!used[i] || isGrey(palette[i]));
    }
    if (grey) {
        std::array<std::uint8_t, 256> level{};
        for (int i = 0; i < 256; ++i) level[i] = static_cast<std::uint8_t>(palette[i]);
        std::transform(indexes, end, bm->grey.begin(), [&](std::uint8_t i) { return level[i]; });
    } else {
        MakeColour(*bm);
        std::transform(indexes, end, bm->colour.begin(), [&](std::uint8_t i) { return palette[i] & 0x00FFFFFFu; });
    }
    MarkFresh(*bm);
    Live().insert(bm);
    return bm;
}

int Width(HBITMAP bitmap) { return IsLive(bitmap) ? bitmap->width : 0; }
int Height(HBITMAP bitmap) { return IsLive(bitmap) ? bitmap->height : 0; }

std::uint32_t Pixel(HBITMAP bitmap, int x, int y) {
    if (!IsLive(bitmap) || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return 0;
    Settle(*bitmap);
    const std::size_t i = std::size_t(y) * bitmap->width + x;
    return bitmap->IsGrey() ? Expand(bitmap->grey[i]) : bitmap->colour[i];
}

std::vector<std::uint32_t> CopyPixels(HBITMAP bitmap) {
    if (!IsLive(bitmap)) return {};
    Settle(*bitmap);
    if (!bitmap->IsGrey()) return {bitmap->colour.begin(), bitmap->colour.end()};
    std::vector<std::uint32_t> out(bitmap->grey.size());
    std::transform(bitmap->grey.begin(), bitmap->grey.end(), out.begin(), Expand);
    return out;
}

const std::uint8_t* GreyPixels(HBITMAP bitmap) {
    if (!IsLive(bitmap)) return nullptr;
    return bitmap->IsGrey() ? bitmap->grey.data() : nullptr;
}
const std::uint32_t* ColourPixels(HBITMAP bitmap) {
    if (!IsLive(bitmap)) return nullptr;
    return bitmap->IsGrey() ? nullptr : bitmap->colour.data();
}
void SettleRows(HBITMAP bitmap, int top, int bottom) {
    if (IsLive(bitmap)) Settle(*bitmap, top, bottom);
}
std::span<const std::uint64_t> RowKeys(HBITMAP bitmap) {
    if (!IsLive(bitmap)) return {};
    return bitmap->key;
}

HBITMAP SelectedBitmap(HDC dc) { return Drawable(dc); }

int CursorCount() { return g_cursorCount; }
void ResetCursorCount(int count) { g_cursorCount = count; }
void SetCursorHook(void (*hook)(int)) { g_cursorHook = hook; }
int LiveObjects() { return static_cast<int>(Live().size()); }

}  // namespace softgdi

// Every program on the software GDI (the Linux saver, the headless one) makes its pictures here.
HBITMAP plat::CreatePictureBitmap(HDC, int width, int height, const std::uint8_t* indexes,
                                  std::span<const std::uint32_t, 256> palette) {
    return softgdi::CreateBitmapFrom(width, height, indexes, palette);
}
