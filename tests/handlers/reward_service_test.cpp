// Code 169's rewards and small services: reward notes (a contest reward's all at one
// tick), the remaining time, the card market's list, results and range error, the empty
// drop request, the zodiac note, the stored values, the head marks, the restricted mode
// and the inlay-stone records, the fixed action request and the player titles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "core/server_stored_values.h"
#include "engine/tables/item_table.h"
#include "handlers/reward_service_handlers.h"
#include "platform/clock.h"
#include "scene/scene_npc_services.h"
#include "windows/note_log_service.h"
#include "windows/qo_noteform.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "support/bytes.h"
#include "support/stepping_clock.h"
#include "support/game_tick_scope.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

class RewardServiceTest : public ::testing::Test {
protected:
    RewardServiceTest() {
        client_.Context().messageLog.Set(&notes_);
        items_.Add(700, 1, "Herb");
        items_.Add(701, 1, "Ore");
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }

    NoteRecorder notes_;
    TestClient client_;
    ItemTableScope items_{29000};
    SentCapture capture_;
};

TEST_F(RewardServiceTest, NotesRequestsAndRangeErrors) {
    Send(44, I32(50) + I32(0) + U16(700) + B(2) + U16(701) + B(1));
    Send(206, I32(100));
    Send(106, B(3));
    Send(212, B({1, 0}));
    Send(212, B({1, 12}));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"获得奖励金: 50", "获得: HerbX2个", "获得: OreX1个",
                                                     "剩余有效时间 8分30秒", "卡号已用过", "签注失败或没有签注",
                                                     "签注:『猪』事大吉"}));
    Send(56, {});
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B(0x0D) + ByteString(9, '\0')}));
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(106, B(6));
    Send(44, I32(-1) + I32(0));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 2);
    EXPECT_EQ(FormatRemainingDuration(0), ByteString("无"));
    EXPECT_EQ(FormatRemainingDuration(90061), ByteString("1天1小时1分1秒"));
}

// Every entry is its own note, in order, whether it repeats the entry before it, changes
// only its count or names another item; an item without a record ends the record after the
// notes before it, also when it follows a run of one item.
TEST_F(RewardServiceTest, RepeatedRewardEntriesEachGiveTheirOwnLine) {
    items_.Add(702, 1, ByteString(64, 'L'));
    ByteString entries;
    for (const auto& [id, count] : std::vector<std::pair<uint16_t, uint8_t>>{
             {700, 2}, {700, 2}, {700, 3}, {701, 3}, {700, 3}, {702, 255}, {702, 255}})
        entries += U16(id) + B(count);
    Send(44, I32(0) + I32(0) + entries);
    const ByteString longLine = "获得: " + ByteString(64, 'L') + "X255个";
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"获得奖励金: 0", "获得: HerbX2个", "获得: HerbX2个", "获得: HerbX3个",
                                                     "获得: OreX3个", "获得: HerbX3个", longLine, longLine}));
    notes_.notes.clear();
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(44, I32(0) + I32(0) + U16(701) + B(1) + U16(701) + B(1) + U16(703) + B(1) + U16(700) + B(1));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"获得奖励金: 0", "获得: OreX1个", "获得: OreX1个"}));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
}

