#include "core/pill_effects.h"

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"

namespace qc {
namespace {

// The single instances of this unit, owned by the state store of the context in use.
struct CorePillEffectsInstances {
    PillEffectRecords PillEffects;
};

// Effects 1..17 and defence pills 1..4, at entries 0..16 and 0..3 of their note tables;
// effects 16 and 17 are not announced (their start and end notes are empty).
std::size_t EffectEntry(int effect) {
    if (effect < 1 || effect > PillEffectRecords::kEffects) throw RangeError("pill effect");
    return static_cast<std::size_t>(effect - 1);
}

std::size_t DefencePillEntry(int pill) {
    if (pill < 1 || pill > PillEffectRecords::kDefencePills) throw RangeError("defence pill");
    return static_cast<std::size_t>(pill - 1);
}

}  // namespace

PillEffectRecords& PillEffects() { return Instance<CorePillEffectsInstances>().PillEffects; }

ByteString PillRunningText(int effect) { return ByteString(PillActiveNotes[EffectEntry(effect)]); }
ByteString PillStartText(int effect) { return ByteString(PillStartNotes[EffectEntry(effect)]); }
ByteString PillEndText(int effect) { return ByteString(PillEndNotes[EffectEntry(effect)]); }

ByteString DefencePillRunningText(int pill) { return ByteString(SeriesPillActiveNotes[DefencePillEntry(pill)]); }
ByteString DefencePillStartText(int pill) { return ByteString(SeriesPillStartNotes[DefencePillEntry(pill)]); }
ByteString DefencePillEndText(int pill) { return ByteString(SeriesPillEndNotes[DefencePillEntry(pill)]); }

}  // namespace qc
