/*
 * Checks the own character's record end to end: byte strings built by small helpers are read by
 * the role directly or through the message dispatcher, and the stored fields, bags, queued
 * messages and thrown errors are compared. The fixture makes its role the global own role, because
 * the dispatched handlers and the character service look it up there. Derived fixtures add
 * captured outgoing messages, and then a battle, a world and game settings for what an attribute
 * change brings with it. Several tests run a second role or a plain reference routine beside the
 * tested one and demand equal results place by place. Item kinds must be added to the item table
 * before an item is appended, since the kind chooses the bag.
 */
#include "world/qo_role.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_set.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "support/fake_battle.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/own_avatar_link.h"
#include "world/own_role_service.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

// Item records for the ids a test uses, at table indexes of their own; the table is
// restored afterwards.
class ItemScope : public test::ItemTableScope {
public:
    ItemScope() : ItemTableScope(29000) {}
};

// Keeps the notes in the order they arrive, each with its kind, so a test can check both the text
// and how many were written. Chat lines are dropped and never show up in the list.
class RecordingLog final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t kind) override { notes.emplace_back(text, kind); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<std::pair<ByteString, uint8_t>> notes;
};

// Little-endian bytes of a value of `width` bytes.
std::string Le(int64_t v, int width) {
    // The value goes through an unsigned 64-bit type so that shifting a negative number gives its
    // two's-complement bytes: Le(-10, 4) is F6 FF FF FF. Bytes above the width are cut off without
    // a check.
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// An item takes five bytes in a record: id, variant and durability. Item(0, 0, 0) stands for an
// empty place.
std::string Item(uint16_t id, int16_t variant, uint8_t durability) {
    return Le(id, 2) + Le(variant, 2) + Le(durability, 1);
}

// An attribute block of `size` bytes, zero except for the given (offset, width, value).
std::string AttributeBlock(size_t size, std::initializer_list<std::tuple<size_t, int, int64_t>> fields) {
    // Each field replaces as many bytes as it writes, so the block keeps its size as long as the
    // field ends inside it. A field running past the end would lengthen the block, and an offset
    // beyond the end throws, so the tests for cut records must choose offsets that fit the
    // shortened size.
    std::string b(size, '\0');
    for (const auto& [offset, width, value] : fields) b.replace(offset, width, Le(value, width));
    return b;
}

// The 5-byte value: selector 0 for a signed number, 1 for an unsigned one.
std::string Value5(int64_t v) { return std::string(1, v < 0 ? '\0' : '\1') + Le(v, 4); }

// The order of the members matters, as they are destroyed from last to first: the global own role
// is put back before the role dies, and the context goes before the log it points to.
class RoleTest : public ::testing::Test {
protected:
    RoleTest() {
        context_.Context().messageLog.Set(&log_);
        // The context owns this service. It answers from the global own role, so a test can take
        // the role away and ask the same service again.
        context_.Context().ownCharacter.Own(std::make_unique<RoleCharacterService>());
    }

    // Takes the payload without the code byte. A record that does not fit is not thrown back at
    // the test from here; it is counted in DroppedRecords, while calls made on the role directly
    // throw.
    void Dispatch(uint8_t code, const std::string& payload) {
        context_.Context().Messages().Dispatch(context_.Context(), code, payload);
    }

    ItemScope items_;
    RecordingLog log_;
    test::TestClient context_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

// ---- record -----------------------------------------------------------------

TEST_F(RoleTest, FreshRecordIsEmptyAndBagsFollowTheKinds) {
    EXPECT_EQ(role_.GetItemCount(), 0);
    EXPECT_EQ(role_.MartialArtCount, 0);
    EXPECT_EQ(role_.Money, 0u);
    for (int b = 1; b <= 5; ++b) EXPECT_EQ(role_.Bag(b).Length, 0);

    // Pairs of item kind and expected bag, mostly on both sides of a border between bags. Bag 0
    // means that the kind belongs to no bag, and AppendItem must then refuse the item.
    const std::vector<std::pair<uint8_t, int>> kinds = {{0, 1},  {9, 1},  {10, 2}, {17, 2}, {18, 3}, {33, 3},
                                                        {34, 4}, {35, 3}, {44, 3}, {45, 4}, {46, 3}, {47, 3},
                                                        {40, 5}, {43, 5}, {50, 5}, {48, 0}, {49, 0}, {51, 0}};
    uint16_t id = 1000;
    for (const auto& [kind, bag] : kinds) {
        items_.Add(id, kind);
        EXPECT_EQ(Tqo_Role::BagOfItem(id), bag) << "kind " << int(kind);
        EXPECT_EQ(role_.AppendItem(id, 0, 1), bag != 0) << "kind " << int(kind);
        ++id;
    }
    // Of the 18 kinds three (48, 49 and 51) have no bag, which leaves 15 stored items.
    EXPECT_EQ(role_.ItemTotal, 15);
    // Id 0 marks an empty place and is never stored.
    EXPECT_FALSE(role_.AppendItem(0, 0, 1));
    EXPECT_EQ(role_.ItemTotal, 15);
}

TEST_F(RoleTest, HolesCountInTheLengthNotTheCountAndClearBagsKeepsAttributes) {
    items_.Add(30001, 20);
    for (int i = 0; i < 10; ++i) role_.AppendItem(30001, 0, 1);
    // The places are emptied by hand, so Count and Length have to be set by hand too. Entries 0, 3
    // and 7 remain: Count is 3, but Length is 8, one past the last entry in use.
    for (int i : {1, 2, 4, 5, 6, 8, 9}) role_.Bag(3).Places[i] = TRoleItem{};
    role_.Bag(3).Count = 3;
    role_.Bag(3).Length = 8;
    EXPECT_EQ(role_.CountItem(30001), 3);

    role_.Attr30 = 12;
    role_.MartialArtCount = 2;
    role_.QuickSlots[1].ItemId = 5;
    role_.EquipSlots[6].ItemId = 7;
    // Clearing empties the bags, the quick slots and the equipment. Attributes and the learned
    // arts are not part of it and must survive.
    role_.ClearBags();
    EXPECT_EQ(role_.Bag(3).Length, 0);
    EXPECT_EQ(role_.ItemTotal, 0);
    EXPECT_EQ(role_.QuickSlots[1].ItemId, 0);
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(role_.Attr30, 12);
    EXPECT_EQ(role_.MartialArtCount, 2);
}

TEST_F(RoleTest, A516thPlaceIsARangeError) {
    items_.Add(30001, 20);
    // A bag has 515 places, indexes 0 to 514. The append after that throws before anything is
    // counted, so Count still reads 515.
    for (int i = 0; i < 515; ++i) ASSERT_TRUE(role_.AppendItem(30001, 0, 1));
    EXPECT_THROW(role_.AppendItem(30001, 0, 1), RangeError);
    EXPECT_EQ(role_.Bag(3).Count, 515);
}

// ---- full record ------------------------------------------------------------

std::string FullRecord(const std::vector<std::string>& items, const std::vector<std::string>& equipment,
                       const std::string& block) {
    // Layout of the full record: a two-byte item count, the items, nine equipment entries and the
    // attribute block. Equipment the caller leaves out is written as empty entries, because the
    // block is only found behind all nine. Entry s belongs to equipment slot s + 1.
    std::string r = Le(static_cast<int64_t>(items.size()), 2);
    for (const auto& i : items) r += i;
    for (size_t s = 0; s < 9; ++s) r += s < equipment.size() ? equipment[s] : Item(0, 0, 0);
    return r + block;
}

// The full record gives the own avatar the followers its carried items stand for: the
// escort cart of escort goods, the pet follower of the active pet's kind (a pet item of
// another kind gives none).
TEST_F(RoleTest, FullRecordGivesTheAvatarTheFollowersOfCarriedItems) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope(ManManager(), &men);
    men.AddMan(9);
    men.OwnAvatarId = 9;
    Tqo_Man& own = *men.GetMan(0);
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    auto carry = [&](int bag, uint16_t id) {
        // Writes the entry straight into the bag and raises Length by hand, leaving Count and
        // ItemTotal alone. The test relies on a full record without items keeping these entries
        // and the active pet in place.
        TRoleItem& e = role_.Bag(bag).Places[static_cast<size_t>(role_.Bag(bag).Length++)];
        e.ItemId = static_cast<int16_t>(id);
        e.Durability = 1;
        e.Present = 1;
    };
    const std::string block = AttributeBlock(901, {});
    carry(3, 47040);  // escort goods
    carry(5, 52003);  // a pet item
    role_.ActivePet = 2;
    // The active pet's kind is 52004 while the carried pet item is 52003, so the first reading
    // gives the escort cart but no pet. Setting the kind to 52003 and reading again gives the pet.
    role_.PetPlaces[2].Kind = 52004;
    role_.ReadFullRecord(FullRecord({}, {}, block));
    ASSERT_NE(own.EscortCart, nullptr);
    EXPECT_EQ(own.Pet, nullptr);
    role_.PetPlaces[2].Kind = 52003;
    role_.ReadFullRecord(FullRecord({}, {}, block));
    EXPECT_NE(own.Pet, nullptr);
    // The link is a local object and dies before the role of the fixture, so the role must let go
    // of the pointer here.
    role_.SetAvatarLink(nullptr);
}

TEST_F(RoleTest, FullRecordStoresTheBlockWithBiasesAndTheTail) {
    // Attributes 69 and 80 are sent with 2000 added: 1990 is stored as -10 and 2100 as 100. An art
    // entry takes nine bytes, with the level at +1 and the id at +7. The places from 16 on start
    // at 559, so 9 * 33 further on lies place 49, and that run ends at 559 + 34 * 9 = 865, where
    // the status values begin.
    const std::string block = AttributeBlock(901, {{0, 2, 500},          // 21
                                                   {24, 1, 10},          // 30
                                                   {42, 4, 3000000000},  // 43
                                                   {87, 4, 4000000000},  // 60 money
                                                   {146, 2, 15},         // 65 sect
                                                   {160, 2, 1990},       // 69 + 2000
                                                   {162, 2, 77},         // 70 gang
                                                   {171, 2, 2100},       // 80 + 2000
                                                   {316, 1, 2},          // 180
                                                   {317 + 9 + 7, 2, 9001},   // art place 1 id
                                                   {559 + 9 * 33 + 1, 2, 42},  // art place 49 level
                                                   {865 + 12, 2, 5},     // status slot 27
                                                   {898, 2, 1}});
    role_.ReadFullRecord(FullRecord({}, {}, block));
    EXPECT_EQ(role_.JingMax, 500);
    EXPECT_EQ(role_.Attr30, 10);
    EXPECT_EQ(role_.Attr43, 3000000000u);
    EXPECT_EQ(role_.Money, 4000000000u);
    EXPECT_EQ(role_.GetFactionId(), 15);
    EXPECT_EQ(role_.GetOrgId(), 77);
    EXPECT_EQ(role_.Attr69, -10);
    EXPECT_EQ(role_.Attr80, 100);
    EXPECT_EQ(role_.MartialArtCount, 2);
    EXPECT_EQ(role_.MartialArts[1].ArtId, 9001);
    EXPECT_EQ(role_.MartialArts[49].Level, 42);
    EXPECT_EQ(role_.StatusSlots[27], 5);
    EXPECT_EQ(role_.PaymentPageSwitch, 1);
}

TEST_F(RoleTest, FullRecordFaultsStopAtTheFieldAndKeepWhatCameBefore) {
    // Each block sets attribute 21 first, then the faulty field, then a later field
    // that must stay unread.
    struct Case {
        const char* what;
        std::string block;
        std::function<bool(const Tqo_Role&)> laterFieldRead;
    };
    // Each faulty value lies just past a limit or well beyond it: 34768 - 2000 is 32768, one more
    // than an int16 holds, and 51 arts are one more than there are places. In the first case the
    // block ends at byte 893 with non-zero bytes from 890 on, so a value put together from the cut
    // field would be noticed.
    const std::vector<Case> cases = {
        {"cut inside the tail", AttributeBlock(893, {{0, 2, 321}, {890, 3, 0x010101}}),
         [](const Tqo_Role& r) { return r.GameValue890 != 0; }},
        {"attribute 69 above int16", AttributeBlock(901, {{0, 2, 321}, {160, 2, 34768}, {166, 1, 9}}),
         [](const Tqo_Role& r) { return r.Attr73 != 0; }},
        {"attribute 80 above int16", AttributeBlock(901, {{0, 2, 321}, {171, 2, 65535}, {177, 1, 9}}),
         [](const Tqo_Role& r) { return r.Attr82 != 0; }},
        {"negative attribute 372", AttributeBlock(901, {{0, 2, 321}, {555, 4, -1}, {559 + 1, 2, 9}}),
         [](const Tqo_Role& r) { return r.MartialArts[16].Level != 0; }},
        {"martial-art count above 50", AttributeBlock(901, {{0, 2, 321}, {316, 1, 51}, {317 + 1, 2, 9}}),
         [](const Tqo_Role& r) { return r.MartialArts[0].Level != 0; }},
    };
    for (const auto& c : cases) {
        // Reading a record is not undone on an error: what was stored before the faulty field
        // stays. Each case therefore needs a role of its own.
        Tqo_Role role;
        EXPECT_THROW(role.ReadFullRecord(FullRecord({}, {}, c.block)), RangeError) << c.what;
        EXPECT_EQ(role.JingMax, 321) << c.what;
        EXPECT_FALSE(c.laterFieldRead(role)) << c.what;
    }
}

TEST_F(RoleTest, WarningLettersAddOneNoteEachWithTheirCount) {
    items_.Add(58137, 20);
    items_.Add(58119, 20);
    role_.ReadFullRecord(
        FullRecord({Item(58137, 0, 1), Item(58119, 0, 1), Item(58137, 0, 1)}, {}, AttributeBlock(901, {})));
    // Two different letters are carried, one of them twice. There is one note for each id with the
    // count of that id, so 2 and 1, not one note saying 3.
    ASSERT_EQ(log_.notes.size(), 2u);
    EXPECT_EQ(log_.notes[0].first, ByteString("目前身上有2封警告函，超过三封就被开除，慎思..."));
    EXPECT_EQ(log_.notes[1].first, ByteString("目前身上有1封警告函，超过三封就被开除，慎思..."));
    EXPECT_EQ(log_.notes[0].second, 0);
}

TEST_F(RoleTest, AnEquippedItemListedTwiceEndsOnlyInItsSlotAndTheBagIsCompacted) {
    items_.Add(3001, 5);  // bag 1
    items_.Add(3002, 5);
    // Item 3002 is listed in the bag and again as the sixth equipment entry, which is slot 6. The
    // reader has to take it out of the bag and close the gap, so the two 3001 entries end on
    // places 0 and 1 and can be told apart by their variants.
    role_.ReadFullRecord(FullRecord({Item(3001, 1, 9), Item(3002, 7, 50), Item(3001, 2, 9)},
                                    {Item(0, 0, 0), Item(0, 0, 0), Item(0, 0, 0), Item(0, 0, 0), Item(0, 0, 0),
                                     Item(3002, 7, 50)},
                                    AttributeBlock(901, {})));
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 3002);
    EXPECT_EQ(role_.EquipSlots[6].Durability, 50);
    EXPECT_EQ(role_.Bag(1).Count, 2);
    EXPECT_EQ(role_.Bag(1).Length, 2);
    EXPECT_EQ(role_.Bag(1).Places[0].Variant, 1);
    EXPECT_EQ(role_.Bag(1).Places[1].Variant, 2);
    EXPECT_EQ(role_.CountItem(3002), 0);
    // Equipped items count here as well: two in the bag and one in slot 6.
    EXPECT_EQ(role_.GetItemCount(), 3);
}

