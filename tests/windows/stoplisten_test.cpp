// The friend, chat-block and refuse lists: the refuse list's requests as exact bytes and
// the server's answers, its limit of 30 names; adding friends and blocked players by name;
// removing lines; and the list files, whose old text form is replaced by the binary one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/services/question_service.h"
#include "dialog_screen.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_scroll.h"
#include "windows/mav_notepop.h"
#include "windows/mav_stoplisten.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

// The callback is kept instead of being answered, so a test can check the state between question
// and answer and then call answer itself. A new question overwrites answer, while asked keeps
// growing, so comparing the whole of asked only fits before a second question.
struct ListQuestions final : QuestionService {
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
};

// Screen points: the window stands at (290, 85).
constexpr int32_t kNameButtonX = 290 + 60, kListButtonY = 85 + 55;
constexpr int32_t kPickButtonX = 290 + 150;
// Rows are 21 pixels apart: row 0 gives y 167, row 1 gives 188.
int32_t LineY(int32_t row) { return 85 + 82 + 21 * row; }
constexpr int32_t kLineX = 290 + 60;

// Builds the server's name list: one length byte before each name, so "Ann", "Bo" become 3 Ann 2
// Bo. The length counts bytes, not characters, and has to fit in that single byte.
ByteString RefuseNames(std::initializer_list<const char*> names) {
    ByteString out;
    for (const char* n : names) out += static_cast<char>(std::string(n).size()) + ByteString(n);
    return out;
}

class StopListenTest : public ::testing::Test {
protected:
    StopListenTest() {
        context_.messageLog.Set(&notes_);
        context_.questions.Set(&questions_);
        std::filesystem::create_directories(screen_.dir_.path() / "prlfile");
        // These three count as online. The tests rely on "Di" and "Cy" being absent here to reach
        // the offline cases.
        for (auto [id, name] : std::vector<std::pair<int32_t, const char*>>{{301, "Bo"}, {150, "Gm"}, {777, "张三"}})
            players_.GetPlayer(players_.IndexOrAdd(id))->SetName(name);
    }
    ~StopListenTest() override {
        // Covers tests that end with the window open or stop at a failed ASSERT. The destructor
        // body runs before the members are destroyed, so the window goes while the context,
        // settings and player list still exist. After Close the pointer is null and the delete
        // does nothing.
        delete Mav_StopListen();
    }
    // Hands over the notes and empties the recorder, so each check sees only what was noted since
    // the previous call.
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }
    std::vector<std::string> Names(const TMav_StopListen& w) const {
        std::vector<std::string> out;
        for (const StopListLine& l : w.Lines) out.push_back(l.Name);
        return out;
    }
    // The two flags choose between the friend and the block list, and between the old text form
    // and the binary one.
    std::filesystem::path ListFile(bool friends, bool oldText) { return *PlayerListPath(0, friends, oldText); }

    // Declaration order matters from here on: each scope follows the object it points to, and
    // since members are destroyed in reverse, the scope ends while its object is still alive.
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    NoteRecorder notes_;
    ListQuestions questions_;
    SentCapture sent_;
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsScope_{GameSet(), &settings_};
    // The pending refuse request is global, so every test starts from an empty one and cannot pick
    // up a name left by another.
    ScopedGlobal<RefuseListPending> pending_{RefusePending(), RefuseListPending{}};
};

