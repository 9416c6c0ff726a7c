// The server's life-skill and service messages through the real registry of the whole
// client: the code-189 table's routing, the fixed reply, the small messages with their
// cut-short payloads, resource areas, advanced skills and repair, the stove, practice and
// the other code-188 states, and the holy beasts of code 169.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/confession_board.h"
#include "core/server_stored_values.h"
#include "engine/util/keys.h"
#include "features/skills/life_handlers.h"
#include "features/skills/life_messages.h"
#include "features/skills/life_records.h"
#include "features/skills/lix_normalform.h"
#include "features/skills/skills_crafting_world.h"
#include "features/skills/skills_fixture.h"
#include "features/skills/zil_importantmes.h"
#include "features/skills/zil_permitworkerform.h"
#include "scene/weather.h"
#include "core/stage_session.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/question_recorder.h"
#include "ui/lix_itemimage.h"
#include "ui/qo_cursor.h"
#include "world/man_extras.h"
#include "world/npcs.h"
#include "world/world_module.h"
#include "world/mav_itemnpc.h"
#include "world/own_status.h"
#include "world/own_points.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "windows/item_feature_windows.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

struct LmNote {
    ByteString text;
    uint8_t kind;
    bool operator==(const LmNote&) const = default;
};

struct LmLog final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t kind) override { notes.push_back({text, kind}); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<LmNote> notes;
};

struct LmOwn final : OwnCharacterService {
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return map; }
    int32_t OwnId() override { return id; }
    int32_t map = 1300;
    int32_t id = 500;
};

ByteString LmU16(uint16_t v) { return B({v & 0xFF, v >> 8}); }
ByteString LmU32(uint32_t v) { return B({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

class LifeMessagesTest : public SkFixture {
protected:
    LifeMessagesTest() {
        client.Context().messageLog.Set(&notes);
        client.Context().ownCharacter.Set(&own);
        LifeRecords() = LifeRecordsState{};
    }
    ~LifeMessagesTest() override {
        FreeItemNpcManager();
        // The records outlive the client: a holy beast left upgraded would let a later
        // test's feeding command through.
        LifeRecords() = LifeRecordsState{};
    }
    // Sends code `code` with the sub-code and payload; true when the record was handled
    // (not dropped).
    bool Send(uint8_t code, uint8_t sub, const ByteString& payload = {}) {
        const uint64_t before = client.Context().Messages().DroppedRecords();
        client.Context().Messages().Dispatch(client.Context(), code, B(sub) + payload);
        return client.Context().Messages().DroppedRecords() == before;
    }
    std::vector<ByteString> Texts() {
        std::vector<ByteString> t;
        for (const LmNote& n : notes.notes) t.push_back(n.text);
        notes.notes.clear();
        return t;
    }

    LmLog notes;
    LmOwn own;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    ScopedGlobal<OwnStatusValues> status{OwnStatus(), OwnStatusValues{}};
};

// Every sub-code of 189 lands where the table says, in the composition root's registry.
TEST_F(LifeMessagesTest, Code189TableRoutesEverySubCode) {
    std::vector<int> covered(256, 0);
    const MessageRegistry& m = client.Context().Messages();
    for (const LifeSubCode& row : LifeSubCodeTable()) {
        for (int s = row.first; s <= row.last; ++s) {
            ++covered[static_cast<size_t>(s)];
            const char* name = m.NameOf(189, s);
            ASSERT_NE(name, nullptr) << s;
            EXPECT_STREQ(name, row.name) << s;
            EXPECT_EQ(m.PartKind(189, static_cast<uint8_t>(s)) == MessageRegistry::Kind::Pending,
                      row.route == LifeRoute::Pending)
                << s;
        }
    }
    for (int s = 0; s < 256; ++s) EXPECT_EQ(covered[static_cast<size_t>(s)], 1) << s;

    // Ignored sub-codes change nothing, read nothing and send nothing.
    for (uint8_t s : {0, 18, 39, 64, 70, 75, 200}) EXPECT_TRUE(Send(189, s, B({1, 2, 3}))) << int(s);
    EXPECT_TRUE(notes.notes.empty());
    EXPECT_TRUE(capture.Peek().empty());
}

TEST_F(LifeMessagesTest, FixedReplyCarriesTheSettingsTokenOnce) {
    const std::string token = Keys().Bytes("token_189_38_hex");
    ASSERT_EQ(token.size(), 7u);
    EXPECT_TRUE(Send(189, 38, B({9, 9, 9})));
    const std::vector<ByteString> sent = capture.Peek();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], B({0x3D, 0x07}) + token + ByteString(6, '\0'));
    EXPECT_EQ(sent[0].size(), 15u);
}

TEST_F(LifeMessagesTest, SmallMessagesStoreTheirValues) {
    // Bank lock: 0 and 1 speak with note kind 3; 2 is stored without a note.
    EXPECT_TRUE(Send(189, 71, B({1})));
    EXPECT_TRUE(Send(189, 71, B({0})));
    EXPECT_EQ(notes.notes, (std::vector<LmNote>{{"钱庄已上锁", 3}, {"钱庄已开锁", 3}}));
    notes.notes.clear();
    EXPECT_TRUE(Send(189, 71, B({2})));
    EXPECT_EQ(LifeRecords().Role.BankLock, 2);
    EXPECT_TRUE(notes.notes.empty());

    EXPECT_TRUE(Send(189, 62, B({7})));
    EXPECT_TRUE(Send(189, 65, LmU32(0x01020304)));
    EXPECT_TRUE(Send(189, 74, LmU16(777)));
    EXPECT_EQ(StoredValues().SlotMachineFlag, 7);
    EXPECT_EQ(LifeRecords().Role.StoredValue, 0x01020304u);

    EXPECT_TRUE(Send(189, 61, B({1})));
    EXPECT_TRUE(Send(189, 61, B({2})));
    EXPECT_TRUE(Send(189, 61, B({3})));
    EXPECT_TRUE(Send(189, 72, LmU16(3)));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"离线练功设定成功", "离线练功设定失败", "恭喜获得\"拉霸加码送\"一次机会"}));
}

// A record of `size` bytes whose first byte is `mark` (the rest zero).
ByteString LmRecord(size_t size, uint8_t mark) { return B(mark) + ByteString(size - 1, '\0'); }

