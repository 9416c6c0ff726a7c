// Fuzz target: the server events that write the battle record's units (code 50 sub-codes
// 79, 81, 84, 85, 87 and 88) on a fresh battle record with the battle's unit links. The
// first byte sets the side-2 count (units 0 .. count - 1 in use, ids 1.., owners 1..); the
// rest is a run of messages, each a byte choosing the sub-code, a length byte and that
// many payload bytes. A failing message raises a game error, which the dispatcher drops;
// nothing else may escape and no table is written past its end.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_battle.h"
#include "base/diag.h"
#include "base/errors.h"
#include "battle/event_unit_link.h"
#include "battle/record/jq_fight.h"
#include "core/battle_unit_link.h"
#include "features/events/server_event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size == 0) return 0;
    qc::fuzz::FuzzBattle battle(800, 480);
    if (!battle.fight) return 0;
    qc::InstallEventUnitLink();
    battle.fight->Side2Count = data[0];
    for (int32_t i = 0; i < 250 && i < data[0]; ++i) {
        qc::Human& h = battle.fight->S2(i);
        h.Present = 1;
        h.FighterId = i + 1;
        h.OwnerId = i % 7 + 1;
    }
    static constexpr std::array<uint8_t, 6> kSubCodes = {79, 81, 84, 85, 87, 88};
    size_t at = 1;
    while (at + 2 <= size) {
        const uint8_t sub = kSubCodes[data[at] % kSubCodes.size()];
        const size_t length = data[at + 1];
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        const qc::ByteString payload = qc::ByteString(1, static_cast<char>(sub)) +
                                       qc::ByteString(reinterpret_cast<const char*>(data + at), n);
        at += n;
        try {
            qc::HandleServerEvent(payload);
        } catch (const qc::GameError&) {
            // A short or out-of-range field ends the message, as the dispatcher drops it.
        }
    }
    qc::BattleUnitSlot().Set(nullptr);
    return 0;
}

// Four units; a status record for owner 2 (status 3 with values), value B of unit 2, a
// pair, a clear (mode 2), display bytes and the battle byte.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string run("\x04", 1);
    run += std::string("\x00\x0d\x02\x00\x00\x00\x03\x07\x00\x10\x27\x00\x00\x09\x00", 15);
    run += std::string("\x01\x08\x02\x00\x00\x00\xe8\x03\x00\x00", 10);
    run += std::string("\x02\x0c\x01\x00\x00\x00\x03\x00\x00\x00\x05\x00\x00\x00", 14);
    run += std::string("\x03\x06\x02\x00\x00\x00\x03\x02", 8);
    run += std::string("\x04\x0a\x01\x00\x00\x00\x07\x04\x00\x00\x00\x08", 12);
    run += std::string("\x05\x01\x05", 3);
    seeds.push_back(run);
    seeds.push_back(std::string("\xff\x04\x05\x09\x00\x00\x00\x01", 8));
}
