// The party and emote commands: leaving sends the leader's or the member's request, the
// refusals of forming a party, the emote that never runs, and the emote pick over empty
// ground (target 0, the emote number, the ids in view without a count).
#include <gtest/gtest.h>

#include <array>

#include "base/packers.h"
#include "net/out_codes_001_027.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_cursor.h"
#include "ui/menu_handler.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/command_party.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Drives the party and emote commands the way the client does: the constructor registers them in a
// runner table, Run looks an id up there and calls the runner with the shared context. What comes
// out is read from two recorders, the note log for refusals and the sent capture for message
// bytes. Draining the capture empties it, so a later check sees only what was sent since. The
// emote tests also need the global cursor and menu handler, which point at the fixture's own
// objects.
class PartyCommandTest : public WorldTest {
protected:
    PartyCommandTest() {
        context.messageLog.Set(&log);
        RegisterPartyCommands(families);
    }
    void Run(int32_t id) {
        const CommandRunner run = families.RunnerOf(id);
        // An id without a runner ends only this helper, before the null runner would be called;
        // the test body itself goes on.
        ASSERT_NE(run, nullptr) << id;
        run(context, id);
    }

    CommandFamilies families;
    NoteRecorder log;
    SentCapture sent;
    Tqo_Cursor cursor;
    // Must stay below the cursor it points at: members are destroyed in reverse order, so the
    // global is released before the cursor goes.
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
};

TEST_F(PartyCommandTest, LeavingSendsTheLeadersOrTheMembersRequestAndNothingOutsideAParty) {
    Tqo_Man& own = MakeOwn(5000, 10, 400, 300);
    struct Case {
        int32_t group;
        uint8_t leader;
        std::vector<ByteString> sent;
    } cases[] = {
        {7, 1, {ByteString(1, '\x27')}},  // 39
        {7, 0, {ByteString(1, '\x29')}},  // 41
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        own.GroupId = c.group;
        own.IsGroupLeader = c.leader;
        Run(2011);
        EXPECT_EQ(sent.Drain(), c.sent) << c.group << "/" << int{c.leader};
    }
}

TEST_F(PartyCommandTest, FormingAPartyRefusesWhileRidingOrInAParty) {
    Tqo_Man& own = MakeOwn(5000, 10, 400, 300);
    own.Riding = 1;
    Run(2008);
    // Riding is cleared first, so the second note can only come from the group id.
    own.Riding = 0;
    own.GroupId = 3;
    Run(2008);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"骑马不可组队", "无法组队"}));
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(PartyCommandTest, EmotesArmTheirPickExceptTheOneThatNeverRuns) {
    MakeOwn(5000, 10, 400, 300);
    Run(4023);
    EXPECT_FALSE(cursor.PickArmed);
    Run(4005);
    EXPECT_TRUE(cursor.PickArmed);
    EXPECT_EQ(cursor.CursorNumber, 7);

    // Over empty ground the target is 0; the ids in view follow without a count.
    handler.MouseX = 5;
    handler.MouseY = 5;
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    men->CollectNearbyIds(count, ids);
    // One command byte, the target as four zero bytes, then emote 5 for command 4005. The explicit
    // length keeps the zero bytes, which would otherwise end the string.
    ByteString want("\x11\x00\x00\x00\x00\x05", 6);
    for (int32_t i = 0; i < count; ++i) want += PackInt32(static_cast<uint32_t>(ids[static_cast<std::size_t>(i)]));
    cursor.PickClick(5, 5);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{want});
}

TEST_F(PartyCommandTest, GreetingTheMasterTellsTheViewAndSetsTheFlag) {
    ScopedGlobal<CommandPanelFields> panel{CommandPanel(), CommandPanelFields{}};
    MakeOwn(5000, 10, 400, 300);
    MakeMan(77, 10, 450, 300);
    GreetMaster(77);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].substr(0, 6), ByteString("\x11\x4d\x00\x00\x00\x1b", 6));  // master 77, action 27
    EXPECT_EQ(CommandPanel().MasterGreeted, 1);
}

TEST(EmoteMessage, TargetEmoteThenIdsWithoutACount) {
    SentCapture sent;
    // Numbers go out low byte first, so 0x01020304 becomes 04 03 02 01. The length is 1 + 4 + 1 +
    // 2 * 4 = 14 bytes; with no ids it stays at 6.
    SendTargetTextCommand(*MsgSender(), 42, 3, {7, 0x01020304});
    SendTargetTextCommand(*MsgSender(), 0, 0, {});
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], ByteString("\x11\x2a\x00\x00\x00\x03\x07\x00\x00\x00\x04\x03\x02\x01", 14));
    EXPECT_EQ(out[1], ByteString("\x11\x00\x00\x00\x00\x00", 6));
}

}  // namespace
}  // namespace qc::test
