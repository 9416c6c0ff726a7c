// The system-button bar's slide: it accelerates from each toggle and stays in 0..-309.
#include "windows/qo_sysbutton.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

TEST(SysButtonSlideTest, OffsetsFollowTheTimeSinceTheToggle) {
    Tqo_SysButton b(5);
    b.ToggleSlide(1000);
    struct Step {
        uint32_t now;
        int32_t offset;
    };
    // Each frame moves by 0.08 px per ms since the toggle, not since the last frame.
    for (const Step& s : {Step{1020, -1}, Step{1100, -9}, Step{1500, -49}, Step{2000, -129}, Step{3000, -289},
                          Step{3020, -309}, Step{9000, -309}}) {
        b.StepSlide(s.now);
        EXPECT_EQ(b.SlideOffset, s.offset) << s.now;
    }
}

TEST(SysButtonSlideTest, ToggleHalfwayReversesWithTheSpeedFromZero) {
    Tqo_SysButton b(0);
    b.ToggleSlide(0);
    b.StepSlide(500);
    b.StepSlide(1000);
    ASSERT_EQ(b.SlideOffset, -120);
    b.ToggleSlide(1000);
    b.StepSlide(1000);
    EXPECT_EQ(b.SlideOffset, -120) << "no time since the toggle: no move";
    b.StepSlide(1020);
    EXPECT_EQ(b.SlideOffset, -118) << "truncated toward zero";
    b.StepSlide(5000);
    EXPECT_EQ(b.SlideOffset, 0);
    EXPECT_EQ(b.Top, 0);
    Tqo_SysButton slide(5);
    EXPECT_EQ(slide.Left, 767);
    EXPECT_EQ(slide.Top, 315);
}

}  // namespace
}  // namespace qc
