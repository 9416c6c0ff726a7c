// The organisation commands of tab 5: each command's refusals and the bytes it sends, the
// one time stamp that the rules view, the member and officer views, the news and the
// headquarters layout share, and the answers of the war, alliance, mail and recall
// questions.
#include <gtest/gtest.h>

#include <memory>

#include "base/globals.h"
#include "core/stage_session.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_cursor.h"
#include "windows/command_gates.h"
#include "windows/commands_org.h"
#include "world/own_status.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Runs the organisation and sect commands against one small world: the own character 5000 is an
// officer of organisation 12, and the role, organisation table, session and cursor are globals
// pointed at the fixture's objects. Commands go through the runner table, while the answers to
// dialogs are called directly as functions with the OK flag and the typed text. A test changes
// rank, fame, map or clock, runs a command and then empties the note log and the sent capture.
// Time matters throughout, because several commands share one stamp; the clock has to be moved on
// before a command is expected to run again.
constexpr int32_t kOwnId = 5000;
constexpr int16_t kOwnOrg = 12;

// Reports a question as opened without answering it. The texts pile up in order, but only the
// callback of the latest question is kept, so a test has to call it before another question is
// asked.
struct RecordedQuestions final : QuestionService {
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
};

class OrgCommandTest : public WorldTest {
protected:
    OrgCommandTest() {
        context.messageLog.Set(&log);
        context.questions.Set(&questions);
        RegisterOrgCommands(families);
        MakeOwn(kOwnId, 3000, 400, 300);
        role.SetOrgId(static_cast<uint16_t>(kOwnOrg));
        role.Attr61 = 500;
        Tqo_Organization* org = gangs.FindOrAdd(kOwnOrg);
        org->Name = "青龙帮";
        // This state is global, so the request mark and the stored sect member of an earlier test
        // have to be wiped here.
        OrgCommands() = {};
        session.ServerClockValue = 10000;
        SetRank(1);
    }
    // Replaces the whole officer list, so at most one place is filled. Rank 0 or below leaves the
    // list empty: the character is then a plain member, as long as the role still carries the
    // organisation id. The organisation must already be in the table.
    void SetRank(int32_t rank) {
        Tqo_Organization* org = gangs.Find(kOwnOrg);
        org->Officers = {};
        if (rank > 0) org->Officers[0] = {kOwnId, rank};
    }
    void Run(int32_t id) {
        const CommandRunner run = families.RunnerOf(id);
        ASSERT_NE(run, nullptr) << id;
        run(context, id);
    }
    // Hands the notes over and leaves the log empty, so the next check starts fresh.
    std::vector<ByteString> Notes() { return std::exchange(log.notes, {}); }

    CommandFamilies families;
    NoteRecorder log;
    RecordedQuestions questions;
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
    StageSession session;
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), &session};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    // The own status is a plain global without a scope object: it is copied here when the fixture
    // is built and written back by the destructor.
    OwnStatusValues savedStatus = OwnStatus();
    ~OrgCommandTest() override { OwnStatus() = savedStatus; }
};

