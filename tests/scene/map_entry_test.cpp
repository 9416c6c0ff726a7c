// Map entry, relocation, map readiness, the game clock and a follower's step: the order
// of EnterMap's steps against a recording of the work, and the bytes the map-ready
// message sends.
#include "scene/map_entry_handlers.h"
#include "scene/map_resume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/globals.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "root/composition_root.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"
#include "world/own_status.h"

namespace qc::test {
namespace {

// Stands in for the work behind the map messages. An override either answers from one of the
// fields at the bottom or appends a short text to calls, with the arguments that matter written
// into that text. A test compares the whole list, so a missing, extra or swapped step fails just
// as a wrong coordinate does.
class RecordingWork final : public MapChangeWork {
public:
    int32_t CurrentMapId() override { return current; }
    int32_t SceneMode() override { return mode; }
    int32_t OwnId() override { return ownId; }
    void ClearAdvancedSkillWork() override { Note("skill"); }
    void RememberMountIfRiding() override { Note("mount"); }
    void SetControlBarTimer(bool start) override { Note(start ? "timer on" : "timer off"); }
    void ClearOwnWarFlag() override { Note("war flag"); }
    void ShowWarScreen() override { Note("war screen"); }
    void HideWarMapWindows() override { Note("hide five"); }
    void StopOwnActivities() override { Note("stop activities"); }
    void LeaveWarScreen() override { Note("free war screen"); }
    void CloseSharkRaceMenu() override { Note("shark"); }
    void LeaveBattle() override { Note("leave battle"); }
    void FreeMapObjects() override { Note("objects"); }
    void ClearTeamsAndMapLists() override { Note("teams"); }
    void ResetForSceneChange() override { Note("reset"); }
    // The text is x,y,d@map, so map 100 at (300, 200) with 4 reads "avatar 300,200,4@100". The
    // expected lists spell out this form; changing it here means changing them too.
    void RebuildOwnAvatar(int32_t x, int32_t y, uint8_t d, uint16_t m) override {
        Note("avatar " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(d) + "@" + std::to_string(m));
    }
    // The three arguments are dropped, so these tests check when the child is placed but not
    // where.
    void PlaceOwnChild(int32_t, int32_t, uint8_t) override { Note("child"); }
    void ShowOwnAura() override { Note("aura"); }
    void EnterScene(uint16_t m) override { Note("scene " + std::to_string(m)); }
    void UpdateShips(bool sea) override { Note(sea ? "ships sea" : "ships land"); }
    void RefreshOwnChildren() override { Note("kids"); }
    void SetTransformedLook() override { Note("look"); }
    void CloseKingBox() override { Note("king"); }
    void LeaveStallMap() override { Note("stall"); }
    // The attempt is noted before the answer is given, so a refused placement (inView false) still
    // leaves "place <id>" in the list.
    bool PlaceCharacter(int32_t id, int32_t, int32_t, uint8_t, uint16_t) override {
        Note("place " + std::to_string(id));
        return inView;
    }
    bool MapLoading() override { return loading; }
    // Clearing loading makes the next code 49 take the path for a map that is already loaded. A
    // test that sends 49 twice has to set loading back to true in between.
    void FinishMapLoading() override {
        loading = false;
        Note("loaded");
    }
    void RebuildTeams() override { Note("rebuild teams"); }
    void ApplyOwnMapRules() override { Note("rules"); }
    bool OwnIsTeamFollower() override { return follower; }
    void ReportOwnPosition() override { Note("report"); }
    void ResumeActivity(const Tqo_StageCtrl::ResumeRecord& r) override { Note("resume " + std::to_string(r.Kind)); }
    void FollowLeader(int32_t mode, int32_t x, int32_t y) override {
        Note("follow " + std::to_string(mode) + ":" + std::to_string(x) + "," + std::to_string(y));
    }
    void Note(const std::string& s) { calls.push_back(s); }

