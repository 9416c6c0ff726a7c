// The log's name pop-up: its entries' click rectangles and the pending cursor action that
// leaves only entries 1 and 2; blocking (21-byte records behind a 16-bit count, an old
// text list converted and deleted, a speaker listed twice or not in the player list);
// befriending (45-byte records, ids up to 300 refused without a file); the spar
// invitation's map refusals and its request with and without the 生死帖 suffix, and a
// party leader's challenge of a listed speaker by name.
#include "windows/mav_notepop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/packers.h"
#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "text/game_setting.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/qo_noteform.h"
#include "world/parties.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

constexpr int32_t kOwn = 4321;

ByteString BlockRecord(int32_t id, const ByteString& name) {
    ByteString r = PackInt32(static_cast<uint32_t>(id));
    r += static_cast<char>(name.size());
    r += name;
    r.append(16 - name.size(), '\0');
    return r;
}

class CountdownQuestions final : public QuestionService {
public:
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer) override {
        asked.push_back(std::to_string(tag) + ":" + text + ":" + std::to_string(seconds));
        return true;
    }
    std::vector<std::string> asked;
};

class NotePopTest : public WorldTest {
protected:
    NotePopTest() {
        own.id = kOwn;
        context.questions.Set(&questions);
        SetDataRoots(dir.path(), dir.path());
        platform::CreateDirs(dir.path() / "prlfile");
        players->GetPlayer(players->IndexOrAdd(20))->SetName("Ann");
        players->GetPlayer(players->IndexOrAdd(250))->SetName("Gm");
        players->GetPlayer(players->IndexOrAdd(400))->SetName("A-name-of-twenty-bytes");
    }
    ~NotePopTest() override { context.questions.Set(nullptr); }
    std::filesystem::path Prl(const char* name) const { return dir.path() / "prlfile" / name; }
    std::string FileOf(const char* name) const { return platform::ReadWholeFile(Prl(name)).value_or("<none>"); }
    std::vector<std::string> Notes() const {
        std::vector<std::string> n;
        for (const auto& note : log.Notes) n.push_back(note.text);
        return n;
    }

    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    CountdownQuestions questions;
    SentCapture capture;
    Tqo_NoteForm log;
    ScopedGlobal<Tqo_NoteForm*> logScope{NoteForm(), &log};
};

TEST(NotePopFiles, BlockRecordsAreBoundedAndFriendRecordsFixed) {
    const ByteString two = ByteString("\x02\x00", 2) + BlockRecord(20, "Ann") + BlockRecord(21, "Bo");
    EXPECT_EQ(BlockRecordsBytes({{20, "Ann"}, {21, "Bo"}}), two);
    EXPECT_EQ(ReadBlockRecords(two), (std::vector<BlockEntry>{{20, "Ann"}, {21, "Bo"}}));
    // A count past the records, a record cut short, a length past its field.
    EXPECT_EQ(ReadBlockRecords(two.substr(0, 2 + 21 + 20)), (std::vector<BlockEntry>{{20, "Ann"}}));
    ByteString wide = ByteString("\x01\x00", 2) + BlockRecord(7, "X");
    wide[6] = static_cast<char>(200);
    EXPECT_EQ(ReadBlockRecords(wide)[0].name.size(), 16u);
    EXPECT_TRUE(ReadBlockRecords("\x05").empty());
    EXPECT_EQ(ReadBlockText("20*Ann\r\n   \r\nno star\r\n 21*Bo \r\n30*"),
              (std::vector<BlockEntry>{{20, "Ann"}, {21, "Bo"}, {30, ""}}));
    const ByteString friends = FriendRecordsBytes({"__"}, {"Ann"}, {20});
    ASSERT_EQ(friends.size(), 2u + 45u);
    EXPECT_EQ(friends.substr(0, 2 + 3 + 4), ByteString("\x01\x00\x02__\x03" "Ann", 9));
    EXPECT_EQ(friends.substr(2 + 20, 4), PackInt32(20));
    EXPECT_EQ(friends.substr(2 + 24), ByteString(21, '\0'));
}

