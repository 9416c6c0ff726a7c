// Records whose handlers do a bounded amount of work per record whatever counts they
// carry, through the built client's registry: a normal record gives what it gave before
// and a maximal one (65,535 bytes) is taken whole. The pet bag's runs of changes, the
// inspection of a player, and the simplified/traditional mappings opened at start.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/player_inspection.h"
#include "base/byte_io.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/util/locale_flag.h"
#include "features/pets/companion_state.h"
#include "platform/opencc_map.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class RecordCostWires : public ::testing::Test {
protected:
    RecordCostWires() {
        client_.Context().messageLog.Set(&notes_);
        OwnPetBag().Clear();
    }
    ~RecordCostWires() override {
        OwnPetBag().Clear();
        client_.Context().messageLog.Set(nullptr);
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    TestClient client_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
};

struct Key {
    uint16_t id, variant;
    uint8_t itemByte;
};

ByteString Records(const std::vector<Key>& keys) {
    ByteString s;
    for (const Key& k : keys) s += B({k.id & 0xFF, k.id >> 8, k.variant & 0xFF, k.variant >> 8, k.itemByte});
    return s;
}

void ExpectSameGrids(const PetBag& got, const PetBag& want) {
    for (size_t i = 0; i < got.Bank.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.Bank[i].ItemId, want.Bank[i].ItemId);
        EXPECT_EQ(got.Bank[i].Variant, want.Bank[i].Variant);
        EXPECT_EQ(got.Bank[i].ItemByte, want.Bank[i].ItemByte);
    }
    for (size_t i = 0; i < got.LifeSkill.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.LifeSkill[i].ItemId, want.LifeSkill[i].ItemId);
        EXPECT_EQ(got.LifeSkill[i].Variant, want.LifeSkill[i].Variant);
        EXPECT_EQ(got.LifeSkill[i].ItemByte, want.LifeSkill[i].ItemByte);
    }
}

