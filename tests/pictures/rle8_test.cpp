// The strict decoder: the stored layout decodes to the right pixels; hand-made broken files are refused
// with an error that names the picture and the fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pictures/rle8.h"

namespace {

using pictures::DecodeRle8;
using Bytes = std::vector<std::uint8_t>;

// Writes v little-endian, low byte first, as BMP header fields are stored. Put32 does the same
// over four bytes. b must already be long enough at `at`.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// Headers and the shared colour table around `data`, with every size field matching.
Bytes File(int w, int h, const Bytes& data) {
    // 1078 bytes hold the 14-byte file header, the 40-byte info header and 256 four-byte colour
    // entries. Pixel data therefore starts exactly at the offset written at byte 10.
    Bytes b(1078, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The file size field counts headers plus data. Any change in data length must go through File
    // to keep this field matching.
    Put32(b, 2, std::uint32_t(1078 + data.size()));
    Put32(b, 10, 1078);
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(w));
    Put32(b, 22, std::uint32_t(h));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    // Compression 1 is RLE8 in the BMP format. The plane count 1 and bit count 8 are written just
    // before it.
    Put32(b, 30, 1);
    // The image size field is the byte length of the encoded data (26 for GoodData), not width
    // times height.
    Put32(b, 34, std::uint32_t(data.size()));
    Put32(b, 38, 3780);
    Put32(b, 42, 3780);
    // All 256 colour entries are declared used. The colours_used case shows that 18 is refused.
    Put32(b, 46, 256);
    const std::uint8_t greys[18] = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255, 128, 192};
    // Each of the 18 greys is written into the blue, green and red bytes of its entry. The fourth
    // byte, and entries 18 to 255, stay zero from the initial fill.
    for (int i = 0; i < 18; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = greys[i];
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The 5x3 fixture, bottom line first: line 0 a run, line 1 an odd absolute run (padded) plus a run,
// line 2 an even absolute run plus a run.
constexpr int kW = 5, kH = 3;
const Bytes kRows[kH] = {
    {5, 7},                               // bottom: 7 7 7 7 7
    {0, 3, 1, 2, 3, 0, 2, 17},            // middle: 1 2 3 17 17
    {0, 4, 15, 0, 16, 9, 1, 4},           // top: 15 0 16 9 4
};
// The expected indexes, top line first, as the decoder must return them after flipping the
// bottom-up file.
const std::uint8_t kTopDown[kH][kW] = {{15, 0, 16, 9, 4}, {1, 2, 3, 17, 17}, {7, 7, 7, 7, 7}};

// End of line after every line, then end of bitmap.
Bytes GoodData() {
    Bytes d;
    for (const Bytes& r : kRows) {
        d.insert(d.end(), r.begin(), r.end());
        // Each line ends with the 0 0 escape, including the last one.
        d.insert(d.end(), {0, 0});
    }
    // End of bitmap follows the last end of line, for 26 data bytes in all.
    d.insert(d.end(), {0, 1});
    return d;
}

const std::string kName = "rokuroku.head(3)";

void ExpectFixturePixels(const pictures::DecodeResult& r) {
    // r.error is streamed on failure, so a refused good file shows its reason.
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.picture.width, kW);
    ASSERT_EQ(r.picture.height, kH);
    ASSERT_EQ(r.picture.indexes.size(), std::size_t(kW * kH));
    ASSERT_EQ(r.picture.pixels.size(), std::size_t(kW * kH));
    const auto& palette = pictures::SharedPalette();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(r.picture.indexes[y * kW + x], kTopDown[y][x]) << x << "," << y;
            // Each pixel must be the shared palette colour of its index, not the raw index.
            EXPECT_EQ(r.picture.pixels[y * kW + x], palette[kTopDown[y][x]]) << x << "," << y;
        }
}

TEST(DecodeRle8, ReadsLinesBottomUpWithRunsAndPaddedAbsoluteRuns) {
    ExpectFixturePixels(DecodeRle8(File(kW, kH, GoodData()), kW, kH, kName));
}

TEST(DecodeRle8, AcceptsEndOfBitmapInPlaceOfTheLastEndOfLine) {
    Bytes d = GoodData();
    // Drops the last line's end of line and the end of bitmap, 4 bytes, then appends the end of
    // bitmap alone in their place.
    d.resize(d.size() - 4);
    d.insert(d.end(), {0, 1});
    ExpectFixturePixels(DecodeRle8(File(kW, kH, d), kW, kH, kName));
}