TEST_F(NotePopTest, BlockingConvertsAnOldTextListAndRefusesTwice) {
    ASSERT_TRUE(platform::WriteFileReplacing(Prl("qv0000004321.txt"), "21*Bo\r\n\r\n"));
    log.SelectedSpeaker = 20;
    BlockSpeaker(log);
    EXPECT_EQ(FileOf("qv0000004321.stp"), ByteString("\x02\x00", 2) + BlockRecord(21, "Bo") + BlockRecord(20, "Ann"));
    EXPECT_FALSE(platform::FileExists(Prl("qv0000004321.txt")));
    EXPECT_EQ(settings.BlockIds, (std::vector<ByteString>{"21", "20"}));
    EXPECT_TRUE(Notes().empty());
    BlockSpeaker(log);
    EXPECT_EQ(Notes(), std::vector<std::string>{"已经设定过"});
    // A speaker who is not in the player list changes nothing.
    log.SelectedSpeaker = 99;
    BlockSpeaker(log);
    EXPECT_EQ(ReadBlockRecords(FileOf("qv0000004321.stp")).size(), 2u);
    // Names are cut to 16 bytes.
    log.SelectedSpeaker = 400;
    BlockSpeaker(log);
    EXPECT_EQ(ReadBlockRecords(FileOf("qv0000004321.stp")).back(), (BlockEntry{400, "A-name-of-twenty"}));
}

TEST_F(NotePopTest, BefriendingWritesFortyFiveByteRecordsForPlayersOnly) {
    log.SelectedSpeaker = 250;
    BefriendSpeaker(log);
    EXPECT_FALSE(platform::FileExists(Prl("qv00000004321.frd")));
    EXPECT_TRUE(settings.FriendNames.empty());
    ASSERT_TRUE(platform::WriteFileReplacing(Prl("qv00000004321.txt"), "old"));
    log.SelectedSpeaker = 400;
    BefriendSpeaker(log);
    const std::string file = FileOf("qv00000004321.frd");
    ASSERT_EQ(file.size(), 2u + 45u);
    EXPECT_EQ(file.substr(5, 17), ByteString("\x10" "A-name-of-twenty", 17));
    EXPECT_EQ(file.substr(22, 4), PackInt32(400));
    EXPECT_FALSE(platform::FileExists(Prl("qv00000004321.txt")));
    EXPECT_EQ(settings.FriendNames, std::vector<ByteString>{"A-name-of-twenty"});  // as the player list holds it
    EXPECT_EQ(settings.FriendTags, std::vector<ByteString>{"__"});
    EXPECT_EQ(settings.FriendIds, std::vector<ByteString>{"400"});
    BefriendSpeaker(log);
    EXPECT_EQ(Notes(), std::vector<std::string>{"已经设定过"});
}

TEST_F(NotePopTest, EntriesAndThePendingCursorAction) {
    TMav_NotePop& pop = *static_cast<TMav_NotePop*>(log.NamePop);
    pop.SetBounds(50, 150, 105, 109);
    // Each entry's click rectangle: x 57-136, 18 rows from y 162.
    const std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> points{
        {{57, 162}, 1}, {{136, 179}, 1}, {{137, 170}, 0}, {{56, 170}, 0}, {{60, 180}, 2},
        {{60, 215}, 3}, {{60, 234}, 5}, {{60, 251}, 5}, {{60, 252}, 0}, {{60, 161}, 0}};
    for (const auto& [p, entry] : points) EXPECT_EQ(pop.EntryAt(p.first, p.second), entry) << p.first << "," << p.second;
    // With a cursor action pending the spar entry does nothing; blocking still acts.
    scene.mapId = 1741;
    log.SelectedSpeaker = 20;
    cursor.CursorNumber = 5;
    pop.MouseDown(0, 60, 220);
    EXPECT_TRUE(Notes().empty());
    pop.MouseDown(0, 60, 165);
    EXPECT_TRUE(platform::FileExists(Prl("qv0000004321.stp")));
    cursor.CursorNumber = 0;
    pop.MouseDown(0, 60, 220);
    EXPECT_EQ(Notes(), std::vector<std::string>{"特殊场景不能使用此指令"});
}

