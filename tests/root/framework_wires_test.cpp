// The window framework's and the link's operations as the running client reaches them:
// each test builds the client through the real composition root and starts from a server
// record or the player's input, never from the operation itself.
#include <gtest/gtest.h>

#include <memory>

#include "base/globals.h"
#include "net/out_codes_028_049.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "root/services_root.h"
#include "support/bytes.h"
#include "net/net_test_util.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "features/pets/zv_textinputform.h"
#include "games/lix_selectform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// The built client with a connection whose sends are caught before any socket, and a
// character table whose own avatar is `kOwn`.
class LinkWiresTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwn = 5;
    LinkWiresTest() {
        comm_.RestartFlag = 1;  // game socket B, as the capture of the other wire tests
        men_.OwnAvatarId = kOwn;
        men_.AddMan(kOwn);
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Queues `n` messages that owe the normal delay and runs one tick's pump.
    size_t LeftAfterOnePump(int n) {
        for (int i = 0; i < n; ++i) comm_.QueueMessage(B({30, 1, static_cast<uint8_t>(i)}));
        comm_.PumpSendQueues();
        return comm_.NormalQueue.size();
    }

    TestClient client_;
    ScopedWire wire_;
    Tqo_Commute comm_{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender_{&comm_};
    ScopedGlobal<Tqo_MsgSender*> senderGlobal_{MsgSender(), &sender_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
};

// The deck list marks the own avatar aboard: from then on the whole normal queue leaves
// in one tick, as it does in a battle; off the deck the pacing holds again.
TEST_F(LinkWiresTest, DeckListSwitchesThePumpToAllAtOnce) {
    EXPECT_EQ(LeftAfterOnePump(3), 2u);
    comm_.NormalQueue.clear();
    Dispatch(186, B({82}) + I32(kOwn) + B({1}));
    EXPECT_EQ(LeftAfterOnePump(3), 0u);
    Dispatch(186, B({82}) + I32(kOwn) + B({0}));
    EXPECT_EQ(LeftAfterOnePump(3), 2u);
}

// The builders' game-master gates read the own avatar's id: a trade invitation leaves for
// an ordinary character and not for one in the game-master range.
TEST_F(LinkWiresTest, BuildersSeeTheOwnAvatarsId) {
    SendTradeInvite(sender_, 77);
    EXPECT_EQ(comm_.NormalQueue.size(), 1u);
    comm_.NormalQueue.clear();
    men_.OwnAvatarId = 90;
    men_.AddMan(90);
    SendTradeInvite(sender_, 77);
    EXPECT_TRUE(comm_.NormalQueue.empty());
}

// The game stage as the routers see it (the stage controller's stage, without one).
class GameStageHooks final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

// The built client with its user-interface core made as the main window makes it, the
// routers in the game stage and an own character.
class CursorWiresTest : public ::testing::Test {
protected:
    CursorWiresTest() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
    ~CursorWiresTest() override { FreeUiCore([] { Context().Windows().FreeCoreWindows(); }); }
    void RightPressOnTheGround() {
        MenuHandler()->MouseDown(1, 0, 400, 300);
        MenuHandler()->MouseUp(1, 0, 400, 300);
    }

    TestClient client_;
    UiCoreScope ui_;
    GameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

// A right press on empty ground repeats the last tool action: the cursor takes the tool's
// number again, armed, and the own character's work skill follows the tool in its hand.
TEST_F(CursorWiresTest, ARightPressOnTheGroundResumesTheToolActionWithItsSkill) {
    role_.ToolItemId = 45010;
    GameCursor()->LastAction = 20;
    RightPressOnTheGround();
    EXPECT_EQ(GameCursor()->CursorNumber, 20);
    EXPECT_TRUE(GameCursor()->PickArmed);
    EXPECT_EQ(role_.WorkSkillTool, 45010);
    EXPECT_EQ(role_.WorkSkillKind, 1);
}

// A right press while a pick started from a quick slot is armed cancels it, and the quick
// slot shows its bag entry again.
TEST_F(CursorWiresTest, ARightPressCancelsAQuickSlotPickAndTheSlotShowsItsItemAgain) {
    TRoleItem& entry = role_.Bag(3).Places[4];
    entry.ItemId = 31001;
    entry.Variant = 2;
    TQuickSlot& slot = role_.QuickSlots[2];
    slot.Linked = 1;
    slot.EntryIndex = 4;
    slot.ItemId = 0;
    Tqo_Cursor& cursor = *GameCursor();
    cursor.SetCursor(46);
    cursor.BeginPick(nullptr);
    cursor.QuickSlot = 2;
    RightPressOnTheGround();
    EXPECT_FALSE(cursor.PickArmed);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_EQ(slot.ItemId, 31001);
    EXPECT_EQ(slot.Variant, 2);
}

}  // namespace
}  // namespace qc::test