// Rows with the same id walk down one command's checks. For 5001 a leader is told he has already
// founded one, fame 149 fails where 150 passes, and a recommendation of 27 lacks 30 - 27 = 3. For
// 5017 a counter of 9599 is too low, while 9600 passes the time check and reaches the refusal for
// leaders; 9600 for 200 hours makes 48 counts an hour.
TEST_F(OrgCommandTest, RefusalsSayWhyInTheirOrderAndSendNothing) {
    struct Case {
        int32_t id;
        int32_t rank;      // -1: no officer place
        bool member;
        uint32_t fame;
        uint8_t recommended;
        int32_t online;    // the online-time counter
        int32_t sceneMode;
        const char* note;  // null: silent
    } cases[] = {
        {5000, 1, true, 19, 0, 10000, 0, "名声要20以上才能推举"},
        {5001, 1, true, 500, 30, 10000, 0, "你已经创立过"},
        {5001, -1, true, 149, 30, 10000, 0, "名声要150以上"},
        {5001, -1, true, 150, 27, 10000, 0, "举荐值尚少3"},
        {5002, 2, true, 500, 0, 10000, 0, "第一位阶才能订立"},
        {5003, 2, true, 500, 0, 10000, 0, "组织位阶是帮主才能让位"},
        {5004, 2, true, 500, 0, 10000, 0, "非帮主"},
        {5007, 3, true, 500, 0, 10000, 0, "非帮主"},
        {5009, 2, true, 500, 0, 10000, 0, "第一位阶才能指定"},
        {5010, 4, true, 500, 0, 10000, 0, "第一位阶才能领钱"},
        {5012, 2, true, 500, 0, 10000, 0, "第一位阶才能赠与封号"},
        {5013, -1, true, 500, 0, 10000, 0, "无权招收帮众"},
        {5014, -1, true, 500, 0, 10000, 0, "无权开除帮众"},
        {5015, -1, false, 500, 0, 10000, 0, "你不是组织成员"},
        {5016, 1, true, 500, 0, 10000, 0, "帮主不能脱离组织"},
        {5016, -1, false, 500, 0, 10000, 0, "你未加入组织"},
        {5017, 2, true, 500, 0, 9599, 0, "上线时间未满200小时..."},
        {5017, 1, true, 500, 0, 9600, 0, "帮主无罢免权"},
        {5018, -1, false, 500, 0, 10000, 0, "你未加入组织"},
        {5020, -1, true, 500, 0, 10000, 0, "你在组织里的位阶不够,无法使用此指令"},
        {5020, -1, false, 500, 0, 10000, 0, "你不属于任何组织,无法使用此功能"},
        {5024, 3, true, 500, 0, 10000, 6, "二阶以上才能布置"},
        {5024, 2, true, 500, 0, 10000, 0, "必须在总坛内才可布置"},
        {5025, 1, true, 500, 0, 10000, 0, "在总坛内才能查询"},
        {5026, 2, true, 500, 0, 10000, 0, "非帮主无法使用此指令"},
        {5027, -1, false, 500, 0, 10000, 0, "你不属于任何组织,无法使用此功能"},
    };
    // The clock moves once, before the loop, so the rows run at the same moment; a refusal in one
    // row must not silence the next row.
    At(now + 10000);  // past every gap of the time stamp
    for (const Case& c : cases) {
        SetRank(c.rank);
        role.SetOrgId(c.member ? static_cast<uint16_t>(kOwnOrg) : 0);
        role.Attr61 = c.fame;
        OwnStatus().RecommendValue = c.recommended;
        session.ServerClockValue = c.online;
        scene.mode = c.sceneMode;
        Run(c.id);
        EXPECT_EQ(Notes(), c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.id;
        EXPECT_TRUE(sent.Drain().empty()) << c.id;
    }
    EXPECT_FALSE(cursor.ActionMode);
}

TEST_F(OrgCommandTest, RequestsSendTheirBytes) {
    struct Case {
        int32_t id;
        int32_t rank;
        uint16_t map;
        std::vector<ByteString> sent;
    } cases[] = {
        {5002, 1, 3000, {ByteString("\x24\x05\x02", 3), ByteString("\x51\x03", 2)}},
        {5016, -1, 3000, {ByteString("\x51\x01", 2)}},
        {5018, -1, 3000, {ByteString("\x52\x02", 2)}},
        {5019, -1, 3000, {ByteString("\x51\x04", 2)}},
        {5020, 4, 3000, {ByteString("\x4f\x07", 2)}},
        {5021, -1, 3000, {ByteString("\x24\x05\x01", 3), ByteString("\x51\x02", 2)}},
        {5022, -1, 3000, {ByteString("\x8c", 1)}},
        {5023, -1, 3000, {ByteString("\x93\x01", 2)}},
        {5025, -1, 9612, {ByteString("\x93\x06\x8c\x25", 4)}},
        {5024, 1, 9606, {ByteString("\x93\x04\x86\x25", 4)}},
    };
    for (const Case& c : cases) {
        // Without this step the shared stamp of the previous row would swallow the request.
        At(now + 10000);
        SetRank(c.rank);
        scene.mode = c.id == 5024 ? 6 : 0;
        // The two headquarters requests carry this map id in two bytes, low byte first: 9612 is
        // 0x258C and goes out as 8C 25, 9606 is 0x2586 and goes out as 86 25.
        men->OwnAvatar()->MapId = c.map;
        Run(c.id);
        EXPECT_EQ(sent.Drain(), c.sent) << c.id;
        EXPECT_TRUE(Notes().empty()) << c.id;
    }
}

TEST_F(OrgCommandTest, TheRequestsShareOneTimeStamp) {
    // After the rules view the views and the news wait 1,000 ms, the layout 2,001 ms and
    // the rules view itself 5,000 ms.
    scene.mode = 6;
    struct Case {
        int32_t id;
        uint32_t waits;  // the first gap after the stamp at which it runs
    } cases[] = {{5019, 1000}, {5021, 1000}, {5022, 1000}, {5024, 2001}, {5002, 5000}};
    // A row sets the stamp with 5002, tries its command one millisecond early and again on time.
    // For 5024 that means silence at 2,000 ms and a run at 2,001 ms. The early try must leave the
    // stamp alone, or the second try, 1 ms later, would be blocked too.
    for (const Case& c : cases) {
        At(now + 10000);
        Run(5002);
        ASSERT_EQ(sent.Drain().size(), 2u);
        const uint32_t stamp = now;
        At(stamp + c.waits - 1);
        Run(c.id);
        EXPECT_TRUE(sent.Drain().empty()) << c.id;
        EXPECT_FALSE(cursor.ActionMode) << c.id;
        At(stamp + c.waits);
        Run(c.id);
        // The layout shows that it ran by its cursor: the character stands on map 3000 here, where
        // it sends nothing.
        const bool ran = !sent.Drain().empty() || cursor.ActionMode;
        EXPECT_TRUE(ran) << c.id;
        // Cleared so that the next row's early try can be checked for an unarmed cursor.
        cursor.ActionMode = false;
    }
    // The layout arms the headquarters cursor; off a headquarters map it asks for nothing.
    Notes();
    At(now + 10000);
    men->OwnAvatar()->MapId = 3000;
    Run(5024);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"在总坛内才能布置"});
    EXPECT_TRUE(sent.Drain().empty());
    // The refusal takes the stamp as well: asked again at once, nothing happens.
    Run(5024);
    EXPECT_TRUE(Notes().empty());
    At(now + 10000);
    men->OwnAvatar()->MapId = 9606;
    Run(5024);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_EQ(cursor.CursorNumber, 65);
    EXPECT_TRUE(Notes().empty());
}

