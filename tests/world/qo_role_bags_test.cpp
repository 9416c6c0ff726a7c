// The own character's bags, quick slots and waist pack by its item rules.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/game_set.h"
#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/own_role_service.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/resume_restore.h"
#include "world/world_module.h"

namespace qc {
namespace {

// Bag 1 (kind 1), bag 3 (kind 20, restoratives kind 35), bag 5 (kind 40).
constexpr uint16_t kSword = 16500, kHerb = 28400, kTool = 45100, kPack = 40943, kStone = 51600;
// The first two share kSword's kind and differ by trade class: class 9 is refused when dropping,
// class 4 when putting into the waist pack.
constexpr uint16_t kSealed = 16600, kBound = 16700, kScroll = 30500;

// Little-endian 16-bit value.
std::string W(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// A waist-pack move as sent: 152, the sub-code, then item id, variant and item byte.
ByteString PackMove(char sub, uint16_t id, uint16_t variant, char itemByte) {
    // The first byte, 0x98, is 152. W builds its string from two chars instead of a C string, so
    // zero bytes in an id or variant are kept.
    return ByteString(std::string("\x98") + sub + W(id) + W(variant) + itemByte);
}

// Keeps the notes in the order they came and discards chat lines, so tests can compare refusal
// texts exactly.
class BagNotes final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    bool NoteQueued(const ByteString&) override { return false; }
    std::vector<ByteString> notes;
};

// Writes 1 for a layout with the pack and 2 for one without. An empty list thus means that the
// layout was not asked for at all.
class LayoutProbe final : public RoleInventoryLink {
public:
    explicit LayoutProbe(std::vector<int>& calls) : calls_(calls) {}
    void ArrangePackLayout(bool withPack) override { calls_.push_back(withPack ? 1 : 2); }

private:
    std::vector<int>& calls_;
};

// Sets up the own role with empty counts, a small item table and a fixed clock. The tests address
// entries by bag and place, so the order in which they add items decides the indexes they use
// later.
class RoleBagsTest : public ::testing::Test {
protected:
    RoleBagsTest() {
        // MaxUses is the full wear of an item: 50 for the sword and 9 for the herb. Items added by
        // count start with it.
        items_.Add(kSword, 1).MaxUses = 50;
        items_.Add(kHerb, 20).MaxUses = 9;
        items_.Add(kTool, 35);
        items_.Add(kPack, 20);
        items_.Add(kStone, 40);
        items_.Add(kSealed, 1).TradeClass = 9;
        items_.Add(kBound, 1).TradeClass = 4;
        items_.Add(kScroll, 34);
        context_.Context().messageLog.Set(&log_);
        context_.Context().ownCharacter.Own(std::make_unique<RoleCharacterService>());
        // The probe is installed only if the context has a world module; without one, layouts_
        // would stay empty.
        if (WorldModule* world = context_.Context().FindModule<WorldModule>())
            world->SetInventory(std::make_unique<LayoutProbe>(layouts_));
        role_.ItemTotal = 0;
        // Time stands at 100000 until a test moves it, which makes the waist pack's 500 ms gate
        // exact.
        SetTickNow(100000);
    }
    ~RoleBagsTest() override { ClearTickNow(); }

    TRoleItem& At(int bag, int i) { return role_.Bag(bag).Places[static_cast<size_t>(i)]; }
    // Hands over the messages captured so far and empties the store, so each call sees just what
    // was sent since the last one.
    std::vector<ByteString> Sent() { return sent_.Drain(); }

    test::ItemTableScope items_{29100};
    BagNotes log_;
    test::TestClient context_;
    test::SentCapture sent_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
    std::vector<int> layouts_;
};

// ---- bags -------------------------------------------------------------------------

TEST_F(RoleBagsTest, AddingRefusesAt515AndFillsTheFirstHole) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(role_.AddItem(kHerb, 0, 9, 0));
    // Leaves a hole at place 3 of ten. The next herb must go there instead of to the end, so the
    // length stays 10; variant 7 identifies it.
    role_.ClearEntryAt(3, 3);
    EXPECT_EQ(role_.ItemTotal, 9);
    ASSERT_TRUE(role_.AddItem(kHerb, 7, 9, 0));
    EXPECT_EQ(At(3, 3).Variant, 7);
    EXPECT_EQ(role_.Bag(3).Length, 10);
    EXPECT_EQ(role_.LastBag, 3);

