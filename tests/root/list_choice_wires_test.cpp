// The item lists of the shared list pop-up as the running client reaches them: the owl's
// errands against the server's owl messages, and the item tooltips and requests of the
// treatment, patch-bag and crystallising lists, each opened by using its item in the
// inventory and hovered by drawing the pop-up with the mouse on a line.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tables/item_table.h"
#include "support/bytes.h"
#include "support/log_lines.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "world/own_status.h"

namespace qc::test {
namespace {

using ListChoiceWires = ListChoiceFixture;

// The owl list asks where the owl is from what the server last said: away until an owl
// is shown beside a character (188/59), away again once the own owl goes out (188/58 with
// the own id; another character's owl going out changes nothing). A refused errand sends
// nothing; an accepted one is kept and sent.
TEST_F(ListChoiceWires, TheOwlsErrandsFollowTheServersOwlMessages) {
    items_.Add(58384, 20, "owl");
    Put(3, 0, 58384);
    struct Step {
        const char* what;
        ByteString server;  // 188 payload, empty for none
        int32_t line;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Step steps[] = {
        {"no owl message yet: at home", {}, 1, {"枭出去罗"}, {B({158, 51, 1})}},
        {"no owl message yet: nothing to call back", {}, 4, {"你的枭又没有出去"}, {}},
        {"the own owl shown", B({59}) + U32(kListOwnId), 2, {"枭出去罗"}, {B({158, 51, 2})}},
        {"at home: nothing to call back", {}, 4, {"你的枭又没有出去"}, {}},
        {"another owl goes out", B({58}) + U32(kListOtherId), 3, {"枭出去罗"}, {B({158, 51, 3})}},
        {"the own owl goes out", B({58}) + U32(kListOwnId), 1, {"你的枭已经在外面罗"}, {}},
        {"out: called back", {}, 4, {"枭回来罗"}, {B({158, 51, 4})}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!s.server.empty()) Server(188, s.server);
        OwnStatus().OwlErrand = 0;
        Use(0);
        ASSERT_TRUE(Mav_Form()->ListShown());
        ASSERT_EQ(Mav_Form()->Title, ByteString("寻找资源"));
        Mav_Form()->ChooseLine(s.line);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(Notes(), s.notes);
        EXPECT_EQ(sent_.Drain(), s.sent);
        EXPECT_EQ(OwnStatus().OwlErrand, s.sent.empty() ? 0 : s.line);
    }
}

// The treatment items (37159-37161) list the bag-1 equipment with a gem in the item's slot;
// the mouse resting on a line shows that item's tooltip once, not again every frame, and
// another line shows its own. OK on the question sends the treatment with the line's item.
TEST_F(ListChoiceWires, TheTreatmentListShowsEachLinesTooltipOnceAndSendsTheLinesItem) {
    items_.Add(37160, 20, "treat");
    items_.Add(34362, 5, "gem sword");
    items_.Add(34381, 5, "gem blade");
    Put(3, 0, 37160);
    Put(1, 0, 34362, 0x0100, 7);  // a gem in slot 2 (bits 8-11)
    Put(1, 1, 34381, 0x0010, 8);  // slot 1 only: not listed for 37160
    Put(1, 2, 34381, 0x0200, 9);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择武器装备"));
    ASSERT_EQ(f.Lines, (std::vector<ByteString>{"gem sword", "gem blade"}));
    HoverFrame(0);
    ASSERT_TRUE(TipShows(34362, 0x0100));
    ItemInfoForm()->ShownItemId = 0;  // a tooltip shown again would write it back
    HoverFrame(0);
    HoverFrame(0);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 0);
    HoverFrame(1);
    EXPECT_TRUE(TipShows(34381, 0x0200));

    f.ChooseLine(2);
    ASSERT_NE(OKCancelForm(), nullptr);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({163, 21, 0x28, 0x91, 0x4D, 0x86, 0x00, 0x02, 9})});
}

