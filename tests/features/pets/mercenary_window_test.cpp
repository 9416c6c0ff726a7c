// The mercenary window's pages (hire, claim, attributes, house purchase), its line cutting
// and figure, and the action-mode list.
#include <gtest/gtest.h>

#include "base/game_tick.h"
#include "features/pets/companion_state.h"
#include "features/pets/mercenary_windows.h"
#include "pet_window_world.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "ui/qo_button.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/role_companions.h"

namespace qc {
namespace {

using test::B;
using test::U16;

// Gives the role a fixed map number, which the house purchase message must carry as its two bytes
// after the sub-code.
class MapLink final : public RoleAvatarLink {
public:
    int32_t MapId() override { return 1203; }
};

// The own companions are global state, so they are reset both before and after a test; otherwise
// one test's mercenaries would show up in the next.
struct MercenaryWindowFixture : ::testing::Test, test::PetWindowWorld {
    MercenaryWindowFixture() {
        role.SetAvatarLink(&link);
        OwnCompanions() = RoleCompanions{};
    }
    ~MercenaryWindowFixture() override {
        // The link is a member here while the role lives in a base class and is destroyed later,
        // so the role must let go of the pointer first.
        role.SetAvatarLink(nullptr);
        OwnCompanions() = RoleCompanions{};
        handler.ProcessQueues();
    }
    // Opens the window by its registered name and an operation, and the operation decides the
    // page: ShowHireList gives mode 1, ShowHousePage mode 6. Claim shows nothing until the
    // server's list arrives.
    Tzv_MercenaryForm& Open(const char* operation, std::vector<int32_t> values) {
        NpcWindows().Open("pets", "Tzv_MercenaryForm", {operation, std::move(values), {}, {}});
        return *Zv_MercenaryForm();
    }
    void Answer(const ByteString& typed) {
        prompt.TextEditor->SetText(typed);
        prompt.Ok();
    }
    // The two page buttons' enabled state and the counter the page draws.
    static std::tuple<bool, bool, int32_t> Arrows(const Tzv_MercenaryForm& f) {
        return {f.PrevButton->Enabled, f.NextButton->Enabled, f.CurrentPage};
    }

    MapLink link;
    Tqo_OKCancelForm question;
    // Declared after the form it points to, so it is destroyed first and the global never refers
    // to a dead form.
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal{OKCancelForm(), &question};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
};

TEST_F(MercenaryWindowFixture, HireListPagesTheTenKindsAndHiresTheShownOneByNumber) {
    Tzv_MercenaryForm& f = Open("ShowHireList", {1});
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.Mode, 1);
    EXPECT_EQ(handler.ModalWindow, &f);
    EXPECT_EQ(Arrows(f), std::make_tuple(false, true, 0));
    // Twelve steps over ten pages: the counter is zero-based and stays at 9.
    for (int i = 0; i < 12; ++i) f.NextPage();
    EXPECT_EQ(Arrows(f), std::make_tuple(true, false, 9));  // 10/10 and no further
    f.PrevPage();
    f.RefreshShown();
    // One page back from 9 is page 8, and the ids run in step with the pages, so 43010 becomes
    // 43009.
    EXPECT_EQ(f.Shown.Id, 43009);
    EXPECT_EQ(f.ShownPrice, 20000);

    f.ConfirmClicked();
    EXPECT_EQ(question.QuestionText, "是否花费20000雇用佣兵");
    // Hiring takes two answers: OK on the price question leads to the name prompt, and the message
    // goes out only after that one. Its third byte is the one-based number, page 8 + 1 = 9, not
    // the kind's id.
    question.Ok();
    Answer("Guard");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x97\x01\x09" "Guard"}));

    // A cancelled name prompt sends nothing and hides the window all the same.
    f.ShowMode(1);
    f.ConfirmClicked();
    question.Ok();
    prompt.Cancel();
    // The hiding is checked only after the handler's queues have run.
    handler.ProcessQueues();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(f.Visible);
}

TEST_F(MercenaryWindowFixture, ClaimListOfOneHasNoCounterAndClaimsItsPlace) {
    Tzv_MercenaryForm& f = Open("Claim", {2});
    handler.ProcessQueues();
    EXPECT_FALSE(f.Visible);  // waits for the list
    EXPECT_EQ(MercenaryRequestedPage(), 2);
    const ByteString record = B(4) + B(4) + "Lily" + B(5) + test::I32(600) + test::I32(350) + test::I32(350) + B(2);
    // Message 183 with sub-code 3 and a count of 1 delivers the list, and its arrival is what
    // makes the window visible.
    client.Context().Messages().Dispatch(client.Context(), 183, B(3) + B(1) + record);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.Mode, 2);
    EXPECT_EQ(Arrows(f), std::make_tuple(false, false, 0));
    f.ConfirmClicked();
    EXPECT_EQ(question.QuestionText, "是否领取佣兵-Lily");
    question.Ok();
    // The last byte is the one-based place in the list, page 0 + 1 = 1, and not the 4 that opens
    // the record.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x97\x04\x01", 3)}));
}

