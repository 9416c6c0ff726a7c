// Wear and decay of the own character's carried goods, and its recovery tick, as the
// server's messages drive them through the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/globals.h"
#include "core/game_set.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "ui/qo_cursor.h"
#include "world/ground_item_handlers.h"
#include "world/own_art_handlers.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Bag 3: a herb (kind 21), a restorative (kind 35), an exempt licence id, an escort job
// parcel and a tool (kind 36); bag 4: kinds 34 and 45; bag 5: a protection item that
// shows its message in the log; bag 1 and bag 2 equipment.
constexpr uint16_t kHerb = 30001, kPill = 30002, kLicence = 57001, kParcel = 47001, kTool = 30003;
constexpr uint16_t kOre = 30100, kOddId = 57002, kGuard = 51019, kSword = 16500, kCoat = 16600;

class Chat final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t colour) override { notes.emplace_back(text, colour); }
    void AddChatLine(const ByteString& text, uint8_t kind) override { chat.emplace_back(text, kind); }
    bool NoteQueued(const ByteString&) override { return false; }
    std::vector<std::pair<ByteString, uint8_t>> notes, chat;
    bool Noted(const ByteString& t) const {
        return std::any_of(notes.begin(), notes.end(), [&](const auto& n) { return n.first == t; });
    }
};

class WornProbe final : public RoleAvatarLink {
public:
    void SetWornItem(int slot, int16_t id, int16_t, uint8_t) override { worn.emplace_back(slot, id); }
    std::vector<std::pair<int, int16_t>> worn;
};

