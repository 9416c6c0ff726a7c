// The timed effects of pills, hearts, stars and scrolls, the defence pills and
// the large practice pill's expiry: one record that item use reads (a running effect
// refuses a second pill) and the server's pill answers write (they start and end the
// effects), with the one table of effect names both take their texts from.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

struct PillEffectEntry {
    uint16_t itemId = 0;
    int16_t word = 0;
    uint8_t itemByte = 0;
    uint32_t startTick = 0;  // 0: the effect does not run
};

struct PillEffectRecords {
    static constexpr int kEffects = 17;
    static constexpr int kDefencePills = 4;
    std::array<PillEffectEntry, kEffects + 1> effects{};         // effects 1..17
    std::array<uint32_t, kDefencePills + 1> defenceTicks{};      // start ticks of pills 1..4
    double practiceExpiry = 0;  // the large practice pill's expiry (days since 1899-12-30)

    bool Runs(int effect) const { return effects.at(static_cast<size_t>(effect)).startTick != 0; }
};

PillEffectRecords& PillEffects();

// The texts of effect 1..17: "...药效中..." while it runs (what refuses a second pill), and
// the start and end notes of the server's answers (empty for 16 and 17).
ByteString PillRunningText(int effect);
ByteString PillStartText(int effect);
ByteString PillEndText(int effect);
// The defence pills 1..4.
ByteString DefencePillRunningText(int pill);
ByteString DefencePillStartText(int pill);
ByteString DefencePillEndText(int pill);

}  // namespace qc
