// The item lists of the shared list pop-up as the running client reaches them: the owl's
// errands against the server's owl messages, and the item tooltips and requests of the
// treatment, patch-bag and crystallising lists, each opened by using its item in the
// inventory and hovered by drawing the pop-up with the mouse on a line; the guardian-spirit
// lists of their items, the server-transfer list against the connected server and the
// raw-material count's editor limit.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "engine/archive/data_root.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "kungfu/vy_kfmanager.h"
#include "support/effect_table_writer.h"
#include "windows/mav_drillwugon.h"
#include "support/bytes.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "ui/qo_editor.h"
#include "windows/item_shared_lists.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/own_status.h"

namespace qc::test {
namespace {

using ListChoiceWires = ListChoiceFixture;

// The owl list asks where the owl is from the own avatar: at home while the server shows
// it with its owl (188/59 with the own id), out until then and once the own owl goes out
// (188/58 with the own id). Another character's owl shown or going out, and the hired owl
// flying away (188/60), change nothing. A refused errand sends nothing; an accepted one
// is kept and sent.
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
        {"no owl shown yet: out", {}, 1, {"你的枭已经在外面罗"}, {}},
        {"another character's owl shown", B({59}) + U32(kListOtherId), 2, {"你的枭已经在外面罗"}, {}},
        {"out: called back", {}, 4, {"枭回来罗"}, {B({158, 51, 4})}},
        {"the own owl shown", B({59}) + U32(kListOwnId), 2, {"枭出去罗"}, {B({158, 51, 2})}},
        {"at home: nothing to call back", {}, 4, {"你的枭又没有出去"}, {}},
        {"another owl goes out", B({58}) + U32(kListOtherId), 3, {"枭出去罗"}, {B({158, 51, 3})}},
        {"the own owl goes out", B({58}) + U32(kListOwnId), 1, {"你的枭已经在外面罗"}, {}},
        {"a hired owl flies away", B({60}), 1, {"你雇用的枭已经飞走了", "你的枭已经在外面罗"}, {}},
        {"still out: called back", {}, 4, {"枭回来罗"}, {B({158, 51, 4})}},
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

// The poke board's top prize (the server event 50/100, list kind 16) lists each record's
// item with its points per square; the island ticket (63534, list kind 17) lists the four
// islands; each question names the line and OK sends the item (49/69) or the island
// (49/72). The rename card (37750) prompts for the name: a name with a blank is refused,
// a good one is sent with the card's id (49/59).
TEST_F(ListChoiceWires, ThePokePrizeTheIslandTicketAndTheRenameCardSendTheirChoice) {
    items_.Add(2001, 18, "Lamp");
    items_.Add(2002, 18, "Jade");
    items_.Add(63534, 18, "ticket");
    items_.Add(37750, 30, "rename card");  // a special item (kind 30)
    const auto word = [](uint16_t v) { return B({v & 0xFF, v >> 8}); };
    Server(50, B({100}) + word(2001) + word(5) + word(2002) + word(12));
    MenuHandler()->ProcessQueues();
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("沧岚戳戳乐"));
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{"1.Lamp (「每格」所需点数:5点)", "2.Jade (「每格」所需点数:12点)"}));
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定选择「Jade」？"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 69}) + word(2002)});

    Put(3, 0, 63534);
    Use(0);
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择欲前往岛屿"));
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{"神龙岛", "侠客岛", "冰火岛", "桃花岛"}));
    f.ChooseLine(3);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定选择「冰火岛」？"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 72, 3})});

    Put(3, 1, 37750);
    for (const ByteString& name : {ByteString("New Name"), ByteString("NewName")}) {
        SCOPED_TRACE(name);
        Use(1);
        ASSERT_TRUE(TextInputForm()->Visible);
        TextInputForm()->TextEditor->SetText(name);
        TextInputForm()->Ok();
        MenuHandler()->ProcessQueues();
    }
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"不正确的新名称"});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 59}) + word(37750) + ByteString("NewName")});
}

// The binding tool (48024) used from the inventory offers the two book kinds; a classic
// that no manual makes (57857) is refused at once, another needs its fragments; a manual
// is bound once the bag holds 20 fragments, and the request names the kind and the book.
TEST_F(ListChoiceWires, TheBindingToolRefusesWhatCannotBeBoundAndSendsTheChosenBook) {
    items_.Add(48024, 18, "binder");
    items_.Add(56001, 18, "fragment");
    Put(3, 0, 48024);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择要装订的书类"));
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    f.ChooseLine(57857 - 57701 + 1);
    f.ChooseLine(1);  // 57701, made from 57001
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"无法合成此宝典", "你身上要有15本以上的残章加相关秘本5本"}));

    Use(0);
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    f.ChooseLine(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你身上要有20本以上的残章才能换秘本"});
    for (int i = 1; i <= 20; ++i) Put(3, i, 56001);
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Notes(), std::vector<ByteString>{});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({163, 19, 1}) + U32(57001)});
}

