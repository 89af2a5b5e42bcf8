/*
 * Tests a software GDI layer that draws into bitmaps held in memory. Each test builds bitmaps with
 * CreateBitmapFrom and selects them into memory contexts, then draws with Rectangle and BitBlt and
 * reads the result back through Pixel, CopyPixels, RowKeys or the raw grey and colour buffers.
 * Simple 32-bit models of the same calls give the expected pixels. Other tests cover handle rules,
 * the pixel arena's blocks, palette-index bitmaps, the cursor counter, and a window context that
 * passes its drawing on to a recording Surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi.h"

namespace {

// Owns one bitmap filled with a single value and a memory context with that bitmap selected. The
// destructor deletes the context before the bitmap, because a bitmap still selected into a context
// would not be deleted.
struct Surface {
    Surface(int w, int h, std::uint32_t fill) {
        // The width is widened to size_t before multiplying, so the count is computed in size_t
        // rather than in int.
        std::vector<std::uint32_t> px(std::size_t(w) * h, fill);
        bitmap = softgdi::CreateBitmapFrom(w, h, px.data());
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
    }
    ~Surface() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Reads back 0x00RRGGBB, not COLORREF order: the red brush 0x0000FF below reads as 0xFF0000.
    std::uint32_t At(int x, int y) const { return softgdi::Pixel(bitmap, x, y); }
    HBITMAP bitmap;
    HDC dc;
};

TEST(SoftGdi, RectangleFillsInsideWithTheBrushAndOutlinesWithThePen) {
    Surface s(8, 6, 0x123456);
    HBRUSH red = CreateSolidBrush(0x0000FF);  // COLORREF is 0x00BBGGRR
    HGDIOBJ old = SelectObject(s.dc, red);
    // Covers columns 1 to 5 and rows 1 to 4. The outline on those bounds comes out 0 (black), and
    // only the inside takes the brush.
    Rectangle(s.dc, 1, 1, 6, 5);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool outside = x < 1 || x > 5 || y < 1 || y > 4;  // right and bottom exclusive
            const bool edge = !outside && (x == 1 || x == 5 || y == 1 || y == 4);
            const std::uint32_t want = outside ? 0x123456u : edge ? 0u : 0xFF0000u;
            EXPECT_EQ(s.At(x, y), want) << x << "," << y;
        }
    // Restoring the old brush must return the red one, and only once it is out of the context can
    // it be deleted.
    EXPECT_EQ(SelectObject(s.dc, old), static_cast<HGDIOBJ>(red));
    EXPECT_EQ(DeleteObject(red), TRUE);
}

TEST(SoftGdi, ObjectsFollowGdiRules) {
    Surface s(4, 4, 0);
    HBRUSH b = CreateSolidBrush(0);
    HGDIOBJ old = SelectObject(s.dc, b);
    // A brush cannot be deleted while it is selected into a context; it can be once it is swapped
    // back out.
    EXPECT_EQ(DeleteObject(b), FALSE) << "a selected brush is not deleted";
    SelectObject(s.dc, old);
    EXPECT_EQ(DeleteObject(b), TRUE);
    EXPECT_EQ(DeleteObject(b), FALSE) << "twice";
    // Printer contexts are not made; the call returns null.
    EXPECT_EQ(CreateDCA("PRINTER", nullptr, nullptr, nullptr), nullptr);
}

TEST(SoftGdi, RasterOperationsAndRejectedOnes) {
    Surface dst(2, 1, 0x00F0F0F0);
    Surface src(2, 1, 0x000F0FFF);
    // Both copies read source pixel (0, 0): SRCAND goes to column 0 and SRCINVERT to column 1.
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCAND);
    BitBlt(dst.dc, 1, 0, 1, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.At(0, 0), 0x00F0F0F0u & 0x000F0FFFu);
    EXPECT_EQ(dst.At(1, 0), 0x00F0F0F0u ^ 0x000F0FFFu);
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 0x00EE0086 /* SRCPAINT */), FALSE);
    // The rejected operation returns FALSE and leaves the earlier AND result as it was.
    EXPECT_EQ(dst.At(0, 0), 0x00F0F0F0u & 0x000F0FFFu);
}

