#include "pictures/rle8.h"

namespace pictures {

const std::array<std::uint32_t, kPaletteEntries>& SharedPalette() {
    static const std::array<std::uint32_t, kPaletteEntries> table = [] {
        std::array<std::uint32_t, kPaletteEntries> t{};
        auto grey = [](std::uint32_t g) { return (g << 16) | (g << 8) | g; };
        for (std::uint32_t i = 0; i < 16; ++i) t[i] = grey(17 * i);
        t[16] = grey(128);
        t[17] = grey(192);
        return t;
    }();
    return table;
}

namespace {

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

DecodeResult Fail(const std::string& name, const std::string& fault) {
    DecodeResult r;
    r.error = name + ": " + fault;
    return r;
}

}  // namespace

DecodeResult DecodeRle8(std::span<const std::uint8_t> file, int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) return Fail(name, "no size to decode to");
    if (file.size() < std::size_t(kPixelDataOffset)) return Fail(name, "truncated header or colour table");
    if (file[0] != 'B' || file[1] != 'M') return Fail(name, "not a BMP file (no \"BM\" signature)");
    if (U32(file, 2) != file.size()) return Fail(name, "file size field does not match the data");
    if (U32(file, 10) != std::uint32_t(kPixelDataOffset)) return Fail(name, "unexpected pixel data offset");
    if (U32(file, 14) != std::uint32_t(kInfoHeaderSize)) return Fail(name, "not a BITMAPINFOHEADER");
    const auto w = static_cast<std::int32_t>(U32(file, 18));
    const auto h = static_cast<std::int32_t>(U32(file, 22));
    if (h <= 0) return Fail(name, "not a bottom-up bitmap");
    if (w != width || h != height)
        return Fail(name, "size " + std::to_string(w) + "x" + std::to_string(h) + " differs from the catalogue's " +
                              std::to_string(width) + "x" + std::to_string(height));
    if (U16(file, 26) != 1 || U16(file, 28) != 8) return Fail(name, "not an 8-bit palette bitmap");
    if (U32(file, 30) != 1) return Fail(name, "not RLE8-compressed");
    if (U32(file, 34) != file.size() - kPixelDataOffset) return Fail(name, "image size field does not match the data");
    if (U32(file, 46) != std::uint32_t(kPaletteEntries)) return Fail(name, "colour table is not 256 entries");
    const auto& palette = SharedPalette();
    for (int i = 0; i < kPaletteEntries; ++i) {
        const std::size_t at = kFileHeaderSize + kInfoHeaderSize + 4 * std::size_t(i);
        const std::uint32_t bgr = file[at] | (file[at + 1] << 8) | (file[at + 2] << 16);
        const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16);
        if (rgb != palette[i] || file[at + 3] != 0) return Fail(name, "colour table differs from the shared one");
    }

    DecodeResult result;
    DecodedPicture& pic = result.picture;
    pic.width = width;
    pic.height = height;
    pic.indexes.assign(std::size_t(width) * std::size_t(height), 0);

    const std::span<const std::uint8_t> data = file.subspan(kPixelDataOffset);
    std::size_t at = 0;
    long long x = 0, row = 0;  // row counts up from the bottom line
    auto put = [&](std::uint8_t index) -> bool {
        if (index >= kGreyLevels) return false;
        pic.indexes[std::size_t(height - 1 - row) * width + std::size_t(x)] = index;
        ++x;
        return true;
    };
    bool ended = false;
    while (!ended) {
        if (data.size() - at < 2) return Fail(name, "truncated pixel data");
        const std::uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            if (row >= height) return Fail(name, "pixels past the last line");
            if (x + count > width) return Fail(name, "run past the end of line " + std::to_string(row));
            for (int i = 0; i < count; ++i)
                if (!put(value)) return Fail(name, "pixel index " + std::to_string(value) + " is not a grey of the table");
        } else if (value == 0) {  // end of line
            if (row >= height) return Fail(name, "end of line past the last line");
            ++row;
            x = 0;
        } else if (value == 1) {  // end of bitmap
            ended = true;
        } else if (value == 2) {  // delta
            if (data.size() - at < 2) return Fail(name, "truncated delta");
            const int dx = data[at], dy = data[at + 1];
            at += 2;
            if (x + dx > width || row + dy > height || (row + dy == height && x + dx > 0))
                return Fail(name, "delta leaves the image");
            x += dx;
            row += dy;
        } else {  // absolute run of `value` pixels, padded to an even length
            const std::size_t padded = value + (value & 1u);
            if (data.size() - at < padded) return Fail(name, "truncated absolute run");
            if (row >= height) return Fail(name, "pixels past the last line");
            if (x + value > width) return Fail(name, "absolute run past the end of line " + std::to_string(row));
            for (int i = 0; i < value; ++i)
                if (!put(data[at + i]))
                    return Fail(name, "pixel index " + std::to_string(data[at + i]) + " is not a grey of the table");
            at += padded;
        }
    }
    if (at != data.size()) return Fail(name, "data after the end of the bitmap");

    pic.pixels.resize(pic.indexes.size());
    for (std::size_t i = 0; i < pic.indexes.size(); ++i) pic.pixels[i] = palette[pic.indexes[i]];
    result.ok = true;
    return result;
}

}  // namespace pictures
