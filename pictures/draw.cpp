/*
 * Turns picture draws into BitBlt calls from each picture's own source context onto the stage, and
 * reads signed offsets from letter tracks. Every draw goes through Copy, which does nothing for a
 * slot outside the catalogue or a canvas without a library.
 */
#include "pictures/draw.h"

#include "pictures/canvas.h"

namespace pictures {

namespace {
void Copy(Canvas& canvas, PicId picture, int x, int y, int w, int h, int sx, int sy, DWORD rop) {
    if (!Valid(picture) || canvas.library == nullptr) return;
    BitBlt(canvas.stageDC, x, y, w, h, canvas.library->source[picture], sx, sy, rop);
}
}  // namespace

void OpaqueDraw(Canvas& canvas, PicId picture, int x, int y, int w, int h, int sx, int sy) {
    Copy(canvas, picture, x, y, w, h, sx, sy, SRCCOPY);
}

void MaskedDraw(Canvas& canvas, PicId picture, PicId mask, int x, int y, int w, int h, int sx, int sy) {
    Copy(canvas, mask, x, y, w, h, sx, sy, SRCAND);
    Copy(canvas, picture, x, y, w, h, sx, sy, SRCINVERT);
}

void AndDraw(Canvas& canvas, PicId picture, int x, int y, int w, int h) {
    Copy(canvas, picture, x, y, w, h, 0, 0, SRCAND);
}

std::int32_t TrackValue(std::string_view track, std::int16_t frame) {
    if (frame < 1 || static_cast<std::size_t>(frame) > track.size()) return 0;
    const std::int32_t c = static_cast<unsigned char>(track[static_cast<std::size_t>(frame) - 1]);
    // '@' (64) reads 64 - 64 = 0, 'C' (67) reads 67 - 64 = 3, and 'b' (98) reads 96 - 98 = -2.
    return c < 97 ? c - 64 : 96 - c;
}

}  // namespace pictures
