// Items on the ground, remains and the messages that change them and the own bags.
#include "world/ground_items.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "engine/util/keys.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "platform/socket.h"
#include "support/item_table_scope.h"
#include "world/ground_item_handlers.h"
#include "world/own_role_handlers.h"
#include "world/qo_role.h"
#include "world_fixture.h"

namespace qc {
namespace {

// Item records for the ids a test uses; the table is restored afterwards.
class GdItemScope : public test::ItemTableScope {
public:
    GdItemScope() : ItemTableScope(29500) {}
};

class GdNotes final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t kind) override { notes.emplace_back(text, kind); }
    void AddChatLine(const ByteString& text, uint8_t kind) override { chat.emplace_back(text, kind); }
    std::vector<std::pair<ByteString, uint8_t>> notes, chat;
};

class GdCrafting final : public CraftingWorldService {
public:
    bool KeepWorldObjectItems() override { return keep; }
    void AdjustItemBonus(uint16_t itemId, int32_t delta) override { bonus[itemId] += delta; }
    bool keep = false;
    std::map<uint16_t, int32_t> bonus;
};

class GdMall final : public MallService {
public:
    void RemoveGushItem(uint16_t itemId, uint16_t, uint8_t, uint16_t, uint16_t) override { gush.push_back(itemId); }
    std::vector<uint16_t> gush;
};

std::string GdLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// item id, value, item byte, x, y: the 9-byte ground record.
std::string GdRecord(uint16_t id, uint16_t value, uint8_t byte, uint16_t x, uint16_t y) {
    return GdLe(id, 2) + GdLe(value, 2) + GdLe(byte, 1) + GdLe(x, 2) + GdLe(y, 2);
}

std::string RemainsRecord(int32_t owner, uint16_t kind, uint16_t a, uint16_t x, uint16_t y) {
    return GdLe(owner, 4) + GdLe(kind, 2) + GdLe(a, 2) + GdLe(x, 2) + GdLe(y, 2);
}

class GroundItemsTest : public test::WorldTest {
protected:
    GroundItemsTest() {
        context.messageLog.Set(&notes);
        context.craftingWorld.Set(&crafting);
        context.mall.Set(&mall);
        RegisterGroundItemHandlers(context.Messages());
        RegisterOwnRoleHandlers(context.Messages());
        role.SetCharacterId(7);
        items.Add(3001, 20, "短剑");
        items.Add(58396, 20);
        items.Add(40001, 18);
        items.Add(58119, 20);
    }
    void Send(uint8_t code, const std::string& payload) { context.Messages().Dispatch(context, code, payload); }
    int32_t Bagged(uint16_t id, uint8_t state) const {
        int32_t n = 0;
        const TRoleBag& bag = role.Bag(Tqo_Role::BagOfItem(id));
        for (int32_t i = 0; i < bag.Length; ++i)
            n += bag.Places[static_cast<size_t>(i)].Id() == id && bag.Places[static_cast<size_t>(i)].EntryState() == state;
        return n;
    }

    GdItemScope items;
    GdNotes notes;
    GdCrafting crafting;
    GdMall mall;
    Tqo_Role role;
    Tqo_GdItemManager ground;
    Tqo_BodyManager remains;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    ScopedGlobal<Tqo_BodyManager*> remainsScope{BodyManager(), &remains};
    Tqo_Commute comm{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &comm};
};

TEST_F(GroundItemsTest, TablePlacesFillHolesAndTopShrinksOnlyPastTheEnd) {
    const GroundItemKey k{3001, 2, 5};
    for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(ground.AddItem(k, i, 0), i);
    ground.RemoveAt(1);
    EXPECT_EQ(ground.Top(), 4);  // a hole in the middle
    EXPECT_EQ(ground.AddItem(k, 9, 9), 1);  // fills the lowest hole
    ground.RemoveAt(3);
    ground.RemoveAt(2);
    EXPECT_EQ(ground.Top(), 2);
    EXPECT_EQ(ground.Count(), 2);

    // Identical items told apart by state: the refusal returns the pending one.
    ground.AddItem(k, 50, 50);
    const int32_t lying = ground.FindItem(k, 50, 50, ground_state::kLying);
    ground.MarkPicked(*ground.At(lying));
    ground.AddItem(k, 50, 50);
    ground.UnmarkPicked(k, 50, 50);
    EXPECT_EQ(ground.At(lying)->State, ground_state::kLying);

    // The own drop goes wherever it lies; Top stays.
    ground.AddOwnedItem(k, 60, 60, -1, 0);
    ground.AddOwnedItem(k, 70, 70, -1, 0);
    const int32_t top = ground.Top();
    ground.RemoveOwnDrop(k);
    EXPECT_EQ(ground.FindItem(k, 60, 60, ground_state::kOwnDrop), -1);
    EXPECT_GE(ground.FindItem(k, 70, 70, ground_state::kOwnDrop), 0);
    EXPECT_EQ(ground.Top(), top);

    // World-object items of one owner leave together, and Top follows.
    Tqo_GdItemManager objects;
    objects.AddItem(k, 1, 1);
    objects.AddOwnedItem(k, 2, 2, 900, 21);
    objects.AddOwnedItem(k, 3, 3, 900, 22);
    EXPECT_EQ(objects.FindOwned(900, 2), 2);
    objects.RemoveItems(900, -1);
    EXPECT_EQ(objects.Top(), 1);
}

