// Small real bitmaps and contexts for the drawing tests: a stage of the real size and pictures made from
// pixel lists, reached through the same Library and Canvas the scenes use.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/canvas.h"
#include "pictures/draw.h"
#include "platform/gdi.h"

namespace yokai_test {

inline constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// A stage filled with `fill`, and pictures placed in the library slots the test chooses.
class Scratch {
public:
    explicit Scratch(std::uint32_t fill, int w = 640, int h = 480) : w_(w), h_(h) {
        std::vector<std::uint32_t> px(std::size_t(w) * h, fill);
        stageBitmap_ = softgdi::CreateBitmapFrom(w, h, px.data());
        stageDC_ = CreateCompatibleDC(nullptr);
        SelectObject(stageDC_, stageBitmap_);
        canvas_ = {stageDC_, &library_};
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        DeleteDC(stageDC_);
        DeleteObject(stageBitmap_);
        for (int id = 0; id < pictures::kPictureCount; ++id) {
            if (library_.source[id] != nullptr) DeleteDC(library_.source[id]);
            if (library_.image[id] != nullptr) DeleteObject(library_.image[id]);
        }
    }
    // Puts `image` into picture slot `id`.
    void SetPicture(pictures::PicId id, const Image& image) {
        library_.image[id] = softgdi::CreateBitmapFrom(image.w, image.h, image.px.data());
        library_.source[id] = CreateCompatibleDC(nullptr);
        SelectObject(library_.source[id], library_.image[id]);
    }
    pictures::Canvas& canvas() { return canvas_; }
    std::uint32_t stage(int x, int y) const { return softgdi::Pixel(stageBitmap_, x, y); }
    Image stageImage() const {
        Image im{w_, h_, {}};
        im.px = softgdi::CopyPixels(stageBitmap_);
        return im;
    }

private:
    int w_, h_;
    HBITMAP stageBitmap_ = nullptr;
    HDC stageDC_ = nullptr;
    pictures::Library library_;
    pictures::Canvas canvas_;
};

// A picture whose every pixel differs from the others and from black, white and the test fills.
inline Image Numbered(int w, int h) {
    Image im{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.px.push_back(0x010000u + std::uint32_t(y) * 0x400u + std::uint32_t(x));
    return im;
}

}  // namespace yokai_test