// Grey bitmaps keep a byte a pixel and a fill of the whole bitmap waits for the next use: whatever the
// order of fills, copies and reads, every pixel comes out as on 32-bit pixels written at once.
TEST(SoftGdi, GreyStorageAndPutOffFillsGiveThePixelsOfTheCallsInOrder) {
    // G and L are greys, which can be stored a byte a pixel; R is a colour and cannot.
    constexpr std::uint32_t G = 0x00404040, L = 0x00C0C0C0, R = 0x00FF0000;  // 0x00RRGGBB
    struct Step {
        // fillAll covers the whole 3 x 2 bitmap and puts the outline outside it. copyAll and
        // andAll take the whole 3 x 2 source, copyTop takes its top-left 2 x 1, and copySelf
        // copies the bitmap onto itself.
        enum Kind { fillAll, fillCorner, copyAll, copyTop, andAll, copySelf } kind;
        std::uint32_t colour = 0;  // a fill's brush or the source's pixels, 0x00RRGGBB
    };
    struct Case {
        const char* what;
        std::uint32_t start;
        std::vector<Step> steps;
        std::vector<std::uint32_t> want;  // 3 x 2, rows top-down
    };
    // The corner fill is Rectangle(-1, -1, 2, 2): the brush at (0, 0), the black outline at (1, 0), (0, 1), (1, 1).
    const std::vector<Case> cases = {
        {"fill, then read", G, {{Step::fillAll, L}}, {L, L, L, L, L, L}},
        {"fill, then a copy over all", G, {{Step::fillAll, 0}, {Step::copyAll, L}}, {L, L, L, L, L, L}},
        {"fill, then a copy over part", G, {{Step::fillAll, 0}, {Step::copyTop, L}}, {L, L, 0, 0, 0, 0}},
        {"fill, then AND", G, {{Step::fillAll, 0x00F0F0F0}, {Step::andAll, 0x003C3C3C}},
         {0x00303030, 0x00303030, 0x00303030, 0x00303030, 0x00303030, 0x00303030}},
        {"fill, then a smaller fill", 0, {{Step::fillAll, G}, {Step::fillCorner, L}}, {L, 0, G, 0, 0, G}},
        {"fill, then a copy within", L, {{Step::fillAll, G}, {Step::copySelf}}, {G, G, G, G, G, G}},
        {"a colour fill", G, {{Step::fillCorner, R}}, {R, 0, G, 0, 0, G}},
        {"a colour fill over all, then a grey copy", G, {{Step::fillAll, R}, {Step::copyTop, L}}, {L, L, R, R, R, R}},
        {"a colour source", G, {{Step::copyTop, 0x00123456}}, {0x00123456, 0x00123456, G, G, G, G}},
    };
    for (const Case& c : cases) {
        Surface s(3, 2, c.start);
        for (const Step& step : c.steps) {
            if (step.kind == Step::fillAll || step.kind == Step::fillCorner) {
                const std::uint32_t x = step.colour;
                // Swaps the red and blue bytes, so R 0x00FF0000 becomes COLORREF 0x000000FF. A
                // grey is the same in both orders.
                HBRUSH brush = CreateSolidBrush(((x & 0xFF) << 16) | (x & 0xFF00) | (x >> 16));  // as COLORREF
                HGDIOBJ old = SelectObject(s.dc, brush);
                if (step.kind == Step::fillAll)
                    Rectangle(s.dc, -1, -1, 4, 3);  // the outline falls outside
                else
                    Rectangle(s.dc, -1, -1, 2, 2);
                SelectObject(s.dc, old);
                DeleteObject(brush);
            } else if (step.kind == Step::copySelf) {
                // Copies 2 x 2 from column 0 onto column 1 of the same bitmap, so source and
                // destination overlap. A fill still pending must be applied before the source is
                // read.
                BitBlt(s.dc, 1, 0, 2, 2, s.dc, 0, 0, SRCCOPY);
            } else {
                Surface src(3, 2, step.colour);
                // copyTop writes only row 0, columns 0 and 1; every other copy covers all 3 x 2
                // pixels.
                const int h = step.kind == Step::copyTop ? 1 : 2, w = step.kind == Step::copyTop ? 2 : 3;
                BitBlt(s.dc, 0, 0, w, h, src.dc, 0, 0, step.kind == Step::andAll ? SRCAND : SRCCOPY);
            }
        }
        // CopyPixels returns the pixels row by row as 0x00RRGGBB. The single-pixel read of (2, 1)
        // after it checks a second read path against the same expected value.
        EXPECT_EQ(softgdi::CopyPixels(s.bitmap), c.want) << c.what;
        EXPECT_EQ(s.At(2, 1), c.want[5]) << c.what;
    }
}