// 189/63: the board's two tables are replaced whole by kinds 1 and 2; a short tail is no
// record; kinds 3 and 4 only speak.
TEST_F(LifeMessagesTest, ConfessionBoardTablesAndResults) {
    const ByteString r1 = LmRecord(563, 1), r2 = LmRecord(563, 2);
    const ByteString a = LmRecord(28, 'A'), b = LmRecord(28, 'B'), c = LmRecord(28, 'C');
    struct Case {
        ByteString payload;  // after the sub-code byte
        bool handled;
        std::vector<ByteString> ranking, confessors;
        std::vector<ByteString> notes;
    };
    // Each case starts from a board holding one ranking and one confessor record.
    const std::vector<ByteString> oldRanking{r2}, oldConfessors{a};
    const Case cases[] = {
        {B(1) + r1 + r2, true, {r1, r2}, oldConfessors, {}},
        {B(1) + r1 + r2.substr(0, 562), true, {r1}, oldConfessors, {}},
        {B(1), true, {}, oldConfessors, {}},
        {B(2) + a + b + c, true, oldRanking, {c, b, a}, {}},
        {B(2) + a + b.substr(0, 5), true, oldRanking, {a}, {}},
        {B(2), true, oldRanking, {}, {}},
        {B({3, 1}), true, oldRanking, oldConfessors, {"删除成功"}},
        {B({3, 2}), true, oldRanking, oldConfessors, {"删除失败"}},
        {B({4, 1}), true, oldRanking, oldConfessors, {"加油成功"}},
        {B({4, 2}), true, oldRanking, oldConfessors, {}},
        {B({9, 1}), true, oldRanking, oldConfessors, {}},
        {{}, false, oldRanking, oldConfessors, {}},
        {B(3), false, oldRanking, oldConfessors, {}},
    };
    for (const Case& k : cases) {
        ConfessionBoard() = ConfessionBoardState{};
        ConfessionBoard().SetRanking(r2);
        ConfessionBoard().SetConfessors(a);
        EXPECT_EQ(Send(189, 63, k.payload), k.handled) << k.payload.size();
        EXPECT_EQ(ConfessionBoard().Ranking, k.ranking) << k.payload.size();
        EXPECT_EQ(ConfessionBoard().Confessors, k.confessors) << k.payload.size();
        EXPECT_EQ(ConfessionBoard().ConfessorCount, k.confessors.size()) << k.payload.size();
        EXPECT_EQ(Texts(), k.notes) << k.payload.size();
    }
    // The tables never grow past their sizes: the first 1000 confessors received count.
    ByteString many = B(2);
    for (int i = 0; i < 1001; ++i) many += LmRecord(28, static_cast<uint8_t>(i % 200 + 1));
    EXPECT_TRUE(Send(189, 63, many));
    EXPECT_EQ(ConfessionBoard().ConfessorCount, 1000u);
    EXPECT_EQ(ConfessionBoard().Confessors.front()[0], static_cast<char>(999 % 200 + 1));
    EXPECT_TRUE(capture.Peek().empty());
}

// 189/73: a player in view is asked about once the online counter reaches 1,200; below it
// the offer is refused at once; a player out of view is not answered.
TEST_F(LifeMessagesTest, ConfessionOfferAsksOrRefusesByOnlineTime) {
    QuestionRecorder questions;
    client.Context().questions.Set(&questions);
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal{CurrentSession(), &session};
    men.AddMan(77);
    men.Find(77)->SetName("阿安");
    const ByteString refuse = B({49, 179, 2, 2}) + LmU32(77), accept = B({49, 179, 2, 1}) + LmU32(77);

    session.ServerClockValue = 1199;
    EXPECT_TRUE(Send(189, 73, LmU32(77)));
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{refuse}));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"上线时数不足"}));
    EXPECT_TRUE(questions.texts.empty());

    session.ServerClockValue = 1200;
    EXPECT_TRUE(Send(189, 73, LmU32(77)));
    EXPECT_TRUE(Send(189, 73, LmU32(78)));  // not in view: no question, nothing sent
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"是否接受阿安告白"}));
    EXPECT_EQ(questions.tags, (std::vector<int32_t>{77}));
    EXPECT_TRUE(capture.Peek().empty());
    questions.answers[0](true, 77);
    questions.answers[0](false, 77);
    questions.answers[0](true, -1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{accept, refuse}));

    EXPECT_FALSE(Send(189, 73, LmU32(0x80000001u)));  // a top-bit id is refused
    client.Context().questions.Set(nullptr);
}

TEST_F(LifeMessagesTest, InnerPillRecordValuesStepsAndEffects) {
    const LifeInnerPill& pill = LifeRecords().InnerPill;
    ByteString record(29, '\0');
    record[4] = 3;   // earth
    record[20] = 9;  // a byte the client only keeps
    EXPECT_TRUE(Send(189, 69, B(2) + record));
    EXPECT_EQ(pill.Record[4], 3);
    EXPECT_EQ(pill.Record[20], 9);
    EXPECT_FALSE(Send(189, 69, B(2) + ByteString(28, '\0'))) << "a cut record";

    // The level value sets the effect: level 2 of value 250 gives 2 x 6 + 5.
    EXPECT_TRUE(Send(189, 69, B(3) + LmU16(250)));
    EXPECT_EQ(pill.LevelValue(), 250);
    EXPECT_EQ(pill.Effect(), 17);
    EXPECT_TRUE(Send(189, 69, B(4) + LmU32(123456)));
    EXPECT_EQ(pill.Value(), 123456u);
    struct Step {
        uint8_t result, step, kept;
        const char* note;
    };
    for (const Step& st : {Step{1, 242, 242, "强化成功"}, Step{2, 243, 0, "强化失败"}}) {
        EXPECT_TRUE(Send(189, 69, B({8, st.result, st.step})));
        EXPECT_EQ(pill.Step(), st.kept) << int(st.step);
        EXPECT_EQ(Texts(), (std::vector<ByteString>{st.note}));
    }

    EXPECT_TRUE(Send(189, 69, B({1, 1})));
    EXPECT_FALSE(Send(189, 69, B({1, 3}))) << "no third result";
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"获得一颗五行内丹"}));
    // A conversion fetches the pill again.
    EXPECT_TRUE(Send(189, 69, B({6, 2})));
    EXPECT_TRUE(capture.Peek().empty());
    EXPECT_TRUE(Send(189, 69, B({6, 1})));
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({49, 175, 2})}));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"转换失败", "转换成功"}));

    // Effects: the flash places of the characters in view (place byte p is place p + 1,
    // index p); a place past 6 stops the list.
    men.AddMan(77);
    const auto& places = men.Find(77)->Extras->FlashPlaces;
    EXPECT_TRUE(Send(189, 69, B(5) + LmU32(77) + B({3, 1}) + LmU32(78) + B({3, 1})));
    EXPECT_EQ(men.Find(78), nullptr);
    EXPECT_EQ(places[3].Active, 1);
    EXPECT_FALSE(Send(189, 69, B(5) + LmU32(77) + B({3, 0}) + LmU32(77) + B({7, 1})));
    EXPECT_EQ(places[3].Active, 0) << "the entry before the bad place stays";
    EXPECT_TRUE(Send(189, 69, B(7) + LmU32(77) + LmU32(78)));
    EXPECT_EQ(places[0].Active, 1);
    for (size_t k = 1; k < places.size(); ++k) EXPECT_EQ(places[k].Active, 0) << k;
}

