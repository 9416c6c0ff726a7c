// The organisation news: the table's officer places, the players' organisation ids, the
// own character's, and the notes only for players the directory holds.
#include "world/organisation_handlers.h"

#include <gtest/gtest.h>

#include "engine/util/word_filter.h"
#include "core/services/question_service.h"
#include "base/globals.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/fake_windows.h"
#include "support/sent_capture.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Plays server messages and prompt answers into the organisation code and compares the table, the
// players, the notes and the sent bytes with what is expected. Messages enter through Send and the
// dispatcher, while the prompt tests call the methods of the organisation table directly. Both
// work on one organisation, 12, and one own character, 4321, reached through globals that the
// fixture sets for its lifetime. Notes and sent messages pile up in call order within a test, so
// one comparison at the end often covers many calls, including those that must leave no trace.
struct OrgQuestions final : QuestionService {
    std::vector<ByteString> texts;
    std::vector<Answer> answers;
    // Keeps the callback without calling it, so a question stays unanswered unless a test runs the
    // stored answer.
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        answers.push_back(std::move(onAnswer));
        return true;
    }
};

constexpr int32_t kOrgOwn = 4321;
constexpr uint16_t kOrg = 12;

// Registers the handlers and puts the own character "Me" into the player directory, since notes
// take names from there. The organisation starts with a name and no officers set by the fixture;
// tests fill the places they need.
class OrganisationTest : public WorldTest {
protected:
    OrganisationTest() {
        RegisterOrganisationHandlers(context.Messages());
        context.messageLog.Set(&log);
        context.questions.Set(&questions);
        role.SetCharacterId(kOrgOwn);
        Name(kOrgOwn, "Me");
        gangs.AddGang(kOrg);
        // Points at the table's own record, so tests can set officer places directly and see what
        // the handlers change.
        org = gangs.Find(kOrg);
        org->Name = "Gang";
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    // Adds the player if the id is new and otherwise renames the existing entry, so calling it
    // again for the same id is fine.
    Tqo_Player& Name(int32_t id, const char* name) {
        Tqo_Player& p = *players->GetPlayer(players->IndexOrAdd(id));
        p.SetName(name);
        return p;
    }
    std::vector<int32_t> OfficerIds() const {
        std::vector<int32_t> ids;
        for (const auto& o : org->Officers) ids.push_back(o.Id);
        return ids;
    }
    const std::vector<ByteString>& Notes() const { return log.notes; }

    NoteRecorder log;
    OrgQuestions questions;
    SentCapture capture;
    Tqo_Role role;
    // Declared after the role it points to: members are destroyed in reverse order, so the scope
    // ends while the role still exists. The same holds for the table and its scope below.
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
    Tqo_Organization* org = nullptr;
};

ByteString RuleRecordBytes() { return ByteString("\x01\x02r1", 4); }
// The payload of message 81: player, grade, organisation, with no padding between them.
ByteString RankChanged(int32_t player, uint8_t grade, uint16_t orgId) { return I32(player) + B(grade) + U16(orgId); }

TEST_F(OrganisationTest, RankChangeEmptiesOnGradeFiveAndFillsTheFirstEmptyPlace) {
    Name(7, "Ann");
    // Places count from 1 and the array from 0. All fifteen are filled first, so the only gaps are
    // those made on the next lines.
    for (int place = 1; place <= 15; ++place) org->Officers[static_cast<size_t>(place - 1)] = {1000 + place, 2};
    org->Officers[2] = {7, 3};  // place 3
    org->Officers[3] = {};      // place 4
    org->Officers[8] = {};      // place 9
    // Another organisation than the own one: no note.
    Send(81, RankChanged(7, 5, kOrg));
    EXPECT_EQ(org->Officers[2].Id, 0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(players->Find(7)->OrgId, kOrg);
    // A player in no place goes into the first empty one (place 3 is empty now; fill it).
    org->Officers[2] = {1003, 2};
    // Places 4 and 9 are both empty; the player takes place 4 and place 9 stays free for the own
    // character's turn.
    Send(81, RankChanged(8, 4, kOrg));
    EXPECT_EQ(org->Officers[3].Id, 8);
    EXPECT_EQ(org->Officers[3].Grade, 4);
    EXPECT_EQ(org->Officers[8].Id, 0);
    // The own character's rank: its organisation is set and the note names it.
    Send(81, RankChanged(kOrgOwn, 3, kOrg));
    EXPECT_EQ(role.GetOrgId(), kOrg);
    EXPECT_EQ(org->Officers[8].Id, kOrgOwn);
    // Notes appear from here on because the own character now belongs to organisation 12. Players
    // 8 and 9 were never given a name, so the note falls back on ChosenMemberName, which is still
    // empty for 8 and "Chosen" for 9.
    Send(81, RankChanged(8, 2, kOrg));
    gangs.ChosenMemberName = "Chosen";
    Send(81, RankChanged(9, 2, kOrg));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Me在帮里的位阶改变", "在帮里的位阶改变", "Chosen在帮里的位阶改变"}));
    // An organisation the table does not know: the player's id changes, the places not.
    Send(81, RankChanged(7, 1, 99));
    EXPECT_EQ(players->Find(7)->OrgId, 99);
}

TEST_F(OrganisationTest, FoundingAddsOneRecordAndNamesOnlyAKnownFounder) {
    // A value other than 0, to show that founding an organisation oneself resets it.
    OwnStatus().RecommendValue = 4;
    Send(79, I32(kOrgOwn) + U16(30) + "New Gang Of A Very Long Name");
    const Tqo_Organization* founded = gangs.Find(30);
    ASSERT_NE(founded, nullptr);
    // The name runs to the end of the payload and is cut to 20 bytes, which ends it after the "L"
    // of "Long".
    EXPECT_EQ(founded->Name, "New Gang Of A Very L");
    EXPECT_EQ(founded->Officers[0].Id, kOrgOwn);
    EXPECT_EQ(founded->Officers[0].Grade, 1);
    EXPECT_EQ(role.GetOrgId(), 30);
    EXPECT_EQ(OwnStatus().RecommendValue, 0);
    const int32_t count = gangs.Count;
    // The id 30 is already in the table, so its record is reused: the count stays and the
    // founder's place passes to 77. That player is not in the directory, hence no second note.
    Send(79, I32(77) + U16(30) + "Again");
    EXPECT_EQ(gangs.Count, count);
    EXPECT_EQ(gangs.Find(30)->Officers[0].Id, 77);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Me创立New Gang Of A Very L组织"}));
}

TEST_F(OrganisationTest, LeadershipHandedOverAndRecalled) {
    Name(7, "Ann");
    Name(8, "Bob");
    org->Officers[0] = {7, 1};
    org->Officers[4] = {8, 3};
    // The payload names the old leader, then the successor. Bob moves from place 5 to place 1, and
    // place 5 is emptied so that he does not appear twice.
    Send(80, I32(7) + I32(8) + U16(kOrg));
    EXPECT_EQ(org->Officers[0].Id, 8);
    EXPECT_EQ(org->Officers[4].Id, 0);
    // Recalled: the successor in place 6 leaves it and takes the leader's place with grade 1.
    org->Officers[5] = {7, 3};
    // Here the recalled leader comes first and the successor second. The vacated place loses both
    // id and grade.
    Send(91, I32(8) + I32(7) + U16(kOrg));
    EXPECT_EQ(org->Officers[5].Id, 0);
    EXPECT_EQ(org->Officers[5].Grade, 0);
    EXPECT_EQ(org->Officers[0].Id, 7);
    EXPECT_EQ(org->Officers[0].Grade, 1);
    Send(91, I32(8) + I32(55) + U16(kOrg));  // an unknown successor: no note
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"「Gang」的Ann将帮主的位置让给Bob", "Bob的帮主位置被罢免，由Ann来继任"}));
}

