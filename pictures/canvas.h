/*
 * Pairs the stage context with the picture library it copies from.
 */
#pragma once

#include "pictures/library.h"
#include "platform/gdi.h"

namespace pictures {

struct Canvas {
    HDC stageDC = nullptr;
    const Library* library = nullptr;
};

}  // namespace pictures