TEST_F(MercenaryWindowFixture, AttributesPageDismissesTheActivePlaceAndSetsTheActionMode) {
    RoleCompanions& c = OwnCompanions();
    // ActiveMercenary is an index into Mercenaries, so the entry filled below has to be number 3;
    // the dismissal sends that same 3.
    c.ActiveMercenary = 3;
    c.Mercenaries[3] = TRoleMercenary{};
    c.Mercenaries[3].Id = 43004;
    c.Mercenaries[3].Name = "Bi";
    c.Mercenaries[3].ActionMode = 5;
    c.Mercenaries[3].InUse = 1;
    PetService::MercenaryRecord stand;
    // Only the id is set on this record, so the name Bi in the question must come from the role's
    // own companions.
    stand.Id = 43004;
    client.Context().Pets().ShowMercenary(stand, false);
    Tzv_MercenaryForm& f = *Zv_MercenaryForm();
    EXPECT_EQ(f.Mode, 0);
    f.MouseDown(0, f.Left + 150, f.Top + 355);
    EXPECT_EQ(question.QuestionText, "是否解雇佣兵-Bi?");
    question.Ok();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x97\x05\x03", 3)}));

    // In a battle the action-mode list opens on the active mercenary's mode.
    client.Context().Pets().ShowMercenary(stand, true);
    Tzv_ListForm& list = *Zv_ActionModeList();
    EXPECT_TRUE(list.Visible);
    EXPECT_EQ(list.CurrentMode, 5);
    ASSERT_EQ(list.Options.size(), 8u);
    EXPECT_EQ(list.Options[7], "走为上策型");
    struct Click {
        int32_t x, y, option;
    };
    // Options run down two columns of four, with rows 21 pixels apart from y 43. A row takes
    // clicks up to y 55 and not at 56; the left column still holds x 109 but not 110. At (130,
    // 106) the row is (106 - 43) / 21 = 3 in the right column, so option 4 + 3 = 7.
    const Click clicks[] = {{30, 43, 0}, {109, 55, 0}, {30, 56, -1}, {30, 64, 1}, {130, 106, 7}, {110, 43, -1}};
    for (const Click& k : clicks) EXPECT_EQ(list.OptionAt(list.Left + k.x, list.Top + k.y), k.option) << k.x << "," << k.y;
    // Row 42 / 21 = 2 of the right column is option 4 + 2 = 6, sent zero-based as the last byte.
    list.MouseDown(0, list.Left + 130, list.Top + 43 + 42);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x97\x06\x06", 3)}));
}