TEST_F(RoleTest, TheGameEntryServiceFillsTheRoleThroughTheContext) {
    Context().OwnCharacter().LoadOwnRole(FullRecord({}, {}, AttributeBlock(901, {{160, 2, 2005}})));
    EXPECT_EQ(role_.Attr69, 5);
    // With no own role there is nothing to fill, and loading throws. It does not pass over the
    // record without a word.
    ScopedGlobal<Tqo_Role*> none(OwnRole(), nullptr);
    EXPECT_THROW(Context().OwnCharacter().LoadOwnRole(""), PlainError);
}

TEST_F(RoleTest, ShorterRecordsEndAfterTheStatusSlots) {
    items_.Add(3001, 5);
    // The slot is filled beforehand only to show that the character record empties it. That record
    // carries no equipment entries: the attribute block follows the items directly.
    role_.EquipSlots[6] = TEquipSlot{3001, 0, 1, 0};
    std::string record = Le(1, 2) + Item(3001, 4, 8) + AttributeBlock(879, {{87, 4, 55}, {865 + 12, 2, 7}});
    role_.ReadCharacterRecord(record);
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);  // message 29 empties the equipment
    EXPECT_EQ(role_.Bag(1).Places[0].Variant, 4);
    EXPECT_EQ(role_.Money, 55u);
    EXPECT_EQ(role_.StatusSlots[27], 7);
    // Status slot 27 takes the bytes 877 and 878, so 879 is the shortest complete block. One byte
    // less ends inside that slot and throws.
    EXPECT_THROW(role_.ReadCharacterRecord(Le(0, 2) + AttributeBlock(878, {})), RangeError);

    role_.ReadAttributeRecord(AttributeBlock(879, {{87, 4, 66}, {146, 2, 9}}));
    EXPECT_EQ(role_.Money, 66u);
    EXPECT_EQ(role_.GetFactionId(), 9);
    EXPECT_EQ(role_.Bag(1).Count, 1);  // the bags are not touched
}

TEST_F(RoleTest, ServiceAnswersFromTheRoleWhileItExists) {
    OwnCharacterService& service = Context().OwnCharacter();
    role_.SetCharacterId(4711);
    // The non-zero byte at offset 880 is what makes IsGameMaster true. It lies in the tail that
    // only the 901-byte block has.
    role_.ReadFullRecord(FullRecord({}, {}, AttributeBlock(901, {{880, 1, 1}})));
    EXPECT_EQ(service.OwnId(), 4711);
    EXPECT_TRUE(service.IsGameMaster());
    ScopedGlobal<Tqo_Role*> none(OwnRole(), nullptr);
    // Unlike loading, these two queries have a plain answer when there is no role: id 0 and not a
    // game master.
    EXPECT_EQ(service.OwnId(), 0);
    EXPECT_FALSE(service.IsGameMaster());
}

