// The mall unit's controls and routines: durations, GBK-safe cutting, the paged scroll
// bar, the delayed item tooltip, the hint window, the choice window, frame strips and the
// bag-3 search.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "games/lix_selectform.h"
#include "games/lix_unit.h"
#include "mall_fixture.h"
#include "support/archive_writer.h"

namespace qc::test {
namespace {

TEST(LixRoutines, FormatDurationNamesTheNonZeroParts) {
    const std::pair<int64_t, ByteString> cases[] = {
        {0, "无"},          {59, "59秒"},      {60, "1分"},       {86400, "1天"},
        {3725, "1小时2分5秒"}, {90061, "1天1小时1分1秒"}, {172800 + 7200, "2天2小时"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

TEST(LixRoutines, CutGbkPiecesNeverSplitsACharacter) {
    // 80 single bytes: 38, 38 and 4.
    const auto plain = CutGbkPieces(ByteString(80, 'a'), 38);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].size(), 38u);
    EXPECT_EQ(plain[1].size(), 38u);
    EXPECT_EQ(plain[2].size(), 4u);
    // One byte, then two-byte characters: byte 38 would be the lead byte of a character.
    ByteString mixed = "a";
    for (int i = 0; i < 25; ++i) mixed += "中";
    const auto pieces = CutGbkPieces(mixed, 38);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 37u);
    EXPECT_EQ(pieces[0] + pieces[1], mixed);
    EXPECT_EQ(pieces[1].size() % 2, 0u);  // whole characters only
    // A lead byte at the very end stays with its piece.
    EXPECT_EQ(CutGbkPieces(ByteString("ab\xD6"), 38), (std::vector<ByteString>{"ab\xD6"}));
    EXPECT_TRUE(CutGbkPieces("", 38).empty());
}

class LixWidgetTest : public MallTestBase {};

TEST_F(LixWidgetTest, ScrollThumbFollowsThePositionAndADragToTheEndReachesTheLastPage) {
    Tqo_Form owner;
    TLix_Scroll bar(&owner, 1);
    bar.SetPageSize(5);
    bar.Thumb->SetBounds(0, 440, 24, 20);
    bar.Thumb->SetMinPos(440);
    bar.Thumb->SetMaxPos(532);
    int changes = 0;
    bar.OnChange = [&] { ++changes; };
    // Maximum 0: the thumb stays at its lowest place.
    bar.SetMax(0);
    EXPECT_EQ(bar.Thumb->Top, 440);
    bar.SetMax(4);
    bar.StepDown();
    bar.StepDown();
    EXPECT_EQ(bar.Position, 2);
    EXPECT_EQ(bar.FirstVisible, 10);
    EXPECT_EQ(bar.LastVisible, 14);
    EXPECT_EQ(bar.Thumb->Top, 440 + 92 * 2 / 4);
    // Out of range or unchanged: nothing.
    bar.SetPosition(5);
    bar.SetPosition(-1);
    EXPECT_EQ(bar.Position, 2);
    // Dragged to its highest place the thumb maps to maximum + 1: clamped to the last page.
    changes = 0;
    bar.Thumb->Top = 532;
    bar.ThumbMoved();
    EXPECT_EQ(bar.Position, 4);
    EXPECT_EQ(changes, 1);
    bar.Thumb->Top = 440;
    bar.ThumbMoved();
    EXPECT_EQ(bar.Position, 0);
    // The up button at 0 keeps 0 and still syncs.
    bar.StepUp();
    EXPECT_EQ(bar.Position, 0);

    // The row-by-row bar: the visible range starts at the position.
    TLix_Scroll2 rows(&owner, 1);
    rows.SetPageSize(8);
    rows.Thumb->SetMinPos(0);
    rows.Thumb->SetMaxPos(100);
    rows.SetMax(3);
    rows.StepDown();
    EXPECT_EQ(rows.FirstVisible, 1);
    EXPECT_EQ(rows.LastVisible, 8);
}

TEST_F(LixWidgetTest, ItemTooltipShowsOnceAfterMoreThan400msAndLeavingHidesIt) {
    Tqo_Form window;
    window.Visible = true;
    window.SetBounds(0, 0, 800, 600);
    TLix_ItemImage* pic = new TLix_ItemImage(&window);
    pic->SetBounds(100, 100, 40, 40);
    pic->Visible = true;
    H().AddForm(&window);
    pic->SetItem(11001, 3, 2, 77, 2);
    screen_.MoveTo(110, 110);
    EXPECT_EQ(H().Hovered, pic);
    screen_.Frame();  // the hover starts with the next frame
    clock_.AdvanceMs(400);
    screen_.Frame();
    EXPECT_TRUE(tips.empty());
    clock_.AdvanceMs(1);
    screen_.Frame();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].code, 11001);
    EXPECT_EQ(tips[0].price, 77);
    EXPECT_EQ(tips[0].x, 100);
    clock_.AdvanceMs(2000);
    screen_.Frame();
    EXPECT_EQ(tips.size(), 1u);  // once per hover
    screen_.MoveTo(500, 500);
    screen_.Frame();
    EXPECT_GE(tipHides, 1);

