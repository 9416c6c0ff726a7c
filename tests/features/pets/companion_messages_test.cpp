// Code 183 against the own character's mercenary and pet places and the pet bag: the
// sub-code table, the mercenary list and its refusals, the mood states, the care and
// work-help notes, the pet-bag grids and the errands' results.
#include <gtest/gtest.h>

#include <set>

#include "base/globals.h"
#include "core/game_set.h"
#include "features/pets/companion_state.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/pets_handlers.h"
#include "support/bytes.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/world_fixture.h"
#include "windows/qo_messageform.h"

namespace qc::test {
namespace {

// Keeps each note with its kind byte, so a test can check both; chat lines are dropped.
struct CompanionNotes final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t kind) override { notes.push_back({text, kind}); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<std::pair<ByteString, uint8_t>> notes;
};

// Counts FinishEffect calls, the visible trace of a mercenary list having ended the waiting
// effect.
struct CompanionScene final : SceneService {
    int finished = 0;
    void Run() override {}
    void Draw(platform::Surface&) override {}
    void FinishEffect() override { ++finished; }
};

// Feeds code 183 messages through the dispatcher and compares the global companion state, the
// role, the message box and the notes. The recorders are registered in the constructor, so a
// handler's effects land in members a test can read.
class CompanionMessagesTest : public WorldTest {
protected:
    CompanionMessagesTest() {
        RegisterPetMessageHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.scene.Set(&effects);
        Reset();
    }
    ~CompanionMessagesTest() override { Reset(); }
    // The companions, the requested page and the pet bag are globals that outlive the fixture.
    // They are cleared before and after a test, or one test's places would show up in the next.
    static void Reset() {
        OwnCompanions() = RoleCompanions{};
        MercenaryRequestedPage() = 0;
        OwnPetBag().Clear();
    }
    void Send(int sub, const ByteString& rest) { context.Messages().Dispatch(context, 183, B(sub) + rest); }
    // A 183/3 record: kind, name, level, experience, qi, maximum qi, mode.
    static ByteString Merc(int kind, const ByteString& name, int level, int32_t exp, int32_t qi, int32_t maxQi,
                           int mode) {
        // The name's length byte counts bytes, not characters; a two-character Chinese name here
        // takes 4.
        return B(kind) + B(static_cast<uint8_t>(name.size())) + name + B(level) + I32(exp) + I32(qi) + I32(maxQi) +
               B(mode);
    }
    // A 183/12 record with the given kind, name and mood.
    static ByteString Pet(uint16_t kind, const ByteString& name, int mood) {
        ByteString r = B(0) + U16(kind) + B(static_cast<uint8_t>(name.size())) + name + B(60) + I32(500);
        r += B({10, 20, 30, 40, 50, 60}) + B(mood) + B(1) + B(7);
        r += I32(1234) + I32(5);
        // The six life skill values equal their own index, so a value stored at the wrong place is
        // noticed: LifeSkillExp[5] must be 5.
        for (int i = 0; i < 6; ++i) r += I32(i);
        return r;
    }
    // Five bytes name a pet-bag item: id, variant and one more byte. The same form serves as a
    // message record and as the pending put text.
    static ByteString Key(uint16_t id, uint16_t variant, uint8_t b) { return U16(id) + U16(variant) + B(b); }