TEST_F(RoleTest, MartialArtsCompactToTheFrontAndSaleMarksClear) {
    // The id 100 + i tells which place an art came from, so the expected list 102, 103, 107, 149
    // also shows that the order is kept.
    for (int i : {2, 3, 7, 49}) role_.MartialArts[i].ArtId = static_cast<uint16_t>(100 + i);
    role_.MartialArtCount = 4;
    role_.CompactMartialArts();
    const std::vector<uint16_t> ids = {102, 103, 107, 149, 0};
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(role_.MartialArts[i].ArtId, ids[i]) << i;
    EXPECT_EQ(role_.MartialArts[49].ArtId, 0);
    EXPECT_EQ(role_.MartialArtCount, 4);

    items_.Add(2101, 20);
    role_.AppendItem(2101, 0, 1);
    // Bit 0x80 is the sale mark and shares the byte with the entry state. Clearing must remove
    // that bit alone and leave state 4.
    role_.Bag(3).Places[0].State = 4 | 0x80;
    role_.ClearSaleMarks();
    EXPECT_EQ(role_.Bag(3).Places[0].State, 4);
}

// The compaction moves the same entries as filling each empty place, front to back, with
// the first art after it: on arrays of every fill, with empty places that still hold a
// level or experience (they are overwritten or kept as that fill does).
TEST_F(RoleTest, MartialArtsCompactAsPlaceByPlaceFillingDoes) {
    // The slow reference, working on its own copy of the array. An id of 0 alone makes a place
    // empty, whatever level or experience it still holds. A moved art leaves a fully cleared place
    // behind, while an empty place with no art after it keeps its old leftovers, and the
    // compaction has to reproduce both.
    const auto placeByPlace = [](std::array<TMartialArt, Tqo_Role::kMartialArtPlaces> a) {
        for (int i = 0; i < Tqo_Role::kMartialArtPlaces - 1; ++i) {
            if (a[i].ArtId != 0) continue;
            for (int j = i + 1; j < Tqo_Role::kMartialArtPlaces; ++j)
                if (a[j].ArtId != 0) {
                    a[i] = a[j];
                    a[j] = TMartialArt{};
                    break;
                }
        }
        return a;
    };
    const auto same = [](const TMartialArt& x, const TMartialArt& y) {
        return x.Reserved == y.Reserved && x.Level == y.Level && x.Experience == y.Experience && x.ArtId == y.ArtId;
    };
    uint32_t seed = 7;
    // A small generator with a fixed start value, so a failing round fails again in the next run.
    // The upper bits are returned, because the lowest bits of such a generator repeat after very
    // few steps.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int round = 0; round < 200; ++round) {
        // Every fifth round has no arts at all and the one after it has all places taken. The
        // other rounds fill each place with a chance of 0 to 99 per cent.
        const uint32_t fill = round % 5 == 0 ? 0 : round % 5 == 1 ? 100 : (next() % 100);
        std::array<TMartialArt, Tqo_Role::kMartialArtPlaces> arts{};
        for (TMartialArt& a : arts) {
            a.ArtId = next() % 100 < fill ? static_cast<uint16_t>(1 + next() % 900) : 0;
            // Level and experience are set in empty places too. These leftovers reveal whether a
            // place is overwritten or kept just as the reference does it.
            a.Level = static_cast<uint16_t>(next() % 3);
            a.Experience = static_cast<int32_t>(next() % 2);
        }
        role_.MartialArts = arts;
        role_.CompactMartialArts();
        const auto want = placeByPlace(arts);
        for (int i = 0; i < Tqo_Role::kMartialArtPlaces; ++i)
            ASSERT_TRUE(same(role_.MartialArts[i], want[i])) << "round " << round << " place " << i;
    }
}

// The entry index takes the entries the role's own calls take: two roles with the same
// bags (entries of a few items, values and item bytes in several states, some linked, some
// waiting), one changed through the role's calls and one through an index, stay the same
// through thousands of removals and releases, found and not found.
TEST_F(RoleTest, EntryIndexTakesTheEntriesTheRolesCallsTake) {
    const uint16_t ids[] = {31001, 31002, 31003, 31004, 31005};
    items_.Add(31001, 0);   // bag 1
    items_.Add(31002, 10);  // bag 2
    items_.Add(31003, 18);  // bag 3
    items_.Add(31004, 18);
    items_.Add(31005, 40);  // bag 5
    uint32_t seed = 11;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // State 0 is listed twice so that it comes up twice as often as each other state.
    const uint8_t states[] = {0, 0, 5, 16, 20, 0x80};
    Tqo_Role twin;
    for (int n = 0; n < 400; ++n) {
        const uint16_t id = ids[next() % 5];
        const auto variant = static_cast<int16_t>(next() % 3);
        const auto byte = static_cast<uint8_t>(next() % 2);
        const uint8_t state = states[next() % 6];
        for (Tqo_Role* r : {&role_, &twin}) {
            ASSERT_TRUE(r->AppendItem(id, variant, byte));
            TRoleBag& bag = r->Bag(Tqo_Role::BagOfItem(id));
            // AppendItem puts the entry on the last used place, so its state is set at Length - 1.
            // Both roles get the same numbers, drawn once before the loop over the roles.
            bag.Places[static_cast<size_t>(bag.Length - 1)].State = state;
        }
    }
    // A hole between the entries, as a removal leaves it.
    role_.DeleteEntryAt(1, 3);
    // Both roles lose the same entry, so the index built below meets an empty place inside a bag.
    // This takes the total from 400 to 399.
    twin.DeleteEntryAt(1, 3);
    // Compares the empty places below Length as well. Two bags holding the same items on different
    // places are not the same here, as the test is about which entry a call picks.
    const auto same = [&] {
        if (role_.ItemTotal != twin.ItemTotal) return false;
        for (int b = 1; b <= 5; ++b) {
            const TRoleBag &x = role_.Bag(b), &y = twin.Bag(b);
            if (x.Length != y.Length || x.Count != y.Count) return false;
            for (int32_t i = 0; i < x.Length; ++i) {
                const TRoleItem &p = x.Places[static_cast<size_t>(i)], &q = y.Places[static_cast<size_t>(i)];
                if (p.ItemId != q.ItemId || p.Variant != q.Variant || p.Durability != q.Durability || p.State != q.State)
                    return false;
            }
        }
        return true;
    };
    // Built only after the bags are filled. From here on the second role is changed through the
    // index alone and the first one through its own calls.
    TRoleEntryIndex index(twin);
    for (int op = 0; op < 3000; ++op) {
        // Some calls are meant to find nothing: every 97th uses id 0, and variant 3 and item byte
        // 2 were never put into a bag.
        const uint16_t id = op % 97 == 0 ? 0 : ids[next() % 5];
        const auto variant = static_cast<int16_t>(next() % 4);
        const auto byte = static_cast<uint8_t>(next() % 3);
        const uint8_t state = states[next() % 6];
        switch (next() % 3) {
            case 0: EXPECT_EQ(role_.RemoveItem(id, variant, byte, state), index.RemoveItem(id, variant, byte, state)); break;
            case 1: {
                const auto count = static_cast<int32_t>(next() % 4);
                EXPECT_EQ(role_.RemoveItems(id, variant, count, state, byte), index.RemoveItems(id, variant, count, state, byte));
                break;
            }
            default:
                role_.ReleaseWaitingEntry(id, variant, byte);
                index.ReleaseWaitingEntry(id, variant, byte);
                break;
        }
        // Checked after every operation, so a failure names the first call on which the two ways
        // part, not a later consequence of it.
        ASSERT_TRUE(same()) << "operation " << op;
    }
    // At most 399 would remain if nothing had ever been found. This makes sure that the run did
    // remove entries.
    EXPECT_LT(role_.ItemTotal, 399);
}

// Items handed to the child (191/69) through the registry: a record of 13,107 entries,
// most not in the bags, some in state 0 and some linked (20), leaves the bags as removing
// each entry by the role's own calls does.
TEST_F(RoleTest, LongestHandOverToTheChildLeavesTheBagsAsEntryByEntryRemoval) {
    items_.Add(31101, 18);
    items_.Add(31102, 18);
    Tqo_Role twin;
    for (int n = 0; n < 300; ++n) {
        const uint16_t id = n % 2 == 0 ? 31101 : 31102;
        for (Tqo_Role* r : {&role_, &twin}) {
            ASSERT_TRUE(r->AppendItem(id, static_cast<int16_t>(n % 3), 1));
            // The bag starts empty and has no gaps, so the n-th append lands on place n. Every
            // fifth entry is linked, the others are free.
            r->Bag(3).Places[static_cast<size_t>(n)].State = n % 5 == 0 ? 20 : 0;
        }
    }
    std::string record(1, '\x45');
    uint32_t seed = 13;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // The record is filled up to the largest 16-bit length. With the leading sub-code 0x45 (69)
    // and five bytes per entry it ends at 1 + 5 * 13106 = 65531 bytes.
    while (record.size() + 5 <= 65535) {
        // About one entry in four names a carried item. The ids from 40000 on are in no bag, and
        // neither are value 3 and use byte 2, so most entries must pass without effect.
        const uint16_t id = next() % 4 == 0 ? (next() % 2 == 0 ? 31101 : 31102) : static_cast<uint16_t>(40000 + next() % 9);
        const auto value = static_cast<int16_t>(next() % 4);
        const uint8_t use = next() % 3 == 0 ? 2 : 1;
        record += std::string{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(value & 0xFF),
                              static_cast<char>(value >> 8), static_cast<char>(use)};
        // The expected order for one entry: a free one first, and a linked one only if no free one
        // matches.
        if (!twin.RemoveItem(id, value, use, 0)) twin.RemoveItem(id, value, use, 20);
    }
    Dispatch(191, record);
    EXPECT_EQ(role_.ItemTotal, twin.ItemTotal);
    EXPECT_LT(role_.ItemTotal, 300);
    // All 300 original places are compared one by one, so the hand-over must leave its gaps where
    // they are and not compact the bag.
    for (int32_t i = 0; i < 300; ++i) {
        const TRoleItem &x = role_.Bag(3).Places[static_cast<size_t>(i)], &y = twin.Bag(3).Places[static_cast<size_t>(i)];
        ASSERT_EQ(x.ItemId, y.ItemId) << i;
        ASSERT_EQ(x.State, y.State) << i;
    }
}

