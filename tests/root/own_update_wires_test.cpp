// Updates of the own character as the running client receives them: the client built
// through the real composition root, each record through its registry. Item 27173 put on
// and taken off (codes 23 and 24) halves and gives back the own side's move range in a
// battle; code 184's single updates note their results, store practice, fill the waist
// pack and the medicine box, and transform characters, the own one guessing.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "battle/equipment_changes.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "features/sects/mav_recordwugon.h"
#include "kungfu/vy_kfmanager.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "scene/qo_scenectrl.h"
#include "world/character_marks.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnId = 4321;
constexpr int32_t kMateId = 777;

class OwnUpdateWires : public ::testing::Test {
protected:
    OwnUpdateWires() {
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwnId;
        men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        men_.AddMan(kMateId);
        players_.GetPlayer(players_.IndexOrAdd(kMateId))->SetName("Bob");
    }
    ~OwnUpdateWires() override {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().FreeBattle();
        client_.Context().messageLog.Set(nullptr);
    }
    // A battle as the battle service makes it; the first side-1 fighter is the own one.
    TJq_Fight& Enter() {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().CreateBattle();
        EXPECT_NE(Jq(), nullptr);
        Jq()->EnterFightMode();
        TJq_Fight* f = client_.Context().Battle().FightRecord();
        EXPECT_NE(f, nullptr);
        Human& own = f->S1(0);
        own.Present = 1;
        own.CharId = own.FighterId = kOwnId;
        f->Side1Count = 1;
        return *f;
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Code 23: the character put item `item` on in slot 6.
    void PutOn(int32_t id, uint16_t item) { Send(23, I32(id) + B(6) + U16(item) + U16(0) + B(0)); }
    // Code 24: the character took off what slot 6 held.
    void TakeOff(int32_t id) { Send(24, I32(id) + B(6)); }
    static ByteString Key(uint16_t id, uint16_t variant, uint8_t b) { return U16(id) + U16(variant) + B(b); }

    TestClient client_;
    NoteRecorder notes_;
    ScopedGlobal<TJq*> jq_{Jq(), nullptr};
    ScopedGlobal<SlowItemState> slowItem_{SlowItem(), SlowItemState{}};
    ScopedGlobal<uint8_t> medicineFlag_{OwnMedicineBoxFlag(), 0};
    ScopedGlobal<OwnTransformMark> ownTransform_{OwnTransform(), OwnTransformMark{}};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// Putting item 27173 on in a battle halves the own side's move range (a range of 1 stays),
// taking it off gives the remembered range back; another player's item changes nothing.
// A second put-on while worn keeps the first remembered range, so that the take-off still
// gives the whole range back. Worn before the battle, its take-off leaves the range.
TEST_F(OwnUpdateWires, TheSlowItemHalvesTheOwnMoveRangeWhileWornInABattle) {
    struct Row {
        uint8_t range, halved;
    };
    for (const Row row : {Row{5, 2}, Row{1, 1}, Row{8, 4}}) {
        SCOPED_TRACE(int{row.range});
        TJq_Fight& f = Enter();
        f.S1(0).MoveRange = row.range;
        PutOn(kMateId, 27173);
        EXPECT_EQ(f.S1(0).MoveRange, row.range) << "another player's item";
        PutOn(kOwnId, 27173);
        EXPECT_EQ(f.S1(0).MoveRange, row.halved);
        EXPECT_EQ(SlowItem().Worn, 1);
        PutOn(kOwnId, 27173);
        EXPECT_EQ(f.S1(0).MoveRange, row.halved) << "worn twice";
        TakeOff(kOwnId);
        EXPECT_EQ(f.S1(0).MoveRange, row.range);
        EXPECT_EQ(SlowItem().Worn, 0);
        EXPECT_EQ(SlowItem().RememberedRange, 0);
        Jq()->LeaveFightMode();
    }
    PutOn(kOwnId, 27173);  // no battle: only the flag
    EXPECT_EQ(SlowItem().Worn, 1);
    EXPECT_EQ(SlowItem().RememberedRange, 0);
    TJq_Fight& f = Enter();
    f.S1(0).MoveRange = 3;
    TakeOff(kOwnId);
    EXPECT_EQ(f.S1(0).MoveRange, 3);
    EXPECT_EQ(SlowItem().Worn, 0);
}

// The result notes of code 184, each a note of its own.
TEST_F(OwnUpdateWires, CodeOneEightyFourTellsItsResults) {
    struct Row {
        uint8_t sub;
        ByteString rest;
        ByteString note;
    };
    const Row rows[] = {
        {2, B(1), "抹施毒成功"},
        {2, B(0), "抹施毒失败"},
        {5, {}, "目前没有任何武功记录"},
        {6, B(1), "武功记录成功"},
        {6, B(2), "武功记录失败"},
        {8, {}, "修练武学秘笈时，被PK走火入魔"},
        {16, {}, "自宫成功"},
        {170, {}, "你的快速消点状态 已经结束了"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int{row.sub});
        notes_.notes.clear();
        Send(184, B(row.sub) + row.rest);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{row.note});
    }
    EXPECT_EQ(role_.Attr37, 1) << "the eunuch flag";
}

// The record list (184/5) opens the record window; while it is open a further list, an
// empty one included, changes nothing and tells nothing.
TEST_F(OwnUpdateWires, AnOpenRecordWindowTakesNoFurtherRecordList) {
    Send(184, B(5) + U16(1335) + U16(7));
    ASSERT_NE(RecordWugonWindow(), nullptr);
    TMav_RecordWugon* window = RecordWugonWindow();
    Send(184, B(5));
    Send(184, B(5) + U16(1336) + U16(8));
    EXPECT_EQ(RecordWugonWindow(), window);
    EXPECT_TRUE(notes_.notes.empty());
}

// A practice result stores level and proficiency in the learned art and names it; nine
// waist-pack records fill places 0-6; the medicine box taken out above its count empties
// the place and still puts the whole count into the bags.
TEST_F(OwnUpdateWires, CodeOneEightyFourStoresPracticeWaistPackAndMedicineBox) {
    TVy_KFManager catalogue;
    catalogue.Names = {{1335, "Taiji"}};
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    ItemTableScope items(900);
    items.Add(500, 20, "Pill");
    Send(170, U16(1335) + U16(2) + I32(0));  // the learned arts
    Send(184, B(9) + U16(1335) + U16(9) + I32(4567));
    bool stored = false;
    for (const TMartialArt& a : role_.MartialArts)
        if (a.ArtId == 1335) stored = a.Level == 9 && a.Experience == 4567;
    EXPECT_TRUE(stored);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"修练「Taiji」，等级：9，熟练度：4567"});

    ByteString pack;
    for (int i = 0; i < 9; ++i) pack += Key(static_cast<uint16_t>(100 + i), 0, 1);
    Send(184, B(17) + pack);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(role_.WaistPack[static_cast<size_t>(i)].ItemId, 100 + i) << i;

    Send(184, B(151) + U16(500) + U16(3));
    EXPECT_EQ(OwnMedicineBoxFlag(), 1);
    EXPECT_EQ(role_.GetItemCounter(500), 3);
    Send(184, B(153) + U16(500) + U16(9));
    EXPECT_EQ(role_.GetItemCounter(500), -1) << "the place is empty";
    EXPECT_EQ(role_.CountItem(500), 9);
}