// A practice item (its effect record of kind 12) used from the inventory opens the
// practice window for it and hides the inventory; the practice of a line carries the
// item in its request (99, the item id last) and the window goes with it.
TEST_F(ListChoiceWires, APracticeItemsRequestCarriesTheItemAndEndsThePracticeWindow) {
    constexpr uint16_t kBook = 58300;
    TEffectTBManager effects;
    effects.LoadFromBytes(BuildEffectTable({{812, 12, "n812", "Book", "", {}}}));
    ScopedGlobal<TEffectTBManager*> effectsGlobal(EffectTable(), &effects);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord art;
    art.ArtId = 3862;  // of category 2, which passes its requirements
    art.Category = 2;
    catalogue.Attributes.push_back(art);
    role_.MartialArts[0].ArtId = 3862;
    role_.MartialArts[0].Level = 10;
    role_.StudyPoints = 3;
    role_.Jing = 50;
    ItemRd& book = items_.Add(kBook, 20, "practice book");
    book.UseAction = 6;
    book.UseParam = 812;
    Put(3, 0, kBook);
    MenuHandler()->AddForm(&inventory_);  // registered and shown, as the game shows it
    inventory_.Visible = true;
    Use(0);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& w = *Mav_DrillWugon();
    EXPECT_EQ(w.PracticeItem, kBook);
    EXPECT_TRUE(w.Visible);
    EXPECT_FALSE(inventory_.Visible);
    ASSERT_EQ(w.Ids, std::vector<int32_t>{3862});
    w.PressAt(20, 85);
    const std::vector<ByteString> out = Sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 99);
    EXPECT_EQ(out[0].substr(out[0].size() - 2), B({kBook & 0xFF, kBook >> 8}));
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
    MenuHandler()->ProcessQueues();
    MenuHandler()->RemoveForm(&inventory_);
}

// The guardian-spirit items list the spirits of the two slots (no server message fills
// the slots, so the test sets them): the level item (37338) shows each spirit's level and
// refuses one at level 10; the farewell item (37163) lists the spirits with the player,
// their names padded to 20 bytes like every spirit list; the question names the spirit
// and OK sends the slot.
TEST_F(ListChoiceWires, TheGuardianSpiritItemsListTheSpiritsAndSendTheChosenSlot) {
    items_.Add(37338, 20, "level pill");
    items_.Add(37163, 20, "farewell");
    auto& spirits = client_.Context().WeaponRecords().Foster;
    spirits = {};
    spirits[0] = {4, 0, 10};      // 雷震子 at the cap
    spirits[1] = {6, 0, 9};       // 土地公
    Put(3, 0, 37338);
    Put(3, 1, 37163);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择守护神"));
    ASSERT_EQ(f.Lines, (std::vector<ByteString>{"雷震子    10/10", "土地公    9/10"}));
    EXPECT_EQ(f.LineWords[1], 4);
    EXPECT_EQ(f.LineWords[2], 6);
    f.ChooseLine(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"守护神等级已达上限"});
    EXPECT_TRUE(sent_.Drain().empty());
    Use(0);
    Mav_Form()->ChooseLine(2);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 172, 0xDA, 0x91, 2})});

    spirits[0].EndTime = 45000.5;  // lodged: not with the player
    Use(1);
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("确定要送走守护神？"));
    ASSERT_EQ(Mav_Form()->Lines, std::vector<ByteString>{ByteString("土地公") + ByteString(14, ' ')});
    Mav_Form()->ChooseLine(1);
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定选择「土地公」？"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 149, 2})});
    spirits = {};
}

// The server-transfer list reads "server.ini" and marks the server the link is connected
// to, which cannot be chosen; another is asked about. Without the file no list opens.
TEST_F(ListChoiceWires, TheServerListMarksTheConnectedServerAndNeedsItsFile) {
    TempDir dir;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot()), clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    ListBuilder().BuildListPopup(18, {});
    EXPECT_FALSE(Mav_Form()->ListShown());
    EXPECT_EQ(Notes(), std::vector<ByteString>{"server.ini Not Found"});
    {
        std::ofstream out(dir.path() / "server.ini");
        out << "East*10.0.0.1*x\r\nWest*10.0.0.2*y\r\n";
    }
    sent_.comm.Connect("10.0.0.2", 7000);
    static_cast<platform::ScriptedClientSocket&>(sent_.comm.SelectedSocket()).AcceptConnection();
    sent_.comm.PollSocket();
    ListBuilder().BuildListPopup(18, {});
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    ASSERT_EQ(f.Lines, (std::vector<ByteString>{"East", "West (※目前)"}));
    f.ChooseLine(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"不可「移民」至原伺服器,请重新设定"});
    EXPECT_EQ(OKCancelForm() != nullptr && OKCancelForm()->Visible, false);
    ListBuilder().BuildListPopup(18, {});
    Mav_Form()->ChooseLine(1);
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_TRUE(OKCancelForm()->Visible);
    EXPECT_TRUE(Notes().empty());
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
}