// The places an add takes, the owner's item a search finds and the items an owner's
// removal takes are those a pass over the table in place order gives: against a model of
// the table through thousands of adds (lying items, own drops, world-object items of a
// few owners and of owner 0, in states 20 and above and below), single and whole-owner
// removals and the list reset.
TEST_F(GroundItemsTest, OwnedItemsAndFreePlacesFollowThePlaceOrderModel) {
    struct Slot {
        bool used = false;
        int32_t owner = 0;
        uint8_t state = 0;
    };
    std::vector<Slot> model;
    int32_t top = 0;
    uint32_t seed = 5;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const GroundItemKey k{3001, 2, 5};
    for (int op = 0; op < 5000; ++op) {
        const uint32_t what = next() % 100;
        const auto owner = static_cast<int32_t>(next() % 6);  // 0: no owner
        if (what < 50) {
            const auto state = static_cast<uint8_t>(19 + next() % 5);
            const int32_t place = next() % 4 == 0 ? ground.AddItem(k, 1, 1) : ground.AddOwnedItem(k, 1, 1, owner, state);
            int32_t want = top;
            for (int32_t i = 0; i < top; ++i)
                if (!model[static_cast<size_t>(i)].used) {
                    want = i;
                    break;
                }
            ASSERT_EQ(place, want) << op;
            if (want == top) model.resize(static_cast<size_t>(++top));
            const Tqo_GroundItem& g = *ground.At(place);
            model[static_cast<size_t>(place)] = {true, g.OwnerKey, g.State};
        } else if (what < 70) {
            const auto slot = static_cast<int32_t>(next() % 4);
            int32_t want = -1;
            for (int32_t i = 0; i < top && want < 0; ++i)
                if (model[static_cast<size_t>(i)].used && model[static_cast<size_t>(i)].owner == owner &&
                    model[static_cast<size_t>(i)].state == slot + ground_state::kWorldObject)
                    want = i;
            ASSERT_EQ(ground.FindOwned(owner, slot), want) << op;
            if (want >= 0 && next() % 2 == 0) {
                ground.RemoveAt(want);
                model[static_cast<size_t>(want)].used = false;
            }
        } else if (what < 99) {
            ground.RemoveItems(owner, -1);
            for (int32_t i = 0; i < top; ++i)
                if (model[static_cast<size_t>(i)].owner == owner && model[static_cast<size_t>(i)].state > ground_state::kWorldObject)
                    model[static_cast<size_t>(i)].used = false;
        } else {
            ground.ResetForList();
            for (Slot& m : model) m.used = false;
        }
        while (top > 0 && !model[static_cast<size_t>(top - 1)].used) --top;
        model.resize(static_cast<size_t>(top));
        ASSERT_EQ(ground.Top(), top) << op;
        for (int32_t i = 0; i < top; ++i) ASSERT_EQ(ground.At(i) != nullptr, model[static_cast<size_t>(i)].used) << op;
    }
}

TEST_F(GroundItemsTest, FullTablesAddNothing) {
    const GroundItemKey k{3001, 2, 5};
    for (int32_t i = 0; i < Tqo_GdItemManager::kPlaces; ++i) ground.AddItem(k, 1, 1);
    EXPECT_EQ(ground.AddItem(k, 1, 1), -1);
    EXPECT_EQ(ground.Count(), Tqo_GdItemManager::kPlaces);
    for (int32_t i = 0; i < Tqo_BodyManager::kPlaces; ++i) remains.AddRemains(1, 40937, 1, 1, 1);
    EXPECT_EQ(remains.AddRemains(1, 40937, 1, 1, 1), -1);
}