    role_.ItemTotal = 515;  // the other bags hold the rest
    EXPECT_FALSE(role_.AddItem(kSword, 0, 50, 0));
    EXPECT_EQ(role_.Bag(1).Count, 0);
    // The limit is on the total over all bags: at 515 even an empty bag refuses, at 514 exactly
    // one more item fits.
    role_.ItemTotal = 514;
    EXPECT_TRUE(role_.AddItem(kStone, 0, 1, 0));
    EXPECT_EQ(role_.LastBag, 3) << "bag 5 leaves the last bag";
}

// Places below the bag's length can be changed, others are ignored without any effect on the
// counts. Here the length is 2, so the places 5, 7 and 40 are outside.
TEST_F(RoleBagsTest, PerIndexOperationsStayInsideTheBagLength) {
    role_.AddItem(kHerb, 0, 9, 0);
    role_.AddItem(kHerb, 0, 9, 20);
    role_.ClearEntryAt(3, 1);  // on the bar: not free
    role_.ClearEntryAt(3, 5);  // past the length
    role_.ClearEntryAt(5, 0);  // bag 5 is not an inventory page
    role_.ClearEntryAt(3, -1);
    EXPECT_EQ(role_.Bag(3).Count, 2);
    role_.StoreEntryAt(3, kHerb, 7, 9, 0);
    EXPECT_EQ(At(3, 7).ItemId, 0);
    // Storing item id 0 empties the place and lowers both the bag's count and the total.
    role_.StoreEntryAt(3, 0, 0, 0, 0);
    EXPECT_EQ(role_.Bag(3).Count, 1);
    EXPECT_EQ(role_.ItemTotal, 1);
    role_.StoreEntryAt(3, kHerb, 0, 9, 2);
    // A stored entry ends up in state 5, the state in which items coming out of the waist pack
    // also wait.
    EXPECT_EQ(At(3, 0).EntryState(), 5);
    role_.DropItemAt(3, 40);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RoleBagsTest, NegativeCountChangeTakesFreeAndBarEntriesBeforeUseLeftovers) {
    // Gives the places 0 to 3 the states on the bar, free, use leftover and free. Taking three
    // must empty 0, 1 and 3 and spare 2.
    for (uint8_t s : {20, 0, 21, 0}) role_.AddItem(kHerb, 0, 9, s);
    role_.QuickSlots[2] = TQuickSlot{static_cast<int16_t>(kHerb), 0, 9, 1, 0, 0, 1};
    role_.ChangeItemCount(kHerb, -3, 0);
    EXPECT_EQ(At(3, 0).ItemId, 0);
    EXPECT_EQ(At(3, 1).ItemId, 0);
    EXPECT_EQ(At(3, 2).ItemId, static_cast<int16_t>(kHerb)) << "the use leftover stays";
    EXPECT_EQ(At(3, 3).ItemId, 0);
    EXPECT_EQ(role_.QuickSlots[2].ItemId, 0);
    EXPECT_EQ(role_.QuickSlots[2].EntryIndex, 0) << "only the id is cleared";
    EXPECT_EQ(role_.Bag(3).Count, 1);
    EXPECT_EQ(role_.ItemTotal, 1);

    // Asking for more than is carried takes what is there, and the count stops at 0 instead of
    // going negative.
    role_.ChangeItemCount(kHerb, -5, 0);  // more than there is: the leftover goes last
    EXPECT_EQ(role_.Bag(3).Count, 0);
    EXPECT_EQ(At(3, 2).State, 0);

    // The third argument is the variant of the new entries; the wear comes from the item table.
    role_.ChangeItemCount(kSword, 2, 4);
    EXPECT_EQ(role_.Bag(1).Count, 2);
    EXPECT_EQ(At(1, 0).Durability, 50) << "added items have full wear";
}

// Adding one by one is the reference and the count change must give the same bags in every place.
// With 0 carried and 600 more, the total limit of 515 is passed, so both roles have to stop at the
// same point.
TEST_F(RoleBagsTest, APositiveCountChangeFillsTheBagsAsAddingOneByOneWould) {
    // Other items already carried (bag 1), then a count of herbs (bag 3): small counts,
    // counts past the bags' free places, and a server's largest count.
    struct Case {
        int32_t carried, amount;
    };
    const Case cases[] = {{0, 0}, {0, 3}, {10, 200}, {0, 515}, {0, 600}, {400, 200}, {515, 5}, {100, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.carried) + " carried, " + std::to_string(c.amount) + " more");
        Tqo_Role counted, oneByOne;
        for (Tqo_Role* r : {&counted, &oneByOne}) {
            for (int32_t i = 0; i < c.carried; ++i) r->AddItem(kSword, 0, 50, 0);
            // The leftover has wear 3 and state 21, unlike the herbs added later, so overwriting
            // it would show up in the comparison.
            r->AddItem(kHerb, 0, 3, 21);  // a use leftover among the herbs
        }
        counted.ChangeItemCount(kHerb, c.amount, 2);
        for (int32_t i = 0; i < c.amount; ++i) oneByOne.AddItem(kHerb, 2, 9, entry_state::kFree);
        EXPECT_EQ(counted.ItemTotal, oneByOne.ItemTotal);
        for (int b = 1; b <= 5; ++b) {
            ASSERT_EQ(counted.Bag(b).Count, oneByOne.Bag(b).Count) << "bag " << b;
            ASSERT_EQ(counted.Bag(b).Length, oneByOne.Bag(b).Length) << "bag " << b;
            // Goes over all places of the bag, not just those below its length, so stray data
            // behind the last entry is found too.
            for (size_t i = 0; i < counted.Bag(b).Places.size(); ++i) {
                const TRoleItem &x = counted.Bag(b).Places[i], &y = oneByOne.Bag(b).Places[i];
                ASSERT_EQ(std::tie(x.ItemId, x.Variant, x.Durability, x.State), std::tie(y.ItemId, y.Variant, y.Durability, y.State))
                    << "bag " << b << " place " << i;
            }
        }
    }
}