TEST_F(OrganisationTest, RecommendationsFundsAndTitles) {
    Name(7, "Ann");
    OwnStatus().RecommendVote = 1;
    // The first id is the one who recommends, the second the one recommended. The own vote is used
    // up by this message; the next one raises the own value to 1, and the third concerns two
    // others and changes nothing.
    Send(78, I32(kOrgOwn) + I32(7));
    EXPECT_EQ(OwnStatus().RecommendVote, 0);
    Send(78, I32(7) + I32(kOrgOwn));
    Send(78, I32(7) + I32(8));
    EXPECT_EQ(OwnStatus().RecommendValue, 1);
    // Own money in 4 bytes, then the organisation's funds in 8, low byte first: a 1 in the fifth
    // byte is 4294967296. The length is given because the zero bytes would otherwise end the
    // literal.
    Send(82, I32(250) + ByteString("\x00\x00\x00\x00\x01\x00\x00\x00", 8));
    EXPECT_EQ(role.Money, 250u);
    Send(83, I32(7) + I32(kOrgOwn) + "Hero");
    // The receiver 99 is not in the directory, so this title leaves no note.
    Send(83, I32(7) + I32(99) + "Hero");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"推举成功", "有人推举你，目前举荐值是1", "目前尚余：250 组织尚余：4294967296",
                                                "Ann赠与Me'Hero'封号"}));
}