TEST_F(LifeMessagesTest, LifeSkillLevelsNeedAllElevenRecords) {
    ByteString table;
    for (int k = 0; k < 11; ++k) table += B(uint8_t(k + 1)) + LmU32(100u * uint32_t(k));
    EXPECT_TRUE(Send(189, 37, table));
    EXPECT_EQ(role.TrainedSkills[10].Level, 11);
    EXPECT_EQ(role.TrainedSkills[10].Experience, 1000);
    // A list cut short changes nothing.
    EXPECT_FALSE(Send(189, 37, ByteString(54, '\x09')));
    EXPECT_EQ(role.TrainedSkills[0].Level, 1);
}

TEST_F(LifeMessagesTest, ExchangeResultReadsByKind) {
    // Kind 2 with an empty text: the result is the 16th byte after the kind and id.
    const ByteString kind2 = LmU32(1) + LmU16(2) + B({0}) + LmU32(3) + LmU32(4);
    struct Case {
        ByteString payload;
        std::vector<ByteString> texts;
        bool handled;
    };
    const std::vector<Case> cases = {
        {B({2}) + LmU32(500) + kind2 + B({1}), {"兑换成功！"}, true},
        {B({2}) + LmU32(500) + kind2 + B({0}), {"兑换失败！"}, true},
        {B({2}) + LmU32(500) + kind2 + B({2}), {" 验证码错误！ 请至挖宝馆手机WAP网页进行确认。"}, true},
        {B({2}) + LmU32(500) + kind2 + B({9}), {}, true},
        {B({2}) + LmU32(501) + kind2 + B({1}), {}, true},  // another character's
        {B({2}) + LmU32(500) + kind2, {}, false},          // no result byte
        {B({3}) + LmU32(500) + ByteString(6, '\0') + LmU32(4000000000u), {"获得酷币4000000000"}, true},
        {B({1}) + LmU32(500), {}, true},
        {B({2}) + LmU32(0x80000001u) + kind2 + B({1}), {}, false},  // top bit: range error
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(189, 68, c.payload), c.handled);
        EXPECT_EQ(Texts(), c.texts);
    }
}

TEST_F(LifeMessagesTest, TopThreeKeepsRecordsAndEmptiesVacantNames) {
    ByteString records;
    for (int k = 0; k < 3; ++k) {
        ByteString r(45, '\0');
        r[8] = 3;
        r.replace(9, 3, "Ann");
        r[28] = static_cast<char>(k);  // record 1 vacant
        records += r;
    }
    // Statues 38, 39 and 36 of map 2800 show records 1, 2 and 3; off the map they stay.
    Tqo_NPCManager& npcs = client.Context().Module<WorldModule>().CreateNpcManager();
    for (uint16_t number : {38, 39, 36}) npcs.AddNpc(number, 41288, "像");
    const auto sprites = [&] {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 3; ++i) out.push_back(npcs.At(i)->Sprite);
        return out;
    };
    const std::vector<int32_t> before = sprites();
    EXPECT_TRUE(Send(189, 67, records));
    EXPECT_EQ(sprites(), before);
    own.map = 2800;
    EXPECT_TRUE(Send(189, 67, records));
    EXPECT_EQ(sprites(), (std::vector<int32_t>{41378, 41386, 41390}));
    own.map = 1300;
    client.Context().Module<WorldModule>().FreeNpcManager();
    EXPECT_EQ(LifeRecords().TopThree[0][8], '\0');
    EXPECT_EQ(LifeRecords().TopThree[1].substr(8, 4), "\x03" "Ann");
    EXPECT_EQ(LifeRecords().TopThree[2][28], 2);
    // An empty payload is nothing; a cut one is refused and keeps the records.
    EXPECT_TRUE(Send(189, 67));
    EXPECT_FALSE(Send(189, 67, ByteString(134, '\x01')));
    EXPECT_EQ(LifeRecords().TopThree[1].substr(8, 4), "\x03" "Ann");
}

// ---- resource areas ----

ByteString LmArea(uint16_t item, uint32_t owner, uint16_t area, uint8_t op) {
    return LmU16(item) + LmU32(owner) + LmU16(area) + LmU16(10) + LmU16(20) + B(op);
}

