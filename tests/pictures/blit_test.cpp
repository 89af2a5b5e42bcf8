// The three draws on real contexts: clipping to the stage and to the picture, the masked draw's truth table,
// the AND draw, and the motion-track letters.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/pictures/fixtures.h"

namespace {

using namespace yokai_test;
using pictures::PicId;

constexpr std::uint32_t kFill = 0x00ABCDEF;  // stage colour no picture pixel has
constexpr PicId kSlot = 1;

struct ClipCase {
    const char* name;
    int picW, picH;
    int x, y, w, h, sx, sy;
    long long written;  // pixels the draw must change
};

std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.name; }

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Every stage pixel is either the picture pixel that lands on it or the fill: destination on the stage,
// source inside the picture, nothing else.
TEST_P(Clipping, WritesExactlyTheOnStagePixelsWhoseSourceIsInsideThePicture) {
    const ClipCase& c = GetParam();
    const Image pic = Numbered(c.picW, c.picH);
    Scratch s(kFill);
    s.SetPicture(kSlot, pic);
    pictures::OpaqueDraw(s.canvas(), kSlot, c.x, c.y, c.w, c.h, c.sx, c.sy);

    const Image out = s.stageImage();
    long long written = 0, wrong = 0;
    for (int py = 0; py < out.h; ++py)
        for (int px = 0; px < out.w; ++px) {
            const long long dx = (long long)px - c.x, dy = (long long)py - c.y;
            const long long srcX = dx + c.sx, srcY = dy + c.sy;
            const bool inRect = dx >= 0 && dx < c.w && dy >= 0 && dy < c.h;
            const bool inPic = srcX >= 0 && srcX < c.picW && srcY >= 0 && srcY < c.picH;
            const std::uint32_t want = inRect && inPic ? pic.at(int(srcX), int(srcY)) : kFill;
            if (out.at(px, py) != kFill) ++written;
            if (out.at(px, py) != want && ++wrong <= 3)
                ADD_FAILURE() << "stage (" << px << ", " << py << ") is " << std::hex << out.at(px, py) << ", want "
                              << want;
        }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, Clipping,
    ::testing::Values(
        ClipCase{"inside", 5, 4, 10, 10, 5, 4, 0, 0, 20},
        ClipCase{"partly_off_left", 5, 4, -2, 10, 5, 4, 0, 0, 12},
        ClipCase{"partly_off_top", 5, 4, 10, -3, 5, 4, 0, 0, 5},
        ClipCase{"partly_off_right", 5, 4, 637, 10, 5, 4, 0, 0, 12},
        ClipCase{"partly_off_bottom", 5, 4, 10, 478, 5, 4, 0, 0, 10},
        ClipCase{"off_top_left_corner", 5, 4, -1, -1, 5, 4, 0, 0, 12},
        ClipCase{"off_bottom_right_corner", 5, 4, 638, 477, 5, 4, 0, 0, 6},
        ClipCase{"wholly_off_left", 5, 4, -5, 10, 5, 4, 0, 0, 0},
        ClipCase{"wholly_off_right", 5, 4, 640, 10, 5, 4, 0, 0, 0},
        ClipCase{"wholly_above", 5, 4, 10, -4, 5, 4, 0, 0, 0},
        ClipCase{"wholly_below", 5, 4, 10, 480, 5, 4, 0, 0, 0},
        ClipCase{"far_negative", 5, 4, -100000, -100000, 5, 4, 0, 0, 0},
        ClipCase{"near_int_max", 5, 4, INT_MAX - 2, INT_MAX - 1, 5, 4, 0, 0, 0},
        ClipCase{"huge_size_clipped_by_picture", 5, 4, 3, 7, INT_MAX, INT_MAX, 0, 0, 20},
        ClipCase{"empty_size", 5, 4, 10, 10, 0, 4, 0, 0, 0},
        ClipCase{"source_offset_inside", 5, 4, 10, 10, 5, 4, 2, 1, 9},
        ClipCase{"negative_source_offset", 5, 4, 10, 10, 5, 4, -2, -1, 9},
        // The long neck: drawn with its outer box size, and scrolled by a source offset.
        ClipCase{"outer_box_of_104x380_writes_104x380", 104, 380, 60, 40, 106, 382, 0, 0, 104 * 380},
        ClipCase{"source_wholly_below_writes_nothing", 104, 380, 122, 0, 104, 380, 0, 380, 0},
        ClipCase{"source_shows_only_the_last_rows", 104, 380, 122, 0, 104, 380, 0, 370, 104 * 10},
        ClipCase{"source_above_shows_only_the_first_rows", 104, 380, 122, 0, 104, 380, 0, -370, 104 * 10}),
    [](const ::testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.name); });

