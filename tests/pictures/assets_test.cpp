// The 70 pictures as the program carries them: each decodes to its catalogue size and keeps the pixel
// rules the draws rely on; loading the stage makes a source context for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "pictures/catalogue.h"
#include "pictures/rle8.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "stage/bgform.h"
#include "tests/pictures/fixtures.h"

namespace {

using namespace pictures;
using yokai_test::kBlack;
using yokai_test::kWhite;

// Decoded once for the whole suite.
class Assets : public ::testing::Test {
protected:
    // Decodes every picture once, in id order, so an index into decoded_ equals its PicId. A
    // failed decode is kept as a result rather than asserted here, so each test can skip that
    // picture while the size test reports its error.
    static void SetUpTestSuite() {
        decoded_ = new std::vector<DecodeResult>;
        for (PicId id = 0; id < kPictureCount; ++id)
            decoded_->push_back(DecodeRle8(plat::AssetBytes(id), kCatalogue[id].width, kCatalogue[id].height, Name(id)));
    }
    // Nulling the pointer after the delete lets the suite set up afresh if it runs again.
    static void TearDownTestSuite() {
        delete decoded_;
        decoded_ = nullptr;
    }
    // Callers check Ok first, as every test below does, before reading sizes or pixels.
    static const DecodedPicture& Pic(PicId id) { return (*decoded_)[id].picture; }
    static bool Ok(PicId id) { return (*decoded_)[id].ok; }
    // Pixels are row-major, so x and y must lie inside the picture; in a 68-wide picture, (2, 1)
    // reads index 70.
    static std::uint32_t At(PicId id, int x, int y) { return Pic(id).pixels[std::size_t(y) * Pic(id).width + x]; }