// A reader that copies only the rows whose keys changed, as the screen does, must always hold what a
// plain 32-bit painter holds after the same calls: fills, copies and raster operations in random
// order, whole rows and parts, repeated often enough that rows come back to what they were.
TEST(SoftGdi, RowsWhoseKeysStayShowTheSamePixels) {
    // The target is 6 x 5. The grey sources are 8 x 6, so copies offset by up to 1 in the source
    // still find pixels.
    constexpr int W = 6, H = 5;
    struct Source {
        int w, h;
        std::vector<std::uint32_t> px;
    };
    std::vector<Source> sources;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Source src{W + 2, H + 1, {}};
        // Every channel gets the same value, a multiple of 16, so the sources are grey. For
        // example, seed 1 and i = 0 give 91 & 0xF0 = 0x50, which is pixel 0x00505050.
        for (int i = 0; i < src.w * src.h; ++i) src.px.push_back(((i * 37u + seed * 91u) & 0xF0u) * 0x010101u);
        sources.push_back(src);
    }
    // Only this 6 x 5 colour source makes the target need 32-bit pixels. Copies from it with an
    // offset leave columns or rows past its edge untouched.
    sources.push_back({W, H, std::vector<std::uint32_t>(W * H, 0x00336699u)});  // colour
    std::vector<HBITMAP> bitmaps;
    std::vector<HDC> dcs;
    for (const Source& src : sources) {
        bitmaps.push_back(softgdi::CreateBitmapFrom(src.w, src.h, src.px.data()));
        dcs.push_back(CreateCompatibleDC(nullptr));
        SelectObject(dcs.back(), bitmaps.back());
    }
    // painter is the plain 32-bit model. seen and seenKeys are what the row-by-row reader last
    // copied and the keys it copied at.
    Surface target(W, H, 0);
    std::vector<std::uint32_t> painter(W * H, 0);
    std::vector<std::uint32_t> seen = softgdi::CopyPixels(target.bitmap);
    std::vector<std::uint64_t> seenKeys(H);
    std::ranges::copy(softgdi::RowKeys(target.bitmap), seenKeys.begin());

    std::mt19937 random(7);
    // pick(n) returns a value from 0 to n - 1 from the fixed-seed generator, so every run draws
    // the same sequence.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int step = 0; step < 4000; ++step) {
        const int kind = pick(step < 2000 ? 3 : 4);  // the colour source only late, once grey is well tried
        // x and y run from -1 to 1, so drawing can start outside the top or left edge. A width of
        // W + 2 runs past the right edge.
        const int x = pick(3) - 1, y = pick(3) - 1, w = pick(2) == 0 ? W + 2 : pick(W) + 1, h = pick(H) + 1;
        // On about one step in ten, one of the three grey sources is redrawn; the colour source is
        // never redrawn.
        if (pick(10) == 0) {
            // A source changes: what was drawn from it before must stay as it was drawn.
            Source& src = sources[std::size_t(pick(3))];
            const std::size_t which = std::size_t(&src - sources.data());
            // A multiple of 0x101010 is grey, so it reads the same as COLORREF and needs no byte
            // swap.
            const std::uint32_t colour = 0x00101010u * std::uint32_t(pick(16));
            HBRUSH brush = CreateSolidBrush(colour);
            HGDIOBJ old = SelectObject(dcs[which], brush);
            // Spans x = -1 to src.w + 1, so only rows y and y + 2 take the black outline and row y
            // + 1 takes the brush. The loop below writes the same into the model, clipped to the
            // bitmap.
            Rectangle(dcs[which], -1, y, src.w + 1, y + 3);  // whole rows, the outline outside but for top and bottom
            SelectObject(dcs[which], old);
            DeleteObject(brush);
            for (int py = std::max(y, 0); py < std::min(y + 3, src.h); ++py)
                for (int px = 0; px < src.w; ++px)
                    src.px[std::size_t(py * src.w + px)] = py == y || py == y + 2 ? 0u : colour;
            // The source must match its model right after the redraw. The later comparison at the
            // end of the step checks that target pixels copied from it earlier stay as they were.
            ASSERT_EQ(softgdi::CopyPixels(bitmaps[which]), src.px) << "after step " << step;
        } else if (pick(4) == 0) {
            const std::uint32_t colour = pick(2) == 0 ? 0u : 0x00808080u;
            HBRUSH brush = CreateSolidBrush(colour);
            HGDIOBJ old = SelectObject(target.dc, brush);
            const bool whole = pick(2) == 0;
            // A whole fill spans -1 to W + 1 and -1 to H + 1, so every pixel takes the brush. A
            // partial fill uses the random x, y, w and h.
            const int l = whole ? -1 : x, t = whole ? -1 : y, r = whole ? W + 1 : x + w, b = whole ? H + 1 : y + h;
            Rectangle(target.dc, l, t, r, b);
            SelectObject(target.dc, old);
            DeleteObject(brush);
            // The model paints nothing for a rectangle less than 2 wide or 2 high. The softgdi
            // result must match that, because the pixels are compared afterwards.
            for (int py = std::max(t, 0); py < std::min(b, H) && r - l >= 2 && b - t >= 2; ++py)
                for (int px = std::max(l, 0); px < std::min(r, W); ++px) {
                    const bool edge = px == l || px == r - 1 || py == t || py == b - 1;  // the black pen
                    painter[std::size_t(py * W + px)] = edge ? 0u : colour;
                }
        } else {
            // SRCCOPY is listed twice so that about half of the copies overwrite and half combine.
            const DWORD rops[] = {SRCCOPY, SRCCOPY, SRCAND, SRCINVERT};
            const DWORD rop = rops[pick(4)];
            const Source& src = sources[std::size_t(kind)];
            const int sx = pick(2), sy = pick(2);
            BitBlt(target.dc, x, y, w, h, dcs[std::size_t(kind)], sx, sy, rop);
            for (int py = std::max(y, 0); py < std::min(y + h, H); ++py)
                for (int px = std::max(x, 0); px < std::min(x + w, W); ++px) {
                    // Maps a target pixel to the source by the same offset as the copy. Because px
                    // is at least max(x, 0), qx is never below sx, which is 0 or 1.
                    const int qx = px - x + sx, qy = py - y + sy;
                    // A target pixel whose source pixel lies outside the source bitmap is left
                    // unchanged in the model.
                    if (qx >= src.w || qy >= src.h) continue;
                    const std::uint32_t in = src.px[std::size_t(qy * src.w + qx)];
                    std::uint32_t& out = painter[std::size_t(py * W + px)];
                    out = rop == SRCCOPY ? in : rop == SRCAND ? out & in : out ^ in;
                }
        }
        // The reader runs on about one step in three, so several draw calls land between reads.
        if (pick(3) != 0) continue;  // several calls a frame
        const std::span<const std::uint64_t> keys = softgdi::RowKeys(target.bitmap);
        for (int row = 0; row < H; ++row) {
            // An unchanged key means the reader keeps its old copy of the row. If a row's pixels
            // changed while its key did not, seen would go stale and the comparison at the end of
            // the step would fail.
            if (keys[std::size_t(row)] == seenKeys[std::size_t(row)]) continue;
            seenKeys[std::size_t(row)] = keys[std::size_t(row)];
            // Applies any pending work to this one row before the raw buffers are read.
            softgdi::SettleRows(target.bitmap, row, row + 1);
            const std::uint8_t* grey = softgdi::GreyPixels(target.bitmap);
            const std::uint32_t* colour = softgdi::ColourPixels(target.bitmap);
            for (int px = 0; px < W; ++px)
                seen[std::size_t(row * W + px)] = grey != nullptr ? grey[row * W + px] * 0x010101u : colour[row * W + px];
        }
        ASSERT_EQ(seen, painter) << "after step " << step;
    }
    // Each context is deleted before its bitmap, so the bitmap is no longer selected when it is
    // deleted.
    for (std::size_t i = 0; i < dcs.size(); ++i) {
        DeleteDC(dcs[i]);
        DeleteObject(bitmaps[i]);
    }
}