// The kinds are 1 for war, 2 for help and 3 for peace. Blanks around the name are ignored when it
// is checked, so the own name is recognised in spite of them and a name of blanks counts as empty.
// Refused and cancelled answers leave the mark at 0; the accepted request sets it to 1.
TEST_F(OrgCommandTest, WarHelpAndPeaceAnswersCheckTheNameAndSetTheMark) {
    struct Case {
        int32_t kind;
        const char* name;
        const char* note;
    } cases[] = {
        {1, "   ", "组织名字不能空白"}, {1, " 青龙帮 ", "不能跟自己宣战"},
        {2, "青龙帮", "不能跟自己求援"},  {3, "青龙帮", "不能跟自己谈和"},
    };
    for (const Case& c : cases) {
        OrgWarFamilyAnswer(context, c.kind, true, c.name);
        EXPECT_EQ(Notes(), std::vector<ByteString>{c.note}) << c.kind << c.name;
    }
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(OrgCommands().RequestMark, 0);
    OrgWarFamilyAnswer(context, 2, false, "白虎帮");
    EXPECT_TRUE(sent.Drain().empty());
    // The name goes out as typed.
    OrgWarFamilyAnswer(context, 2, true, " 白虎帮");
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x88\x02 白虎帮")});
    EXPECT_EQ(OrgCommands().RequestMark, 1);
}

// The single drain at the end covers all five calls: exactly two messages, 04 for the proposal and
// 05 for the ending, show that the refused names sent nothing.
TEST_F(OrgCommandTest, AllianceAnswersRefuseAnEmptyOrOwnName) {
    ProposeAllianceAnswer(context, true, "");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"组织名字不能空白"});
    ProposeAllianceAnswer(context, true, "青龙帮");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"不能跟自己结盟"});
    ProposeAllianceAnswer(context, true, "白虎帮");
    // Ending an alliance with the own organisation does nothing at all.
    EndAllianceAnswer(context, true, "青龙帮");
    EXPECT_TRUE(Notes().empty());
    EndAllianceAnswer(context, true, "白虎帮");
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{ByteString("\x88\x04白虎帮"), ByteString("\x88\x05白虎帮")}));
}

