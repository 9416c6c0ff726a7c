// The readers of the carts, headquarters, sects and lobby: the first byte chooses the
// three cart files (split in three), a stream of cart messages (185), the siege times and
// bookings (181/9, 181/11), the sect status block (191/7) or lobby messages (184/32..42);
// messages are length-prefixed records of the rest.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_records.h"
#include "base/diag.h"
#include "base/errors.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_myfactionform.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_orgfightday.h"
#include "support/cart_file_writer.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    const std::string sta = BuildCartStations({{1, 10, 20}}), root = BuildCartRoutes({{{{1, 0, 5}}, {}}}),
                      path = BuildCartPaths({{1, 1, {{1, 2}, {3, 4}}}});
    seeds.push_back(std::string{'\0', static_cast<char>(sta.size()), static_cast<char>(root.size() & 0xFF)} + sta + root + path);
    seeds.push_back(std::string("\x01\x0a\x01\x65\x00\x01\x01\x2a\x00\x00\x00\x03\x04\x03\x65\x00\x01", 17));
    seeds.push_back(std::string("\x02\x12\x09\x00", 4) + std::string(16, '\x40'));
    seeds.push_back(std::string("\x04", 1) + std::string(105, '\x01'));
    seeds.push_back(std::string("\x05\x0d\x20\x01\x00\x00\x00\x01\x61\x05\x00\x00\x00\x00\x00", 15));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 6) {
            case 0: {
                const size_t a = rest.empty() ? 0 : static_cast<uint8_t>(rest[0]) * 4;
                const std::string body = rest.empty() ? rest : rest.substr(1);
                const size_t b = std::min(body.size(), a);
                const size_t c = std::min(body.size(), b + (rest.size() > 1 ? static_cast<uint8_t>(rest[1]) * 8 : 0));
                qc::TMav_CartManager m(body.substr(0, b), body.substr(b, c - b), body.substr(c));
                (void)m;
                break;
            }
            case 1: {
                qc::TMav_CartManager m(qc::test::BuildCartStations({{1, 10, 20}, {10, 30, 40}}),
                                       qc::test::BuildCartRoutes({{{{1, 0, 5}, {10, 9, 12}}, {{1000, 3, 5, 6}}}}),
                                       qc::test::BuildCartPaths({{1, 1, {{1, 2}, {3, 4}}}}));
                struct FixedClock : qc::CartClockLinks {
                    int32_t MinuteOfDay() override { return 100; }
                } clock;
                qc::ScopedLinks<qc::CartClockLinks> clockScope(qc::CartClockSlot(), clock);
                for (const std::string& rec : qc::fuzz::LengthPrefixedRecords(rest)) {
                    qc::PayloadReader r(rec);
                    try {
                        m.HandleMessage(r);
                    } catch (const qc::GameError&) {
                    }
                    m.RunCarts();
                }
                break;
            }
            case 2: {
                qc::ByteString text = rest;
                (void)qc::FormatShortDate(static_cast<int32_t>(text.size() > 1 ? (uint8_t(text[0]) | uint8_t(text[1]) << 8) : 0));
                double v = 0;
                if (text.size() >= 8) std::memcpy(&v, text.data(), 8);
                (void)qc::FormatSiegeDateTime(v);
                break;
            }
            case 3:
            case 4: {
                qc::SectStatusBlock s;
                if (qc::ReadSectStatus(rest, s)) (void)qc::MergeVotesReachHalf(s.mergeVotes, s.members);
                break;
            }
            default: {
                for (const std::string& rec : qc::fuzz::LengthPrefixedRecords(rest)) {
                    qc::PayloadReader r(rec);
                    try {
                        qc::HandleTableGameMessage(r);
                    } catch (const qc::GameError&) {
                    }
                }
                if (qc::Casino()) qc::Casino()->Dispose();
                break;
            }
        }
    } catch (const qc::GameError&) {
    }
    return 0;
}