    std::vector<std::string> calls;
    // 4321 is the id the relocation test sends to address the own character; any other id there
    // means somebody else.
    int32_t current = 1, mode = 0, ownId = 4321;
    bool inView = true, loading = true, follower = false;
};

// Puts the recorder, a link and a sender behind the global accessors that the handlers read. Tests
// feed a message in through Send, then look at work.calls for the local steps and at Sent() for
// what was queued to go out.
class MapEntryTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, so the stored addresses refer to
    // live objects. With no current session there is no resume record to act on; the resume test
    // installs its own stage controller.
    MapEntryTest() {
        SetMapWork(&work);
        Commute() = &comm;
        MsgSender() = &sender;
        CurrentSession() = nullptr;
    }
    // The body runs before the members are destroyed, so the global stops pointing at work while
    // work still exists.
    ~MapEntryTest() override { SetMapWork(nullptr); }
    // The payload excludes the code byte, which is passed separately. Messages from Sent(), in
    // contrast, begin with their code.
    void Send(uint8_t code, const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), code, payload); }
    std::vector<ByteString> Sent() const { return {comm.NormalQueue.begin(), comm.NormalQueue.end()}; }

    // Order matters: sender takes the address of comm, so comm is declared first and destroyed
    // after it.
    TestClient client;
    RecordingWork work;
    Tqo_Commute comm{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender{&comm};
};

// Builds seven bytes: map, x and y as 16-bit words with the low byte first, then d. Map 17001
// (0x4269) becomes 69 42, and x 300 (0x012C) becomes 2C 01.
ByteString EnterMapPayload(uint16_t m, uint16_t x, uint16_t y, uint8_t d) {
    ByteString p;
    for (uint16_t v : {m, x, y}) {
        p.push_back(static_cast<char>(v & 0xFF));
        p.push_back(static_cast<char>(v >> 8));
    }
    p.push_back(static_cast<char>(d));
    return p;
}

