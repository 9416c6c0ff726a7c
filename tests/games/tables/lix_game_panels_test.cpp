// The table games' panel kit: the delayed click of the picture buttons, the countdown's
// counting and its digits, where an emote tip lands, the panel's line places and the
// trimming of blanks and full-width spaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_game_panels.h"
#include "platform/clock.h"
#include "support/picture_writer.h"
#include "ui/menu_handler.h"

namespace qc::test {
namespace {

// An 8-bit picture of `w` x `h` whose column block k (of `block` pixels) has colour
// palette[k + 1]; index 0 stays black.
std::unique_ptr<Tqo_Mem8bit> PanelStrip(int32_t w, int32_t h, int32_t block, const std::vector<uint16_t>& colours) {
    // Index 0 is kept for the colour key, and the blocks start at 1, so no block becomes
    // transparent. The caller has to give a colour for each block: a width of 40 with blocks of 20
    // needs two.
    std::vector<uint16_t> palette{0};
    palette.insert(palette.end(), colours.begin(), colours.end());
    std::vector<uint8_t> idx(static_cast<std::size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) idx[static_cast<std::size_t>(y) * w + x] = static_cast<uint8_t>(x / block + 1);
    // The picture is encoded and loaded through the normal reader, so the widgets draw from the
    // same form as with real pictures.
    const std::string entry = RlePictureEntry(w, h, palette, PackRleRows(w, h, idx));
    auto pic = std::make_unique<Tqo_Mem8bit>();
    pic->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    pic->SetKeyMask(1);
    pic->SetColorKey(0);
    return pic;
}

class LixPanelTest : public ::testing::Test {
protected:
    LixPanelTest() {
        clock.SetMs(50000);
        work.SetSize(800, 600);
    }
    uint16_t At(int32_t x, int32_t y) { return work.PixelAt(x, y); }

    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    Tqo_PlainPic work;
    ScopedGlobal<Tqo_PlainPic*> workGlobal{WorkPic(), &work};
    Tqo_MenuHandler handler;
};

// The click is released by drawing, not by a timer: a button that is not drawn stays pending. The
// clock is manual, so the limit can be tested to the millisecond.
TEST_F(LixPanelTest, PushButtonClicksOnceAfter250MsAndASecondPressRestarts) {
    TLix_GameBtn button(nullptr, 1, TLix_FrameRect{0, 0, 20, 20}, nullptr);
    button.Picture8 = PanelStrip(40, 20, 20, {0x001F, 0xF800});  // normal blue, pressed red
    button.SetBounds(100, 100, 20, 20);
    button.Tag = 5;
    std::vector<int32_t> clicks;
    button.OnClick = [&](int32_t tag) { clicks.push_back(tag); };
    button.MouseDown(0, 0, 0);
    clock.AdvanceMs(200);
    button.Draw(handler);
    EXPECT_EQ(At(105, 105), 0xF800);
    // This press comes at 200 ms, so the draw at 450 is exactly 250 after it and still gives
    // nothing. Had the first press kept its time, the click would already be out. One more
    // millisecond releases it.
    button.MouseDown(0, 0, 0);  // again while pending: 250 ms from now
    clock.AdvanceMs(250);
    button.Draw(handler);
    EXPECT_TRUE(clicks.empty());
    clock.AdvanceMs(1);
    button.Draw(handler);
    // The second draw at the same time must not click again, and it shows the normal frame once
    // more.
    button.Draw(handler);
    EXPECT_EQ(clicks, std::vector<int32_t>{5});
    EXPECT_EQ(At(105, 105), 0x001F);
    // Disabled: a press does nothing; kind 0 clicks at once.
    button.Enabled = 0;
    button.MouseDown(0, 0, 0);
    EXPECT_EQ(button.Pending, 0);
    button.Enabled = 1;
    button.Kind = 0;
    // No draw follows, so the second entry can come only from the press itself.
    button.MouseDown(0, 0, 0);
    EXPECT_EQ(clicks.size(), 2u);
}

// Kind 2 uses the two frames the other way round from the push button: red, the second block, at
// rest and blue under the mouse. The hover call comes from the draw that finds the mouse inside.
TEST_F(LixPanelTest, HighlightButtonShowsItsSecondFrameAtRestAndItsFirstUnderTheMouse) {
    TLix_GameBtn button(nullptr, 1, TLix_FrameRect{0, 0, 20, 20}, nullptr);
    button.Picture8 = PanelStrip(40, 20, 20, {0x001F, 0xF800});
    button.SetBounds(100, 100, 20, 20);
    button.Kind = 2;
    int hovers = 0;
    button.HoverEnabled = 1;
    button.OnHover = [&](int32_t) { ++hovers; };
    button.Draw(handler);
    EXPECT_EQ(At(105, 105), 0xF800);
    EXPECT_EQ(hovers, 0);
    handler.MouseX = 110;
    handler.MouseY = 110;
    button.Draw(handler);
    EXPECT_EQ(At(105, 105), 0x001F);
    EXPECT_EQ(hovers, 1);
}

TEST_F(LixPanelTest, CountdownCountsSecondsOrStepsAndExpiresAtZero) {
    struct Case {
        uint8_t mode;
        int32_t start;
        uint64_t after;
        int32_t value;
        bool expired;
    };
    // Mode 0 subtracts the whole seconds passed, 15 - 3 = 12 after 3500 ms, while mode 1 takes a
    // single step however late the tick comes. Exactly 1000 ms does not count yet. A start at 0
    // expires on the first tick.
    const Case cases[] = {
        {0, 15, 3500, 12, false}, {1, 15, 3500, 14, false}, {0, 15, 1000, 15, false},
        {0, 2, 5000, 0, true},    {1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        TLix_Num num(c.mode);
        int expired = 0;
        num.OnExpire = [&] { ++expired; };
        num.Start(c.start);
        clock.AdvanceMs(c.after);
        num.Tick();
        // The repeat at the same time must neither take another step nor report the end twice.
        num.Tick();
        EXPECT_EQ(num.Value, c.value) << int{c.mode} << " " << c.start << " " << c.after;
        EXPECT_EQ(expired, c.expired ? 1 : 0) << int{c.mode} << " " << c.start;
        EXPECT_EQ(num.Running, c.expired ? 0 : 1);
    }
}

// The digit's colour carries its value, 0x1000 + d, so a pixel shows which digit was drawn. X =
// 400 is the centre of the number, not its left edge: one digit starts at 400 - 55 / 2 = 373, and
// two start at 345 and 400.
TEST_F(LixPanelTest, CountdownDrawsOneDigitCentredOrTwoSideBySide) {
    std::vector<uint16_t> digitColours;
    for (uint16_t d = 0; d < 10; ++d) digitColours.push_back(static_cast<uint16_t>(0x1000 + d));
    TLix_Num num(1);
    num.Digits = PanelStrip(550, 55, 55, digitColours);
    num.SetBounds(400, 100, 55, 55);
    num.Start(7);
    num.Draw(handler);
    EXPECT_EQ(At(400 - 27, 110), 0x1007);
    EXPECT_EQ(At(400 - 28, 110), 0);
    // The canvas is blanked because digits from the previous draw would otherwise remain and could
    // pass for new ones.
    std::fill(work.Pixels(), work.Pixels() + 800 * 600, uint16_t{0});
    num.Value = 10;
    num.Draw(handler);
    EXPECT_EQ(At(400 - 55, 110), 0x1001);
    EXPECT_EQ(At(400, 110), 0x1000);
    // Values outside 1 to 99 draw nothing at all, not even a 0.
    for (int32_t v : {0, 100, -1}) {
        std::fill(work.Pixels(), work.Pixels() + 800 * 600, uint16_t{0});
        num.Value = v;
        num.Draw(handler);
        EXPECT_EQ(At(400 - 27, 110), 0) << v;
        EXPECT_EQ(At(400, 110), 0) << v;
    }
}

TEST(LixPanelPlaces, EmoteTipStaysOnTheScreen) {
    struct Case {
        int32_t bx, by, bytes, x, y, w;
    };
    // The width is 8 pixels a byte plus 4, so 4 bytes give 36. The second tip would start at 790 -
    // 24 = 766 and end at 834, so it moves back to 732. The third would start at -38 and stops at
    // 0.
    const Case cases[] = {
        {100, 100, 4, 100 - (36 - 20) / 2, 80, 36},  // centred above the button
        {790, 100, 8, 800 - 68, 80, 68},             // pushed left to end at 800
        {2, 10, 12, 0, 0, 100},                      // left and top edges
    };
    for (const Case& c : cases) {
        const auto box = TLix_Feeling::PlaceTip(c.bx, c.by, 20, static_cast<std::size_t>(c.bytes));
        EXPECT_EQ(box.X, c.x) << c.bx;
        EXPECT_EQ(box.Y, c.y) << c.bx;
        EXPECT_EQ(box.W, c.w) << c.bx;
    }
}

TEST(LixPanelPlaces, PanelLinesArePlacedByKind) {
    TLix_MsgForm form;
    form.SetBounds(100, 200, 196, 144);
    form.AddLine("abc", "x", 1);
    form.AddLine("de", "y", 1);
    form.AddLine("f", "z", 2);
    form.AddLine("g", "w", 0);
    ASSERT_EQ(form.Lines.size(), 4u);
    // Kind 1 lines are placed from the form's corner and move down 31 a line, while the kind 2
    // line gets 25 times its index plus 30, without the form's position. Kind 0 stays at 0.
    EXPECT_EQ(form.Lines[1].X, 175);
    EXPECT_EQ(form.Lines[1].Y, 200 + 26 + 31);
    EXPECT_EQ(form.Lines[0].Width, 32);
    EXPECT_EQ(form.Lines[2].X, 0);
    EXPECT_EQ(form.Lines[2].Y, 25 * 2 + 30);
    EXPECT_EQ(form.Lines[3].Y, 0);
    EXPECT_EQ(form.SecondTexts, (std::vector<ByteString>{"x", "y", "z", "w"}));
    // Adding lines does not show the form; that remains a separate step.
    EXPECT_EQ(form.Visible, 0);
    form.ClearLines();
    // Both lists run in parallel by index, so they have to be emptied together.
    EXPECT_TRUE(form.Lines.empty() && form.SecondTexts.empty());
}

TEST(LixPanelPlaces, TrimTextSpacesDropsBlanksAndFullWidthSpacesAtBothEnds) {
    // A full-width space is two bytes and has to be removed as a pair, since its second byte alone
    // is an ordinary character. The literal stands by itself because a hex escape would swallow a
    // following "ab" as further digits.
    const ByteString full = "\xA1\x40";
    const std::pair<ByteString, ByteString> cases[] = {
        {"  ab c \t", "ab c"},
        {full + " " + full + "\x01", ""},
        {full + "ab" + full + "cd" + full + " ", "ab" + full + "cd"},
        {"", ""},
        {"\xD6\xD0", "\xD6\xD0"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimTextSpaces(in), out) << in;
}

}  // namespace
}  // namespace qc::test
