// The control bar: gauge lengths in 64-bit arithmetic, the info line's texts, the status
// hover text, the layout toggles and the gauges as drawn from the own character.
#include <gtest/gtest.h>

#include <vector>

#include "app/client_context.h"
#include "dialog_screen.h"
#include "ui/qo_button.h"
#include "windows/qo_controlform.h"

namespace qc::test {
namespace {

TEST(ControlBar, GaugeLengthIsCurrentTimesWidthOverMaximum) {
    struct Case {
        int64_t c, m;
        int32_t w, want;
    } cases[] = {
        {50, 100, 136, 68},
        {2'000'000'000, 2'100'000'000, 136, 129},  // the product needs more than 32 bits
        {2'147'483'646, 2'147'483'647, 31, 30},
        {200, 100, 136, 136},  // above the maximum: full, not longer
        {100, 100, 136, 136},
        {5, 0, 136, 0},  // no maximum: empty
        {0, 0, 136, 0},
        {-5, 100, 136, 0},
        {0, 100, 136, 0},
        {1, 2'147'483'647, 136, 0},
        {5, -1, 136, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GaugeLength(c.c, c.m, c.w), c.want) << c.c << "/" << c.m;
}

TEST(ControlBar, InfoLineTexts) {
    EXPECT_EQ(FormatCoordinates(7, 12345), "    7,12345");
    EXPECT_EQ(FormatCoordinates(123456, -3), "123456,   -3");
    EXPECT_EQ(FormatCalendar(8, 8, 0, 2), " 9月  9日 子时 2刻");
    EXPECT_EQ(FormatCalendar(9, 9, 11, 0), "10月 10日 亥时 0刻");
    EXPECT_EQ(FormatCalendar(0, 0, 12, 3), " 1月  1日 时 3刻");
}

TEST(ControlBar, StatusTextListsTheSetStates) {
    OwnCharacterService::HudValues v;
    EXPECT_EQ(Tqo_ControlForm::BuildStatusText(v), "无");
    EXPECT_FALSE(Tqo_ControlForm::HasAnyStatus(v));
    v.states[1] = 1;
    v.states[23] = -2;
    EXPECT_TRUE(Tqo_ControlForm::HasAnyStatus(v));
    EXPECT_EQ(Tqo_ControlForm::BuildStatusText(v), "醉 重创 ");
    v.pregnancy = 0.5;
    EXPECT_EQ(Tqo_ControlForm::BuildStatusText(v), "醉 重创 怀孕中");
}

TEST(ControlBar, TogglesMoveTheirButtonsAndTheSecondLogCyclesHideHideShow) {
    Tqo_ControlForm bar;
    EXPECT_EQ(bar.GetClientOrigin(), (TPoint{0, 600}));
    EXPECT_EQ(bar.PanelToggle->Top, -166);
    bar.ToggleGaugePanel();
    EXPECT_EQ(bar.PanelCompact, 1);
    EXPECT_EQ(bar.PanelToggle->Top, -58);
    bar.ToggleGaugePanel();
    EXPECT_EQ(bar.PanelToggle->Top, -166);
    bar.ToggleShortcutRows();
    EXPECT_EQ(bar.RowsHidden, 1);
    EXPECT_EQ(bar.RowsToggle->Top, -53);
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        bar.CycleSecondLog();
        modes.push_back(bar.LogMode);
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
}

// ---- drawing -----------------------------------------------------------------------------------

class FakeOwnCharacter final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    HudValues Hud() override { return values; }
    HudValues values;
};

// A bar picture whose column x has the colour 0x1000 + x, so the drawn columns show
// which part of the picture was taken.
std::string ColumnPicture(int32_t w, int32_t h) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = static_cast<uint16_t>(0x1000 + x);
    return RawPicture12(w, h, px);
}

class ControlBarDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        context_.ownCharacter.Set(&own_);
    }
    int32_t GaugeEnd(int32_t x0, int32_t y, int32_t w) {
        int32_t n = 0;
        while (n < w && screen_.surface_.PixelAt(x0 + n, y) >= 0x1000 && screen_.surface_.PixelAt(x0 + n, y) < 0x1100)
            ++n;
        return n;
    }

    DialogScreen screen_{{{"yu016", ColumnPicture(136, 15)},
                          {"yu017", ColumnPicture(136, 15)},
                          {"yu048", SolidPicture(136, 15, kRed)},
                          {"yu020", ColumnPicture(31, 18)}}};
    ClientContext context_;
    ScopedContext useContext_{context_};
    FakeOwnCharacter own_;
};

TEST_F(ControlBarDrawTest, GaugesDrawTheRightEndOfTheirPictureAtTheBarsLeft) {
    Tqo_ControlForm bar;
    bar.SetVisible(true);
    own_.values.jing = 50;
    own_.values.jingMax = 100;
    own_.values.qi = 2'000'000'000;
    own_.values.qiMax = 2'100'000'000;
    bar.Paint();
    // 精: 68 columns from x 13, the picture's columns 68..135.
    EXPECT_EQ(GaugeEnd(13, 503, 136), 68);
    EXPECT_EQ(screen_.surface_.PixelAt(13, 503), 0x1000 + 68);
    EXPECT_EQ(screen_.surface_.PixelAt(13 + 67, 503), 0x1000 + 135);
    // 气 at Top - 74: 129 columns.
    EXPECT_EQ(GaugeEnd(13, 526, 136), 129);

    // In state 重创 the 气 bar takes its own picture.
    own_.values.states[23] = 1;
    screen_.surface_.Fill(kSurfaceBg);
    bar.Paint();
    EXPECT_EQ(screen_.surface_.PixelAt(13, 526), kRed);
    EXPECT_EQ(screen_.surface_.PixelAt(13 + 129, 526), kSurfaceBg);

    // The compact panel: 精 31 wide at (6, Top - 24).
    bar.ToggleGaugePanel();
    own_.values.jing = 100;
    screen_.surface_.Fill(kSurfaceBg);
    bar.Paint();
    EXPECT_EQ(GaugeEnd(6, 576, 31), 31);
    EXPECT_EQ(GaugeEnd(13, 503, 136), 0);
}

}  // namespace
}  // namespace qc::test