TEST_F(MapEntryTest, EnterMapRunsItsStepsInOrder) {
    // The tail shared by all the cases below; % marks where the map number goes.
    const std::vector<std::string> common = {"objects", "teams", "reset", "avatar 300,200,4@%", "child", "aura",
                                             "scene %", "ships land", "kids", "king"};
    // head is taken by value and extended, so the table row stays as written. One replacement per
    // text is enough because none holds more than one %.
    auto expected = [&](std::vector<std::string> head, int map) {
        for (std::string s : common) {
            const size_t p = s.find('%');
            if (p != std::string::npos) s.replace(p, 1, std::to_string(map));
            head.push_back(s);
        }
        return head;
    };
    struct Case {
        uint16_t map;
        std::vector<std::string> head;
    };
    // The rows sit on both sides of the range edges: 17090 still hides the windows and stops
    // activities, while 17091 already frees the war screen. 17001 shows the war screen without
    // those two steps, 17347 clears the war flag yet frees the screen, and 8119 remembers the
    // mount before the timer is touched.
    const Case cases[] = {
        {100, {"skill", "timer off", "free war screen"}},
        {17001, {"skill", "timer off", "war screen", "war flag"}},
        {17011, {"skill", "timer off", "war screen", "war flag", "hide five", "stop activities"}},
        {17090, {"skill", "timer off", "war screen", "war flag", "hide five", "stop activities"}},
        {17091, {"skill", "timer off", "free war screen"}},
        {2496, {"skill", "timer on", "free war screen"}},
        {17347, {"skill", "timer off", "war flag", "free war screen"}},
        {8119, {"skill", "mount", "timer off", "free war screen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        work.calls.clear();
        Send(8, EnterMapPayload(c.map, 300, 200, 4));
        EXPECT_EQ(work.calls, expected(c.head, c.map));
    }
}

// Mode 2 is what brings in "leave battle". The fixed indexes require it directly after "shark",
// with three steps ahead of both.
TEST_F(MapEntryTest, EnterMapSpecialMapsAndBattle) {
    work.mode = 2;
    work.current = 8208;
    Send(8, EnterMapPayload(8206, 1, 2, 0));
    EXPECT_EQ(work.calls[3], "shark");
    EXPECT_EQ(work.calls[4], "leave battle");
    // Here the step's presence is checked, not its position.
    for (const auto& [map, step] : std::vector<std::pair<uint16_t, std::string>>{{3345, "look"}, {66, "stall"}, {9850, "ships sea"}}) {
        work.calls.clear();
        work.mode = 0;
        Send(8, EnterMapPayload(map, 1, 2, 0));
        EXPECT_NE(std::find(work.calls.begin(), work.calls.end(), step), work.calls.end()) << map;
    }
    // A short message changes nothing.
    work.calls.clear();
    // Six of the seven bytes: the map and both coordinates are complete and just d is missing, yet
    // not even the first step may run.
    Send(8, EnterMapPayload(100, 1, 2, 0).substr(0, 6));
    EXPECT_TRUE(work.calls.empty());
}

TEST_F(MapEntryTest, MapReadyOutsideTheLoadingStateOnlyMarksTheSwitch) {
    comm.RestartFlag = 1;
    work.loading = false;
    Send(49, "");
    EXPECT_EQ(comm.SwitchCompletedFlag, 1);
    EXPECT_TRUE(work.calls.empty());
    EXPECT_TRUE(Sent().empty());
}

// "report" appears because follower is set; the resume test leaves it false and gets no such
// entry. The second queued message is the lone byte 0x72, which is 114. LastDestX goes from 5 to
// -1, and the completed flag stays 0, unlike on the path where no map is loading.
TEST_F(MapEntryTest, MapReadySendsTheWindowNoticeAndCode114AndReportsAFollowersPlace) {
    work.follower = true;
    sender.LastDestX = 5;
    Send(49, "");
    EXPECT_EQ(work.calls, (std::vector<std::string>{"loaded", "rules", "report"}));
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], ByteString("\x24\x05\x01", 3));
    EXPECT_EQ(Sent()[1], ByteString("\x72", 1));
    EXPECT_EQ(sender.LastDestX, -1);
    EXPECT_EQ(comm.SwitchCompletedFlag, 0);
}

// The target (5, 4) has the odd sum 9, so x is raised and the walk goes to (6, 4); (5, 3) sums to
// 8 and is kept. Mode 2 is sent last and adds no entry, whereas 0, 1, 6 and 8 each add one.
TEST_F(MapEntryTest, FollowerStepEvensTheSumAndOnlyAFollowerWalks) {
    // The explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end.
    const ByteString step("\x05\x00\x04\x00", 4);
    Send(28, step);
    EXPECT_TRUE(work.calls.empty());
    work.follower = true;
    for (int mode : {0, 1, 6, 8, 2}) {
        work.mode = mode;
        Send(28, step);
    }
    EXPECT_EQ(work.calls, (std::vector<std::string>{"follow 0:6,4", "follow 1:6,4", "follow 6:6,4", "follow 8:6,4"}));
    work.calls.clear();
    work.mode = 0;
    Send(28, ByteString("\x05\x00\x03\x00", 4));
    EXPECT_EQ(work.calls, (std::vector<std::string>{"follow 0:5,3"}));
}

// The payload is the id in four bytes, low byte first (4321 is E1 10 00 00), followed by the
// EnterMap layout. Battle is left before the placement is tried, so the own id leaves it even when
// the placement fails. Once placed, the own character also gets the reset and the scene entry.
TEST_F(MapEntryTest, RelocationOfACharacterNotInViewChangesNothingButLeavesBattleForTheOwnId) {
    auto payload = [](int32_t id) {
        ByteString p;
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF));
        return p + EnterMapPayload(7, 10, 20, 3);
    };
    work.mode = 2;
    work.inView = false;
    Send(113, payload(55));
    EXPECT_EQ(work.calls, (std::vector<std::string>{"place 55"}));
    work.calls.clear();
    Send(113, payload(4321));
    EXPECT_EQ(work.calls, (std::vector<std::string>{"leave battle", "place 4321"}));
    work.calls.clear();
    work.inView = true;
    work.mode = 0;
    Send(113, payload(4321));
    EXPECT_EQ(work.calls, (std::vector<std::string>{"place 4321", "reset", "scene 7"}));
}