// The frame loop's case: the same calls again leave every row's key as it was, and only the rows a
// moved figure touches, before or after, get new keys.
TEST(SoftGdi, ATickDrawnAgainKeepsItsRowKeys) {
    Surface stage(8, 6, 0);
    Surface background(8, 6, 0x00505050);
    Surface figure(2, 2, 0x00FFFFFF);
    // Each tick clears the stage to black, copies the background over it, then ANDs and XORs the
    // white figure at figureY. That gives 0x505050 ^ 0xFFFFFF = 0x00AFAFAF where the figure sits.
    const auto tick = [&](int figureY) {
        HBRUSH black = CreateSolidBrush(0);
        HGDIOBJ old = SelectObject(stage.dc, black);
        Rectangle(stage.dc, 0, 0, 8, 6);
        SelectObject(stage.dc, old);
        DeleteObject(black);
        BitBlt(stage.dc, 0, 0, 8, 6, background.dc, 0, 0, SRCCOPY);
        BitBlt(stage.dc, 3, figureY, 2, 2, figure.dc, 0, 0, SRCAND);
        BitBlt(stage.dc, 3, figureY, 2, 2, figure.dc, 0, 0, SRCINVERT);
        const std::span<const std::uint64_t> keys = softgdi::RowKeys(stage.bitmap);
        return std::vector<std::uint64_t>(keys.begin(), keys.end());
    };
    // Rows 1 and 2 hold the figure at y = 1, and rows 2 and 3 hold it at y = 2. Row 2 shows the
    // same pixels in both positions but is still expected to get a new key.
    const std::vector<std::uint64_t> first = tick(1), again = tick(1), moved = tick(2);
    EXPECT_EQ(again, first);
    for (std::size_t row = 0; row < first.size(); ++row)
        EXPECT_EQ(moved[row] != first[row], row >= 1 && row <= 3) << "row " << row;
    EXPECT_EQ(stage.At(3, 2), 0x00AFAFAFu);
    // Row 1 held the figure in the earlier ticks; after the move it must show plain background
    // again.
    EXPECT_EQ(stage.At(3, 1), 0x00505050u);
}