// ---- attributes by message --------------------------------------------------

TEST_F(RoleTest, SetAttributeChecksEachFieldWidth) {
    struct Case {
        int number;
        int64_t value;
        bool fits;
    };
    // The cases stand on both sides of each field's limits: one byte for 30, unsigned 16 bits for
    // 22 and 65, signed 16 bits for 69, signed 32 bits for 24, unsigned 32 bits for 60. Number 180
    // is a count and stops at 50, the number of art places. Attribute 69 is taken here as it is,
    // without the 2000 added in the block.
    const std::vector<Case> cases = {
        {30, 255, true},          {30, 300, false},         {30, -1, false},
        {22, 65535, true},        {22, 65536, false},       {69, -10, true},
        {69, 32767, true},        {69, 32768, false},       {69, -32769, false},
        {24, -2147483648, true},  {24, 2147483648, false},  {60, 4294967295, true},
        {60, 4294967296, false},  {60, -1, false},          {180, 50, true},
        {180, 51, false},         {65, 65535, true},        {65, 65536, false},
    };
    for (const auto& c : cases) {
        Tqo_Role role;
        if (c.fits) {
            EXPECT_NO_THROW(role.SetAttribute(static_cast<uint8_t>(c.number), c.value)) << c.number;
            EXPECT_TRUE(role.CompareAttribute(c.number, 2, c.value)) << c.number << " " << c.value;
        } else {
            EXPECT_THROW(role.SetAttribute(static_cast<uint8_t>(c.number), c.value), RangeError)
                << c.number << " " << c.value;
        }
    }
}

TEST_F(RoleTest, SetAttributeKnowsOnlyItsNumbersAndTheWideFormRemaps) {
    // The plain form passes over numbers it does not know, without an error; the wide form stores
    // them. Calling both with the same number shows the difference.
    role_.SetAttribute(53, 40);
    EXPECT_EQ(role_.WeightBase, 0);
    role_.SetAttribute(86, 7);
    EXPECT_EQ(role_.EquippedArts[1], 0);
    role_.SetAttributeEx(53, 40);
    EXPECT_EQ(role_.WeightBase, 40);
    role_.SetAttributeEx(86, 7);
    EXPECT_EQ(role_.EquippedArts[1], 7);
    role_.SetAttributeEx(121, 70000);  // remapped to 111: experience of skill 5
    EXPECT_EQ(role_.Skills[5].Experience, 70000);
    // The level of skill n has number 100 + 2n and its experience the next one, so skill 14 has
    // 100 + 28 + 1 = 129. Trained skills follow the same pattern from 190: the level of number 10
    // is 190 + 20 = 210, and it is a single byte, so 256 throws.
    role_.SetAttributeEx(162, 9);  // remapped to 129: experience of skill 14
    EXPECT_EQ(role_.Skills[14].Experience, 9);
    role_.SetAttributeEx(210, 99);  // level of trained skill 10
    EXPECT_EQ(role_.TrainedSkills[10].Level, 99);
    EXPECT_THROW(role_.SetAttributeEx(210, 256), RangeError);
}

TEST_F(RoleTest, Message123StopsAtTheRecordThatDoesNotFit) {
    // Each record is an attribute number and a five-byte value. Attribute 21 is stored, 300 does
    // not fit the one byte of attribute 30, and attribute 31 behind it is no longer read, which
    // counts as one dropped record.
    Dispatch(123, "\x15" + Value5(700) + "\x1e" + Value5(300) + "\x1f" + Value5(5));
    EXPECT_EQ(role_.JingMax, 700);
    EXPECT_EQ(role_.Attr30, 0);
    EXPECT_EQ(role_.Attr31, 0);
    EXPECT_EQ(context_.Context().Messages().DroppedRecords(), 1u);

    Dispatch(123, "\x45" + Value5(-10) + "\x3c" + Value5(4294967295));
    EXPECT_EQ(role_.Attr69, -10);
    EXPECT_EQ(role_.Money, 4294967295u);
}

TEST_F(RoleTest, Message114SetsConditionSlotsAndPlacedArts) {
    // A record is a kind, an index and a value: 0x3e (62) is a status slot and 0x55 (85) a placed
    // art. Indexes 27 and 14 are the last ones of their arrays.
    Dispatch(114, std::string("\x3e\x1b") + Value5(-3) + std::string("\x55\x0e") + Value5(900));
    EXPECT_EQ(role_.StatusSlots[27], -3);
    EXPECT_EQ(role_.EquippedArts[14], 900);
    Dispatch(114, std::string("\x3e\x1c") + Value5(1));  // slot 28 does not exist
    Dispatch(114, std::string("\x55\x0f") + Value5(1));  // place 15 does not exist
    EXPECT_EQ(context_.Context().Messages().DroppedRecords(), 2u);
    // An unknown kind is passed over and not counted as dropped, unlike a known kind with a bad
    // index.
    Dispatch(114, std::string("\x07\x63") + Value5(1));  // other kinds do nothing
    EXPECT_EQ(context_.Context().Messages().DroppedRecords(), 2u);
}

// Adds the capture of outgoing messages, for tests whose subject is what the role asks of the
// server in answer to a message.
class RoleMessageTest : public RoleTest {
protected:
    // Looking at the queue does not empty it, so the counts in one test add up from call to call.
    std::vector<ByteString> Queued() const { return sent_.Normal(); }

    test::SentCapture sent_;
};

TEST_F(RoleMessageTest, Message118QueuesExactlyTheListedMessages) {
    // The lengths are given because the second byte is 0, which would otherwise end the literal.
    // The records name field 3 of table 100, field 5 of table 181 and field 3 of table 190, and
    // each of them queues one message.
    Dispatch(118, std::string("\x64\x00\x03", 3) + Value5(0) + std::string("\xb5\x00\x05", 3) + Value5(0) +
                      std::string("\xbe\x00\x03", 3) + Value5(0));
    const std::vector<ByteString> expected = {ByteString("\x2d\x03"), ByteString("\x96\xca"),
                                              ByteString("\x31\x0c\x06")};
    EXPECT_EQ(Queued(), expected);
}

TEST_F(RoleMessageTest, Message118StopsAtAnIndexOutOfRange) {
    // The second record asks for index 0x32 = 50 in table 181, whose last index is 49. The message
    // of the first record is already queued and stays; the third record is never reached.
    Dispatch(118, std::string("\x64\x00\x03", 3) + Value5(0) + std::string("\xb5\x32\x02", 3) + Value5(1) +
                      std::string("\xbe\x00\x03", 3) + Value5(0));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0], ByteString("\x2d\x03"));
}

TEST_F(RoleMessageTest, Message118StoresTableFieldsInTheirWidths) {
    struct Case {
        uint8_t table, index, field;
        int64_t value;
        bool fits;
    };
    // Table 100 is the skills (indexes 0 to 14), 181 the learned arts (0 to 49) and 190 the
    // trained skills (0 to 10). The values show the widths: a skill level takes 65535, a trained
    // level no more than 255, and the experience of an art is signed, so 2147483648 does not fit.
    const std::vector<Case> cases = {
        {100, 14, 1, 65535, true}, {100, 15, 1, 1, false},   {100, 0, 2, -5, true},
        {181, 49, 1, 255, true},   {181, 49, 1, 256, false}, {181, 3, 4, 9001, true},
        {181, 3, 3, 2147483648, false}, {190, 10, 1, 255, true}, {190, 11, 2, 1, false},
        {190, 0, 1, 256, false},
    };
    for (const auto& c : cases) {
        // The counter runs on through all cases of the test, so each case looks at the difference
        // it makes.
        const auto dropped = context_.Context().Messages().DroppedRecords();
        Dispatch(118, std::string{char(c.table), char(c.index), char(c.field)} + Value5(c.value));
        EXPECT_EQ(context_.Context().Messages().DroppedRecords() - dropped, c.fits ? 0u : 1u)
            << int(c.table) << "/" << int(c.index) << "/" << int(c.field);
    }
    EXPECT_EQ(role_.Skills[14].Level, 65535);
    EXPECT_EQ(role_.Skills[0].Experience, -5);
    EXPECT_EQ(role_.MartialArts[49].Reserved, 255);
    EXPECT_EQ(role_.MartialArts[3].ArtId, 9001);
    EXPECT_EQ(role_.TrainedSkills[10].Level, 255);
}

// ---- queries ----------------------------------------------------------------

TEST_F(RoleTest, CarryingLimitOfTheWorkedExampleIs296) {
    items_.Add(40331, 20);
    items_.Add(37387, 20);
    role_.Attr30 = 10;
    role_.Attr36 = 10;
    role_.AppendItem(40331, 0, 1);
    role_.AppendItem(37387, 0, 1);
    role_.AppendItem(40331, 0, 1);  // a second carrier of one kind adds nothing
    role_.SetFactionId(15);
    role_.Attr73 = 37;
    role_.ActivePet = 2;
    role_.PetPlaces[2].Kind = 52001;
    EXPECT_EQ(role_.GetWeightLimit(), 296);
    // Number 53 is compared with the computed limit, not with the stored WeightBase, which is
    // still 0 here.
    EXPECT_TRUE(role_.CompareAttribute(53, 2, 296));
    role_.PetPlaces[2].Kind = 52008;
    // Only the active pet's kind has changed, and the limit rises by 10.
    EXPECT_EQ(role_.GetWeightLimit(), 306);
}

