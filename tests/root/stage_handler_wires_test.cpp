// The stage controller's server messages that reach a window or a record of another
// subsystem, through the real composition root: each record goes through the client's
// registry, and what the player sees or holds afterwards is checked where its owner
// keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "core/client_context.h"
#include "base/globals.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_banklist.h"
#include "features/economy/vy_playertrade.h"
#include "features/housing/rud_zonework.h"
#include "features/skills/rud_comchooseform.h"
#include "games/lix_inlay.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// The built client with the user-interface core the main window makes, an own character
// (id 9) and one other player (5000, "Ann") in the directory.
class StageHandlerWires : public ::testing::Test {
protected:
    StageHandlerWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = 9;
        players_.GetPlayer(players_.IndexOrAdd(5000))->SetName("Ann");
    }
    ~StageHandlerWires() override {
        delete PlayerTradeHandle();
        PlayerTradeHandle() = nullptr;
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    TestClient client_;
    SentCapture sent_;
    NoteRecorder notes_;
    ScopedGlobal<Tqo_Cursor*> cursor_{GameCursor(), nullptr};
    ScopedGlobal<Tqo_MenuHandler*> handler_{MenuHandler(), nullptr};
    ScopedGlobal<Tqo_TextInputForm*> prompt_{TextInputForm(), nullptr};
    ScopedGlobal<Tqo_OKCancelForm*> question_{OKCancelForm(), nullptr};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// The inlay workbench keeps a new trade from starting (the asked player only hears who
// asked) but lets an open trade go on; the recipe window stops every trade message.
TEST_F(StageHandlerWires, TheInlayAndRecipeWindowsCloseTheTradeGate) {
    NpcWindows().Open("games", "TLix_Inlay", {"Show", {1}, {}, {}});  // as the list pop-up opens it
    ASSERT_NE(InlayWindow(), nullptr);
    Send(31, I32(5000) + I32(9));
    EXPECT_EQ(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"Ann要求进行安全交易"});
    Send(31, I32(9) + I32(5000));
    EXPECT_EQ(notes_.notes.back(), ByteString("对方没空进行安全交易"));
    InlayWindow()->Close();
    MenuHandler()->ProcessQueues();
    ASSERT_FALSE(NpcWindows().Exists("TLix_Inlay"));

    Send(31, I32(5000) + I32(9));
    ASSERT_NE(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(PlayerTradeHandle()->PartnerName, ByteString("Ann"));
    NpcWindows().Open("games", "TLix_Inlay", {"Show", {1}, {}, {}});
    Send(33, I32(5000) + I32(700));  // the workbench does not stop an open trade
    EXPECT_EQ(PlayerTradeHandle()->PartnerOfferedMoney, 700u);
    Send(35, B(1) + I32(5000));
    EXPECT_TRUE(PlayerTradeHandle()->PartnerConfirmed);
    Send(35, B(3) + I32(5000));
    EXPECT_FALSE(PlayerTradeHandle()->PartnerConfirmed);
    EXPECT_EQ(notes_.notes.back(), ByteString("对方已经取消确认交易"));
    InlayWindow()->Close();
    MenuHandler()->ProcessQueues();

    // The headquarters service menu's recipe window.
    NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"", {0}, {}, {}});
    ASSERT_NE(ComChooseForm2(), nullptr);
    notes_.notes.clear();
    Send(33, I32(5000) + I32(900));
    Send(35, B(1) + I32(5000));
    Send(34, {});
    EXPECT_EQ(PlayerTradeHandle()->PartnerOfferedMoney, 700u);
    EXPECT_FALSE(PlayerTradeHandle()->PartnerConfirmed);
    EXPECT_TRUE(notes_.notes.empty());
    Send(31, I32(5000) + I32(9));  // a new request only shows who asked
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"Ann要求进行安全交易"});
    EXPECT_EQ(PlayerTradeHandle()->PartnerOfferedMoney, 700u);
}

// The cabinet's records become the bank handle's stored records, shown in the bank's
// take-out window; an empty cabinet says so and the window goes.
TEST_F(StageHandlerWires, CabinetContentsFillTheBanksTakeOutWindow) {
    Send(180, B({10, 0, 0}) + U16(501) + U16(7) + B({9, 2}) + U16(502) + U16(0) + B({1, 1}));
    EXPECT_TRUE(notes_.notes.empty());
    ASSERT_NE(BankReciveObjForm(), nullptr);
    EXPECT_TRUE(BankReciveObjForm()->Visible);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 2);
    EXPECT_TRUE(NpcWindows().Exists("TVy_BankHandle"));

    Send(180, B({10, 0, 0}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"您没有任何物品"});
    MenuHandler()->ProcessQueues();
    ASSERT_NE(BankReciveObjForm(), nullptr);
    EXPECT_FALSE(BankReciveObjForm()->Visible);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 0);
}

// Storing into the cabinet: the cabinet menu's first row opens the bank's item window, a
// click there asks the server, and the server's confirmation takes that item out of the
// bags and names it.
TEST_F(StageHandlerWires, ACabinetStoreConfirmationTakesTheChosenItemOutOfTheBags) {
    ItemTableScope items(900);
    items.Add(501, 0, "铁剑");
    ASSERT_TRUE(role_.AppendItem(501, 7, 9));
    Send(180, B({9, 0, 0}));
    ASSERT_NE(BoxSelectMenu(), nullptr);
    BoxSelectMenu()->ChooseRow(0);
    ASSERT_NE(BankItemForm(), nullptr);
    BankItemForm()->StoreClick(0, false);
    const std::vector<ByteString> got = sent_.Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], B(113) + U16(501) + U16(7) + B(9));
    EXPECT_EQ(role_.Bag(1).Places[0].ItemId, 501);  // still carried until the server agrees

    Send(180, B(11));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"您已经成功存入铁剑"});
    EXPECT_EQ(role_.Bag(1).Places[0].ItemId, 0);
}

}  // namespace
}  // namespace qc::test
