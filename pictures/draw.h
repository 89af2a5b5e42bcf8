// The three ways a picture reaches the stage, and the motion tracks. Free of platform types, so the
// scenes can use it without knowing what draws.
#pragma once

#include <cstdint>
#include <string_view>

#include "pictures/catalogue.h"

namespace pictures {

struct Canvas;  // the stage and the pictures it copies from (pictures/canvas.h)

// One copy with SRCCOPY; (sx, sy) is where the copy starts inside the picture.
void OpaqueDraw(Canvas& canvas, PicId picture, int x, int y, int w, int h, int sx = 0, int sy = 0);
// The mask with SRCAND, then the picture with SRCINVERT, same place, size and source offset.
void MaskedDraw(Canvas& canvas, PicId picture, PicId mask, int x, int y, int w, int h, int sx = 0, int sy = 0);
// One copy with SRCAND.
void AndDraw(Canvas& canvas, PicId picture, int x, int y, int w, int h);

// The frame-th letter of `track` (from 1): "@" 0, "A".."Z" +1..+26, "a".."z" -1..-26.
// A frame outside the track reads 0.
std::int32_t TrackValue(std::string_view track, std::int16_t frame);

}  // namespace pictures