    // Kind 0 shows no price; an empty slot and kind 23 show nothing.
    const struct {
        uint16_t id;
        uint8_t kind;
        int expected;
        int32_t price;
    } cases[] = {{11001, 0, 1, -1}, {0, 0, 0, 0}, {11001, 23, 0, 0}, {11001, 5, 0, 0}};
    for (const auto& c : cases) {
        tips.clear();
        pic->SetItem(c.id, 0, 0, 9, c.kind);
        screen_.MoveTo(110, 110);
        screen_.Frame();
        clock_.AdvanceMs(401);
        screen_.Frame();
        ASSERT_EQ(static_cast<int>(tips.size()), c.expected) << int(c.kind);
        if (c.expected) {
            EXPECT_EQ(tips[0].price, c.price);
        }
        screen_.MoveTo(500, 500);
        screen_.Frame();
    }
    H().RemoveForm(&window);
}

TEST_F(LixWidgetTest, HintWindowKeepsTenLinesAndCentresOnTheMouseInsideTheScreen) {
    std::vector<ByteString> lines;
    for (int i = 0; i < 12; ++i) lines.push_back("line" + std::to_string(i));
    H().MouseMove(0, 790, 590);
    TLix_ShowHint::ShowLines(lines, 11);
    ASSERT_NE(Lix_ShowHint(), nullptr);
    EXPECT_EQ(Lix_ShowHint()->LastLine, 9);
    EXPECT_EQ(Lix_ShowHint()->Lines[9], "line9");
    EXPECT_EQ(Lix_ShowHint()->Left, 484);
    EXPECT_EQ(Lix_ShowHint()->Top, 312);
    EXPECT_EQ(H().ModalWindow, Lix_ShowHint());
    // Centred on (400, 300): (242, 156).
    H().MouseMove(0, 400, 300);
    TLix_ShowHint::ShowLines({"only"}, 0);
    EXPECT_EQ(Lix_ShowHint()->Left, 242);
    EXPECT_EQ(Lix_ShowHint()->Top, 156);
    EXPECT_EQ(Lix_ShowHint()->LastLine, 0);
    EXPECT_TRUE(Lix_ShowHint()->Lines[1].empty());
    screen_.Frame();
    EXPECT_EQ(screen_.surface_.PixelAt(243, 157), kGrey);
    // The close button (290, 12) ends it and the modal state.
    screen_.ClickAt(242 + 290 + 4, 156 + 12 + 4);
    EXPECT_EQ(Lix_ShowHint()->Shown, 0);
    EXPECT_EQ(H().ModalWindow, nullptr);
    // No line at all.
    TLix_ShowHint::ShowLines({}, -1);
    EXPECT_EQ(Lix_ShowHint()->LastLine, -1);
}

TEST_F(LixWidgetTest, HintLinesStayInsideTheBoxAndShortOnesStartTwentyPixelsIn) {
    // Nine bulletin pieces of 38 bytes (19 two-byte characters, 304 pixels) and a short one.
    std::vector<ByteString> lines(9, ByteString(19 * 2, '\0'));
    for (ByteString& l : lines)
        for (std::size_t i = 0; i < l.size(); i += 2) l[i] = '\xd6', l[i + 1] = '\xd0';  // 中
    lines.push_back(ByteString("\xd6\xd0\xd6\xd0"));  // 中中
    H().MouseMove(0, 400, 300);
    TLix_ShowHint::ShowLines(lines, 9);
    ASSERT_NE(Lix_ShowHint(), nullptr);
    screen_.Frame();
    const TLix_ShowHint& hint = *Lix_ShowHint();
    const int32_t right = hint.Left + hint.Width;
    int inside = 0, outside = 0;
    for (int32_t y = hint.Top; y < hint.Top + hint.Height; ++y)
        for (int32_t x = hint.Left; x < std::min(right + 60, 800); ++x)
            if (screen_.surface_.PixelAt(x, y) == 0xFFE0) ++(x < right - 6 ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // The short last line starts at Left + 20.
    const int32_t rowTop = hint.Top + 30 + 25 * 9;
    int32_t first = 800;
    for (int32_t y = rowTop; y < rowTop + 20; ++y)
        for (int32_t x = hint.Left; x < right; ++x)
            if (screen_.surface_.PixelAt(x, y) == 0xFFE0) first = std::min(first, x);
    EXPECT_GE(first, hint.Left + 20);
    EXPECT_LT(first, hint.Left + 30);
}

TEST_F(LixWidgetTest, ChoiceWindowWrapsWideLinesAndReportsTheClickedLine) {
    TLix_SelectForm form;
    H().AddForm(&form);
    std::vector<std::pair<bool, int32_t>> answers;
    form.ShowChoices({"Title", ByteString(25, 'w'), "short"},
                     [&](bool ok, int32_t line) { answers.emplace_back(ok, line); });
    ASSERT_EQ(form.Lines.size(), 3u);
    EXPECT_EQ(form.Lines[0].Color, 0x001F);
    EXPECT_EQ(form.Lines[0].X, (194 - 40) / 2);
    EXPECT_EQ(form.Lines[1].X, 12);
    EXPECT_EQ(form.Lines[1].Height, 40);
    EXPECT_EQ(form.Lines[1].Width, 194 - 24);
    EXPECT_EQ(form.Lines[2].Y, 40 + 40 + 20);
    EXPECT_EQ(form.Lines[2].Color, 0x0841);
    // The mouse over line 2 highlights it; a press chooses it.
    screen_.MoveTo(300 + form.Lines[2].X + 2, 200 + form.Lines[2].Y + 2);
    EXPECT_EQ(form.Highlighted, 2);
    H().MouseDown(0, 0, 300 + form.Lines[2].X + 2, 200 + form.Lines[2].Y + 2);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 2}}));
    EXPECT_EQ(form.Shown, 0);
    H().RemoveForm(&form);
}

