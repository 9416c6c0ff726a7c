// The whisper partner: the recent list keeps a repeated whisperer in its place and drops
// the oldest for the eleventh, long names are cut on a character boundary for the rows
// only, a partner by id is logged as kind 3 and by name as kind 2, and the cross-server
// mode whispers on channel 3 outside its three plain rooms.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"
#include "windows/qo_selecttalker.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

// The tests drive the whisper pop-up, the control bar and the partner window, with fakes standing
// in for the services around them. One fake records chat lines and notes, the other reports
// whichever map number the test sets. The fixture puts both into a ClientContext and points the
// player manager and commute globals at its own objects, so the windows reach them without being
// handed them. Outcomes are read back from the recorded text and from the bar's TalkTargetId and
// ChannelButton.
struct ChatLines final : MessageLogService {
    struct Line {
        ByteString text;
        uint8_t kind;
    };
    std::vector<Line> lines;
    std::vector<ByteString> notes;
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddChatLine(const ByteString& text, uint8_t kind) override { lines.push_back({text, kind}); }
    // Both chat calls feed the same list, so a test checks text and kind whichever of the two was
    // used; the last two arguments are dropped.
    void AddChatLineFrom(const ByteString& text, uint8_t kind, bool, int32_t) override { lines.push_back({text, kind}); }
};

struct OwnOnMap final : OwnCharacterService {
    int32_t map = 10;
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return map; }
};

TEST(TalkerPopTest, RecentListKeepsRepeatsAndDropsTheOldest) {
    Tqo_TalkerPop pop;
    pop.AddRecentTalker(1, "A");
    pop.AddRecentTalker(2, "B");
    pop.AddRecentTalker(1, "A");  // again: stays first, not moved to the newest place
    ASSERT_EQ(pop.RecentCount, 2);
    EXPECT_EQ(pop.RecentIds[0], 1);
    EXPECT_EQ(pop.RecentIds[1], 2);
    // Nine more ids make eleven distinct ones, one over the ten places. Id 1 is dropped because
    // its repeat did not renew its age; had it moved to the newest place, id 2 would have gone
    // instead. The names run on from 'A', so id 11 is "K".
    for (int32_t id = 3; id <= 11; ++id) pop.AddRecentTalker(id, ByteString(1, static_cast<char>('A' + id - 1)));
    EXPECT_EQ(pop.RecentCount, 10);
    EXPECT_EQ(pop.RecentIds[0], 2);  // 1, the oldest, fell out
    EXPECT_EQ(pop.RecentIds[9], 11);
    EXPECT_EQ(pop.RecentNames[9], "K");
}

TEST(TalkerPopTest, ShownNamesAreCutOnACharacterBoundary) {
    // The limit is 11 bytes. In the last row six two-byte characters take 12 bytes; cutting at 11
    // would split the sixth, so five remain, 10 bytes.
    struct Case {
        ByteString name, shown;
    } cases[] = {
        {"ABCDEFGHIJK", "ABCDEFGHIJK"},                            // 11 bytes: whole
        {"ABCDEFGHIJKL", "ABCDEFGHIJK"},                           // 12 bytes: 11
        {ByteString("ABCDEFGHIJ\xB0\xA1", 12), "ABCDEFGHIJ"},      // a lead byte at 11: 10
        {ByteString("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", 12), ByteString("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(Tqo_TalkerPop::ShownName(c.name), c.shown) << c.name;
}

class PartnerTest : public ::testing::Test {
protected:
    PartnerTest() {
        context.messageLog.Set(&log);
        context.ownCharacter.Set(&own);
        Tqo_Player* p = players.GetPlayer(players.IndexOrAdd(42));
        // This 12-byte name ends in a two-byte character, so its shown form is 10 bytes and the
        // tests can tell the two apart.
        p->Name = ByteString("ABCDEFGHIJ\xB0\xA1", 12);
    }
    ClientContext context;
    ScopedContext scope{context};
    ChatLines log;
    OwnOnMap own;
    Tqo_PlayerManager players;
    // Declared after the manager it points at, so it is destroyed before it.
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    Tqo_Commute comm;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &comm};
};

TEST_F(PartnerTest, ById) {
    Tqo_ControlForm bar;
    bar.SetTalkTarget(7);  // not a known player: nothing
    EXPECT_EQ(bar.TalkTargetId, 0);
    EXPECT_TRUE(log.lines.empty());

    bar.SetTalkTarget(42);
    EXPECT_EQ(bar.TalkTargetId, 42);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, ByteString("交谈对象设为 ") + players.Find(42)->Name);
    EXPECT_EQ(log.lines[0].kind, 3);
    EXPECT_EQ(bar.ChannelButton->Channel, 1);
}

TEST_F(PartnerTest, TheWhisperChannelAsksForItsPartnerOutsideTheCrossServerMode) {
    for (const uint8_t cross : {uint8_t{0}, uint8_t{1}}) {
        comm.CrossServerLink = cross;
        Tqo_ControlForm bar;
        Tqo_SelectTalkerForm window;
        ScopedGlobal<Tqo_SelectTalkerForm*> windowScope{SelectTalkerForm(), &window};
        // The old text is there so that an empty editor proves the window cleared it on opening.
        window.NameEditor->SetText("old");
        bar.SelectChannel(2);
        EXPECT_FALSE(window.Visible);
        bar.SelectChannel(1);
        EXPECT_EQ(window.Visible, cross == 0) << int{cross};
        EXPECT_EQ(window.NameEditor->Text.empty(), cross == 0) << int{cross};
    }
}

TEST_F(PartnerTest, CrossServerWhispersOnChannelThreeOutsideThePlainRooms) {
    comm.CrossServerLink = 1;
    struct Case {
        int32_t map, channel;
    } cases[] = {{10, 3}, {17333, 3}, {17334, 1}, {17336, 1}, {17337, 3}};
    for (const Case& c : cases) {
        Tqo_ControlForm bar;
        // The map must be set before SetTalkTarget, which picks the channel during the call.
        own.map = c.map;
        bar.SetTalkTarget(42);
        EXPECT_EQ(bar.ChannelButton->Channel, c.channel) << c.map;
        if (c.channel == 3) {
            EXPECT_EQ(bar.ChannelButton->Caption, "点人密频");
        }
    }
}

TEST_F(PartnerTest, ByNameFromThePartnerWindowAndThePopUp) {
    Tqo_ControlForm bar;
    bar.SetVisible(true);
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    Tqo_SelectTalkerForm window;
    ScopedGlobal<Tqo_SelectTalkerForm*> windowScope{SelectTalkerForm(), &window};

    window.NameEditor->SetText("Nobody");
    window.Confirm();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"Nobody 不在游戏中"});
    EXPECT_EQ(bar.TalkTargetId, 0);

    // A pick in the pop-up fills the editor with the whole name, not the shown one.
    Tqo_TalkerPop pop;
    // As the only entry, it is the row that the press below hits.
    pop.AddRecentTalker(42, players.Find(42)->Name);
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    handler.MouseX = pop.Left + 20;
    handler.MouseY = pop.Top + 14;
    pop.MouseDown(0, handler.MouseX, handler.MouseY);
    EXPECT_EQ(window.NameEditor->Text, players.Find(42)->Name);

    // Confirm finds the player by the editor's text, so the shortened name would not match player
    // 42.
    window.Confirm();
    EXPECT_EQ(bar.TalkTargetId, 42);
    // One line in all: the refused "Nobody" went to the notes and left no chat line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].kind, 2);
    EXPECT_EQ(bar.ChannelButton->Channel, 1);
}

}  // namespace
}  // namespace qc::test
