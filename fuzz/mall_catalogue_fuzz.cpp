// The item mall's catalogue as the server sends it (code 93, sub-codes 9 and 2, then the
// input): read through the registry into the catalogue, the mall window built on it and
// browsed through every tab, series and page. Every count kept fits the page table's
// bytes and the message's size.
#include <cstdint>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "engine/tables/sync_list.h"
#include "games/lix_store.h"
#include "games/mall_handlers.h"
#include "net/msg_registry.h"
#include "windows/qo_textinputform.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x01\x03\x00" "tab" "\x01\x00\x02\x00" "se" "\x01\x00\x31\x75\x05\x00", 18));
    seeds.push_back(std::string("\x00", 1));
    seeds.push_back(std::string("\x02\x00\x00\x02\x00\x00\x00\x2d\x01\x01\x00\x01\x00", 13));
    seeds.push_back(std::string("\xff\x00\x00\xff\xff\x00\x00\xff\xff", 9));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ClientContext context;
    static qc::StoreMallService service;
    static qc::MessageRegistry registry;
    static bool ready = false;
    qc::ScopedContext use(context);
    if (!ready) {
        qc::RegisterMallHandlers(registry);
        context.mall.Set(&service);
        // The count prompt, which the user-interface core makes at start-up.
        static qc::Tqo_TextInputForm prompt;
        qc::TextInputForm() = &prompt;
        ready = true;
    }
    const std::string payload = std::string("\x09\x02", 2) + std::string(reinterpret_cast<const char*>(data), size);
    qc::Catalogue().clear();  // an empty input keeps the catalogue it finds
    registry.Dispatch(context, 93, payload);

    std::size_t kept = 0;
    for (const auto& tab : qc::Catalogue()) {
        if (tab.BracketName.size() > 30 || tab.SeriesList.size() > 255) __builtin_trap();
        for (const auto& s : tab.SeriesList) {
            if (s.SeriesName.size() > 30 || s.GoodsList.size() > 255) __builtin_trap();
            kept += s.GoodsList.size();
        }
    }
    // Goods are 4 bytes each in the message (the empty catalogue's placeholder is 1).
    if (kept > size / 4 + 1) __builtin_trap();

    qc::TLix_store* w = qc::Lix_Store();
    if (w == nullptr) __builtin_trap();
    for (int tab = 4; tab >= 0; --tab) {
        w->SelectTab(tab);
        for (int k = 1; k <= 4; ++k) {
            w->SelectSeries(k);
            for (int p = 0; p < 3; ++p) w->GoodsPage(2);
            for (int j = 0; j < 10; ++j) w->AskCount(j);
            w->Paint();
        }
        w->SeriesPage(2);
        w->SeriesPage(1);
    }
    w->ShowBulletin(0);
    w->Buy();
    return 0;
}
