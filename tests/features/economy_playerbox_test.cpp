// The house cabinet and bookcase through the house messages (187/5-8), the headquarters
// materials shop and the portable-bank mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/economy/bank_handlers.h"
#include "features/economy/rud_zonestoreres.h"
#include "features/economy/uvo_playerbox.h"
#include "features/economy/vy_bankform.h"
#include "features/economy_fixture.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homehandle.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "features/economy/economy_module.h"

namespace qc::test {
namespace {

// Builds the eight bytes expected for storing or taking one item: 0x9d, the sub code (7 stores, 8
// takes), the place number, id and variant in two bytes each, then the item byte.
std::string BoxPut(int sub, int place, int id, int variant, int byte) {
    return "\x9d" + std::string(1, static_cast<char>(sub)) + std::string(1, static_cast<char>(place)) + EcoLe(id, 2) +
           EcoLe(variant, 2) + EcoLe(byte, 1);
}

// Each test runs against its own house, home and menu handler, installed in the globals through
// the scopes at the end of the class. Server messages enter through House and Open, and the tests
// read what the client sent and noted.
class PlayerBoxTest : public EconomyTest {
protected:
    // Places 1: a cabinet (kind 3), 2: a small cabinet (kind 5), 3: a bookcase (kind 9).
    PlayerBoxTest() {
        // The map is set first because CurrentSlot is asked for afterwards, and the kinds must
        // land in the slot that is current then. Place numbers count from 1, so records[0] is
        // place 1.
        house_.SetCurrentMap(23003);
        auto& records = house_.Slot(house_.CurrentSlot()).Records;
        records[0].Kind = 3;
        records[1].Kind = 5;
        records[2].Kind = 9;
        items_.Add(11001, 0, 0, 1, "剑");
        items_.Add(11002, 0, 4, 1, "令");  // may not change hands
        items_.Add(56001, 20, 0, 1, "秘笈");
        // Eight manuals, 57001 to 57008, are two more than the six the bookcase list shows at
        // once.
        for (int i = 0; i < 8; ++i) items_.Add(static_cast<uint16_t>(57001 + i), 20, 0, 1, "手札");
        items_.Add(40943, 20, 0, 1, "腰包");
        items_.Add(48013, 20, 0, 1, "袋");
    }
    ~PlayerBoxTest() override {
        // The destructor body runs before the members are destroyed, so the windows close while
        // handler_ and the globals still stand. The queue is then drained because a closed window
        // stays registered until ProcessQueues.
        ClosePlayerBox();
        ClosePlayerBook();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
    }
    void House(int sub, const std::string& rest) { Dispatch(187, std::string(1, static_cast<char>(sub)) + rest); }
    // Sub code 5 is the open result: the place number, then 1 for granted.
    void Open(int place) { House(5, std::string{static_cast<char>(place), '\x01'}); }
    // Each record is five bytes. Record 1 is id 1001, variant 1, item byte 7, and a later take
    // must send exactly these values back.
    static std::string Records(int n, int firstId = 1000) {
        std::string s;
        for (int k = 0; k < n; ++k) s += EcoLe(firstId + k, 2) + EcoLe(k, 2) + "\x07";
        return s;
    }
    // Finds a place by its position among the form's children, for the cabinet and the bookcase
    // form alike. Side 0 is what the player carries, side 1 the furniture. It returns a reference,
    // so a missing place throws instead of giving null.
    template <typename Form>
    static UVO_PlayerBoxItemImage& Cell(Form& form, uint32_t side, int c, int r) {
        for (Tqo_GrBasic* child : form.Children)
            if (auto* p = dynamic_cast<UVO_PlayerBoxItemImage*>(child))
                if (p->Side == side && p->Column == c && p->Row == r) return *p;
        throw std::runtime_error("no cell");
    }

