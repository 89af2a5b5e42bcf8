// The catalogue: look-up by name, the sizes the scenes read, and the pairing of figures with masks.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "pictures/catalogue.h"

namespace {

using namespace pictures;

// Walks every PicId from 0 to kPictureCount - 1 once. The two sets catch a repeated name or stored
// path. The four per-form counts, 26 + 16 + 17 + 11 = 70, must add up to the whole table. Indexing
// perForm by int(form) relies on each Form value lying in 0 to 3.
TEST(Catalogue, HoldsSeventyPicturesWithDistinctNamesAndPaths) {
    EXPECT_EQ(kCatalogue.size(), 70u);
    std::set<std::string> names, paths;
    int perForm[4] = {};
    for (PicId id = 0; id < kPictureCount; ++id) {
        names.insert(Name(id));
        paths.insert(StoredPath(id));
        // Every entry lands in exactly one form, so a miscounted form shows up here even when the
        // total still matches.
        ++perForm[int(kCatalogue[id].form)];
    }
    EXPECT_EQ(names.size(), 70u);
    EXPECT_EQ(paths.size(), 70u);
    EXPECT_EQ(perForm[int(Form::mekurabe)], 26);
    EXPECT_EQ(perForm[int(Form::aoboze)], 16);
    EXPECT_EQ(perForm[int(Form::rokuroku)], 17);
    EXPECT_EQ(perForm[int(Form::logo)], 11);
}

// Each row names a picture by form, control and index. kNoIndex marks a picture without an index.
// The row also gives the name and inner size that Find's result must carry. ASSERT stops the test
// at the first row that is not found, and the name streamed after it tells which row that was.
TEST(Catalogue, LooksUpByFormControlAndIndex) {
    struct {
        Form form;
        const char* control;
        int index;
        const char* name;
        int w, h;
    } const cases[] = {
        {Form::mekurabe, "back", kNoIndex, "mekurabe.back", 422, 468},
        {Form::mekurabe, "king", 14, "mekurabe.king(14)", 75, 49},
        {Form::mekurabe, "eye1", 0, "mekurabe.eye1(0)", 24, 15},
        {Form::aoboze, "hat", 7, "aoboze.hat(7)", 122, 57},
        {Form::aoboze, "logo", kNoIndex, "aoboze.logo", 50, 120},
        {Form::rokuroku, "neck", 0, "rokuroku.neck(0)", 104, 380},
        {Form::rokuroku, "head", 10, "rokuroku.head(10)", 138, 100},
        {Form::rokuroku, "head", 15, "rokuroku.head(15)", 68, 158},
        {Form::logo, "logob", 3, "logo.logob(3)", 140, 160},
        {Form::logo, "credit", kNoIndex, "logo.credit", 169, 29},
    };
    for (const auto& c : cases) {
        const auto id = Find(c.form, c.control, c.index);
        ASSERT_TRUE(id.has_value()) << c.name;
        // The name joins form and control, then adds the index in brackets only when there is one:
        // mekurabe.back, but mekurabe.king(14).
        EXPECT_EQ(Name(*id), c.name);
        EXPECT_EQ(InnerSize(*id).w, c.w) << c.name;
        EXPECT_EQ(InnerSize(*id).h, c.h) << c.name;
    }
    // The name `logo` is a form and a picture of the three figure forms, never of the logo form.
    EXPECT_FALSE(Find(Form::logo, "logo").has_value());
    // King has no index 20 in the mekurabe form. Back carries no index, so asking for index 0
    // misses it. King is not an aoboze control at all.
    EXPECT_FALSE(Find(Form::mekurabe, "king", 20).has_value());
    EXPECT_FALSE(Find(Form::mekurabe, "back", 0).has_value());
    EXPECT_FALSE(Find(Form::aoboze, "king", 0).has_value());
}

// Collects the long-neck head indexes from the table itself. It then checks that pic::head(i)
// lands on the entry with index i, so the gaps at 7, 9 and 11 shift no later id.
TEST(Catalogue, HeadHasNoSevenNineOrEleven) {
    std::set<int> indexes;
    for (const PictureInfo& p : kCatalogue)
        if (p.form == Form::rokuroku && p.control == "head") indexes.insert(p.index);
    EXPECT_EQ(indexes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15}));
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15}) EXPECT_EQ(kCatalogue[pic::head(i)].index, i);
}

// Outer size is 2 larger than inner in each dimension for both pictures. Neck(0) goes from 104x380
// to 106x382, and eye1(0) from 24x15 to 26x17.
TEST(Catalogue, InnerAndOuterSizes) {
    EXPECT_EQ(InnerSize(pic::neck(0)).w, 104);
    EXPECT_EQ(InnerSize(pic::neck(0)).h, 380);
    EXPECT_EQ(OuterSize(pic::neck(0)).w, 106);
    EXPECT_EQ(OuterSize(pic::neck(0)).h, 382);
    EXPECT_EQ(InnerSize(pic::eye1(0)).w, 24);
    EXPECT_EQ(InnerSize(pic::eye1(0)).h, 15);
    EXPECT_EQ(OuterSize(pic::eye1(0)).w, 26);
    EXPECT_EQ(OuterSize(pic::eye1(0)).h, 17);
}

// Any entry that is not a figure must carry kNoMask. Each figure must point at a valid mask entry
// of the same form, control and size, with 2 greys, and the figure's own index must be even.
TEST(Catalogue, TwentyEightFigureMaskPairsOfEqualSize) {
    int pairs = 0;
    for (PicId id = 0; id < kPictureCount; ++id) {
        const PictureInfo& p = kCatalogue[id];
        if (p.role != Role::figure) {
            EXPECT_EQ(p.mask, kNoMask) << Name(id);
            continue;
        }
        ++pairs;
        ASSERT_TRUE(Valid(p.mask)) << Name(id);
        const PictureInfo& m = kCatalogue[p.mask];
        EXPECT_EQ(m.role, Role::mask) << Name(id);
        EXPECT_EQ(m.form, p.form) << Name(id);
        EXPECT_EQ(m.control, p.control) << Name(id);
        EXPECT_EQ(p.index % 2, 0) << Name(id);
        // Width and height are compared as one pair, in a single check.
        EXPECT_EQ(std::tie(m.width, m.height), std::tie(p.width, p.height)) << Name(id);
        EXPECT_EQ(m.greys, 2) << Name(id);
        // The next index, but for the shaded heads, which share the masks of heads 0, 2 and 4.
        const int wantMask = (p.control == "head" && (p.index == 6 || p.index == 8 || p.index == 10))
                                 ? p.index - 5
                                 : p.index + 1;
        // For example, head(6) is shaded, so 6 - 5 = 1 and it must point at head(1). An unshaded
        // figure such as head(12) points at head(13).
        EXPECT_EQ(m.index, wantMask) << Name(id);
    }
    // Checks 28 figures in all. The three shared masks are then checked again, directly by id.
    EXPECT_EQ(pairs, 28);
    EXPECT_EQ(kCatalogue[pic::head(6)].mask, pic::head(1));
    EXPECT_EQ(kCatalogue[pic::head(8)].mask, pic::head(3));
    EXPECT_EQ(kCatalogue[pic::head(10)].mask, pic::head(5));
}

}  // namespace
