// 10,000 recorded mercenary, Q-pet and record messages (codes 183 and 184) through the
// message registry: four-mercenary and five-pet lists, 101-record pet bags, waist packs,
// medicine boxes and 100 world objects, with an own character to fill. Goal: under 100 ms
// on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "root/composition_root.h"
#include "world/qo_role.h"

namespace {

// The code picks the handler in the registry; the payload's first byte is the sub-code.
struct CompanionRecord {
    uint8_t code;
    std::string payload;
};

// Low byte first: 100 becomes 64 00 00 00. The cast to unsigned lets a negative value be shifted
// as a plain bit pattern.
std::string Le32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string Le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Five bytes: the id, a zero word and a 1, so the 101-record bag is 505 bytes after its sub-code.
std::string Key(uint16_t id) { return Le16(id) + Le16(0) + std::string(1, '\x01'); }

std::vector<CompanionRecord> CompanionStream() {
    // The second byte is the record count and must agree with the loop's four turns. The pet list
    // below starts the same way, with five.
    std::string mercs = "\x07\x04";  // 183/7: the refresh does not show the window
    for (int k = 1; k <= 4; ++k)
        mercs += std::string(1, static_cast<char>(k)) + "\x04" + "Merc" + "\x05" + Le32(100) + Le32(200) + Le32(300) + "\x01";
    std::string pets = "\x16\x05";  // 183/22
    for (int k = 0; k < 5; ++k) {
        // The zero byte is built by count, because a "\0" literal would convert to an empty string
        // and shift every later field.
        pets += std::string(1, '\0') + Le16(static_cast<uint16_t>(52001 + k)) + "\x03Pet" + "\x32" + Le32(500);
        // The length is given because the literal holds a zero as its eighth byte. Without it the
        // string would end after seven bytes and lose the last two.
        pets += std::string("\x0a\x14\x1e\x28\x32\x3c\x40\x00\x07", 9) + Le32(1) + Le32(2);
        for (int i = 0; i < 6; ++i) pets += Le32(i);
    }
    std::string bag = "\x23";  // 183/35
    for (int i = 0; i < 101; ++i) bag += Key(static_cast<uint16_t>(1000 + i));
    std::string waist = "\x11";  // 184/17
    for (int i = 0; i < 7; ++i) waist += Key(static_cast<uint16_t>(2000 + i));
    std::string medicine = std::string("\x97", 1);  // 184/151
    for (int i = 0; i < 20; ++i) medicine += Le16(static_cast<uint16_t>(3000 + i)) + Le16(2);
    // Takes one of id 3000, the first id in the medicine list, which comes two records earlier in
    // the stream and gives it a count of 2.
    const std::string taken = std::string("\x9a", 1) + Le16(3000) + Le16(1);  // 184/154
    // Ten bytes an object, with the same ids 5000 to 5099 in every copy of the message.
    std::string objects = "\x14";  // 184/20: known after the first pass, so looked up
    for (int i = 0; i < 100; ++i)
        objects += Le32(5000 + i) + Le16(static_cast<uint16_t>(100 + i)) + Le16(200) + std::string("\x02\x01", 2);
    std::vector<CompanionRecord> s;
    s.reserve(10000);
    // 10,000 is 1,428 full rounds of seven plus four, so the first four kinds occur 1,429 times
    // and the others 1,428. The last record is a waist pack.
    for (int i = 0; i < 10000; ++i) {
        switch (i % 7) {
            case 0: s.push_back({183, mercs}); break;
            case 1: s.push_back({183, pets}); break;
            case 2: s.push_back({183, bag}); break;
            case 3: s.push_back({184, waist}); break;
            case 4: s.push_back({184, medicine}); break;
            case 5: s.push_back({184, objects}); break;
            default: s.push_back({184, taken}); break;
        }
    }
    return s;
}

void BM_CompanionStream(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    const std::vector<CompanionRecord> stream = CompanionStream();
    auto context = std::make_unique<qc::ClientContext>();
    qc::ScopedContext scope(*context);
    // The handlers must be registered before the first dispatch. The stream is built earlier,
    // outside the measured loop.
    qc::RegisterAllHandlers(*context);
    qc::Tqo_Role role;
    // Declared after the role, so the global gets its former value back before the role is
    // destroyed.
    qc::ScopedGlobal<qc::Tqo_Role*> roleScope{qc::OwnRole(), &role};
    for (auto _ : state)
        for (const CompanionRecord& r : stream) context->Messages().Dispatch(*context, r.code, r.payload);
    // Counts single records, not passes, so the reported rate is records per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_CompanionStream)->Unit(benchmark::kMillisecond);

}  // namespace