    // Members are destroyed in reverse order, so each scope ends before the object its global
    // points to. Keep every object declared ahead of its scope.
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    TUVO_KDraw house_;
    Tzil_homeHandle home_;
    ScopedGlobal<TUVO_KDraw*> houseScope_{UvoKDraw(), &house_};
    ScopedGlobal<Tzil_homeHandle*> homeScope_{HomeHandle(), &home_};
};

TEST_F(PlayerBoxTest, OpeningSendsOpenAndAReplacedHandleTakesItsWindowAlong) {
    ASSERT_NE(MenuHandler(), nullptr);
    Open(1);
    ASSERT_NE(PlayerBoxHandle(), nullptr);
    UVO_PlayerBoxItemForm* first = PlayerBoxItemForm();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(MenuHandler()->IsRegistered(first));
    ASSERT_EQ(Sent().size(), 1u);
    // A granted open is answered with sub code 6 and the place number, which asks for the
    // contents.
    EXPECT_EQ(Sent()[0], std::string("\x9d\x06\x01"));
    // A second open result of a cabinet replaces the handle: the first window leaves with it.
    Open(2);
    EXPECT_NE(PlayerBoxItemForm(), first);
    EXPECT_TRUE(MenuHandler()->IsRegistered(PlayerBoxItemForm()));
    // The replaced window leaves the handler only when the queues run. From here on the old
    // pointer serves as a key for the lookup and is not dereferenced.
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(MenuHandler()->IsRegistered(first));
    EXPECT_EQ(PlayerBoxHandle()->PlaceNumber, 2);
    // Result 2 of a player nobody knows: the note without a name; result 3: no right.
    House(5, std::string("\x01\x02", 2) + EcoLe(777, 4));
    House(5, std::string("\x01\x03", 2));
    ASSERT_EQ(Notes().size(), 2u);
    EXPECT_EQ(Notes()[0], ByteString("正在使用此家俱"));
    EXPECT_EQ(Notes()[1], ByteString("您无权使用此柜"));
}

TEST_F(PlayerBoxTest, ContentsFillRowsOfFiveAndStoringTakesTheFirstFreePlaceInRowOrder) {
    Open(1);
    House(6, std::string("\x01", 1) + Records(7));
    UVO_PlayerBoxHandle& h = *PlayerBoxHandle();
    EXPECT_EQ(h.ItemCount, 7);
    // Record k lands in column k % 5, row k / 5, so record 5 is at (0,1) and record 6 at (1,1).
    for (int c = 0; c < 5; ++c) EXPECT_EQ(h.At(c, 0).ItemId, 1000 + c);
    EXPECT_EQ(h.At(0, 1).ItemId, 1005);
    EXPECT_EQ(h.At(1, 1).ItemId, 1006);
    EXPECT_EQ(h.At(2, 1).ItemId, 0);
    EXPECT_EQ(h.At(0, 0).ItemByte, 7);
    // The same list again does not count its items twice.
    House(6, std::string("\x01", 1) + Records(7));
    EXPECT_EQ(h.ItemCount, 7);

    // With (0,0) and (1,0) used the next item goes to (2,0).
    House(6, std::string("\x01", 1) + Records(2));
    ClearSent();
    role_.AppendItem(11001, 3, 44);
    UVO_PlayerBoxItemForm& form = *PlayerBoxItemForm();
    // Dropping on the carried side stores the item without naming a target. The place and the
    // count change at once, from 2 to 3, before any answer.
    form.ItemDropped(Cell(form, 0, 0, 0));
    EXPECT_EQ(h.At(2, 0).ItemId, 11001);
    // A search running down the columns would have picked (0,1), so this place has to stay empty.
    EXPECT_EQ(h.At(0, 1).ItemId, 0);
    EXPECT_EQ(h.ItemCount, 3);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], BoxPut(7, 1, 11001, 3, 44));

    // A take clears the place at once; the count waits for the server.
    ClearSent();
    form.ItemDropped(Cell(form, 1, 1, 0));
    EXPECT_EQ(h.At(1, 0).ItemId, 0);
    EXPECT_EQ(h.ItemCount, 3);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], BoxPut(8, 1, 1001, 1, 7));
    // The server confirms the take with the same record, and only now does the count go from 3 to
    // 2.
    House(8, std::string("\x01", 1) + EcoLe(1001, 2) + EcoLe(1, 2) + "\x07");
    EXPECT_EQ(h.ItemCount, 2);
}

