// The sea's readers: the first byte chooses the ship-part table, the NPC ship table, or a
// stream of code-186 records for the ship manager, the shipyard and the ship windows
// (length-prefixed records of the rest, each starting with its sub-code), or the throws: the range file "dat\snowlen.dat" and
// a stream of throw records (184/160 and 184/161, the first byte choosing which), or the
// sea headquarters' zone: a stream of code-194 records and of the fortress battle's 188/82-90
// (the record's first byte odd: 194, even: 188; then the sub-code and its payload).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_records.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/sea_handlers.h"
#include "features/sea/sea_zone.h"
#include "features/sea/ship_news_handlers.h"
#include "net/msg_registry.h"

namespace {

void SeaFuzzDispatch(qc::ClientContext& c, const std::string& record) {
    if (record.empty()) return;
    qc::PayloadReader r(record);
    switch (static_cast<uint8_t>(record[0])) {
        case 27: qc::HandleFleetUpdate(c, r); break;
        case 30: qc::HandleSetSail(c, r); break;
        case 53: qc::HandleShipDurability(c, r); break;
        case 60: qc::HandleShipPosition(c, r); break;
        case 62: qc::HandleShipRemoved(c, r); break;
        case 75: qc::HandleShipMoving(c, r); break;
        case 77: qc::HandleShipSinking(c, r); break;
        case 100:
        case 101:
        case 102: qc::HandleFleetList(c, r); break;
        default: {
            // The shipyard's and the ship lists' notices (1-13, 40, 104-107 among them) go
            // through their registrations, as the stage controller routes them.
            static qc::MessageRegistry news;
            static const bool registered = (qc::RegisterShipNewsHandlers(news), true);
            (void)registered;
            news.Dispatch(c, 186, record);
            break;
        }
    }
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string items("\0\x02\0\0\0", 5);
    items += std::string(54, '\x0b') + std::string(54, '\x15');
    seeds.push_back(items);
    seeds.push_back(std::string("\x01", 1) + std::string(62, '\x41'));
    seeds.push_back(std::string("\x02\x0a\x1e\xe1\x10\0\0\x03\x03own", 11) +
                    std::string("\x14\x1b\xe1\x10\0\0\x58\x75\x30\x75\0\0\xf4\x01\xfa\0\xbc\x02\xfa\0\x06", 21) +
                    std::string("\x0f\x3c\x05\0\0\0\x02\x01\x62\xe8\x03\xe8\x03\x2c\x01", 15));
    seeds.push_back(std::string("\x03\x0b\x01\x04\0\x2c\x01\xcc\x76\xf4\x79\0\0\0\0", 16));
    seeds.push_back(std::string("\x02\x0f\x64\x0b\xe1\xf5\x05\xfa\0\x64\0\xc8\0\0\0\0\0", 17));
    // The shipyard: the screen of a type-3 ship "ab" with a mast in place 1, a builder at
    // work in slot 1, his part finished, a part placed, the end; a harbour list.
    seeds.push_back(std::string("\x02", 1) + std::string("\x09\x04\x03\x03\x02" "ab" "\x01\x0b\x50", 9) +
                    std::string("\x07\x05\x01\x07\0\0\0\x0b", 8) + std::string("\x07\x09\x07\0\0\0\x01\x50", 8) +
                    std::string("\x04\x0b\x02\x0c\x3c", 5) + std::string("\x02\x0d\x01", 3) +
                    std::string("\x05\x68\x01\x01\x01\x00", 6));
    // The zone: two objects (a bunker and a gun), a shot at the gun, a value for the bunker.
    const std::string objects("\x01\x01\x02\0\x14\xe0\x14\xd0\x15\x40\x1f\0\0\x28\xb8\x0b\xd0\x07\x10\x27\0\0", 22);
    const std::string shot("\x00\x52\x02\0\xc4\x09\x6c\x07", 8);
    const std::string value("\x00\x54\x01\0\x88\x13\0\0", 8);
    seeds.push_back("\x04" + std::string(1, char(objects.size())) + objects + char(shot.size()) + shot +
                    char(value.size()) + value);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            const auto items = qc::ParseShipItems(rest);
            (void)items;
            break;
        }
        case 1: {
            qc::TMav_BoatManager m;
            m.SetNpcShipTable(rest);
            (void)m.FindNpcShipRecord(100000011);
            break;
        }
        case 3: {
            qc::ClientContext context;
            qc::ScopedContext use(context);
            qc::TMav_AmmuManager& m = qc::EnsureAmmuManager();
            (void)m.LoadRangeTable(rest);
            for (const std::string& record : qc::fuzz::LengthPrefixedRecords(rest)) {
                if (record.empty()) continue;
                try {
                    qc::PayloadReader r(std::string_view(record).substr(1));
                    if (record[0] & 1) m.HandleImpact(1 + uint8_t(record[0]) % 3, r);
                    else m.HandleThrow(1 + uint8_t(record[0]) % 3, r);
                    m.UpdateThrows(static_cast<uint32_t>(record.size()) * 100u);
                    m.DrawBurstsIfActive(0, 0, nullptr);
                } catch (const std::exception&) {
                }
            }
            break;
        }
        case 4: {
            static qc::MessageRegistry registry;
            static const bool registered = (qc::RegisterSeaZoneHandlers(registry), true);
            (void)registered;
            qc::ClientContext context;
            qc::ScopedContext use(context);
            qc::EnsureBoatManager();
            for (const std::string& record : qc::fuzz::LengthPrefixedRecords(rest)) {
                if (record.empty()) continue;
                registry.Dispatch(context, (static_cast<uint8_t>(record[0]) & 1) ? 194 : 188, record.substr(1));
                qc::BoatManager()->RunFrame(static_cast<uint32_t>(record.size()) * 100u);
            }
            break;
        }
        default: {
            qc::ClientContext context;
            qc::ScopedContext use(context);
            for (const std::string& record : qc::fuzz::LengthPrefixedRecords(rest)) {
                try {
                    SeaFuzzDispatch(context, record);
                    if (qc::BoatManager()) qc::BoatManager()->RunFrame(static_cast<uint32_t>(record.size()) * 100u);
                } catch (const std::exception&) {
                    // A short or bad record is dropped, as the dispatcher does.
                }
            }
            break;
        }
    }
    return 0;
}
