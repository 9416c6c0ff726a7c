// The readers of the housing subsystem: the first byte chooses the piece catalogue
// (".pkb" catalogue), the layout file (".pkb" layouts, then every layout selected and
// stamped and the walk grid rebuilt), or a stream of the house and land messages (every
// sub-code of 187 and housing's of 188: land deals, plots and pictures, permits, stalls,
// services, logistics; length-prefixed records of the rest: first byte code 187 or 188).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_records.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "features/housing/house_message_handlers.h"
#include "features/housing/house_stalls.h"
#include "features/housing/housing_handlers.h"
#include "features/housing/land_handlers.h"
#include "features/housing/logistics_handlers.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homehandle.h"
#include "net/msg_registry.h"

namespace {

// Writes the low width bytes of v, lowest first: 21000 (0x5208) in two bytes gives 08 52, and -1
// in four gives FF FF FF FF. The unsigned cast keeps the shift free of sign bits.
std::string HousingLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x00", 1) + HousingLe(100, 2) + "\x01\x01\x0a" + HousingLe(0, 4) + HousingLe(113, 2) +
                    "\x00\x02\x05" + HousingLe(0, 4));
    std::string layout = std::string(1, '\x5b') + std::string(20, 'n') + std::string(8, '\0') + "\xa6\x6f\x00\x02";
    // Each of these two entries takes 11 bytes: a 16-bit number, two 32-bit values and a closing
    // zero byte.
    layout += HousingLe(100, 2) + HousingLe(0, 4) + HousingLe(-1, 4) + '\0';
    layout += HousingLe(443, 2) + HousingLe(-1, 4) + HousingLe(0, 4) + '\0';
    // The last four header bytes are taken from layout.size(), so they stay right when the layout
    // above is changed.
    seeds.push_back(std::string("\x01", 1) + HousingLe(2, 2) + HousingLe(0, 4) + HousingLe(int64_t(layout.size()), 4) +
                    layout);
    std::string plot = HousingLe(500, 4) + HousingLe(0, 4) + "\x08\x00\x01\x02\x01" + std::string("\x02" "AB", 3) +
                       std::string(14, '\0');
    std::string msgs;
    // The first byte selects the message code by parity (0xBC is even, so 188) and the second is
    // the sub-code: 0x10 is the 16 in the name. Sub-code 34 below carries the same plot bytes.
    const std::string m16 = std::string("\xbc\x10", 2) + HousingLe(21000, 2) + plot;
    const std::string m34 = std::string("\xbc\x22", 2) + HousingLe(21000, 2) + plot;
    const std::string m31 = std::string("\xbc\x1f", 2) + HousingLe(21000, 2) + "\x01\x03";
    const std::string m10 = std::string("\xbc\x0a\x00\x00\x01", 5);
    const std::string m14 = std::string("\xbc\x0e\x00\x00\x00\x03", 6);
    // 0xBB is odd, so this record goes to code 187, with sub-code 3.
    const std::string m187 = std::string("\xbb\x03\x01\x02", 4);
    const std::string m17 = std::string("\xbc\x11\x01", 3) + HousingLe(501, 2) + HousingLe(2, 2) + HousingLe(10, 4);
    const std::string m24 = std::string("\xbc\x18", 2) + HousingLe(501, 2) + HousingLe(0, 2) + '\0' + HousingLe(70, 4);
    // The length prefix is one byte, so a record added here must stay within 255 bytes or the
    // reader cuts the stream in the wrong places.
    for (const std::string& m : {m16, m34, m31, m10, m14, m187, m17, m24}) msgs += static_cast<char>(m.size()) + m;
    seeds.push_back("\x02" + msgs);
    // Land deals, fees, the porter, logistics and the house messages' grant, cabinet and
    // reminders.
    const std::string m3 = std::string("\xbc\x03", 2) + HousingLe(0, 2) + '\0' + HousingLe(10, 4) + HousingLe(20, 4) +
                           HousingLe(30, 4);
    const std::string m39 = std::string("\xbc\x27", 2) + HousingLe(500, 4);
    const std::string m45 = std::string("\xbc\x2d", 2) + HousingLe(28007, 2);
    const std::string m46 = std::string("\xbc\x2e", 2) + HousingLe(1, 2) + HousingLe(28007, 2) + HousingLe(0, 2) +
                            HousingLe(3, 2);
    const std::string m97 = std::string("\xbc\x61\x01\x02\x03", 5);
    const std::string h1 = std::string("\xbb\x01", 2) + HousingLe(23001, 2) + "\x01\x01\x01" + HousingLe(2, 2) +
                           "\x01\x0a\x0a";
    const std::string h6 = std::string("\xbb\x06\x01", 3) + HousingLe(28007, 2) + HousingLe(1, 2) + '\0';
    const std::string h17 = std::string("\xbb\x11", 2) + HousingLe(21006, 2) + "\x03";
    std::string more;
    for (const std::string& m : {m3, m39, m45, m46, m97, h1, h6, h17}) more += static_cast<char>(m.size()) + m;
    seeds.push_back("\x02" + more);
}

