// Code 184's updates of the own character: the practice result's note and stored level,
// the waist pack's seven places, the medicine box taken out above its count, the sand
// castles and the wish tree of the world-object table, the
// transformations and the own character's guess, the practice cursor and the refused
// cursor use, sky lanterns, and the records that end at a cut field.
#include "handlers/record_handlers.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "ui/cursor_services.h"
#include "ui/qo_cursor.h"
#include "windows/qo_commandform.h"
#include "windows/world_map_ride.h"
#include "world/air_lights.h"
#include "world/character_marks.h"
#include "world/children.h"
#include "world/mav_itemnpc.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct RecordNotes final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t) override { texts.push_back(text); }
    void AddChatLine(const ByteString& text, uint8_t kind) override { chats.push_back({text, kind}); }
    std::vector<ByteString> texts;
    std::vector<std::pair<ByteString, uint8_t>> chats;
};

class RecordHandlersTest : public WorldTest {
protected:
    RecordHandlersTest() {
        RegisterRecordHandlers(context.Messages());
        context.messageLog.Set(&log);
        // The grill's food and the campfire get records of their own, so which bag they
        // go to does not hang on what item table an earlier test left behind.
        items.Add(45100, 20);  // a bag-3 kind
        items.Add(45028, 20);
    }
    void Send(int sub, const ByteString& rest) { context.Messages().Dispatch(context, 184, B(sub) + rest); }
    static ByteString Key(uint16_t id, uint16_t variant, uint8_t b) { return U16(id) + U16(variant) + B(b); }

    ItemTableScope items{29500};
    RecordNotes log;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
};

TEST_F(RecordHandlersTest, PracticeResultStoresTheLearnedArtAndNotesIt) {
    role.MartialArts[3].ArtId = 1335;
    role.MartialArts[3].Level = 2;
    Send(9, U16(1335) + U16(9) + I32(4567));
    EXPECT_EQ(role.MartialArts[3].Level, 9);
    EXPECT_EQ(role.MartialArts[3].Experience, 4567);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].substr(0, 6), "修练「");
    EXPECT_NE(log.texts[0].find("」，等级：9，熟练度：4567"), ByteString::npos);
    // An art that is not learned changes nothing but is still noted.
    Send(9, U16(77) + U16(1) + I32(1));
    EXPECT_EQ(role.MartialArts[3].Level, 9);
    EXPECT_EQ(log.texts.size(), 2u);
}

TEST_F(RecordHandlersTest, WaistPackTakesSevenRecordsAndSkipsTheRest) {
    ByteString records;
    for (int i = 0; i < 9; ++i) records += Key(static_cast<uint16_t>(100 + i), 0, 1);
    Send(17, records);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(role.WaistPack[i].ItemId, 100 + i) << i;
    // A place held for the pack (22) is released; a free one with the same item is left.
    role.WaistPack[2].State = 22;
    Send(18, Key(102, 0, 1));
    EXPECT_EQ(role.WaistPack[2].State, 0);
}

TEST_F(RecordHandlersTest, MedicineBoxAddedAndTakenAboveItsCount) {
    // Only the first filling (151) marks the own character.
    Send(152, U16(500) + U16(1));
    EXPECT_EQ(OwnMedicineBoxFlag(), 0);
    role.ClearItemCounters();
    Send(151, U16(500) + U16(3) + U16(501) + U16(2));
    EXPECT_EQ(OwnMedicineBoxFlag(), 1);
    EXPECT_EQ(role.GetItemCounter(500), 3);
    EXPECT_EQ(role.GetItemCounter(501), 2);
    Send(154, U16(501) + U16(1));
    EXPECT_EQ(role.GetItemCounter(501), 1);
    Send(154, U16(500) + U16(9));  // above the stored count: the place is emptied
    EXPECT_EQ(role.GetItemCounter(500), -1);
    // A cut record ends the message; the record before it stays.
    Send(152, U16(600) + U16(4) + U16(601));
    EXPECT_EQ(role.GetItemCounter(600), 4);
    EXPECT_EQ(role.GetItemCounter(601), -1);
}

