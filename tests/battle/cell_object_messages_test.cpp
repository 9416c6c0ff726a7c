// Objects laid on cells and picked up (228, 232), combined moves (229), refused uses
// (246) and the map marks (210), through the receiver's frame.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/join_fixture.h"
#include "support/item_table_scope.h"

namespace qc::test {
namespace {

// Feeds message bodies to the fight through the fixture's Send and then reads back the cells,
// fighters and mark lists they changed. A message's side effects show in three places: the fight's
// own fields, the calls recorded in links_ and the texts recorded in notes_. Both recorders gather
// entries until cleared, so a test that sends several messages clears them in between. Many
// messages here are cut short on purpose, to pin down how much of a partial message still takes
// effect.
class CellObjectMessages : public JoinFixture {
protected:
    CellObjectMessages() {
        // The 9 comes back as the ObjectTag of a cell on which item 700 is laid.
        items_.Add(700, 18, "Herb").MaxUses = 9;
        items_.Add(40421, 18, "Token");
    }
    ItemTableScope items_{20000};
};

// Each entry is two position bytes and an item word. The first byte is the second argument of
// Cell, so {2, 3, 700} lands on Cell(3, 2).
ByteString Laid(std::initializer_list<std::array<int, 3>> entries) {
    std::string s;
    for (const auto& e : entries) s += JB({e[0], e[1]}) + JW(e[2]);
    return ByteString(s);
}

TEST_F(CellObjectMessages, ObjectsLaidOnCells) {
    TJq_Fight& f = Ready();
    // Occupied beforehand, so that the entry with item 0 is seen to empty the cell; it is still
    // reported as "placed 4 5".
    f.Cell(5, 4).ObjectId = 33;
    Send(228, Laid({{2, 3, 700}, {4, 5, 0}}));
    EXPECT_EQ(f.Cell(3, 2).ObjectId, 700);
    EXPECT_EQ(f.Cell(3, 2).ObjectTag, 9);
    EXPECT_EQ(f.Cell(5, 4).ObjectId, 0);
    EXPECT_EQ(links_.calls, (std::vector<std::string>{"placed 2 3", "placed 4 5"}));
    EXPECT_EQ(f.CellObjectsChanged, 1);

    // A cell off the grid ends the message; the entries before it stay.
    f.CellObjectsChanged = 0;
    links_.calls.clear();
    Send(228, Laid({{6, 6, 700}, {251, 0, 700}, {7, 7, 700}}));
    EXPECT_EQ(f.Cell(6, 6).ObjectId, 700);
    EXPECT_EQ(f.Cell(7, 7).ObjectId, 0);
    EXPECT_EQ(links_.calls, (std::vector<std::string>{"placed 6 6"}));
    // The change flag is raised only when the message runs to its end, so it stays 0 here although
    // cell (6, 6) was filled.
    EXPECT_EQ(f.CellObjectsChanged, 0);
}

TEST_F(CellObjectMessages, PickUps) {
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t picker;
        uint16_t item;
        const char* note;  // nullptr: none
        // When false, the cell keeps both its object fields and no "taken" call is made.
        bool taken;
    };
    const Case cases[] = {
        {"guardian token, kind 11", 11, kMateId, 40421, "Mate 捡到 守护神", true},
        {"item, kind 13 by a mate", 13, kMateId, 700, "捡到Herb", true},
        {"item, kind 1 by a mate", 1, kMateId, 700, nullptr, true},
        {"item, kind 1 by the own fighter", 1, kOwnId, 700, "捡到Herb", true},
        {"unknown fighter", 11, 999, 700, nullptr, false},
        // An item whose index lies beyond the table: a text naming it ends the message;
        // without such a text the record is never read and the cell is cleared.
        {"item beyond the table, kind 1 by a mate", 1, kMateId, 5555, nullptr, true},
        {"item beyond the table, kind 13", 13, kMateId, 5555, nullptr, false},
    };
    // The index outlives this test, so the entry is put back at the end. The loop uses EXPECT
    // rather than ASSERT, which would return early and skip that.
    const uint16_t savedIndex = ItemIdIndex()[5555];
    ItemIdIndex()[5555] = 40000;
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        f.S1(1).Name = "Mate";
        GridCell& cell = f.Cell(3, 2);
        cell.ObjectId = c.item;
        cell.ObjectExtra = 4;
        notes_.notes.clear();
        links_.calls.clear();
        Send(232, ByteString(JI(c.picker) + JB({2, 3})));
        if (c.note)
            EXPECT_EQ(notes_.notes, (std::vector<ByteString>{ByteString(c.note)})) << c.name;
        else
            EXPECT_TRUE(notes_.notes.empty()) << c.name;
        EXPECT_EQ(cell.ObjectId, c.taken ? 0 : c.item) << c.name;
        EXPECT_EQ(cell.ObjectExtra, c.taken ? 0 : 4) << c.name;
        EXPECT_EQ(links_.calls, c.taken ? std::vector<std::string>{"taken 2 3"} : std::vector<std::string>{}) << c.name;
    }
    ItemIdIndex()[5555] = savedIndex;
}

