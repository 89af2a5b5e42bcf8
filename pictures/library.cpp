/*
 * Turns the stored pictures of one form at a time into display-compatible bitmaps, each selected
 * into its own memory context, and frees them all again; Find maps a context back to its slot. A
 * picture that fails to decode keeps null handles, which Release and the draws skip.
 */
#include "pictures/library.h"

#include "pictures/rle8.h"
#include "platform/platform.h"

#include <utility>
#include <vector>

namespace pictures {

void Library::LoadForm(Form form, HDC displayDC) {
    std::vector<std::uint8_t> indexes;  // one buffer for all: fresh memory costs a fault a page
    for (PicId id = 0; id < kPictureCount; ++id) {
        const PictureInfo& info = kCatalogue[id];
        if (info.form != form) continue;
        DecodeResult decoded =
            DecodeRle8Indexes(plat::AssetBytes(id), info.width, info.height, Name(id), std::move(indexes));
        // Takes the buffer back so the next picture decodes into the same capacity; a failed
        // decode hands back an empty vector, so the next one allocates again.
        indexes = std::move(decoded.picture.indexes);
        if (!decoded.ok) continue;
        image[id] = plat::CreatePictureBitmap(displayDC, info.width, info.height, indexes.data(), SharedPalette());
        source[id] = CreateCompatibleDC(displayDC);
        blank[id] = SelectObject(source[id], image[id]);
    }
}

void Library::Release() {
    for (PicId id = 0; id < kPictureCount; ++id) {
        if (source[id] != nullptr) {
            SelectObject(source[id], blank[id]);
            DeleteDC(source[id]);
        }
        if (image[id] != nullptr) DeleteObject(image[id]);
        source[id] = nullptr;
        image[id] = nullptr;
        blank[id] = nullptr;
    }
}

PicId Library::Find(HDC sourceDC) const {
    for (PicId id = 0; id < kPictureCount; ++id)
        if (sourceDC != nullptr && source[id] == sourceDC) return id;
    return -1;
}

}  // namespace pictures