// The first byte modulo 3 picks the reader, so every value reaches one of them. The layout engine
// and the registry are static and live on between inputs, while the catalogue and the house handle
// are made anew for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A game error is an accepted way to refuse bad data and ends the input; an exception of
    // another type would leave the function and count as a crash.
    try {
        switch (data[0] % 3) {
            case 0: {
                qc::PieceCatalogue c;
                c.Read(rest, {113, 114});
                // Steps of 997 sample the 16-bit range with 66 lookups, from 0 to 64805. The
                // counter is 32 bits wide because a 16-bit one would wrap before reaching 65536
                // and never end the loop.
                for (uint32_t p = 0; p < 65536; p += 997) (void)c.OfPicture(static_cast<uint16_t>(p));
                break;
            }
            case 1: {
                static qc::TUVO_KDraw engine;
                // The same bytes serve both arguments: at most the first 18 as the first, the
                // whole rest as the second, so the two overlap.
                engine.LoadFiles(rest.substr(0, std::min<size_t>(rest.size(), 18)), rest);
                engine.ClearLayout();
                engine.GridW = 960;
                engine.GridH = 640;
                // The cap of 40 bounds the work when the data yields a large offset count.
                for (uint32_t n = 0; n < engine.Layouts().OffsetCount() && n < 40; ++n) {
                    if (!engine.SelectLayout(n)) continue;
                    engine.StampPiece(150, 150, static_cast<uint16_t>(n));
                    // The position shifts with the layout number, so layout 3 places its furniture
                    // at (103, 100).
                    engine.PlaceHouseFurniture(static_cast<int16_t>(n), 100 + int32_t(n), 100);
                }
                // Runs once after the loop, even when no layout could be selected.
                engine.RebuildFromSlot();
                break;
            }
            default: {
                static qc::MessageRegistry registry;
                // The comma expression runs the registrations once per process and yields true;
                // later inputs reuse the filled registry.
                static const bool registered =
                    (qc::RegisterHousingHandlers(registry), qc::RegisterStallHandlers(registry),
                     qc::RegisterLandHandlers(registry), qc::RegisterHouseMessageHandlers(registry),
                     qc::RegisterLogisticsHandlers(registry), true);
                (void)registered;
                qc::Tzil_homeHandle handle;
                qc::HomeHandle() = &handle;
                for (const std::string& rec : qc::fuzz::LengthPrefixedRecords(rest)) {
                    // A zero length byte, or a length byte at the very end, gives an empty record,
                    // which has no code byte to read.
                    if (rec.empty()) continue;
                    // Parity maps any byte to one of the two codes, so a changed code byte still
                    // reaches a housing message: 0x05 goes to 187, 0x40 to 188.
                    const uint8_t code = static_cast<uint8_t>(rec[0]) % 2 == 0 ? 188 : 187;
                    registry.Dispatch(qc::Context(), code, rec.substr(1));
                    // A click follows each message, so it meets the state that message left. Its
                    // position comes from the record's length: 5 bytes click at (185, 55), and the
                    // longest record, 255 bytes, at (9435, 2805).
                    handle.ClickMap(static_cast<int32_t>(rec.size()) * 37, static_cast<int32_t>(rec.size()) * 11);
                }
                qc::HomeHandle() = nullptr;
                break;
            }
        }
    } catch (const qc::GameError&) {
    }
    return 0;
}