TEST_F(StopListenTest, TheRefuseListIsChangedOnlyByTheServersAnswers) {
    OpenRefuseList(RefuseNames({"Ann", "Bo"}));
    TMav_StopListen* w = Mav_StopListen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Names(*w), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(screen_.handler_.ModalWindow, w);
    // A second list from the server while one is open changes nothing.
    OpenRefuseList(RefuseNames({"Cy"}));
    EXPECT_EQ(Mav_StopListen(), w);

    w->MouseDown(0, kNameButtonX, kListButtonY);
    w->RefuseNameEntered(true, "张三");
    // Unlike in the list, the name here follows the two code bytes without a length byte.
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({163, 4}) + "张三"});
    EXPECT_EQ(w->Lines.size(), 2u);
    // In an answer the first byte tells adding (1) from removing (2), the second failure (0) from
    // success (1).
    RefuseListResult(B({1, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"新增失败"});
    // No new request was sent: the failure above left the pending name in place, so this success
    // still adds it.
    RefuseListResult(B({1, 1}));
    EXPECT_EQ(Names(*w), (std::vector<std::string>{"Ann", "Bo", "张三"}));

    // Removing: the question, 163/5 with the name, then the server's answer.
    w->MouseDown(0, kLineX, LineY(1));
    EXPECT_EQ(questions_.asked, std::vector<ByteString>{"确定要移除「Bo」"});
    questions_.answer(true, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({163, 5}) + "Bo"});
    RefuseListResult(B({2, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"移除失败"});
    RefuseListResult(B({2, 1}));
    EXPECT_EQ(Names(*w), (std::vector<std::string>{"Ann", "张三"}));
    // An empty answer must be tolerated: no note appears.
    RefuseListResult({});
    EXPECT_TRUE(Notes().empty());

    w->Close();
    EXPECT_EQ(Mav_StopListen(), nullptr);
    EXPECT_EQ(RefusePending().Name, "");
    screen_.handler_.ProcessQueues();
}

TEST_F(StopListenTest, TheThirtyFirstRefusedNameIsRefusedByNameAndByPick) {
    ByteString thirty;
    for (int i = 0; i < 30; ++i) thirty += RefuseNames({("p" + std::to_string(i)).c_str()});
    OpenRefuseList(thirty);
    TMav_StopListen* w = Mav_StopListen();
    w->MouseDown(0, kNameButtonX, kListButtonY);
    w->MouseDown(0, kPickButtonX, kListButtonY);
    w->PlayerPicked(301);
    // One note for each attempt: the name button, the pick button, and a pick that arrives without
    // the button having let it through.
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"设定人数已满", "设定人数已满", "设定人数已满"}));
    EXPECT_TRUE(sent_.Drain().empty());
    // Scrolling: 30 lines, 12 rows.
    EXPECT_EQ(w->Rows, 12);
    w->ScrollToEnd();
    // 30 lines less 12 visible rows gives 18 as the last top line, and scrolling further must not
    // pass it.
    EXPECT_EQ(w->TopLine, 18);
    EXPECT_EQ(w->Thumb->Top, TMav_StopListen::kThumbHighest);
    w->ScrollDown();
    EXPECT_EQ(w->TopLine, 18);
}

TEST_F(StopListenTest, FriendsAddedByNameKeepTheirIdOrZeroWhenOffline) {
    OpenPlayerList(2);
    TMav_StopListen* w = Mav_StopListen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind, 2);
    w->NameEntered(true, "  Di  ");
    w->NameEntered(true, "bo");  // the player list ignores case; the typed name is kept
    w->NameEntered(true, "Gm");  // the game's own characters are never friends
    w->NameEntered(true, "Di");
    w->NameEntered(true, "   ");
    // Exactly two notes: the repeated "Di" and the blank name. "Gm" is turned away silently, and
    // the spaces around the first "Di" were trimmed, or the repeat would not match.
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已经设定过", "姓名不能空白"}));
    ASSERT_EQ(w->Lines.size(), 2u);
    EXPECT_EQ(w->Lines[0], (StopListLine{"Di", "0", "__"}));
    EXPECT_EQ(w->Lines[1], (StopListLine{"bo", "301", "__"}));
    // The mark column toggles the chat-partner mark.
    w->MouseDown(0, 290 + 10, LineY(1));
    EXPECT_EQ(w->Lines[1].Mark, "“");
    w->Close();
    // Names, tags and ids are parallel lists: the same index means the same friend.
    EXPECT_EQ(settings_.FriendNames, (std::vector<ByteString>{"Di", "bo"}));
    EXPECT_EQ(settings_.FriendTags, (std::vector<ByteString>{"__", "“"}));
    EXPECT_EQ(settings_.FriendIds, (std::vector<ByteString>{"0", "301"}));
    const auto data = platform::ReadWholeFile(ListFile(true, false));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(ReadFriendRecords(*data), (std::vector<StopListLine>{{"Di", "0", "__"}, {"bo", "301", "“"}}));
    screen_.handler_.ProcessQueues();
}