class RoleWearTest : public WorldTest {
protected:
    RoleWearTest() {
        items.Add(kHerb, 21, "草药");
        items.Add(kPill, 35, "丹药");
        items.Add(kLicence, 21, "执照");
        items.Add(kParcel, 21, "包裹");
        items.Add(kTool, 36, "锄头");
        items.Add(kOre, 34, "矿石");
        items.Add(kOddId, 45, "木材");
        ItemRd& guard = items.Add(kGuard, 40, "护卫");
        guard.PictureNo = 1;
        guard.Description.Set("雇主离开了");
        items.Add(kSword, 1, "短剑").EquipSlot = 6;
        items.Add(kCoat, 10, "布衣").EquipSlot = 3;
        RegisterOwnArtHandlers(context.Messages());
        RegisterGroundItemHandlers(context.Messages());
        context.messageLog.Set(&log);
        role.SetAvatarLink(&probe);
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    // Places an entry at the end of its bag.
    TRoleItem& Put(uint16_t id, uint8_t durability, uint8_t state, int16_t variant = 0) {
        EXPECT_TRUE(role.AppendItem(id, variant, durability));
        TRoleBag& bag = role.Bag(Tqo_Role::BagOfItem(id));
        TRoleItem& e = bag.Places[static_cast<size_t>(bag.Length - 1)];
        e.State = state;
        return e;
    }

    ItemTableScope items{29000};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Chat log;
    WornProbe probe;
};

TEST_F(RoleWearTest, DeathWearsBags3To5ByStateAndSparesWhatNeverWears) {
    TRoleItem& sword = Put(kSword, 9, 0);
    TRoleItem& herb = Put(kHerb, 5, 0);
    TRoleItem& lasting = Put(kHerb, 200, 0);
    TRoleItem& pill = Put(kPill, 4, 0);
    TRoleItem& licence = Put(kLicence, 4, 0);
    TRoleItem& sold = Put(kHerb, 3, entry_state::kInUse | entry_state::kOnSaleBit);
    TRoleItem& waiting = Put(kHerb, 3, 2);
    TRoleItem& linked = Put(kHerb, 1, entry_state::kLinked, 1);
    TRoleItem& parcel = Put(kParcel, 1, 0);
    TRoleItem& ore = Put(kOre, 2, 16);
    TRoleItem& odd = Put(kOddId, 6, 0);
    TRoleItem& guard = Put(kGuard, 1, 3);
    role.QuickSlots[2] = TQuickSlot{static_cast<int16_t>(kHerb), 1, 1, 1, 6, 1, 1};
    const int32_t total = role.ItemTotal;

    Send(138, B(1));

    EXPECT_EQ(sword.Durability, 9);
    EXPECT_EQ(herb.Durability, 4);
    EXPECT_EQ(lasting.Durability, 200);
    EXPECT_EQ(pill.Durability, 4);      // kind 35 is spared
    EXPECT_EQ(licence.Durability, 4);   // so is the licence id in bag 3
    EXPECT_EQ(sold.Durability, 2);
    EXPECT_EQ(sold.State, entry_state::kOnSaleBit);  // freed, sale mark kept
    EXPECT_EQ(waiting.Durability, 3);   // state 2 waits for the server
    EXPECT_EQ(linked.ItemId, 0);
    EXPECT_EQ(role.QuickSlots[2].ItemId, 0);
    EXPECT_EQ(parcel.ItemId, 0);
    EXPECT_EQ(ore.Durability, 1);
    EXPECT_EQ(ore.EntryState(), 0);
    EXPECT_EQ(odd.Durability, 5);       // bag 4 spares no id
    EXPECT_EQ(guard.ItemId, 0);         // bag 5 whatever the state
    EXPECT_EQ(role.ItemTotal, total - 3);
    EXPECT_TRUE(log.Noted("草药损坏"));
    EXPECT_TRUE(log.Noted("代送镖局包裹失败！"));
    EXPECT_TRUE(log.Noted("保护雇主失败！"));
    EXPECT_TRUE(log.Noted("雇主离开了"));
    EXPECT_FALSE(log.Noted("包裹损坏"));
}

// An entry at durability 0 that a death would wear has no point to lose: the message
// ends there, what was worn before it keeps its new values and nothing after it wears. A
// bag-3 entry the client held back (state 16) and a bag-5 entry at 0 simply go.
TEST_F(RoleWearTest, DeathWearEndsAtAWornEntryWithoutDurability) {
    struct Case {
        const char* what;
        uint16_t id;
        uint8_t state;
        bool ends;
    };
    const Case cases[] = {
        {"bag 3, free", kHerb, 0, true},        {"bag 3, in use", kHerb, entry_state::kInUse, true},
        {"bag 3, linked", kHerb, entry_state::kLinked, true}, {"bag 3, held back", kHerb, 16, false},
        {"bag 4, free", kOre, 0, true},         {"bag 4, held back", kOre, 16, true},
        {"bag 5", kGuard, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role.ClearBags();
        TRoleItem& before = Put(c.id, 5, 0);
        TRoleItem& empty = Put(c.id, 0, c.state, 7);
        TRoleItem& after = Put(c.id, 5, 0, 8);
        Send(138, B(1));
        EXPECT_EQ(before.Durability, 4);
        EXPECT_EQ(after.Durability, c.ends ? 5 : 4);
        EXPECT_EQ(empty.ItemId, c.ends ? static_cast<int16_t>(c.id) : 0);
    }
}

TEST_F(RoleWearTest, DecayTakesTheAmountDeletesWhatItReachesAndCompacts) {
    Put(kOre, 12, 0);
    Put(kOre, 5, entry_state::kLinked);
    Put(kPill, 1, 0);
    Put(kHerb, 0, 0);
    Put(kHerb, 6, 0);
    Put(kGuard, 5, 0);
    role.ApplyDecay(5);
    EXPECT_EQ(role.Bag(4).Count, 1);
    EXPECT_EQ(role.Bag(4).Places[0].Durability, 7);
    EXPECT_EQ(role.Bag(3).Count, 2);
    EXPECT_EQ(role.Bag(3).Length, 2);  // compacted
    EXPECT_EQ(role.Bag(3).Places[0].Id(), kPill);
    EXPECT_EQ(role.Bag(3).Places[1].Durability, 1);
    EXPECT_EQ(role.Bag(5).Count, 0);
    EXPECT_TRUE(log.Noted("矿石腐坏"));
    EXPECT_TRUE(log.Noted("草药腐坏"));
    EXPECT_FALSE(log.Noted("护卫腐坏"));
    EXPECT_TRUE(log.Noted("保护雇主失败！"));
}

// The mount's value wears by 4 a decay only while the avatar rides and the value lies
// in 5..9,999,999.
TEST_F(RoleWearTest, DecayWearsTheRiddenMountsValueInsideItsRange) {
    Tqo_Man& avatar = MakeOwn(7, 1000, 100, 100);
    struct Case {
        uint8_t riding;
        uint32_t before, after;
    };
    for (const Case& c : {Case{1, 5, 1}, Case{1, 9999999, 9999995}, Case{1, 4, 4}, Case{1, 10000000, 10000000},
                          Case{0, 50, 50}}) {
        avatar.Riding = c.riding;
        OwnStatus().MountValue = c.before;
        role.ApplyDecay(0);
        EXPECT_EQ(OwnStatus().MountValue, c.after) << int(c.riding) << " " << c.before;
    }
    OwnStatus().MountValue = 0;
}

TEST_F(RoleWearTest, EquipmentWearWarnsStoresAndBreaks) {
    role.EquipSlots[6] = TEquipSlot{static_cast<int16_t>(kSword), 0, 4, 0};
    role.EquipSlots[3] = TEquipSlot{static_cast<int16_t>(kCoat), 0, 8, entry_state::kLocked};
    TRoleItem& coat = Put(kCoat, 8, 2);
    Send(147, U16(kSword) + U16(0) + B(4) + B(3));
    EXPECT_EQ(role.EquipSlots[6].Durability, 3);
    EXPECT_TRUE(log.Noted("短剑 快要损坏"));
    Send(147, U16(kSword) + U16(0) + B(3) + B(0));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 0);
    EXPECT_TRUE(log.Noted("!$*!短剑损坏"));
    EXPECT_EQ(log.chat.back().first, ByteString("短剑损坏"));
    ASSERT_EQ(probe.worn.size(), 1u);
    EXPECT_EQ(probe.worn[0], std::make_pair(6, int16_t{0}));
    // A locked slot is passed over; the waiting bag-2 entry breaks instead.
    Send(147, U16(kCoat) + U16(0) + B(8) + B(0));
    EXPECT_EQ(role.EquipSlots[3].ItemId, static_cast<int16_t>(kCoat));
    EXPECT_EQ(coat.ItemId, 0);
    EXPECT_EQ(probe.worn.back(), std::make_pair(3, int16_t{0}));
}

TEST_F(RoleWearTest, ToolWearFreesTheHeldToolBeforeItsQuickSlotCopy) {
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setScope{GameSet(), &set};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    TRoleItem& onBar = Put(kTool, 30, entry_state::kLinked);
    TRoleItem& held = Put(kTool, 30, 4 | entry_state::kOnSaleBit);
    role.ToolItemId = kTool;
    role.ToolDurability = 30;
    role.QuickSlots[1] = TQuickSlot{static_cast<int16_t>(kTool), 0, 30, 1, 0, 1, 1};
    role.ApplyToolWear(kTool, 0, 29, 30);
    EXPECT_EQ(held.Durability, 29);
    EXPECT_EQ(held.State, entry_state::kOnSaleBit);
    EXPECT_EQ(onBar.Durability, 30);
    EXPECT_EQ(role.ToolDurability, 29);
    // The next wear finds the bar copy; the slot under the cursor and its page follow.
    cursor.QuickSlot = 1;
    held.Durability = 10;
    role.ApplyToolWear(kTool, 0, 28, 30);
    EXPECT_EQ(onBar.Durability, 28);
    EXPECT_EQ(role.QuickSlots[1].Durability, 28);
    EXPECT_EQ(set.ShortcutBar[set.CurrentBarPage - 1u][1].Durability, 28);
}

struct TickCase {
    const char* name;
    uint16_t jing, jingMax;
    uint8_t food, attr73;
    uint16_t sect;
    int cond7;
    uint16_t jingAfter;
};

TEST_F(RoleWearTest, RecoveryTickRegeneratesByTheFormula) {
    const TickCase cases[] = {
        {"plain", 50, 100, 80, 0, 0, 0, 80},
        {"condition 7 halves", 50, 100, 80, 0, 0, 1, 65},
        {"sect 26 bonus", 50, 100, 80, 57, 26, 0, 81},
        {"bonus needs sect 26", 50, 100, 80, 57, 12, 0, 80},
        {"capped at the maximum", 95, 100, 80, 0, 0, 0, 100},
        {"hungry", 50, 100, 0, 0, 0, 0, 50},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        role.Jing = c.jing;
        role.JingMax = c.jingMax;
        role.Attr52 = c.food;
        role.Attr54 = 80;
        role.Attr73 = c.attr73;
        role.SetFactionId(c.sect);
        role.StatusSlots = {};
        role.StatusSlots[7] = static_cast<int16_t>(c.cond7);
        Send(138, B(2));
        EXPECT_EQ(role.Jing, c.jingAfter);
    }
}

TEST_F(RoleWearTest, RecoveryTickNeedsConditionsAndStun) {
    role.Attr43 = 150;
    role.Attr52 = 3;
    role.Attr54 = 50;
    role.Attr51 = 9;
    role.JingMax = role.ShenMax = 100;
    role.QiMax = role.NeiliMax = 100;
    role.Jing = role.Shen = 10;
    role.Qi = 10;
    role.Neili = 99;
    role.ApplyRecoveryTick();
    EXPECT_EQ(role.Attr52, 0);
    EXPECT_EQ(role.Attr54, 46);
    EXPECT_EQ(role.Attr51, 0);
    EXPECT_EQ(role.Jing, 40);
    EXPECT_EQ(role.Neili, 100);
    role.ApplyRecoveryTick();  // hungry now: nothing regenerates
    EXPECT_EQ(role.Jing, 40);
    EXPECT_EQ(role.Qi, 40);

    // A held need stays; conditions drain qi but never below 0; the stun wears down.
    role.Attr52 = 50;
    role.KeepNeedsFull = 1;
    role.StatusSlots[2] = 1;
    role.StatusSlots[9] = 25;
    role.Qi = 5;
    role.ApplyRecoveryTick();
    EXPECT_EQ(role.Attr52, 100);
    EXPECT_EQ(role.Qi, 0);
    EXPECT_EQ(role.Jing, 40);
    EXPECT_EQ(role.StatusSlots[9], 5);
    role.ApplyRecoveryTick();
    EXPECT_EQ(role.StatusSlots[9], 0);

    // Condition 14's damage over skill 8009 and constitution; at least 1.
    role.StatusSlots = {};
    role.StatusSlots[14] = 30;
    role.StatusSlots[13] = -10;
    role.Skills[8].Level = 40;
    role.Attr36 = 16;
    role.Qi = 1000;
    role.QiMax = 1000;
    role.ApplyRecoveryTick();
    EXPECT_EQ(role.Qi, 1000 - 300 / 7);
}

}  // namespace
}  // namespace qc::test