TEST_F(MercenaryWindowFixture, LinesBreakAfterTheCharacterThatEndsPastTheLimit) {
    struct Case {
        ByteString text;
        size_t limit;
        std::vector<size_t> lengths;
    };
    const ByteString han16 = "一二三四五六七八九十一二三四五六";  // 32 bytes
    // A line closes once its length is greater than the limit, never inside a two-byte character.
    // With limit 30, fifteen characters make exactly 30 and a sixteenth is still taken, giving 32;
    // a leading single byte shifts this to 1 + 30 = 31.
    const Case cases[] = {
        {han16 + "七", 30, {32, 2}},
        {"a" + han16, 30, {31, 2}},
        {"abc", 20, {3}},
        {ByteString(20, 'x'), 20, {20}},
        {ByteString(21, 'x'), 20, {21}},  // one byte past the limit is still one line
        {ByteString(22, 'x'), 20, {21, 1}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> got;
        for (const ByteString& line : Tzv_MercenaryForm::CutLines(c.text, c.limit)) got.push_back(line.size());
        EXPECT_EQ(got, c.lengths) << c.text;
    }
    // Id 0 counts as the first kind, while an id past the tenth gives -1 and sprite 0 instead of
    // reading beyond the kinds.
    EXPECT_EQ(Tzv_MercenaryForm::KindIndex(0), 0);
    EXPECT_EQ(Tzv_MercenaryForm::KindIndex(43010), 9);
    EXPECT_EQ(Tzv_MercenaryForm::KindIndex(43011), -1);
    EXPECT_EQ(Tzv_MercenaryForm::SpriteOfKind(43011), 0);
}

TEST_F(MercenaryWindowFixture, FigureStepsOncePer150MsThroughSevenFrames) {
    Tzv_MercenaryForm& f = Open("ShowHireList", {1});
    // Pins the start of the animation, so the ticks below do not depend on when the window was
    // opened.
    f.LastFrameTime = 1000;
    f.Frame = 0;
    std::vector<int32_t> frames;
    // A step needs more than 150 ms: 1150 - 1000 = 150 keeps frame 0 and 1151 moves on. From there
    // the stepping ticks lie 151 apart, and the seventh step wraps from frame 6 to 0.
    for (uint32_t t : {1150u, 1151u, 1200u, 1302u, 1453u, 1604u, 1755u, 1906u, 2057u}) {
        SetTickNow(t);
        f.Paint();
        frames.push_back(f.Frame);
    }
    // The clock override is global, so it is removed before the check.
    ClearTickNow();
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 3, 4, 5, 6, 0}));
}

TEST_F(MercenaryWindowFixture, HousePageKeepsToThePlotsStylesAndBuysWithEnoughMoney) {
    // Plot 20 is of group 2: styles 7 to 11.
    Tzv_MercenaryForm& f = Open("ShowHousePage", {20, 2});
    EXPECT_EQ(f.Mode, 6);
    EXPECT_EQ(f.CurrentPage, 7);
    // Previews are 170 by 113 and lie seven to a row. Style 7 has index 6, so its left edge is 6 x
    // 170 = 1020; style 11 has index 10, which is column 3 of the second row, at (510, 113).
    EXPECT_EQ(f.PreviewRect, (platform::Rect{1020, 0, 1190, 113}));
    f.PrevPage();
    EXPECT_EQ(f.CurrentPage, 7);
    // Four steps reach style 11, the group's last; the other two must change nothing.
    for (int i = 0; i < 6; ++i) f.NextPage();
    EXPECT_EQ(f.CurrentPage, 11);
    EXPECT_TRUE(f.NextButton->Enabled);  // the arrow stays on, the page does not move
    EXPECT_EQ(f.PreviewRect, (platform::Rect{510, 113, 680, 226}));

    // Group 1 (plot 5): style 5's down payment against exactly that money buys.
    Open("ShowHousePage", {5, 4});
    EXPECT_EQ(f.CurrentPage, 1);
    for (int i = 0; i < 4; ++i) f.NextPage();
    EXPECT_EQ(f.CurrentPage, 5);
    // One unit below the down payment is refused with a note, and the exact sum passes.
    role.Money = 3599999;
    f.ConfirmClicked();
    EXPECT_EQ(log.notes.back(), "你的金钱不足, 购买失败");
    EXPECT_TRUE(Sent().empty());
    role.Money = 3600000;
    f.ConfirmClicked();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x9E\x02" + U16(1203) + B(4) + B(5)}));

    // A plot of no group: every style is refused.
    Open("ShowHousePage", {999, 1});
    for (int page = 1; page <= 20; ++page) {
        // Sets the page directly, because the arrows would keep to a group's range and here the
        // check in ConfirmClicked itself is wanted.
        f.CurrentPage = page;
        // Cleared on each pass, so the count of one below belongs to this style alone.
        log.notes.clear();
        f.ConfirmClicked();
        ASSERT_EQ(log.notes.size(), 1u);
        EXPECT_EQ(log.notes[0], "此房屋款式不能在此空地建造 请注意家的种类及家的方向");
    }
    EXPECT_TRUE(Sent().empty());
    struct Group {
        int32_t plot, group;
    };
    // Pairs such as 18 and 19 or 184 and 185 stand on both sides of a group change; 0 and 385 lie
    // just outside the known plots and give group 0, meaning none.
    for (const Group& g : {Group{18, 1}, Group{19, 2}, Group{184, 2}, Group{185, 3}, Group{206, 4}, Group{318, 2},
                           Group{384, 4}, Group{0, 0}, Group{385, 0}})
        EXPECT_EQ(PlotStyleGroup(g.plot), g.group) << g.plot;
}

}  // namespace
}  // namespace qc