TEST_F(LifeMessagesTest, ResourceAreasPermitsAndWorkers) {
    players.GetPlayer(players.AddPlayer(42))->SetName("Bob");
    EXPECT_TRUE(Send(189, 1, B({4})));  // an unknown kind says nothing
    EXPECT_TRUE(Send(189, 3, LmU32(42) + B({1}) + LmU16(7)));
    EXPECT_TRUE(Send(189, 3, LmU32(43) + B({1}) + LmU16(7)));  // not in the directory
    EXPECT_TRUE(Send(189, 3, LmU32(500) + B({1}) + LmU16(7)));
    EXPECT_TRUE(Send(189, 3, LmU32(42) + B({4}) + LmU16(7)));
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"Bob已被授权使用此资源区", "已被授权使用此资源区", "你已被授权在此资源区工作",
                                                 "对方在别的资源区已被授权 一个人只能被授权一个工作区"}));
    EXPECT_EQ(HighLevelSkill()->PermittedAreaId, 7);

    // The areas stand among the world's objects: work kind and style from the code's type,
    // the code's item name, the owner in place 1.
    ItemTableScope items{29980};
    items.Add(59301, 20, "Oak");
    EXPECT_TRUE(Send(189, 2, LmArea(59301, 500, 7, 1) + LmArea(59040, 9, 8, 1) + LmArea(59605, 9, 9, 1)));
    ASSERT_NE(ItemNpcManager(), nullptr);
    TMav_ItemNpcManager& table = *ItemNpcManager();
    ASSERT_EQ(table.Count(), 3);
    const TMav_ItemNpc* oak = table.ResourceArea(7);
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->Name, "Oak");
    EXPECT_EQ(oak->AreaCode, 59301);
    EXPECT_EQ(oak->State, 1) << "type 4 is woodcutting";
    EXPECT_TRUE(oak->Style == 1 || oak->Style == 2) << "its trees are style 1 or 2";
    EXPECT_EQ(oak->X, 10 - 96);
    ASSERT_NE(table.ResourceArea(8), nullptr);
    EXPECT_EQ(table.ResourceArea(8)->State, 3) << "type 2 is mining";
    EXPECT_EQ(table.ResourceArea(8)->Style, 2);
    ASSERT_NE(table.ResourceArea(9), nullptr);
    EXPECT_EQ(table.ResourceArea(9)->State, 4) << "type 12 is farming";
    EXPECT_EQ(table.ResourceArea(9)->Style, 1);

    // The worker list and the authorisation pick read the same worker places.
    table.ResourceArea(7)->AreaPermits[4] = 99;
    EXPECT_TRUE(Send(189, 9, LmU16(7) + LmU32(42) + LmU32(43) + LmU32(44)));
    EXPECT_EQ(oak->AreaPermits, (std::array<uint32_t, 5>{500, 42, 43, 44, 99}));
    ASSERT_NE(PermitWorkerForm(), nullptr);
    EXPECT_EQ(PermitWorkerForm()->Names, (std::vector<ByteString>{"Bob"}));
    EXPECT_FALSE(Send(189, 9, LmU16(7) + LmU32(1) + LmU32(2) + LmU32(3) + LmU32(4) + LmU32(5)));
    EXPECT_EQ(HighLevelSkill()->FindAreaPermits(7), &oak->AreaPermits);
    EXPECT_EQ(HighLevelSkill()->FindAreaPermits(6), nullptr);

    // A second add of an id replaces the area; any other code is mining of style 1.
    EXPECT_TRUE(Send(189, 2, LmArea(59999, 9, 8, 1)));
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.ResourceArea(8)->Style, 1);
    // Removing the area the own character is permitted in ends the work.
    EXPECT_TRUE(Send(189, 2, LmArea(59301, 500, 7, 2)));
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.ResourceArea(7), nullptr);
    EXPECT_EQ(HighLevelSkill()->PermittedAreaId, 0);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"你的工作区已被回收了"}));
    // A cut record is refused; the areas before it stay.
    EXPECT_FALSE(Send(189, 2, LmArea(59999, 9, 10, 1) + LmU16(59999)));
    EXPECT_NE(table.ResourceArea(10), nullptr);
}

TEST_F(LifeMessagesTest, RadarOpensOnASurveyAndTakesSignals) {
    EXPECT_TRUE(Send(189, 5, B({3})));  // no radar yet
    EXPECT_FALSE(LifeRecords().Radar.Open);
    EXPECT_TRUE(Send(189, 1, B({1, 4, 6}) + LmU16(12)));
    EXPECT_TRUE(LifeRecords().Radar.Open);
    EXPECT_EQ(LifeRecords().Radar.Direction, 6);
    EXPECT_EQ(LifeRecords().Radar.FoundArea, 12);
    EXPECT_EQ(LifeRecords().Radar.StampA, TickNow());
    EXPECT_TRUE(Send(189, 5, B({2})));
    EXPECT_EQ(LifeRecords().Radar.Signal, 2);
    // The own character's new area there closes the radar.
    EXPECT_TRUE(Send(189, 2, LmArea(59040, 500, 12, 1)));
    EXPECT_FALSE(LifeRecords().Radar.Open);
}

// ---- advanced skills, restoring, repair ----

TEST_F(LifeMessagesTest, AdvancedSkillListDeleteAndPractice) {
    role.AdvancedSkills[5] = {9, 9, 9, 9};
    EXPECT_TRUE(Send(189, 4, B({1, 1}) + LmU16(5) + LmU32(50) + B({3, 1}) + LmU16(6) + LmU32(60) + B({2, 2}) +
                                 LmU16(7) + LmU32(70)));
    EXPECT_EQ(role.AdvancedSkills[2].Category, 2);
    // The entries fill the list from its first place; a place after them keeps its skill.
    EXPECT_EQ(role.AdvancedSkills[5].Slot, 9);
    role.AdvancedSkills[5] = {};

    EXPECT_TRUE(Send(189, 7, B({3, 1})));
    EXPECT_EQ(role.AdvancedSkills[0].Category, 1);
    EXPECT_EQ(role.AdvancedSkills[1].Category, 2);
    EXPECT_EQ(role.AdvancedSkills[2].Slot, 0);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"删除成功"}));

    for (const auto& [vigour, stops] : {std::pair{39, true}, std::pair{40, false}}) {
        EnsureHighLevelSkill().PracticeValue = 5;
        EXPECT_TRUE(Send(189, 8, B({1, 1, 12}) + LmU32(900) + LmU16(uint16_t(vigour))));
        EXPECT_EQ(HighLevelSkill()->PracticeValue, stops ? 0u : 5u) << vigour;
        EXPECT_EQ(role.Jing, vigour);
        EXPECT_EQ(Texts(), stops ? std::vector<ByteString>{"精不足 无法修炼"} : std::vector<ByteString>{});
    }
    EXPECT_EQ(role.AdvancedSkills[0].Level, 12);
    EXPECT_EQ(role.AdvancedSkills[0].Value, 900);
    // A 17th entry ends the list with the sixteen before it stored.
    EXPECT_FALSE(Send(189, 4, ByteString(17 * 8, '\x01')));
    EXPECT_EQ(role.AdvancedSkills[15].Category, 1);
}

TEST_F(LifeMessagesTest, RestoreFailureStillTakesTheToolAndGivesTheItems) {
    items.Add(45101, "旧剑", 5, 1);
    items.Add(45102, "碎片", 34, 1);
    Give(45101, 1, 3, 0);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    s.RestoreList.push_back({45101, 3, 0, 0, 1, "旧剑"});
    s.RestoreChoice = 1;
    EXPECT_TRUE(Send(189, 10, B({2}) + LmU16(45102) + LmU16(0) + B({1}) + LmU16(45102) + LmU16(0) + B({1})));
    EXPECT_EQ(role.CountItem(45101), 0);
    EXPECT_EQ(role.CountItem(45102), 2);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"还原失败"}));
}