// States 19 and 3 are waiting for an answer and do not count, which leaves the equipped sword: a
// count of 1. Codes 0 and 2 hold for the equal number, code 1 holds for a larger one, code 3 fails
// for the equal one, and the unknown code 7 fails.
TEST_F(RoleBagsTest, CompareItemCountCountsCarriedAndEquippedEntriesOnly) {
    role_.EquipSlots[1].ItemId = static_cast<int16_t>(kSword);
    role_.AddItem(kSword, 0, 50, 19);  // dropped, waiting
    role_.AddItem(kSword, 0, 50, 3);   // picked up, waiting
    struct Case {
        int32_t code, number;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{{0, 1, true}, {2, 1, true}, {1, 2, true}, {3, 1, false}, {0, 2, false}, {7, 0, false}})
        EXPECT_EQ(role_.CompareItemCount(kSword, c.code, c.number), c.expected) << c.code << " " << c.number;
    role_.AddItem(kSword, 0, 50, 2);  // taken off: carried in bags 1 and 2
    role_.AddItem(kSword, 0, 49, 0);
    // The equipped sword, the one in state 2 and the free one now make 3.
    EXPECT_TRUE(role_.CompareItemCount(kSword, 2, 3));
    EXPECT_TRUE(role_.CompareItemCountEx(kSword, 2, true, 2)) << "the worn one is not at full wear";
}

// A free herb with the same id, variant and wear is passed over, so the hit is place 1, the one in
// state 20. Bag 5 is not searched even if its entry has that state.
TEST_F(RoleBagsTest, FindItemSeesOnlyBarEntriesOfBags1To4) {
    int bag = 0, index = 0;
    role_.AddItem(kHerb, 0, 9, 0);
    EXPECT_FALSE(role_.FindItem(kHerb, 0, 9, bag, index));
    role_.AddItem(kHerb, 0, 9, 20);
    ASSERT_TRUE(role_.FindItem(kHerb, 0, 9, bag, index));
    EXPECT_EQ(bag, 3);
    EXPECT_EQ(index, 1);
    role_.AddItem(kStone, 0, 1, 20);
    EXPECT_FALSE(role_.FindItem(kStone, 0, 1, bag, index));
}