TEST_F(GroundItemsTest, GroundListReplacesTheTableAnswersTheProbeAndUndoesPendingPickUps) {
    const GroundItemKey k{3001, 2, 5};
    ground.AddItem(k, 10, 10);
    ground.MarkPicked(*ground.At(0));  // the own pick-up asked for: pending in the bag
    EXPECT_EQ(ground.At(0)->State, ground_state::kPickUpPending);
    EXPECT_EQ(Bagged(3001, entry_state::kPuttingDown), 1);
    ground.AddOwnedItem(k, 11, 11, 900, 21);               // a world object's item
    crafting.keep = true;

    const KeySettings& keys = Keys();
    const uint16_t px = static_cast<uint16_t>(keys.Constant("ground_probe_x", 2));
    const uint16_t py = static_cast<uint16_t>(keys.Constant("ground_probe_y", 2));
    Send(61, GdRecord(3001, 4, 1, 100, 200) + GdRecord(3001, 4, 1, px, py) + GdRecord(0, 4, 1, 5, 5));
    EXPECT_EQ(Bagged(3001, entry_state::kPuttingDown), 0);  // the pending pick-up undone
    EXPECT_EQ(ground.Count(), 2);                            // the kept object item and one new
    EXPECT_GE(ground.FindOwned(900, 1), 0);
    EXPECT_GE(ground.FindItem({3001, 4, 1}, 100, 200, 0), 0);
    ASSERT_EQ(comm.NormalQueue.size() + comm.PriorityQueue.size(), 1u);
    const ByteString reply = comm.NormalQueue.empty() ? comm.PriorityQueue.front() : comm.NormalQueue.front();
    EXPECT_EQ(reply, keys.Bytes("ground_probe_reply_hex"));

    // An empty list still empties the table.
    crafting.keep = false;
    Send(61, "");
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(ground.Top(), 0);
}

TEST_F(GroundItemsTest, RemovalsTellRemainsFromItemsAndFallBackToTheGushPool) {
    remains.AddRemains(3, 40937, 3, 30, 30);
    ground.AddItem({3001, 2, 5}, 20, 20);
    // Value 3 is odd: remains, not a ground item.
    Send(53, GdRecord(40937, 3, 0, 30, 30) + GdRecord(3001, 2, 5, 20, 20) + GdRecord(3001, 8, 5, 1, 1));
    EXPECT_EQ(remains.Count(), 0);
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(mall.gush, std::vector<uint16_t>{3001});

    // Taken while the own character waited for it: the bag's pending entry goes too.
    ground.AddItem({3001, 2, 5}, 20, 20);
    ground.At(0)->State = ground_state::kPickUpPending;
    ground.At(0)->OnCursor = 1;
    role.AddItem(3001, 2, 5, entry_state::kPuttingDown);
    Send(17, GdLe(99, 4) + GdRecord(3001, 2, 5, 20, 20));
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(Bagged(3001, entry_state::kPuttingDown), 0);
    ASSERT_FALSE(notes.notes.empty());
    EXPECT_EQ(notes.notes.back().first, ByteString("物品已被别人捡走"));
    EXPECT_EQ(mall.gush.size(), 1u);  // 17 has no pool fallback
}

TEST_F(GroundItemsTest, OwnDropIsConfirmedOrReturnedAndMovesTheBonus) {
    role.AddItem(58396, 0, 1, entry_state::kHandingOver);
    ground.AddOwnedItem({58396, 0, 1}, 40, 40, -1, 0);
    Send(13, GdLe(7, 4) + GdRecord(58396, 0, 1, 40, 40) + GdLe(8, 4) + GdRecord(40937, 1, 0, 41, 41));
    EXPECT_EQ(ground.At(0)->State, ground_state::kLying);  // the own drop now lies
    EXPECT_EQ(role.CountItem(58396), 0);                    // the handed-over entry left
    EXPECT_EQ(crafting.bonus[58396], -100);
    EXPECT_EQ(remains.Count(), 1);  // value 1: remains of character 8

    // Returned: the entry being put down is normal again and the bonus comes back.
    role.AddItem(58396, 0, 1, entry_state::kPuttingDown);
    ground.AddItem({58396, 0, 1}, 50, 50);
    ground.At(ground.FindItem({58396, 0, 1}, 50, 50, 0))->State = ground_state::kPickUpPending;
    Send(16, GdRecord(58396, 0, 1, 50, 50));
    EXPECT_EQ(Bagged(58396, entry_state::kFree), 1);
    EXPECT_EQ(ground.FindItem({58396, 0, 1}, 50, 50, ground_state::kPickUpPending), -1);
    EXPECT_EQ(crafting.bonus[58396], 0);

    // Confirmed: the state-3 entry leaves, the pending ground item lies.
    role.AddItem(3001, 2, 5, entry_state::kPuttingDown);
    ground.AddItem({3001, 2, 5}, 60, 60);
    const int32_t p = ground.FindItem({3001, 2, 5}, 60, 60, 0);
    ground.At(p)->State = ground_state::kPickUpPending;
    Send(168, GdRecord(3001, 2, 5, 60, 60));
    EXPECT_EQ(ground.At(p)->State, ground_state::kLying);
    EXPECT_EQ(role.CountItem(3001), 0);
}

