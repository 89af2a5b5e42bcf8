/*
 * Checks and decodes the stored pictures: one fixed BMP layout whose headers, size and colour
 * table must match exactly, then RLE8 data limited to full lines of grey indexes.
 * DecodeRle8Indexes does all the checking and fills palette indexes; DecodeRle8 calls it and maps
 * the indexes through SharedPalette to 0x00RRGGBB pixels. Any fault returns at once through Fail,
 * with ok false and an empty picture.
 */
#include "pictures/rle8.h"

#include <cstring>
#include <utility>

namespace pictures {

const std::array<std::uint32_t, kPaletteEntries>& SharedPalette() {
    static const std::array<std::uint32_t, kPaletteEntries> table = [] {
        std::array<std::uint32_t, kPaletteEntries> t{};
        auto grey = [](std::uint32_t g) { return (g << 16) | (g << 8) | g; };
        // Built on the first call only; ramp entry i is grey 17 * i, so entry 0 is black and entry
        // 15 is 17 * 15 = 255, white. Entries from 18 up stay zero.
        for (std::uint32_t i = 0; i < 16; ++i) t[i] = grey(17 * i);
        t[16] = grey(128);
        t[17] = grey(192);
        return t;
    }();
    return table;
}

namespace {

// Only used on header offsets, which the length check against kPixelDataOffset already covers.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

DecodeResult Fail(const std::string& name, const std::string& fault) {
    DecodeResult r;
    r.error = name + ": " + fault;
    return r;
}

}  // namespace

DecodeResult DecodeRle8Indexes(std::span<const std::uint8_t> file, int width, int height, const std::string& name,
                               std::vector<std::uint8_t> storage) {
    // Bounds the size before anything is allocated: at most 4096 x 4096, a 16 MiB index buffer.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Fail(name, "no sensible size to decode to (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    // Every fixed-offset read below, up to the last colour table byte at offset 1077, lies inside
    // this length.
    if (file.size() < std::size_t(kPixelDataOffset)) return Fail(name, "truncated header or colour table");
    if (file[0] != 'B' || file[1] != 'M') return Fail(name, "not a BMP file (no \"BM\" signature)");
    if (ReadU32(file, 2) != file.size()) return Fail(name, "file size field does not match the data");
    if (ReadU32(file, 6) != 0) return Fail(name, "reserved file header fields are not zero");
    if (ReadU32(file, 10) != std::uint32_t(kPixelDataOffset)) return Fail(name, "unexpected pixel data offset");
    if (ReadU32(file, 14) != std::uint32_t(kInfoHeaderSize)) return Fail(name, "not a BITMAPINFOHEADER");
    const auto w = static_cast<std::int32_t>(ReadU32(file, 18));
    const auto h = static_cast<std::int32_t>(ReadU32(file, 22));
    // The height is signed in BMP: a negative one marks top-down rows, which this decoder does not
    // handle.
    if (h <= 0) return Fail(name, "not a bottom-up bitmap");
    if (w != width || h != height)
        return Fail(name, "size " + std::to_string(w) + "x" + std::to_string(h) + " differs from the catalogue's " +
                              std::to_string(width) + "x" + std::to_string(height));
    if (U16(file, 26) != 1 || U16(file, 28) != 8) return Fail(name, "not an 8-bit palette bitmap");
    if (ReadU32(file, 30) != 1) return Fail(name, "not RLE8-compressed");
    if (ReadU32(file, 34) != file.size() - kPixelDataOffset) return Fail(name, "image size field does not match the data");
    if (ReadU32(file, 46) != std::uint32_t(kPaletteEntries)) return Fail(name, "colour table is not 256 entries");
    const auto& palette = SharedPalette();
    for (int i = 0; i < kPaletteEntries; ++i) {
        const std::size_t at = kFileHeaderSize + kInfoHeaderSize + 4 * std::size_t(i);
        // Entries are stored as blue, green, red, zero; swapping the outer bytes gives 0x00RRGGBB
        // to compare with the shared table, so stored bytes 0x80 0x80 0x80 0x00 must match
        // 0x808080.
        const std::uint32_t bgr = file[at] | (file[at + 1] << 8) | (file[at + 2] << 16);
        const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16);
        if (rgb != palette[i] || file[at + 3] != 0)
            return Fail(name, "colour table differs from the shared one at entry " + std::to_string(i));
    }