TEST_F(LifeMessagesTest, RepairWindowFollowsBothSides) {
    players.GetPlayer(players.AddPlayer(42))->SetName("Bob");
    // Without the window the item messages change nothing.
    EXPECT_TRUE(Send(189, 13, LmU16(1) + LmU16(1) + B({0, 1})));
    EXPECT_TRUE(LifeRecords().Repair.NeedItems.empty());

    EXPECT_TRUE(Send(189, 11, LmU32(42) + LmU32(0)));
    EXPECT_TRUE(LifeRecords().Repair.Open);
    EXPECT_TRUE(LifeRecords().Repair.AmountFocused);
    EXPECT_TRUE(Send(189, 13, LmU16(1) + LmU16(2) + B({0, 1})));
    EXPECT_TRUE(Send(189, 13, LmU16(3) + LmU16(4) + B({0, 1})));
    EXPECT_TRUE(Send(189, 14, LmU16(1) + LmU16(2) + B({0})));
    EXPECT_TRUE(Send(189, 15, B({1}) + LmU16(5) + LmU16(1) + B({0, 1})));
    EXPECT_TRUE(Send(189, 16, LmU32(1500)));
    EXPECT_EQ(LifeRecords().Repair.NeedItems, (std::vector<LifeRepairItem>{{3, 4, 0}}));
    EXPECT_EQ(LifeRecords().Repair.GivenItems, (std::vector<LifeRepairItem>{{5, 1, 0}}));
    EXPECT_EQ(LifeRecords().Repair.AmountText, "1500");
    EXPECT_FALSE(Send(189, 11, LmU32(42) + LmU32(0x80000000u)));

    // The partner offline: the own id closes without a note, another's says so.
    EXPECT_TRUE(Send(189, 17, LmU32(500) + B({3})));
    EXPECT_FALSE(LifeRecords().Repair.Open);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"Bob要修复你的物品"}));
    EXPECT_TRUE(Send(189, 11, LmU32(500) + LmU32(0)));
    EXPECT_FALSE(LifeRecords().Repair.AmountFocused);
    EXPECT_TRUE(Send(189, 12, LmU16(1) + LmU16(1) + B({0, 2})));
    EXPECT_FALSE(LifeRecords().Repair.Open);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"对方已取消要修复"}));
}

// ---- the stove ----

TEST_F(LifeMessagesTest, StoveServantNeedsTheMoneyOfItsGrade) {
    items.Add(45550, "金丹", 34, 1);
    EXPECT_TRUE(Send(189, 34, B({2}) + LmU16(3) + LmU32(40)));
    EXPECT_EQ(LifeRecords().Role.StoveKind, 2);
    EXPECT_EQ(OwnPoints().AlchemyLevel, 3);
    EXPECT_EQ(OwnPoints().AlchemyExp, 40u);
    Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
    s.ServantHired = 1;
    s.ServantGrade = 3;
    s.SynthesisLeft = 2;
    LifeRecords().Stove = {true, 77, 0, 0};
    for (const auto& [money, stops] : {std::pair{419u, true}, std::pair{420u, false}}) {
        role.Money = money;
        EXPECT_TRUE(Send(189, 36, LmU16(45550) + LmU16(0) + B({0, 1})));
        EXPECT_EQ(LifeRecords().Stove.StartTime, stops ? 0u : 77u) << money;
        EXPECT_EQ(Texts(), stops ? std::vector<ByteString>{"雇用仆人状态下 金钱不足"} : std::vector<ByteString>{"得到金丹"});
        LifeRecords().Stove.StartTime = 77;
    }
    // With a servant the count stays; without one it runs down and the stove stops.
    EXPECT_EQ(s.SynthesisLeft, 2);
    s.ServantHired = 0;
    s.SynthesisLeft = 1;
    EXPECT_TRUE(Send(189, 36, LmU16(0) + LmU16(0) + B({0, 0})));
    EXPECT_EQ(s.SynthesisLeft, 0);
    EXPECT_EQ(LifeRecords().Stove.StartTime, 0u);
    EXPECT_EQ(LifeRecords().Stove.ResultFlag, 1);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"合成失败"}));
    EXPECT_EQ(role.CountItem(45550), 2);
}

// ---- code 188: practice and states ----

TEST_F(LifeMessagesTest, PracticeStepChecksItsLimitsInOrder) {
    struct Case {
        uint8_t level;
        uint8_t advanced;
        uint8_t others;  // the level of each of the ten other skills
        uint16_t vigour;
        std::vector<ByteString> texts;
    };
    const std::vector<Case> cases = {
        {80, 0, 0, 50, {"修练技能等级不符"}},
        {80, 1, 0, 50, {}},
        {80, 1, 0, 39, {"精不足 无法修炼"}},
        {100, 1, 0, 50, {"修练技能等级不符"}},
        {10, 0, 39, 30, {"已超过技能修练等级", "精不足 无法修炼"}},
    };
    for (const Case& c : cases) {
        for (TTrainedSkill& t : role.TrainedSkills) t.Level = c.others;
        Tzil_HighLevelSkill& s = EnsureHighLevelSkill();
        s.AdvancedPractice = c.advanced;
        s.PracticeValue = 3;
        EXPECT_TRUE(Send(188, 54, B({0, c.level}) + LmU32(5) + LmU16(c.vigour)));
        EXPECT_EQ(role.TrainedSkills[0].Level, c.level);
        EXPECT_EQ(Texts(), c.texts) << int(c.level);
        EXPECT_EQ(s.PracticeValue, c.texts.empty() ? 3u : 0u) << int(c.level);
    }
    EXPECT_FALSE(Send(188, 54, B({11, 1}) + LmU32(5) + LmU16(50)));
}

