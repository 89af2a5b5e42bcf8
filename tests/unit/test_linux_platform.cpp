// The Linux platform's decisions that need no X server: placement, scale, command lines and the lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/instance_lock.h"
#include "platform/x11/geometry.h"
#include "stage/bgform.h"

namespace {

using namespace plat::x11;

// Only "/s", one space, "--window-id" or "-window-id", one space and a number are taken, with
// nothing around them. The number is decimal, so "007" is 7, or hexadecimal after a lowercase "0x"
// with digits of either case. A sign, "0X", an empty hex part, a value above 0xFFFFFFFF or a
// window of zero gives no value.
TEST(PreviewCommandLine, OnlyTheTwoExactFormsWithAWindowNumber) {
    struct Case {
        const char* text;
        std::uint32_t window;  // 0: not a preview command line
    } cases[] = {
        {"/s --window-id 5", 5},
        {"/s -window-id 5", 5},
        {"/s --window-id 0x1a00007", 0x1a00007},
        {"/s -window-id 0xABCdef", 0xabcdef},
        {"/s --window-id 4294967295", 0xFFFFFFFFu},
        {"/s --window-id 0xffffffff", 0xFFFFFFFFu},
        {"/s --window-id 007", 7},
        {"/s --window-id", 0},
        {"/s --window-id ", 0},
        {"/s --window-id 0x", 0},
        {"/S --window-id 5", 0},
        {"/c --window-id 5", 0},
        {"/s  --window-id 5", 0},
        {"/s --window-id  5", 0},
        {"/s --window-id 5 ", 0},
        {" /s --window-id 5", 0},
        {"/s --window-id 5 6", 0},
        {"/s --window-id abc", 0},
        {"/s --window-id 5x", 0},
        {"/s --window-id -5", 0},
        {"/s --window-id +5", 0},
        {"/s --window-id 0X5", 0},
        {"/s --window-id=5", 0},
        {"/s ---window-id 5", 0},
        {"/s --windowid 5", 0},
        {"/s --window-id 4294967296", 0},
        {"/s --window-id 0x100000000", 0},
        {"/s --window-id 99999999999999999999999", 0},
        {"/s --window-id 0", 0},
        {"/s --window-id 0x0", 0},
        {"/s", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const auto got = PreviewWindow(c.text);
        if (c.window == 0)
            EXPECT_FALSE(got.has_value()) << '"' << c.text << '"';
        else
            EXPECT_EQ(got.value_or(0), c.window) << '"' << c.text << '"';
    }
}

// Boxes are x, y, width and height. The screen is the monitor flagged primary, else the first
// listed, else the whole root. The logical size is the screen divided by the factor: 3840 by 2160
// at factor 2 gives 1920 by 1080 and scale 2/1.
TEST(Placement, OwnWindowCoversTheRootWithTheStageOnThePrimaryMonitor) {
    const std::vector<Monitor> two = {{{0, 0, 1024, 768}, false}, {{1024, 0, 1280, 1024}, true}};
    const Placement p = PlaceOnRoot(2304, 1024, two, 1);
    EXPECT_EQ(p.cover, (Box{0, 0, 2304, 1024}));
    EXPECT_EQ(p.screen, (Box{1024, 0, 1280, 1024}));
    EXPECT_EQ(p.scale, (Scale{1, 1}));
    EXPECT_EQ(p.logicalWidth, 1280);
    EXPECT_EQ(p.logicalHeight, 1024);

    const std::vector<Monitor> noPrimary = {{{0, 0, 800, 600}, false}, {{800, 0, 1024, 768}, false}};
    EXPECT_EQ(PlaceOnRoot(1824, 768, noPrimary, 1).screen, (Box{0, 0, 800, 600})) << "the first monitor";
    EXPECT_EQ(PlaceOnRoot(803, 603, {}, 1).screen, (Box{0, 0, 803, 603})) << "no monitors: the root";

    const Placement hi = PlaceOnRoot(3840, 2160, {}, 2);
    EXPECT_EQ(hi.scale, (Scale{2, 1}));
    EXPECT_EQ(hi.logicalWidth, 1920);
    EXPECT_EQ(hi.logicalHeight, 1080);
}

// A window at least 640 by 480 times the factor keeps the factor as its scale. A smaller one takes
// the tighter of width/640 and height/480 as an unreduced fraction, and its logical size is the
// window divided by it. For 400 by 240 the height wins, 240/480, so the width is 400 * 480 / 240 =
// 800. For 1000 by 800 at factor 2, which falls short of 1280 by 960, the scale is 1000/640 and
// the height is 800 * 640 / 1000 = 512.
TEST(Placement, AGivenWindowSmallerThanTheStageShowsAllOfItScaledDown) {
    struct Case {
        int w, h, factor;
        Scale scale;
        int logicalW, logicalH;
    } cases[] = {
        {1024, 768, 1, {1, 1}, 1024, 768},
        {640, 480, 1, {1, 1}, 640, 480},
        {320, 240, 1, {320, 640}, 640, 480},
        {400, 240, 1, {240, 480}, 800, 480},  // height decides; wider than the stage
        {320, 400, 1, {320, 640}, 640, 800},
        {639, 480, 1, {639, 640}, 640, 480},
        {3840, 2160, 2, {2, 1}, 1920, 1080},
        {1000, 800, 2, {1000, 640}, 640, 512},  // too small at 2x: fit instead
        {1, 1, 1, {1, 640}, 640, 640},
    };
    for (const Case& c : cases) {
        const Placement p = PlaceInWindow(c.w, c.h, c.factor);
        EXPECT_EQ(p.cover, (Box{0, 0, c.w, c.h}));
        EXPECT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(p.logicalWidth, c.logicalW) << c.w << "x" << c.h;
        EXPECT_EQ(p.logicalHeight, c.logicalH) << c.w << "x" << c.h;
        // The whole stage lies inside the window wherever the program places it.
        for (int a = 0; a <= 2; ++a) {
            const Point at = StageOffset(a, p.logicalWidth, p.logicalHeight);
            // Windows big enough for the stage are skipped; a fitted window must hold all of the
            // stage once it is mapped to screen pixels.
            if (c.w >= 640 * c.factor && c.h >= 480 * c.factor) continue;
            EXPECT_GE(ToScreen(at.x, p.scale), 0);
            EXPECT_LE(ToScreen(at.x + 640, p.scale), c.w) << c.w << "x" << c.h << " alignment " << a;
            EXPECT_LE(ToScreen(at.y + 480, p.scale), c.h);
        }
    }
}

// Every screen pixel from ToScreen(v) up to ToScreen(v + 1) must map back to v, negative v
// included. When the scale enlarges, each program pixel spans exactly num/den screen pixels, three
// at 3/1. When it shrinks, a program pixel may get none, and the inner loop is then empty.
TEST(Placement, ScreenAndProgramPixelsMapBothWays) {
    for (Scale s : {Scale{1, 1}, Scale{2, 1}, Scale{3, 1}, Scale{1, 2}, Scale{320, 640}, Scale{639, 640}, Scale{240, 480}})
        for (int v = -50; v <= 700; ++v) {
            const auto first = ToScreen(v, s), next = ToScreen(v + 1, s);
            for (auto p = first; p < next; ++p) ASSERT_EQ(ToProgram(p, s), v) << s.num << "/" << s.den << " at " << v;
            if (s.num >= s.den) {
                ASSERT_EQ(next - first, s.num / s.den);
            }
        }
}

// The sizes sit just around 640 and 480, include odd ones whose halves truncate, and go far below
// the stage.
TEST(Placement, StageOffsetIsTheStagesOwnRule) {
    for (int w : {1, 512, 639, 640, 641, 642, 800, 801, 803, 1024, 1920, 3840})
        for (int h : {1, 384, 479, 480, 481, 600, 601, 603, 768, 1080})
            for (std::int16_t a = 0; a <= 2; ++a) {
                const stage::Offset want = stage::PresentationOffset(a, w, h);
                EXPECT_EQ(StageOffset(a, w, h), (Point{want.x, want.y})) << w << "x" << h << " " << a;
            }
}

// MoveStage gets only the old offset and both sizes, not the alignment, so it must tell the
// alignment from where the stage sat. Its result must then equal the offset that alignment gets on
// the new size.
TEST(Placement, AStageMovesWithItsAlignmentWhenTheScreenChanges) {
    for (int a = 0; a <= 2; ++a)
        for (auto [fw, fh, tw, th] : {std::array{1024, 768, 800, 600}, std::array{800, 600, 1920, 1080},
                                      std::array{803, 603, 640, 480}}) {
            EXPECT_EQ(MoveStage(StageOffset(a, fw, fh), fw, fh, tw, th), StageOffset(a, tw, th))
                << fw << "x" << fh << " -> " << tw << "x" << th << " alignment " << a;
        }
    // On a screen 640 wide every alignment gives x = 0: the centre is taken.
    EXPECT_EQ(MoveStage({0, 0}, 640, 480, 1024, 768), StageOffset(1, 1024, 768));
}

TEST(DesktopScale, GdkScaleThenXftDpi) {
    struct Case {
        const char* gdk;
        const char* resources;
        int factor;
    } cases[] = {
        {nullptr, nullptr, 1},
        {nullptr, "Xft.dpi:\t96\n", 1},
        {nullptr, "Xft.dpi:\t144\n", 1},
        {nullptr, "Xft.dpi:\t192\n", 2},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t288\nXft.hinting:\t1\n", 3},
        {nullptr, "Xft.dpi: 191.9", 1},
        {nullptr, "Xft.dpix:\t192\n", 1},
        {nullptr, "*dpi:\t192\n", 1},
        {nullptr, "Xft.dpi:\tlots\n", 1},
        {nullptr, "Xft.dpi:\t-192\n", 1},
        {nullptr, "Xft.dpi:\t100000\n", 8},
        {"2", nullptr, 2},
        {"2", "Xft.dpi:\t96\n", 2},
        {"1", "Xft.dpi:\t192\n", 1},
        {"0", "Xft.dpi:\t192\n", 2},
        {"12", "Xft.dpi:\t96\n", 1},
        {"1.5", nullptr, 1},
        {"", "Xft.dpi:\t192\n", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopFactor(c.gdk, c.resources), c.factor)
            << (c.gdk ? c.gdk : "(unset)") << " / " << (c.resources ? c.resources : "(none)");
}

// The parts must cover each pixel of a that lies outside b exactly once, and nothing else. Every
// pixel of a grid holding both boxes is counted over the parts, with b apart from a, inside it,
// over all of it, equal to it and across its edges.
TEST(Boxes, SubtractLeavesExactlyThePartsOutside) {
    const Box a{10, 20, 100, 80};
    for (Box b : {Box{0, 0, 5, 5}, Box{30, 40, 20, 10}, Box{0, 0, 200, 200}, Box{50, 10, 100, 30}, Box{10, 20, 100, 80},
                  Box{-5, 50, 30, 100}}) {
        const Boxes parts = Subtract(a, b);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 130; ++x) {
                int in = 0;
                for (int i = 0; i < parts.count; ++i) in += !Intersect(parts.box[i], {x, y, 1, 1}).Empty();
                const bool inA = !Intersect(a, {x, y, 1, 1}).Empty(), inB = !Intersect(b, {x, y, 1, 1}).Empty();
                ASSERT_EQ(in, inA && !inB ? 1 : 0) << x << "," << y;
            }
    }
}

// Changed rows join one band when at most gap unchanged rows lie between them. Rows 2 and 6 have
// three between, so they give one box at (1, 2), 5 wide and 5 high; rows 2 and 7 part. A band's
// width spans only the changes in the rows it looks at.
TEST(Boxes, ChangedBandsCoverEveryDifferenceAndNoFarRows) {
    // A 7x20 image (row length 9, past the width ignored), 1 or 4 bytes a pixel; changes at (x, y); where
    // `maybe` lists rows, only those are looked at.
    struct Case {
        const char* what;
        int pixelBytes;
        std::vector<std::pair<int, int>> changes;
        std::vector<Box> bands;
        std::vector<int> maybe = {};
    };
    const std::vector<Case> cases = {
        {"equal", 1, {}, {}},
        {"past the width", 1, {{7, 3}, {8, 4}}, {}},
        {"one pixel", 1, {{3, 2}}, {{3, 2, 1, 1}}},
        {"one pixel, 4 bytes", 4, {{3, 2}}, {{3, 2, 1, 1}}},
        {"rows within the gap join", 1, {{1, 2}, {5, 6}}, {{1, 2, 5, 5}}},
        {"rows beyond the gap part", 1, {{1, 2}, {5, 7}}, {{1, 2, 1, 1}, {5, 7, 1, 1}}},
        {"first and last pixel", 1, {{0, 0}, {6, 19}}, {{0, 0, 1, 1}, {6, 19, 1, 1}}},
        {"a full row", 4, {{0, 10}, {6, 10}}, {{0, 10, 7, 1}}},
        {"rows left out are not looked at", 1, {{1, 2}, {5, 4}, {2, 6}}, {{2, 6, 1, 1}}, {6, 7}},
        {"a band's width comes from its rows looked at", 4, {{0, 2}, {6, 3}, {3, 4}}, {{0, 2, 4, 3}}, {2, 4}},
    };
    constexpr int w = 7, h = 20, stride = 9, gap = 3;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> before(std::size_t(w) * h * c.pixelBytes, 0x10);
        std::vector<std::uint8_t> after(std::size_t(stride) * h * c.pixelBytes, 0x10);
        // The change lands in the middle byte of its pixel, byte 2 of four, so a check of the
        // first byte alone would miss it.
        for (const auto& [x, y] : c.changes) after[(std::size_t(y) * stride + x) * c.pixelBytes + c.pixelBytes / 2] = 0x11;
        std::vector<std::uint8_t> maybe(h, c.maybe.empty() ? 1 : 0);
        for (int y : c.maybe) maybe[std::size_t(y)] = 1;
        EXPECT_EQ(ChangedBands(before.data(), after.data(), std::size_t(stride) * c.pixelBytes, w, h, c.pixelBytes, gap,
                               maybe.data()),
                  c.bands)
            << c.what;
        // With no row flags passed, the result must be the same as with every row flagged.
        if (c.maybe.empty()) {
            EXPECT_EQ(ChangedBands(before.data(), after.data(), std::size_t(stride) * c.pixelBytes, w, h, c.pixelBytes, gap),
                      c.bands)
                << c.what << ", every row";
        }
    }
}

// Everything up to the display number is kept, and a screen number after it is dropped. So ":0",
// ":0.0" and ":0.1" share one lock, while dots in the host or path stay. Each ':' and '/' becomes
// '_', so the name holds no slash.
TEST(InstanceLock, OneFilePerDisplay) {
    using plat::linux_process::LockFileName;
    EXPECT_EQ(LockFileName(":0"), "yokai1-_0.lock");
    EXPECT_EQ(LockFileName(":0.0"), "yokai1-_0.lock");
    EXPECT_EQ(LockFileName(":0.1"), "yokai1-_0.lock");
    EXPECT_EQ(LockFileName(":1"), "yokai1-_1.lock");
    EXPECT_EQ(LockFileName("localhost:10.0"), "yokai1-localhost_10.lock");
    EXPECT_EQ(LockFileName("host.example.org:0"), "yokai1-host.example.org_0.lock");
    EXPECT_EQ(LockFileName("/tmp/launch-x/org.xquartz:0"), "yokai1-_tmp_launch-x_org.xquartz_0.lock");
    EXPECT_EQ(LockFileName("../../etc/x:0"), "yokai1-.._.._etc_x_0.lock");
    EXPECT_EQ(LockFileName(""), "yokai1-.lock");
}

// Each test gets a fresh directory from mkdtemp, and TearDown removes it with everything inside.
class LockFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/yokai-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string root;
};