// More ids than the box has counters in one message: each new id takes the next free
// counter until none is left; after that only the ids it holds still add.
TEST_F(RecordHandlersTest, MedicineBoxAddedFillsEveryCounterThenAddsOnlyToHeldIds) {
    role.ClearItemCounters();
    const size_t counters = role.ItemCounters.size();
    ASSERT_GT(counters, 2u);
    Send(152, U16(900) + U16(1));
    ByteString records;
    for (size_t i = 0; i < counters + 3; ++i) records += U16(static_cast<uint16_t>(1000 + i)) + U16(2);
    records += U16(0) + U16(5) + U16(900) + U16(4) + U16(1000) + U16(7);
    Send(151, records);
    EXPECT_EQ(role.GetItemCounter(900), 5);
    EXPECT_EQ(role.GetItemCounter(1000), 9);
    for (size_t i = 1; i + 1 < counters; ++i) EXPECT_EQ(role.GetItemCounter(static_cast<uint16_t>(1000 + i)), 2) << i;
    // 900 took the first counter: the last new id that found one is the one before these.
    for (size_t i = counters - 1; i < counters + 3; ++i)
        EXPECT_EQ(role.GetItemCounter(static_cast<uint16_t>(1000 + i)), -1) << i;
    size_t held = 0;
    for (const TItemCounter& c : role.ItemCounters) held += c.ItemId != 0;
    EXPECT_EQ(held, counters);
}

TEST_F(RecordHandlersTest, FoodDoneTwiceNotesOnceAndAddsTwice) {
    // The command panel remembers the last food (and the pill a later 172 names).
    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelScope{CommandForm(), &panel};
    Send(30, Key(45100, 0, 1));
    Send(30, Key(45100, 0, 1));
    EXPECT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(role.CountItem(45100), 2);
    EXPECT_EQ(panel.CurrentItemId, 45100);
    // A campfire refused consumes nothing; the grill's refusal has its own note.
    role.AddItem(45028, 0, 200, 0);
    Send(31, B({1, 2}));
    Send(31, B({2, 0}));
    Send(31, B({3, 1}));
    EXPECT_EQ(role.CountItem(45028), 1);
    EXPECT_EQ(log.texts.back(), "放置烤肉架失败");
    Send(31, B({1, 1}));
    EXPECT_EQ(role.CountItem(45028), 0);
}

TEST_F(RecordHandlersTest, CampfiresComeChangeAndGoWithTheirMessages) {
    // Updates before any table exists change nothing and make none.
    Send(22, I32(70));
    EXPECT_EQ(ItemNpcManager(), nullptr);
    // Two campfires (food 0 means none); a repeated one stays as it was.
    Send(20, I32(70) + U16(500) + U16(400) + B({0, 1}) + I32(71) + U16(900) + U16(400) + B({3, 0}));
    Send(20, I32(70) + U16(1) + U16(1) + B({5, 2}));
    ASSERT_NE(ItemNpcManager(), nullptr);
    TMav_ItemNpc* fire = ItemNpcManager()->GetObject(ItemNpcManager()->FindObject(70, item_npc_kind::kCampfire));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->X, 500 - 52);
    EXPECT_EQ(fire->Y, 400 - 76);
    EXPECT_EQ(fire->Style, 255);
    EXPECT_EQ(fire->Stage, 3);  // the medium fire's glow
    Send(22, I32(70));
    EXPECT_EQ(fire->Style, 1);  // the empty grill
    Send(24, I32(70) + B(0));
    EXPECT_EQ(fire->Style, 255);
    Send(23, I32(70) + B(2));
    EXPECT_EQ(fire->State, 2);
    EXPECT_EQ(fire->Stage, 1);
    Send(21, I32(72) + U16(10) + U16(20));
    Send(25, I32(71));
    EXPECT_EQ(ItemNpcManager()->FindObject(71, item_npc_kind::kCampfire), -1);
    EXPECT_EQ(ItemNpcManager()->Count(), 2);

    // A negative id ends the message: the records before it stay, the state and picture
    // updates of such an id change nothing.
    const uint64_t dropped = context.Messages().DroppedRecords();
    Send(20, I32(73) + U16(600) + U16(400) + B({0, 0}) + I32(-5) + U16(1) + U16(1) + B({0, 0}) + I32(74) +
                 U16(700) + U16(400) + B({0, 0}));
    EXPECT_NE(ItemNpcManager()->FindObject(73, item_npc_kind::kCampfire), -1);
    EXPECT_EQ(ItemNpcManager()->FindObject(74, item_npc_kind::kCampfire), -1);
    Send(20, I32(75) + U16(600));  // a cut record
    EXPECT_EQ(ItemNpcManager()->FindObject(75, item_npc_kind::kCampfire), -1);
    Send(23, I32(-1) + B(1));
    Send(24, I32(-1) + B(1));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 4);
    FreeItemNpcManager();
}