TEST_F(RoleTest, CarrierCountsOnlyFreeOrSpecialStates) {
    items_.Add(40515, 20);
    role_.AppendItem(40515, 0, 1);
    // The carrier adds its 100 in state 0 and from 16 on, but not in the states 1 to 15 tried
    // here. The pair 15 and 16 fixes the border.
    const std::vector<std::pair<uint8_t, uint16_t>> cases = {{0, 100}, {3, 0}, {15, 0}, {16, 100}, {20, 100},
                                                             {127, 100}};
    for (const auto& [state, limit] : cases) {
        role_.Bag(3).Places[0].State = state;
        EXPECT_EQ(role_.GetWeightLimit(), limit) << int(state);
    }
    // The limit has to fit 16 bits. The carrier is still in state 127 and counts, so 65535 + 100
    // is too much and throws; it neither wraps round nor stops at the maximum.
    role_.WeightBase = 65535;
    EXPECT_THROW(role_.GetWeightLimit(), IntOverflowError);
}

TEST_F(RoleTest, CarriedWeightCountsOccupyingEntriesAndEveryEquipment) {
    items_.Add(2001, 20).Weight = 7;
    items_.Add(2002, 5).Weight = 11;
    for (uint8_t s : {0, 4, 16, 17, 20, 21}) {
        role_.AppendItem(2001, 0, 1);
        role_.Bag(3).Places[role_.Bag(3).Length - 1].State = s;
    }
    role_.EquipSlots[2] = TEquipSlot{2002, 0, 1, 18};
    // Four of the six entries count, 4 * 7 = 28, and the equipped item adds its 11, which makes
    // 39.
    EXPECT_EQ(role_.GetCarriedWeight(), 4 * 7 + 11);
    EXPECT_EQ(role_.CountOccupiedPlaces(false), 5);
}

TEST_F(RoleTest, FiveActionsPerWindowIncludingItsLastMillisecond) {
    role_.ActionWindowStart = 0;
    // The first call opens a window at 50000 that still includes 51000. Five calls pass, the sixth
    // at 51000 is refused, and 51001 opens the next window, which runs to 52001 and fills up in
    // the same way.
    const std::vector<std::pair<uint32_t, bool>> calls = {
        {50000, true}, {50000, true}, {50300, true}, {50999, true}, {51000, true},
        {51000, false},  // sixth within the window, at its last millisecond
        {51001, true},   // the first call after the window opens a new one
        {51001, true},  {52001, true}, {52001, true}, {52001, true}, {52001, false}, {52002, true},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(role_.CheckActionRate(calls[i].first), calls[i].second) << "call " << i;
    }
}

TEST_F(RoleTest, CompactingRelinksTheQuickSlotAndTheBarPage) {
    items_.Add(45001, 35);  // bag 3
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setScope(GameSet(), &set);
    for (int i = 0; i < 6; ++i) role_.AppendItem(45001, static_cast<int16_t>(i), 9);
    // Variants 0, 2 and 5 are left on places 0, 2 and 5. Compacting moves them to 0, 1 and 2, so
    // each reference to entry 5 must become 2.
    for (int i : {1, 3, 4}) role_.Bag(3).Places[i] = TRoleItem{};
    role_.Bag(3).Count = 3;
    role_.Bag(3).Places[5].State = entry_state::kLinked;
    role_.QuickSlots[3] = TQuickSlot{static_cast<int16_t>(45001), 5, 9, 1, 5, 1, 4};
    set.CurrentBarPage = 4;
    // Pages are counted from 1 and the array from 0, so index 3 is the current page 4 and index 7
    // is page 8. Places on both pages refer to the same entry, and both must be corrected.
    set.ShortcutBar[3][3] = {45001, 5, 9, 1, 5, 1, 4};
    set.ShortcutBar[7][0] = {45001, 5, 9, 1, 5, 1, 8};
    set.ShortcutBar[7][1] = {45001, 5, 8, 1, 5, 1, 8};  // other durability: stays
    // Page 8 is the last page with the entry; the slots still follow the current page 4.

    role_.CompactBags();
    EXPECT_EQ(role_.Bag(3).Length, 3);
    EXPECT_EQ(role_.Bag(3).Count, 3);
    EXPECT_EQ(role_.Bag(3).Places[0].Variant, 0);
    EXPECT_EQ(role_.Bag(3).Places[1].Variant, 2);
    EXPECT_EQ(role_.Bag(3).Places[2].Variant, 5);
    EXPECT_EQ(role_.Bag(3).Places[3].ItemId, 0);
    EXPECT_EQ(role_.QuickSlots[3].EntryIndex, 2);
    EXPECT_EQ(set.ShortcutBar[3][3].EntryIndex, 2);
    EXPECT_EQ(set.ShortcutBar[7][0].EntryIndex, 2);
    // This place names durability 8 and the moved entry has 9. Item, variant and durability all
    // have to match, so the old index stays.
    EXPECT_EQ(set.ShortcutBar[7][1].EntryIndex, 5);
}

TEST_F(RoleTest, QuickSlotOffTheCurrentPageIsNotRelinked) {
    items_.Add(45001, 35);
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setScope(GameSet(), &set);
    role_.AppendItem(45001, 0, 9);
    role_.AppendItem(45001, 1, 9);
    role_.Bag(3).Places[0] = TRoleItem{};
    role_.Bag(3).Count = 1;
    role_.Bag(3).Places[1].State = entry_state::kLinked;
    // The slot belongs to page 2 while page 1 is shown. The entry moves from place 1 to place 0:
    // the place on the bar follows it, the quick slot does not.
    role_.QuickSlots[0] = TQuickSlot{static_cast<int16_t>(45001), 1, 9, 1, 1, 1, 2};
    set.CurrentBarPage = 1;
    set.ShortcutBar[1][0] = {45001, 1, 9, 1, 1, 1, 2};
    role_.CompactBags();
    EXPECT_EQ(set.ShortcutBar[1][0].EntryIndex, 0);
    EXPECT_EQ(role_.QuickSlots[0].EntryIndex, 1);
}

// The reference wear class: the single-precision ratio (a quotient rounded once to
// float; through double that rounding is exact for these operands) against 33 % and
// 66 % compared in exact integers.
int ReferenceWearClass(int d, int m) {
    // Rounding to float decides the borders. 33 / 100 becomes slightly more than 0.33, so the
    // scaled value is above 33 and the class is 1; likewise 66 / 100 ends just above 66 and gives
    // class 0. The product with 100 adds no rounding of its own.
    const float f = static_cast<float>(static_cast<double>(d) / m);
    const long double scaled = static_cast<long double>(f) * 100;
    if (scaled <= 33) return 2;
    if (scaled <= 66) return 1;
    return 0;
}

