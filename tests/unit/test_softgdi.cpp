#include <gtest/gtest.h>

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

}  // namespace
