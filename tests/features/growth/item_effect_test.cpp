// The notice and item-effect group (code 93): timed effects and their notes, use
// refusals, move refusals, the daily login and the free-PK agreement, numbered notices,
// the kill board, the duel invitation and the top-up results, read with the shared
// reader (missing fields read as 0 or empty).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "engine/util/stopwatch.h"
#include "features/events/event_fixture.h"
#include "features/growth/day_login.h"
#include "features/growth/item_effect_handler.h"
#include "features/growth/notice_table.h"
#include "support/effect_table_writer.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "core/main_window_link.h"

namespace qc::test {
namespace {

// One item of the item table with a name, for the test's life.
class EffectTestItem {
public:
    // Saves the slot's record in the initializer list and the id's index entry before overwriting
    // either. Only the id and the name are changed, so other fields keep whatever the slot held.
    // Pointing the index at the slot makes a lookup by id find this item.
    EffectTestItem(uint16_t slot, uint16_t id, const char* name) : slot_(slot), id_(id), saved_(ItemTable()[slot]) {
        savedIndex_ = ItemIdIndex()[id];
        ItemTable()[slot].Id = id;
        ItemTable()[slot].Name.Set(name);
        ItemIdIndex()[id] = slot;
    }
    // Puts back both the record and the index entry, so later tests see the table as it was.
    ~EffectTestItem() {
        ItemTable()[slot_] = saved_;
        ItemIdIndex()[id_] = savedIndex_;
    }

private:
    uint16_t slot_, id_;
    ItemRd saved_;
    uint16_t savedIndex_ = 0;
};

// Writes the low 32 bits first, then the high ones. For 3723000 the second half is 0.
ByteString EvI64(int64_t v) { return EvI32(v & 0xFFFFFFFF) + EvI32(v >> 32); }
// The 16-bit length counts bytes, not characters. An empty string is just a length of 0.
ByteString EvStr(const ByteString& s) { return EvI16(static_cast<int64_t>(s.size())) + s; }

class ItemEffectTest : public EventTest {
protected:
    // The ScopedGlobal members have already saved the old pointers and set them to null, and this
    // body then points them at the fixture's own objects. The table holds a single effect, 501,
    // shown as Heal with the start text Start501, so any other effect id tests the case without a
    // record.
    ItemEffectTest() {
        effects.LoadFromBytes(BuildEffectTable({{501, 0, "n501", "Heal", "Start501", {}}}));
        EffectTable() = &effects;
        EffectManager() = &manager;
        PkAgreementAsked() = false;
        MessageForm() = nullptr;
        // The effect manager's online-time notes go to the message log, as the log's
        // window installs them.
        EffectNoteSink = [](const ByteString& t) { Context().MessageLog().AddNote(t, 0); };
    }
    ~ItemEffectTest() override {
        PkAgreementAsked() = false;
        EffectNoteSink = savedSink;
    }
    // This initializer runs before the constructor body, so it captures the previous sink before
    // the body installs its own. The destructor puts it back.
    void (*savedSink)(const ByteString&) = EffectNoteSink;
    TEffectTBManager effects;
    TEffectManager manager;
    // Declared after the table and the manager, so the globals are restored before those objects
    // are destroyed.
    ScopedGlobal<TEffectTBManager*> tableScope{EffectTable(), nullptr};
    ScopedGlobal<TEffectManager*> managerScope{EffectManager(), nullptr};
    ScopedGlobal<Tqo_MessageForm*> boxScope{MessageForm(), nullptr};
    // The free-PK question's dialog, as the running client makes it on first use.
    Tqo_OKCancelForm_Big pkDialog;
    ScopedGlobal<Tqo_OKCancelForm_Big*> pkDialogScope{OKCancelForm_Big(), &pkDialog};
};

// One 25-byte entry: id, flag, remaining time in milliseconds, and three more numbers that these
// tests do not check.
ByteString TimedEntry(int32_t id, uint8_t flag, int64_t ms) { return EvI32(id) + EvB(flag) + EvI64(ms) + EvI32(1) + EvI32(2) + EvI32(3); }

TEST_F(ItemEffectTest, TimedEffectsAddedAndRemovedWriteTheirNotes) {
    // After the two leading 2s come the mode and the entry count. Mode 2 adds effects and reports
    // the time left: 3723000 ms is 1 hour, 2 minutes and 3 seconds.
    Send(93, EvB(2) + EvB(2) + EvB(2) + EvB(3) + TimedEntry(501, 0, 3723000) + TimedEntry(501, 2, 5000) +
                 TimedEntry(999, 0, 1000));
    ASSERT_EQ(log.notes.size(), 2u);
    EXPECT_EQ(log.notes[0], ByteString("Start501,剩余时间为") + FormatDurationFull(3723000, false));
    EXPECT_EQ(log.notes[1], ByteString("效果添加成功"));  // flag 2 was silent; 999 has no record
    EXPECT_NE(manager.FindById(501), nullptr);
    // An effect without a table record is still kept by the manager and only gets the general
    // note.
    EXPECT_NE(manager.FindById(999), nullptr);
    log.notes.clear();
    // Mode 1 with no time left writes the start text alone.
    Send(93, EvB(2) + EvB(2) + EvB(1) + EvB(1) + TimedEntry(501, 0, 0));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Start501"}));
    log.notes.clear();
    // Mode 3 carries bare ids instead of full entries. Id 0 is passed over without a note, 501 is
    // named in its note, and 999 has no name to put in front of the text.
    Send(93, EvB(2) + EvB(2) + EvB(3) + EvB(3) + EvI32(0) + EvI32(501) + EvI32(999));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Heal效果到达使用时间", "效果到达使用时间"}));
    EXPECT_EQ(manager.FindById(501), nullptr);
    // Another mode reads its count and does nothing.
    log.notes.clear();
    Send(93, EvB(2) + EvB(2) + EvB(7) + EvB(1) + TimedEntry(501, 0, 0));
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(ItemEffectTest, FiftyOneEffectsKeepFiftyAndStillNote) {
    ByteString p = EvB(2) + EvB(2) + EvB(1) + EvB(51);
    // Ids 1000 to 1050 make 51 entries. The last finds the manager full and is not stored, but its
    // note is written all the same.
    for (int id = 1000; id < 1051; ++id) p += TimedEntry(id, 0, 1000);
    Send(93, p);
    EXPECT_EQ(log.notes.size(), 51u);
    EXPECT_EQ(manager.GetCount(), 50);
    EXPECT_EQ(manager.FindById(1050), nullptr);
}

TEST_F(ItemEffectTest, UseRefusalsTakeTheLowByteAsASignedByte) {
    EffectTestItem item(3, 40001, "Pill");
    struct Case {
        int word;
        int32_t effect, item;
        const char* note;  // "" none
    };
    // The low byte picks the case as a signed number: 0xFF is -1, 0xFE is -2, 0xFD is -3 and 0x80
    // is -128. So 0x01FF and 0x00FF are the same refusal. For 0x1B and 0x1C the last field holds
    // hours instead of an item id, which is why 3 and 5 appear in the texts.
    const Case cases[] = {
        {0x01FF, 0, 40001, "[Pill]已使用"}, {0x00FF, 501, 0, "[Heal]已使用"}, {0x00FF, 777, 0, "无法使用"},
        {0x00FF, 0, 0, ""},                 {0x00FE, 0, 40001, "[Pill]使用期间，无法自修"},
        {0x0080, 0, 40001, "Pill无法使用"}, {0x00FD, 501, 0, "Heal效果添加失败"}, {0x00FD, 9, 0, "效果添加失败"},
        {0x011B, 0, 3, "上线时间不足，需要3小时"}, {0x001B, 0, 0, "上线时间不足"}, {0x001C, 0, 5, "上线时间高于5小时,不可使用"},
        {0x0005, 0, 0, ""},
    };
    for (const Case& c : cases) {
        log.notes.clear();
        Send(93, EvB(2) + EvB(3) + EvI16(c.word) + EvI32(c.effect) + EvI32(c.item));
        // Reads the first note only if there is one, so rows expecting no note compare with an
        // empty string.
        EXPECT_EQ(log.notes.empty() ? ByteString() : log.notes[0], ByteString(c.note)) << std::hex << c.word;
    }
    // An item id above 65,535 is a range error.
    const uint64_t dropped = Dropped();
    // Item ids have 16 bits, so 70000 cannot be looked up. The error is caught and shows up as one
    // more dropped message.
    Send(93, EvB(2) + EvB(3) + EvI16(0xFF) + EvI32(0) + EvI32(70000));
    EXPECT_EQ(Dropped(), dropped + 1);
}

TEST_F(ItemEffectTest, AddResultsStateBitsAndMoveRefusals) {
    EffectTestItem item(3, 40001, "Pill");
    // These five results bring only three notes, so some of them are silent. Results 4 and 5
    // follow separately because they use the id, first as an effect (501 gives Heal) and then as
    // an item (40001 gives Pill).
    for (int r : {0, 1, 2, 3, 6}) Send(93, EvB(2) + EvB(1) + EvB(r) + EvI32(0));
    Send(93, EvB(2) + EvB(1) + EvB(4) + EvI32(501));
    Send(93, EvB(2) + EvB(1) + EvB(5) + EvI32(40001));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"效果添加失败", "条件不足,无法添加效果", "效果添加失败", "Heal效果内无法使用",
                                                  "<Pill>物品已使用"}));
    log.notes.clear();
    // Indexed by the reason code, with empty text where no note is expected. Reasons 11 to 14
    // repeat 3 to 6 for a teammate instead of the player.
    const char* const moves[16] = {"", "", "移动失败", "战斗中，不能移动", "运镖中，不能移动", "坐船中，不能移动",
                                   "搭车中，不能移动", "", "", "", "不是队长，不能移动", "队友在战斗中，不能移动",
                                   "队友在运镖中，不能移动", "队友在坐船中，不能移动", "队友在搭车中，不能移动",
                                   "监狱中，不能移动"};
    // Runs one past the table on purpose: reason 16 is unknown and must write nothing. The
    // condition below keeps it from being used as an index.
    for (int reason = 0; reason < 17; ++reason) {
        log.notes.clear();
        Send(93, EvB(3) + EvB(2) + EvB(reason));
        const ByteString want = reason < 16 ? moves[reason] : "";
        EXPECT_EQ(log.notes.empty() ? ByteString() : log.notes[0], want) << reason;
    }
}