TEST_F(StopListenTest, BlockingByNameNeedsThePlayerOnlineAndRemovingEmptiesTheList) {
    OpenPlayerList(1);
    TMav_StopListen* w = Mav_StopListen();
    w->NameEntered(true, "Cy");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此人目前不在线上"});
    w->NameEntered(true, "张三");
    // The settings already hold the blocked id while the window is still open.
    EXPECT_EQ(settings_.BlockIds, std::vector<ByteString>{"777"});
    w->MouseDown(0, kLineX, LineY(0));
    // Declining keeps the line, so the same row can be clicked again.
    questions_.answer(false, 0);
    EXPECT_EQ(w->Lines.size(), 1u);
    w->MouseDown(0, kLineX, LineY(0));
    questions_.answer(true, 0);
    EXPECT_TRUE(w->Lines.empty());
    EXPECT_EQ(w->TopLine, 0);
    EXPECT_EQ(w->Rows, 0);
}

TEST_F(StopListenTest, TheOldTextBlockListIsReplacedByTheBinaryFileAtClose) {
    {
        // Binary mode keeps the mixed line ends exactly as written; text mode on Windows would
        // turn each \n into \r\n.
        std::ofstream out(ListFile(false, true), std::ios::binary);
        out << "301*Bo\r\n\r\n  777*张三  \nnostar\n";
    }
    OpenPlayerList(1);
    TMav_StopListen* w = Mav_StopListen();
    // Blank lines are skipped and outer spaces trimmed; a line without a star becomes a name with
    // id 0.
    EXPECT_EQ(w->Lines, (std::vector<StopListLine>{{"Bo", "301", ""}, {"张三", "777", ""}, {"nostar", "0", ""}}));
    w->Close();
    EXPECT_FALSE(platform::FileExists(ListFile(false, true)));
    const auto data = platform::ReadWholeFile(ListFile(false, false));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(ReadBlockRecords(*data), (std::vector<BlockEntry>{{301, "Bo"}, {777, "张三"}, {0, "nostar"}}));
    EXPECT_EQ(settings_.BlockIds, (std::vector<ByteString>{"301", "777", "0"}));
    screen_.handler_.ProcessQueues();
}

TEST_F(StopListenTest, LongNamesAreCutOnACharacterBoundary) {
    OpenPlayerList(2);
    TMav_StopListen* w = Mav_StopListen();
    w->NameEntered(true, "a张张张张张张张张张");  // 1 + 18 bytes
    ASSERT_EQ(w->Lines.size(), 1u);
    // Seven two-byte characters after the "a" make 15 bytes; the eighth would need bytes 16 and
    // 17.
    EXPECT_EQ(w->Lines[0].Name, "a张张张张张张张");  // 15 bytes: the eighth character would split
}

TEST(StopListenFiles, AFriendFileCutShortKeepsTheWholeRecords) {
    const ByteString bytes = FriendListBytes({{"Ann", "5", "__"}, {"Bo", "301", "“"}});
    // Two leading bytes and 45 per record, 92 in all. The cut at 57 below leaves one whole record
    // and 10 bytes of the second, which are dropped.
    EXPECT_EQ(bytes.size(), 2u + 2 * 45);
    EXPECT_EQ(ReadFriendRecords(bytes.substr(0, 2 + 45 + 10)), (std::vector<StopListLine>{{"Ann", "5", "__"}}));
    // A single byte is shorter than the two leading bytes, so the result is an empty list.
    EXPECT_TRUE(ReadFriendRecords("\x01").empty());
}

}  // namespace
}  // namespace qc::test