TEST_F(RecordHandlersTest, SandCastleStagesFollowTheProgress) {
    struct Case {
        uint8_t progress, current, stage;
    };
    const Case cases[] = {{0, 0, 1},  {20, 0, 1},  {21, 0, 2},  {40, 0, 2},   {41, 0, 3},   {60, 0, 3},  {61, 0, 4},
                          {80, 0, 4}, {81, 0, 5},  {99, 0, 5},  {100, 0, 6}, {120, 0, 6}, {121, 3, 3}, {255, 5, 5}};
    for (const Case& k : cases)
        EXPECT_EQ(TMav_ItemNpcManager::SandCastleStage(k.progress, k.current), k.stage) << int{k.progress};
}

TEST_F(RecordHandlersTest, SandCastlesAreBuiltFinishedAndRemoved) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    MakeOwn(7, 100, 10, 10);
    // The own avatar's player record (made with the avatar when not there yet).
    Tqo_Player* self = players->Find(7);
    if (self == nullptr) self = players->GetPlayer(players->AddPlayer(7));
    self->OrgId = 1, self->OrgName = "Red";
    Tqo_Player& ann = *players->GetPlayer(players->AddPlayer(31));
    ann.Name = "Ann", ann.OrgId = 2, ann.OrgName = "Blue";
    items.Add(63012, 20);
    role.AddItem(63012, 0, 200, 0);

    // Two castles, the second cut short: the first stays, with its builder's organisation.
    Send(90, I32(31) + U16(500) + U16(400) + B({2, 30}) + I32(40) + U16(1));
    ASSERT_NE(ItemNpcManager(), nullptr);
    TMav_ItemNpc* castle = ItemNpcManager()->GetObject(ItemNpcManager()->FindObject(31, item_npc_kind::kSandCastle));
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(ItemNpcManager()->Count(), 1);
    EXPECT_EQ(castle->X, 460);
    EXPECT_EQ(castle->Y, 254);
    EXPECT_EQ(castle->Stage, 2);
    EXPECT_EQ(castle->Name, "Blue");
    // Another organisation's castle reaching 100 starts its finishing effect and then
    // cannot be removed; the own organisation's waits for its finishing message.
    Send(91, I32(31) + B(99));
    EXPECT_EQ(castle->Change, 69);
    EXPECT_EQ(castle->EffectRunning, 0);
    Send(91, I32(31) + B(100));
    EXPECT_EQ(castle->Stage, 6);
    EXPECT_EQ(castle->EffectRunning, 1);
    Send(93, I32(31));
    EXPECT_NE(ItemNpcManager()->FindObject(31, item_npc_kind::kSandCastle), -1);

    // The own castle: begun (the placing cursor ends), built, finished.
    cursor.SetCursor(47);
    cursor.SetActionMode(true);
    Send(92, I32(7) + U16(300) + U16(300) + B(1));
    const int32_t ownSlot = ItemNpcManager()->FindObject(7, item_npc_kind::kSandCastle);
    ASSERT_NE(ownSlot, -1);
    EXPECT_EQ(ItemNpcManager()->GetObject(ownSlot)->State, 15);
    EXPECT_FALSE(cursor.ActionMode);
    Send(94, B(0));
    EXPECT_EQ(log.texts.back(), "堆沙堡失败");
    EXPECT_EQ(role.CountItem(63012), 1);
    Send(94, B(1));
    EXPECT_EQ(ItemNpcManager()->SandCastleBuilt, 1);
    EXPECT_EQ(role.CountItem(63012), 0);
    Send(95, I32(31) + I32(1250));
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, "<沙堡讯息>Ann堆好沙堡，目前组织累计沙堡数为12个");
    EXPECT_EQ(log.chats[0].second, 14);
    // A builder outside the player list finishes without a line.
    Send(95, I32(7) + I32(500));
    EXPECT_EQ(ItemNpcManager()->GetObject(ownSlot)->EffectRunning, 1);
    EXPECT_EQ(log.chats.size(), 2u);
    Send(95, I32(99) + I32(500));
    EXPECT_EQ(log.chats.size(), 2u);
    FreeItemNpcManager();
}