// Refusing the free-PK agreement closes the window the normal way (its close operation,
// which saves the settings), never by ending the process on the spot; agreeing does
// nothing; the question comes once a run.
TEST_F(ItemEffectTest, RefusingThePkAgreementClosesTheNormalWay) {
    // Takes the place of the fixture's dialog for this test, so Ok and Cancel can be pressed on it
    // directly.
    Tqo_OKCancelForm_Big big;
    ScopedGlobal<Tqo_OKCancelForm_Big*> bigScope{OKCancelForm_Big(), &big};
    int closes = 0;
    // Swaps the main window's close operation for a counter, so a refusal can be observed without
    // closing anything. Both globals get their old values back at the end.
    ScopedGlobal<std::function<void()>> onClose{MainWindowLink().OnClose, [&closes] { ++closes; }};
    ScopedGlobal<uint8_t> requested{MainWindowLink().CloseRequested, 0};
    AskPkAgreement();
    big.Ok();
    EXPECT_EQ(closes, 0);
    // Clearing the flag allows a second question. Without it the next call would ask nothing, and
    // Cancel would have no question to answer.
    PkAgreementAsked() = false;
    AskPkAgreement();
    big.Cancel();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(MainWindowLink().CloseRequested, 1);
    AskPkAgreement();  // asked already: no question to answer
    // The count stays at 1, so an answer is used up once given and the earlier refusal does not
    // fire again.
    big.Cancel();
    EXPECT_EQ(closes, 1);
}