TEST_F(OrgCommandTest, MailAndRecallAskFirstAndSendOnOk) {
    At(now + 10000);
    Run(5011);
    // The recall needs an officer who is not the leader; with rank 1 the command would be refused
    // before it asks.
    SetRank(2);
    Run(5017);
    ASSERT_EQ(questions.asked.size(), 2u);
    EXPECT_EQ(questions.asked[1], ByteString("你确定要罢免帮主？"));
    EXPECT_TRUE(Notes().empty());
    MailAllMembersAnswer(context, false);
    RecallLeaderAnswer(context, false);
    EXPECT_TRUE(sent.Drain().empty());
    MailAllMembersAnswer(context, true);
    RecallLeaderAnswer(context, true);
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{ByteString("\x54", 1), ByteString("\x52\x01", 2)}));
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(OrgCommandTest, SectMemberAnswersCheckTheDirectoryAndTheSect) {
    constexpr uint16_t kOwnSect = 7;
    role.SetFactionId(kOwnSect);
    // Adds the player to the directory if needed, then sets name and sect. The checks below look a
    // typed name up among these entries.
    const auto member = [&](int32_t id, const ByteString& name, uint16_t sect) {
        Tqo_Player* p = players->GetPlayer(players->IndexOrAdd(id));
        p->SetName(name);
        p->FactionId = sect;
    };
    member(kOwnId, "Me", kOwnSect);
    member(20, "Ann", kOwnSect);
    member(21, "Bo", 9);
    member(31, "Teacher", kOwnSect);
    own.master = 31;
    const ByteString warn("\xA1\x1A", 2), cancel("\xA1\x1E", 2);
    struct Case {
        int32_t command;
        bool ok;
        ByteString name;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
        std::vector<ByteString> asked;
    };
    // The commands differ in what they check. A warning (1) accepts a name that is not in the
    // directory, but refuses a known player of another sect, oneself and the own teacher.
    // Cancelling it (2) goes through even for Bo of sect 9. Giving a title (3) and handing over
    // (4) need a member who is online and of the own sect, and the hand-over asks before it sends.
    const std::vector<Case> cases{
        // Warning: an offline member is warned by the typed name, cut to 16 bytes.
        {1, true, "Nobody-online-here-x", {}, {warn + "Nobody-online-he"}, {}},
        {1, true, "Bo", {"此人非本门派"}, {}, {}},
        {1, true, "Me", {"掌门不能警告自己"}, {}, {}},
        {1, true, "Teacher", {"不能警告自己的师父"}, {}, {}},
        {1, true, "Ann", {}, {warn + "Ann"}, {}},
        {1, false, "Ann", {}, {}, {}},
        {2, true, "Bo", {}, {cancel + "Bo"}, {}},
        {3, true, "Nobody", {"此人不在线上"}, {}, {}},
        {3, true, "Bo", {"此人非本门派"}, {}, {}},
        {4, true, "Nobody", {"此人不在线上"}, {}, {}},
        {4, true, "Bo", {"此人非本门派"}, {}, {}},
        {4, true, "Ann", {}, {}, {"确定要把掌门的位置让给Ann(会扣名声喔)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.name);
        // The recorder keeps adding texts, so they are cleared for each row.
        questions.asked.clear();
        SectMemberListAnswer(context, c.command, c.ok, c.name);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(sent.Drain(), c.sent);
        EXPECT_EQ(questions.asked, c.asked);
    }
    // The hand-over question's OK sends the stored member's id; Cancel sends nothing.
    questions.answer(false, 0);
    EXPECT_TRUE(sent.Drain().empty());
    questions.answer(true, 0);
    // The callback still belongs to the last row, the only one that asked. Ann's id 20 is 0x14,
    // sent as four bytes, low byte first.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\xA1\x06\x14\x00\x00\x00", 6)});
    // A title goes to the member the name answer stored.
    SectMemberListAnswer(context, 3, true, "Ann");
    EXPECT_EQ(OrgCommands().SectMemberId, 20);
    // The title text comes without a name, so the receiver is the id stored just before; an empty
    // title is dropped.
    GiveSectTitleText(context, true, "");
    EXPECT_TRUE(sent.Drain().empty());
    GiveSectTitleText(context, true, "Hero");
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\xA1\x0D\x14\x00\x00\x00" "Hero", 10)});
}

}  // namespace
}  // namespace qc::test