// The organisation windows as the handlers open them: what each got, and its answer.
struct OrgWindows final : FakeWindows {
    std::vector<ByteString> opened;
    std::vector<TextCallback> answers;
    bool open = false;
    // Acts like a single window slot: while one is open, the next is refused and neither its text
    // nor its answer is kept. Tests set open to false themselves to play the closing.
    bool Open(const ByteString& what, TextCallback answer) {
        if (open) return false;
        opened.push_back(what);
        answers.push_back(std::move(answer));
        return open = true;
    }
    bool ShowOrgInvitation(const ByteString& text, TextCallback answer) override {
        return Open("invite:" + text, std::move(answer));
    }
    bool ShowOrgRanking(uint16_t a, int64_t b, uint16_t c, const ByteString& entries, TextCallback answer) override {
        return Open("ranks:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ":" + entries,
                    std::move(answer));
    }
    bool ShowOrgRules(const ByteString& rules, TextCallback answer) override {
        return Open("rules:" + rules, std::move(answer));
    }
    // Stores an empty callback, which keeps answers in step with opened.
    bool ShowOrgMembersOnline(const ByteString& records) override { return Open("members:" + records, {}); }
    bool AskOrgRank(uint8_t mode, TextCallback answer) override {
        return Open("rank dialog " + std::to_string(mode), std::move(answer));
    }
};

TEST_F(OrganisationTest, InvitationsRanksRulesAndMembersOpenTheirWindows) {
    OrgWindows windows;
    context.windows.Set(&windows);
    Name(7, "Ann");
    Send(84, I32(7) + "record");
    Send(84, I32(8) + "record");  // dropped while the invitation is open
    ASSERT_EQ(windows.opened, std::vector<ByteString>{"invite:Ann@#@record"});
    // Accepting sends message 79 with a 1 and the inviter's id, which the payload carried.
    windows.answers[0](true, "Ann");
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{B(79) + B(1) + I32(7)}));
    // The inviter gone meanwhile: the refusal sends nothing.
    windows.open = false;
    Send(84, I32(7) + "record");
    players->RemovePlayer(7);
    // Index 1 is Ann's second invitation, as the refused one from player 8 was never stored.
    windows.answers[1](false, "Ann");
    EXPECT_EQ(capture.Normal().size(), 1u);

    windows.open = false;
    // The 8-byte number in the middle is 2, low byte first; the rest of the payload reaches the
    // window unchanged.
    Send(88, U16(1) + ByteString("\x02\0\0\0\0\0\0\0", 8) + U16(3) + "entries");
    EXPECT_EQ(windows.opened.back(), "ranks:1,2,3:entries");
    // The view's "ChangeRank" opens the rank dialog in mode 2, whose answer assigns.
    windows.open = false;
    windows.answers.back()(true, "ChangeRank");
    EXPECT_EQ(windows.opened.back(), "rank dialog 2");
    windows.open = false;
    Send(89, RuleRecordBytes());
    EXPECT_EQ(windows.opened.back(), "rules:" + RuleRecordBytes());
    windows.open = false;
    Send(92, "m");
    EXPECT_EQ(windows.opened.back(), "members:m");
    // The windows object is local to this test, so the context must let go of it before it is
    // destroyed.
    context.windows.Set(nullptr);
}

