// The requests that start from the own character itself, as the running client reaches
// them: the client built through the real composition root, the own character's values
// from the server's attribute records (123) through the registry, a book used from the
// inventory's third bag, and the map-ready record (49) running the sect-equipment check
// on the map the scene stands on.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "windows/qo_okcancelform.h"

namespace qc::test {
namespace {

// One attribute record of code 123: the number and its value (signed).
ByteString Attr(uint8_t number, int32_t value) { return B(number) + B(0) + I32(value); }

class OwnActionsWires : public ListChoiceFixture {
protected:
    OwnActionsWires() {
        MenuHandler()->AddForm(&inventory_);
        inventory_.Visible = true;
    }
    ~OwnActionsWires() override {
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        MenuHandler()->RemoveForm(&inventory_);
    }
    // The book at the first place of the third bag used, later than the five seconds that
    // keep a book from being read twice at once.
    void UseBook() {
        clock_.AdvanceMs(6000);
        SetTickNow(ElapsedMs());
        Use(0);
        inventory_.Visible = true;
    }
    // The character record (29) of the own id holding `items` (id, variant, durability).
    void Record(const std::vector<std::array<uint16_t, 3>>& items) {
        ByteString p = I32(kListOwnId) + U16(0) + U16(0) + U16(0) + U16(0) + U16(static_cast<uint16_t>(items.size()));
        for (const auto& i : items) p += U16(i[0]) + U16(i[1]) + B(static_cast<uint8_t>(i[2]));
        Server(29, p + ByteString(50 + 879, '\0'));
    }
};

// Each book's checks in the order given, each refusal one note and nothing sent; passed,
// the reading request (96) with the entry's words (an ordinary book with zeros), and for
// books 35041 and 35048 the reading cursor (15).
TEST_F(OwnActionsWires, ABookUsedFromTheInventoryChecksTheCharacterAndAsksToReadIt) {
    constexpr uint16_t kOrdinary = 35010;
    for (const uint16_t id : {uint16_t{35041}, uint16_t{35048}, uint16_t{35052}, kOrdinary}) items_.Add(id, 25, "book");
    struct Case {
        const char* what;
        uint16_t book;
        ByteString attributes;  // 123 records
        const char* note;       // the refusal, or null when asked
        bool cursor;
    };
    // Shen 26, Jing 22, Attr32 32, study points 40, Attr55 55, special skill level 170,
    // the art count 180.
    const Case cases[] = {
        {"35041 at level 50", 35041, Attr(26, 15) + Attr(170, 50), nullptr, true},
        {"35041 at level 51", 35041, Attr(26, 15) + Attr(170, 51), "此书已阅读完毕", false},
        {"35041 short of shen", 35041, Attr(26, 14) + Attr(170, 0), "神不足", false},
        {"35048 without the aura", 35048, Attr(26, 20) + Attr(55, 0), "煞气已除", false},
        {"35048", 35048, Attr(26, 20) + Attr(55, 1), nullptr, true},
        {"35052 short of jing", 35052, Attr(22, 19) + Attr(26, 20) + Attr(40, 1), "精不足", false},
        {"35052 short of shen", 35052, Attr(22, 20) + Attr(26, 19) + Attr(40, 1), "神不足", false},
        {"35052 without points", 35052, Attr(22, 20) + Attr(26, 20) + Attr(40, 0), "学习点数不足", false},
        {"35052 without art 1007", 35052, Attr(22, 20) + Attr(26, 20) + Attr(40, 1), nullptr, false},
        {"ordinary, Attr32 10, shen 14", kOrdinary, Attr(32, 10) + Attr(26, 14) + Attr(180, 0), "神不足", false},
        {"ordinary, Attr32 10, shen 15", kOrdinary, Attr(32, 10) + Attr(26, 15), nullptr, false},
        {"ordinary, Attr32 40, shen 2", kOrdinary, Attr(32, 40) + Attr(26, 2), nullptr, false},
        {"ordinary, Attr32 40, shen 1", kOrdinary, Attr(32, 40) + Attr(26, 1), "神不足", false},
        {"ordinary, 50 arts", kOrdinary, Attr(26, 99) + Attr(180, 50), "可以学习的特殊武功已经满了", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        Record({{c.book, 3, 9}});
        Server(123, c.attributes);
        Sent();
        Notes();
        UseBook();
        const std::vector<ByteString> sent = Sent();
        if (c.note != nullptr) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_TRUE(Notes().empty());
            const bool ordinary = c.book == kOrdinary;
            EXPECT_EQ(sent, std::vector<ByteString>{B({96}) + U16(c.book) + U16(ordinary ? 0 : 3) + B({ordinary ? 0 : 9})});
        }
        EXPECT_EQ(GameCursor()->CursorNumber == 15, c.cursor);
        if (c.cursor) {
            EXPECT_TRUE(GameCursor()->ActionMode) << "the reading cursor is busy";
            EXPECT_EQ(GameCursor()->StartTime, TickNow());
        }
    }
}

// The map-ready record runs the sect-equipment check on the scene's map: a member of sect
// 10 on its headquarters map 1710 carrying 390 items and no contest equipment hears that
// it may not have room and asks for the equipment (155/9 with the sect); on map 1713 it
// asks nothing; a member of sect 15 carrying item 12122 on map 3100 gives it back (155/10).
TEST_F(OwnActionsWires, TheMapReadyRecordAsksForOrReturnsTheSectsContestEquipment) {
    constexpr uint16_t kStone = 1300, kContestSword = 12122;
    items_.Add(kStone, 20, "stone");
    items_.Add(kContestSword, 1, "sword").EquipSlot = 6;
    struct Case {
        const char* what;
        int32_t sect, map;
        bool contestGear;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {"sect 10 at home", 10, 1710, false, {"身上物品太多，门派装备可能放不下"}, {B({155, 9}) + U16(10)}},
        {"sect 10 at another home", 10, 1713, false, {}, {}},
        {"sect 15 leaving with the gear", 15, 3100, true, {}, {B({155, 10}) + U16(15)}},
        {"sect 15 leaving without it", 15, 3100, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::array<uint16_t, 3>> items(390, std::array<uint16_t, 3>{kStone, 0, 1});
        if (c.contestGear) items.back() = {kContestSword, 0, 50};
        Record(items);
        Server(123, Attr(65, c.sect));
        ASSERT_EQ(role_.ItemTotal, 390);
        scene_.CurrentMapId = c.map;
        scene_.SceneLoading = true;  // as the map's entry leaves it until the map is ready
        Sent();
        Notes();
        Server(49, ByteString());
        EXPECT_EQ(Notes(), c.notes);
        std::vector<ByteString> contest;
        for (const ByteString& m : Sent())
            if (m.size() >= 2 && static_cast<uint8_t>(m[0]) == 155) contest.push_back(m);
        EXPECT_EQ(contest, c.sent);
    }
}

// On the tournament's grounds (maps 64 and 1744) the map-ready check takes off what the
// tournament bans (here 12020, worn in slot 6 as the server confirmed it) with its note;
// elsewhere it stays on.
TEST_F(OwnActionsWires, TheTournamentGroundsTakeOffBannedEquipmentWhenTheMapIsReady) {
    constexpr uint16_t kBanned = 12020;
    items_.Add(kBanned, 1, "blade").EquipSlot = 6;
    for (const int32_t map : {1000, 64}) {
        SCOPED_TRACE(map);
        clock_.AdvanceMs(6000);  // past the pause between two item moves
        SetTickNow(ElapsedMs());
        Record({{kBanned, 0, 50}});
        ASSERT_EQ(role_.Bag(1).Length, 1);
        client_.Context().OwnCharacter().EquipFromBag(6, 1, 0);
        Server(23, I32(kListOwnId) + B(6) + U16(kBanned) + U16(0) + B(50));
        ASSERT_EQ(role_.EquipSlots[6].ItemId, static_cast<int16_t>(kBanned));
        scene_.CurrentMapId = map;
        scene_.SceneLoading = true;
        Sent();
        Notes();
        Server(49, ByteString());
        std::vector<ByteString> unequips;
        for (const ByteString& m : Sent())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 22) unequips.push_back(m);
        if (map == 64) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{"进入武林大会会场，卸下总坛装备"});
            EXPECT_EQ(unequips, std::vector<ByteString>{B({22, 6})});
        } else {
            EXPECT_TRUE(Notes().empty());
            EXPECT_TRUE(unequips.empty());
        }
    }
}