// Pixel memory comes in blocks: each buffer whole and apart from the others, and the blocks go back
// once what was in them is freed, however the frees interleave.
TEST(PixelArena, BuffersStayApartAndEmptiedBlocksAreReturned) {
    // Counts are compared against the number of blocks before the test, because earlier tests may
    // have left blocks in use.
    const int before = softgdi::ArenaBlocks();
    std::vector<softgdi::PixelVector<std::uint8_t>> buffers;
    // Forty buffers of 100000 to 139000 bytes, each filled with its own index. Together they hold
    // 4,780,000 bytes.
    for (int i = 0; i < 40; ++i) buffers.emplace_back(std::size_t(100000 + i * 1000), std::uint8_t(i));
    buffers.emplace_back(std::size_t(3) << 20, std::uint8_t(99));  // more than a block: the heap's
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        if (i < 40) {
            // The 64-byte alignment is checked only for the arena buffers, not for the large heap
            // buffer.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffers[i].data()) % 64, 0u) << i;
        }
        const std::uint8_t want = i < 40 ? std::uint8_t(i) : 99;
        // A buffer that overlapped another would show the other's fill value here.
        EXPECT_TRUE(std::ranges::all_of(buffers[i], [&](std::uint8_t v) { return v == want; })) << i;
    }
    EXPECT_LE(softgdi::ArenaBlocks(), before + 3);
    // Swapping with an empty vector releases each buffer's storage. Even indexes are freed first,
    // then odd ones, so every block empties only after frees from both passes.
    for (std::size_t i = 0; i < buffers.size(); i += 2) softgdi::PixelVector<std::uint8_t>().swap(buffers[i]);
    for (std::size_t i = 1; i < buffers.size(); i += 2) softgdi::PixelVector<std::uint8_t>().swap(buffers[i]);
    EXPECT_LE(softgdi::ArenaBlocks(), before + 1) << "the last block may stay for the next buffers";
}