TEST(Clipping, LastRowsOfTheNeckLandAtTheTopOfTheDraw) {
    const Image neck = Numbered(104, 380);
    Scratch s(kFill);
    s.SetPicture(kSlot, neck);
    pictures::OpaqueDraw(s.canvas(), kSlot, 122, 5, 104, 380, 0, 370);
    EXPECT_EQ(s.stage(122, 5), neck.at(0, 370));
    EXPECT_EQ(s.stage(225, 14), neck.at(103, 379));
    EXPECT_EQ(s.stage(122, 15), kFill);
}

// One pixel per case: the stage, mask and picture colours side by side in one row.
struct MaskCase {
    std::uint32_t stage, mask, picture, want;
};

TEST(MaskedDraw, TruthTable) {
    const MaskCase cases[] = {
        {0x808080, kBlack, 0x444444, 0x444444},  // mask black: the picture's own pixel
        {0x808080, kBlack, kBlack, kBlack},      // ... black in the figure stays black
        {kWhite, kBlack, 0xBBBBBB, 0xBBBBBB},
        {kBlack, kBlack, 0x111111, 0x111111},
        {0x808080, kWhite, kBlack, 0x808080},  // mask white over black picture: the stage shows through
        {kBlack, kWhite, kBlack, kBlack},
        {kWhite, kWhite, kBlack, kWhite},
        {0x123456, kWhite, kBlack, 0x123456},
        {0x808080, kWhite, 0x111111, 0x919191},  // a picture that breaks its mask rule shows as XOR
    };
    const int n = int(std::size(cases));
    Image mask{n, 1, {}}, picture{n, 1, {}};
    std::vector<std::uint32_t> stagePx(640 * 480, kFill);
    for (int i = 0; i < n; ++i) {
        mask.px.push_back(cases[i].mask);
        picture.px.push_back(cases[i].picture);
    }
    Scratch s(kFill);
    // Paint the stage row by copying an opaque strip of the wanted stage colours first.
    Image ground{n, 1, {}};
    for (const MaskCase& c : cases) ground.px.push_back(c.stage);
    s.SetPicture(3, ground);
    s.SetPicture(1, picture);
    s.SetPicture(2, mask);
    pictures::OpaqueDraw(s.canvas(), 3, 100, 50, n, 1);
    pictures::MaskedDraw(s.canvas(), 1, 2, 100, 50, n, 1);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(s.stage(100 + i, 50), cases[i].want)
            << "case " << i << ": stage " << std::hex << cases[i].stage << " mask " << cases[i].mask << " picture "
            << cases[i].picture;
    EXPECT_EQ(s.stage(99, 50), kFill);
    EXPECT_EQ(s.stage(100 + n, 50), kFill);
}

TEST(MaskedDraw, ClipsBothCopiesAlike) {
    // Mask black everywhere, picture numbered: a partly off-stage draw must show the picture's pixels
    // where it lands, not a half-masked hole.
    const Image picture = Numbered(6, 4);
    Image mask{6, 4, std::vector<std::uint32_t>(24, kBlack)};
    Scratch s(kFill);
    s.SetPicture(1, picture);
    s.SetPicture(2, mask);
    pictures::MaskedDraw(s.canvas(), 1, 2, -3, 478, 8, 6);
    EXPECT_EQ(s.stage(0, 478), picture.at(3, 0));
    EXPECT_EQ(s.stage(2, 479), picture.at(5, 1));
    EXPECT_EQ(s.stage(3, 479), kFill);
}

// A name strip: white ground, a black stroke and a dark grey stroke.
Image Strip() {
    Image im{4, 3, std::vector<std::uint32_t>(12, kWhite)};
    im.px[1] = kBlack;
    im.px[6] = 0x333333;
    return im;
}

