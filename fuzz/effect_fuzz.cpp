// Loads arbitrary bytes as "dat\Effect.dat" and runs every record's conditions and a
// timed effect of each through the countdown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tables/effect_table.h"
#include "engine/tables/timed_effect.h"
#include "base/errors.h"
#include "support/effect_table_writer.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    qc::test::EffectSpec a;
    // The spec is used twice below, so this seed holds two records with the same id, 5.
    a.id = 5;
    a.kind = 3;
    a.name = "pill";
    a.lists = {"CheckPlayTime:2;AddMaxLife:5", "Bogus:1;;x", "CheckPlayTimeLowTo", "a:b:c;$1F"};
    seeds.push_back(qc::test::BuildEffectTable({a, a}));
    seeds.push_back(std::string(4, '\0'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qc::TEffectTBManager table;
    try {
        table.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const qc::GameError&) {
        // A refused table ends the run here, so a partly loaded one is never walked.
        return 0;
    }
    qc::TEffectManager manager;
    for (const qc::EffectRd& rd : table.Records()) {
        for (int32_t c : rd.SlotCount) {
            if (c < 0 || c > 8) __builtin_trap();
        }
        // The try covers only the conditions: a record whose check raises is still added below,
        // and the loop goes on. An error raised by Add itself would escape and count as a crash.
        try {
            (void)manager.CheckConditions(&rd);
        } catch (const qc::GameError&) {
        }
        manager.Add(rd.EffectId, 0, 1500, 0, 0, 0, 0, 0, &rd);
        (void)manager.FindByKind(rd.EffectKind);
    }
    // Runs once, after the loop, so the countdown sees the effects of all records together.
    manager.Tick();
    return 0;
}