TEST_F(ItemEffectTest, DailyLoginIsOfferedOnceAndThePkAgreementAskedOnce) {
    // The message holds the login word and the last claim day, each in 16 bits.
    Send(93, EvB(4) + EvB(1) + EvI16(0x0003) + EvI16(120));
    EXPECT_EQ(role.DailyLoginWord, 3);
    EXPECT_EQ(role.LastClaimDay, 120);
    EXPECT_TRUE(role.DailyLoginShown);
    EXPECT_TRUE(PkAgreementAsked());
    // The unclaimed streak opens the daily-login window, once after entering the game.
    ASSERT_NE(Day_Login(), nullptr);
    TDay_Login* first = Day_Login();
    Send(93, EvB(4) + EvB(1) + EvI16(0x0004) + EvI16(121));
    // A second message while the window is open must not build another one, so the pointer stays
    // the same.
    EXPECT_EQ(Day_Login(), first);
    Day_Login()->Close();
    // Once the window has been closed, a later message still updates the role's login word but
    // does not open it again.
    Send(93, EvB(4) + EvB(1) + EvI16(0x0104) + EvI16(121));
    EXPECT_EQ(Day_Login(), nullptr);
    EXPECT_EQ(role.DailyLoginWord, 0x0104);
    Send(93, EvB(4) + EvB(2) + EvB(0));
    Send(93, EvB(4) + EvB(2) + EvB(1));
    Send(93, EvB(4) + EvB(2) + EvB(2));
    Send(93, EvB(1) + EvB(2));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"领取每日奖励成功", "领取每日奖励失败", "还未到刷新时间"}));
}