TEST_F(RoleBagsTest, DropMarksTheEntryAndSendsOneRequest) {
    // State 4 does not stop a drop, while state 17 further down does, without a note.
    role_.AddItem(kHerb, 2, 9, 4);
    role_.DropItemAt(3, 0);
    // The entry is not removed at once; it goes to state 19 and waits.
    EXPECT_EQ(At(3, 0).EntryState(), 19);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The first six bytes are the code 13, id, variant and wear; the last four are not compared.
    ASSERT_EQ(sent[0].size(), 10u);
    EXPECT_EQ(sent[0].substr(0, 6), ByteString("\x0d" + W(kHerb) + W(2) + "\x09"));

    role_.AddItem(kHerb, 0, 9, 17);  // in use
    role_.DropItemAt(3, 1);
    EXPECT_EQ(At(3, 1).EntryState(), 17);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RoleBagsTest, DropRefusalsSayWhy) {
    role_.AddItem(kPack, 0, 1, 0);
    // A single item on any place of the pack is enough to keep the pack itself from being dropped;
    // place 4 stands for them here.
    role_.WaistPack[4].ItemId = static_cast<int16_t>(kHerb);
    role_.DropItemAt(3, 0);
    role_.AddItem(kSealed, 0, 1, 0);
    role_.DropItemAt(1, 0);
    ASSERT_EQ(log_.notes.size(), 2u);
    EXPECT_EQ(log_.notes[0], ByteString("请先卸下霹雳腰包上的东西"));
    EXPECT_EQ(log_.notes[1], ByteString("此物品无法丢弃"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(layouts_.empty());

    // With the pack empty the drop goes through: one layout call without the pack and one request.
    role_.WaistPack[4] = TWaistPlace{};
    role_.DropItemAt(3, 0);
    EXPECT_EQ(layouts_, std::vector<int>{2}) << "the inventory drops the pack's places";
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(RoleBagsTest, LeavingASectEmptiesTheGroupInTheChosenAreas) {
    constexpr uint16_t kSectHerb = 28500, kOtherSectHerb = 28501, kSectBlade = 16800;
    // Group byte 7; the herbs name their owning sect.
    for (auto [id, kind, sect] : {std::tuple{kSectHerb, 20, 32}, std::tuple{kOtherSectHerb, 20, 11},
                                  std::tuple{kSectBlade, 1, 0}}) {
        ItemRd& rd = items_.Add(id, static_cast<uint8_t>(kind));
        rd.UseAction = 7;
        rd.KindValue = sect;
        rd.MaxUses = 50;
    }
    role_.SetFactionId(32);
    role_.AddItem(kHerb, 0, 9, 0);
    role_.AddItem(kSectHerb, 0, 9, 0);
    role_.AddItem(kOtherSectHerb, 0, 9, 20);
    role_.AddItem(kSectBlade, 0, 50, 0);
    role_.WaistPack[1] = TWaistPlace{static_cast<int16_t>(kSectHerb), 0, 9, 0, 3};
    role_.QuickSlots[0] = TQuickSlot{static_cast<int16_t>(kOtherSectHerb), 0, 9, 1, 2, 1, 1};
    role_.QuickSlots[1] = TQuickSlot{static_cast<int16_t>(kHerb), 0, 9, 1, 0, 0, 1};
    role_.EquipSlots[1] = TEquipSlot{static_cast<int16_t>(kSectBlade), 0, 50, 0};
    // The total is 4, from the four AddItem calls. The waist pack, quick slots and equipment are
    // written directly and do not count towards it.
    const int32_t total = role_.ItemTotal;

    // Only the own sect's items of bag 3 and the quick slots: the other sect's stay.
    role_.RemoveItemsOfGroup(4 | 128, 7, 2);
    // The area mask 4 | 128 chose bag 3 and the quick slots, and the last argument 2 limited the
    // removal to sect 32. Of the two sect herbs in bag 3, only that of the role's own sect goes.
    EXPECT_EQ(At(3, 1).ItemId, 0);
    EXPECT_EQ(At(3, 1).Durability, 0) << "the whole place is cleared";
    EXPECT_EQ(At(3, 2).ItemId, static_cast<int16_t>(kOtherSectHerb));
    EXPECT_EQ(role_.QuickSlots[0].EntryIndex, 2) << "a slot that stays keeps its fields";
    EXPECT_EQ(role_.Bag(3).Count, 2);
    EXPECT_EQ(role_.ItemTotal, total - 1);
    EXPECT_EQ(role_.WaistPack[1].ItemId, static_cast<int16_t>(kSectHerb)) << "the pack was not chosen";

    // Every item of the group, in all areas; the pack, slots and equipment keep the counts.
    role_.RemoveItemsOfGroup(0xFF, 7, 0);
    EXPECT_EQ(At(3, 2).ItemId, 0);
    EXPECT_EQ(At(1, 0).ItemId, 0);
    EXPECT_EQ(At(3, 0).ItemId, static_cast<int16_t>(kHerb)) << "no group";
    EXPECT_EQ(role_.WaistPack[1].SourceBag, 0);
    EXPECT_EQ(role_.QuickSlots[0].BarPage, 0);
    EXPECT_EQ(role_.QuickSlots[1].ItemId, static_cast<int16_t>(kHerb));
    EXPECT_EQ(role_.EquipSlots[1].ItemId, 0);
    // In all, three bag entries are gone, the two sect herbs and the blade, so 4 - 3 = 1. Emptying
    // the pack, the slot and the equipment must not lower the total further.
    EXPECT_EQ(role_.ItemTotal, total - 3);
}

TEST_F(RoleBagsTest, SaleMarksFollowTheShopAndTheEntryState) {
    role_.AddItem(kHerb, 0, 9, 0);
    role_.AddItem(kHerb, 0, 8, 0);
    role_.AddItem(kHerb, 0, 9, 20);
    role_.AddItem(kHerb, 0, 9, 17);
    // The price is found by id, variant and wear together. The herb with wear 8 matches neither
    // key and stays unmarked.
    role_.MarkItemsOnSale({{Tqo_Role::SaleKey(kHerb, 0, 9), 120}, {Tqo_Role::SaleKey(kHerb, 0, 7), 5}});
    // The mark and the answer "on sale" are separate: entries on the bar (20) or in use (17) get
    // mark and price, but do not sell while in that state.
    struct Case {
        int index;
        bool marked, onSale;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, true, false}, {9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(At(3, c.index).OnSale(), c.marked);
        if (c.marked) {
            EXPECT_EQ(At(3, c.index).Price, 120);
        }
        EXPECT_EQ(role_.IsEntryOnSale(3, c.index), c.onSale);
    }
    EXPECT_EQ(At(3, 2).EntryState(), 20) << "the state stays";
    EXPECT_FALSE(role_.IsEntryOnSale(5, 0));
    EXPECT_FALSE(role_.IsEntryOnSale(3, -1));
    // In bag 3 a kind above 39 never sells.
    items_.Add(kHerb, 40);
    // The kind is read from the item table at the time of the call, so the changed record stops a
    // sale although the entry is still marked.
    EXPECT_FALSE(role_.IsEntryOnSale(3, 0));
    role_.ClearSaleMarks();
    EXPECT_FALSE(At(3, 0).OnSale());
}

TEST_F(RoleBagsTest, ItemCountersSaturateAndFree) {
    role_.AddToItemCounter(kHerb, 60000);
    // 60000 + 6000 = 66000 does not fit in 16 bits and is held at 65535 instead of wrapping to
    // 464.
    role_.AddToItemCounter(kHerb, 6000);
    EXPECT_EQ(role_.GetItemCounter(kHerb), 65535);
    role_.SubtractFromItemCounter(kHerb, 65535);
    // A counter that reaches 0 gives up its place, so the lookup answers -1 for "no counter" and
    // not 0.
    EXPECT_EQ(role_.GetItemCounter(kHerb), -1);
    EXPECT_TRUE(role_.ItemCountersEmpty());
    // There are 65 places: id 65 gets index 64, and id 66 finds no room and is ignored.
    for (uint16_t id = 1; id <= 66; ++id) role_.AddToItemCounter(id, 1);
    EXPECT_EQ(role_.IndexOfItemCounter(65), 64);
    EXPECT_EQ(role_.IndexOfItemCounter(66), -1) << "all 65 places taken";
}

// ---- quick slots --------------------------------------------------------------------

class QuickSlotTest : public RoleBagsTest {
protected:
    // Fills pages first..last of the bar with another item, the current page's slots too.
    void FillPages(int first, int last) {
        // Pages are numbered from 1, while the array starts at 0. Since this writes the stored
        // pages directly, the current page has to be loaded again for the visible slots to match.
        for (int p = first; p <= last; ++p)
            for (auto& place : set_.ShortcutBar[static_cast<size_t>(p - 1)]) place.ItemId = kSword;
        role_.LoadShortcutPage();
    }
};

// Page 3 is full, so the herb goes to the first slot of page 4, stored at index 3, and the bar
// turns to that page. The visible slot, the stored page and the entry's state 20 must agree.
TEST_F(QuickSlotTest, PuttingInTurnsToTheNextPageWithRoom) {
    role_.AddItem(kHerb, 0, 9, 0);
    set_.CurrentBarPage = 3;
    FillPages(3, 3);
    role_.PutIntoQuickSlot(3, 0);
    EXPECT_EQ(set_.CurrentBarPage, 4);
    EXPECT_EQ(role_.QuickSlots[0].ItemId, static_cast<int16_t>(kHerb));
    EXPECT_EQ(set_.ShortcutBar[3][0].ItemId, kHerb);
    EXPECT_EQ(At(3, 0).State, 20);
}

TEST_F(QuickSlotTest, AReLoginLinksTheSavedPlacesOfItemsStillCarriedAgain) {
    // Carries one entry of each item, so a saved place can be linked again only if an entry still
    // matches it and is not linked yet.
    role_.AddItem(kHerb, 0, 9, 0);
    role_.AddItem(kSword, 2, 50, 0);
    role_.AddItem(kStone, 0, 1, 0);
    Tqo_StageCtrl::ResumeRecord r;
    r.ShortcutPages[0][0] = {kHerb, 0, 9};
    r.ShortcutPages[0][1] = {kHerb, 0, 9};     // one entry carried: linked once only
    r.ShortcutPages[2][2] = {kSword, 3, 50};   // another variant: no longer carried
    r.ShortcutPages[3][0] = {kStone, 0, 1};    // a kind of no bag 1-4
    r.ShortcutPages[4][0] = {kScroll, 0, 1};   // not carried
    r.ShortcutPages[49][7] = {kSword, 2, 50};  // the last place is read too
    RestoreQuickSlots(role_, r);
    EXPECT_EQ(role_.QuickSlots[0].ItemId, static_cast<int16_t>(kHerb));
    // The sword was saved on the last slot of page 50 but lands in slot 1: restored items take the
    // next free slot, not their saved position.
    EXPECT_EQ(role_.QuickSlots[1].ItemId, static_cast<int16_t>(kSword));
    EXPECT_EQ(role_.QuickSlots[2].ItemId, 0);
    EXPECT_EQ(At(3, 0).State, 20);
    EXPECT_EQ(At(1, 0).State, 20);
    // The bag 5 stone is carried and was saved, but stays in state 0.
    EXPECT_EQ(At(5, 0).State, 0);

    r.Automation = {2, 10, 20, 3, 400, 2, 45002, 9};
    RestoreAutomationValues(role_, r);
    const OwnStatusValues own = OwnStatus();
    // Resets the global status before the checks, which use the copy, so nothing is carried over
    // into other tests. The sixth value, the use mode, is kept on the role instead.
    OwnStatus() = OwnStatusValues{};
    EXPECT_EQ(own.AutoWorkKind, 2);
    EXPECT_EQ(own.AutoWorkX, 10);
    EXPECT_EQ(own.AutoWorkY, 20);
    EXPECT_EQ(own.AutoWorkZone, 3);
    EXPECT_EQ(own.AutoWorkZoneValue, 400);
    EXPECT_EQ(role_.AutoUseMode, 2);
    EXPECT_EQ(own.AutoToolId, 45002);
    EXPECT_EQ(own.AutoWorkExtra, 9);
}

// With all 50 pages filled, the search has to end without a place: the entry stays free and no
// shortcut is overwritten.
TEST_F(QuickSlotTest, AFullBarTakesNothing) {
    role_.AddItem(kHerb, 0, 9, 0);
    FillPages(1, 50);
    role_.PutIntoQuickSlot(3, 0);
    EXPECT_EQ(At(3, 0).State, 0);
    for (const auto& page : set_.ShortcutBar)
        for (const auto& place : page) EXPECT_EQ(place.ItemId, kSword);
}

TEST_F(QuickSlotTest, EmptyingTheLastSlotStepsThePageAndWraps) {
    role_.AddItem(kHerb, 0, 9, 0);
    set_.CurrentBarPage = 50;
    role_.PlaceInQuickSlot(5, 3, 0);
    // The herb was the sole shortcut on page 50. Emptying it moves the bar one page on, and after
    // page 50 comes page 1.
    role_.TakeFromQuickSlot(5);
    EXPECT_EQ(At(3, 0).State, 0);
    EXPECT_EQ(set_.CurrentBarPage, 1);
}

TEST_F(QuickSlotTest, RemovingALinkedToolSwitchesToItsPage) {
    role_.AddItem(kTool, 0, 0, 0);
    role_.AddItem(kHerb, 0, 9, 0);
    set_.CurrentBarPage = 7;
    role_.PlaceInQuickSlot(2, 3, 0);
    role_.PlaceInQuickSlot(0, 3, 1);  // the page keeps another shortcut, so it stays current
    ASSERT_EQ(role_.QuickSlots[2].Linked, 1);
    // Page 2 has nothing in that slot, so the tool's link exists just in the stored page 7 when
    // the tool is removed.
    role_.ShowShortcutPage(2);
    ASSERT_EQ(role_.QuickSlots[2].ItemId, 0);
    // The state 20 selects the linked entry. Removing it must turn the bar to page 7 and clear
    // both the visible slot and the stored one, as a link left behind would point at an empty
    // place.
    EXPECT_TRUE(role_.RemoveItem(kTool, 0, 0, 20));
    EXPECT_EQ(set_.CurrentBarPage, 7);
    EXPECT_EQ(role_.QuickSlots[2].ItemId, 0);
    EXPECT_EQ(set_.ShortcutBar[6][2].ItemId, 0);
}

// A swap changes the slots but not the entries, which must both still be in state 20 afterwards.
// Treating it as two plain placements could free one of them.
TEST_F(QuickSlotTest, SwappingKeepsBothEntriesOnTheBar) {
    role_.AddItem(kHerb, 0, 9, 0);
    role_.AddItem(kSword, 0, 50, 0);
    role_.PlaceInQuickSlot(0, 3, 0);
    role_.PlaceInQuickSlot(1, 1, 0);
    role_.SwapQuickSlots(0, 1);
    EXPECT_EQ(role_.QuickSlots[0].ItemId, static_cast<int16_t>(kSword));
    EXPECT_EQ(role_.QuickSlots[1].ItemId, static_cast<int16_t>(kHerb));
    EXPECT_EQ(At(3, 0).State, 20);
    EXPECT_EQ(At(1, 0).State, 20);
    // A slot taken by another entry frees the one it held without leaving the page.
    role_.AddItem(kHerb, 0, 9, 0);
    role_.PlaceInQuickSlot(1, 3, 1);
    // The first herb loses its slot to the other and is free again. The slot was not empty in the
    // end, so the page does not step on.
    EXPECT_EQ(At(3, 0).State, 0);
    EXPECT_EQ(set_.CurrentBarPage, 1);
}

TEST_F(QuickSlotTest, RemovingFromTheBarReturnsToTheSavedPage) {
    for (int i = 0; i < 3; ++i) role_.AddItem(kHerb, 0, 9, 0);
    set_.CurrentBarPage = 10;
    role_.PlaceInQuickSlot(4, 3, 0);
    set_.CurrentBarPage = 20;
    // Setting the page number alone does not change the visible slots; this loads them before the
    // next shortcut is placed.
    role_.LoadShortcutPage();
    role_.PlaceInQuickSlot(1, 3, 1);
    role_.ShowShortcutPage(5);
    // The herb is linked on the pages 10 and 20. Both links go and both entries become free, and
    // the search then has to come back to page 5 instead of staying where it found the last one.
    role_.RemoveFromShortcutBar(kHerb, 5);  // fewer places than asked for
    EXPECT_EQ(set_.CurrentBarPage, 5);
    EXPECT_EQ(set_.ShortcutBar[9][4].ItemId, 0);
    EXPECT_EQ(set_.ShortcutBar[19][1].ItemId, 0);
    EXPECT_EQ(At(3, 0).State, 0);
    EXPECT_EQ(At(3, 1).State, 0);
}

// ---- the waist pack -------------------------------------------------------------------

class WaistPackTest : public RoleBagsTest {
protected:
    // Fixes the places the tests use in bag 3: the pack at 0, the herb of variant 1 at 1 and that
    // of variant 2 at 2. Draining at the end keeps setup messages out of the checks.
    WaistPackTest() {
        role_.Attr30 = 100;
        role_.AddItem(kPack, 0, 1, 0);
        role_.AddItem(kHerb, 1, 9, 0);
        role_.AddItem(kHerb, 2, 9, 0);
        Sent();
    }
};

TEST_F(WaistPackTest, PutInsAreGatedAndAnOccupiedPlaceSwaps) {
    role_.PutIntoWaistPack(0, 3, 1);
    // 499 ms after the first put-in the gate is still closed, so the second one is dropped without
    // a message or a note.
    SetTickNow(100499);
    role_.PutIntoWaistPack(1, 3, 2);
    std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], PackMove(14, kHerb, 1, 9));
    // The item leaves the bag at once, but its pack place waits in state 22 until the confirmation
    // sets it to 0.
    EXPECT_EQ(role_.WaistPack[0].State, 22);
    EXPECT_EQ(At(3, 1).ItemId, 0);

    role_.ConfirmWaistPackPlace(kHerb, 1, 9);
    EXPECT_EQ(role_.WaistPack[0].State, 0);
    SetTickNow(101000);
    role_.PutIntoWaistPack(0, 3, 2);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // For a swap the take-out (15) of the old herb must come before the put-in (14) of the new
    // one. The old herb goes to the bag place the new one has just left and waits there in state 5
    // until it is released.
    EXPECT_EQ(sent[0], PackMove(15, kHerb, 1, 9));
    EXPECT_EQ(sent[1], PackMove(14, kHerb, 2, 9));
    EXPECT_EQ(role_.WaistPack[0].Variant, 2);
    EXPECT_EQ(At(3, 1).Variant, 1);
    EXPECT_EQ(At(3, 1).EntryState(), 5);
    role_.ReleaseWaitingEntry(kHerb, 1, 9);
    EXPECT_EQ(At(3, 1).EntryState(), 0);
}

// A put-in that passes the gate starts the next 500 ms even when its entry is busy and
// nothing moves.
TEST_F(WaistPackTest, ABusyEntrysPutInStartsTheGateToo) {
    // State 4 makes the entry busy, so the attempt at 100000 moves nothing but still starts the
    // gate.
    At(3, 1).State = 4;
    role_.PutIntoWaistPack(0, 3, 1);
    SetTickNow(100499);
    role_.PutIntoWaistPack(0, 3, 2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.WaistPack[0].ItemId, 0);
    // At exactly 500 ms the gate is open. The refused attempt at 100499 has not started a new
    // wait, or this one would fail too.
    SetTickNow(100500);
    role_.PutIntoWaistPack(0, 3, 2);
    EXPECT_EQ(Sent(), std::vector<ByteString>{PackMove(14, kHerb, 2, 9)});
}

TEST_F(WaistPackTest, TakeOutNeedsRoom) {
    role_.SetWaistPackPlace(kHerb, 3, 6, 0, 9);
    role_.Bag(4).Length = 297;  // with the three bag-3 entries, 300 places are used
    // Fills the places directly, without the bag's count or the total. 297 here and 3 in bag 3
    // make the 300 that leave no room.
    for (int i = 0; i < 297; ++i) role_.Bag(4).Places[static_cast<size_t>(i)] = TRoleItem{static_cast<int16_t>(kScroll), 0, 0, 1, 0, 0};
    role_.TakeFromWaistPack(6);
    EXPECT_EQ(log_.notes, std::vector<ByteString>{"空间不足，无法拿霹雳腰包上的东西"});
    EXPECT_TRUE(Sent().empty());
    // Clearing the id of one place is enough to make room, so free space is judged by the places
    // and not by the stored counts or the length.
    role_.Bag(4).Places[0].ItemId = 0;
    role_.TakeFromWaistPack(6);
    role_.TakeFromWaistPack(6);  // now empty: nothing more
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_FALSE(role_.WaistPackHasItems());
    // The herb goes behind the three entries of bag 3 and waits in state 5.
    EXPECT_EQ(At(3, 3).EntryState(), 5);
}

TEST_F(WaistPackTest, ThePackItselfAndBoundItemsStayOut) {
    role_.PutIntoWaistPack(0, 3, 0);
    // Moves past the gate, so the second refusal comes from the item's trade class and not from
    // the time.
    SetTickNow(101000);
    role_.AddItem(kBound, 0, 1, 0);
    role_.PutIntoWaistPack(0, 1, 0);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"此物品不可存放", "此物品不可存放"}));
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