TEST_F(PlayerBoxTest, SmallCabinetsShowFourRowsAndFullOnesRefuseSilently) {
    Open(2);
    // 40 records fill every place, so the drop below finds none free and ends without a message or
    // a note.
    House(6, std::string("\x02", 1) + Records(40));
    UVO_PlayerBoxItemForm& form = *PlayerBoxItemForm();
    EXPECT_EQ(form.FurnitureRow, 0);
    EXPECT_EQ(form.FurnitureBar->Max, 0);
    role_.AppendItem(11001, 0, 1);
    ClearSent();
    form.ItemDropped(Cell(form, 0, 0, 0));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notes().empty());
    // A 41st record is no place of the cabinet.
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    // The counter is compared with its earlier value, so drops counted before this step do not
    // matter.
    House(6, std::string("\x02", 1) + Records(41));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
}

TEST_F(PlayerBoxTest, TheCabinetRefusesWhatMayNotGoIntoIt) {
    struct Case {
        uint16_t id;
        int tab;
        bool packFilled;
        const char* note;
    };
    // Each row gives the item, the tab that shows it, whether the waist pack holds something, and
    // the expected note. 48013 is refused although its table entry lacks the 4 that 11002 has, so
    // the two reach the same note by different conditions.
    const std::vector<Case> cases = {
        {11002, 1, false, "此物品不可存放"},
        {48013, 3, false, "此物品不可存放"},
        {40943, 3, true, "请先卸下霹雳腰包上的东西"},
        {56001, 3, false, "秘笈手札只能存放于书柜"},
    };
    Open(1);
    UVO_PlayerBoxItemForm& form = *PlayerBoxItemForm();
    for (const Case& c : cases) {
        // A refused item stays in the bag. Without clearing, 48013 would still lie at (0,0) of tab
        // 3 when 40943 is tried, and the wrong item would be dropped.
        role_.ClearBags();
        role_.WaistPack = {};
        if (c.packFilled) role_.WaistPack[0].ItemId = 11001;
        role_.AppendItem(c.id, 0, 1);
        form.SelectTab(c.tab);
        notes_.notes.clear();
        ClearSent();
        form.ItemDropped(Cell(form, 0, 0, 0));
        ASSERT_EQ(Notes().size(), 1u) << c.id;
        EXPECT_EQ(Notes()[0], ByteString(c.note));
        EXPECT_TRUE(Sent().empty());
    }
    // The empty waist pack passes its check.
    role_.ClearBags();
    role_.WaistPack = {};
    role_.AppendItem(40943, 0, 1);
    // Tab 3 is still selected from the last row of the table, so (0,0) shows the waist pack.
    form.ItemDropped(Cell(form, 0, 0, 0));
    EXPECT_EQ(PlayerBoxHandle()->ItemCount, 1);
}

TEST_F(PlayerBoxTest, TheBookcaseListsSixManualsAndTakenManualsComeBack) {
    // The loop index becomes the item byte, which is why 57002 is sent with byte 1 further down.
    for (int i = 0; i < 8; ++i) role_.AppendItem(static_cast<uint16_t>(57001 + i), 0, static_cast<uint8_t>(i));
    Open(3);
    ASSERT_NE(PlayerBookHandle(), nullptr);
    UVO_PlayerBookHandle& h = *PlayerBookHandle();
    EXPECT_EQ(h.ListAt(0, 0).ItemId, 57001);
    EXPECT_EQ(h.ListAt(1, 0).ItemId, 57002);
    // The list has two columns and fills row by row: column 1, row 2 is index 2 * 2 + 1 = 5, the
    // sixth manual.
    EXPECT_EQ(h.ListAt(1, 2).ItemId, 57006);
    UVO_PlayerBookItemForm& form = *PlayerBookItemForm();
    ClearSent();
    form.ItemDropped(Cell(form, 0, 1, 0));
    EXPECT_EQ(h.ListAt(1, 0).ItemId, 0);
    EXPECT_EQ(h.At(0, 0).ItemId, 57002);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], BoxPut(7, 3, 57002, 0, 1));
    // The contents replace the stored 57002 by a single 57100, so the confirmed take that follows
    // brings the count to 0. The manual returns to (1,0), the list place emptied by the drop
    // above.
    House(6, std::string("\x03", 1) + EcoLe(57100, 2) + EcoLe(0, 2) + "\x05");
    House(8, std::string("\x03", 1) + EcoLe(57100, 2) + EcoLe(0, 2) + "\x05");
    EXPECT_EQ(h.ItemCount, 0);
    EXPECT_EQ(h.ListAt(1, 0).ItemId, 57100);
    // Every close button sends the close with the place number and frees the handle.
    ClearSent();
    ClosePlayerBook();
    EXPECT_EQ(PlayerBookHandle(), nullptr);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], std::string("\x9d\x0e\x03"));
}

