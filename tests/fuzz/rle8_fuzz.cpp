// Feeds arbitrary files to the picture decoder. The size asked for comes from the file's own header when
// it is a plausible picture size (so the stored pictures decode all the way), otherwise from a catalogue
// entry picked by the input's length. Beyond the sanitizers' checks, a result must keep its promises.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "pictures/catalogue.h"
#include "pictures/rle8.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    if (size >= 26) {
        const std::span<const std::uint8_t> file(data, size);
        const auto w = static_cast<std::int32_t>(pictures::ReadU32(file, 18));
        const auto h = static_cast<std::int32_t>(pictures::ReadU32(file, 22));
        if (w > 0 && w <= 1024 && h > 0 && h <= 1024) {
            width = w;
            height = h;
        }
    }
    if (width == 0) {
        const pictures::PictureInfo& info = pictures::kCatalogue[size % pictures::kPictureCount];
        width = info.width;
        height = info.height;
    }
    const std::string name = "fuzz.picture";
    const auto r = pictures::DecodeRle8(std::span(data, size), width, height, name);
    if (r.ok) {
        Check(r.error.empty());
        Check(r.picture.width == width && r.picture.height == height);
        const std::size_t n = std::size_t(width) * std::size_t(height);
        Check(r.picture.indexes.size() == n && r.picture.pixels.size() == n);
        const auto& palette = pictures::SharedPalette();
        for (std::size_t i = 0; i < n; ++i) {
            Check(r.picture.indexes[i] < pictures::kGreyLevels);
            Check(r.picture.pixels[i] == palette[r.picture.indexes[i]]);
        }
    } else {
        Check(r.error.rfind(name + ": ", 0) == 0 && r.error.size() > name.size() + 2);
    }
    return 0;
}