TEST(AndDraw, OverBlackLeavesBlack) {
    Scratch s(kBlack);
    s.SetPicture(kSlot, Strip());
    pictures::AndDraw(s.canvas(), kSlot, 20, 30, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.stage(20 + x, 30 + y), kBlack);
}

TEST(AndDraw, OverWhiteShowsTheStrip) {
    const Image strip = Strip();
    Scratch s(kWhite);
    s.SetPicture(kSlot, strip);
    pictures::AndDraw(s.canvas(), kSlot, 20, 30, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.stage(20 + x, 30 + y), strip.at(x, y));
    EXPECT_EQ(s.stage(19, 30), kWhite);
    EXPECT_EQ(s.stage(24, 30), kWhite);
}

TEST(AndDraw, OverGreyDarkensBitByBit) {
    Scratch s(0x808080);
    s.SetPicture(kSlot, Strip());
    pictures::AndDraw(s.canvas(), kSlot, 0, 0, 4, 3);
    EXPECT_EQ(s.stage(0, 0), 0x808080u);            // white ground
    EXPECT_EQ(s.stage(1, 0), kBlack);               // black stroke
    EXPECT_EQ(s.stage(2, 1), 0x808080u & 0x333333u);  // grey stroke
}

TEST(Draws, AnEmptyPictureSlotDrawsNothing) {
    Scratch s(kFill);
    pictures::OpaqueDraw(s.canvas(), kSlot, 0, 0, 640, 480);
    pictures::MaskedDraw(s.canvas(), kSlot, kSlot + 1, 0, 0, 640, 480);
    pictures::OpaqueDraw(s.canvas(), -1, 0, 0, 640, 480);
    pictures::OpaqueDraw(s.canvas(), pictures::kPictureCount, 0, 0, 640, 480);
    EXPECT_EQ(s.stage(0, 0), kFill);
    EXPECT_EQ(s.stage(639, 479), kFill);
}

TEST(TrackValue, Letters) {
    struct {
        const char* track;
        std::int16_t frame;
        std::int32_t want;
    } const cases[] = {
        {"@", 1, 0}, {"A", 1, 1}, {"Z", 1, 26}, {"a", 1, -1}, {"z", 1, -26},
        {"Kz", 1, 11},  // frame 1 reads the first letter
        {"Kz", 2, -26},
    };
    for (const auto& c : cases) EXPECT_EQ(pictures::TrackValue(c.track, c.frame), c.want) << c.track << " @" << c.frame;
}

TEST(TrackValue, WorkedExample) {
    const std::string track = "@@@eHK@CC@KHK@CDFFccFFcPPPPPcFDC@KHe@@@@@@@@@@@@@";
    EXPECT_EQ(pictures::TrackValue(track, 4), -5);
    EXPECT_EQ(pictures::TrackValue(track, 5), 8);
    EXPECT_EQ(pictures::TrackValue(track, 1), 0);
    EXPECT_EQ(pictures::TrackValue(track, 6), 11);
    EXPECT_EQ(pictures::TrackValue(track, 24), 16);
}

}  // namespace

namespace {

// GDI reads the source of a copy as it was before the copy, also when source and target are one bitmap.
TEST(SoftBitBlt, CopyWithinOneBitmapReadsThePixelsAsTheyWere) {
    const yokai_test::Image im = yokai_test::Numbered(4, 4);
    for (DWORD rop : {SRCCOPY, SRCAND, SRCINVERT}) {
        HBITMAP bm = softgdi::CreateBitmapFrom(4, 4, im.px.data());
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bm);
        BitBlt(dc, 1, 1, 3, 3, dc, 0, 0, rop);  // down and right by one: rows overlap their own source
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 4; ++x) {
                const std::uint32_t d = im.at(x, y), s = im.at(x - 1, y - 1);
                const std::uint32_t want = rop == SRCCOPY ? s : rop == SRCAND ? (d & s) : (d ^ s);
                EXPECT_EQ(softgdi::Pixel(bm, x, y), want) << std::hex << rop << " at " << x << "," << y;
            }
        DeleteDC(dc);
        DeleteObject(bm);
    }
}

}  // namespace
