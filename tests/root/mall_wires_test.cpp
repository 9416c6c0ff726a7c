// The item mall as the running client reaches it: the client built through the real
// composition root with its user-interface core, the server's featured goods through the
// registry, and the stored-value card market's mall area pressed through the menu handler.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/tables/sync_list.h"
#include "features/growth/uvo_monthcard.h"
#include "games/lix_store.h"
#include "net/qo_comm.h"
#include "root/services_root.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/log_lines.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// One 37-byte offer of the card market (seller, points, days, price, kind ...).
ByteString MallWiresOffer(int32_t seller) {
    ByteString s = I32(seller) + U16(100) + U16(30) + I32(0) + U16(2) + U16(0) + U16(0) + B({0});
    ByteString name = B({4}) + "Seli";
    name.resize(17, '\0');
    return s + name + B({0});
}

class MallWires : public ::testing::Test {
protected:
    MallWires() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
    ~MallWires() override {
        if (MonthCardWindow() != nullptr) MonthCardWindow()->Close();
        if (Lix_Store() != nullptr) Lix_Store()->Close();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    ItemTableScope items_{29700};
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<uint8_t> ready_{OwnSyncInfo().CatalogueReady, 0};
    ScopedGlobal<std::vector<TLix_Bracket>> catalogue_{Catalogue(), {}};
    ScopedGlobal<std::array<uint16_t, 3>> featured_{MallFeaturedGoods(), {}};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// The card market's "点数兑换宝物" area opens the mall window at once, made when there is
// none, even before the catalogue has arrived (only its bulletin tab then), and closes the
// market; the featured goods the server sent (172/52) show on the opened window.
TEST_F(MallWires, TheCardMarketsMallAreaOpensTheMallWindowWithTheFeaturedGoods) {
    LogLines log;
    items_.Add(30001, 1, "gem");
    Server(172, B({52}) + U16(30001) + U16(0) + U16(0));
    EXPECT_EQ(MallFeaturedGoods(), (std::array<uint16_t, 3>{30001, 0, 0}));
    Server(169, B({105}) + MallWiresOffer(7));
    ASSERT_NE(MonthCardWindow(), nullptr);
    ASSERT_TRUE(MonthCardWindow()->Visible);
    ASSERT_EQ(Lix_Store(), nullptr);
    sent_.Drain();
    // The press where the window is drawn, as the main loop draws one frame after a move.
    MenuHandler()->MouseMove(0, 700, 460);
    MenuHandler()->ProcessQueues();
    MenuHandler()->BeginFrameHover();
    MenuHandler()->DrawAll();
    MenuHandler()->MouseDown(0, 0, 700, 460);
    MenuHandler()->MouseUp(0, 0, 700, 460);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(Lix_Store(), nullptr);
    EXPECT_TRUE(Lix_Store()->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, Lix_Store());
    EXPECT_EQ(Lix_Store()->CatalogueLoaded, 0);
    EXPECT_EQ(Lix_Store()->CurrentTab, 0);
    EXPECT_EQ(Lix_Store()->ItemPictures[0]->Picture, 30001);
    // Opened, not asked for: the mall's own opening request and no catalogue request.
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 119})});
    EXPECT_EQ(MonthCardWindow(), nullptr);
    EXPECT_EQ(log.Count("not built"), 0);
}

// A purchase through the built client: the catalogue from the server (93/9/2), a bracket
// tab, a buy button and the typed count, then the buy button; with a coupon carried the
// question comes first, and OK uses the coupon through the own character's item use
// (code 11) before the order goes out.
TEST_F(MallWires, AnAcceptedCouponIsUsedFromTheBagBeforeTheOrderGoesOut) {
    LogLines log;
    items_.Add(30001, 1, "gem").Weight = 1;
    items_.Add(63068, 18, "coupon");
    ASSERT_TRUE(role_.AppendItem(63068, 0, 1));
    role_.GamePoints = 100;
    role_.Attr30 = 20;  // room to carry
    Server(93, B({9, 2, 1}) + U16(3) + "tab" + U16(1) + U16(2) + "se" + U16(1) + U16(30001) + U16(25));
    ASSERT_NE(Lix_Store(), nullptr);
    TLix_store& mall = *Lix_Store();
    ASSERT_TRUE(mall.Visible);
    mall.Tabs[1]->OnTagClick(1);
    EXPECT_EQ(mall.CurrentTab, 1);
    mall.BuyButtons[0]->OnTagClick(0);
    ASSERT_TRUE(TextInputForm()->Visible);
    TextInputForm()->TextEditor->SetText("2");
    TextInputForm()->Ok();
    EXPECT_EQ(mall.CartCount, 2);
    EXPECT_EQ(mall.CartTotal, 50);
    sent_.Drain();
    mall.BuyButton->OnClick();
    EXPECT_FALSE(mall.Visible);
    EXPECT_TRUE(sent_.Drain().empty());
    ASSERT_TRUE(OKCancelForm()->Visible);
    OKCancelForm()->Ok();
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 3), B({11}) + U16(63068));
    EXPECT_EQ(sent[1], B({0x9F}) + "3" + U16(30001) + U16(2));
    EXPECT_EQ(log.Count("not built"), 0);
}

}  // namespace
}  // namespace qc::test