TEST_F(LifeMessagesTest, MastersOwlsAndTreatmentsMarkTheCharacters) {
    men.AddMan(9);
    men.AddMan(10);
    men.OwnAvatarId = 9;
    Tqo_Man& own = *men.Find(9);
    Tqo_Man& other = *men.Find(10);
    EXPECT_TRUE(Send(188, 62, LmU32(10) + LmU32(59010) + LmU32(9) + LmU32(0x7777E677) + LmU32(77) + LmU32(1)));
    EXPECT_EQ(other.ThirdFollower, nullptr);
    ASSERT_NE(other.FourthFollower, nullptr);
    ASSERT_NE(own.ThirdFollower, nullptr);  // 58999 in the low half
    EXPECT_TRUE(Send(188, 62, LmU32(9) + LmU32(0)));
    EXPECT_EQ(own.ThirdFollower, nullptr);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"高手已离开, 从此要自食其力练功了"}));

    // Six bytes read one id.
    EXPECT_TRUE(Send(188, 59, LmU32(10) + B({9, 0})));
    EXPECT_EQ(LifeRecords().OwlsPresent, (std::vector<uint32_t>{10}));
    EXPECT_EQ(OwnStatus().OwlAtHome, 1);
    EXPECT_TRUE(Send(188, 58, LmU32(10)));
    EXPECT_TRUE(LifeRecords().OwlsPresent.empty());
    // Another character's owl going out leaves the own owl at home; the own one's clears it.
    EXPECT_EQ(OwnStatus().OwlAtHome, 1);
    EXPECT_TRUE(Send(188, 58, LmU32(9)));
    EXPECT_EQ(OwnStatus().OwlAtHome, 0);
    EXPECT_TRUE(Send(188, 60));
    EXPECT_EQ(OwnStatus().OwlAtHome, 1);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"你雇用的枭已经飞走了"}));
    EXPECT_FALSE(Send(188, 58, B({10, 0})));

    players.AddPlayer(500);
    EXPECT_TRUE(Send(188, 63, LmU32(500) + LmU32(501)));
    OwnPoints().PointCap = 0;
    EXPECT_TRUE(Send(188, 96, LmU32(501)));
    EXPECT_EQ(LifeRecords().MeridianPlayers, (std::vector<uint32_t>{500}));
    EXPECT_EQ(OwnStatus().ChannelOpened, 1);
    EXPECT_EQ(OwnPoints().PointCap, 0);

    items.Add(45560, "枭符", 34);
    EXPECT_TRUE(Send(188, 56, LmU16(45560) + LmU16(0) + B({0, 3, 0})));
    EXPECT_TRUE(Send(188, 55, LmU16(45560)));
    EXPECT_EQ(HighLevelSkill()->ItemInUseTick, TickNow());
    EXPECT_TRUE(Send(188, 55, LmU16(0)));
    EXPECT_TRUE(HighLevelSkill()->ItemInUseName.empty());
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"你的枭找到了3个枭符", "枭符 使用中"}));
}

TEST_F(LifeMessagesTest, WeatherFollowsTheCodesWhereTheMapAllows) {
    own.map = 1;
    for (int32_t map = 1; map < 20000 && !MapAllowsWeather(3, own.map); ++map) own.map = map;
    ASSERT_TRUE(MapAllowsWeather(3, own.map));
    EXPECT_TRUE(Send(188, 64, B({2, 3})));
    EXPECT_EQ(ServerWeather().Kind, 3);
    EXPECT_EQ(ServerWeather().Density, 1);
    ASSERT_NE(SceneWeather(), nullptr);
    EXPECT_EQ(SceneWeather()->WeatherKind, 3);
    EXPECT_TRUE(Send(188, 64, B({7, 1})));
    EXPECT_EQ(ServerWeather().Kind, 2);
    EXPECT_EQ(ServerWeather().Density, 3);
    EXPECT_TRUE(Send(188, 64, B({0, 2})));
    EXPECT_EQ(ServerWeather().Kind, 0);
    EXPECT_EQ(ServerWeather().Density, 0);
    // Lightning where the map bars the weather: nothing changes.
    int32_t barred = 1;
    while (MapAllowsWeather(0, barred) || MapAllowsWeather(2, barred)) ++barred;
    own.map = barred;
    EXPECT_TRUE(Send(188, 64, B({6, 1})));
    EXPECT_EQ(ServerWeather().Density, 0);
    EXPECT_EQ(ServerWeather().Kind, 0);
    SceneWeather().reset();
}

TEST_F(LifeMessagesTest, ImportantNoticeQueuesTheWholeText) {
    Tzil_ImportantMes notice;
    ScopedGlobal<Tzil_ImportantMes*> g{ImportantMes(), &notice};
    EXPECT_TRUE(Send(188, 66, ByteString("今晚维修")));
    EXPECT_EQ(notice.LastText, "今晚维修");
    ASSERT_EQ(notice.Queue.size(), 1u);
    EXPECT_EQ(notice.Queue[0].Text, "今晚维修");
}

// ---- code 169: holy beasts ----

TEST_F(LifeMessagesTest, HolyBeastFiguresByLevelAndStage) {
    struct Case {
        int32_t n;
        uint8_t level, stage;
        int32_t figure;
    };
    for (const Case& c : {Case{2, 3, 4, 44029}, Case{7, 1, 3, 41395}, Case{7, 1, 6, 1234}, Case{3, 0, 9, 41054},
                          Case{8, 2, 0, 41393}, Case{1, 1, 0, 44000}}) {
        EXPECT_EQ(HolyBeastFigure(c.n, c.level, c.stage, 1234), c.figure) << c.n << " " << int(c.stage);
    }
    EXPECT_THROW(HolyBeastFigure(9, 1, 1, 0), RangeError);
    EXPECT_THROW(HolyBeastFigure(1, 52, 1, 0), RangeError);

    EXPECT_TRUE(Send(169, 51, B({2, 3, 4, 7, 1, 3})));
    EXPECT_EQ(LifeRecords().HolyBeasts[2].Figure, 44029);
    EXPECT_EQ(LifeRecords().HolyBeasts[7].Figure, 41395);
    EXPECT_TRUE(Send(169, 51, B({7, 1, 6})));
    EXPECT_EQ(LifeRecords().HolyBeasts[7].Figure, 41395);
    EXPECT_FALSE(Send(169, 51, B({9, 1, 1})));
    // The crafting rules read level and stage through the crafting world.
    SkillsCraftingWorld skillsWorld;
    EXPECT_EQ(skillsWorld.HolyBeastRecord(2), (std::array<uint8_t, 2>{3, 4}));
    EXPECT_EQ(skillsWorld.HolyBeastRecord(9), (std::array<uint8_t, 2>{0, 0}));
}