TEST_F(OrganisationTest, JoiningExpellingAndLeaving) {
    Name(7, "Ann");
    role.SetOrgId(kOrg);
    // The byte after the player is the reply: 0 refuses, 1 joins and sets the organisation id. The
    // 2 sent further down does neither, which the different id 40 makes visible.
    Send(85, I32(7) + B(0) + U16(kOrg));
    Send(85, I32(7) + B(1) + U16(kOrg));
    EXPECT_EQ(players->Find(7)->OrgId, kOrg);
    Send(85, I32(7) + B(2) + U16(40));
    EXPECT_EQ(players->Find(7)->OrgId, kOrg);
    // Ann leaves the officer places and the organisation.
    org->Officers[6] = {7, 3};
    // Leaving clears both sides, the officer place in the table and the organisation id in the
    // directory.
    Send(87, I32(7));
    EXPECT_EQ(org->Officers[6].Id, 0);
    EXPECT_EQ(players->Find(7)->OrgId, 0);
    Send(87, I32(99));  // not in the directory: nothing
    // The own character expels a member the directory does not hold.
    players->Find(kOrgOwn)->OrgId = kOrg;
    // Player 99 has no directory entry, so the note takes the expelled member's name from here.
    gangs.ChosenMemberName = "Gone";
    Send(86, I32(kOrgOwn) + I32(99));
    // Expelled itself: the own organisation id goes.
    Name(7, "Ann").OrgId = kOrg;
    Send(86, I32(7) + I32(kOrgOwn));
    EXPECT_EQ(role.GetOrgId(), 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Ann拒绝加入组织", "Ann同意加入组织", "Ann已经脱离组织", "Me将Gone逐出组织",
                                                "Ann将Me逐出组织"}));
}

TEST_F(OrganisationTest, RecallVotes) {
    // The first byte picks the case: 1 casts the own recall vote, 2 withdraws it, and 9 leaves no
    // note.
    Send(90, B(1));
    Send(90, B(2));
    Send(90, B(3) + B({1, 2, 3, 4, 5, 6, 7}));  // no character-creation window: nothing
    Send(90, B(9));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Me投下罢免票", "Me撤销罢免"}));
}

TEST_F(OrganisationTest, RankingDataFillsTheFirstEntries) {
    // Entry 0 is set apart with a 5 because the reading must skip it: the count byte 3 is followed
    // by three ids, which fill entries 1 to 3, and the rest keep their 1.
    gangs.OrgRanking = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const ByteString data = ByteString("\x03", 1) + U16(30) + U16(31) + U16(32);
    PayloadReader r(data);
    gangs.ReadRanking(r);
    EXPECT_EQ(gangs.OrgRanking, (std::array<int16_t, 10>{5, 30, 31, 32, 1, 1, 1, 1, 1, 1}));
}

// ---- the organisation prompts' answers ----

struct BoxWindows final : FakeWindows {
    std::vector<ByteString> boxes;
    // Keeps the text and drops the follow-up, so nothing that should happen after the box runs in
    // these tests.
    void ShowBoxThen(const ByteString& text, std::function<void()>) override { boxes.push_back(text); }
};