// A second TakeLock on a path already taken reports heldByAnother, even from this process, while
// another path is unaffected. A missing directory gives failed and names the path on stderr. A
// symbolic link at the lock path gives failed without creating its target.
TEST_F(LockFiles, HeldOncePerPathAndReportedWhenItCannotBeTaken) {
    using plat::linux_process::LockResult;
    using plat::linux_process::TakeLock;
    EXPECT_EQ(TakeLock(root + "/yokai1-_0.lock"), LockResult::taken);
    EXPECT_EQ(TakeLock(root + "/yokai1-_0.lock"), LockResult::heldByAnother);
    EXPECT_EQ(TakeLock(root + "/yokai1-_1.lock"), LockResult::taken) << "another display is not blocked";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TakeLock(root + "/missing/yokai1-_0.lock"), LockResult::failed);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("missing/yokai1-_0.lock"), std::string::npos);
    std::filesystem::create_symlink(root + "/elsewhere", root + "/yokai1-_2.lock");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TakeLock(root + "/yokai1-_2.lock"), LockResult::failed) << "a link is not followed";
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_FALSE(std::filesystem::exists(root + "/elsewhere"));
}

// The runtime directory is used only when it is absolute and mode 0700. Otherwise, unset included,
// tmp/yokai1-<effective uid> is made with mode 0700 and used again on later calls. If that
// fallback exists with wider permissions, the result is empty and stderr names it.
TEST_F(LockFiles, OnlyAPrivateDirectoryHoldsTheLock) {
    using plat::linux_process::LockDirectory;
    const std::string runtime = root + "/runtime", tmp = root + "/tmp";
    mkdir(runtime.c_str(), 0700);
    mkdir(tmp.c_str(), 0777);
    const std::string fallback = tmp + "/yokai1-" + std::to_string(geteuid());
    EXPECT_EQ(LockDirectory(runtime.c_str(), tmp.c_str()), runtime);

    chmod(runtime.c_str(), 0755);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LockDirectory(runtime.c_str(), tmp.c_str()), fallback) << "a runtime directory others can read";
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    struct stat st {};
    ASSERT_EQ(stat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(LockDirectory(nullptr, tmp.c_str()), fallback) << "unset: the same fallback";
    EXPECT_EQ(LockDirectory("relative/dir", tmp.c_str()), fallback);

    // Someone else's idea of our fallback: no lock at all, and a word about it.
    chmod(fallback.c_str(), 0777);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LockDirectory(nullptr, tmp.c_str()), "");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(fallback), std::string::npos);
}

}  // namespace
