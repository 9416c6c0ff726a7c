// Fuzz target: the economy's message readers. The input is a run of records (code
// selector byte, length byte, payload) dispatched through the registry with the economy's
// handlers, against an own character with items and an open shop and trade: NPC shop
// 9/10/27/52, safe trade 31-35, 172/51, 188/93 and the stalls of 189. A selector byte of
// 0xC0 or more chooses instead among the bank (38-40, 136), the auction house (55, 56, 58,
// 60) and the records other subsystems hand on to the economy: the reward bag (93/1), the
// own-batch ranking (181/32), the headquarters cabinet (180/10) and the house cabinet and
// bookcase (187/5-8), with the auction house and the reward bag open. No crash, no hang,
// no write past a table.
#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "features/economy/auction_handlers.h"
#include "features/economy/bank_handlers.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/economy_module.h"
#include "features/economy/uvo_playerbox.h"
#include "features/economy/vy_backhandle.h"
#include "features/economy/vy_sellsform.h"
#include "features/growth/item_effect_handler.h"
#include "features/housing/headquarters_handlers.h"
#include "features/housing/house_message_handlers.h"
#include "features/housing/uvo_kdraw.h"
#include "handlers/practice_rest_handlers.h"
#include "features/economy/rud_store.h"
#include "features/economy/rud_store_form.h"
#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_trade_form.h"
#include "features/economy/vy_playertrade.h"
#include "features/economy/vy_playertrade_form.h"
#include "net/msg_registry.h"
#include "scene/scene_module.h"
#include "scene/scene_shop_link.h"
#include "world/qo_role.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static constexpr uint8_t kCodes[] = {9, 10, 27, 52, 31, 32, 33, 34, 35, 172, 188, 189};
    static constexpr uint8_t kMoreCodes[] = {38, 39, 40, 136, 55, 56, 58, 60, 93, 181, 180, 187};
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    // The scene's table of window openers and the economy's state, without their installs.
    context.AddModule<qc::SceneModule>();
    context.AddModule<qc::EconomyModule>();
    qc::MessageRegistry& messages = context.Messages();
    qc::RegisterEconomyHandlers(messages);
    qc::RegisterBankHandlers(messages);
    qc::RegisterAuctionHandlers(messages);
    messages.Register(93, "HandleItemEffectMessage",
                      static_cast<void (*)(qc::ClientContext&, qc::PayloadReader&)>(qc::HandleItemEffectMessage));
    qc::RegisterPracticeRestHandlers(messages);
    qc::RegisterHeadquartersHandlers(messages);
    qc::RegisterHouseMessageHandlers(messages);
    qc::SetSceneNpcShop(&qc::EconomyNpcShop());
    qc::InstallBankNpcWindows(context);
    qc::InstallPlayerBoxOpeners(context);
    qc::BackHandle() = new qc::TVy_BackHandle();
    context.Module<qc::EconomyModule>().Bank().HandleOrNew().Mode = 1;
    // A house whose furniture 1 to 4 are cabinets of kinds 1 and 5 and bookcases of kinds 9
    // and 13, for the furniture records.
    static qc::TUVO_KDraw* const house = [] {
        auto* engine = new qc::TUVO_KDraw();
        auto& records = engine->Slot(engine->CurrentSlot()).Records;
        if (records.size() < 4) records.resize(4);
        const int16_t kinds[] = {1, 5, 9, 13};
        for (size_t i = 0; i < 4; ++i) records[i].Kind = kinds[i];
        return engine;
    }();
    qc::UvoKDraw() = house;
    qc::Tqo_Role role;
    role.SetCharacterId(5000);
    role.WeightBase = 500;
    for (int i = 0; i < 40; ++i) role.AppendItem(static_cast<uint16_t>(1 + i % 3), static_cast<int16_t>(i % 2), 0);
    qc::OwnRole() = &role;
    qc::StallState() = qc::TStallState{};
    qc::OpenNpcShopTable(1);
    qc::OpenAuctionHouse(context);
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t code =
            data[at] >= 0xC0 ? kMoreCodes[data[at] % sizeof kMoreCodes] : kCodes[data[at] % sizeof kCodes];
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
    qc::CloseAuctionWindow(context, false);
    qc::ClosePlayerBox();
    qc::ClosePlayerBook();
    delete qc::BackHandle();
    qc::BackHandle() = nullptr;
    qc::SetSceneNpcShop(nullptr);
    qc::UvoKDraw() = nullptr;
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

    // The bank's, the auction house's and the handed-on records, one run each: a selector
    // byte of 0xC0 + the index in kMoreCodes, the length, the payload.
    auto le = [](int64_t v, int width) {
        std::string b;
        for (int i = 0; i < width; ++i) b += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
        return b;
    };
    auto rec = [](int index, const std::string& payload) {
        return std::string(1, static_cast<char>(0xC0 + index)) + static_cast<char>(payload.size()) + payload;
    };
    auto B = [](std::initializer_list<int> v) {
        std::string b;
        for (int x : v) b += static_cast<char>(x);
        return b;
    };
    auto claim = [&](int key, int item, int count) {
        return le(16, 2) + le(key, 4) + le(0, 4) + le(item, 4) + le(count, 4);
    };
    // Bank: storage fee, contents with two equal stacks, a stored item, a money result.
    out.push_back(rec(3, le(1, 2) + le(0, 2) + B({7}) + le(25, 4)) +
                  rec(2, le(900, 4) + le(1, 2) + le(0, 2) + B({7}) + le(3, 2) + le(1, 2) + le(0, 2) + B({7}) + le(3, 2)) +
                  rec(1, B({0}) + le(1, 2) + le(0, 2) + le(2, 2) + le(100, 4) + B({7})) +
                  rec(0, B({2}) + le(300, 4) + le(1200, 4) + "Ann"));
    // Auction: channel 1 with a bidder and two queued, a new bid, calls, results 2 and 9.
    out.push_back(rec(4, B({1}) + le(2, 2) + le(0, 2) + B({0, 3}) + le(5000, 4) + B({2}) + le(500, 4) + le(1, 2) +
                             le(0, 2) + B({1, 0}) + le(3, 2) + le(0, 2) + B({0, 0})) +
                  rec(6, le(5000, 4) + B({1}) + le(600, 4)) + rec(7, B({1, 3})) +
                  rec(5, B({2, 1}) + le(1, 2) + le(0, 2) + B({0, 2}) + le(100, 4)) +
                  rec(5, B({9, 0}) + le(2, 2) + le(0, 2) + B({0, 3}) + le(50, 4)));
    // Reward bag: two claims, one claimed; the own-batch ranking of two channels.
    out.push_back(rec(8, B({1, 1, 1}) + le(2, 2) + claim(7, 1, 2) + claim(8, 2, 1)) +
                  rec(8, B({1, 3}) + le(7, 4) + B({0})) +
                  rec(9, B({32, 1}) + le(2, 2) + B({0, 2}) + le(3, 2) + B({4, 9}) + le(1, 2) + B({1})));
    // Headquarters cabinet contents; a house cabinet (furniture 1) and bookcase (3) opened,
    // filled, stored into and taken from, and one in use by another player.
    out.push_back(rec(10, B({10, 0}) + le(1, 2) + le(0, 2) + B({7, 2}) + le(2, 2) + le(0, 2) + B({0, 1})) +
                  rec(11, B({5, 1, 1})) +
                  rec(11, B({6, 1}) + le(1, 2) + le(0, 2) + B({7}) + le(2, 2) + le(0, 2) + B({0})) +
                  rec(11, B({7, 1}) + le(1, 2) + le(0, 2)) + rec(11, B({8, 1}) + le(1, 2) + le(0, 2) + B({7})) +
                  rec(11, B({5, 3, 1})) + rec(11, B({5, 2, 2}) + le(77, 4)));
}
