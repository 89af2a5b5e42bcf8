// Copies a small numbered source onto a marked target with each raster operation of the saver, the
// source rectangle reaching outside the source on every side and the target rectangle outside the
// target, and prints the target's pixels. Built twice, on the system's GDI and on our software GDI,
// so that the two outputs can be compared.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gdi.h"

namespace {

constexpr int kSrcW = 6, kSrcH = 5, kDstW = 12, kDstH = 9;

#ifdef _WIN32
BITMAPINFO Info(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
HBITMAP Make(HDC model, int w, int h, const std::vector<std::uint32_t>& px) {
    HBITMAP b = CreateCompatibleBitmap(model, w, h);
    BITMAPINFO info = Info(w, h);
    SetDIBits(model, b, 0, h, px.data(), &info, DIB_RGB_COLORS);
    return b;
}
std::vector<std::uint32_t> Read(HDC dc, HBITMAP b, int w, int h) {  // b selected into no context
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    BITMAPINFO info = Info(w, h);
    GetDIBits(dc, b, 0, h, px.data(), &info, DIB_RGB_COLORS);
    return px;
}
#else
HBITMAP Make(HDC, int w, int h, const std::vector<std::uint32_t>& px) {
    return softgdi::CreateBitmapFrom(w, h, px.data());
}
std::vector<std::uint32_t> Read(HDC, HBITMAP b, int, int) { return softgdi::CopyPixels(b); }
#endif

struct Case {
    int x, y, w, h, sx, sy;
};

}  // namespace

int main() {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<std::uint32_t> src(kSrcW * kSrcH), dst(kDstW * kDstH, 0x00A5C35Au);
    for (int i = 0; i < kSrcW * kSrcH; ++i) src[i] = (0x00101010u * std::uint32_t(i % 15 + 1)) ^ std::uint32_t(i << 1);  // all different
    const Case cases[] = {
        {3, 2, 4, 3, 1, 1},      // inside both
        {3, 2, 6, 6, 2, 1},      // reaching past the source's right and bottom
        {3, 2, 6, 6, -2, -3},    // starting left of and above the source
        {-2, -1, 8, 7, -1, 0},   // target rectangle starting outside the target
        {9, 6, 8, 8, 0, 0},      // target rectangle running off the target
        {1, 1, 10, 7, -3, -2},   // source inside the rectangle, outside on all four sides
        {2, 2, 4, 6, 0, 370},    // all of the source rectangle below the source
    };
    const struct {
        const char* name;
        DWORD rop;
    } rops[] = {{"SRCCOPY", SRCCOPY}, {"SRCAND", SRCAND}, {"SRCINVERT", SRCINVERT}};
    for (const auto& rop : rops) {
        for (const Case& c : cases) {
            HDC sdc = CreateCompatibleDC(display), ddc = CreateCompatibleDC(display);
            HBITMAP sb = Make(display, kSrcW, kSrcH, src), db = Make(display, kDstW, kDstH, dst);
            HGDIOBJ s0 = SelectObject(sdc, sb), d0 = SelectObject(ddc, db);
            BitBlt(ddc, c.x, c.y, c.w, c.h, sdc, c.sx, c.sy, rop.rop);
            SelectObject(sdc, s0);
            SelectObject(ddc, d0);
            std::printf("%s %d %d %d %d %d %d\n", rop.name, c.x, c.y, c.w, c.h, c.sx, c.sy);
            const std::vector<std::uint32_t> out = Read(display, db, kDstW, kDstH);
            for (int y = 0; y < kDstH; ++y) {
                for (int x = 0; x < kDstW; ++x) std::printf(" %06X", unsigned(out[y * kDstW + x] & 0xFFFFFFu));
                std::printf("\n");
            }
            DeleteDC(sdc);
            DeleteDC(ddc);
            DeleteObject(sb);
            DeleteObject(db);
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