TEST(DecodeRle8, SharedPaletteIsTheGreyRamp) {
    const auto& p = pictures::SharedPalette();
    EXPECT_EQ(p[0], 0x000000u);
    EXPECT_EQ(p[1], 0x111111u);
    EXPECT_EQ(p[15], 0xFFFFFFu);
    EXPECT_EQ(p[16], 0x808080u);
    EXPECT_EQ(p[17], 0xC0C0C0u);
    // Entries past the 18 greys must be zero, matching the zeroed entries File writes.
    for (int i = 18; i < 256; ++i) EXPECT_EQ(p[i], 0u) << i;
}

// One refused file. make builds its bytes on demand. w and h are the size the catalogue asks for,
// passed to DecodeRle8; they default to the fixture's 5x3.
struct Broken {
    const char* name;
    std::function<Bytes()> make;
    const char* fault;  // words the error must contain
    int w = kW, h = kH;  // the size the catalogue asks for
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& os, const Broken& b) { return os << b.name; }

// The good file with one header change.
std::function<Bytes()> Header(std::function<void(Bytes&)> change) {
    // The lambda holds its own copy of change, so the returned builder stays usable after Header
    // returns. The header edit is applied to the finished good file, so it is the case's only
    // difference from it.
    return [change] {
        Bytes b = File(kW, kH, GoodData());
        change(b);
        return b;
    };
}
// Other pixel data, with the size fields made to match it.
std::function<Bytes()> Data(std::function<void(Bytes&)> change) {
    // change runs before File, so the file size and image size fields follow the new data length.
    // Only the encoding itself is wrong.
    return [change] {
        Bytes d = GoodData();
        change(d);
        return File(kW, kH, d);
    };
}
// Offsets of the escapes in GoodData(): line 0 is bytes 0..3 (run, EOL), line 1 bytes 4..13
// (absolute 3 + pad, run, EOL), line 2 bytes 14..23 (absolute 4, run, EOL), end of bitmap 24..25.
constexpr std::size_t kLine1 = 4, kLine2 = 14, kEnd = 24;

class Malformed : public ::testing::TestWithParam<Broken> {};

