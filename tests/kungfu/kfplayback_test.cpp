// Move-animation playback: page timing under the speed factor, the pages an animation
// shows in its opening and travelling phases, the paths of the travelling kinds, the side
// points, the page guards, and where a page's pictures land on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "kungfu/qo_cachepictures.h"
#include "kungfu/vy_kfhandle.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "support/scripted_cache_pictures.h"
#include "support/picture_writer.h"

namespace qc::test {
namespace {

// An animation of `last` + 1 pages, each with one 10 x 10 picture record of picture 0.
void Fill(TVy_KFHandle& h, uint8_t kind, int32_t last, uint8_t opening, int16_t delay = 15) {
    h.File.PathKind = kind;
    h.File.LastPage = last;
    h.File.FrameDelay = delay;
    h.WorkingDelay = delay;
    h.OpeningPage = opening;
    h.File.Pages.assign(static_cast<std::size_t>(std::max(last, 0) + 1), TPageData{});
    for (TPageData& p : h.File.Pages) {
        KfPictureRecord r;
        r.Name = "5";
        r.Right = 10;
        r.Bottom = 10;
        p.Pictures.push_back(r);
    }
    h.Pictures.push_back(CachePictureRef{5, nullptr, 0, 0, 10});
}

std::vector<std::pair<int32_t, int32_t>> Points(const TVy_KFHandle& h) {
    std::vector<std::pair<int32_t, int32_t>> v;
    for (std::size_t i = 0; i < h.PathX.size(); ++i) v.emplace_back(h.PathX[i], h.PathY[i]);
    return v;
}

class KfPlaybackTest : public ::testing::Test {
protected:
    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
};

TEST_F(KfPlaybackTest, PagesWaitForTheSpeedFactorTimesTheDelay) {
    // Factor 10, delay 15: opening pages wait 30 ms, later pages |15 - 20| = 5 ms.
    TVy_KFHandle h;
    Fill(h, 0, 10, 1);
    clock_.AdvanceMs(1000);
    h.AdvanceFrame(10);
    clock_.AdvanceMs(29);
    h.AdvanceFrame(10);
    EXPECT_EQ(h.CurrentPage, 0);
    clock_.AdvanceMs(1);
    h.AdvanceFrame(10);
    EXPECT_EQ(h.CurrentPage, 1);
    h.Opening = false;
    // The next interval begins with the first call after an advance.
    h.AdvanceFrame(10);
    clock_.AdvanceMs(4);
    h.AdvanceFrame(10);
    EXPECT_EQ(h.CurrentPage, 1);
    clock_.AdvanceMs(1);
    h.AdvanceFrame(10);
    EXPECT_EQ(h.CurrentPage, 2);

    // Factor 0: a page per call without the clock moving, opening or not.
    TVy_KFHandle g;
    Fill(g, 0, 10, 1);
    for (int i = 1; i <= 4; ++i) {
        g.Opening = i <= 2;
        g.AdvanceFrame(0);
        EXPECT_EQ(g.CurrentPage, i);
    }
}

TEST_F(KfPlaybackTest, OpeningPagesAtTheAttackerThenTheLaterPagesTravelAndTheLastNeverShows) {
    // P = 5, opening page 2, kind 1 toward a target 300 px away (6 path points).
    TVy_KFHandle h;
    Fill(h, 1, 5, 2);
    KfStepContext ctx;
    ctx.SpeedFactor = 0;
    std::vector<int32_t> pages;
    std::vector<int32_t> positions;
    bool done = false;
    int guard = 0;
    while (!done && ++guard < 100) {
        pages.push_back(h.CurrentPage);
        positions.push_back(h.CurrentPage <= h.OpeningPage ? -1 : h.PathPos);
        done = h.Step(100, 200, 400, 200, ctx);
    }
    ASSERT_TRUE(done);
    const std::vector<int32_t> want{0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4};
    EXPECT_EQ(pages, want);
    EXPECT_EQ(positions, (std::vector<int32_t>{-1, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(h.PathX.size(), 6u);
    EXPECT_TRUE(h.Opening);
    EXPECT_TRUE(h.PathPending);
}

TEST_F(KfPlaybackTest, PathsOfTheTravellingKinds) {
    struct Case {
        uint8_t kind;
        int32_t tx, ty;
        bool emptied;
        std::vector<std::pair<int32_t, int32_t>> want;
    };
    const std::vector<Case> cases{
        // Straight, 300 px: step count 4, s + 2 points; the last ones overshoot and turn.
        {1, 300, 0, false, {{70, 0}, {140, 0}, {210, 0}, {280, 0}, {350, 0}, {280, 0}}},
        // Four mirrored copies toward (140, 0): step count 8, s + 4 points.
        {3, 140, 0, false,
         {{70, 0}, {70, 0}, {-70, 0}, {-70, 0}, {140, 0}, {140, 0}, {-140, 0}, {-140, 0},
          {140, 0}, {140, 0}, {-140, 0}, {-140, 0}}},
        // Kind 5: 8 path points, then 2 x 2 side points after the first four, spacing
        // (140 + 150) / (8 / 2) = 72.
        {5, 140, 0, false,
         {{70, 0}, {70, 0}, {-70, 0}, {-70, 0}, {0, -72}, {0, 72}, {0, -144}, {0, 144},
          {140, 0}, {140, 0}, {-140, 0}, {-140, 0}}},
        // The emptied path keeps one point and no side points (no spacing to divide by).
        {5, 140, 0, true, {{70, 0}}},
        // A short straight kind-2 path: step count 0 still gives one point, a full step on.
        {2, 30, 0, false, {{70, 0}}},
    };
    for (const Case& c : cases) {
        TVy_KFHandle h;
        Fill(h, c.kind, 5, 0);
        h.StartX = 10;
        h.StartY = 20;
        h.BuildPath(10 + c.tx, 20 + c.ty, c.emptied);
        EXPECT_EQ(Points(h), c.want) << "kind " << int(c.kind) << " to " << c.tx;
        EXPECT_FALSE(h.PathPending);
    }
}

TEST_F(KfPlaybackTest, PagesStayInsideTheListWhenTheDataLeavesNoTravellingPages) {
    // P = 0: every advance reports done and the page stays 0; opening page 4 of P = 4:
    // the page after the wrap stays the last one.
    struct Case {
        int32_t last;
        uint8_t opening;
    };
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{3, 9}}) {
        TVy_KFHandle h;
        Fill(h, 1, c.last, c.opening);
        KfStepContext ctx;
        ctx.SpeedFactor = 0;
        for (int i = 0; i < 20; ++i) {
            h.Step(0, 0, 300, 0, ctx);
            ASSERT_GE(h.CurrentPage, 0);
            ASSERT_LE(h.CurrentPage, std::max(c.last, 0)) << "P " << c.last << " opening " << int(c.opening);
        }
    }
}

TEST_F(KfPlaybackTest, SpeedFactorFromTheActingCharactersSpeedEntry) {
    TVy_KFManager kf;
    kf.CurrentAttackerId = 7;
    const std::vector<std::pair<uint16_t, int32_t>> table{{0, 10}, {19, 10}, {20, 9}, {59, 8}, {60, 6},
                                                          {99, 4}, {100, 2}, {300, 0}, {600, 0}};
    for (const auto& [value, factor] : table) {
        kf.SpeedList = {{5, 3004, 0}, {7, 3001, 0}, {7, 3004, value}};
        kf.SpeedFactor = 3;
        kf.SetMoveSpeedFactor(7);
        EXPECT_EQ(kf.SpeedFactor, factor) << value;
    }
    kf.SpeedList = {{7, 3004, 601}};
    kf.SpeedFactor = 3;
    kf.SetMoveSpeedFactor(7);
    EXPECT_EQ(kf.SpeedFactor, 3);  // above 600 the factor stays
    kf.SetMoveSpeedFactor(5);      // not the current attacker
    EXPECT_EQ(kf.SpeedFactor, 10);
}

class KfDrawTest : public KfPlaybackTest {
protected:
    KfDrawTest() {
        screen_.SetSize(800, 600);
        cache_.Load = [](Tqo_Mem8bit& pic, const CachePictureRef&) {
            std::vector<uint8_t> idx(100, 1);
            const std::string e = RlePictureEntry(10, 10, {0, 0x1234}, PackRleRows(10, 10, idx));
            pic.LoadFromBytes(reinterpret_cast<const uint8_t*>(e.data()), e.size());
        };
        ctx_.Screen = &screen_;
        ctx_.Cache = &cache_;
        ctx_.SpeedFactor = 0;
    }
    Tqo_PlainPic screen_;
    ScriptedCachePictures cache_;
    KfStepContext ctx_;
};

TEST_F(KfDrawTest, PicturesLandCentredOnThePointAndOnlyOnScreen) {
    TVy_KFHandle h;
    Fill(h, 0, 5, 0);
    h.File.Pages[0].Pictures[0].X = 3;
    h.DrawPage(100, 200, 100, 200, ctx_);
    // Centre (103, 200), corner (98, 195).
    EXPECT_EQ(screen_.PixelAt(98, 195), 0x1234);
    EXPECT_EQ(screen_.PixelAt(107, 204), 0x1234);
    EXPECT_EQ(screen_.PixelAt(97, 195), 0);
    EXPECT_EQ(screen_.PixelAt(108, 204), 0);

    // Corner at x = 801: not drawn, the page still advances.
    TVy_KFHandle g;
    Fill(g, 0, 5, 0);
    g.DrawPage(801 + 5, 300, 0, 0, ctx_);
    EXPECT_EQ(g.CurrentPage, 1);
    EXPECT_EQ(cache_.UsedSlots(), 1);  // only the first picture was fetched

    EXPECT_TRUE(IsKfPointOnScreen(-200, -200));
    EXPECT_TRUE(IsKfPointOnScreen(800, 600));
    EXPECT_FALSE(IsKfPointOnScreen(801, 0));
    EXPECT_FALSE(IsKfPointOnScreen(0, -201));
}

TEST_F(KfDrawTest, WithoutFullPicturesOnlyThe160PagesDrawButEveryPageAdvances) {
    ctx_.FullMovePictures = false;
    TVy_KFHandle h;
    Fill(h, 0, 5, 0);
    h.File.Pages[1].Pictures[0].Name = "160";
    h.DrawPage(100, 100, 0, 0, ctx_);
    EXPECT_EQ(screen_.PixelAt(100, 100), 0);
    EXPECT_EQ(h.CurrentPage, 1);
    h.DrawPage(100, 100, 0, 0, ctx_);
    EXPECT_EQ(screen_.PixelAt(100, 100), 0x1234);
    EXPECT_EQ(h.CurrentPage, 2);
}

TEST_F(KfDrawTest, AnActiveLightFollowsTheTarget) {
    TVy_KFHandle h;
    Fill(h, 6, 5, 0);
    ctx_.LightActive = true;
    h.Step(10, 10, 400, 300, ctx_);
    EXPECT_EQ(ctx_.LightX, 10);  // the opening page draws at the attacker and aims there
    EXPECT_EQ(ctx_.LightY, 10);
    h.Step(10, 10, 400, 300, ctx_);
    h.Step(10, 10, 400, 300, ctx_);
    EXPECT_EQ(ctx_.LightX, 400);
    EXPECT_EQ(ctx_.LightY, 300);
}

}  // namespace
}  // namespace qc::test