TEST_F(MapEntryTest, GameClockSetsTheCalendarExactly) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> use(SceneCtrl(), &scene);
    // Two 32-bit values, 7 and 9; the calendar must take the first unchanged.
    Send(51, ByteString("\x07\x00\x00\x00\x09\x00\x00\x00", 8));
    EXPECT_EQ(scene.Calendar, 7);
}

TEST_F(MapEntryTest, MapReadyResumesTheCapturedActivityOnce) {
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> use(CurrentSession(), &stage);
    // The stage controller makes its own link; the test reads the fixture's.
    Tqo_Commute* stageLink = Commute();
    // Without this, the handlers would use the stage controller's link instead of the one this
    // fixture inspects.
    Commute() = &comm;
    // Kind 5 is handed over once and then zeroed, so the second 49 must bring no "resume" entry.
    // Kind 1, further down, is handed over but stays in the record.
    stage.Resume.Kind = 5;
    Send(49, "");
    EXPECT_EQ(work.calls, (std::vector<std::string>{"loaded", "rules", "resume 5"}));
    EXPECT_EQ(stage.Resume.Kind, 0);
    work.calls.clear();
    // The first 49 cleared this. Left false, the second would return early and the check for a
    // single resume would prove nothing.
    work.loading = true;
    Send(49, "");
    EXPECT_EQ(work.calls, (std::vector<std::string>{"loaded", "rules"}));
    // A practice waits for the art list, which opens its window.
    stage.Resume.Kind = 1;
    work.calls.clear();
    work.loading = true;
    Send(49, "");
    EXPECT_EQ(work.calls, (std::vector<std::string>{"loaded", "rules", "resume 1"}));
    EXPECT_EQ(stage.Resume.Kind, 1);
    // The stage controller frees its own link, and not the fixture's sender.
    MsgSender() = nullptr;
    Commute() = stageLink;
}

