// Our reader of the stored pictures: 8-bit palette BMP, bottom-up, RLE8, with the one shared grey table.
// It accepts that form only and says what is wrong with anything else; it never reads or writes out of bounds.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pictures {

inline constexpr int kFileHeaderSize = 14;
inline constexpr int kInfoHeaderSize = 40;
inline constexpr int kPaletteEntries = 256;
inline constexpr int kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize + 4 * kPaletteEntries;  // 1078
inline constexpr int kGreyLevels = 18;
inline constexpr int kMaxSide = 4096;  // far above any picture; keeps a bad size from asking for gigabytes

// The little-endian 32-bit number at `at` of a file's bytes; the caller checks that four bytes are there.
constexpr std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// The shared colour table as 0x00RRGGBB: a 16-step ramp from black to white, then two mid greys;
// the rest of the 256 entries is black and never used.
const std::array<std::uint32_t, kPaletteEntries>& SharedPalette();

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indexes;  // palette index per pixel, rows top-down
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB per pixel, rows top-down (DecodeRle8 only)
};

struct DecodeResult {
    bool ok = false;
    std::string error;  // "<name>: <fault>" when not ok
    DecodedPicture picture;
};

// `name` only labels the error. The stored size must equal width x height (each 1 to kMaxSide). Every line
// holds exactly `width` pixels of indexes 0..17 and ends with an end of line; the end of bitmap follows the
// last one or replaces it. Deltas, short lines and anything after the end of bitmap are rejected.
DecodeResult DecodeRle8(std::span<const std::uint8_t> file, int width, int height, const std::string& name);
// The same checks, leaving `pixels` empty: the program makes its bitmaps from the indexes. The indexes go
// into `storage` (whatever it held), so one buffer can serve picture after picture.
DecodeResult DecodeRle8Indexes(std::span<const std::uint8_t> file, int width, int height, const std::string& name,
                               std::vector<std::uint8_t> storage = {});

}  // namespace pictures