// The raw-material store's count is typed in at most three digits; the answer, Cancel
// too, gives the prompt its usual limit of 16 back and Cancel notes nothing.
TEST_F(ListChoiceWires, TheRawMaterialCountIsThreeDigitsLongWhileAsked) {
    items_.Add(41051, 34, "wood");
    Put(3, 0, 41051);
    ListBuilder().BuildListPopup(21, {});
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    ASSERT_EQ(f.TextList, std::vector<ByteString>{"wood"});
    f.ChooseLine(1);
    ASSERT_NE(TextInputForm(), nullptr);
    EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 3);
    TextInputForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 16);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(sent_.Drain().empty());
}

// The classic exchange (58520) needs twenty secret manuals in the bag; its list offers the
// classics in their fixed order, refuses the one no manual makes (57857) and sends the
// chosen classic with the used item (158/83). A classic bound with the binding tool needs
// fifteen fragments and five of its manual, and the request names kind 2 and the classic.
TEST_F(ListChoiceWires, TheClassicListsNeedTheirBooksAndSendTheChosenClassicWithTheTool) {
    items_.Add(58520, 26, "exchange");
    items_.Add(48028, 18, "binder");
    items_.Add(57001, 18, "manual");
    items_.Add(57701, 18, "classic");
    Put(3, 0, 58520, 7, 3);
    for (int i = 0; i < 19; ++i) Put(3, 1 + i, static_cast<uint16_t>(57001 + i));
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你身上要有20本以上的秘本才能换宝典"});
    EXPECT_FALSE(Mav_Form()->ListShown());
    Put(3, 20, 57020);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("选 择 欲 合 定 的 宝 典"));
    ASSERT_EQ(f.Lines.size(), 243u);
    EXPECT_EQ(f.Lines[0], ByteString("classic"));
    f.ChooseLine(57857 - 57701 + 1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"无法合成此宝典"});
    EXPECT_TRUE(Sent().empty());
    f.ChooseLine(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 83}) + U16(57701) + U16(58520) + U16(7) + B({3})});

    // The binder: 15 fragments, and four of the five manuals 57001 that classic 57701 needs.
    for (int i = 1; i <= 20; ++i) Put(3, i, 0);
    // The inventory shows the bag's first twenty places.
    Put(3, 2, 48028);
    for (int i = 0; i < 15; ++i) Put(3, 40 + i, 56001);
    for (int i = 0; i < 4; ++i) Put(3, 60 + i, 57001);
    Use(2);
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("选 择 欲 合 定 的 宝 典"));
    f.ChooseLine(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"需要5本以上的[manual],才可以制作!"});
    Put(3, 64, 57001);
    f.ChooseLine(1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({163, 19, 2}) + U32(57701)});
}

// The restoring item (58522) lists the bag's classics worn to 5 or more and its manuals
// worn to 3 or more, in bag order; the chosen line's book goes out with the item (158/84).
TEST_F(ListChoiceWires, TheRestoringItemListsTheWornBooksAndSendsTheChosenOne) {
    items_.Add(58522, 26, "restore");
    const struct {
        uint16_t id;
        uint8_t worn;
        const char* name;
    } books[] = {{57701, 5, "classic a"}, {57702, 4, "classic b"}, {57003, 3, "manual a"}, {57004, 2, "manual b"},
                 {33553, 9, "classic c"}};
    int place = 1;
    for (const auto& b : books) {
        items_.Add(b.id, 18, b.name);
        Put(3, place++, b.id, 0, b.worn);
    }
    Put(3, 0, 58522, 2, 1);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("选择欲还原的宝典或秘本"));
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{"classic a", "manual a", "classic c"}));
    f.ChooseLine(2);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 84}) + U16(57003) + U16(58522) + U16(2) + B({1})});
}

// An exploration tool of a skill at level 0 lists nothing and says so; a restoring tool
// with nothing its skill can restore says so too.
TEST_F(ListChoiceWires, TheWorkToolsListsSayWhenTheSkillGivesNothing) {
    items_.Add(45201, 20, "sun pick");
    items_.Add(45227, 20, "sun restorer");
    struct Case {
        uint16_t tool;
        TAdvancedSkill slot;
        const char* note;
    };
    const Case cases[] = {{45201, {6, 1, 0, 0}, "此进阶技能等级不足 无法探勘"},
                          {45227, {7, 1, 40, 0}, "根据你的等级目前无适合物品可还原"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        role_.AdvancedSkills = {};
        role_.AdvancedSkills[0] = c.slot;
        Put(1, 0, c.tool);
        client_.Context().ItemUse().UseByIdFamily(1, 0);
        EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
        EXPECT_FALSE(Mav_Form()->ListShown());
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
}  // namespace qc::test