// What the resumed activity sends, notes and leaves on the cursor and the scene.
TEST_F(MapEntryTest, TheResumedActivitySendsItsRequestsAndTakesItsCursor) {
    // Calls ResumeAfterRelogin directly, since the fixture's recorder merely notes a resume and
    // does none of its work.
    NoteRecorder log;
    client.Context().messageLog.Set(&log);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope(SceneCtrl(), &scene);
    ScopedGlobal<OwnStatusValues> statusScope(OwnStatus(), OwnStatusValues{});
    // Takes ints and casts each one, because values such as 0x9E may not fit a signed char and
    // would be rejected as narrowing in a braced list.
    auto X = [](std::initializer_list<int> bytes) {
        ByteString b;
        for (int v : bytes) b.push_back(static_cast<char>(v));
        return b;
    };
    struct Case {
        const char* what;
        Tqo_StageCtrl::ResumeRecord resume;
        uint32_t money;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        int32_t cursor;
        bool actionMode, sceneBusy;
        // The own character's work state (2 while the resumed work or training runs) and
        // its page-boy marker (set when the page boy is hired again).
        uint8_t workState, pageBoy;
        // The saved work target and its kind, written back into the cursor.
        int32_t cursorTarget = 0;
        uint8_t cursorTargetKind = 0;
    };
    using R = Tqo_StageCtrl::ResumeRecord;
    // Money of 999 brings the refusal note and no request, while 1000 hires the page boy and sets
    // the marker. The book number 63200 is 0xF6E0, sent as E0 F6. Owl target 2 is sent and noted,
    // but target 4 leaves no trace.
    const Case cases[] = {
        {"work spot with a target", R{3, 0, 0, 77, 0, 0, 0, 0, 0, 4}, 0, {}, {}, 22, false, true, 2, 0, 77, 4},
        {"work spot without a target", R{4, 0, 45405, 0}, 0, {}, {}, 0, false, false, 2, 0},
        {"advanced work, page boy too dear", R{6, 0x10}, 999, {}, {"金钱不足 无法雇用书僮"}, 0, false, false, 2, 0},
        {"advanced work with the page boy", R{6, 0x04}, 1000, {X({0x9E, 55, 1})}, {}, 0, false, false, 2, 1},
        // The stove opens again and asks for the saved product's next step (no recipe: 0).
        {"stove with its servant", R{7, 0x04}, 0, {X({0x9E, 52}), X({0xA0, 0x1D, 0, 0})}, {}, 89, true, false, 0, 0},
        {"training a skill, automation 1", R{8, 0x01, 0, 5, 3}, 0, {X({0x9E, 49, 5, 3}), X({0x9E, 37})}, {}, 88,
         true, false, 2, 0},
        {"automation 2 asks for the page boy too", R{8, 0x02, 0, 5, 3}, 0, {X({0x9E, 49, 5, 3}), X({0x9E, 37})},
         {"金钱不足 无法雇用书僮"}, 88, true, false, 2, 0},
        {"training book skips the owl", R{8, 0x08, 0, 63200, 0, 0, 2}, 0, {X({0x9E, 89, 0xE0, 0xF6})}, {}, 88, true,
         false, 2, 0},
        {"the owl flies", R{1, 0x08, 0, 0, 0, 0, 2}, 0, {X({0x9E, 51, 2})}, {"枭出去罗"}, 0, false, false, 0, 0},
        {"owl target 4 stays", R{1, 0x08, 0, 0, 0, 0, 4}, 0, {}, {}, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cursor is new for each row, while the role, scene, queue and notes are shared. They
        // are therefore reset by hand, or one row's result would leak into the next.
        Tqo_Cursor cursor;
        ScopedGlobal<Tqo_Cursor*> cursorScope(GameCursor(), &cursor);
        comm.NormalQueue.clear();
        log.notes.clear();
        scene.CursorTimerOn = false;
        role.Money = c.money;
        role.WorkState = 0;
        role.BookBoyMark = 0;
        OwnStatus().OwlErrand = 0;
        ResumeAfterRelogin(c.resume);
        EXPECT_EQ(role.WorkState, c.workState);
        EXPECT_EQ(role.BookBoyMark, c.pageBoy);
        EXPECT_EQ(Sent(), c.sent);
        // The owl sent out again is the owl's errand once more.
        uint8_t errand = 0;
        // Size and second byte are both tested because other requests also start with 0x9E: {0x9E,
        // 55, 1} has three bytes but hires the page boy. In rows without an owl request the
        // expected errand stays 0.
        for (const ByteString& m : c.sent)
            if (m.size() == 3 && static_cast<uint8_t>(m[0]) == 0x9E && m[1] == 51) errand = static_cast<uint8_t>(m[2]);
        EXPECT_EQ(OwnStatus().OwlErrand, errand);
        EXPECT_EQ(log.notes, c.notes);
        EXPECT_EQ(cursor.CursorNumber, c.cursor);
        EXPECT_EQ(cursor.ActionMode, c.actionMode);
        EXPECT_EQ(scene.CursorTimerOn, c.sceneBusy);
        EXPECT_EQ(cursor.TargetValue, c.cursorTarget);
        EXPECT_EQ(cursor.WorkKind, c.cursorTargetKind);
    }
    NpcWindows().Open("", "Tzil_GoldStoveForm", {"End", {}, {}, {}});
    // log is a local and the client outlives it, so the pointer is taken back before the function
    // ends.
    client.Context().messageLog.Set(nullptr);
}

}  // namespace
}  // namespace qc::test
