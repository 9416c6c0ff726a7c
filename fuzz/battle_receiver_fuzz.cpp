// Fuzz target: the battle receiver on codes 198 to 253 (rosters, values, lives, hits, joins,
// formations, cell objects, map marks, escape, siege structures and war objects). The input
// is a run of messages,
// each a code byte (taken modulo 56 from 198), a length byte and that many payload bytes,
// handed in order to one fresh battle record with a laid-out grid. No crash, no hang, no
// write past a table.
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
#include "battle/rules/battle_grid.h"
#include "battle/battle_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::fuzz::FuzzBattle battle(800, 480);
    qc::TJq& jq = battle.jq;
    qc::TJq_Fight* f = battle.fight;
    if (!f) return 0;
    size_t at = 0;
    while (at + 2 <= size) {
        const auto code = static_cast<uint8_t>(198 + data[at] % 56);
        const size_t length = data[at + 1];
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        qc::HandleFightPacket(code, std::string_view(reinterpret_cast<const char*>(data + at), n));
        at += n;
        if (f->FightersChanged) qc::RunBattleFrame(jq, *f);
    }
    return 0;
}

// A roster of each form (codes 220, 221, 219 as 22, 23, 21 after the offset of 198).
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string roster26("\x16\x1c\x01\x00", 4);
    roster26 += std::string("\xe1\x10\x00\x00\x01\x05\x06\x00\x64\x00\x00\x00", 12) + std::string(14, '\0');
    std::string npc20("\x16\x16\x01\x00", 4);
    npc20 += std::string("\xe9\x93\xf5\x05\x02\x09\x0a\x04\x46\x00\x00\x00", 12) + std::string(8, '\0');
    std::string camp("\x17\x0e\x01\x03", 4);
    camp += std::string("\x09\x03\x00\x00\x28\x00\x00\x00", 8) + std::string(4, '\0');
    std::string reserves("\x15\x0e\x01", 3);
    reserves += std::string("\x78\x03\x00\x00\x01\x1e\x00\x00\x00", 9) + std::string(4, '\0');
    seeds.push_back(roster26);
    seeds.push_back(npc20);
    seeds.push_back(roster26 + npc20 + camp + reserves);
    // Then the values of the fight: a life report that fells the NPC (216), hit results
    // of two entries (239) and a status value (225).
    std::string lives("\x12\x11\x00", 3);
    lives += std::string("\xe1\x10\x00\x00\x50\x00\x00\x00\xe9\x93\xf5\x05\x00\x00\x00\x00", 16);
    std::string hits("\x29\x0a", 2);
    hits += std::string("\xe1\x10\x00\x00\x0b\xe9\x93\xf5\x05\x13", 10);
    std::string status("\x1b\x07", 2);
    status += std::string("\xe1\x10\x00\x00\x0a\x30\x75", 7);
    seeds.push_back(roster26 + npc20 + lives + hits + status);
    // The siege structures and war objects: the besieged building's number (241), the
    // structures with a camp and a hit entry (240), hits (242), an action (243), war-object
    // states (250) and damage (251), each entry an id of entry 1 (200,100,005).
    const std::string id("\xa5\x48\xed\x0b", 4);
    std::string siege = std::string("\x2b\x02\x01\x00", 4);
    siege += std::string("\x2a\x06\x02", 3) + id + std::string("\x0c", 1);
    siege += std::string("\x2c\x05", 2) + id + std::string("\x00", 1);
    siege += std::string("\x2d\x07", 2) + id + std::string("\x02\x1e\x1f", 3);
    siege += std::string("\x34\x06", 2) + id + std::string("\x02\x00", 2);
    siege += std::string("\x35\x05", 2) + id + std::string("\x00", 1);
    seeds.push_back(roster26 + npc20 + siege);
    // An NPC joining on cell 0 (233), an array art set up (226), a block of map marks
    // (210), an object laid on a cell (228) and a failed escape (249).
    std::string joins("\x23\x12\xe9\x77\xfa\x05\x02\x00\x00\x05\x04\x03\x00\x00\x00\x00\x00\x00\x00\x00"
                      "\x1c\x07\xe1\x10\x00\x00\x02\x09\x01\x0c\x03\x02\x0a\x14\x1e\x04\x02\x03\xbc\x02\x33\x01\x00",
                      43);
    seeds.push_back(roster26 + npc20 + joins);
}