// The patch bag (37300) lists the bag-1 items of special kind 2. Its lines arm the delayed
// tooltip: nothing while the mouse has rested under 400 ms, the line's item after. A line
// sends its item to the mall, unless its value word is 1000.
TEST_F(ListChoiceWires, ThePatchBagListArmsTheDelayedTooltipAndSendsTheLinesItem) {
    items_.Add(37300, 20, "patch bag");
    items_.Add(11186, 5, "special one");
    items_.Add(12187, 5, "special two");
    ASSERT_EQ(ItemSpecialKind(11186), 2);
    Put(3, 0, 37300);
    Put(1, 0, 11186, 1000, 3);
    Put(1, 1, 12187, 0x0203, 4);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    ASSERT_EQ(f.Lines, (std::vector<ByteString>{"special one", "special two"}));
    HoverFrame(1);
    EXPECT_FALSE(ItemInfoForm()->Visible);
    for (int frame = 0; frame < 25 && !ItemInfoForm()->Visible; ++frame) HoverFrame(1);
    EXPECT_TRUE(TipShows(12187, 0x0203));
    EXPECT_GE(clock_.MonotonicMs(), 100000u + 400u);

    f.ChooseLine(1);
    EXPECT_TRUE(sent_.Drain().empty());
    Use(0);
    Mav_Form()->ChooseLine(2);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({159, '6', 0x9B, 0x2F, 0x03, 0x02, 4})});
}

// The crystallising item (63011) lists the weapons that can be crystallised; OK sends the
// line's weapon and empties the list's names and the three value lists.
TEST_F(ListChoiceWires, CrystallisingAWeaponSendsItAndEmptiesTheLists) {
    items_.Add(63011, 20, "crystalliser");
    items_.Add(11521, 5, "blade");
    items_.Add(11520, 5, "plain blade");
    Put(3, 0, 63011);
    Put(1, 0, 11520);
    Put(1, 1, 11521, 0x0102, 5);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择要晶化的武器"));
    ASSERT_EQ(f.Lines, (std::vector<ByteString>{"1.blade"}));
    HoverFrame(0);
    EXPECT_TRUE(TipShows(11521, 0x0102));
    f.ChooseLine(1);
    ASSERT_NE(OKCancelForm(), nullptr);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 62, 0x01, 0x2D, 0x02, 0x01, 5})});
    EXPECT_TRUE(f.TextList.empty());
    EXPECT_TRUE(f.ValueList1.empty());
    EXPECT_TRUE(f.ValueList2.empty());
    EXPECT_TRUE(f.ValueList3.empty());
}

// The virtual-item exchange list (the server event 50/94, list kind 13) opens on its
// first tab; a click on another tab's caption refills the lines from the server's records
// for that tab.
TEST_F(ListChoiceWires, TheExchangeListsTabCaptionsRefillItsLines) {
    items_.Add(1001, 3, "Sword");
    items_.Add(1002, 34, "Ore");
    const auto record = [](uint16_t id, int count, uint16_t points, uint16_t left) {
        return B({id & 0xFF, id >> 8, count, points & 0xFF, points >> 8, left & 0xFF, left >> 8});
    };
    LogLines log;
    Server(50, B({94}) + record(1001, 1, 30, 5) + record(1002, 2, 7, 100));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("虚拟物品兑换"));
    EXPECT_EQ(f.ListStyle, 2);
    ASSERT_EQ(f.Lines.size(), 1u);
    EXPECT_EQ(f.Lines[0].substr(0, 7), "1.Sword");
    EXPECT_EQ(f.ValueList1, std::vector<int32_t>{1001});
    f.MouseDown(0, 418 + 180 + 1, 150);  // the fourth caption, "原料"
    EXPECT_EQ(f.SelectedTab, 4);
    ASSERT_EQ(f.Lines.size(), 1u);
    EXPECT_EQ(f.Lines[0].substr(0, 5), "1.Ore");
    EXPECT_EQ(f.ValueList1, std::vector<int32_t>{1002});
    f.MouseDown(0, 418 + 1, 150);
    EXPECT_EQ(f.SelectedTab, 1);
    EXPECT_EQ(f.ValueList1, std::vector<int32_t>{1001});
    EXPECT_EQ(log.Count("not built"), 0);
}

}  // namespace
}  // namespace qc::test