// The notes of one contest reward arrive at one instant, whatever the number of its
// entries: the real message log's queue keeps the newest behind the running one, and the
// notices it drops are counted, not logged while the record is read (a clock read per note
// would have passed the 10 s between two drop lines within the record).
TEST_F(RewardServiceTest, AContestRewardsNotesAllArriveAtOneTick) {
    GameTickScope tickScope;
    SteppingClock clock;
    platform::ScopedClock useClock{clock};
    SetElapsedStart();
    Tqo_NoteForm log;
    ScopedGlobal<Tqo_NoteForm*> logScope{NoteForm(), &log};
    client_.Context().messageLog.Own(std::make_unique<NoteFormLogService>());
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view l) {
        if (l.find("notices dropped") != std::string_view::npos) lines.emplace_back(l);
    });

    const auto reward = [&](std::size_t entries) {
        ByteString p = I32(7) + I32(8);
        for (std::size_t i = 0; i < entries; ++i) p += U16(i % 3 == 2 ? 701 : 700) + B(static_cast<uint8_t>(1 + i % 2));
        const uint64_t before = clock.reads;
        Send(44, p);
        return clock.reads - before;
    };
    const uint64_t fewReads = reward(3);
    log.Notes.clear();
    log.DroppedNotes = {};
    const std::size_t entries = 15000;
    EXPECT_EQ(reward(entries), fewReads) << "the clock is read once a record, not once a note";
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_EQ(log.Notes.size(), kNoticeQueueLimit);
    EXPECT_EQ(log.Notes.front().text, "获得奖励金: 7");
    EXPECT_EQ(log.Notes.back().text, "获得: OreX2个");  // entry 14,999
    EXPECT_EQ(log.Notes[kNoticeQueueLimit - 2].text, "获得: HerbX1个");
    EXPECT_EQ(log.DroppedNotes.count, entries + 2 - kNoticeQueueLimit);
}