    DecodeResult result;
    DecodedPicture& pic = result.picture;
    pic.width = width;
    pic.height = height;
    // resize keeps the caller's capacity, and stale contents do not matter because a decode that
    // reaches ok has written every pixel.
    pic.indexes = std::move(storage);
    pic.indexes.resize(std::size_t(width) * std::size_t(height));  // a picture that decodes sets every pixel

    // Rows come bottom line first, each filled to its last pixel and closed by an end of line; the end of
    // bitmap follows the last end of line or takes its place. No delta escapes: every pixel is stored.
    const std::span<const std::uint8_t> data = file.subspan(kPixelDataOffset);
    std::size_t at = 0;
    int x = 0, row = 0;  // row counts up from the bottom line
    auto line = [&] { return "line " + std::to_string(row) + " from the bottom"; };
    // Where the next pixel goes; the caller has checked that the run fits on the line.
    auto next = [&] {
        return pic.indexes.data() + std::size_t(height - 1 - row) * std::size_t(width) + std::size_t(x);
    };
    auto notGrey = [&](std::uint8_t index) {
        return Fail(name, "pixel index " + std::to_string(index) + " on " + line() + " is not one of the " +
                              std::to_string(kGreyLevels) + " greys");
    };
    for (;;) {
        if (at == data.size()) return Fail(name, "pixel data ends without an end of bitmap");
        if (data.size() - at < 2) return Fail(name, "pixel data truncated inside an escape");
        const std::uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {  // a run of `count` pixels of one index
            if (row >= height) return Fail(name, "pixels after the last line");
            // A run must fit in the room left on the line, so a run of 5 at x = 98 on a 100-wide
            // line fails instead of wrapping.
            if (count > width - x) return Fail(name, "run past the end of " + line());
            if (value >= kGreyLevels) return notGrey(value);
            std::memset(next(), value, count);
            x += count;
        } else if (value == 0) {  // end of line
            // An end of line with row == height would start a line past the bottom; x must equal
            // width so that no line is left short.
            if (row >= height) return Fail(name, "more lines than the height of " + std::to_string(height));
            if (x != width)
                return Fail(name, line() + " ends after " + std::to_string(x) + " of " + std::to_string(width) +
                                      " pixels");
            ++row;
            x = 0;
        } else if (value == 1) {  // end of bitmap
            // Two endings are accepted: an end of line after the last row (row == height), or the
            // end of bitmap standing in for it once the top row is full (row == height - 1 and x
            // == width).
            const bool complete = row == height || (row == height - 1 && x == width);
            if (!complete)
                return Fail(name, "end of bitmap on " + line() + " at pixel " + std::to_string(x) + ", before " +
                                      std::to_string(height) + " full lines");
            break;
        } else if (value == 2) {
            return Fail(name, "delta escape on " + line() + " (every pixel must be stored)");
        } else {  // absolute run of `value` pixels, padded to an even length
            // Absolute runs keep the data word-aligned: 3 pixels take 4 bytes, 4 pixels take 4.
            const std::size_t padded = value + (value & 1u);
            if (row >= height) return Fail(name, "pixels after the last line");
            // Checked against the padded length before any pixel byte of the run is read.
            if (data.size() - at < padded) return Fail(name, "pixel data truncated inside an absolute run");
            if (value > width - x) return Fail(name, "absolute run past the end of " + line());
            for (int i = 0; i < value; ++i)
                if (data[at + i] >= kGreyLevels) return notGrey(data[at + i]);
            std::memcpy(next(), &data[at], value);
            x += value;
            at += padded;
        }
    }
    if (at != data.size())
        return Fail(name, std::to_string(data.size() - at) + " bytes of data after the end of bitmap");

    result.ok = true;
    return result;
}

DecodeResult DecodeRle8(std::span<const std::uint8_t> file, int width, int height, const std::string& name) {
    DecodeResult result = DecodeRle8Indexes(file, width, height, name);
    if (!result.ok) return result;
    DecodedPicture& pic = result.picture;
    const auto& palette = SharedPalette();
    pic.pixels.resize(pic.indexes.size());
    // Decoding has checked every index below 18, so each lookup lands in the ramp or on the two
    // mid greys.
    for (std::size_t i = 0; i < pic.indexes.size(); ++i) pic.pixels[i] = palette[pic.indexes[i]];
    return result;
}

}  // namespace pictures
