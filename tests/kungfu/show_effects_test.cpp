// The combined-move light (its frames by type, its end or loop, the point a stepping move
// gives it) and the status pop-ups over fighters (which statuses start one, the texts, the
// 17 frames on the clock with separate entries per fighter, what an ended pop-up clears,
// and which pop-up draws its picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "kungfu/uvo_showeffects.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "support/archive_writer.h"
#include "support/kf_table_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

// A picture of `cells` square cells of `size` stacked vertically, two pixels in three lit.
std::string ShowCells(int32_t size, int32_t cells) {
    // Cell n starts at y = size * n, the relation the light test uses to turn Rect.Top back into a
    // frame number.
    const int32_t h = size * cells;
    std::vector<uint8_t> idx(static_cast<size_t>(size * h), 1);
    for (size_t i = 0; i < idx.size(); i += 3) idx[i] = 0;  // keyed pixels keep the packing plausible
    return RlePictureEntry(size, h, {0x0000, 0x0841}, PackRleRows(size, h, idx));
}

// Writes small archives into a temporary data root and puts the manager on a hand-driven clock, so
// time passes by AdvanceMs and not by how fast a test runs.
class ShowEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::filesystem::create_directories(dir_.path() / "dat");
        // One cell of each picture is enough: the later frames' rectangles are clipped.
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu6.mrg", {{"383", ShowCells(180, 1)}}));
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu7.mrg", {{"399", ShowCells(80, 1)}}));
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu9.mrg", {{"048", ShowCells(150, 1)}}));
        // A move drawn at its target from its first page on (kind 98).
        ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF.dat",
                                 {{"120101", BuildKkfEntry(2, 98, {{{KkfPictureSpec{1, 2, 0, "5", 0, 0, 0, 0, 10, 10}}, 1},
                                                                   {{KkfPictureSpec{1, 2, 0, "5", 0, 0, 0, 0, 10, 10}}, 1},
                                                                   {{KkfPictureSpec{1, 2, 0, "5", 0, 0, 0, 0, 10, 10}}, 1}})}}));
        // The archives must already be on disk here, since the manager opens them from the roots
        // set above.
        kf_.OpenArchives(false, nullptr);
        screen_.SetSize(800, 600);
        clock_.AdvanceMs(1000);
    }
    bool ScreenLit() {
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
                if (screen_.PixelAt(x, y) != 0) return true;
        return false;
    }

    // Member order matters: destruction runs upwards, so kf_ goes before the temporary directory
    // its archives live in, and the clock goes last.
    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    TempDir dir_;
    ScopedGlobal<std::string> root_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client_{ClientRoot(), ClientRoot()};
    TVy_KFManager kf_;
    Tqo_PlainPic screen_;
};

TEST_F(ShowEffectsTest, LightPlaysItsFramesThenEndsOrLoops) {
    struct Case {
        uint8_t type;
        Tqo_MrgFile* archive;
        int32_t size, lastFrame;
        bool loops;
    };
    // Type 1 steps through 80-pixel cells up to frame 7, types 0 and 2 through 180-pixel cells up
    // to frame 16; type 2 alone loops.
    const Case cases[] = {
        {1, kf_.KongFuArchives[6].get(), 80, 7, false},
        {0, kf_.KongFuArchives[5].get(), 180, 16, false},
        {2, kf_.KongFuArchives[5].get(), 180, 16, true},
    };
    for (const Case& c : cases) {
        TUVO_CooperateLight light;
        light.Start(c.type, c.archive);
        light.X = 100, light.Y = 100;
        int32_t highest = 0, draws = 0;
        bool wrapped = false;
        // A looping light keeps Draw returning true, so the cap of 200 draws ends that case; at 20
        // ms each they cover 4000 ms, long enough to see it wrap.
        while (draws < 200 && light.Draw(screen_)) {
            // The source rectangle's top gives the frame: 560 / 80 = 7 for type 1, 2880 / 180 = 16
            // for the others.
            const int32_t shown = light.Rect.Top / c.size;
            if (shown < highest) wrapped = true;
            highest = std::max(highest, shown);
            clock_.AdvanceMs(20);
            ++draws;
        }
        EXPECT_EQ(highest, c.lastFrame) << int{c.type};
        EXPECT_EQ(light.Active, c.loops) << int{c.type};
        EXPECT_EQ(wrapped, c.loops) << int{c.type};
    }
    // The archives hold just the first cell, so the lit pixels come from frame 0; later frames are
    // checked by their rectangles alone.
    EXPECT_TRUE(ScreenLit());
}

