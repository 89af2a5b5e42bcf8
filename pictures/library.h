// The pictures as images in memory, each with its own source context, made once when the stage loads.
#pragma once

#include <array>

#include "pictures/catalogue.h"
#include "platform/gdi.h"

namespace pictures {

struct Library {
    std::array<HDC, kPictureCount> source{};
    std::array<HBITMAP, kPictureCount> image{};
    std::array<HGDIOBJ, kPictureCount> blank{};  // the bitmap each source context came with

    // Decodes every picture of `form` from the bytes carried in the program into a bitmap compatible
    // with `displayDC`, selected into a memory context of its own. A picture that cannot be made stays
    // empty and draws nothing.
    void LoadForm(Form form, HDC displayDC);

    // Frees every picture in order: its context gets its first bitmap back and goes, then the picture.
    void Release();

    // The picture whose source context this is, or -1.
    PicId Find(HDC sourceDC) const;
};

}  // namespace pictures