TEST_F(LixWidgetTest, TextButtonCentresItsCaptionAndFrameStripEndModes) {
    TLix_StrBtn button(nullptr);
    button.Width = 100;
    button.SetText("abcd", 0, 0);
    EXPECT_EQ(button.TextOffset, (100 - 32) / 2);
    button.SetText("abcd", 1, 0);
    EXPECT_EQ(button.TextOffset, (100 - 48) / 2);
    button.SetText(ByteString(20, 'x'), 0, 0);
    EXPECT_EQ(button.TextOffset, 0);

    // End mode 2 with 6 columns: stops when the counter reaches 5 (frames 0 to 4).
    TLix_Ani ani(-1, 10, 10, 6, 1);
    ani.EndMode = 2;
    int ends = 0;
    ani.OnEnd = [&] { ++ends; };
    ani.Play(0, 0, 10, 0);
    int calls = 0;
    while (ani.Running && calls < 100) {
        clock_.AdvanceMs(11);
        ani.Run();
        ++calls;
    }
    EXPECT_EQ(ani.FrameCounter, 5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ani.SrcLeft, 40);

    // End mode 4: three pixels left per call, a step event each call, stop past the stop x.
    TLix_Ani slide(-1, 10, 10, 2, 1);
    slide.EndMode = 4;
    slide.OnEnd = [&] { ++ends; };
    ends = 0;
    slide.Play(10, 0, 1000, 0);
    slide.StopX = 5;
    slide.Run();
    EXPECT_EQ(slide.X, 7);
    EXPECT_TRUE(slide.Running);
    slide.Run();
    EXPECT_EQ(slide.X, 4);
    EXPECT_FALSE(slide.Running);
    EXPECT_EQ(ends, 2);
}

// Pressed through the menu handler: the tag buttons report their tag on either button,
// enabled or not; the text button and the picture bar report their index, the text
// button turning yellow under the mouse and staying yellow once selected.
TEST_F(LixWidgetTest, TagButtonsReportEvenDisabledAndTextButtonsAndBarsReportTheirIndex) {
    Tqo_Form window;
    window.SetBounds(0, 0, 800, 600);
    window.Visible = true;
    H().AddForm(&window);
    auto* tagButton = new TLix_AddButton(&window);
    tagButton->SetBounds(50, 50, 102, 28);
    tagButton->Picture = MenuPictureIndex("LixB001");
    tagButton->Visible = true;
    tagButton->Enabled = false;
    tagButton->Tag = 7;
    std::vector<int32_t> left, right;
    tagButton->OnTagClick = [&](int32_t tag) { left.push_back(tag); };
    tagButton->OnTagRightClick = [&](int32_t tag) { right.push_back(tag); };
    screen_.ClickAt(60, 60);
    EndTick();
    screen_.MoveTo(61, 61);
    H().MouseDown(1, 0, 61, 61);
    H().MouseUp(1, 0, 61, 61);
    EXPECT_EQ(left, std::vector<int32_t>{7});
    EXPECT_EQ(right, std::vector<int32_t>{7});

    auto* text = new TLix_StrBtn(&window);
    text->SetBounds(200, 300, 120, 20);
    text->SetText("abc", 0, 0);
    text->Index = 3;
    auto* bar = new TLix_ShowBar(&window, MenuPictureIndex("LixF004"));
    bar->SetBounds(400, 300, 331, 43);
    bar->Index = 5;
    std::vector<int32_t> chosen;
    text->OnSelect = [&](int32_t i) { chosen.push_back(i); };
    bar->OnSelect = [&](int32_t i) { chosen.push_back(i + 100); };
    screen_.MoveTo(210, 305);
    EXPECT_EQ(H().Hovered, text);
    EXPECT_EQ(text->CurrentColor, 0xFFE0);
    screen_.ClickAt(210, 305);
    EndTick();
    EXPECT_EQ(text->Selected, 1);
    screen_.MoveTo(500, 320);
    EXPECT_EQ(H().Hovered, bar);
    EXPECT_EQ(text->CurrentColor, 0xFFFF) << "off the button its own colour again (selected still paints yellow)";
    screen_.ClickAt(500, 320);
    EndTick();
    EXPECT_EQ(chosen, (std::vector<int32_t>{3, 105}));
    // A hidden text button neither draws nor becomes the hovered element.
    text->Shown = 0;
    screen_.MoveTo(210, 305);
    EXPECT_NE(H().Hovered, text);
    H().RemoveForm(&window);
}