// Sets up one player for each kind of refusal: Ann is a member without a place, Bob an officer in
// place 5 with grade 3, Cy a player without an organisation. "Zed", used below, is left out of the
// directory on purpose.
class OrganisationPromptTest : public OrganisationTest {
protected:
    OrganisationPromptTest() {
        context.windows.Set(&windows);
        role.SetOrgId(kOrg);
        Name(7, "Ann").OrgId = kOrg;  // a member without an officer place
        Name(8, "Bob").OrgId = kOrg;
        org->Officers[4] = {8, 3};
        Name(9, "Cy");  // no organisation
    }
    // The rank window's answer for `name` and what follows it.
    static ByteString Rank(const ByteString& name, const ByteString& value) {
        return std::to_string(name.size()) + "@#@" + name + value;
    }
    BoxWindows windows;
};

TEST_F(OrganisationPromptTest, CreatingChecksTheNameBeforeSending) {
    // The longest name allowed: the limit of eight characters is checked as 16 bytes, two for each
    // full-width one, so one more byte is refused.
    const ByteString sixteen(16, 'a');
    struct Case {
        ByteString typed;
        ByteString note;  // empty: sent as typed
    };
    const Case cases[] = {
        {"\xA1\xA1\xA1\xA1", "组织名字不能空白"},  // full-width spaces only
        {"  ", "组织名字不能空白"},
        {sixteen, ""},
        {sixteen + "a", "名字不能超过8个字"},
        {"\xA1\xA1" "Sword\xA1\xA1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        log.notes.clear();
        capture.Clear();
        gangs.OnCreateName(context, true, c.typed);
        if (c.note.empty()) {
            EXPECT_TRUE(Notes().empty());
            // The name goes out exactly as typed. Spaces around it matter only for the blank check
            // and are not cut off, as the last case shows.
            EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{B(69) + c.typed}));
        } else {
            EXPECT_EQ(Notes(), (std::vector<ByteString>{c.note}));
            EXPECT_TRUE(capture.Normal().empty());
        }
    }
    capture.Clear();
    // A cancelled prompt gives neither a message nor a box, so the single box expected below
    // belongs to the filtered name.
    gangs.OnCreateName(context, false, "Sword");
    // The word filter is a global, set up only after the table of cases and removed right after
    // use so that it cannot affect other tests. "badgang" is caught because it contains the listed
    // word.
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    DirtyWord()->AddWord("bad");
    gangs.OnCreateName(context, true, "badgang");
    DirtyWord().reset();
    EXPECT_EQ(windows.boxes, (std::vector<ByteString>{"请输入正确名称"}));
    EXPECT_TRUE(capture.Normal().empty());
}

