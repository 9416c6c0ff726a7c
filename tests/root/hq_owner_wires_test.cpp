// The headquarters owner check as the running client reaches it: the client built through
// the real composition root with its user-interface core, the world made as entering the
// game makes it, the stage controller in charge, the holders, the own gang and the map
// coming from the server's records through the registry, and the scene's per-frame run
// ticking. On a headquarters map its gang does not hold the game ends (the stage asks the
// main window to close); the war entry the guard's talk gives stops the check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/main_window_link.h"
#include "core/stage_session.h"
#include "features/transport/mav_npctalk.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kHqOwn = 9;
constexpr uint16_t kOwnGang = 300, kOtherGang = 301;

class HqOwnerWires : public ::testing::Test {
protected:
    HqOwnerWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        SetTickNow(ElapsedMs());
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        stage_.OwnCharacterId = kHqOwn;
        client_.Context().Scene().CreateWorld();
        // The own gang (attribute 70, a signed 5-byte value).
        Server(123, B({70, 0}) + U32(kOwnGang));
        sent_.Clear();
    }
    ~HqOwnerWires() override {
        if (NpcTalk() != nullptr) NpcTalk()->CloseTalk();
        client_.Context().Scene().FreeWorld();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    static ByteString U16(uint16_t v) { return B({v & 0xFF, v >> 8}); }
    static ByteString U32(uint32_t v) {
        return B({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
    }
    // The holders of headquarters 1 to 8 (organisation data, 157/6).
    void Holders(const std::vector<uint16_t>& gangs) {
        ByteString p = B({6, static_cast<int>(gangs.size())});
        for (uint16_t g : gangs) p += U16(g);
        Server(157, p);
    }
    // The server moves the player onto map `m` (8) and confirms the map (49).
    void Enter(uint16_t m) {
        Server(8, U16(m) + U16(480) + U16(480) + B(4));
        Server(49, ByteString());
        ASSERT_EQ(SceneCtrl()->CurrentMapId, m);
    }
    // A few ticks of the game stage's scene run.
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) {
            clock_.AdvanceMs(20);
            SetTickNow(ElapsedMs());
            client_.Context().Scene().Run();
        }
    }
    bool Quit() const { return MainWindowLink().CloseRequested != 0; }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_;
    // Freed after the captured sender and link are put back (it frees the globals it finds).
    Tqo_StageCtrl stage_;
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &stage_};
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), nullptr};
};

// Each map the check covers (and a few it does not), with who holds its headquarters:
// the game ends exactly where a headquarters map is held by another gang or by nobody.
TEST_F(HqOwnerWires, AForeignOrUnheldHeadquartersMapEndsTheGame) {
    struct Case {
        uint16_t map;
        int holderPlace;  // the headquarters whose holder is set (0: none set)
        uint16_t holder;
        bool quits;
    };
    const Case cases[] = {
        {9601, 1, kOwnGang, false},   {9601, 1, kOtherGang, true}, {9605, 5, kOtherGang, true},
        {9606, 1, kOwnGang, false},   {9606, 1, kOtherGang, true}, {9613, 8, kOwnGang, false},
        {9613, 8, kOtherGang, true},  {9613, 0, 0, true},          {9701, 1, kOwnGang, false},
        {9705, 5, kOtherGang, true},  {9606, 6, kOtherGang, false},  // 9606 is headquarters 1, not 6
        {9600, 1, kOtherGang, false}, {9614, 1, kOtherGang, false}, {9711, 1, kOtherGang, false},
        {1000, 1, kOtherGang, false},
    };
    for (const Case& c : cases) {
        MainWindowLink().CloseRequested = 0;
        std::vector<uint16_t> holders(8, 0);
        if (c.holderPlace > 0) holders[static_cast<size_t>(c.holderPlace - 1)] = c.holder;
        // Headquarters 1 is the own gang's unless the case says otherwise, so that the
        // check names the right headquarters.
        if (c.holderPlace != 1 && c.holderPlace != 0) holders[0] = kOwnGang;
        Holders(holders);
        Enter(c.map);
        Frames();
        EXPECT_EQ(Quit(), c.quits) << c.map << " held by " << c.holder << " at " << c.holderPlace;
    }
    MainWindowLink().CloseRequested = 0;
}

// Nothing is checked while the map loads: the server's confirmation starts the check.
TEST_F(HqOwnerWires, TheCheckWaitsForTheLoadedMap) {
    Holders({kOtherGang});
    Server(8, U16(9601) + U16(480) + U16(480) + B(4));
    Frames();
    EXPECT_FALSE(Quit()) << "the map is still loading";
    Server(49, ByteString());
    Frames();
    EXPECT_TRUE(Quit());
}

// The guard's talk at a siege: joining as a defender sends the jump and the action
// request, and from then on the foreign siege map keeps the player; without it the same
// map ends the game.
TEST_F(HqOwnerWires, JoiningASiegeFromTheGuardsTalkStopsTheCheck) {
    Holders({kOtherGang, kOtherGang});
    Enter(9607);
    Frames();
    ASSERT_TRUE(Quit()) << "headquarters 2 is another gang's";
    MainWindowLink().CloseRequested = 0;
    Enter(1000);
    // The headquarters service of the guard (effect kind 27, service 4) picks
    // headquarters 2, then the server opens the guard's siege talk (181/10).
    TRud_Effect& pick = SceneCtrl()->QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
    pick.Kind = 27;
    pick.Param = 4;
    pick.Param2 = 2;
    Frames(1);
    const std::vector<ByteString> picked = sent_.Drain();
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked.back(), B({148, 8})) << "the common request carries no option";
    Server(181, B(10));
    ASSERT_NE(NpcTalk(), nullptr);
    ASSERT_EQ(NpcTalk()->Kind, 2);
    sent_.Clear();
    // Line 2: join the defenders of headquarters 2 (map 9607).
    NpcTalk()->MouseDown(0, NpcTalk()->Left + 210, NpcTalk()->Top + 230 + 18 * 1 + 5);
    MenuHandler()->ProcessQueues();
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 8);
    EXPECT_EQ(static_cast<uint8_t>(sent[1][0]), 48);
    Enter(9607);
    Frames();
    EXPECT_FALSE(Quit());
}

}  // namespace
}  // namespace qc::test