TEST_F(LixWidgetTest, StandardLookPlacesArrowsThumbAndTrackAndModeThreeEndsAfterItsDuration) {
    Tqo_Form owner;
    owner.SetBounds(100, 50, 300, 300);
    TLix_Scroll bar(&owner, 1);
    EXPECT_EQ(bar.TrackPicture, -1);
    bar.SetStandardLook(10, 20, 12, 200);
    EXPECT_EQ(bar.StandardLook, 1);
    EXPECT_EQ(bar.TrackX, 100 + 11);
    EXPECT_EQ(bar.TrackY, 50 + 36);
    EXPECT_EQ(bar.TrackHeight, 169);
    EXPECT_EQ((std::array<int32_t, 4>{bar.UpButton->Left, bar.UpButton->Top, bar.UpButton->Width, bar.UpButton->Height}),
              (std::array<int32_t, 4>{10, 21, 12, 12}));
    EXPECT_EQ(bar.DownButton->Top, 20 + 200 - 12);
    EXPECT_EQ(bar.Thumb->MinPos, 35);
    EXPECT_EQ(bar.Thumb->MaxPos, 198);
    EXPECT_EQ(bar.Thumb->Top, 35) << "setting the range pushes the thumb inside";
    // The arrow buttons step the position through their clicks.
    bar.SetPageSize(4);
    bar.SetMax(2);
    bar.DownButton->OnClick();
    EXPECT_EQ(bar.Position, 1);
    EXPECT_EQ(bar.FirstVisible, 4);
    bar.UpButton->OnClick();
    EXPECT_EQ(bar.Position, 0);

    // End mode 3: the frames repeat until more than the duration has passed since Play.
    TLix_Ani ani(-1, 10, 10, 2, 1);
    ani.EndMode = 3;
    int ends = 0;
    ani.OnEnd = [&] { ++ends; };
    ani.Play(0, 0, 10, 100);
    for (int i = 0; i < 10; ++i) {
        clock_.AdvanceMs(10);
        ani.Run();
    }
    EXPECT_TRUE(ani.Running) << "exactly the duration";
    clock_.AdvanceMs(1);
    ani.Run();
    EXPECT_FALSE(ani.Running);
    ani.Run();
    EXPECT_EQ(ends, 1);
}

TEST_F(LixWidgetTest, LoadLixPictureKeysBlackAndFindBag3ItemFindsTheFirstEntry) {
    Item(63068, "coupon", 0, 18);
    Item(11001, "a", 0, 18);
    PutInBag(3, 11001);
    PutInBag(3, 63068);
    PutInBag(3, 63068);
    EXPECT_EQ(FindBag3Item(63068), 1);
    EXPECT_EQ(FindBag3Item(12345), -1);
    {
        ScopedGlobal<Tqo_Role*> none(OwnRole(), nullptr);
        EXPECT_EQ(FindBag3Item(63068), -1);
    }

    // A missing archive or entry gives no picture; a present 8-bit entry is keyed on 0.
    EXPECT_EQ(LoadLixPicture("pic\\nothere.mrg", "x"), nullptr);
    ASSERT_TRUE(WriteArchive(screen_.dir_.path() / "pic" / "LixGame.mrg",
                             {{"pic8", RlePictureEntry(4, 2, {0, 0xF800}, PackRleRows(4, 2, {0, 1, 1, 1, 1, 1, 1, 0}))}}));
    EXPECT_EQ(LoadLixPicture("pic\\LixGame.mrg", "absent"), nullptr);
    auto pic = LoadLixPicture("pic\\LixGame.mrg", "pic8");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Width(), 4);
    EXPECT_EQ(pic->KeyMask(), 1);
    EXPECT_EQ(pic->ColorKey(), 0);
}

}  // namespace
}  // namespace qc::test