TEST_F(NotePopTest, SparInvitationRefusalsAndRequests) {
    struct Case {
        const char* what;
        int32_t map;
        int32_t speaker;
        bool party;
        std::vector<std::string> notes;
        std::vector<std::string> asked;
        std::vector<ByteString> sent;
    };
    const ByteString request = ByteString("\x9B\x14", 2) + PackInt32(20);
    const std::vector<Case> cases{
        {"special scene", 6457, 20, false, {"特殊场景不能使用此指令"}, {}, {}},
        {"banned scene", 17108, 20, false, {"此场景不能使用此指令"}, {}, {}},
        {"no speaker", 100, -1, false, {}, {}, {}},
        {"the life-and-death stage", 2807, 20, false, {}, {"0:等待对方回应中，需扣除一张生死帖:60"}, {request}},
        {"elsewhere", 100, 20, false, {}, {"0:等待对方回应中:60"}, {request}},
        {"leader of a party without members on 2807", 2807, 20, true, {}, {"0:等待对方回应中:60"}, {request}},
    };
    // With members the leader challenges the listed speaker by name: the party duel.
    const ByteString partyRequest = ByteString("\x9B\x17", 2) + PackInt32(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Notes.clear();
        questions.asked.clear();
        capture.Clear();
        men->RemoveMan(kOwn);
        Tqo_Man& me = MakeOwn(kOwn, static_cast<uint16_t>(c.map), 100, 100);
        if (c.party) {
            me.GroupId = 5;
            me.IsGroupLeader = 1;
        }
        scene.mapId = c.map;
        log.SelectedSpeaker = c.speaker;
        InviteSpeakerToSpar(log);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(questions.asked, c.asked);
        EXPECT_EQ(capture.Drain(), c.sent);
    }
    Tqo_Man& leader = *men->OwnAvatar();
    leader.Group = std::make_shared<Tqo_Group>();
    leader.Group->MemberIds = {77};
    scene.mapId = 100;
    questions.asked.clear();
    log.SelectedSpeaker = 20;
    InviteSpeakerToSpar(log);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{partyRequest});
    EXPECT_EQ(questions.asked.size(), 1u);
    // A speaker the player list does not hold is not challenged.
    log.SelectedSpeaker = 21;
    InviteSpeakerToSpar(log);
    EXPECT_TRUE(capture.Drain().empty());
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(NotePopTest, CopyPutsTheWholeArchivedLineOnTheClipboardAsUtf8) {
    // Under the simplified display type too the GBK text is not taken for Big5.
    ScopedGlobal<int32_t> simplified{ChineseType(), 0};
    // A line long enough to wrap: its continuation (speaker -1) copies the whole text.
    log.AddChatLine("Ann:你好 one two three four five six seven eight nine", 1, false, 20);
    ASSERT_GE(log.LineCount, 2);
    log.SelectedLine = 1;
    CopySelectedLine(log);
    EXPECT_EQ(platform::ClipboardUtf8(), "Ann:\xE4\xBD\xA0\xE5\xA5\xBD one two three four five six seven eight nine");
    EXPECT_EQ(platform::ClipboardText(), "Ann:你好 one two three four five six seven eight nine");
    // No line selected: the clipboard keeps what it held.
    log.SelectedLine = -1;
    CopySelectedLine(log);
    EXPECT_EQ(platform::ClipboardText(), "Ann:你好 one two three four five six seven eight nine");
}

}  // namespace
}  // namespace qc::test