TEST_F(PlayerBoxTest, MaterialsShopSendsTheRowsThatHaveAnAmountAndCloses) {
    NpcWindows().Open("economy", "TRud_ZoneStoreResForm", NpcWindowCall{"ShowModal", {}, {}, {}});
    ASSERT_NE(RudZoneStoreResForm(), nullptr);
    TRud_ZoneStoreResForm& form = *RudZoneStoreResForm();
    // Each step adds 10000 to the total: three on row 0 and one on row 3 make 40000.
    for (int i = 0; i < 3; ++i) form.Step(0, true);
    form.Step(3, true);
    form.Step(2, false);  // the less button at 0 leaves 0
    EXPECT_EQ(form.Amounts[2], 0);
    EXPECT_EQ(form.Total, 40000);
    role_.Money = 39999;
    form.BuyClick();
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0], ByteString("金钱不足"));
    EXPECT_TRUE(Sent().empty());
    role_.Money = 40000;  // money equal to the total buys
    form.BuyClick();
    ASSERT_EQ(Sent().size(), 1u);
    // After the two leading bytes come records of five: one byte, then a four-byte value, low byte
    // first. 30 75 00 00 is 30000 and 10 27 00 00 is 10000. The length 12 is given because the
    // literal holds zero bytes and would otherwise end after five.
    EXPECT_EQ(Sent()[0], std::string("\x93\x0f\x02\x30\x75\x00\x00\x01\x10\x27\x00\x00", 12));
    // The window is gone after a purchase, so the form reference must not be used past this point.
    EXPECT_EQ(RudZoneStoreResForm(), nullptr);
    // All amounts 0: the message without records, and the window goes.
    NpcWindows().Open("economy", "TRud_ZoneStoreResForm", NpcWindowCall{"ShowModal", {}, {}, {}});
    ASSERT_NE(RudZoneStoreResForm(), nullptr);
    EXPECT_EQ(RudZoneStoreResForm()->Amounts[0], 0);
    ClearSent();
    RudZoneStoreResForm()->BuyClick();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], std::string("\x93\x0f", 2));
    EXPECT_EQ(RudZoneStoreResForm(), nullptr);
    if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
}

// The portable bank's mark: while its item is carried the bank keeps it; once the item is
// gone the windows close with one note and the mark is cleared.
TEST_F(PlayerBoxTest, APortableBankWhoseItemIsGoneClosesTheBank) {
    items_.Add(48012, 20, 0, 1, "钱庄");
    role_.AppendItem(48012, 0, 5);
    NpcWindows().Open("economy", "TVy_BankHandle", NpcWindowCall{"MarkPortable", {0}, {}, {}});
    OpenBankDepositWindow(client_.Context());
    ASSERT_NE(BankItemForm(), nullptr);
    EXPECT_FALSE(PortableBankBroken(client_.Context()));
    role_.ClearBags();
    // This check also acts: it closes the window, writes the note and clears the mark. The call
    // below therefore finds no mark and returns false without a second note.
    EXPECT_TRUE(PortableBankBroken(client_.Context()));
    EXPECT_EQ(client_.Context().Module<EconomyModule>().Bank().PortableBank, 0);
    EXPECT_EQ(BankItemForm(), nullptr);
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0], ByteString("方便袋随身钱庄已损坏"));
    EXPECT_FALSE(PortableBankBroken(client_.Context()));  // once
    if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
}

}  // namespace
}  // namespace qc::test