TEST_F(GroundItemsTest, RemainsAreNamedListedAndRefused) {
    players->GetPlayer(players->IndexOrAdd(8))->Name = ByteString("Ann");
    Send(66, RemainsRecord(0, 40937, 1, 10, 10) + RemainsRecord(5, 40937, 3, 20, 20) + RemainsRecord(7, 40937, 5, 30, 30) +
                 RemainsRecord(9, 0, 7, 40, 40));
    ASSERT_EQ(remains.Count(), 3);  // kind 0 is no remains
    EXPECT_EQ(remains.At(0)->Name, ByteString("无名遗物"));
    EXPECT_EQ(remains.At(1)->Name, ByteString("某人的遗物"));
    remains.At(2)->State = 1;
    Send(132, GdLe(40937, 2) + GdLe(5, 2));  // the own remains
    EXPECT_EQ(remains.At(2)->State, 0);
    Send(132, GdLe(40937, 2) + GdLe(3, 2));  // someone else's, not even pending
    Send(132, GdLe(1, 2) + GdLe(1, 2));      // no such remains: nothing
    ASSERT_EQ(notes.notes.size(), 2u);
    EXPECT_EQ(notes.notes[0].first, ByteString("负重不足无法捡取"));
    EXPECT_EQ(notes.notes[1].first, ByteString("你无权捡取此遗物"));
    Send(131, RemainsRecord(8, 40937, 9, 50, 50));
    EXPECT_EQ(remains.Count(), 4);
    EXPECT_EQ(remains.At(3)->Name, ByteString("Ann的遗物"));
    // A list replaces everything; removing the last place shrinks Top past holes.
    Send(66, RemainsRecord(1, 40937, 1, 1, 1) + RemainsRecord(1, 40937, 3, 2, 2) + RemainsRecord(1, 40937, 5, 3, 3));
    remains.RemoveAt(1);
    EXPECT_EQ(remains.Top(), 3);
    remains.RemoveAt(2);
    EXPECT_EQ(remains.Top(), 1);
}