TEST_F(LifeMessagesTest, FeedingTotalsOnTheBeastsMap) {
    own.map = 9608;
    EXPECT_TRUE(Send(169, 53, LmU32(5) + LmU32(900)));
    EXPECT_EQ(LifeRecords().HolyBeasts[3].Total, 900);
    EXPECT_TRUE(notes.notes.empty());
    own.map = 1300;
    EXPECT_TRUE(Send(169, 54, LmU32(6) + LmU32(1000)));
    EXPECT_EQ(LifeRecords().LastContribution, 6);
    EXPECT_EQ(LifeRecords().HolyBeasts[3].Total, 900);
    EXPECT_EQ(notes.notes, (std::vector<LmNote>{{"此次贡献喂养值:6", 2}, {"圣兽累计喂养值:1000", 2}}));
    EXPECT_FALSE(Send(169, 53, LmU32(0xFFFFFFFFu) + LmU32(1)));

    notes.notes.clear();
    EXPECT_TRUE(Send(169, 52, B({6})));
    EXPECT_EQ(notes.notes, (std::vector<LmNote>{{"『炼铁』技能师,条件或所携物品不符", 2}}));
    EXPECT_FALSE(Send(169, 52, B({11})));
    for (const auto& [byte, a, b] : {std::tuple{1, 1, 0}, std::tuple{3, 1, 1}, std::tuple{2, 0, 1}, std::tuple{5, 0, 1},
                                     std::tuple{4, 0, 0}}) {
        EXPECT_TRUE(Send(169, 47, B(uint8_t(byte))));
        EXPECT_EQ(client.Context().StageFlags().ReducedCostFlag1, a == 1) << byte;
        EXPECT_EQ(client.Context().StageFlags().ReducedCostFlag2, b == 1) << byte;
    }
}

// 66 opens the quiz question bar; a newer question takes the place of the open bar, and
// the bar closes itself when its five seconds have run out.
TEST_F(LifeMessagesTest, QuizQuestionBarShowsTheQuestionAndCountsDown) {
    ASSERT_TRUE(Send(189, 66, LmU16(26) + B(1) + ByteString("谁是掌门")));
    TLix_NormalForm* bar = NormalForm();
    ASSERT_NE(bar, nullptr);
    const Tqo_GrBasic* const firstBar = bar;
    EXPECT_EQ(bar->Kind, 1);
    EXPECT_EQ(bar->Lines[TLix_NormalForm::kMain].Text, ByteString("Q:谁是掌门"));
    EXPECT_EQ(bar->Lines[TLix_NormalForm::kTitle].Text, ByteString("第26题"));
    EXPECT_TRUE(bar->BonusShown);
    EXPECT_EQ(bar->Lines[TLix_NormalForm::kBonus].Text, ByteString("(奖励加倍)"));
    EXPECT_EQ(bar->Lines[TLix_NormalForm::kBonus].X, 8 * 6 + 17) << "right after the six-byte title";
    const ByteString reward = ByteString("名声:100 江湖历练:100");
    EXPECT_EQ(bar->Lines[TLix_NormalForm::kReward].Text, reward);
    EXPECT_EQ(bar->Lines[TLix_NormalForm::kReward].X, 470 - 8 * static_cast<int32_t>(reward.size()));

    // The next question replaces the bar; not doubled, no note.
    ASSERT_TRUE(Send(189, 66, LmU16(3) + B(0) + ByteString("下一题")));
    handler.ProcessQueues();
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_FALSE(NormalForm()->BonusShown);
    EXPECT_EQ(NormalForm()->Lines[TLix_NormalForm::kTitle].Text, ByteString("第3题"));
    EXPECT_NE(NormalForm(), firstBar);
    EXPECT_FALSE(handler.IsRegistered(firstBar)) << "the earlier bar is gone";
    EXPECT_TRUE(handler.IsRegistered(NormalForm()));

    // The countdown: one second shows 4; the rest closes the bar.
    SetTickNow(TickNow() + 1001);
    Frame();
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Lines[TLix_NormalForm::kCountdown].Text, ByteString("倒数4"));
    SetTickNow(TickNow() + 4500);
    Frame();
    EXPECT_EQ(NormalForm(), nullptr);
    EXPECT_FALSE(Send(189, 66, B(1))) << "a cut question number";

    struct Reward {
        int32_t number, reward;
    };
    for (const Reward& r : {Reward{1, 20}, Reward{10, 20}, Reward{11, 40}, Reward{20, 40}, Reward{21, 60}, Reward{25, 60},
                            Reward{27, 120}, Reward{28, 140}, Reward{29, 160}, Reward{30, 200}, Reward{0, 0}, Reward{31, 0}})
        EXPECT_EQ(QuizQuestionReward(r.number), r.reward) << r.number;
}

// The pill panels show the record as the server changes it, and their buttons check the
// force state, the strengthening level and the beads before they ask or send.
TEST_F(LifeMessagesTest, PillPanelsFollowTheRecordAndCheckTheirButtons) {
    // The fixing bead as a bag-3 item whatever table an earlier test left behind.
    ItemTableScope beads{29990};
    beads.Add(TLix_NormalForm::kFixingBead, 35);
    QuestionRecorder questions;
    client.Context().questions.Set(&questions);
    OpenInnerPillPanel(false);
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Kind, 3);
    EXPECT_EQ(handler.ModalWindow, NormalForm());
    EXPECT_TRUE(NormalForm()->InfoLines.empty()) << "nothing shown before the record comes";

    ByteString record(29, '\0');
    record[4] = 3;  // earth
    ASSERT_TRUE(Send(189, 69, B(2) + record));
    ASSERT_TRUE(Send(189, 69, B(3) + LmU16(250)));
    ASSERT_TRUE(Send(189, 69, B(4) + LmU32(4321)));
    auto lines = [] {
        std::vector<ByteString> t;
        for (const NormalFormLine& l : NormalForm()->InfoLines) t.push_back(l.Text);
        return t;
    };
    EXPECT_EQ(lines(), (std::vector<ByteString>{"内丹属性:土", "内丹等级:2级50%", "内丹效果:增加攻击威力17%", "内丹值:4321"}));
    EXPECT_EQ(NormalForm()->PillItem, 37311);

    // The large panel: the strengthening level's text and bonus; 69/8 refreshes it.
    OpenInnerPillPanel(true);
    handler.ProcessQueues();
    ASSERT_EQ(NormalForm()->Kind, 4);
    ASSERT_TRUE(Send(189, 69, B({8, 1, 5})));
    const std::vector<ByteString> large = lines();
    ASSERT_EQ(large.size(), 6u);
    EXPECT_EQ(large[3], ByteString("增加攻50"));
    EXPECT_EQ(large[4], ByteString("内丹值:4321"));
    EXPECT_EQ(large[5], ByteString("(+6%)"));
    // The bonus sits on the effect line's row (y 97), right after its text.
    EXPECT_EQ(NormalForm()->InfoLines[2].Y, 97);
    EXPECT_EQ(NormalForm()->InfoLines[5].Y, 97);
    EXPECT_EQ(NormalForm()->InfoLines[5].X, 164 + 8 * static_cast<int32_t>(large[2].size()));
    ASSERT_NE(NormalForm()->PillPicture, nullptr);
    EXPECT_EQ(NormalForm()->PillPicture->Picture, 37311);
    EXPECT_EQ(NormalForm()->PillPicture->Kind, 4) << "the item tooltip of kind 4";
    Texts();

    // Strengthening: no bead, then a bead and the question, whose OK sends the bead.
    NormalForm()->ButtonAction(5);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"无足够定性珠"}));
    Give(TLix_NormalForm::kFixingBead, 1);
    NormalForm()->ButtonAction(5);
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"是否要用定性珠强化"}));
    questions.answers[0](false, 5);
    EXPECT_TRUE(capture.Peek().empty());
    questions.answers[0](true, 5);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({49, 175, 8}) + LmU16(37534)}));
    LifeRecords().InnerPill.Record[17] = 12;
    NormalForm()->ButtonAction(6);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"已达最大上限"}));
    LifeRecords().InnerPill.Record[12] = 1;  // gathered
    NormalForm()->ButtonAction(5);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"卸劲状态下才可强化"}));
    role.StudyPoints = 0;
    NormalForm()->ButtonAction(2);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"学点不足"}));

    // Gathering sends only from the released state; either button closes the panel.
    NormalForm()->ButtonAction(3);
    EXPECT_EQ(NormalForm(), nullptr);
    EXPECT_TRUE(capture.Peek().empty());
    OpenInnerPillPanel(false);
    NormalForm()->ButtonAction(4);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({49, 175, 6})}));
    EXPECT_EQ(NormalForm(), nullptr);
    EXPECT_EQ(handler.ModalWindow, nullptr);
    handler.ProcessQueues();
    client.Context().questions.Set(nullptr);
}