TEST_P(Malformed, IsRefusedWithTheNameAndTheFault) {
    const Broken& c = GetParam();
    const Bytes file = c.make();
    const auto r = DecodeRle8(file, c.w, c.h, kName);
    EXPECT_FALSE(r.ok);
    // rfind from position 0 can match only at the start, so the error must begin with the
    // picture's name and ": ".
    EXPECT_EQ(r.error.rfind(kName + ": ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Malformed,
    ::testing::Values(
        // The headers.
        Broken{"empty", [] { return Bytes{}; }, "truncated header"},
        Broken{"shorter_than_colour_table", [] {
            Bytes b = File(kW, kH, GoodData());
            // 1000 bytes stops inside the 1078 bytes of headers and colour table, so the colour
            // table is incomplete.
            b.resize(1000);
            return b;
        }, "truncated header"},
        Broken{"wrong_signature", Header([](Bytes& b) { b[1] = 'A'; }), "signature"},
        Broken{"file_size_field", Header([](Bytes& b) { Put32(b, 2, std::uint32_t(b.size() + 1)); }), "file size field"},
        Broken{"reserved_fields", Header([](Bytes& b) { b[7] = 1; }), "reserved"},
        Broken{"pixel_data_offset", Header([](Bytes& b) { Put32(b, 10, 1076); }), "pixel data offset"},
        Broken{"core_header", Header([](Bytes& b) { Put32(b, 14, 12); }), "BITMAPINFOHEADER"},
        Broken{"top_down", Header([](Bytes& b) { Put32(b, 22, std::uint32_t(-kH)); }), "bottom-up"},
        Broken{"width_differs", Header([](Bytes& b) { Put32(b, 18, kW + 1); }), "size 6x3 differs from the catalogue's 5x3"},
        Broken{"height_differs", Header([](Bytes& b) { Put32(b, 22, kH - 1); }), "size 5x2 differs"},
        Broken{"catalogue_size_differs", Header([](Bytes&) {}), "size 5x3 differs from the catalogue's 5x4", kW, kH + 1},
        Broken{"no_size_to_decode_to", Header([](Bytes&) {}), "no sensible size", 0, kH},
        Broken{"absurd_size", Header([](Bytes&) {}), "no sensible size", 1 << 20, 1 << 20},
        Broken{"two_planes", Header([](Bytes& b) { Put16(b, 26, 2); }), "8-bit"},
        Broken{"four_bits", Header([](Bytes& b) { Put16(b, 28, 4); }), "8-bit"},
        Broken{"uncompressed", Header([](Bytes& b) { Put32(b, 30, 0); }), "RLE8"},
        Broken{"rle4", Header([](Bytes& b) { Put32(b, 30, 2); }), "RLE8"},
        Broken{"image_size_field", Header([](Bytes& b) { Put32(b, 34, 0); }), "image size field"},
        Broken{"colours_used", Header([](Bytes& b) { Put32(b, 46, 18); }), "256 entries"},
        Broken{"odd_grey", Header([](Bytes& b) { b[54 + 4 * 3] = 52; }), "colour table differs from the shared one at entry 3"},
        Broken{"unused_entry_not_black", Header([](Bytes& b) { b[54 + 4 * 200 + 1] = 1; }), "at entry 200"},
        Broken{"entry_reserved_byte", Header([](Bytes& b) { b[54 + 4 * 5 + 3] = 1; }), "at entry 5"},
        // The pixel data.
        Broken{"truncated_data", Data([](Bytes& d) { d.resize(kLine2 + 3); }), "truncated"},
        Broken{"truncated_absolute_run", Data([](Bytes& d) { d.resize(kLine2 + 4); }), "truncated inside an absolute run"},
        Broken{"truncated_escape", Data([](Bytes& d) { d.resize(kEnd + 1); }), "truncated inside an escape"},
        Broken{"missing_end_of_bitmap", Data([](Bytes& d) { d.resize(kEnd); }), "without an end of bitmap"},
        Broken{"data_after_end_of_bitmap", Data([](Bytes& d) { d.insert(d.end(), {0, 0}); }), "2 bytes of data after the end of bitmap"},
        Broken{"run_past_line_end", Data([](Bytes& d) { d[0] = 6; }), "run past the end of line 0"},
        Broken{"run_past_line_end_after_pixels", Data([](Bytes& d) { d[kLine1 + 8 - 2] = 3; }), "run past the end of line 1"},
        Broken{"absolute_run_past_line_end", Data([](Bytes& d) { d[kLine2 + 1] = 6; }), "absolute run past the end of line 2"},
        Broken{"delta_inside", Data([](Bytes& d) { d.insert(d.begin(), {0, 2, 1, 0}); d[4] = 4; }), "delta"},
        Broken{"delta_leaving_the_image", Data([](Bytes& d) { d.insert(d.begin(), {0, 2, 200, 200}); }), "delta"},
        Broken{"short_line", Data([](Bytes& d) { d[0] = 4; }), "line 0 from the bottom ends after 4 of 5 pixels"},
        Broken{"too_many_lines", Data([](Bytes& d) { d.insert(d.begin() + kEnd, {5, 0, 0, 0}); }), "after the last line"},
        Broken{"extra_end_of_line", Data([](Bytes& d) { d.insert(d.begin() + kEnd, {0, 0}); }), "more lines than the height"},
        Broken{"end_of_bitmap_too_early", Data([](Bytes& d) { d.resize(kLine2); d.insert(d.end(), {0, 1}); }), "end of bitmap on line 2"},
        Broken{"end_of_bitmap_inside_last_line", Data([](Bytes& d) { d.resize(kLine2 + 6); d.insert(d.end(), {0, 1}); }), "end of bitmap on line 2"},
        Broken{"run_index_outside_greys", Data([](Bytes& d) { d[1] = 18; }), "pixel index 18 on line 0"},
        Broken{"absolute_index_outside_greys", Data([](Bytes& d) { d[kLine2 + 3] = 255; }), "pixel index 255 on line 2"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// Every cut of a good file is refused, never read past its end (the sanitizer build checks the reads).
TEST(DecodeRle8, EveryTruncationIsRefused) {
    // n runs from 0 to size - 1. Every proper prefix is tried, from empty to one byte short, so
    // the cut falls inside headers, the colour table, runs and escapes in turn.
    const Bytes good = File(kW, kH, GoodData());
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(DecodeRle8(cut, kW, kH, kName).ok) << n;
    }
}

}  // namespace