TEST_F(RecordHandlersTest, TheWishTreeLightsAndTakesWishes) {
    players->GetPlayer(players->AddPlayer(31))->Name = "Ann";
    items.Add(58108, 20);
    role.AddItem(58108, 0, 200, 0);
    // A wish before any table is dropped.
    Send(163, I32(31) + ByteString("hi"));
    EXPECT_EQ(ItemNpcManager(), nullptr);

    // Seconds 0: unlit; 256 and more: lit from the state; below: the seconds lit.
    struct Case {
        uint16_t seconds;
        uint8_t style, state;
        int16_t change;
    };
    const Case cases[] = {{0, 255, 46, 301}, {300, 255, 45, 300}, {40, 40, 0, 40}};
    for (const Case& k : cases) {
        Send(162, U16(0) + U16(500) + U16(400) + U16(k.seconds));
        ASSERT_NE(ItemNpcManager(), nullptr);
        EXPECT_EQ(ItemNpcManager()->Count(), 1) << k.seconds;  // a new tree replaces the map's old one
        TMav_ItemNpc* tree = ItemNpcManager()->WishTreeOf(0);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->X, 390);
        EXPECT_EQ(tree->Y, 110);
        EXPECT_EQ(tree->Style, k.style) << k.seconds;
        EXPECT_EQ(tree->State, k.state) << k.seconds;
        EXPECT_EQ(tree->Change, k.change) << k.seconds;
    }
    // Another map's tree takes no wish here.
    Send(162, U16(2808) + U16(500) + U16(400) + U16(0));
    Send(163, I32(31) + ByteString("hi"));
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, "<圣诞心愿>Ann:hi");
    EXPECT_EQ(ItemNpcManager()->WishTreeOf(0)->Change, 1);
    EXPECT_EQ(ItemNpcManager()->WishTreeOf(2808)->Change, 301);
    EXPECT_EQ(role.CountItem(58108), 0);
    // An unknown wisher's wish keeps an empty name.
    Send(163, I32(99) + ByteString("yo"));
    EXPECT_EQ(log.chats.back().first, "<圣诞心愿>:yo");
    FreeItemNpcManager();
}

TEST_F(RecordHandlersTest, TransformationsMarkCharactersAndTheOwnGuessWaits) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_Man& self = MakeOwn(7, 100, 10, 10);
    Tqo_Man& other = MakeMan(8, 100, 20, 20);
    // The first character takes its figure; the own one, with trailing byte 1, guesses.
    Send(150, I32(8) + U16(9) + I32(7) + U16(10050) + B(1));
    EXPECT_EQ(other.Transformed, 1);
    EXPECT_EQ(other.TransformSprite, 129);
    EXPECT_EQ(self.Transformed, 0);
    EXPECT_EQ(cursor.CursorNumber, 103);
    EXPECT_TRUE(cursor.TimedActionArmed);
    EXPECT_EQ(cursor.Counter, 5000);
    ASSERT_TRUE(cursor.OnTimedAction);
    cursor.OnTimedAction(5000);
    EXPECT_EQ(self.TransformSprite, 10050);
    EXPECT_EQ(log.texts.back(), "猜错了");

    struct Case {
        uint16_t code, figure;
        int32_t map;
        uint8_t transformed;
    };
    const Case cases[] = {
        {41011, 41087, 100, 1}, {3, 3, 100, 1},     {13, 134, 100, 1},  {14, 14, 100, 1},
        {0, 0, 100, 0},         {0, 10102, 3345, 1}, {41109, 41109, 100, 1},
    };
    At(9000);
    for (const Case& k : cases) {
        scene.mapId = k.map;
        Send(150, I32(8) + U16(k.code));
        EXPECT_EQ(other.TransformSprite, k.figure) << k.code << " on " << k.map;
        EXPECT_EQ(other.Transformed, k.transformed) << k.code;
    }
    // Only the timed figures (41109 was the last) stamp the transformation time.
    EXPECT_EQ(TransformTick(8), 9000u);
    EXPECT_EQ(TransformTick(7), 0u);
    // The own character's figure is the command panel's, and figure 0 ends its mark.
    scene.mapId = 100;
    Send(150, I32(7) + U16(3));
    EXPECT_EQ(OwnTransform().Figure, 3);
    EXPECT_EQ(OwnTransform().Transformed, 1);
    Send(181, I32(7) + U16(0));
    EXPECT_EQ(OwnTransform().Transformed, 0);
}

// The cursor's notes go to the test's log.
struct RecordCursorServices final : CursorServices {
    explicit RecordCursorServices(std::vector<ByteString>& texts) : texts(texts) {}
    void Note(const ByteString& text) override { texts.push_back(text); }
    std::vector<ByteString>& texts;
};

