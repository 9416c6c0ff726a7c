// Fuzz target: the movement and speed messages (211, 212, 198, 213) on a battle with a
// laid-out open grid and fighters on both sides, each message followed by a few ticks of
// the walkers and the view. The input is a run of messages: a byte choosing the code
// (modulo 4), a length byte and that many payload bytes. No crash, no hang, no write
// past a table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_battle.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/link/battle_receiver.h"
#include "battle/move/fighter_move.h"
#include "battle/rules/battle_grid.h"
#include "battle/battle_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::fuzz::FuzzBattle battle(1600, 800);
    qc::TJq& jq = battle.jq;
    qc::TJq_Fight* f = battle.fight;
    if (!f) return 0;
    for (int y = 0; y <= f->GridSize; ++y)
        for (int x = 0; x <= f->GridSize; ++x) f->Flags(x, y) = qc::CellFlagWord{1, 0, 0, static_cast<uint8_t>(1 + (x * y) % 3)};
    for (int i = 0; i < 4; ++i) {
        qc::Human& a = f->S1(i);
        a.Present = 1, a.FighterId = 1000 + i, a.Camp = 1, a.CellX = static_cast<uint8_t>(5 + i), a.CellY = 5, a.MoveRange = 6;
        qc::Human& b = f->S2(i);
        b.Present = 1, b.FighterId = 100000000 + i * 100000 + 7, b.Camp = 2, b.CellX = 20, b.CellY = static_cast<uint8_t>(5 + i);
        b.MoveRange = 6;
        qc::PlaceFighterOnCell(*f, a);
        qc::PlaceFighterOnCell(*f, b);
    }
    qc::UpdateFighterSlotCount(*f);
    static constexpr uint8_t kCodes[4] = {211, 212, 198, 213};
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t code = kCodes[data[at] % 4];
        const size_t length = data[at + 1];
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        qc::HandleFightPacket(code, std::string_view(reinterpret_cast<const char*>(data + at), n));
        at += n;
        for (int t = 0; t < 3; ++t) {
            try {
                qc::StepWalkingFighters(*f);
                qc::UpdateFightView(jq, *f);
            } catch (const std::exception&) {
                // A range error of a tick ends that tick, as the main loop drops it.
            }
        }
    }
    return 0;
}

// A move of each form and a speeds list.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const std::string move211("\x00\x06\xe9\x03\x00\x00\x05\x08", 8);
    const std::string jump212("\x01\x07\x07\x00\xf5\x05\x07\x14\x01", 9);
    const std::string ready198("\x02\x00", 2);
    const std::string speeds213("\x03\x0e\x02\x00\xea\x03\x00\x00\x1e\x05\x07\x00\xf5\x05\x28\x04", 16);
    seeds.push_back(move211);
    seeds.push_back(jump212);
    seeds.push_back(move211 + jump212 + ready198 + speeds213 + std::string("\x00\x05\xe9\x03\x00\x00\x05", 7));
}