TEST_F(OrganisationPromptTest, GradeAnswers) {
    struct Case {
        ByteString answer;
        ByteString note;
        ByteString sent;  // the whole message, empty when nothing is sent
    };
    // Spaces around the grade are ignored, but "3x" is refused as a whole. An answer without the
    // separator counts as one without a name. "Me" is refused although the grade 2 is in range and
    // no officer place holds that id.
    const Case cases[] = {
        {Rank("Ann", " 3 "), "", B(72) + I32(7) + B(3)},
        {Rank("Ann", "6"), "请输入2~5数字", ""},
        {Rank("Ann", "3x"), "请输入2~5数字", ""},
        {Rank("Ann", "  "), "位阶不能空白", ""},
        {Rank("", "3"), "姓名不能空白", ""},
        {"garbled", "姓名不能空白", ""},
        {Rank("Me", "2"), "帮主可以让位，位阶不能改变", ""},
        {Rank("Cy", "4"), "此人不是帮内人", ""},
        // Not in the directory: sent with id 0 and the name, which later notices use.
        {Rank("Zed", "5"), "", B(72) + I32(0) + B(5) + "Zed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        log.notes.clear();
        capture.Clear();
        gangs.OnGradeAnswer(context, true, c.answer);
        EXPECT_EQ(Notes(), c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
        EXPECT_EQ(capture.Normal(), c.sent.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.sent});
    }
    // Left by the last case. This is the name that the note for message 81 falls back on when the
    // directory has none.
    EXPECT_EQ(gangs.ChosenMemberName, "Zed");
}

TEST_F(OrganisationPromptTest, TitleAnswers) {
    struct Case {
        ByteString answer;
        ByteString note;
    };
    // The 17-byte name belongs to nobody, yet the note is about its length, so that check comes
    // before the directory lookup. Ann fails only for lack of an officer place.
    const Case cases[] = {
        {Rank("", "Hero"), "姓名不能空白"},
        {Rank(ByteString(17, 'a'), "Hero"), "不可超过八个字"},
        {Rank("Bob", " "), "封号不能空白"},
        {Rank("Zed", "Hero"), "此人目前不在线上"},
        {Rank("Cy", "Hero"), "此人不是帮内人"},
        {Rank("Ann", "Hero"), "此人位阶太低，不足封号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        log.notes.clear();
        gangs.OnTitleAnswer(context, true, c.answer);
        EXPECT_EQ(Notes(), (std::vector<ByteString>{c.note}));
    }
    // The loop does not clear the capture, so this one check covers all the refusals.
    EXPECT_TRUE(capture.Normal().empty());
    gangs.OnTitleAnswer(context, true, Rank("Bob", "Hero"));
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{B(77) + I32(8) + "Hero"}));
}

TEST_F(OrganisationPromptTest, NamePromptsAmountsMenusAndBids) {
    gangs.OnRecommendName(context, true, "Zed");
    gangs.OnRecommendName(context, true, "Ann");
    gangs.OnHandOverName(context, true, "Me");
    gangs.OnHandOverName(context, true, "Bob");
    // Ann already has an organisation and is turned down; Cy has none, so his invitation is sent
    // and a note confirms it.
    gangs.OnRecruitName(context, true, "Ann");
    gangs.OnRecruitName(context, true, "Cy");
    gangs.OnRecruitName(context, false, "Cy");
    // Withdrawing and donating share message 73 and differ in the byte after it, 1 or 2.
    gangs.OnWithdrawAmount(context, true, 500);
    gangs.OnDonateAmount(context, true, 70);
    gangs.OnDonateAmount(context, false, 70);
    gangs.OnJoinAnswer(context, false, "Ann");
    // An invitation from someone no longer in the directory cannot be answered, as there is no id
    // to send.
    gangs.OnJoinAnswer(context, true, "Zed");
    gangs.OnRuleMenu(context, "EditRule");
    gangs.OnRuleMenu(context, "ViewRank");
    gangs.OnRankViewMenu(context, "ViewRule");
    gangs.OrgRanking[0] = 10;
    gangs.OnBidAmount(context, true, 1000);  // no bid of that kind
    gangs.OrgRanking[0] = 0x0109;           // the low byte is the kind
    // A bid of 0 is dropped even though the kind is now valid.
    gangs.OnBidAmount(context, true, 0);
    // Too large for 32 bits, so it goes out as two halves, low one first: 5000000000 is 1 *
    // 4294967296 + 0x2A05F200.
    gangs.OnBidAmount(context, true, 5000000000);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"此人目前不在线上", "你已经是帮主了", "此人已被招收", "招收讯息已送出"}));
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{
                                    B(68) + I32(7), B(71) + I32(8), B(78) + I32(9), B(73) + B(1) + I32(500),
                                    B(73) + B(2) + I32(70), B(79) + B(0) + I32(7), B(81) + B(2), B(81) + B(3),
                                    B(146) + B(2) + B(9) + I32(0x2A05F200) + I32(1)}));
}

}  // namespace
}  // namespace qc::test
