/*
 * Checks how startup turns the argument text into a course and what Main then shows, on the
 * headless platform. The table test feeds each text straight to ChooseCourse. The MainTest fixture
 * sizes the headless screen to 800 by 600 and clears the previous-instance flag around each test.
 * RunMain then sets the argument text and calls Main, and the tests inspect ShownForm and
 * ShownDialog. The last test reads fields of the about dialog's design, converting its twip sizes
 * to pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "stage/bgform.h"
#include "startup/main.h"
#include "startup/setform.h"

namespace {

using startup::Course;

// One row of the table: an argument text and the course ChooseCourse must return for exactly that
// text.
struct CourseCase {
    const char* text;
    Course course;
};

// The argument text is compared whole: only four exact switches are accepted.
const CourseCase kCourses[] = {
    {"/S", Course::animation},  {"/s", Course::animation},    {"/C", Course::dialog},   {"/c", Course::dialog},
    {"", Course::end},          {"/p 1234", Course::end},     {"/a 1234", Course::end}, {"/c:1234", Course::end},
    {"/s ", Course::end},       {" /s", Course::end},         {"s", Course::end},       {"-s", Course::end},
    {"/ss", Course::end},       {"／ｓ", Course::end},        {"/S /S", Course::end},   {"/P", Course::end},
    {"/C 1234", Course::end},   {"/s\t", Course::end},        {"//s", Course::end},     {"/c ", Course::end},
};

TEST(Startup, CourseTable) {
    // The failure message quotes the text, so the failing row can be found among the twenty.
    for (const CourseCase& c : kCourses)
        EXPECT_EQ(startup::ChooseCourse(c.text), c.course) << "argument text \"" << c.text << "\"";
}

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::Configure(800, 600);
        plat::headless::SetPrevInstance(false);
    }
    // Clearing the flag again keeps SecondInstanceEndsWhateverItsSwitch, which sets it, from
    // leaking into later tests.
    void TearDown() override { plat::headless::SetPrevInstance(false); }

    // Runs Main; true when it ended the program.
    static bool RunMain(const std::string& text) {
        // The text must be set before Main runs, because Main reads it.
        plat::headless::SetArgumentText(text);
        try {
            startup::Main();
        } catch (const plat::headless::ProgramEnded&) {
            // The headless platform reports the end of the program by throwing ProgramEnded. A
            // normal return from Main means a window was left showing.
            return true;
        }
        return false;
    }
};

TEST_F(MainTest, AnimationSwitchShowsTheStageWindow) {
    EXPECT_FALSE(RunMain("/s"));
    ASSERT_NE(plat::headless::ShownForm(), nullptr);
    EXPECT_NE(dynamic_cast<stage::BgForm*>(plat::headless::ShownForm()), nullptr);
    EXPECT_EQ(plat::headless::ShownDialog(), nullptr);
}

TEST_F(MainTest, DialogSwitchShowsTheAboutDialog) {
    EXPECT_FALSE(RunMain("/C"));
    // The dialog is compared by address, so Main must show the very object SetformDesign returns,
    // not a copy.
    EXPECT_EQ(plat::headless::ShownDialog(), &startup::SetformDesign());
    EXPECT_NE(dynamic_cast<startup::SetForm*>(plat::headless::ShownForm()), nullptr);
}

TEST_F(MainTest, OtherTextEndsWithNothingShown) {
    EXPECT_TRUE(RunMain("/p 1234"));
    EXPECT_EQ(plat::headless::ShownForm(), nullptr);
}

TEST_F(MainTest, SecondInstanceEndsWhateverItsSwitch) {
    // The flag is set before the loop, so even the four switches the table accepts must end the
    // program.
    plat::headless::SetPrevInstance(true);
    for (const char* text : {"/s", "/S", "/c", "/C"}) {
        EXPECT_TRUE(RunMain(text)) << text;
        EXPECT_EQ(plat::headless::ShownForm(), nullptr) << text;
    }
}

TEST(AboutDialog, DesignMatchesTheForm) {
    const plat::DialogDesign& d = startup::SetformDesign();
    EXPECT_EQ(d.caption, "妖怪絵巻スクリーンセーバー");
    // Sizes are held in twips. Integer division means any value from 303 up to just under 304
    // pixels' worth of twips passes.
    EXPECT_EQ(d.width / plat::kTwipsPerPixel, 303);
    EXPECT_EQ(d.height / plat::kTwipsPerPixel, 199);
    EXPECT_EQ(d.left / plat::kTwipsPerPixel, 76);
    EXPECT_EQ(d.top / plat::kTwipsPerPixel, 260);
    EXPECT_EQ(d.labels[0].text, "妖怪絵巻");
    EXPECT_EQ(d.labels[1].text, "スクリーンセーバー");
    EXPECT_EQ(d.labels[1].rgb, 0x8080FFu);
    EXPECT_EQ(d.labels[3].text, "Version 1.1");
    EXPECT_FALSE(d.labels[3].autoSize);
    EXPECT_EQ(d.button.text, "OK");
}

}  // namespace