    // Owned by the suite: allocated in SetUpTestSuite and freed in TearDownTestSuite.
    static std::vector<DecodeResult>* decoded_;
};
std::vector<DecodeResult>* Assets::decoded_ = nullptr;

TEST_F(Assets, EveryPictureDecodesToItsCatalogueSize) {
    for (PicId id = 0; id < kPictureCount; ++id) {
        EXPECT_TRUE(Ok(id)) << (*decoded_)[id].error;
        // Skipping a failed picture keeps the size checks from reading a result that has no
        // picture.
        if (!Ok(id)) continue;
        EXPECT_EQ(Pic(id).width, kCatalogue[id].width) << Name(id);
        EXPECT_EQ(Pic(id).height, kCatalogue[id].height) << Name(id);
    }
}

// Each slot carries the very file its catalogue row names: two pictures of one size swapped between the
// table and the embedded files would pass every size check.
TEST_F(Assets, EachSlotCarriesTheFileItsRowNames) {
    for (PicId id = 0; id < kPictureCount; ++id) {
        const std::string path = std::string(YOKAI_ASSETS_DIR) + "/" + StoredPath(id);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        // Reads the whole stored file as raw bytes.
        const std::vector<char> stored{std::istreambuf_iterator<char>(file), {}};
        const auto carried = plat::AssetBytes(id);
        // The four-iterator form also fails on a length mismatch. The lambda casts char to uint8_t
        // so that bytes above 0x7F compare equal even where char is signed.
        EXPECT_TRUE(std::equal(carried.begin(), carried.end(), stored.begin(), stored.end(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
            << Name(id) << " is not " << path;
    }
}

TEST_F(Assets, EveryFileCarriesTheSameColourTable) {
    const auto first = plat::AssetBytes(0);
    // The size is asserted before slicing, so that every range compared below lies inside its
    // file.
    ASSERT_GE(first.size(), std::size_t(kPixelDataOffset));
    for (PicId id = 1; id < kPictureCount; ++id) {
        const auto b = plat::AssetBytes(id);
        ASSERT_GE(b.size(), std::size_t(kPixelDataOffset)) << Name(id);
        // Only the bytes from offset 54 up to kPixelDataOffset are compared, each file against
        // picture 0.
        EXPECT_TRUE(std::equal(b.begin() + 54, b.begin() + kPixelDataOffset, first.begin() + 54)) << Name(id);
    }
}

TEST_F(Assets, EveryPixelIsAGreyAndTheGreyCountMatches) {
    for (PicId id = 0; id < kPictureCount; ++id) {
        if (!Ok(id)) continue;
        std::set<std::uint32_t> colours;
        for (std::uint32_t p : Pic(id).pixels) {
            colours.insert(p);
            const std::uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The top byte is checked as well, so only 0x00GGGGGG counts as a grey. For example,
            // 0x7F7F7F passes and 0x7F7F80 fails.
            if (r != g || g != b || p > 0xFFFFFF) {
                ADD_FAILURE() << Name(id) << " has a colour that is no grey: " << std::hex << p;
                // Stopping at the first bad pixel gives one report per picture.
                break;
            }
        }
        // The number of distinct colours must equal the catalogue's grey count for that picture.
        EXPECT_EQ(int(colours.size()), kCatalogue[id].greys) << Name(id);
    }
}

TEST_F(Assets, MasksArePureBlackAndPureWhite) {
    for (PicId id = 0; id < kPictureCount; ++id) {
        if (kCatalogue[id].role != Role::mask || !Ok(id)) continue;
        std::set<std::uint32_t> colours(Pic(id).pixels.begin(), Pic(id).pixels.end());
        // Requiring exactly this two-colour set also fails a mask that is all black or all white.
        EXPECT_EQ(colours, (std::set<std::uint32_t>{kBlack, kWhite})) << Name(id);
    }
}

// All 28 pairs, the shared masks of heads 6, 8 and 10 included.
TEST_F(Assets, FiguresArePureBlackWhereTheirMaskIsWhite) {
    int pairs = 0;
    for (PicId id = 0; id < kPictureCount; ++id) {
        const PictureInfo& p = kCatalogue[id];
        if (p.role != Role::figure) continue;
        // The count is taken before the Ok check, so a figure that fails to decode still counts
        // toward the 28.
        ++pairs;
        if (!Ok(id) || !Ok(p.mask)) continue;
        int leaks = 0;
        for (std::size_t i = 0; i < Pic(id).pixels.size(); ++i)
            if (Pic(p.mask).pixels[i] == kWhite && Pic(id).pixels[i] != kBlack) ++leaks;
        EXPECT_EQ(leaks, 0) << Name(id) << " shows through " << Name(p.mask) << " at " << leaks << " pixels";
    }
    EXPECT_EQ(pairs, 28);
}

// The right-left mirror of `b` equals `a`.
void ExpectMirror(const DecodedPicture& a, const DecodedPicture& b, const std::string& what) {
    // An ASSERT here returns from this helper only, so the calling test goes on to its other
    // pairs.
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.pixels[std::size_t(y) * a.width + x] != b.pixels[std::size_t(y) * b.width + (b.width - 1 - x)])
                ++differ;
    EXPECT_EQ(differ, 0) << what << ": " << differ << " pixels differ from the mirror image";
}

TEST_F(Assets, MirroredPoses) {
    // Kings 14 to 19 mirror kings 0 to 5, and hats 6 and 7 mirror hats 4 and 5.
    const std::pair<PicId, PicId> mirrors[] = {
        {pic::king(14), pic::king(0)}, {pic::king(15), pic::king(1)}, {pic::king(16), pic::king(2)},
        {pic::king(17), pic::king(3)}, {pic::king(18), pic::king(4)}, {pic::king(19), pic::king(5)},
        {pic::hat(6), pic::hat(4)},    {pic::hat(7), pic::hat(5)},
    };
    for (auto [a, b] : mirrors)
        if (Ok(a) && Ok(b)) ExpectMirror(Pic(a), Pic(b), Name(a) + " / " + Name(b));
}

// The shaded heads keep the outline of the plain ones, so the shared masks fit: the figure covers the same
// box, and the two differ only inside the mask, where the face is shaded.
TEST_F(Assets, ShadedHeadsHaveTheOutlinesOfThePlainOnes) {
    for (int i : {0, 2, 4}) {
        // For i = 2, the plain head is 2, the shaded head is 8 and the mask is 3.
        const PicId plain = pic::head(i), shaded = pic::head(i + 6), mask = pic::head(i + 1);
        if (!Ok(plain) || !Ok(shaded) || !Ok(mask)) continue;
        ASSERT_EQ(Pic(plain).pixels.size(), Pic(shaded).pixels.size());
        auto box = [](const DecodedPicture& p) {
            // box returns {minX, minY, maxX, maxY} of the non-black pixels. An all-black picture
            // keeps {width, height, -1, -1}.
            std::array<int, 4> b{p.width, p.height, -1, -1};
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (p.pixels[std::size_t(y) * p.width + x] != kBlack)
                        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
            return b;
        };
        EXPECT_EQ(box(Pic(plain)), box(Pic(shaded))) << Name(shaded);
        int differ = 0, outside = 0;
        for (std::size_t k = 0; k < Pic(plain).pixels.size(); ++k)
            if (Pic(plain).pixels[k] != Pic(shaded).pixels[k]) {
                ++differ;
                // A changed pixel where the mask is not black lies outside the figure, where the
                // shared mask would let it reach the stage.
                if (Pic(mask).pixels[k] != kBlack) ++outside;
            }
        EXPECT_GT(differ, 0) << Name(shaded) << " is not shaded";
        EXPECT_EQ(outside, 0) << Name(shaded);
    }
}

// Pictures made the way the stage makes them, for the draws below.
class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // Builds pictures the way the stage does. The four forms load into library_ against the
        // display context, and a 640x480 bitmap is selected into stage_. canvas_ pairs that stage
        // with the library.
        display_ = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        for (Form f : {Form::mekurabe, Form::aoboze, Form::rokuroku, Form::logo}) library_.LoadForm(f, display_);
        stageBitmap_ = CreateCompatibleBitmap(display_, 640, 480);
        stage_ = CreateCompatibleDC(display_);
        SelectObject(stage_, stageBitmap_);
        canvas_ = {stage_, &library_};
    }
    void TearDown() override {
        // The stage context is deleted before its bitmap, so the bitmap is no longer selected when
        // it is freed.
        DeleteDC(stage_);
        DeleteObject(stageBitmap_);
        for (PicId id = 0; id < kPictureCount; ++id) {
            // Only slots that came out non-null are freed, since only four forms were loaded.
            if (library_.source[id] != nullptr) DeleteDC(library_.source[id]);
            if (library_.image[id] != nullptr) DeleteObject(library_.image[id]);
        }
        DeleteDC(display_);
    }
    void Fill(std::uint32_t colour) {
        HBRUSH brush = CreateSolidBrush(colour);  // white and black read the same either way round
        HGDIOBJ old = SelectObject(stage_, brush);
        // The rectangle runs from -1 to 641 and from -1 to 481, so the pen's outline falls just
        // off the 640x480 stage and only the brush colour lands on it.
        Rectangle(stage_, -1, -1, 641, 481);
        SelectObject(stage_, old);
        DeleteObject(brush);
    }
    // Reads through softgdi, so these draws are checked on the software GDI.
    std::uint32_t At(int x, int y) const { return softgdi::Pixel(stageBitmap_, x, y); }

    HDC display_ = nullptr, stage_ = nullptr;
    HBITMAP stageBitmap_ = nullptr;
    Library library_;
    Canvas canvas_;
};

TEST_F(LoadedLibrary, NameStripsVanishOverBlackAndShowOverWhite) {
    for (PicId strip : {pic::mekurabe_logo, pic::aoboze_logo, pic::rokuroku_logo}) {
        Fill(kBlack);
        // The strip is drawn at (100, 100), 50x120. The scan below covers a 10-pixel margin around
        // it. Over black, the AND leaves every pixel black.
        AndDraw(canvas_, strip, 100, 100, 50, 120);
        int notBlack = 0;
        for (int y = 90; y < 230; ++y)
            for (int x = 90; x < 160; ++x) notBlack += At(x, y) != kBlack;
        EXPECT_EQ(notBlack, 0) << Name(strip);

        Fill(kWhite);
        AndDraw(canvas_, strip, 100, 100, 50, 120);
        int dark = 0, outside = 0;
        for (int y = 90; y < 230; ++y)
            for (int x = 90; x < 160; ++x) {
                const bool inside = x >= 100 && x < 150 && y >= 100 && y < 220;
                // Changes inside the strip count as name strokes; any change in the margin counts
                // as outside.
                if (At(x, y) != kWhite) (inside ? dark : outside) += 1;
            }
        EXPECT_GT(dark, 100) << Name(strip) << " shows no name over white";
        EXPECT_EQ(outside, 0) << Name(strip);
        // Its ground and border are pure white, so the strip's own edge leaves white ground white.
        for (int x = 100; x < 150; ++x) {
            EXPECT_EQ(At(x, 100), kWhite) << Name(strip) << " top border at " << x - 100;
            EXPECT_EQ(At(x, 219), kWhite) << Name(strip) << " bottom border at " << x - 100;
        }
    }
}

// The shaded head over the shared mask leaves the stage as it was outside the plain head's outline.
TEST_F(LoadedLibrary, ShadedHeadOverSharedMaskKeepsTheStageOutsideTheOutline) {
    // A mid grey shows up both a white and a black pixel written where none should be.
    Fill(0x808080);
    MaskedDraw(canvas_, pic::head(6), pic::head(1), 30, 40, 70, 160);
    const PicId mask = pic::head(1);
    const HBITMAP m = softgdi::SelectedBitmap(library_.source[mask]);
    ASSERT_NE(m, nullptr);
    int changed = 0;
    for (int y = 30; y < 210; ++y)
        for (int x = 20; x < 110; ++x) {
            const int lx = x - 30, ly = y - 40;
            // A pixel counts as figure only where the 68x158 mask is black. Everywhere else,
            // including the 70x160 draw's extra margin, it must keep the grey.
            const bool inFigure = lx >= 0 && lx < 68 && ly >= 0 && ly < 158 && softgdi::Pixel(m, lx, ly) == kBlack;
            if (!inFigure && At(x, y) != 0x808080u) ++changed;
        }
    EXPECT_EQ(changed, 0);
}

TEST(Loading, EveryPictureHasASourceContextOfItsCatalogueSize) {
    // Loads the whole stage on the headless platform at 1024x768, which gives every picture a
    // source context.
    plat::headless::Configure(1024, 768);
    stage::BgForm form;
    form.Load();
    for (PicId id = 0; id < kPictureCount; ++id) {
        ASSERT_NE(form.pictures.source[id], nullptr) << Name(id);
        const HBITMAP bm = softgdi::SelectedBitmap(form.pictures.source[id]);
        ASSERT_NE(bm, nullptr) << Name(id);
        EXPECT_EQ(softgdi::Width(bm), kCatalogue[id].width) << Name(id);
        EXPECT_EQ(softgdi::Height(bm), kCatalogue[id].height) << Name(id);
    }
    // The pictures hold the decoded pixels: the neck's first stored pixel reads back through its context.
    const auto neck = DecodeRle8(plat::AssetBytes(pic::neck(0)), 104, 380, "neck");
    ASSERT_TRUE(neck.ok);
    const HBITMAP nb = softgdi::SelectedBitmap(form.pictures.source[pic::neck(0)]);
    // The two pixel vectors are compared whole, size included.
    EXPECT_EQ(neck.picture.pixels, softgdi::CopyPixels(nb));

    // The program keeps all this to its end; a test gives it back.
    for (PicId id = 0; id < kPictureCount; ++id) {
        DeleteDC(form.pictures.source[id]);
        DeleteObject(form.pictures.image[id]);
    }
    // The stage context goes before its bitmap, and the display context goes last.
    DeleteDC(form.stageDC);
    DeleteObject(form.stageBitmap);
    DeleteDC(form.displayDC);
}

}  // namespace
