// Fuzz target: the data a battle started from the map reads: the cell files of the
// headquarters battles ("\dat\Bomb<n>.dat", "\dat\NpcRace<n>.dat"; the first byte's low
// bit stretches the input to a whole 12,000-byte file so that its records are read) and an
// opponent's portrait entry of "rol\Lim.mrg" with the war record it fills a battle request
// from (first byte's second bit). No crash, no piece off the grid's bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "scene/rud_event.h"
#include "scene/scene_fight_setup.h"
#include "scene/scene_npc_battle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 2) == 0) {
        std::string file(rest);
        if ((data[0] & 1) != 0 && !file.empty()) {
            while (file.size() < qc::kFightCellFileSize) file += file;
            file.resize(qc::kFightCellFileSize);
        }
        const std::vector<qc::FightCellPiece> pieces = qc::ParseFightCells(file);
        if (file.size() != qc::kFightCellFileSize && !pieces.empty()) __builtin_trap();
        if (pieces.size() > qc::kFightCellFileSize / 4) __builtin_trap();
        return 0;
    }
    std::array<qc::WarPortrait, 2> portraits{};
    const bool read = qc::WarPortraitsOfEntry(rest, portraits);
    qc::TRud_War war;
    war.OpponentId = size > 5 ? static_cast<int32_t>(data[1] | data[2] << 8 | data[3] << 16) : 0;
    war.Setting3 = size > 5 ? data[4] : 0;
    qc::FightPlaceSource place;
    place.SceneMode = data[0] >> 2 & 3;
    place.MapId = size > 8 ? data[5] | data[6] << 8 : 0;
    place.GroundCode = size > 8 ? data[7] : 0;
    qc::NpcBattleRequest request;
    try {
        qc::FillNpcBattleRequest(request, (data[0] & 16) != 0, war, place, (data[0] & 32) != 0, data[0] >> 6, 7,
                                 read ? &portraits : nullptr);
    } catch (const qc::GameError&) {
        // A value out of its field's range is refused.
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // A cell file with three pieces (kind, x, y, spare), cut short and whole.
    std::string cells("\x01\x03\x02\x00\x05\x00\x00\x00\x02\x0a\x0b\x00", 12);
    seeds.push_back(std::string(1, '\0') + cells);
    seeds.push_back(std::string(1, '\x01') + cells);
    // Portraits of opponent 2001 whose first side flag (byte 16) is 1, on map 1000.
    std::string portraits(52, '\x04');
    portraits[16] = 1;
    seeds.push_back(std::string("\x02\xd1\x07\x00\x01\xe8\x03\x05", 8) + portraits);
    seeds.push_back(std::string("\x06\x00\x00\x00\x01\x29\x26\x00", 8));
}