TEST_F(RewardServiceTest, CardMarketInlayAndGushWindows) {
    std::vector<NpcWindowCall> calls;
    NpcWindows().Register("Tuvo_MonthCard_info_type",
                          {[] { return false; }, [&calls](const NpcWindowCall& c) { calls.push_back(c); }});
    // The inlay result goes to the inlay window only while it exists; the gush items make
    // their pool.
    std::vector<NpcWindowCall> inlay, gush;
    NpcWindows().Register("TLix_Inlay", {[] { return false; }, [&inlay](const NpcWindowCall& c) { inlay.push_back(c); }});
    NpcWindows().Register("TLix_GushItemMrg", {[] { return false; }, [&gush](const NpcWindowCall& c) { gush.push_back(c); }});
    Send(210, B({1, 2}));
    EXPECT_TRUE(inlay.empty());
    NpcWindows().Register("TLix_Inlay", {[] { return true; }, [&inlay](const NpcWindowCall& c) { inlay.push_back(c); }});
    Send(210, B({1, 2}));
    Send(211, "abc");
    NpcWindows().Unregister("TLix_Inlay");
    NpcWindows().Unregister("TLix_GushItemMrg");
    ASSERT_EQ(inlay.size(), 1u);
    EXPECT_EQ(inlay[0].values, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(gush.size(), 1u);
    EXPECT_EQ(gush[0].values, (std::vector<int32_t>{2}));
    EXPECT_EQ(gush[0].text, ByteString("abc"));

    const ByteString card = I32(1) + U16(2) + U16(3) + I32(4) + U16(5) + U16(6) + U16(7) + B(8) + B(4) + "Card" +
                            ByteString(12, '\0') + B(9);
    Send(105, card + card + "xyz");  // a ragged end is no record
    NpcWindows().Unregister("Tuvo_MonthCard_info_type");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].lines, (std::vector<ByteString>{"Card", "Card"}));
    EXPECT_EQ(calls[0].values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RewardServiceTest, StoredValuesRestrictedModeAndInlayRecords) {
    StoredValues() = ServerStoredValues{};
    Send(59, U16(128));
    Send(192, U16(126));
    Send(94, U16(23045) + U16(7) + B(3));
    Send(150, I32(11) + B(2) + I32(22));
    Send(186, B({1, 2}) + ByteString(4, 'x'));  // cut short: completed with zeros
    const ServerStoredValues& v = StoredValues();
    EXPECT_EQ(v.Word128, 128);
    EXPECT_EQ(v.Word126, 126);
    EXPECT_EQ(v.RingItem, 23045);
    EXPECT_EQ(v.RingWord, 7);
    EXPECT_EQ(v.RingByte, 3);
    EXPECT_EQ(v.Value150A, 11);
    EXPECT_EQ(v.Byte150, 2);
    EXPECT_EQ(v.Value150B, 22);
    EXPECT_EQ(v.StageRecords[1], 2);
    EXPECT_EQ(v.StageRecords[5], 'x');
    EXPECT_EQ(v.StageRecords[47], 0);
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(94, U16(1) + U16(2));       // the byte is missing
    Send(150, I32(-1) + B(0) + I32(0));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 2);
    EXPECT_EQ(v.RingItem, 23045);

    {
        ScopedGlobal<Tqo_Commute*> commute{Commute(), &capture_.comm};
        Send(195, {});
    }
    EXPECT_EQ(capture_.comm.EventModeFlag, 1);

    // Head marks 1 and 3 of a visible character; an id not in view is skipped.
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_Man& man = *men.GetMan(men.AddMan(7));
    Send(109, I32(7) + B(3) + I32(8) + B(4));
    Send(188, I32(7) + B(5));
    EXPECT_EQ(man.Extras->CompanionKind, 3);
    EXPECT_EQ(man.Extras->SideCompanionKind, 0);
    EXPECT_EQ(man.Extras->HeadIconKind, 5);

    // A listed key is replaced in place; a new key is appended.
    const uint16_t before = InlayStoneCount();
    auto record = [](uint16_t key, uint8_t first) { return U16(key) + B(first) + ByteString(44, '\0'); };
    Send(209, record(40001, 1) + record(40002, 2));
    Send(209, record(40001, 9) + "abc");
    EXPECT_EQ(InlayStoneCount(), before + 2);
    EXPECT_EQ(InlayStoneList()[static_cast<std::size_t>(FindInlayStoneRecord(40001) - 1)].Data[0], 9);
    InlayStoneCount() = before;
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(RewardServiceTest, TheFixedActionRequestGoesOutOnlyOutsideABattle) {
    ScopedGlobal<TJq*> jq{Jq(), nullptr};
    Send(115, {});
    const std::vector<ByteString> sent = capture_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    // Target 0; request kind 1, option A 1, option B 0, place kind 3, side flags 0 and 1;
    // place value 17503, seed 0; the two words 0; then sequence and check byte.
    EXPECT_EQ(sent[0].substr(0, 23), B(48) + I32(0) + B({1, 1, 0, 3, 0, 1}) + I32(17503) + I32(0) + U16(0) + U16(0));

    client_.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    ASSERT_NE(client_.Context().Battle().FightRecord(), nullptr);
    Send(115, {});
    client_.Context().Battle().FreeBattle();
    EXPECT_TRUE(capture_.Drain().empty());
}

TEST_F(RewardServiceTest, PlayerTitlesLandOnKnownPlayersOnly) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    players.AddPlayer(20);
    players.AddPlayer(21);
    auto title = [](int32_t id, uint8_t length, const ByteString& text) {
        ByteString field = B(length) + text;
        field.resize(16, '\0');
        return I32(id) + field;
    };
    const PlayerTitleTexts& titles = PlayerTitles();
    // A length above 15 keeps 15 bytes; an unknown id is skipped.
    Send(193, title(20, 4, "Hero") + title(99, 3, "Nob") + title(21, 200, "ABCDEFGHIJKLMNO"));
    EXPECT_EQ(titles.ById.at(20), ByteString("Hero"));
    EXPECT_EQ(titles.ById.at(21), ByteString("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(titles.ById.count(99), 0u);
    EXPECT_EQ(titles.Last, ByteString("ABCDEFGHIJKLMNO"));
    // A record cut short is completed with zero bytes: "Sa" of three announced bytes.
    Send(193, I32(20) + B(3) + "Sa");
    EXPECT_EQ(titles.ById.at(20), ByteString("Sa") + ByteString(1, '\0'));
    EXPECT_EQ(titles.Last, titles.ById.at(20));
}

}  // namespace
}  // namespace qc::test