TEST_F(RecordHandlersTest, ThePracticeCursorAndTheRefusedUse) {
    Tqo_Cursor cursor;
    RecordCursorServices services(log.texts);
    cursor.Services = &services;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    cursor.CursorNumber = 65;
    At(4000);
    Send(7, "");
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_EQ(cursor.StartTime, 4000u);
    EXPECT_EQ(cursor.WorkState, 2);  // cursor 65 waits in its second stage
    cursor.WorkState = 0;
    // Another cursor keeps its picture but the time still starts.
    cursor.CursorNumber = 12;
    At(5000);
    Send(7, "");
    EXPECT_EQ(cursor.CursorNumber, 12);
    EXPECT_EQ(cursor.StartTime, 5000u);

    cursor.CursorNumber = 47;
    Send(210, B(1));
    Send(210, B(2));
    EXPECT_EQ(log.texts, (std::vector<ByteString>{"黄金PK时间不能使用", "条件不符，使用失败"}));

}

TEST_F(RecordHandlersTest, ASkyLanternRisesWithTheSendersDisplayName) {
    FreeAirLightManager();
    players->GetPlayer(players->AddPlayer(31))->Name = "Ann";
    Send(1, U16(58100) + U16(1300) + I32(31) + I32(400) + I32(500) + ByteString("wish1234") + "raw");
    ASSERT_NE(AirLightManager(), nullptr);
    EXPECT_EQ(AirLightManager()->CountLights(), 1);
    // A record cut inside the wish adds nothing.
    Send(1, U16(58100) + U16(1300) + I32(31) + I32(400) + I32(500) + ByteString("wi"));
    EXPECT_EQ(AirLightManager()->CountLights(), 1);
    FreeAirLightManager();
}

// The ridden carts' places, as the transport would answer them.
struct RecordCartPlaces final : WorldMapRideLinks {
    std::optional<Position> CartPosition(int32_t cartId) override {
        if (cartId == 501) return Position{1200, 1300};
        return std::nullopt;
    }
};

TEST_F(RecordHandlersTest, ALanternSentFromARiddenCartRisesWhereTheCartIs) {
    FreeAirLightManager();
    RecordCartPlaces carts;
    ScopedLinks<WorldMapRideLinks> cartScope(WorldMapRideSlot(), carts);
    players->GetPlayer(players->AddPlayer(31))->Name = "Ann";
    Tqo_Man& ann = MakeMan(31, 2800, 50, 60);
    auto launched = [] {
        for (int32_t i = 0; i < Tzv_AirLightManager::kPlaces; ++i)
            if (const Tzv_AirLight* light = AirLightManager()->At(i)) return *light;
        return Tzv_AirLight{};
    };
    ann.CartRideId = 501;
    Send(1, U16(58100) + U16(1300) + I32(31) + I32(400) + I32(500) + ByteString("wish1234") + "raw");
    ASSERT_NE(AirLightManager(), nullptr);
    Tzv_AirLight light = launched();
    EXPECT_EQ(light.MapId, 2800);
    EXPECT_EQ(light.X, 1200);
    EXPECT_EQ(light.Y, 1300);
    // A cart that no longer runs leaves the sent place.
    FreeAirLightManager();
    ann.CartRideId = 502;
    Send(1, U16(58100) + U16(1300) + I32(31) + I32(400) + I32(500) + ByteString("wish1234") + "raw");
    light = launched();
    EXPECT_EQ(light.MapId, 1300);
    EXPECT_EQ(light.X, 400);
    FreeAirLightManager();
}

TEST_F(RecordHandlersTest, ResultNotes) {
    struct Case {
        int sub;
        ByteString rest;
        const char* note;
    };
    const Case cases[] = {
        {2, B(1), "抹施毒成功"},       {2, B(0), "抹施毒失败"},       {6, B(1), "武功记录成功"},
        {6, B(2), "武功记录失败"},     {5, "", "目前没有任何武功记录"}, {16, "", "自宫成功"},
        {170, "", "你的快速消点状态 已经结束了"}, {8, "", "修练武学秘笈时，被PK走火入魔"},
    };
    for (const Case& k : cases) {
        log.texts.clear();
        Send(k.sub, k.rest);
        ASSERT_EQ(log.texts.size(), 1u) << k.sub;
        EXPECT_EQ(log.texts[0], k.note) << k.sub;
        // Only the castration's note marks the own character on its sheet.
        EXPECT_EQ(role.Attr37, k.sub == 16 ? 1 : 0) << k.sub;
        role.Attr37 = 0;
    }
}

}  // namespace
}  // namespace qc::test
