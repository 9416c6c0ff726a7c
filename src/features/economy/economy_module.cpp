/*
 * Joins the economy to the rest of the client. RegisterMessages hands the registry to each group
 * of handlers, so that server answers find their way in. Install makes the windows creatable by
 * name and then fills the slots and openers through which the scene and other features reach the
 * bank, trade, mail, stalls and jobs. The objects put into those slots are function statics,
 * because they are used long after Install has returned.
 */
#include "features/economy/economy_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "core/trade_presence_link.h"
#include "features/economy/auction_handlers.h"
#include "features/economy/bank_handlers.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/job_handlers.h"
#include "features/economy/mail_handlers.h"
#include "features/economy/service_results.h"
#include "features/economy/rud_mail_forms.h"
#include "features/economy/rud_store_form.h"
#include "features/economy/rud_zonestoreres.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_hawk_form.h"
#include "features/economy/stall_money_form.h"
#include "features/economy/stall_price_form.h"
#include "features/economy/stall_trade_form.h"
#include "features/economy/uvo_playerbox.h"
#include "features/economy/vy_backhandle.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_bodyguard.h"
#include "features/economy/vy_bodyguard_forms.h"
#include "features/economy/vy_playertrade.h"
#include "features/economy/vy_playertrade_form.h"
#include "features/economy/vy_postoffice.h"
#include "features/economy/vy_sellsform.h"
#include "features/economy/zil_mail_pickers.h"
#include "scene/scene_shop_link.h"
#include "world/widget_world_link.h"

namespace qc {

// A new group of economy messages has to be added here as well; its handlers are not reached
// through the registry until its Register function is called.
void EconomyModule::RegisterMessages(MessageRegistry& messages) {
    RegisterEconomyHandlers(messages);
    RegisterMailHandlers(messages);
    RegisterServiceResultHandlers(messages);
    RegisterBankHandlers(messages);
    RegisterAuctionHandlers(messages);
    RegisterJobHandlers(messages);
}

namespace {
// The bank's deposit window, in the context in use.
class EconomyBankItemWindow final : public BankItemWindowLinks {
public:
    // Context() is asked when the window is opened, not when the link is installed, so the deposit
    // window goes to the context in use at that moment.
    void OpenBankItemWindow() override { OpenBankDepositWindow(Context()); }
};
class EconomyTradePresence final : public TradePresenceLinks {
public:
    // A trade counts as active for as long as its handle exists, whether or not its window is
    // visible.
    bool TradeHandlerActive() override { return PlayerTradeHandle() != nullptr; }
};
}  // namespace

void EconomyModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    // The text is the key under which the window class is created, and it is independent of the
    // C++ name. Renaming a class therefore leaves the key as it was, and a changed key must be
    // changed wherever the window is asked for by name.
    windows.Add<TRud_Store_Form>("TRud_Store_Form");
    // The stall windows need a variant in their constructor, so they are registered with a lambda
    // instead of the plain template form. The written return type turns each result into the
    // common base pointer. These windows are made for variant B, except the money input below,
    // which is made for K.
    windows.Add("TStallInOutItemForm", []() -> Tqo_GrBasic* { return new TStallInOutItemForm(StallVariant::B); });
    windows.Add("TSetItemPriceForm", []() -> Tqo_GrBasic* { return new TSetItemPriceForm(StallVariant::B); });
    windows.Add("TInputPriceForm", []() -> Tqo_GrBasic* { return new TInputPriceForm(StallVariant::B); });
    windows.Add("TSetHawkStringForm", []() -> Tqo_GrBasic* { return new TSetHawkStringForm(StallVariant::B); });
    windows.Add("Tuvo_InputEditForm_Money",
                []() -> Tqo_GrBasic* { return new Tuvo_InputEditForm_Money(StallVariant::K); });
    windows.Add("TStallTradeForm", []() -> Tqo_GrBasic* { return new TStallTradeForm(StallVariant::B); });
    windows.Add<TVy_PlayerTradeItemForm>("TVy_PlayerTradeItemForm");
    windows.Add<TVy_BankItemForm>("TVy_BankItemForm");
    windows.Add<TVy_BankReciveObjForm>("TVy_BankReciveObjForm");
    windows.Add<TVy_BackFormReciveObj>("TVy_BackFormReciveObj");
    windows.Add<TVy_SellsMainForm>("TVy_SellsMainForm");
    windows.Add<TMav_MySellPop>("TMav_MySellPop");
    windows.Add<TVy_SellsSelectObjForm>("TVy_SellsSelectObjForm");
    windows.Add<TRud_EditMailForm>("TRud_EditMailForm");
    windows.Add<TRud_ListMailForm>("TRud_ListMailForm");
    windows.Add<TRud_ReadMailForm>("TRud_ReadMailForm");
    windows.Add<Tzil_FriListForm>("Tzil_FriListForm");
    windows.Add<Tzil_MailListForm>("Tzil_MailListForm");
    windows.Add<UVO_PlayerBoxItemForm>("UVO_PlayerBoxItemForm");
    windows.Add<UVO_PlayerBookItemForm>("UVO_PlayerBookItemForm");
    windows.Add<TRud_ZoneStoreResForm>("TRud_ZoneStoreResForm");
    windows.Add<TVy_BodyGaurdItemForm>("TVy_BodyGaurdItemForm");
    windows.Add<TVy_BodyGaurdReciveObjForm>("TVy_BodyGaurdReciveObjForm");
    windows.Add<TVy_BodyGaurdListCanSendForm>("TVy_BodyGaurdListCanSendForm");
    windows.Add<TVy_PostOfficeWorkForm>("TVy_PostOfficeWorkForm");

    // From here on the scene's shop, auction, reward-bag and battle-start calls arrive at the one
    // EconomyShopLink object.
    SetSceneNpcShop(&EconomyNpcShop());
    InstallBankNpcWindows(context);
    InstallMailOpeners(context);
    InstallPlayerBoxOpeners(context);
    InstallZoneStoreResOpener(context);
    InstallEscortOpeners(context);
    InstallPostOfficeOpener(context);
    InstallOwnStallOpeners(context);
    // The headquarters box menu's first line opens the bank's deposit window.
    static EconomyBankItemWindow bankItemWindow;
    // The slot is given an address, so the object must outlive this call; as a static it is built
    // once and a repeated Install sets the same one.
    BankItemWindowSlot().Set(&bankItemWindow);
    // Clicks on house furniture ask whether a player-to-player trade is open.
    static EconomyTradePresence tradePresence;
    TradePresenceSlot().Set(&tradePresence);
}

}  // namespace qc