TEST_F(RoleTest, WearClassMatchesSinglePrecisionForEveryDurability) {
    items_.Add(40001, 20);
    role_.AppendItem(40001, 0, 0);
    // An item that is not carried gives -1, which keeps it apart from the three wear classes.
    EXPECT_EQ(role_.GetItemWearClass(40002), -1);
    int checked = 0;
    for (int m = 1; m <= 255; ++m) {
        ItemTable()[ItemIdIndex()[40001]].MaxUses = static_cast<uint8_t>(m);
        // The durability also runs past the maximum, for instance 200 of 100, which counts as
        // class 0. Both counters are int because a uint8_t could never exceed 255 and the loops
        // would not end.
        for (int d = 0; d <= 255; ++d) {
            role_.Bag(3).Places[0].Durability = static_cast<uint8_t>(d);
            ASSERT_EQ(role_.GetItemWearClass(40001), ReferenceWearClass(d, m)) << d << "/" << m;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 255 * 256);
    ItemTable()[ItemIdIndex()[40001]].MaxUses = 100;
    const std::vector<std::pair<uint8_t, int>> named = {{32, 2}, {33, 1}, {66, 0}, {0, 2}, {200, 0}};
    for (const auto& [d, cls] : named) {
        role_.Bag(3).Places[0].Durability = d;
        EXPECT_EQ(role_.GetItemWearClass(40001), cls) << int(d);
    }
    // A maximum of 0 must be caught before the division; the item then counts as unworn.
    ItemTable()[ItemIdIndex()[40001]].MaxUses = 0;  // nothing to wear against
    EXPECT_EQ(role_.GetItemWearClass(40001), 0);
}

TEST_F(RoleTest, CompareAttributeIsExactOverSixtyFourBits) {
    role_.Money = 100;
    role_.Attr68 = 3000000000u;
    role_.Attr255 = 4294967295u;
    role_.Attr43 = 2147483648u;
    role_.Attr69 = -10;
    struct Case {
        int number, code;
        int64_t operand;
        bool result;
    };
    // Code 0 asks for at least the operand, 1 for less and 2 for equality. An unknown code such as
    // 4 or -1 is false. The large values would turn negative in 32 signed bits: 2147483648 would
    // then wrongly be less than itself as an operand. An unknown attribute number is false for
    // each code tried.
    const std::vector<Case> cases = {
        {60, 0, 100, true},          {60, 1, 100, false},          {60, 2, 100, true},
        {60, 3, 100, false},         {60, 4, 100, false},          {60, -1, 100, false},
        {68, 0, 2999999999, true},   {68, 2, 3000000000, true},    {68, 1, 3000000001, true},
        {255, 2, 4294967295, true},  {255, 1, 0, false},           {43, 0, 2147483648, true},
        {43, 1, 2147483648, false},  {69, 1, 0, true},             {69, 2, -10, true},
        {230, 2, 0, false},          {231, 3, 5, false},           {59, 2, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(role_.CompareAttribute(c.number, c.code, c.operand), c.result)
            << c.number << " code " << c.code << " " << c.operand;
    }
}

TEST_F(RoleTest, CompareReachesSkillsArtsAndTheRemappedNumbers) {
    role_.Skills[5].Level = 30;
    role_.Skills[5].Experience = 1234;
    role_.TrainedSkills[2].Experience = 77;
    role_.EquippedArts[3] = 9001;
    role_.MartialArtCount = 1;
    // The members are in the order reserved, level, experience, id, so this is art 9001 at level
    // 20.
    role_.MartialArts[0] = TMartialArt{0, 20, 0, 9001};
    EXPECT_TRUE(role_.CompareAttribute(110, 2, 30));
    EXPECT_TRUE(role_.CompareAttribute(121, 2, 1234));  // remapped to 111
    EXPECT_TRUE(role_.CompareAttribute(195, 2, 77));
    // Placed arts are numbered from 85, so number 88 is place 3.
    EXPECT_TRUE(role_.CompareAttribute(88, 2, 9001));
    EXPECT_TRUE(role_.CompareAttribute(180, 2, 1));

    EXPECT_EQ(role_.GetMartialArtLevel(9001), 20);
    EXPECT_EQ(role_.GetMartialArtLevel(9002), 0);
    // An art that is not learned is not treated as one of level 0, although GetMartialArtLevel
    // returns 0 for it. Against the operand 0 it fails "at least" and "equal" and passes code 1,
    // which a real level of 0 would not.
    const std::vector<std::tuple<uint16_t, int, int64_t, bool>> arts = {
        {9001, 0, 20, true}, {9001, 1, 20, false}, {9001, 2, 20, true}, {9001, 3, 21, true},
        {9001, 5, 20, false}, {9002, 0, 0, false},  {9002, 1, 0, true},  {9002, 2, 0, false},
        {9002, 3, 0, true},  {9002, 4, 0, false},
    };
    for (const auto& [art, code, v, result] : arts) {
        EXPECT_EQ(role_.CompareMartialArtLevel(art, code, v), result) << art << " code " << code;
    }
}

// A free entry is one in entry state 0, whether or not the open shop buys it; a held tool
// counts only while the shop does not buy it.
TEST_F(RoleTest, FreeCountsTakeAHeldToolButNotOneTheShopBuys) {
    items_.Add(2101, 20);  // bag 3
    items_.Add(2102, 5);   // bag 1
    items_.Add(2103, 40);  // bag 5
    // Three of the six entries are free: state 0, the held tool in state 4, and state 0 with the
    // sale mark. The held tool loses its place among them once the mark 0x80 is added.
    for (uint8_t s : {0, 4, 4 | 0x80, 20, 2, 0x80}) {
        role_.AppendItem(2101, 1, 9);
        role_.Bag(3).Places[role_.Bag(3).Length - 1].State = s;
    }
    for (uint8_t s : {0, 4}) {
        role_.AppendItem(2102, 1, 9);
        role_.Bag(1).Places[role_.Bag(1).Length - 1].State = s;
    }
    role_.AppendItem(2103, 0, 33);
    EXPECT_EQ(role_.CountItem(2101), 6);
    EXPECT_EQ(role_.CountFreeItem(2101), 3);
    // The rule for held tools applies to bag 3 only: in bag 1 the entry in state 4 is not free.
    EXPECT_EQ(role_.CountFreeItem(2102), 1);
    // An entry of bag 5 is never counted as free here, even in state 0, though CountItem finds it.
    // Its item byte is read by a query of its own, which gives 0 for an item of another bag.
    EXPECT_EQ(role_.CountFreeItem(2103), 0);
    EXPECT_EQ(role_.CountItem(2103), 1);
    EXPECT_EQ(role_.CountItemVariant(2101, 1, 9), 3);
    EXPECT_EQ(role_.CountItemVariant(2101, 2, 9), 0);
    EXPECT_EQ(role_.CountItemDurability(2101, 9), 3);
    EXPECT_EQ(role_.CountItemDurability(2101, 8), 0);
    EXPECT_EQ(role_.GetBag5ItemByte(2103), 33);
    EXPECT_EQ(role_.GetBag5ItemByte(2101), 0);
}

TEST_F(RoleTest, ItemRequirementsByGenderArtAndSkill) {
    role_.Gender = 1;
    role_.MartialArtCount = 1;
    role_.MartialArts[0] = TMartialArt{0, 20, 0, 9001};
    role_.Skills[3] = TRoleSkill{40, 500};
    struct Case {
        const char* what;
        uint8_t gender;
        uint16_t art, artLevel;
        int32_t code;
        uint16_t value;
        bool meets;
    };
    // The last digit of the code chooses level (1) or experience (2) and the digits before it the
    // skill place: 31 is the level of skill 3. Any other digit tried asks for nothing. The place
    // is taken modulo 100, so 1031 gives place 103 and again skill 3. An art that has not been
    // learned does not block the item, whatever level it asks for.
    const std::vector<Case> cases = {
        {"nothing asked", 0, 0, 0, 0, 0, true},
        {"same gender", 1, 0, 0, 0, 0, true},
        {"other gender", 2, 0, 0, 0, 0, false},
        {"art level reached", 0, 9001, 20, 0, 0, true},
        {"art level short", 0, 9001, 21, 0, 0, false},
        {"art not learned", 0, 9002, 99, 0, 0, true},
        {"skill level reached", 0, 0, 0, 31, 40, true},
        {"skill level short", 0, 0, 0, 31, 41, false},
        {"skill experience", 0, 0, 0, 32, 500, true},
        {"skill experience short", 0, 0, 0, 32, 501, false},
        {"other last digit", 0, 0, 0, 35, 9999, true},
        {"place above 100 wraps", 0, 0, 0, 1031, 40, true},
    };
    uint16_t id = 2200;
    for (const auto& c : cases) {
        ItemRd& rec = items_.Add(id, 5);
        rec.NeedRoleType = c.gender;
        rec.NeedArtId = c.art;
        rec.NeedArtLevel = c.artLevel;
        rec.NeedCode = c.code;
        rec.NeedValue = c.value;
        EXPECT_EQ(role_.MeetsItemRequirements(id), c.meets) << c.what;
        ++id;
    }
    // There are 15 skills, places 0 to 14. Code 151 leads to place 15 and must throw before the
    // array is read, as must the negative code below.
    items_.Add(id, 5).NeedCode = 151;  // skill place 15
    EXPECT_THROW(role_.MeetsItemRequirements(id), RangeError);
    items_.Add(++id, 5).NeedCode = -1;
    EXPECT_THROW(role_.MeetsItemRequirements(id), RangeError);
}

TEST_F(RoleTest, DisplayItemsAndAura) {
    items_.Add(47040, 20);
    items_.Add(51020, 40);
    items_.Add(43005, 20);
    items_.Add(52003, 40);
    items_.Add(50060, 40);
    items_.Add(50521, 40);
    EXPECT_EQ(role_.GetEscortItem(), 0);
    role_.AppendItem(51020, 0, 5);
    EXPECT_EQ(role_.GetEscortItem(), 51020);
    role_.AppendItem(47040, 0, 0);
    EXPECT_EQ(role_.GetEscortItem(), 0);  // the bag-3 escort item comes first and is spent
    role_.AppendItem(43005, 0, 3);
    EXPECT_EQ(role_.GetMercenaryItem(), 43005);
    role_.AppendItem(52003, 0, 1);
    EXPECT_EQ(role_.GetPetItem(), 52003);
    EXPECT_EQ(role_.GetCarriedMarkKind(), 0);
    role_.AppendItem(50521, 0, 1);
    role_.AppendItem(50060, 0, 1);
    // Both marks are carried and the later one decides nothing by its place: 50521 was added
    // first, yet the answer is a single kind, 2.
    EXPECT_EQ(role_.GetCarriedMarkKind(), 2);
    EXPECT_EQ(Tqo_Role::GetPetFigure(52001), 20504);
    // The figures do not simply follow the ids: from 52001 to 52019 there are 18 steps, but only
    // 14 from 20504 to 20518. An id past the last pet gives -1.
    EXPECT_EQ(Tqo_Role::GetPetFigure(52019), 20518);
    EXPECT_EQ(Tqo_Role::GetPetFigure(52020), -1);

    EXPECT_EQ(role_.GetSkillAura(), 0);
    role_.TrainedSkills[3].Level = 120;
    role_.TrainedSkills[7].Level = 120;
    // Two trained skills at level 120 contribute 10 and 30, and the contributions are added. At
    // level 9 neither gives anything.
    EXPECT_EQ(role_.GetSkillAura(), 10 + 30);
    role_.TrainedSkills[3].Level = 9;
    role_.TrainedSkills[7].Level = 9;
    EXPECT_EQ(role_.GetSkillAura(), 0);
}

TEST_F(RoleTest, RefreshQuickSlotAndRestoreAll) {
    items_.Add(45002, 35);
    role_.AppendItem(45002, 4, 7);
    role_.Bag(3).Places[0].State = 0x80;
    role_.QuickSlots[2] = TQuickSlot{0, 0, 0, 0, 0, 1, 1};
    role_.RefreshQuickSlot(2);
    EXPECT_EQ(role_.QuickSlots[2].ItemId, static_cast<int16_t>(45002));
    EXPECT_EQ(role_.QuickSlots[2].Variant, 4);
    // Taking the entry into the slot sets its state to linked, and the sale mark it had before is
    // gone.
    EXPECT_EQ(role_.Bag(3).Places[0].State, entry_state::kLinked);
    // The value 255 stands for no slot and does nothing, while 8, the first index past the eight
    // slots, is an error. In the same way entry 515 is the first one past the 515 places of a bag.
    role_.RefreshQuickSlot(255);
    EXPECT_THROW(role_.RefreshQuickSlot(8), RangeError);
    role_.QuickSlots[2].EntryIndex = 515;
    EXPECT_THROW(role_.RefreshQuickSlot(2), RangeError);

    role_.JingMax = 10;
    role_.QiMax = 20;
    role_.ShenMax = 30;
    role_.NeiliMax = 40;
    role_.StatusSlots.fill(3);
    role_.RestoreAll();
    EXPECT_EQ(role_.Jing + role_.Qi + role_.Shen + role_.Neili, 100);
    // Restoring clears every status slot except 17, which keeps its value.
    for (int s = 0; s < 28; ++s) EXPECT_EQ(role_.StatusSlots[s], s == 17 ? 3 : 0) << s;

    int32_t i = 5;
    Tqo_Role::AddClampedInt(i, -9);
    // The signed form stops at 0: 5 - 9 would be -4. The 16-bit form does not stop at its upper
    // end; 65530 + 6 is 65536 and throws.
    EXPECT_EQ(i, 0);
    uint16_t w = 65530;
    EXPECT_THROW(Tqo_Role::AddClampedWord(w, 6), RangeError);
}

// Stands in for the avatar and keeps the last bytes it was given. The second condition byte starts
// as 0x2A, so bits are already set that the role does not own and must pass on unchanged.
class AvatarSpy final : public RoleAvatarLink {
public:
    void SetConditionBytes(uint8_t a, uint8_t b) override {
        first = a;
        second = b;
    }
    uint8_t ConditionByte2() override { return 0x2A; }
    void SetPkValue(uint8_t v) override { pk = v; }
    uint8_t first = 0, second = 0, pk = 0;
};

TEST_F(RoleTest, ConditionBytesFollowTheSlots) {
    AvatarSpy spy;
    role_.SetAvatarLink(&spy);
    // Slots 9, 3 and 6 share one bit of the first byte, and so do 11 and 20. Slots 2 and 10 set
    // the top two bits of the second byte: 0x2A becomes 0x6A or 0xAA.
    const std::vector<std::tuple<int, uint8_t, uint8_t>> cases = {
        {5, 0x01, 0x2A}, {9, 0x02, 0x2A}, {3, 0x02, 0x2A}, {6, 0x02, 0x2A}, {7, 0x04, 0x2A},
        {4, 0x08, 0x2A}, {1, 0x10, 0x2A}, {8, 0x20, 0x2A}, {11, 0x80, 0x2A}, {20, 0x80, 0x2A},
        {15, 0x00, 0x2A}, {17, 0x00, 0x2A}, {19, 0x00, 0x2A}, {2, 0x00, 0x6A}, {10, 0x00, 0xAA},
    };
    for (const auto& [slot, first, second] : cases) {
        // The bytes are built from all slots together, so the slot of the case before must be
        // cleared or its bit would still be there.
        role_.StatusSlots.fill(0);
        role_.ApplyIndexedValue(62, static_cast<uint8_t>(slot), 1);
        EXPECT_EQ(spy.first, first) << slot;
        EXPECT_EQ(spy.second, second) << slot;
    }
    role_.SetAttribute(56, 9);
    EXPECT_EQ(spy.pk, 9);
}

// ---- messages 29 and 159 -----------------------------------------------------

TEST_F(RoleTest, Message29RefillsTheOwnCharacterOnlyForTheOwnId) {
    items_.Add(3001, 5);
    items_.Add(3002, 5);
    role_.SetCharacterId(4711);
    role_.AppendItem(3002, 0, 1);
    // Behind the id and eight further bytes come the items, 50 bytes for the avatar and then the
    // attribute block. The record starts with the items, so the avatar's bytes have to be cut out
    // from between them and the block.
    const std::string rest = Le(1, 2) + Item(3001, 4, 8) + std::string(50, '\x01') + AttributeBlock(879, {{87, 4, 55}});
    Dispatch(29, Le(4712, 4) + std::string(8, '\0') + rest);  // another character: nothing
    EXPECT_EQ(role_.CountItem(3002), 1);
    EXPECT_EQ(role_.Money, 0u);
    Dispatch(29, Le(4711, 4) + std::string(8, '\0') + rest);
    EXPECT_EQ(role_.CountItem(3002), 0);  // the bags were emptied first
    EXPECT_EQ(role_.CountItem(3001), 1);
    EXPECT_EQ(role_.Money, 55u);
    // Cut short inside the avatar's block: dropped, nothing applied.
    role_.Money = 1;
    // Only 20 of the avatar's 50 bytes are there. The length must be checked before the bags are
    // emptied, otherwise item 3001 from the message before would be lost.
    Dispatch(29, Le(4711, 4) + std::string(8, '\0') + Le(1, 2) + Item(3001, 4, 8) + std::string(20, '\0'));
    EXPECT_EQ(role_.Money, 1u);
    EXPECT_EQ(role_.CountItem(3001), 1);
}

// The states of the item's entries left in its bag, in place order.
std::vector<int> StatesOf(const Tqo_Role& role, uint16_t id) {
    std::vector<int> out;
    const TRoleBag& bag = role.Bag(Tqo_Role::BagOfItem(id));
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        // ItemId is a signed 16-bit field, in which 44008 is negative. Id() gives the unsigned
        // number that can be compared. The test against 0 leaves out the gaps.
        if (e.ItemId != 0 && e.Id() == id) out.push_back(e.EntryState());
    }
    return out;
}

TEST_F(RoleTest, Message107TakesFreeEntriesBeforeQuickSlotOnesBeforeOnesInUse) {
    struct Case {
        int count;
        std::vector<int> left;
    };
    // Entries are added in the states 2, 20 and 0 and taken in the order 0, 20, 2. A count of 2
    // therefore leaves only the one in state 2, and a count of 5 takes all three without an error.
    const Case cases[] = {{0, {2, 20, 0}}, {1, {2, 20}}, {2, {2}}, {3, {}}, {5, {}}};
    items_.Add(44008, 34);
    for (const Case& c : cases) {
        role_.ClearBags();
        for (uint8_t state : {2, 20, 0}) role_.AddItem(44008, 3, 7, state);
        role_.AddItem(44008, 3, 8, 0);  // another item byte: another item
        role_.AddItem(44008, 4, 7, 0);  // another variant
        Dispatch(107, Item(44008, 3, 7) + Le(c.count, 1));
        EXPECT_EQ(StatesOf(role_, 44008).size(), c.left.size() + 2) << "count " << c.count;
        // StatesOf looks at the id alone, so the two entries with another item byte or variant are
        // removed before the rest is compared. The size check above has already shown that the
        // message left them.
        role_.RemoveItem(44008, 3, 8, 0);
        role_.RemoveItem(44008, 4, 7, 0);
        EXPECT_EQ(StatesOf(role_, 44008), c.left) << "count " << c.count;
    }
    EXPECT_TRUE(log_.notes.empty());  // materials carry no job note
}

TEST_F(RoleTest, Message107OfManyRecordsLeavesWhatTakingOneItemAtATimeWould) {
    // Two items of one bag in every state and two item bytes, taken by a message whose
    // records repeat and overlap; the same records taken one item at a time, in the take
    // order, on a second character give the bags to compare.
    items_.Add(44008, 34);
    items_.Add(44009, 34);
    Tqo_Role reference;
    for (Tqo_Role* r : {&role_, &reference}) {
        r->ClearBags();
        for (int i = 0; i < 60; ++i) {
            const uint16_t id = i % 3 == 0 ? 44009 : 44008;
            const uint8_t state = std::array<uint8_t, 3>{0, 20, 2}[static_cast<size_t>(i * 7 % 3)];
            r->AddItem(id, 3, static_cast<uint8_t>(7 + i % 2), state);
        }
    }
    struct Take {
        uint16_t id;
        uint8_t itemByte;
        uint8_t count;
    };
    // The list holds repeats of one item, counts larger than what is left, an item byte that was
    // never added (9) and an id that is not carried at all (44010).
    const Take takes[] = {{44008, 7, 3}, {44009, 8, 1}, {44008, 7, 9}, {44008, 8, 200}, {44009, 7, 2},
                          {44008, 7, 255}, {44009, 8, 4}, {44009, 9, 5}, {44010, 7, 1}};
    std::string payload;
    for (const Take& t : takes) {
        payload += Item(t.id, 3, t.itemByte) + Le(t.count, 1);
        // One pass takes at most one entry: the first state that matches ends the inner loop. When
        // nothing is left, the remaining passes do nothing.
        for (int k = 0; k < t.count; ++k) {
            for (uint8_t state : {0, 20, 2})
                if (reference.RemoveItem(t.id, 3, t.itemByte, state)) break;
        }
    }
    Dispatch(107, payload);
    for (uint16_t id : {44008, 44009}) {
        const TRoleBag& got = role_.Bag(Tqo_Role::BagOfItem(id));
        const TRoleBag& want = reference.Bag(Tqo_Role::BagOfItem(id));
        // The loop below reads both bags up to one length, so different lengths must end the test
        // here.
        ASSERT_EQ(got.Length, want.Length);
        EXPECT_EQ(got.Count, want.Count);
        for (int32_t i = 0; i < got.Length; ++i) {
            const TRoleItem& a = got.Places[static_cast<size_t>(i)];
            const TRoleItem& b = want.Places[static_cast<size_t>(i)];
            EXPECT_TRUE(a.ItemId == b.ItemId && a.Durability == b.Durability && a.State == b.State) << "place " << i;
        }
    }
    EXPECT_EQ(role_.ItemTotal, reference.ItemTotal);
}

TEST_F(RoleTest, Message107NotesEachFailedJobOnceAndACutRecordEndsIt) {
    // Several ids share a text. 47164 and 51502 lie directly above ids that have one and must stay
    // silent, which fixes the upper ends. Two entries are taken each time, but the note comes
    // once.
    const std::vector<std::pair<uint16_t, ByteString>> notes = {
        {47001, "代送镖局包裹失败！"}, {47163, "代送镖局包裹失败！"}, {47037, "保镖失败！"},
        {47161, "保镖失败！"},         {47162, "代送驿站信件失败！"}, {51283, "保护雇主失败！"},
        {51501, "保护雇主失败！"},     {47164, ""},                   {51502, ""}};
    for (const auto& [id, note] : notes) {
        items_.Add(id, 20);
        role_.AddItem(id, 0, 1, 0);
        role_.AddItem(id, 0, 1, 0);
        log_.notes.clear();
        Dispatch(107, Item(id, 0, 1) + Le(2, 1));
        EXPECT_EQ(role_.CountItem(id), 0) << id;
        if (note.empty()) {
            EXPECT_TRUE(log_.notes.empty()) << id;
        } else {
            ASSERT_EQ(log_.notes.size(), 1u) << id;
            EXPECT_EQ(log_.notes[0].first, note) << id;
            EXPECT_EQ(log_.notes[0].second, 2) << id;
        }
    }
    // A count of 0 takes nothing but still notes the job; a cut record ends the message
    // after the records before it.
    role_.AddItem(47162, 0, 1, 0);
    log_.notes.clear();
    // The second record lacks its count byte. The first one is complete and is carried out, so the
    // single note belongs to 47162, and 47001 adds none.
    Dispatch(107, Item(47162, 0, 1) + Le(0, 1) + Item(47001, 0, 1));
    EXPECT_EQ(role_.CountItem(47162), 1);
    EXPECT_EQ(log_.notes.size(), 1u);
}

TEST_F(RoleTest, Message159ReadsTheAttributeBlockBehindTheAvatarRecord) {
    items_.Add(3001, 5);
    role_.AppendItem(3001, 0, 1);
    Dispatch(159, std::string(50, '\0') + AttributeBlock(879, {{87, 4, 66}, {160, 2, 1990}}));
    EXPECT_EQ(role_.Money, 66u);
    EXPECT_EQ(role_.Attr69, -10);
    EXPECT_EQ(role_.CountItem(3001), 1);
    // The block stops at byte 100. The money at 87 to 90 is still read and stored before the
    // error, just as with a full record that is cut short. Compare message 29, which drops a
    // record cut in the avatar's part as a whole.
    Dispatch(159, std::string(50, '\0') + AttributeBlock(100, {{87, 4, 77}}));  // cut short
    EXPECT_EQ(role_.Money, 77u);  // fields read before the error stay
}


// ---- what a change of an attribute brings with it ------------------------------

class RoleSideBattle final : public test::FakeBattle {
public:
    // The test sets one number to choose the situation: -1 is no battle, anything from 0 on is a
    // running fight of that kind. The marks are only counted.
    bool InBattle() override { return kind >= 0; }
    int32_t RunningFightKind() override { return kind; }
    void MarkOwnValuesChanged() override { ++marks; }
    int32_t kind = -1;
    int marks = 0;
};

class RoleSideWorld final : public WorldService {
public:
    // A world in which the child is always present and helps at 300 or below. Each request for
    // help is recorded with its three arguments.
    void RemoveCharacter(int32_t) override {}
    bool OwnChildPresent() override { return true; }
    int32_t OwnChildNeiliThreshold() override { return 300; }
    void RestoreFromChildItems(int32_t attribute, int64_t current, int32_t threshold) override {
        restores.push_back({attribute, current, threshold});
    }
    std::vector<std::tuple<int32_t, int64_t, int32_t>> restores;
};

class RoleSideEffectTest : public RoleMessageTest {
protected:
    RoleSideEffectTest() {
        context_.Context().battle.Set(&battle_);
        context_.Context().world.Set(&world_);
        // The option is on for all tests of this fixture, so a test of the opposite must switch it
        // off itself.
        set_.AutoLearningItems = 1;
    }
    ~RoleSideEffectTest() override {
        // The battle and the world are members of this class and die before the context in the
        // base class, so the context must be released from them first. The fixed tick is global
        // and would otherwise reach the tests that follow.
        context_.Context().battle.Set(nullptr);
        context_.Context().world.Set(nullptr);
        ClearTickNow();
    }
    RoleSideBattle battle_;
    RoleSideWorld world_;
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
};

TEST_F(RoleSideEffectTest, LearningPointItemsAreUsedInBattleOnceEverySevenSeconds) {
    items_.Add(58264, 20);  // bag 3
    items_.Add(63523, 34);  // bag 4
    ASSERT_TRUE(role_.AppendItem(58264, 3, 9));
    ASSERT_TRUE(role_.AppendItem(63523, 5, 7));
    SetTickNow(100'000);
    role_.SetAttribute(40, 12000);  // no battle: nothing used
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(role_.StudyPoints, 12000);
    battle_.kind = 1;
    // Both items are carried, and the first rule wins. Using 58264 takes 10000 points, so 20000 of
    // the 30000 are stored.
    role_.SetAttribute(40, 30000);  // the first rule that applies: 58264
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(Queued()[0][0]), 11);
    EXPECT_EQ(Queued()[0].substr(1, 4), ByteString(Le(58264, 2) + Le(3, 2)));
    EXPECT_EQ(role_.StudyPoints, 20000);
    // Exactly 7000 ms after the use at 100000 is still too early, so the value is stored whole.
    // One millisecond later the next use is allowed.
    SetTickNow(107'000);  // not more than 7,000 ms later
    role_.SetAttribute(40, 30000);
    EXPECT_EQ(Queued().size(), 1u);
    EXPECT_EQ(role_.StudyPoints, 30000);
    SetTickNow(107'001);
    role_.Bag(3).Places[0] = TRoleItem{};  // 58264 gone: 63523 from bag 4, held in use
    role_.SetAttribute(40, 30000);
    ASSERT_EQ(Queued().size(), 2u);
    EXPECT_EQ(Queued()[1].substr(1, 4), ByteString(Le(63523, 2) + Le(5, 2)));
    // Item 63523 takes 25000 points, which leaves 5000. Its entry stays in the bag, marked as in
    // use.
    EXPECT_EQ(role_.StudyPoints, 5000);
    EXPECT_EQ(role_.Bag(4).Places[0].EntryState(), entry_state::kInUse);
    set_.AutoLearningItems = 0;  // the option off
    SetTickNow(200'000);
    role_.SetAttribute(40, 60000);
    EXPECT_EQ(Queued().size(), 2u);
}

TEST_F(RoleSideEffectTest, JingSkipsAwaitedUsesAndBattleChangesMarkTheRecord) {
    // Each change of attribute 22 uses up one awaited answer, so two changes bring the count from
    // 2 to 0.
    role_.AutoUseSkip = 2;
    role_.SetAttribute(22, 10);
    role_.SetAttribute(22, 10);
    EXPECT_EQ(role_.AutoUseSkip, 0);
    EXPECT_EQ(battle_.marks, 0);  // no battle
    battle_.kind = 3;
    role_.SetAttribute(21, 100);
    // A status slot set by message 114 marks the record just as an attribute does, which makes two
    // marks in all.
    Dispatch(114, std::string("\x3e\x01") + Value5(4));
    EXPECT_EQ(battle_.marks, 2);
    // The range check comes before the mark, so a refused value leaves the count at 2.
    EXPECT_THROW(role_.SetAttribute(21, 70000), RangeError);  // nothing stored, no mark
    EXPECT_EQ(battle_.marks, 2);
}

TEST_F(RoleSideEffectTest, InternalForceAsksTheChildOnlyInOrdinaryBattles) {
    role_.SetAttribute(27, 100);  // no battle
    EXPECT_TRUE(world_.restores.empty());
    // The threshold itself still asks for help: 300 does and 301 does not. Fights of kind 6 and 32
    // never ask here, even at 100, while kind 7 does at the same value.
    const struct {
        int32_t kind;
        int64_t neili;
        bool restores;
    } cases[] = {{1, 300, true}, {1, 301, false}, {6, 100, false}, {32, 100, false}, {7, 100, true}};
    for (const auto& c : cases) {
        // Requests are collected across calls, so the list is emptied to count those of one case
        // only.
        world_.restores.clear();
        battle_.kind = c.kind;
        role_.SetAttribute(27, c.neili);
        ASSERT_EQ(world_.restores.size(), c.restores ? 1u : 0u) << c.kind << " " << c.neili;
        if (c.restores) {
            EXPECT_EQ(world_.restores[0], std::make_tuple(27, c.neili, 300));
        }
    }
}

}  // namespace
}  // namespace qc
