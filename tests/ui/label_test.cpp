/*
 * Checks how labels size themselves, align their text, blink, take the hover and draw hints. The
 * expected numbers rest on the fixture's text measure, where a plain character is 8 wide and 15
 * high. Tests that need hover, clicks or frames put the labels in a form, register and show it
 * with the handler, and remove it at the end; the others use a label without a parent.
 */
#include <gtest/gtest.h>

#include "ui/qo_form.h"
#include "ui/qo_label.h"
#include "ui_fixture.h"

namespace qc {
namespace {

using LabelTest = test::UiTest;

TEST_F(LabelTest, AutoSizeFollowsTheMeasuredTextAndStyle) {
    Tqo_Label plain(nullptr);
    plain.SetCaption("AAA");
    EXPECT_EQ(plain.Width, 24);
    EXPECT_EQ(plain.Height, 15);
    Tqo_Label outlined(nullptr);
    // Set before the caption, because SetCaption is what measures the text: 3 x 8 = 24 plain, and
    // 27 with this style.
    outlined.Style = 1;
    outlined.SetCaption("AAA");
    EXPECT_EQ(outlined.Width, 27);
    EXPECT_EQ(outlined.Height, 15);
    outlined.SetFontSize(2);
    EXPECT_EQ(outlined.Height, 24);
    // An unknown size code keeps the measured values.
    outlined.SetFontSize(7);
    EXPECT_EQ(outlined.Height, 24);
}

TEST_F(LabelTest, RealignUsesTheHeightItHadAndTheSameCaptionChangesNothing) {
    Tqo_Label l(nullptr);
    l.SetBounds(5, 5, 100, 30);
    l.SetCaption("AAA");
    // (30 - 15) / 2 = 7 in whole numbers; only afterwards does the height shrink to 15.
    EXPECT_EQ(l.TextOffsetY, 7);  // aligned with the old height
    EXPECT_EQ(l.Width, 24);
    EXPECT_EQ(l.Height, 15);
    // A marker value that a realignment would overwrite.
    l.TextOffsetY = 99;
    l.SetCaption("AAA");
    EXPECT_EQ(l.TextOffsetY, 99);
    l.SetTop(-3);
    EXPECT_EQ(l.Top, 0);
    // SetTop realigns too, now with the height of 15: (15 - 15) / 2 = 0.
    EXPECT_EQ(l.TextOffsetY, 0);
    l.MoveTo(-4, 9);  // no clamping
    EXPECT_EQ(l.Left, -4);
}

TEST_F(LabelTest, FixedLabelAlignsInItsCells) {
    struct Case {
        uint8_t alignment;
        int32_t x;
    };
    // "AB" is 16 wide in a label that stays 100 wide: left gives 0, centre (100 - 16) / 2 = 42,
    // right 100 - 16 = 84.
    for (const Case c : {Case{0, 0}, Case{1, 42}, Case{2, 84}}) {
        Tqo_FixedLabel l(nullptr);
        l.SetBounds(0, 0, 100, 30);
        l.SetCaption("AB");
        l.SetAlignment(c.alignment);
        EXPECT_EQ(l.TextOffsetX, c.x);
        EXPECT_EQ(l.TextOffsetY, 7);
    }
}

TEST(LabelBlink, BlinkColourTable) {
    struct Case {
        uint16_t font, blink;
    };
    // The parts rotate: green goes to red, blue to green and red to blue. Green passes through
    // five bits and loses its lowest, so 0xFFFF gives 0xFFDF and 0x001F gives 0x07C0.
    for (const Case c : {Case{0xF800, 0x001F}, Case{0x0000, 0x0000}, Case{0xFFFF, 0xFFDF}, Case{0x07E0, 0xF800},
                         Case{0x001F, 0x07C0}}) {
        EXPECT_EQ(BlinkColorOf(c.font), c.blink) << std::hex << c.font;
    }
    // A grey that the swap leaves unchanged is brightened: R=2, G=4 (g5 2), B=2.
    const uint16_t grey = (2 << 11) | (4 << 5) | 2;
    EXPECT_EQ(BlinkColorOf(grey), static_cast<uint16_t>((4 << 11) | (2 << 5) | 4));
    Tqo_Label l(nullptr);
    l.SetFontColor(0xF800);
    EXPECT_EQ(l.BlinkColor, 0x001F);
}

TEST_F(LabelTest, BlinkingLabelAlternatesItsColourEvery250Ms) {
    Tqo_Form w;
    auto* l = new Tqo_Label(&w);
    l->SetCaption("A");
    l->SetFontColor(test::kRed);
    l->Blink = true;
    // Starts the period now, so the first frame still shows the font colour and 251 ms later the
    // blink colour is due.
    l->BlinkTime = UiTick();
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    const platform::Rect cell{0, 0, 8, 15};
    Frame();
    EXPECT_GT(CountColour(cell, test::kRed), 0);
    Advance(251);
    // Wipes the first frame, whose red pixels would otherwise still be counted.
    surface_.Fill(test::kSurfaceBg);
    Frame();
    EXPECT_EQ(CountColour(cell, test::kRed), 0);
    EXPECT_GT(CountColour(cell, test::kBlue), 0);
    handler_.RemoveForm(&w);
}

TEST_F(LabelTest, WhichLabelsAreHoveredAndHowTheyReportClicks) {
    Tqo_Form w;
    w.SetBounds(0, 0, 200, 150);
    auto* fixed = new Tqo_FixedLabel(&w);
    fixed->SetBounds(0, 0, 50, 20);
    auto* mav = new TMav_Label(&w);
    mav->SetBounds(60, 0, 50, 20);
    auto* clickable = new TB_Label(&w);
    clickable->SetCaption("AA");
    clickable->MoveTo(120, 0);
    clickable->Tag = 5;
    int32_t got = -1, gotX = -1;
    clickable->OnClick = [&](int32_t tag, int32_t x) {
        got = tag;
        gotX = x;
    };
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    MoveTo(10, 10);
    EXPECT_EQ(handler_.Hovered, nullptr);
    MoveTo(70, 10);
    EXPECT_EQ(handler_.Hovered, mav);
    ClickAt(125, 5);
    EXPECT_EQ(got, 5);
    // The hook gets the mouse's x, 125, not the offset of 5 inside the label.
    EXPECT_EQ(gotX, 125);
    handler_.RemoveForm(&w);
}

TEST_F(LabelTest, MavLabelHintIsAYellowBoxUnderTheLabel) {
    TMav_Label l(nullptr);
    l.SetBounds(10, 10, 40, 20);
    l.DrawHint();  // empty hint: a 4 x 19 box
    EXPECT_EQ(CountColour({0, 0, 200, 150}, test::kYellow), 4 * 19);
    EXPECT_EQ(surface_.PixelAt(10, 30), test::kYellow);
    // The box's last pixel: 10 + 4 - 1 = 13 across and 30 + 19 - 1 = 48 down.
    EXPECT_EQ(surface_.PixelAt(13, 48), test::kYellow);
    surface_.Fill(test::kSurfaceBg);
    l.SetHint("A");
    l.DrawHint();
    // One character makes the box 8 + 4 = 12 wide, and each of its pixels is either yellow or
    // text.
    EXPECT_EQ(CountColour({10, 30, 22, 49}, test::kYellow) + CountColour({10, 30, 22, 49}, 0x0841), 12 * 19);
    EXPECT_GT(CountColour({12, 32, 20, 47}, 0x0841), 0);
}

}  // namespace
}  // namespace qc