// The marriage question of a sect whose weddings make the member leave (sect 23 without
// exactly one item 50606): cancelled, nothing happens; confirmed, the wedding booking
// (service 28, answer 0) asks for the wedding (138 with the byte 1), and the proposal
// (service 20, answer 1) starts the partner pick with cursor 6.
TEST_F(OwnActionsWires, TheMarriageQuestionsAnswerBooksTheWeddingOrStartsThePartnerPick) {
    struct Case {
        const char* what;
        int32_t service;
        bool ok;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        bool pick;
    };
    const Case cases[] = {
        {"booking cancelled", 28, false, {}, {}, false},
        {"booking", 28, true, {B({138, 1})}, {}, false},
        {"proposal cancelled", 20, false, {}, {}, false},
        {"proposal", 20, true, {}, {"请慎重点选你的结婚对象"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        Record({});
        Server(123, Attr(65, 23) + Attr(60, 5000));
        TRud_Effect effect;
        effect.Kind = 19;
        effect.Param = c.service;
        RunNpcService(scene_, effect, TTouchRecord{});
        Frame();
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("贵门派结婚会触发叛派，确定要结婚吗？"));
        Sent();
        Notes();
        if (c.ok) OKCancelForm()->Ok();
        else OKCancelForm()->Cancel();
        Frame();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(GameCursor()->CursorNumber == 6 && GameCursor()->PickArmed, c.pick);
    }
}

// The server's word that the spot's work stopped (101, availability 0) with automatic
// work running and no tool left ends the automatic work; the advanced-skill cursor's
// running step (state 2) is ended with step 3 (160/32 with the step, the state, now 0,
// the held tool's durability, variant and id, and the cursor's work value), after which
// the cursor's work state and value are 0.
TEST_F(OwnActionsWires, AutomaticWorkEndingEndsTheAdvancedWorkStep) {
    role_.ToolItemId = 45010;  // not carried
    role_.ToolVariant = 2;
    role_.ToolDurability = 7;
    for (const uint8_t state : {uint8_t{2}, uint8_t{0}}) {
        SCOPED_TRACE(int(state));
        GameCursor()->WorkState = state;
        GameCursor()->WorkKind = 5;
        OwnStatus().AutoWorkKind = 2;
        Sent();
        Server(101, B({1, 0}) + I32(0));
        std::vector<ByteString> steps;
        for (const ByteString& m : Sent())
            if (m.size() >= 2 && static_cast<uint8_t>(m[0]) == 160) steps.push_back(m);
        EXPECT_EQ(OwnStatus().AutoWorkKind, 0);
        if (state == 0) {
            EXPECT_TRUE(steps.empty()) << "no advanced-work step was running";
            continue;
        }
        ASSERT_EQ(steps.size(), 1u);
        ASSERT_EQ(steps[0].size(), 16u);
        EXPECT_EQ(steps[0].substr(0, 2), B({160, 32}));
        EXPECT_EQ(steps[0].substr(6, 9), B({3, 0}) + U16(7) + U16(2) + U16(45010) + B({5}));
        EXPECT_EQ(GameCursor()->WorkState, 0);
        EXPECT_EQ(GameCursor()->WorkKind, 0);
    }
}

// The map services that send a common request (148) go through its builder: service 48
// and the headquarters pick of the second set (its option is not sent) ask 148/8, service
// 234 asks 148/21; the pick of a character without a gang only notes it.
TEST_F(OwnActionsWires, TheMapServicesCommonRequestsAreBuiltByTheirSubCode) {
    struct Case {
        uint8_t kind;
        int32_t service, argument;
        uint16_t gang;
        std::vector<ByteString> sent, notes;
    };
    const Case cases[] = {
        {19, 48, 0, 0, {B({148, 8})}, {}},
        {19, 234, 0, 0, {B({148, 21})}, {}},
        {27, 4, 2, 300, {B({148, 8})}, {}},
        {27, 4, 2, 0, {}, {"你不是组织成员"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.service));
        Server(123, B({70, 0}) + I32(c.gang));
        Sent();
        Notes();
        TRud_Effect effect;
        effect.Kind = c.kind;
        effect.Param = c.service;
        effect.Param2 = c.argument;
        RunNpcService(scene_, effect, TTouchRecord{});
        Frame();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Notes(), c.notes);
    }
}

}  // namespace
}  // namespace qc::test
