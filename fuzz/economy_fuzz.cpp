// Fuzz target: the economy's message readers. The input is a run of records (code
// selector byte, length byte, payload) dispatched through the registry with the economy's
// handlers, against an own character with items and an open shop and trade: NPC shop
// 9/10/27/52, safe trade 31-35, 172/51, 188/93 and the stalls of 189. No crash, no hang,
// no write past a table.
#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/rud_store.h"
#include "features/economy/rud_store_form.h"
#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_trade_form.h"
#include "features/economy/vy_playertrade.h"
#include "features/economy/vy_playertrade_form.h"
#include "net/msg_registry.h"
#include "world/qo_role.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static constexpr uint8_t kCodes[] = {9, 10, 27, 52, 31, 32, 33, 34, 35, 172, 188, 189};
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    qc::RegisterEconomyHandlers(context.Messages());
    qc::Tqo_Role role;
    role.SetCharacterId(5000);
    role.WeightBase = 500;
    for (int i = 0; i < 40; ++i) role.AppendItem(static_cast<uint16_t>(1 + i % 3), static_cast<int16_t>(i % 2), 0);
    qc::OwnRole() = &role;
    qc::StallState() = qc::TStallState{};
    qc::OpenNpcShopTable(1);
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t code = kCodes[data[at] % sizeof kCodes];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const std::string payload(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
        context.Messages().Dispatch(context, code, payload);
        // The window's clicks; a total past 32 bits raises, as the main loop expects of
        // an input handler.
        if (qc::RudStore()) {
            try {
                qc::RudStore()->ChooseGoods(1);
                qc::RudStore()->ChooseBagEntry(1);
                qc::RudStore()->UpdateBuyTotal();
                qc::RudStore()->UpdateSellTotal();
            } catch (const qc::GameError&) {
            }
        }
    }
    qc::CloseNpcShopForBattle();
    // A stall's offer (189/28, k 48) opens a buy window; without a menu handler closing
    // frees it at once.
    qc::CloseStallTradeWindow(qc::StallVariant::B);
    qc::CloseStallTradeWindow(qc::StallVariant::K);
    delete qc::PlayerTradeHandle();
    qc::PlayerTradeHandle() = nullptr;
    delete qc::PlayerTradeForm();
    qc::PlayerTradeForm() = nullptr;
    delete qc::RudStoreForm();
    qc::RudStoreForm() = nullptr;
    qc::OwnRole() = nullptr;
    qc::StallState() = qc::TStallState{};
    return 0;
}

// Seeds: a shop opening, a trade opening with an offer, a stall term and goods list, a
// stall's offer of one good.
extern "C" void QcFuzzSeeds(std::vector<std::string>& out) {
    const std::string seeds[] = {
        std::string("\x00\x11\x00\x01\x00\x00\x00\x64\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00", 19) +
            std::string("\x02\x09\x01\x00\x00\x00\x00\x14\x00\x00\x00", 11),
        std::string("\x04\x08\x88\x13\x00\x00\x63\x01\x00\x00", 10) +
            std::string("\x05\x0e\x01\x01\x88\x13\x00\x00\x01\x04\x00\x01\x00\x00\x00\x00", 16),
        std::string("\x0b\x09\x36\x00\x00\x00\x00\x00\x00\xf8\x3f", 11) +
            std::string("\x0b\x08\x15\x01\x00\x00\x00\xe8\x03\x00", 10),
        std::string("\x0b\x0f\x1c\x01\x00\x00\x00\x05\x00\x02\x00\x02\x00\x64\x00\x00\x00", 17),
    };
    for (const std::string& s : seeds) out.push_back(s);
}