TEST_F(GroundItemsTest, BagMessagesAddUseAndWearItems) {
    // Kind 18 with count 0: one added, none removed.
    Send(11, GdLe(40001, 2) + GdLe(0, 2) + GdLe(1, 1) + GdLe(0, 1));
    EXPECT_EQ(role.CountItem(40001), 1);
    // Used up: the reserved entry goes before the normal one.
    role.AddItem(3001, 2, 5, entry_state::kInUse);
    role.AddItem(3001, 2, 5, entry_state::kFree);
    Send(11, GdLe(3001, 2) + GdLe(2, 2) + GdLe(5, 1) + GdLe(1, 1));
    EXPECT_EQ(Bagged(3001, entry_state::kInUse), 0);
    EXPECT_EQ(Bagged(3001, entry_state::kFree), 1);

    Send(36, std::string(9, '\x7f') + GdLe(3001, 2) + GdLe(4, 2) + GdLe(6, 1));
    EXPECT_EQ(role.CountItem(3001), 2);
    // Count 0 adds nothing but still notes the warning letter.
    Send(119, GdLe(58119, 2) + GdLe(0, 2) + GdLe(0, 1) + GdLe(0, 1) + GdLe(3001, 2) + GdLe(4, 2) + GdLe(6, 1) + GdLe(2, 1));
    EXPECT_EQ(role.CountItem(58119), 0);
    EXPECT_EQ(role.CountItem(3001), 4);
    ASSERT_EQ(notes.notes.size(), 1u);
    EXPECT_EQ(notes.notes[0].first, ByteString("你的师父寄警告函给你  "));

    // Fight wear names the old durability before the new one: 1..5 warns (note and chat
    // line) and keeps the item; 0 breaks it. Free bag entries of bag 3 are not worn.
    role.EquipSlots[6] = TEquipSlot{3001, 2, 5, 0};
    Send(147, GdLe(3001, 2) + GdLe(2, 2) + GdLe(5, 1) + GdLe(3, 1));
    ASSERT_EQ(notes.notes.size(), 2u);
    EXPECT_EQ(notes.notes[1], std::make_pair(ByteString("短剑 快要损坏"), uint8_t{1}));
    ASSERT_EQ(notes.chat.size(), 1u);
    EXPECT_EQ(notes.chat[0].second, 11);
    EXPECT_EQ(role.EquipSlots[6].Durability, 3);
    Send(147, GdLe(3001, 2) + GdLe(2, 2) + GdLe(3, 1) + GdLe(0, 1));
    EXPECT_EQ(role.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(notes.notes.back(), std::make_pair(ByteString("!$*!短剑损坏"), uint8_t{2}));
    EXPECT_EQ(role.CountItem(3001), 4);
}

TEST_F(GroundItemsTest, ItemsGivenBeyondFullBagsLeaveThemAsPieceByPieceWouldWithOneLetterNote) {
    // Thousands of records of 255 pieces each, as a hostile server sends them: the bags end
    // as adding every piece one at a time leaves them (the later pieces of a refused one
    // are refused too), and the warning letter is noted once for the message.
    struct Given {
        uint16_t id;
        uint16_t value;
        uint8_t pieces;
    };
    const std::vector<Given> kinds[] = {
        {{3001, 4, 255}, {58396, 0, 255}, {3001, 2, 3}, {58119, 0, 2}},
        {{58119, 0, 255}, {40001, 0, 1}, {3001, 4, 0}},
        {{3001, 1, 7}},
    };
    for (const std::vector<Given>& records : kinds) {
        role.ClearBags();
        notes.notes.clear();
        Tqo_Role expected;
        expected.SetCharacterId(7);
        std::string payload;
        bool letter = false;
        for (int repeat = 0; repeat < 1500; ++repeat) {
            for (const Given& g : records) {
                payload += GdLe(g.id, 2) + GdLe(g.value, 2) + GdLe(6, 1) + GdLe(g.pieces, 1);
                for (int i = 0; i < g.pieces; ++i) expected.AddItem(g.id, static_cast<int16_t>(g.value), 6, entry_state::kFree);
                letter = letter || g.id == 58119;
            }
        }
        Send(119, payload);
        EXPECT_EQ(role.ItemTotal, expected.ItemTotal);
        for (uint16_t id : {3001, 58396, 58119, 40001}) EXPECT_EQ(role.CountItem(id), expected.CountItem(id)) << id;
        for (int b = 1; b <= 5; ++b) {
            ASSERT_EQ(role.Bag(b).Length, expected.Bag(b).Length) << b;
            for (int32_t i = 0; i < role.Bag(b).Length; ++i) {
                const TRoleItem& got = role.Bag(b).Places[static_cast<size_t>(i)];
                const TRoleItem& want = expected.Bag(b).Places[static_cast<size_t>(i)];
                EXPECT_EQ(got.ItemId, want.ItemId) << b << "/" << i;
                EXPECT_EQ(got.Variant, want.Variant) << b << "/" << i;
            }
        }
        EXPECT_EQ(notes.notes.size(), letter ? 1u : 0u);
    }
}

TEST_F(GroundItemsTest, DeathLeavesRemainsAndTakesOthersOutOfView) {
    MakeOwn(7, 1, 100, 100);
    MakeMan(8, 1, 200, 200);
    Send(29, GdLe(8, 4) + GdLe(40937, 2) + GdLe(1, 2) + GdLe(200, 2) + GdLe(200, 2) + GdLe(0, 2));
    EXPECT_EQ(remains.Count(), 1);
    EXPECT_EQ(men->Find(8), nullptr);
    EXPECT_NE(men->Find(7), nullptr);
}

TEST_F(GroundItemsTest, ShortRecordsStopWithoutHalfAnItem) {
    Send(61, GdRecord(3001, 2, 5, 1, 1) + GdRecord(3001, 4, 5, 2, 2).substr(0, 6));
    EXPECT_EQ(ground.Count(), 1);
    Send(147, GdLe(3001, 2));
    Send(13, GdLe(7, 4) + GdLe(3001, 2));
    EXPECT_EQ(ground.Count(), 1);
}

}  // namespace
}  // namespace qc
