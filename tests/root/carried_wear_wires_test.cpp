// The wear of the carried goods as the running client meets it: the server's records
// through the registry of the built client wear a tool in hand and its shortcut copy
// (105), warn of and break a worn item (147), take a decay from the perishable goods
// (20/4), change an item's variant (184/3) and wear the goods at a death (138/1).
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr uint16_t kHoe = 30003;    // a tool (kind 36, bag 3)
constexpr uint16_t kHerb = 30001;   // a herb (kind 21, bag 3)
constexpr uint16_t kOre = 30100;    // bag 4
constexpr uint16_t kGuard = 51019;  // a protection item of bag 5
constexpr uint16_t kSword = 16500;  // a weapon (slot 6)

class CarriedWearWires : public ::testing::Test {
protected:
    CarriedWearWires() {
        client_.Context().messageLog.Set(&notes_);
        items_.Add(kHoe, 36, "锄头");
        items_.Add(kHerb, 21, "草药");
        items_.Add(kOre, 34, "矿石");
        ItemRd& guard = items_.Add(kGuard, 40, "护卫");
        guard.PictureNo = 1;  // its message goes to the log
        guard.Description.Set("雇主离开了");
        items_.Add(kSword, 1, "短剑").EquipSlot = 6;
        cursor_.QuickSlot = 255;
    }
    ~CarriedWearWires() override { client_.Context().messageLog.Set(nullptr); }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    TRoleItem& Put(uint16_t id, uint8_t durability, uint8_t state, int16_t variant = 0) {
        EXPECT_TRUE(role_.AppendItem(id, variant, durability));
        TRoleBag& bag = role_.Bag(Tqo_Role::BagOfItem(id));
        TRoleItem& e = bag.Places[static_cast<size_t>(bag.Length - 1)];
        e.State = state;
        return e;
    }

    ItemTableScope items_{29600};
    TestClient client_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setGlobal_{GameSet(), &set_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
};

// 105 (item id, variant, old and new durability): the tool in hand takes the new wear and
// is freed; the next wear finds the copy on the shortcut bar, whose slot under the cursor
// and the same place of the bar's current page follow.
TEST_F(CarriedWearWires, AToolWearsInHandThenOnTheShortcutBar) {
    TRoleItem& onBar = Put(kHoe, 30, entry_state::kLinked);
    TRoleItem& held = Put(kHoe, 30, 4);
    role_.ToolItemId = kHoe;
    role_.ToolDurability = 30;
    role_.QuickSlots[1] = TQuickSlot{static_cast<int16_t>(kHoe), 0, 30, 1, 0, 1, 1};
    set_.ShortcutBar[set_.CurrentBarPage - 1u][1].Durability = 30;

    Send(105, U16(kHoe) + U16(0) + B({30, 29}));
    EXPECT_EQ(held.Durability, 29);
    EXPECT_EQ(held.EntryState(), 0);
    EXPECT_EQ(onBar.Durability, 30);
    EXPECT_EQ(role_.ToolDurability, 29);

    held.Durability = 10;
    cursor_.QuickSlot = 1;
    Send(105, U16(kHoe) + U16(0) + B({30, 28}));
    EXPECT_EQ(onBar.Durability, 28);
    EXPECT_EQ(role_.QuickSlots[1].Durability, 28);
    EXPECT_EQ(set_.ShortcutBar[set_.CurrentBarPage - 1u][1].Durability, 28);
}

// 147: a new durability of 1 to 5 warns in the log and the chat history and is stored; 0
// breaks the weapon with its two notes and empties the slot.
TEST_F(CarriedWearWires, AWornWeaponWarnsThenBreaks) {
    role_.EquipSlots[6] = TEquipSlot{static_cast<int16_t>(kSword), 0, 4, 0};
    Send(147, U16(kSword) + U16(0) + B({4, 3}));
    EXPECT_EQ(role_.EquipSlots[6].Durability, 3);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"短剑 快要损坏"});
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"短剑 快要损坏"});
    notes_.notes.clear();
    notes_.chatLines.clear();
    Send(147, U16(kSword) + U16(0) + B({3, 0}));
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"!$*!短剑损坏"});
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"短剑损坏"});
}

// 20/4: the second value is the decay. It takes that many points from bags 3 to 5, deletes
// what it reaches (with "腐坏", or a bag-5 item's own words) and compacts the bags.
TEST_F(CarriedWearWires, TheSessionValuesDecayThePerishableGoods) {
    Put(kOre, 12, 0);
    Put(kHerb, 5, 0);
    Put(kHerb, 9, 0);
    Put(kGuard, 2, 0);
    Send(20, B(4) + I32(0) + I32(5));
    EXPECT_EQ(role_.Bag(4).Places[0].Durability, 7);
    ASSERT_EQ(role_.Bag(3).Length, 1);
    EXPECT_EQ(role_.Bag(3).Places[0].Durability, 4);
    EXPECT_EQ(role_.Bag(5).Count, 0);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"草药腐坏", "保护雇主失败！", "雇主离开了"}));
}

// 184/3 (item id, variant, durability, two bytes not read, new variant): the weapon in slot
// 6 takes the new variant when it is that item; otherwise the first entry of the item's bag.
TEST_F(CarriedWearWires, AVariantChangeReachesTheWeaponOrItsBagEntry) {
    role_.EquipSlots[6] = TEquipSlot{static_cast<int16_t>(kSword), 2, 40, 0};
    TRoleItem& spare = Put(kSword, 40, 0, 5);
    Send(184, B(3) + U16(kSword) + U16(2) + B(40) + U16(0) + U16(9));
    EXPECT_EQ(role_.EquipSlots[6].Variant, 9);
    EXPECT_EQ(spare.Variant, 5);
    Send(184, B(3) + U16(kSword) + U16(5) + B(40) + U16(0) + U16(11));
    EXPECT_EQ(spare.Variant, 11);
    EXPECT_EQ(role_.EquipSlots[6].Variant, 9);
}

// 138/1: a death wears bags 3 to 5 by a point; an entry of bag 3 at durability 0 has no
// point to lose and ends the message there, so the entries after it keep theirs.
TEST_F(CarriedWearWires, ADeathWearsTheGoodsUntilAnEntryWithoutDurability) {
    TRoleItem& first = Put(kHerb, 3, 0);
    Put(kHerb, 0, 0, 1);
    TRoleItem& last = Put(kHerb, 3, 0, 2);
    TRoleItem& ore = Put(kOre, 3, 0);
    Send(138, B(1));
    EXPECT_EQ(first.Durability, 2);
    EXPECT_EQ(last.Durability, 3);
    EXPECT_EQ(ore.Durability, 3);
    first.Durability = 1;
    role_.Bag(3).Places[1].Durability = 2;
    Send(138, B(1));
    EXPECT_EQ(first.ItemId, 0);
    EXPECT_EQ(last.Durability, 2);
    EXPECT_EQ(ore.Durability, 2);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"草药损坏"});
}

}  // namespace
}  // namespace qc::test
