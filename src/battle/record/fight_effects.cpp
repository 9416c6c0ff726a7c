/*
 * Loads battle effect pictures from the archives into one shared slot table and starts, stops and
 * clears the effects that use them. Loaders open the archives through a short-lived FxArchives,
 * turn slot numbers into entry names and store the results, which EffectPicture then hands out
 * without loading anything. Snake and status pictures are loaded anew on each start, while war
 * pictures and the twelve_9 picture stay loaded once found. Leaving a battle clears explosions and
 * a running snake here; status icons have their own release call.
 */
#include "battle/record/fight_effects.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"

namespace qc {

namespace {

struct BattleRecordFightEffectsInstances {
    FightEffectSlots slots;
};

constexpr std::array<const char*, 4> kEffectArchives = {"pic\\twelve.mrg", "pic\\twelve2.mrg", "pic\\Tolvenmar.mrg",
                                                        "pic\\Thirteen.mrg"};

bool FxIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool FxCounterSlot(int32_t slot) {
    return slot == 0 || slot == 5 || slot == 6 || slot == 70 || slot == 71 || slot == 72 || slot == 83;
}

// The four effect archives that exist, opened for one load.
struct FxArchives {
    std::array<std::unique_ptr<Tqo_MrgFile>, 4> files;
    // An archive that is absent or refused leaves its place null and the others still open. The
    // error code keeps the file test from throwing.
    FxArchives() {
        for (size_t i = 0; i < kEffectArchives.size(); ++i) {
            const std::optional<std::filesystem::path> path = DataPath(kEffectArchives[i]);
            std::error_code ec;
            if (!path || !std::filesystem::is_regular_file(*path, ec)) continue;
            try {
                files[i] = std::make_unique<Tqo_MrgFile>(kEffectArchives[i]);
            } catch (const GameError& e) {
                LogError(std::string("battle effects: archive ") + kEffectArchives[i] + " refused: " + e.what());
            }
        }
    }
    // The entry from the first archive that holds it, colour-keyed; null when no archive
    // holds it or the entry is damaged (logged).
    std::unique_ptr<Tqo_Mem8bit> Load(const std::string& name) {
        // Array order decides which archive wins when several hold the same name. A damaged entry
        // ends the search with null; later archives are not tried for it.
        for (auto& a : files) {
            if (!a) continue;
            const int32_t index = a->FindEntry(name);
            if (index < 0) continue;
            auto pic = std::make_unique<Tqo_Mem8bit>();
            try {
                a->SeekEntry(index, 0);
                pic->LoadFromArchive(*a, index);
            } catch (const GameError& e) {
                LogError("battle effect picture " + name + " refused: " + e.what());
                return nullptr;
            }
            pic->SetKeyMask(1);
            return pic;
        }
        return nullptr;
    }
};

// An empty picture stands for a missing snake or status entry: it draws nothing.
std::unique_ptr<Tqo_Mem8bit> FxOrEmpty(std::unique_ptr<Tqo_Mem8bit> pic) {
    return pic ? std::move(pic) : std::make_unique<Tqo_Mem8bit>();
}

}  // namespace

FightEffectSlots& FightEffects() { return Instance<BattleRecordFightEffectsInstances>().slots; }

bool IsEffectPictureSlot(int32_t slot) { return FxIn(slot, 1, 4) || FxIn(slot, 7, 51) || FxIn(slot, 125, 131); }

// The slot table keeps ownership: the pointer dies when the slot is reset or reloaded, as stopping
// the snake does, so fetch it again rather than storing it.
Tqo_Mem8bit* EffectPicture(int32_t slot) {
    if (!IsEffectPictureSlot(slot)) throw RangeError("effect slot " + std::to_string(slot) + " holds no picture");
    return FightEffects().Pictures[static_cast<size_t>(slot)].get();
}

int32_t& EffectCounter(int32_t slot) {
    if (!FxCounterSlot(slot)) throw RangeError("effect slot " + std::to_string(slot) + " holds no counter");
    return FightEffects().Counters[static_cast<size_t>(slot)];
}

// The names are built once and kept for the whole run, so the returned pointer stays valid. Each
// loop maps name numbers to slots by a fixed offset: "twelve31" to "twelve62" fill 7 to 38,
// "twelve_1" to "twelve_9" fill 39 to 47, and the four "dotazub" names fill 48 to 51. These ranges
// must agree with IsEffectPictureSlot.
const char* EffectEntryName(int32_t slot) {
    static const std::array<std::string, FightEffectSlots::kSlots> names = [] {
        std::array<std::string, FightEffectSlots::kSlots> n{};
        for (int32_t i = 1; i <= 4; ++i) n[static_cast<size_t>(i)] = "Snake" + std::to_string(i);
        for (int32_t i = 31; i <= 62; ++i) n[static_cast<size_t>(i - 24)] = "twelve" + std::to_string(i);
        for (int32_t i = 1; i <= 9; ++i) n[static_cast<size_t>(i + 38)] = "twelve_" + std::to_string(i);
        for (int32_t i = 1; i <= 4; ++i) n[static_cast<size_t>(47 + i)] = "dotazub" + std::to_string(i);
        for (int32_t i = 1; i <= 7; ++i) n[static_cast<size_t>(124 + i)] = "Thirteen" + std::to_string(i) + "s";
        return n;
    }();
    if (!IsEffectPictureSlot(slot)) throw RangeError("effect slot " + std::to_string(slot) + " holds no picture");
    return names[static_cast<size_t>(slot)].c_str();
}

FightExplosion& ExplosionAt(int32_t column, int32_t row) {
    const size_t c = CheckIndex(column, 251), r = CheckIndex(row, 251);
    // Cells are stored row by row: column 3, row 2 is entry 2 * 251 + 3 = 505.
    return FightEffects().Explosions[r * 251 + c];
}

void StartTwelveNineEffect() {
    FightEffectSlots& s = FightEffects();
    // A failed load leaves this null, so the next start tries again; the counter restarts either
    // way.
    if (!s.TwelveNine) {
        FxArchives archives;
        s.TwelveNine = archives.Load("twelve_9");
    }
    s.Counters[kTwelveNineStepSlot] = 1;
}

void LoadWarEffectPictures(const TJq_Fight& f) {
    if (f.FightKind != 19 && f.WarMapId != 1736603 && f.WarMapId != 1739900) return;
    FightEffectSlots& s = FightEffects();
    bool wanted = false;
    // This scan spares opening the archives when nothing is left to look for. One slot that is
    // both empty and not yet searched is enough to go on.
    for (int32_t slot = 7; slot <= 51 && !wanted; ++slot)
        wanted = !s.Pictures[static_cast<size_t>(slot)] && !s.Searched[static_cast<size_t>(slot)];
    if (!wanted) return;
    FxArchives archives;
    for (int32_t slot = 7; slot <= 51; ++slot) {
        const size_t i = static_cast<size_t>(slot);
        if (s.Pictures[i] || s.Searched[i]) continue;
        // Marked before the load, so a missing or damaged entry counts as searched too and is not
        // tried again.
        s.Searched[i] = 1;
        s.Pictures[i] = archives.Load(EffectEntryName(slot));
    }
}

void StartSnakeAnimation() {
    FightEffectSlots& s = FightEffects();
    s.SnakeRunning = 1;
    FxArchives archives;
    for (int32_t slot = 1; slot <= 4; ++slot)
        s.Pictures[static_cast<size_t>(slot)] = FxOrEmpty(archives.Load(EffectEntryName(slot)));
    s.Counters[kSnakeStepSlot] = 0;
}

void StopSnakeAnimation() {
    FightEffectSlots& s = FightEffects();
    s.SnakeRunning = 0;
    s.Counters[kSnakeStepSlot] = 0;
    for (int32_t slot = 1; slot <= 4; ++slot) s.Pictures[static_cast<size_t>(slot)].reset();
}

void LoadStatusIconPictures() {
    FightEffectSlots& s = FightEffects();
    FxArchives archives;
    for (int32_t slot = 125; slot <= 131; ++slot)
        s.Pictures[static_cast<size_t>(slot)] = FxOrEmpty(archives.Load(EffectEntryName(slot)));
}

void FreeStatusIconPictures() {
    for (int32_t slot = 125; slot <= 131; ++slot) FightEffects().Pictures[static_cast<size_t>(slot)].reset();
}

void StartFightExplosion(int32_t column, int32_t row, uint8_t kind) {
    // A second explosion on the same cell overwrites the first and starts again from age 0.
    FightExplosion& e = ExplosionAt(column, row);
    e.Kind = kind;
    e.Active = 1;
    e.Age = 0;
}

void ClearFightEffectsOnLeave() {
    FightEffectSlots& s = FightEffects();
    // Entries are reset in place, so the table keeps the 251 * 251 size that ExplosionAt indexes
    // into.
    std::fill(s.Explosions.begin(), s.Explosions.end(), FightExplosion{});
    if (s.SnakeRunning) StopSnakeAnimation();
}

}  // namespace qc