// Stands in for the own character and records each use as bag, place and target without carrying
// it out.
class UseRecorder final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    void UseItemAt(int kind, int index, int32_t target) override { uses.push_back({kind, index, target}); }
    std::vector<std::tuple<int, int, int32_t>> uses;
};

// Kind 1 looks only in bag 3, kind 2 only in bag 4, kind 3 in bag 3 and then bag 4; the
// use goes through the own character's UseItemAt with the bag, the place and value 0.
TEST_F(RoleBagsTest, UseFirstItemOfIdPicksTheBagByKind) {
    UseRecorder recorder;
    // Replaces the fixture's service for this test. The recorder is a local object, so the pointer
    // is cleared at the end before it goes away.
    context_.Context().ownCharacter.Set(&recorder);
    auto put = [this](int bag, int place, uint16_t id) {
        TRoleBag& b = role_.Bag(bag);
        b.Places[static_cast<size_t>(place)].ItemId = static_cast<int16_t>(id);
        // Writing a place directly does not raise the length, so it is set here to keep the new
        // place inside the bag.
        b.Length = std::max(b.Length, place + 1);
    };
    put(3, 0, kHerb);
    put(3, 2, kTool);
    put(4, 1, kTool);
    put(4, 3, kPack);
    struct Case {
        int kind;
        uint16_t id;
        bool found;
        int bag, place;
    };
    // The tool lies in both bags, so kind 3 must answer with bag 3, place 2; the pack lies in bag
    // 4 alone and kind 1 misses it. Kind 4 finds nothing. Id 0 is refused too, although the empty
    // places between the items would match it.
    for (const Case& c : {Case{1, kTool, true, 3, 2}, Case{2, kTool, true, 4, 1}, Case{1, kPack, false, 0, 0},
                          Case{3, kPack, true, 4, 3}, Case{3, kTool, true, 3, 2}, Case{4, kTool, false, 0, 0},
                          Case{3, 0, false, 0, 0}}) {
        recorder.uses.clear();
        EXPECT_EQ(role_.UseFirstItemOfId(c.kind, c.id), c.found) << c.kind << " " << c.id;
        if (c.found) {
            ASSERT_EQ(recorder.uses.size(), 1u);
            EXPECT_EQ(recorder.uses[0], std::make_tuple(c.bag, c.place, 0)) << c.kind << " " << c.id;
        } else {
            EXPECT_TRUE(recorder.uses.empty());
        }
    }
    context_.Context().ownCharacter.Set(nullptr);
}

}  // namespace
}  // namespace qc