TEST_F(CellObjectMessages, CombinedMoveOfAPresentSide1Fighter) {
    TJq_Fight& f = Ready();
    Send(229, ByteString(JI(kMateId) + JW(2316) + JB({3, 4})));
    // The stored move is the sent number times 100 plus 1: 2316 gives 231601.
    EXPECT_EQ(f.S1(1).ComboMove, 231601);
    EXPECT_EQ(f.S1(1).ComboValue1, 3);
    EXPECT_EQ(f.S1(1).ComboValue2, 4);
    f.S1(1).Present = 0;
    Send(229, ByteString(JI(kMateId) + JW(1107) + JB({5, 6})));
    // With the fighter absent the second message is dropped; otherwise 110701 would stand here.
    EXPECT_EQ(f.S1(1).ComboMove, 231601);
}

TEST_F(CellObjectMessages, RefusedUses) {
    // Indexed by the reason byte; 0 and 6, the nullptr ends, must give no note.
    const char* texts[] = {nullptr, "精不足,无法使用", "气不足,无法使用", "神不足,无法使用", "内力不足,无法使用", "使用药品失败", nullptr};
    TJq_Fight& f = Ready();
    for (int reason = 0; reason <= 6; ++reason) {
        notes_.notes.clear();
        Send(246, ByteString(JB({reason})));
        if (texts[reason])
            EXPECT_EQ(notes_.notes, (std::vector<ByteString>{ByteString(texts[reason])})) << reason;
        else
            EXPECT_TRUE(notes_.notes.empty()) << reason;
        EXPECT_EQ(f.DisplayListDirty, 0);
    }
}

// ---- map marks ----------------------------------------------------------------------------

struct MarkSeen {
    // Column comes before row here, while the messages carry the row first.
    int32_t id, column, row;
    bool operator==(const MarkSeen&) const = default;
};

std::vector<MarkSeen> MarksOf(TJq_Fight& f, int32_t list) {
    std::vector<MarkSeen> v;
    for (int32_t i = 0; i < f.MarkCount(list); ++i) v.push_back({f.Mark(list, i).MarkId, f.Mark(list, i).Column, f.Mark(list, i).Row});
    return v;
}

TEST_F(CellObjectMessages, SpecialPointsOfList1) {
    TJq_Fight& f = Ready();
    for (const auto& [row, column] : {std::pair{32, 35}, std::pair{35, 32}, std::pair{53, 52}})
        Send(210, ByteString(JB({1, row, column})));
    // The id depends on the point: (32, 35) and (53, 52) give 41131, (35, 32) gives 41132.
    EXPECT_EQ(MarksOf(f, 1), (std::vector<MarkSeen>{{41131, 35, 32}, {41132, 32, 35}, {41131, 52, 53}}));
    // Cut short: nothing.
    Send(210, ByteString(JB({1, 9})));
    EXPECT_EQ(f.MarkCount(1), 3);
}