// Pictures come as indexes into a palette: grey pixels are kept a byte each unless a colour is used.
TEST(SoftGdi, APictureFromIndexesIsKeptGreyUnlessItUsesAColour) {
    std::array<std::uint32_t, 256> palette{};
    // Every entry is a grey ramp, i * 0x010101, until entry 5 is overwritten per case.
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
    const std::vector<std::uint8_t> indexes = {0, 17, 255, 17};
    struct Case {
        const char* what;
        std::uint32_t entry5;  // palette entry 5, used or not
        std::vector<std::uint8_t> indexes;
        bool grey;
    };
    const std::vector<Case> cases = {
        {"greys only", 0x00050505, indexes, true},
        {"a colour in the palette, not used", 0x00FF0000, indexes, true},
        {"a colour used", 0x00FF0000, {0, 5, 255, 17}, false},
    };
    for (const Case& c : cases) {
        palette[5] = c.entry5;
        // Builds a 2 x 2 bitmap from palette indexes. It must be stored grey exactly when every
        // index it uses points at a grey entry.
        HBITMAP bm = softgdi::CreateBitmapFrom(2, 2, c.indexes.data(), palette);
        EXPECT_EQ(softgdi::GreyPixels(bm) != nullptr, c.grey) << c.what;
        std::vector<std::uint32_t> want;
        for (std::uint8_t i : c.indexes) want.push_back(palette[i]);
        // Grey or not, the pixels must equal the palette entries of the indexes in order.
        EXPECT_EQ(softgdi::CopyPixels(bm), want) << c.what;
        DeleteObject(bm);
    }
}