    CompanionNotes log;
    CompanionScene effects;
    Tqo_Role role;
    // Declared after role, whose address it holds, so that it is destroyed first; boxScope and box
    // follow the same order.
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_MessageForm box;
    ScopedGlobal<Tqo_MessageForm*> boxScope{MessageForm(), &box};
};

TEST(MercenaryAndPetTable, ListsExactlyTheMembersOfCode183) {
    std::set<int> listed;
    int previous = -1;
    for (const PetMessageMember& m : MercenaryAndPetMembers()) {
        // Starting from -1, a strict rise proves both the order and that no sub-code occurs twice.
        EXPECT_GT(m.SubCode, previous) << "ascending, once each";
        previous = m.SubCode;
        listed.insert(m.SubCode);
        // Compares addresses: the lookup must return the table's own entry, not an equal one.
        EXPECT_EQ(FindMercenaryAndPetMember(m.SubCode), &m);
    }
    for (int s = 0; s < 256; ++s) {
        // Runs over every value a byte can hold, so the gap 45-49 and the ends 0 and 56-255 must
        // be absent from both the list and the lookup.
        const bool member = (s >= 1 && s <= 44) || (s >= 50 && s <= 55);
        EXPECT_EQ(listed.count(s) == 1, member) << s;
        EXPECT_EQ(FindMercenaryAndPetMember(static_cast<uint8_t>(s)) != nullptr, member) << s;
    }
    EXPECT_STREQ(FindMercenaryAndPetMember(53)->Name, "PoisonMinesPlaced");
}

TEST_F(CompanionMessagesTest, SubCodesWithoutMembersAndEmptyRestsChangeNothing) {
    role.Money = 77;
    // The rest is not empty here, so nothing can be put down to missing bytes: these sub-codes
    // simply have no member.
    for (int sub : {0, 45, 49, 56, 255}) Send(sub, B({1, 1, 1, 1, 1, 1, 1, 1}));
    // Members that read a field stop at an empty rest; 183/8 and 183/13 read nothing then.
    for (int sub : {1, 4, 8, 10, 13, 14, 15, 24}) Send(sub, "");
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(role.Money, 77u);
    EXPECT_EQ(box.ShownCount, 0);
    EXPECT_EQ(context.Messages().DroppedRecords(), 3u);  // 1, 4 and 10 read past the end
}

TEST_F(CompanionMessagesTest, HireResultStoresMoneyAndMarksTheFirstFreePlace) {
    OwnCompanions().Mercenaries[1].InUse = 1;
    // The second byte is the outcome, 1 hired or 2 failed; the money follows, and the name runs to
    // the end without a length. Place 1 is taken, so place 2 gets marked.
    Send(1, B(0) + B(1) + I32(9000) + "秦玉");
    EXPECT_EQ(role.Money, 9000u);
    EXPECT_EQ(OwnCompanions().Mercenaries[2].InUse, 1);
    EXPECT_EQ(box.Text, "雇用佣兵秦玉成功,欲使用佣兵请至佣兵商人处领取");
    // All four present: the money is stored, the text shown, no place marked.
    for (int i = 1; i <= 4; ++i) OwnCompanions().Mercenaries[i].InUse = 1;
    Send(1, B(0) + B(1) + I32(100) + "秦玉");
    EXPECT_EQ(role.Money, 100u);
    EXPECT_TRUE(MercenaryPlacesFull(OwnCompanions()));
    Send(1, B(0) + B(2) + I32(50) + "本向");
    EXPECT_EQ(box.Text, "雇用佣兵本向失败!");
    EXPECT_EQ(role.Money, 50u);
    // An outcome other than 1 and 2 empties the text and leaves the money at 50, not the 1 that
    // was sent.
    Send(1, B(0) + B(3) + I32(1) + "本向");
    EXPECT_EQ(box.Text, "");
    EXPECT_EQ(role.Money, 50u);
}

TEST_F(CompanionMessagesTest, DismissMovesTheActivePlace) {
    struct Case {
        int active, place, wantActive;
    };
    // Dismissal closes the gap, so the active number must follow its mercenary. With 3 active and
    // 1 dismissed, the third moves to place 2 and the active number becomes 2. Dismissing the
    // active one gives 0, none active; dismissing a later place changes nothing.
    const Case cases[] = {{2, 3, 2}, {2, 2, 0}, {3, 1, 2}, {0, 1, 0}};
    for (const Case& k : cases) {
        RoleCompanions& m = OwnCompanions();
        m = RoleCompanions{};
        for (int i = 1; i <= 4; ++i) {
            // Ids 43001 to 43004 make the shift visible: after place 3 is dismissed it holds
            // 43004, and place 4 is free.
            m.Mercenaries[i].Id = 43000 + i;
            m.Mercenaries[i].InUse = 1;
        }
        m.ActiveMercenary = static_cast<uint8_t>(k.active);
        Send(5, B(k.place) + B(1));
        EXPECT_EQ(m.ActiveMercenary, k.wantActive) << k.active << "/" << k.place;
        EXPECT_EQ(m.Mercenaries[4].InUse, 0);
        EXPECT_EQ(m.Mercenaries[k.place].Id, 43000 + k.place + 1);
        EXPECT_EQ(box.Text, "解雇佣兵成功");
    }
    // The last case left three mercenaries. An outcome of 2 must not shift them again, so place 3
    // stays in use and place 4 empty.
    Send(5, B(1) + B(2));
    EXPECT_EQ(box.Text, "解雇佣兵失败");
    EXPECT_EQ(OwnCompanions().Mercenaries[3].InUse, 1);
    EXPECT_EQ(OwnCompanions().Mercenaries[4].InUse, 0);
}

TEST_F(CompanionMessagesTest, EmptyMercenaryListNotesByTheRequestedPage) {
    struct Case {
        int page;
        const char* note;  // null: none
    };
    const Case cases[] = {{1, nullptr}, {2, "目前无多余佣兵可供领取..."}, {3, "目前无佣兵可解雇"}};
    for (const Case& k : cases) {
        log.notes.clear();
        effects.finished = 0;
        MercenaryRequestedPage() = k.page;
        // A count of 0 on 183/3 finishes the effect whatever the page; the page only selects the
        // note. 183/7 with the same count leaves the effect count at 1.
        Send(3, B(0));
        EXPECT_EQ(effects.finished, 1) << k.page;
        if (k.note) {
            ASSERT_EQ(log.notes.size(), 1u);
            EXPECT_EQ(log.notes[0].first, k.note);
        } else {
            EXPECT_TRUE(log.notes.empty());
        }
        Send(7, B(0));  // the refresh says nothing
        EXPECT_EQ(effects.finished, 1);
    }
}

TEST_F(CompanionMessagesTest, MercenaryListStoresPlacesAndStopsAtABadRecord) {
    MercenaryRequestedPage() = 2;
    // The stored id is 43000 plus the kind, so kinds 1 and 2 become 43001 and 43002. The first
    // name has six characters of two bytes, 12 in all, and loses its last one.
    Send(3, B(2) + Merc(1, "秦玉秦玉秦玉", 3, 48, 200, 210, 1) + Merc(2, "本向", 4, 320, 300, 300, 0));
    const RoleCompanions& m = OwnCompanions();
    EXPECT_EQ(m.Mercenaries[1].Id, 43001);
    EXPECT_EQ(m.Mercenaries[1].Name, "秦玉秦玉秦");  // cut to 10 bytes at a character boundary
    EXPECT_EQ(m.Mercenaries[1].QiMax, 210);
    EXPECT_EQ(m.Mercenaries[2].Id, 43002);
    ASSERT_NE(Zv_MercenaryForm(), nullptr);
    EXPECT_TRUE(Zv_MercenaryForm()->Visible);
    EXPECT_EQ(Zv_MercenaryForm()->Mode, 2);
    // Kind 11 in record 2: record 1 is kept, the window is not shown again.
    Zv_MercenaryForm()->Visible = false;
    // Records are stored as they are read, with no rollback: place 1 already has 43003 when record
    // 2 fails, and place 2 keeps 43002 from the earlier list.
    Send(3, B(2) + Merc(3, "柳茜", 5, 600, 350, 350, 0) + Merc(11, "x", 1, 1, 1, 1, 0));
    EXPECT_EQ(m.Mercenaries[1].Id, 43003);
    EXPECT_EQ(m.Mercenaries[2].Id, 43002);
    EXPECT_FALSE(Zv_MercenaryForm()->Visible);
    // A negative qi and a cut record end it the same way.
    Send(3, B(1) + Merc(4, "小碧", 7, 1, -1, 1, 0));
    EXPECT_EQ(m.Mercenaries[1].Id, 43003);
    // Kind, length, four name bytes and the level take 7 bytes, so a cut at 10 falls inside the
    // four-byte experience.
    Send(3, B(1) + Merc(4, "小碧", 7, 1, 1, 1, 0).substr(0, 10));
    EXPECT_EQ(m.Mercenaries[1].Id, 43003);
}

TEST_F(CompanionMessagesTest, MoodStatesAndPetListPlaces) {
    // Both sides of the borders are tested: 24 gives 3, 25 to 49 gives 4, 50 to 75 gives 0, 76 to
    // 100 gives 2. For 101 the answer is -1, which tells the caller to leave the stored state
    // alone.
    const std::pair<int, int> moods[] = {{24, 3}, {25, 4}, {49, 4}, {50, 0}, {75, 0}, {76, 2}, {100, 2}, {101, -1}};
    for (auto [mood, state] : moods) EXPECT_EQ(PetMoodState(mood), state) << mood;

    role.PetPlaces[2].Name = "keep";
    // 9 is none of the states expected above, so finding it later proves that the state was not
    // written.
    role.PetPlaces[1].MoodState = 9;
    // The leading byte says 2 but one record follows: place 1 is filled and place 2 keeps its old
    // name.
    Send(12, B(2) + Pet(52001, "小白", 101));
    EXPECT_EQ(role.PetPlaces[1].Kind, 52001);
    EXPECT_EQ(role.PetPlaces[1].InUse, 1);
    EXPECT_EQ(role.PetPlaces[1].MoodState, 9);  // 101 leaves the state
    EXPECT_EQ(role.PetPlaces[1].Mood, 101);
    EXPECT_EQ(role.PetPlaces[1].LifeSkillExp[5], 5);
    EXPECT_EQ(role.PetPlaces[2].Name, "keep");
    Send(22, B(1) + Pet(52002, "小黑", 24));
    EXPECT_EQ(role.PetPlaces[1].MoodState, 3);
    // Six pets are refused before anything is stored.
    Send(22, B(6) + Pet(52003, "x", 50));
    EXPECT_EQ(role.PetPlaces[1].Kind, 52002);
}

TEST_F(CompanionMessagesTest, CareAndWorkHelpNotesNameTheActivePet) {
    role.ActivePet = 1;
    role.PetPlaces[1].Name = "阿福";
    Send(17, B(1));
    // This adds an empty note of kind 0, which still counts among the four below.
    Send(21, B(0));
    // The two bytes pick a cell of a text table, and the active pet's name goes in front of its
    // text.
    Send(32, B({3, 3}));
    Send(32, B({2, 9}));   // an empty cell: the name alone
    Send(32, B({10, 0}));  // outside the table: nothing
    Send(32, B({0, 11}));
    Send(32, B(3));        // a missing byte: nothing
    ASSERT_EQ(log.notes.size(), 4u);
    EXPECT_EQ(log.notes[0], std::make_pair(ByteString("阿福吃完食物后,一脸满足的样子"), uint8_t{2}));
    EXPECT_EQ(log.notes[1], std::make_pair(ByteString(), uint8_t{0}));
    EXPECT_EQ(log.notes[2].first, "阿福拌了你一跤");
    EXPECT_EQ(log.notes[3].first, "阿福");
    EXPECT_EQ(context.Messages().DroppedRecords(), 0u);
}

TEST_F(CompanionMessagesTest, PetBagListFillsBothGridsAndDropsTheOverflowOfTheBank) {
    ByteString records;
    // Ids 1000 to 1100 are one more than the bank's 100 places. The last goes into the life skill
    // grid alone, yet ItemCount still counts it as 101.
    for (int i = 0; i < 101; ++i) records += Key(static_cast<uint16_t>(1000 + i), 0, 1);
    Send(35, records);
    const PetBag& bag = OwnPetBag();
    EXPECT_EQ(bag.ItemCount, 101);
    EXPECT_EQ(bag.Bank[99].ItemId, 1099);
    EXPECT_EQ(bag.LifeSkill[100].ItemId, 1100);
    for (const PetBagPlace& p : bag.Bank) EXPECT_NE(p.ItemId, 1100);
    // A second list starts again from empty grids.
    Send(35, Key(7, 1, 2));
    EXPECT_EQ(bag.Bank[0].ItemId, 7);
    EXPECT_EQ(bag.Bank[1].ItemId, 0);
    EXPECT_EQ(bag.ItemCount, 1);
}

TEST_F(CompanionMessagesTest, PutAndTakeResults) {
    PetBag& bag = OwnPetBag();
    bag.PendingPut = Key(5, 0, 1);
    // An empty rest is how the server reports failure; with records present, the same sub-code
    // means success and clears the pending text.
    Send(36, "");
    EXPECT_EQ(bag.PendingPut, Key(5, 0, 1));  // a failure keeps the pending text
    EXPECT_EQ(log.notes.back().first, "将物品放于宠物身上失败");
    // Both records enter both grids in order, item 5 at place 0 and item 6 at place 1.
    Send(36, Key(5, 0, 1) + Key(6, 0, 1));
    EXPECT_TRUE(bag.PendingPut.empty());
    EXPECT_EQ(bag.LifeSkill[0].ItemId, 5);
    EXPECT_EQ(bag.Bank[1].ItemId, 6);
    EXPECT_EQ(log.notes.back().first, "已成功将物品放于宠物身上");
    // Taking item 5 back leaves a hole: bank place 0 becomes empty and item 6 stays at place 1
    // instead of moving up.
    Send(37, Key(5, 0, 1));
    EXPECT_EQ(bag.Bank[0].ItemId, 0);
    EXPECT_EQ(bag.LifeSkill[1].ItemId, 6);
    EXPECT_EQ(log.notes.back().first, "已成功从宠物身上取回物品");
}

TEST_F(CompanionMessagesTest, ErrandResults) {
    role.ActivePet = 1;
    role.PetPlaces[1].InUse = 1;
    role.PetMoney = 500;
    OwnPetBag().Add(9, 0, 1);
    // Errand 1 with outcome 1 carries the new total, not the gain. The note shows new minus old,
    // 300 - 500 = -200, so the old money must be read before it is overwritten. The item sold
    // leaves the bag.
    Send(38, B({1, 1}) + I32(300) + Key(9, 0, 1));
    EXPECT_EQ(log.notes.back().first, "Q宝卖掉物品带回来-200元。");
    EXPECT_EQ(role.PetMoney, 300);
    EXPECT_EQ(OwnPetBag().Bank[0].ItemId, 0);

    struct Case {
        uint16_t map;
        const char* ending;
        int32_t x;
    };
    // The map decides the ending. On 10201 the sent X of 40 is replaced by -2000, while the other
    // two maps keep it; the map number is stored as sent in all three cases.
    const Case cases[] = {
        {10201, "行踪  但此人正在海外 位置将不会显示于地图", -2000},
        {9509, "行踪  此人正在大理的耕种区", 40},
        {1300, "行踪  位置将显示于地图(用绿点表示)", 40},
    };
    for (const Case& k : cases) {
        Send(38, B({6, 1}) + I32(99) + U16(k.map) + I32(40) + I32(50));
        EXPECT_EQ(log.notes.back().first, ByteString("你的宠物已成功找到") + k.ending) << k.map;
        EXPECT_EQ(OwnPetBag().Found.X, k.x);
        EXPECT_EQ(OwnPetBag().Found.Map, k.map);
    }
    Send(38, B({6, 2}));
    EXPECT_EQ(log.notes.back().first, "Q宝找不到你想找的人！");
    // A negative money ends the errand before anything changes.
    Send(38, B({3, 1}) + I32(-5));
    EXPECT_EQ(role.PetMoney, 300);
}

TEST_F(CompanionMessagesTest, TradeMessagesWithoutTheTradeWindow) {
    Tqo_GameSet options;
    ScopedGlobal<Tqo_GameSet*> optionsScope{GameSet(), &options};
    role.ActivePet = 1;
    // The same kind as in the 183/27 message below, so a wrong pet kind cannot be the reason for
    // the silence.
    role.PetPlaces[1].Kind = 52001;
    // The switch off: nothing, even with the own character as the owner.
    Send(27, I32(0) + I32(5) + B(1) + I32(1) + ByteString(9, '\1') + U16(52001) + "x");
    Send(31, B(1) + I32(0));  // confirmed by the own id: no note
    Send(31, B(3) + I32(5));  // unconfirmed: only with the window
    // The completion note comes from this empty 183/30; the cancel and the full-places notes come
    // from outcomes 0 and 4 of 183/31.
    Send(30, "");
    Send(31, B(0) + I32(5));
    Send(31, B(4));
    ASSERT_EQ(log.notes.size(), 3u);
    EXPECT_EQ(log.notes[0], std::make_pair(ByteString("完成Q宝交易!"), uint8_t{2}));
    EXPECT_EQ(log.notes[1].first, "交易取消");
    EXPECT_EQ(log.notes[2].first, "对方可拥有的Q宝数量已满,无法进行Q宝交易");
    EXPECT_EQ(context.Messages().DroppedRecords(), 0u);
}

TEST_F(CompanionMessagesTest, MinesWaitForABattle) {
    // Player 33 exists, so the missing note is not due to an unknown id.
    players->GetPlayer(players->AddPlayer(33))->Name = "Bo";
    Send(55, I32(33));
    Send(52, B({1, 0, 3, 4}));
    EXPECT_TRUE(log.notes.empty());
    // Both messages are ignored without counting as records cut short.
    EXPECT_EQ(context.Messages().DroppedRecords(), 0u);
}

}  // namespace
}  // namespace qc::test