// Training the pill spends knowledge points: none, or more typed than carried, is refused;
// an amount is cut to what the level still takes and goes as 16 bits; a full level asks
// nothing.
TEST_F(LifeMessagesTest, PillTrainingSpendsTheKnowledgePointsUpToTheTopLevel) {
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    OpenInnerPillPanel(false);
    ASSERT_NE(NormalForm(), nullptr);
    ASSERT_TRUE(Send(189, 69, B(3) + LmU16(950)));
    OwnPoints().KnowledgePoints = 0;
    NormalForm()->ButtonAction(1);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"学识点数不足"}));
    EXPECT_TRUE(prompt.Caption.empty()) << "no prompt without points";

    OwnPoints().KnowledgePoints = 1500;
    struct Answer {
        const char* typed;
        const char* note;  // nullptr: the cut amount goes out
    };
    for (const Answer& a : {Answer{"1501", "学识点数不足"}, Answer{"1500", nullptr}, Answer{"30", nullptr}}) {
        NormalForm()->ButtonAction(1);
        EXPECT_EQ(prompt.Caption, ByteString("请输入要修炼的学识点数")) << a.typed;
        prompt.TextEditor->Text = a.typed;
        prompt.Ok();
        if (a.note != nullptr) {
            EXPECT_EQ(Texts(), (std::vector<ByteString>{a.note})) << a.typed;
            EXPECT_TRUE(capture.Peek().empty()) << a.typed;
            continue;
        }
        const int32_t sent = std::string(a.typed) == "30" ? 30 : 50;
        EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({49, 175, 3}) + LmU16(sent)})) << a.typed;
    }
    ASSERT_TRUE(Send(189, 69, B(3) + LmU16(1000)));
    prompt.Caption.clear();
    NormalForm()->ButtonAction(1);
    EXPECT_EQ(Texts(), (std::vector<ByteString>{"等级已达上限"}));
    EXPECT_TRUE(prompt.Caption.empty());
    OwnPoints().KnowledgePoints = 0;
    CloseNormalForm();
    handler.ProcessQueues();
}

// The statue's prize display (kind 2) shows the eight prizes of the tab asked for, each
// with the uses byte of its record; a tab outside 1-3 leaves the pictures empty, and an
// item the table lacks ends the filling there.
TEST_F(LifeMessagesTest, ThePrizeDisplayShowsTheEightPrizesOfItsTab) {
    ItemTableScope items{29990};
    for (uint16_t id : {34727, 34667, 34847, 34487, 34461, 34547, 34607, 34787, 34744, 34684, 34864})
        items.Add(id, 35).MaxUses = static_cast<uint8_t>(id % 7);
    auto shown = [] {
        std::vector<int32_t> ids;
        for (const TLix_ItemImage* pic : NormalForm()->PrizePictures) ids.push_back(pic->Empty ? 0 : pic->Picture);
        return ids;
    };
    OpenPrizeDisplay(1);
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Kind, 2);
    EXPECT_EQ((std::array<int32_t, 4>{NormalForm()->Left, NormalForm()->Top, NormalForm()->Width, NormalForm()->Height}),
              (std::array<int32_t, 4>{150, 30, 523, 458}));
    EXPECT_EQ(shown(), (std::vector<int32_t>{34727, 34667, 34847, 34487, 34461, 34547, 34607, 34787}));
    EXPECT_EQ(NormalForm()->PrizePictures[2]->SlotFlags, 34847 % 7);
    EXPECT_EQ((std::array<int32_t, 2>{NormalForm()->PrizePictures[7]->Left, NormalForm()->PrizePictures[7]->Top}),
              (std::array<int32_t, 2>{392, 300}));
    EXPECT_EQ(handler.ModalWindow, NormalForm());
    OpenPrizeDisplay(2);  // 34504 is not in the table: the filling stops before it
    EXPECT_EQ(shown(), (std::vector<int32_t>{34744, 34684, 34864, 0, 0, 0, 0, 0}));
    OpenPrizeDisplay(4);
    EXPECT_EQ(shown(), (std::vector<int32_t>(8, 0)));
    CloseNormalForm();
    handler.ProcessQueues();
}

// A pill item opens the panel through the skills module (large with the special bag) and
// fetches the pill.
TEST_F(LifeMessagesTest, PillItemsOpenThePanelAndFetchThePill) {
    ASSERT_TRUE(UseFeatureWindowItem(IdFamilyUse{3, 0, 37310, 0, 0, 0}));
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Kind, 3);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({49, 175, 2})}));
    CloseNormalForm();
    handler.ProcessQueues();
}

}  // namespace
}  // namespace qc::test
