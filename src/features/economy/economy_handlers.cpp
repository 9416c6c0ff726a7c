/*
 * Binds the server's shop, trade and stall messages to their handlers and gives the scene one
 * object through which it opens and closes the economy's windows. At registration the message
 * numbers go into the registry, the sub-codes of 189 from two tables. At run time the link's
 * methods pass each request on to free functions or to the reward-bag handle. The link holds no
 * data of its own: whether a window exists is asked afresh at each call, through BackHandle() and
 * SellsMainForm() for instance.
 */
#include "features/economy/economy_handlers.h"

#include "core/client_context.h"
#include "features/economy/economy_module.h"
#include "features/economy/rud_store.h"
#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_price_form.h"
#include "features/economy/stall_trade_form.h"
#include "features/economy/vy_backhandle.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_playertrade.h"
#include "features/economy/vy_sellsform.h"
#include "net/msg_registry.h"

namespace qc {

namespace {

// The personal stalls' sub-codes of 189 (the first form 21-33, the second 41-60, whose
// 41-52 are the first form's 21-32), each with what it reads before it acts, the sub-code
// byte counted (none: what there is).
void RegisterStallMessages(MessageRegistry& m) {
    struct Row {
        uint8_t first, last;
        RecordShape shape;
    };
    static constexpr Row kB[] = {
        {21, 21, {}}, {22, 23, RecordShape{8}}, {24, 24, RecordShape{6}}, {25, 25, RecordShape{3}},
        {26, 28, {}}, {29, 29, RecordShape{8}}, {30, 30, RecordShape{6}}, {31, 32, {}},
        {33, 33, RecordShape{7}},
    };
    // Up to 51-52 each row is a row of the first table plus 20 with the same length: 22-23 and
    // 42-43 both need 8 bytes. From 53 on the tables part, as 33 needs 7 bytes and 53 needs 5.
    static constexpr Row kK[] = {
        {41, 41, {}}, {42, 43, RecordShape{8}}, {44, 44, RecordShape{6}}, {45, 45, RecordShape{3}},
        {46, 48, {}}, {49, 49, RecordShape{8}}, {50, 50, RecordShape{6}}, {51, 52, {}},
        {53, 53, RecordShape{5}}, {54, 55, RecordShape{9}}, {56, 56, {}}, {57, 57, RecordShape{2}},
        {58, 60, {}},
    };
    // The ranges 21-33 and 41-60 do not overlap, so no sub-code is given to both handlers.
    for (const Row& row : kB) m.Register(189, row.first, row.last, "HandleStallMessageB", HandleStallMessageB, row.shape);
    for (const Row& row : kK) m.Register(189, row.first, row.last, "HandleStallMessageK", HandleStallMessageK, row.shape);
}

}  // namespace

void RegisterEconomyHandlers(MessageRegistry& m) {
    m.Register(9, "Tqo_StageCtrl.HandleShopMessage", HandleShopGoods, RecordShape{1});
    m.Register(10, "Tqo_StageCtrl.HandleShopBuyResult", HandleShopBuyResult);
    m.Register(27, "Tqo_StageCtrl.HandleShopOpen", HandleShopOpen);
    m.Register(52, "Tqo_StageCtrl.HandleShopSellResult", HandleShopSellResult);
    m.Register(31, "Tqo_StageCtrl.HandleTradeRequest", HandleTradeRequest, RecordShape{8});
    m.Register(32, "Tqo_StageCtrl.HandleTradeOffer", HandleTradeOffer);
    m.Register(33, "Tqo_StageCtrl.HandleTradeMoney", HandleTradeMoney);
    m.Register(34, "Tqo_StageCtrl.HandleTradeCompleted", HandleTradeCompleted);
    m.Register(35, "Tqo_StageCtrl.HandleTradeState", HandleTradeState);
    m.Register(172, 51, 51, "HandleTradeCoins", HandleTradeCoins, RecordShape{9});
    m.Register(188, 93, 93, "HandleTradePoints", HandleTradePoints, RecordShape{7});
    RegisterStallMessages(m);
}

bool EconomyShopLink::OpenNpcShop(int32_t serviceNumber) {
    const int32_t own = Context().OwnCharacter().OwnId();
    // Own ids from 71 to 400, both ends included, are refused, while 70 and 401 pass. False tells
    // the caller that no shop was opened; OpenShopForScroll makes no such test.
    if (own >= 71 && own <= 400) return false;
    OpenNpcShopTable(serviceNumber);
    return true;
}

void EconomyShopLink::OpenShopForScroll(int32_t serviceNumber) { OpenNpcShopTable(serviceNumber); }

void EconomyShopLink::CloseShopForBattle() {
    CloseNpcShopForBattle();
    ClientContext& context = Context();
    // The bank's windows are closed only when both the module and its bank handle exist.
    if (EconomyModule* economy = context.FindModule<EconomyModule>(); economy != nullptr && economy->Bank().Handle)
        CloseBankWindows(context);
    if (BackHandle() != nullptr && BackHandle()->Window->Visible) BackHandle()->CloseWindow();
    // The note is tied to the auction window, so a battle that starts without it adds no line to
    // the log.
    if (SellsMainForm() != nullptr) {
        context.MessageLog().AddNote("PK中..玩家拍卖物品不会遗失..", 0);
        CloseAuctionWindow(context, true);
    }
}

void EconomyShopLink::OpenAuctionHouse() { qc::OpenAuctionHouse(Context()); }

void EconomyShopLink::CloseAuctionForMapChange() {
    if (SellsMainForm() != nullptr) CloseAuctionWindow(Context(), true);
}

// The qc:: prefix is needed here: the bare name would find this method first and call it again
// without end.
void EconomyShopLink::AuctionSearchList(const ByteString& records) { qc::AuctionSearchList(records); }

void EconomyShopLink::OpenRewardBag() {
    if (BackHandle() != nullptr) BackHandle()->Open();
}

void EconomyShopLink::RewardBagMessage(uint8_t sub, const ByteString& rest) {
    // A message that arrives while there is no reward-bag handle is dropped, not kept for later.
    if (BackHandle() == nullptr) return;
    if (sub == 1) BackHandle()->ReceiveClaims(rest);
    else if (sub == 3) BackHandle()->ReceiveClaimResult(rest);
}

void EconomyShopLink::CloseStallWindowsB() {
    CloseOwnStallWindow(StallVariant::B);
    CloseStallPriceList(StallVariant::B);
    CloseStallPriceInput(StallVariant::B);
    CloseStallTradeWindow(StallVariant::B);
}

EconomyShopLink& EconomyNpcShop() {
    // Built on the first call and kept until the program ends, so the pointer that
    // EconomyModule::Install hands to the scene stays valid.
    static EconomyShopLink link;
    return link;
}

}  // namespace qc