TEST_F(ShowEffectsTest, PreparedLightWaitsAndAStartedOneFollowsTheMovesTarget) {
    kf_.PrepareCooperateLight(0);
    ASSERT_TRUE(kf_.CooperateLight);
    EXPECT_FALSE(kf_.CooperateLight->Active);
    kf_.DrawCooperateLight(screen_);
    EXPECT_FALSE(ScreenLit());
    kf_.StartCooperateLight(0);
    int32_t code = 0;
    const int32_t slot = kf_.StartMoveAnimation(120101, code, 0, 0);
    // The light must take the second pair, 333 and 222, not 10 and 20. The move is drawn at its
    // target from its first page, so one step is enough.
    kf_.StepMoveAnimationInto(nullptr, 10, 20, 333, 222, slot);
    EXPECT_EQ(kf_.CooperateLight->X, 333);
    EXPECT_EQ(kf_.CooperateLight->Y, 222);
}

TEST_F(ShowEffectsTest, PopupTexts) {
    struct Case {
        int32_t mode;
        uint8_t a, b, c;
        ByteString text;
    };
    // The mode selects the status byte: mode 2 goes by a, mode 3 by c. So 34 has no text in mode 2
    // but has one in mode 3.
    const Case cases[] = {
        {2, 17, 0, 0, "乾坤大挪移"}, {2, 35, 18, 0, "沾衣十八跌"}, {2, 59, 0, 0, "先天一阳功"},
        {2, 60, 0, 0, "东风绝技"},   {2, 62, 0, 0, "摄心术"},     {2, 34, 0, 0, ""},
        {3, 0, 0, 34, "太玄经"},     {3, 0, 0, 43, "逆行经脉"},   {3, 0, 0, 73, "真.九阴真经"},
        {3, 0, 0, 44, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUVO_PureShow::PopupText(c.mode, c.a, c.b, c.c), c.text) << int{c.a} << "/" << int{c.c};
}

TEST_F(ShowEffectsTest, PopupRunsSeventeenFramesPerFighterThenClearsItsStatus) {
    int32_t code = 0;
    kf_.StartMoveAnimation(120101, code, 0, 0);
    TUVO_PureShow* show = kf_.PureShowObject();
    ASSERT_NE(show, nullptr);
    uint8_t a1 = 35, b1 = 18, c1 = 0, a2 = 17, b2 = 0, c2 = 0, a3 = 20, b3 = 0, c3 = 0;
    // The first field tells the fighters apart; through the pointers DrawStatus clears the status
    // bytes, which is how the loop below sees the pop-up end.
    const PureShowStatus one{11, &a1, &b1, &c1}, two{22, &a2, &b2, &c2}, three{33, &a3, &b3, &c3};
    int frames = 0;
    while (a1 != 0 && frames < 100) {
        show->DrawStatus(2, 400, 300, one, &screen_);
        // Five draws are too few to finish, so this entry must outlive the end of fighter 11's,
        // with its status 17 untouched.
        if (frames < 5) show->DrawStatus(2, 200, 300, two, &screen_);
        show->DrawStatus(2, 600, 300, three, &screen_);
        clock_.AdvanceMs(20);
        ++frames;
    }
    // A lower bound, because frames follow the clock and a 20 ms step need not bring a new one.
    EXPECT_GE(frames, 17);
    EXPECT_EQ(a1, 0);
    EXPECT_EQ(b1, 0);
    EXPECT_FALSE(show->IsRegistered(11));
    EXPECT_TRUE(show->IsRegistered(22)) << "its own entry keeps its count";
    EXPECT_EQ(a2, 17);
    EXPECT_FALSE(show->IsRegistered(33)) << "status 20 starts no pop-up";
    EXPECT_TRUE(ScreenLit());
}

TEST_F(ShowEffectsTest, InnerForcePopupDrawsThePictureOnlyForReversedMeridians) {
    int32_t code = 0;
    kf_.StartMoveAnimation(120101, code, 0, 0);
    // 73 goes first, so its blank-screen check cannot be upset by the picture that 43 draws.
    for (const uint8_t status : {uint8_t{73}, uint8_t{43}}) {
        screen_.SetSize(800, 600);
        uint8_t a = 0, b = 5, c = status;
        kf_.PureShowObject()->DrawStatus(3, 400, 300, PureShowStatus{7, &a, &b, &c}, &screen_);
        EXPECT_EQ(ScreenLit(), status == 43) << int{status};
        // The picture check rests on the first draw; these draws let the pop-up run out, within
        // 800 ms. b starts at 5 to show that it is cleared along with c.
        for (int i = 0; i < 40 && c != 0; ++i) {
            clock_.AdvanceMs(20);
            kf_.PureShowObject()->DrawStatus(3, 400, 300, PureShowStatus{7, &a, &b, &c}, &screen_);
        }
        EXPECT_EQ(c, 0);
        EXPECT_EQ(b, 0);
    }
    kf_.ReleasePureShow();
    EXPECT_EQ(kf_.PureShowObject(), nullptr);
}

}  // namespace
}  // namespace qc::test