// Two transformation records, the second the own character's with its trailing byte 1:
// the first character shows its figure; the own one's waits 5,000 ms on cursor 103 and
// then shows with "猜错了".
TEST_F(OwnUpdateWires, ATransformationOfTheOwnCharacterWithItsByteIsAGuess) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal(GameCursor(), &cursor);
    Tqo_Man& own = *men_.Find(kOwnId);
    Tqo_Man& mate = *men_.Find(kMateId);
    Send(184, B(150) + I32(kMateId) + U16(9) + I32(kOwnId) + U16(13) + B(1));
    EXPECT_EQ(mate.Transformed, 1);
    EXPECT_EQ(mate.TransformSprite, 129);
    EXPECT_EQ(own.Transformed, 0);
    EXPECT_EQ(cursor.CursorNumber, 103);
    EXPECT_TRUE(cursor.TimedActionArmed);
    EXPECT_EQ(cursor.Counter, 5000);
    ASSERT_TRUE(cursor.OnTimedAction);
    cursor.OnTimedAction(5000);
    EXPECT_EQ(own.Transformed, 1);
    EXPECT_EQ(own.TransformSprite, 134);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"猜错了"});
}

// A child's transformation (184/181) is looked up 30,000,000 above its id; figure 0 ends
// it, except on map 3345, where it gives figure 10102 as for a character (184/150).
TEST_F(OwnUpdateWires, AChildsFigureZeroOnMapThreeThreeFourFiveIsTheMapsFigure) {
    TMav_ChildManager children;
    ScopedGlobal<TMav_ChildManager*> childrenGlobal(ChildManager(), &children);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    TMav_ChildMan& child = *children.GetChild(children.EnsureChild(30000000 + kMateId));
    Tqo_Man& mate = *men_.Find(kMateId);
    struct Row {
        int32_t map;
        uint16_t code, figure;
        uint8_t marked;
    };
    for (const Row row : {Row{100, 9, 129, 1}, Row{100, 0, 0, 0}, Row{3345, 0, 10102, 1}}) {
        SCOPED_TRACE(row.map);
        scene.CurrentMapId = row.map;
        Send(184, B(181) + I32(kMateId) + U16(row.code));
        EXPECT_EQ(child.NpcSprite, row.figure) << row.code;
        EXPECT_EQ(child.NpcFigure, row.marked) << row.code;
        Send(184, B(150) + I32(kMateId) + U16(row.code));
        EXPECT_EQ(mate.TransformSprite, row.figure) << row.code;
        EXPECT_EQ(mate.Transformed, row.marked) << row.code;
    }
}

}  // namespace
}  // namespace qc::test