TEST_F(CellObjectMessages, BlocksOfList2) {
    TJq_Fight& f = Ready();
    Send(210, ByteString(JB({2, 10, 20, 99})));  // the odd last byte is left
    std::vector<MarkSeen> want;
    // One corner pair expands to a 4 by 4 block, row by row: 16 marks from (10, 20) to (13, 23).
    for (int r = 10; r <= 13; ++r)
        for (int c = 20; c <= 23; ++c) want.push_back({5, c, r});
    EXPECT_EQ(MarksOf(f, 2), want);
}

TEST_F(CellObjectMessages, PointsOfList1AddedAndRemoved) {
    TJq_Fight& f = Ready();
    // After the leading 3 come triples of row, column and flag; flag 1 adds a mark with id 0.
    Send(210, ByteString(JB({3, 1, 2, 1, 3, 4, 1, 5, 6, 1})));
    EXPECT_EQ(MarksOf(f, 1), (std::vector<MarkSeen>{{0, 2, 1}, {0, 4, 3}, {0, 6, 5}}));
    // Flags 2 and 0 both remove; a cell without a mark changes nothing.
    Send(210, ByteString(JB({3, 1, 2, 2, 5, 6, 0, 9, 9, 0})));
    EXPECT_EQ(MarksOf(f, 1), (std::vector<MarkSeen>{{0, 4, 3}}));
    // A triple cut short ends the message after the ones before it.
    Send(210, ByteString(JB({3, 7, 7, 1, 8, 8})));
    EXPECT_EQ(f.MarkCount(1), 2);
}

TEST_F(CellObjectMessages, IdsOfList3) {
    TJq_Fight& f = Ready();
    // Stale ids make the clearing of the slots visible.
    for (int k = 0; k < 4; ++k) f.Mark(3, k).MarkId = 9;
    f.MarkCount(3) = 2;
    // One whole id and two stray bytes: the partial id reads as 0, not as a number built from 1
    // and 2, and the slots after it are zeroed too. The count keeps its preset 2, as this message
    // does not set it.
    Send(210, ByteString(JB({4}) + JI(41200) + JB({1, 2})));
    EXPECT_EQ(f.Mark(3, 0).MarkId, 41200);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(f.Mark(3, k).MarkId, 0) << k;
    EXPECT_EQ(f.MarkCount(3), 2);
    Send(210, ByteString(JB({4}) + JI(1) + JI(2) + JI(3) + JI(4)));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.Mark(3, k).MarkId, k + 1) << k;
}

TEST_F(CellObjectMessages, MaximumLifeOfSide1Fighters) {
    TJq_Fight& f = Ready();
    f.S1(2).Present = 1;
    f.S1(2).FighterId = kMateId;  // the walk does not stop at the first
    // A side 2 fighter whose id is sent below, to show that its 50 stays.
    f.S2(3).Present = 1;
    f.S2(3).FighterId = 100300007;
    f.S2(3).MaxLife = 50;
    Send(210, ByteString(JB({5}) + JI(kMateId) + JI(1234)));
    EXPECT_EQ(f.S1(1).MaxLife, 1234);
    EXPECT_EQ(f.S1(2).MaxLife, 1234);
    Send(210, ByteString(JB({5}) + JI(100300007) + JI(1234)));
    EXPECT_EQ(f.S2(3).MaxLife, 50);
    // Without the value bytes the life is still written, as 0.
    Send(210, ByteString(JB({5}) + JI(kMateId)));
    EXPECT_EQ(f.S1(1).MaxLife, 0);
    // Sub-kinds outside 1 to 5 add no marks to lists 1 and 2.
    for (const int sub : {0, 6, 200}) Send(210, ByteString(JB({sub, 1, 2, 3})));
    EXPECT_EQ(f.MarkCount(1) + f.MarkCount(2), 0);
}

}  // namespace
}  // namespace qc::test