TEST(SoftGdi, DrawingIntoADeletedContextDoesNothing) {
    Surface src(2, 2, 0xFFFFFF);
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    // Drawing into a context that is already deleted reports FALSE, both for a copy and for a
    // fill.
    EXPECT_EQ(BitBlt(gone, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(Rectangle(gone, 0, 0, 2, 2), FALSE);
}

TEST(SoftGdi, ShowCursorCountsAndReturnsTheNewCount) {
    // Sets the counter to 0 so the expected values start from a known state. It is reset again at
    // the end so later tests start from 0 too.
    softgdi::ResetCursorCount(0);
    // Each hide lowers the count by one and each show raises it, and the call returns the count
    // after the change.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    softgdi::ResetCursorCount(0);
}

// A window's context hands its drawing to the screen behind it: fills as the rectangle's parts, copies
// with the source clipped to its bitmap.
TEST(SoftGdi, ASurfaceContextPassesRectanglesAndCopiesOn) {
    // Records each Fill and Copy that the window context passes on, in call order, instead of
    // drawing anything.
    struct Recorder : softgdi::Surface {
        std::vector<std::pair<softgdi::Rect, std::uint32_t>> fills;
        std::vector<std::tuple<int, int, HBITMAP, softgdi::Rect>> copies;
        void Fill(softgdi::Rect r, std::uint32_t c) override { fills.push_back({r, c}); }
        void Copy(int x, int y, HBITMAP b, softgdi::Rect from) override { copies.push_back({x, y, b, from}); }
    } screen;
    HDC window = softgdi::CreateSurfaceDC(&screen);
    Surface src(4, 3, 0x123456);
    // Selecting a bitmap into a window's context returns null.
    EXPECT_EQ(SelectObject(window, src.bitmap), nullptr) << "no bitmap goes into a window's context";

    // A brush of the pen's colour: one fill. Another: the inside, then the outline's four sides.
    HBRUSH black = CreateSolidBrush(0);
    HGDIOBJ old = SelectObject(window, black);
    // With a black brush and the black pen, the rectangle reaches the surface as one fill of the
    // full bounds.
    Rectangle(window, 0, 0, 800, 600);
    SelectObject(window, old);
    DeleteObject(black);
    ASSERT_EQ(screen.fills.size(), 1u);
    const softgdi::Rect all = screen.fills[0].first;
    EXPECT_EQ(std::tie(all.left, all.top, all.right, all.bottom), std::make_tuple(0, 0, 800, 600));
    EXPECT_EQ(screen.fills[0].second, 0u);
    screen.fills.clear();
    HBRUSH grey = CreateSolidBrush(0x808080);
    old = SelectObject(window, grey);
    Rectangle(window, 0, 0, 800, 600);
    SelectObject(window, old);
    DeleteObject(grey);
    // With a grey brush there are five fills: the inside (1, 1, 799, 599) in grey first, then the
    // four outline sides in black.
    ASSERT_EQ(screen.fills.size(), 5u);
    const softgdi::Rect inside = screen.fills[0].first;
    EXPECT_EQ(std::tie(inside.left, inside.top, inside.right, inside.bottom), std::make_tuple(1, 1, 799, 599));
    EXPECT_EQ(screen.fills[0].second, 0x808080u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(screen.fills[i].second, 0u);

    EXPECT_EQ(BitBlt(window, 10, 20, 4, 3, src.dc, 0, 0, SRCCOPY), TRUE);
    // The source area runs from (-1, 1) to (5, 7) and is clipped to the 4 x 3 bitmap, giving (0,
    // 1, 4, 3). The left clip of one column moves the destination to x = 11.
    EXPECT_EQ(BitBlt(window, 10, 20, 6, 6, src.dc, -1, 1, SRCCOPY), TRUE);  // source clipped on three sides
    // SRCAND still returns TRUE, but it passes nothing on: only two copies are recorded.
    EXPECT_EQ(BitBlt(window, 0, 0, 4, 3, src.dc, 0, 0, SRCAND), TRUE);     // needs the screen: no effect
    ASSERT_EQ(screen.copies.size(), 2u);
    const auto& [x, y, bitmap, whole] = screen.copies[0];
    EXPECT_EQ(std::tie(x, y, bitmap), std::make_tuple(10, 20, src.bitmap));
    EXPECT_EQ(std::tie(whole.left, whole.top, whole.right, whole.bottom), std::make_tuple(0, 0, 4, 3));
    const auto& [cx, cy, cb, part] = screen.copies[1];
    EXPECT_EQ(std::tie(cx, cy), std::make_tuple(11, 20));
    EXPECT_EQ(std::tie(part.left, part.top, part.right, part.bottom), std::make_tuple(0, 1, 4, 3));
    DeleteDC(window);
}

}  // namespace
