#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi.h"

namespace {

struct Surface {
    Surface(int w, int h, std::uint32_t fill) {
        std::vector<std::uint32_t> px(std::size_t(w) * h, fill);
        bitmap = softgdi::CreateBitmapFrom(w, h, px.data());
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
    }
    ~Surface() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    std::uint32_t At(int x, int y) const { return softgdi::Pixel(bitmap, x, y); }
    HBITMAP bitmap;
    HDC dc;
};

TEST(SoftGdi, RectangleFillsInsideWithTheBrushAndOutlinesWithThePen) {
    Surface s(8, 6, 0x123456);
    HBRUSH red = CreateSolidBrush(0x0000FF);  // COLORREF is 0x00BBGGRR
    HGDIOBJ old = SelectObject(s.dc, red);
    Rectangle(s.dc, 1, 1, 6, 5);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool outside = x < 1 || x > 5 || y < 1 || y > 4;  // right and bottom exclusive
            const bool edge = !outside && (x == 1 || x == 5 || y == 1 || y == 4);
            const std::uint32_t want = outside ? 0x123456u : edge ? 0u : 0xFF0000u;
            EXPECT_EQ(s.At(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(SelectObject(s.dc, old), static_cast<HGDIOBJ>(red));
    EXPECT_EQ(DeleteObject(red), TRUE);
}

TEST(SoftGdi, ObjectsFollowGdiRules) {
    Surface s(4, 4, 0);
    HBRUSH b = CreateSolidBrush(0);
    HGDIOBJ old = SelectObject(s.dc, b);
    EXPECT_EQ(DeleteObject(b), FALSE) << "a selected brush is not deleted";
    SelectObject(s.dc, old);
    EXPECT_EQ(DeleteObject(b), TRUE);
    EXPECT_EQ(DeleteObject(b), FALSE) << "twice";
    EXPECT_EQ(CreateDCA("PRINTER", nullptr, nullptr, nullptr), nullptr);
}

TEST(SoftGdi, RasterOperationsAndRejectedOnes) {
    Surface dst(2, 1, 0x00F0F0F0);
    Surface src(2, 1, 0x000F0FFF);
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCAND);
    BitBlt(dst.dc, 1, 0, 1, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.At(0, 0), 0x00F0F0F0u & 0x000F0FFFu);
    EXPECT_EQ(dst.At(1, 0), 0x00F0F0F0u ^ 0x000F0FFFu);
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 0x00EE0086 /* SRCPAINT */), FALSE);
    EXPECT_EQ(dst.At(0, 0), 0x00F0F0F0u & 0x000F0FFFu);
}

// Grey bitmaps keep a byte a pixel and a fill of the whole bitmap waits for the next use: whatever the
// order of fills, copies and reads, every pixel comes out as on 32-bit pixels written at once.
TEST(SoftGdi, GreyStorageAndPutOffFillsGiveThePixelsOfTheCallsInOrder) {
    constexpr std::uint32_t G = 0x00404040, L = 0x00C0C0C0, R = 0x00FF0000;  // 0x00RRGGBB
    struct Step {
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
                HBRUSH brush = CreateSolidBrush(((x & 0xFF) << 16) | (x & 0xFF00) | (x >> 16));  // as COLORREF
                HGDIOBJ old = SelectObject(s.dc, brush);
                if (step.kind == Step::fillAll)
                    Rectangle(s.dc, -1, -1, 4, 3);  // the outline falls outside
                else
                    Rectangle(s.dc, -1, -1, 2, 2);
                SelectObject(s.dc, old);
                DeleteObject(brush);
            } else if (step.kind == Step::copySelf) {
                BitBlt(s.dc, 1, 0, 2, 2, s.dc, 0, 0, SRCCOPY);
            } else {
                Surface src(3, 2, step.colour);
                const int h = step.kind == Step::copyTop ? 1 : 2, w = step.kind == Step::copyTop ? 2 : 3;
                BitBlt(s.dc, 0, 0, w, h, src.dc, 0, 0, step.kind == Step::andAll ? SRCAND : SRCCOPY);
            }
        }
        EXPECT_EQ(softgdi::CopyPixels(s.bitmap), c.want) << c.what;
        EXPECT_EQ(s.At(2, 1), c.want[5]) << c.what;
    }
}

TEST(SoftGdi, DrawingIntoADeletedContextDoesNothing) {
    Surface src(2, 2, 0xFFFFFF);
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_EQ(BitBlt(gone, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(Rectangle(gone, 0, 0, 2, 2), FALSE);
}

TEST(SoftGdi, ShowCursorCountsAndReturnsTheNewCount) {
    softgdi::ResetCursorCount(0);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    softgdi::ResetCursorCount(0);
}

// A window's context hands its drawing to the screen behind it: fills as the rectangle's parts, copies
// with the source clipped to its bitmap.
TEST(SoftGdi, ASurfaceContextPassesRectanglesAndCopiesOn) {
    struct Recorder : softgdi::Surface {
        std::vector<std::pair<softgdi::Rect, std::uint32_t>> fills;
        std::vector<std::tuple<int, int, HBITMAP, softgdi::Rect>> copies;
        void Fill(softgdi::Rect r, std::uint32_t c) override { fills.push_back({r, c}); }
        void Copy(int x, int y, HBITMAP b, softgdi::Rect from) override { copies.push_back({x, y, b, from}); }
    } screen;
    HDC window = softgdi::CreateSurfaceDC(&screen);
    Surface src(4, 3, 0x123456);
    EXPECT_EQ(SelectObject(window, src.bitmap), nullptr) << "no bitmap goes into a window's context";

    // A brush of the pen's colour: one fill. Another: the inside, then the outline's four sides.
    HBRUSH black = CreateSolidBrush(0);
    HGDIOBJ old = SelectObject(window, black);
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
    ASSERT_EQ(screen.fills.size(), 5u);
    const softgdi::Rect inside = screen.fills[0].first;
    EXPECT_EQ(std::tie(inside.left, inside.top, inside.right, inside.bottom), std::make_tuple(1, 1, 799, 599));
    EXPECT_EQ(screen.fills[0].second, 0x808080u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(screen.fills[i].second, 0u);

    EXPECT_EQ(BitBlt(window, 10, 20, 4, 3, src.dc, 0, 0, SRCCOPY), TRUE);
    EXPECT_EQ(BitBlt(window, 10, 20, 6, 6, src.dc, -1, 1, SRCCOPY), TRUE);  // source clipped on three sides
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