TEST_F(ItemEffectTest, NumberedNotices) {
    // The table must be filled before any notice is sent. Expected texts are read from it too, so
    // the test checks which notice is chosen and not its wording.
    InitNoticeTable();
    EffectTestItem item(3, 40001, "Pill");
    Send(93, EvB(5) + EvI16(2) + EvB(0));
    // Notice 20 takes its parameter as an item id and puts that item's name before its text. For
    // 40002 no item exists, and the whole notice is left out.
    Send(93, EvB(5) + EvI16(20) + EvB(1) + EvI32(40001) + EvStr(""));
    Send(93, EvB(5) + EvI16(20) + EvB(1) + EvI32(40002) + EvStr(""));  // no item: nothing
    for (int i : {0, 15, 101, 312, 313, 9999}) Send(93, EvB(5) + EvI16(i) + EvB(0));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{GetNoticeText(2), "Pill" + GetNoticeText(20)}));
    // Five parameters fit, a sixth raises; the five stay.
    const uint64_t dropped = Dropped();
    // The parameters are numbered 1 to 6 and stored as they are read. The sixth raises only after
    // five are in place, so index 4 still holds 5.
    ByteString six = EvB(5) + EvI16(3) + EvB(6);
    for (int k = 0; k < 6; ++k) six += EvI32(k + 1) + EvStr("t");
    Send(93, six);
    EXPECT_EQ(Dropped(), dropped + 1);
    EXPECT_EQ(NoticeParams()[4].Value, 5);
    // By kind: kind 4 reads nothing further.
    log.notes.clear();
    Send(93, EvB(7) + EvB(4) + EvI16(3));
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(ItemEffectTest, KillBoardPlacesAndScores) {
    Send(93, EvB(8) + EvB(1) + EvI16(42));
    // The first 2 selects the player list and the second is the number of entries. Each entry
    // gives a place, a score and a name, and the place is used directly as the index.
    Send(93, EvB(8) + EvB(2) + EvB(2) + EvB(1) + EvI32(300) + EvStr("Ann") + EvB(5) + EvI32(65535) + EvStr("Bo"));
    // The sect list has the same shape, but ends each entry with a one-byte sect id instead of a
    // name.
    Send(93, EvB(8) + EvB(3) + EvB(1) + EvB(3) + EvI32(70) + EvB(25));
    EXPECT_EQ(EventRole().OwnKillScore, 42);
    EXPECT_EQ(EventRole().TopPlayers[1].Name, ByteString("Ann"));
    EXPECT_EQ(EventRole().TopPlayers[5].Score, 65535);
    EXPECT_EQ(EventRole().TopSects[3].SectId, 25);
    const uint64_t dropped = Dropped();
    // Place 6 is past the last player place, and a score of 65536 is one more than the highest
    // accepted. Each drops its message, and the second leaves place 2 without a name.
    Send(93, EvB(8) + EvB(2) + EvB(1) + EvB(6) + EvI32(1) + EvStr("X"));
    Send(93, EvB(8) + EvB(2) + EvB(1) + EvB(2) + EvI32(65536) + EvStr("X"));
    EXPECT_EQ(Dropped(), dropped + 2);
    EXPECT_EQ(EventRole().TopPlayers[2].Name, ByteString());
}

TEST_F(ItemEffectTest, DuelInvitationFromAnUnknownPlayerShowsNothing) {
    Send(93, EvB(10) + EvB(1) + EvI32(55) + EvB(0));
    EXPECT_FALSE(Context().StageFlags().CountdownQuestionPending);
    // Truncated messages read missing fields as 0 and end without effect.
    const uint64_t dropped = Dropped();
    // None of these strings contains a zero byte, so strlen gives their true length.
    for (const char* p : {"", "\x02", "\x02\x02", "\x05", "\x0c", "\x08\x02"}) Send(93, ByteString(p, std::strlen(p)));
    Send(93, EvB(0));
    EXPECT_EQ(Dropped(), dropped);
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(ItemEffectTest, DuelAnswerIsARefusalOnTheForbiddenMaps) {
    AnswerDuelTicketInvite(true, 77);
    // Stops the test here if nothing was sent, since the next line reads the first message.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], EvB(193) + EvB(7) + EvB(2) + EvI32(77) + EvI16(1));
}

TEST_F(ItemEffectTest, CardTopUpResultsInTheMessageBox) {
    Tqo_MessageForm box;
    MessageForm() = &box;
    // Result 0 puts both the card number and the points into the text. Result 8 below has a fixed
    // text that uses neither, and it replaces the earlier one.
    Send(93, EvB(12) + EvB(0) + EvI32(300) + EvStr("AB12"));
    EXPECT_EQ(box.Text, ByteString("卡片<AB12>充值完成！共充值了300点"));
    Send(93, EvB(12) + EvB(8) + EvI32(0) + EvStr(""));
    EXPECT_EQ(box.Text, ByteString("操作太快"));
    // The box is local and dies before the fixture restores the global, so the pointer is cleared
    // first.
    MessageForm() = nullptr;
}

}  // namespace
}  // namespace qc::test