// The pet bag's lists, puts, takes and errand results leave the grids as the bag's own
// operations, record by record, leave them: first places, items held twice, values that
// no place holds, id 0 (which leaves its place free) and a cleared place matched again.
// A maximal list of 13,107 records fills both grids and counts every record.
TEST_F(RecordCostWires, PetBagRecordsChangeTheGridsAsTheBagsOwnOperations) {
    std::vector<Key> list;
    for (uint16_t i = 0; i < 13107; ++i) list.push_back({static_cast<uint16_t>(1 + i % 150), 0, static_cast<uint8_t>(i % 3)});
    Send(183, B(35) + Records(list));
    PetBag want;
    for (const Key& k : list) want.Add(k.id, k.variant, k.itemByte);
    ExpectSameGrids(OwnPetBag(), want);
    EXPECT_EQ(OwnPetBag().ItemCount, 13107);

    struct Case {
        const char* what;
        ByteString head;  // the sub-code and what comes before the records
        std::vector<Key> keys;
        int op;  // 0 add, 1 remove, 2 item byte
    };
    const std::vector<Key> small = {{7, 0, 1}, {7, 0, 1}, {9, 2, 0}, {0, 0, 0}, {0, 5, 6}, {12, 0, 0}};
    const Case cases[] = {
        {"a take of items held once and twice, of id 0 and of values no place holds", B(37),
         {{2, 0, 1}, {2, 0, 1}, {3, 0, 2}, {3, 0, 2}, {0, 0, 0}, {0, 0, 0}, {4, 9, 9}, {151, 0, 0}}, 1},
        {"an errand that brought items back (errand 2)", B({38, 2, 1}) + B({0, 0, 0, 0}), small, 0},
        {"an errand that changed item bytes (errand 4)", B({38, 4, 1}) + B({0, 0, 0, 0}),
         {{5, 0, 9}, {5, 0, 8}, {0, 0, 3}, {6, 0, 1}, {999, 0, 4}}, 2},
        {"an errand that took items (errand 3)", B({38, 3, 1}) + B({0, 0, 0, 0}), {{10, 0, 1}, {11, 0, 2}, {0, 5, 6}}, 1},
        {"a put after the takes", B(36), small, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(183, c.head + Records(c.keys));
        for (const Key& k : c.keys) {
            if (c.op == 0) want.Add(k.id, k.variant, k.itemByte);
            else if (c.op == 1) want.Remove(k.id, k.variant, k.itemByte);
            else want.SetByte(k.id, k.variant, k.itemByte);
        }
        ExpectSameGrids(OwnPetBag(), want);
    }
    // A maximal put and take: the grids as the plain operations leave them.
    std::vector<Key> many;
    for (uint16_t i = 0; i < 13107; ++i) many.push_back({static_cast<uint16_t>(1 + i % 400), 0, static_cast<uint8_t>(i % 3)});
    Send(183, B(37) + Records(many));
    for (const Key& k : many) want.Remove(k.id, k.variant, k.itemByte);
    ExpectSameGrids(OwnPetBag(), want);
    Send(183, B(36) + Records(many));
    for (const Key& k : many) want.Add(k.id, k.variant, k.itemByte);
    ExpectSameGrids(OwnPetBag(), want);
}

// A put takes each record's item out of the own bags as the bags' own removal does:
// items held several times, once, or not at all, with one value or another.
TEST_F(RecordCostWires, APutTakesItsItemsOutOfTheOwnBagsAsTheirOwnRemoval) {
    ItemTableScope items{29300};
    items.Add(31011, 35, "Pill");
    items.Add(31012, 1, "Sword");
    items.Add(31013, 20, "Herb");
    Tqo_Role want;
    for (Tqo_Role* role : {&role_, &want}) {
        for (int i = 0; i < 40; ++i) role->AddItem(31011, static_cast<int16_t>(i % 2), static_cast<uint8_t>(i % 3), 0);
        for (int i = 0; i < 5; ++i) role->AddItem(31012, 0, 7, 0);
        role->AddItem(31013, 3, 1, 0);
    }
    std::vector<Key> put;
    for (uint16_t i = 0; i < 13107; ++i) {
        const uint16_t id = i % 4 == 0 ? 31011 : i % 4 == 1 ? 31012 : i % 4 == 2 ? 31013 : 40000;
        put.push_back({id, static_cast<uint16_t>(i % 2), static_cast<uint8_t>(i % 8)});
    }
    Send(183, B(36) + Records(put));
    for (const Key& k : put) want.RemoveItem(k.id, static_cast<int16_t>(k.variant), k.itemByte, 0);
    EXPECT_EQ(role_.ItemTotal, want.ItemTotal);
    EXPECT_LT(want.ItemTotal, 46);
    for (int b = 1; b <= Tqo_Role::kBagCount; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(role_.Bag(b).Count, want.Bag(b).Count);
        for (size_t i = 0; i < 60; ++i) {
            EXPECT_EQ(role_.Bag(b).Places[i].ItemId, want.Bag(b).Places[i].ItemId) << i;
            EXPECT_EQ(role_.Bag(b).Places[i].Variant, want.Bag(b).Places[i].Variant) << i;
        }
    }
}

// Deleted arts: an id held by two places clears the first, then the second; ids no
// place holds (0 among them) clear nothing but still leave the equipped slots; the
// places close up in order. A maximal list of 32,767 ids does the same.
TEST_F(RecordCostWires, DeletedArtsClearOnePlaceAnIdAndCloseUp) {
    const uint16_t start[] = {5, 7, 5, 9, 0, 11, 13};
    for (size_t i = 0; i < std::size(start); ++i) role_.MartialArts[i].ArtId = start[i];
    role_.MartialArts[2].Level = 4;  // the second art 5
    role_.MartialArtCount = 6;
    role_.EquippedArts[0] = 11;
    role_.EquippedArts[1] = 7;
    role_.EquippedArts[2] = 42;
    const auto ids = [](std::initializer_list<uint16_t> list) {
        ByteString s = B(2);
        for (uint16_t id : list) s += B({id & 0xFF, id >> 8});
        return s;
    };
    Send(122, ids({5, 0, 42, 11, 9}));
    const uint16_t after[] = {7, 5, 13, 0};
    for (size_t i = 0; i < std::size(after); ++i) EXPECT_EQ(role_.MartialArts[i].ArtId, after[i]) << i;
    EXPECT_EQ(role_.MartialArts[1].Level, 4) << "the first art 5 went";
    EXPECT_EQ(role_.MartialArtCount, 3);
    EXPECT_EQ(role_.EquippedArts[0], 0);
    EXPECT_EQ(role_.EquippedArts[1], 7);
    EXPECT_EQ(role_.EquippedArts[2], 0);

    ByteString maximal = B(2);
    for (int i = 0; i < 32767; ++i) maximal += i == 32766 ? B({13, 0}) : i % 2 == 0 ? B({0, 0}) : B({5, 0});
    Send(122, maximal);
    EXPECT_EQ(role_.MartialArts[0].ArtId, 7);
    EXPECT_EQ(role_.MartialArts[1].ArtId, 0);
    EXPECT_EQ(role_.MartialArtCount, 1);
    EXPECT_EQ(role_.EquippedArts[1], 7);
}

// The inspection's 400 item lines name each item as before, an item held in many entries
// looked up once; unknown ids have no name.
TEST_F(RecordCostWires, AnInspectionNamesEveryItemEntry) {
    ItemTableScope items{29300};
    items.Add(31011, 35, "灵丹");
    items.Add(31012, 35, "Pill");
    ByteString record(kInspectionRecordSize, '\0');
    for (size_t i = 0; i < 400; ++i) {
        const uint16_t id = i % 3 == 0 ? 31011 : i % 3 == 1 ? 31012 : static_cast<uint16_t>(40000 + i);
        StoreLE16(record.data() + 645 + 5 * i, id);
        record[645 + 5 * i + 4] = static_cast<char>(i % 100);
    }
    Send(172, B(1) + record);
    const std::vector<ByteString>& lines = PlayerInspectionView().Lines;
    ASSERT_GE(lines.size(), 400u);
    for (size_t i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const uint16_t id = i % 3 == 0 ? 31011 : i % 3 == 1 ? 31012 : static_cast<uint16_t>(40000 + i);
        const ByteString name = i % 3 == 0 ? ToDisplayText("灵丹") : i % 3 == 1 ? ByteString("Pill") : ByteString();
        EXPECT_EQ(lines[lines.size() - 400 + i], name + ":" + std::to_string(id) + "   保存度:" + std::to_string(i % 100));
    }
}

// On a non-simplified locale the program opens both mappings at start; the texts map as
// on their first use.
TEST_F(RecordCostWires, TheMappingsOpenAtStartOnANonSimplifiedLocale) {
    ScopedGlobal<bool> locale(SimplifiedLocale(), false);
    PrepareDisplayTextMaps();
    EXPECT_TRUE(platform::ChineseMapsOpened());
    EXPECT_EQ(ToDisplayGbkText("灵丹 2026/1/2"), ByteString("靈丹 2026/1/2"));
}

}  // namespace
}  // namespace qc::test
