// Fuzz target: the war-mode receiver (code 252) on a fresh battle record of kind 19. The
// input is a run of messages, each a length byte and that many payload bytes (sub-code
// first), handed in order; the war-player table is emptied for each input. No crash, no
// hang, no write past a table.
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "fuzz_battle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::fuzz::FuzzBattle battle(800, 480);
    if (!battle.fight) return 0;
    battle.fight->FightKind = 19;
    qc::WarMode() = qc::WarModeState{};
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        const size_t n = length < size - at ? length : size - at;
        try {
            qc::HandleWarModePacket(std::string_view(reinterpret_cast<const char*>(data + at), n));
        } catch (const qc::GameError&) {
        }
        at += n;
    }
    delete qc::WarkindForm();
    return 0;
}

// Teams of two, their records and lives, a move and a life change; a unit and a watcher.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const std::string teams("\x0e\x03\x02\x01\x01\x00\x00\x00\x03\x01\x02\x00\x00\x00\x04", 15);
    const std::string gold("\x09\x0a\x01\x00\x00\x00\x10\x27\x00\x00", 10);
    const std::string life("\x15\x07\x02\x00\x00\x00\x64\x00\x00\x00\x64\x00\x00\x00\x0a\x00\x00\x00\x0a\x00\x00\x00", 22);
    const std::string move("\x0d\x16\x02\x00\x00\x00\x01\x00\x01\x00\x02\x00\x03\x00", 14);
    seeds.push_back(teams);
    seeds.push_back(teams + gold + life + move);
    seeds.push_back(std::string("\x01\xff\x01\x00\x00", 5));
    // A unit spawned (a base), then the own hero turning watcher.
    const std::string spawn("\x23\x23\x89\x60\xfb\x05\x02\x0a\x0c\x03\x00\x04\x01\x00\x00\x00\x20\x03"
                            "\x00\x00\x00\x00\x00\x00\x84\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 36);
    seeds.push_back(teams + spawn + std::string("\x01\x30", 2));
}
