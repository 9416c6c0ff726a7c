// Reads arbitrary payloads as the server's prize list and item-mall catalogue.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tables/sync_list.h"
#include "base/errors.h"

// Hands the same bytes to both readers in turn, then checks what the shared catalogue holds, even
// when a game error stopped the reading part way.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x02\x00\x01\x02\x03\x04\x05\x06\x07\x08", 10));
    seeds.push_back(std::string("\x01\x03\x00" "tab" "\x01\x00\x02\x00" "se" "\x01\x00\x0b\x00\x64\x00", 19));
    seeds.push_back(std::string("\xff\x00\x00\xff\xff\x00\x00\xff\xff", 9));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qc::ByteString payload(reinterpret_cast<const char*>(data), size);
    // The catalogue outlives a run, so entries left from an earlier input would upset the counts
    // below.
    qc::Catalogue().clear();
    qc::TRole_SyncInfo sync;
    try {
        sync.ReadPrizeList(payload);
        sync.ReadCatalogue(payload);
    } catch (const qc::GameError&) {
    }
    std::size_t series = 0, goods = 0;
    for (const auto& tab : qc::Catalogue()) {
        if (tab.BracketName.size() > 30) __builtin_trap();
        series += tab.SeriesList.size();
        for (const auto& s : tab.SeriesList) goods += s.GoodsList.size();
    }
    // Each series or goods entry must cost at least one payload byte.
    if (series + goods > size) __builtin_trap();
    return 0;
}
