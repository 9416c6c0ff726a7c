/*
 * Turns the scene's current position into the place part of a battle request, and reads the cell
 * files that furnish headquarters battles. Both fill functions store the caller's values, derive
 * the place from the scene mode, and only then let the sea rule override it, so that order
 * matters. Loading goes from file name to path to bytes to pieces, and every failure along the way
 * ends in an empty list.
 */
#include "scene/scene_fight_setup.h"

#include <string>

#include "base/diag.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"

namespace qc {

namespace {

constexpr int64_t kWithoutOptionB = 100000000;
constexpr int32_t kSeaPlace = 990200;
constexpr int32_t kOwnShipSeaPlace = 990300;

void PlaceOfMode(FightRequestFields& f, const FightPlaceSource& p) {
    switch (p.SceneMode) {
    case 0:
        f.PlaceKind = 4;
        f.PlaceValue = p.GroundCode;
        break;
    case 1:
        f.PlaceKind = 1;
        // Map and area share one number: area 7 on map 1203 gives 120307. An area of 100 or more
        // would run into the map digits.
        f.PlaceValue = p.FightArea + p.MapId * 100;
        break;
    case 6:
        f.PlaceKind = 5;
        f.PlaceValue = p.MapId;
        break;
    default:
        break;
    }
}

void SidesAndSeed(FightRequestFields& f, uint8_t side1, uint8_t side2, int32_t seed) {
    f.Side1 = side1;
    f.Side2 = side2;
    f.Seed = seed;
}

}  // namespace

void FillFightPlace(FightRequestFields& f, int64_t& target, uint8_t kind, uint8_t optionA, uint8_t optionB,
                    uint8_t side1, uint8_t side2, const FightPlaceSource& place, int32_t seed) {
    f.Kind = kind;
    f.OptionA = optionA;
    f.OptionB = optionB;
    // Adds to the caller's variable in place, so a second call with the same target adds the mark
    // again.
    if (optionB == 0) target += kWithoutOptionB;
    PlaceOfMode(f, place);
    if (place.MapId == 1801) {
        f.PlaceKind = 8;
        f.PlaceValue = kSeaPlace;
    }
    SidesAndSeed(f, side1, side2, seed);
}

void FillFightPlaceEx(FightRequestFields& f, uint8_t kind, uint8_t optionA, uint8_t optionB, uint8_t side1,
                      uint8_t side2, const FightPlaceSource& place, bool shipManager, int32_t ownShipState,
                      int32_t seed) {
    f.Kind = kind;
    f.OptionA = optionA;
    f.OptionB = optionB;
    PlaceOfMode(f, place);
    const int32_t m = place.MapId;
    // These maps keep what PlaceOfMode chose, although 98xx would otherwise match the sea test
    // below.
    const bool keep = m == 9851 || (m == 9852 && !shipManager);
    if (!keep && (m == 1801 || m / 100 == 98)) {
        f.PlaceKind = 8;
        // The ship state counts only on 98xx maps: 9860 with state 2 gives 990300, while 1801 with
        // state 2 still gives 990200.
        f.PlaceValue = m / 100 == 98 && (ownShipState == 1 || ownShipState == 2) ? kOwnShipSeaPlace : kSeaPlace;
    }
    SidesAndSeed(f, side1, side2, seed);
}

int32_t HeadquartersFightMap(int32_t v) {
    switch (v) {
    case 999901: case 999911: return 9601;
    case 999902: case 999912: return 9602;
    case 999903: case 999913: return 9603;
    case 999914: return 9604;
    case 999915: return 9605;
    default: return 0;
    }
}

std::vector<FightCellPiece> ParseFightCells(std::string_view bytes) {
    std::vector<FightCellPiece> pieces;
    if (bytes.size() != kFightCellFileSize) return pieces;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        // The cast keeps byte values above 127 positive where char is signed. The record's fourth
        // byte is not read.
        const auto kind = static_cast<uint8_t>(bytes[at]);
        if (kind == 0) continue;
        pieces.push_back({kind, static_cast<uint8_t>(bytes[at + 1]), static_cast<uint8_t>(bytes[at + 2])});
    }
    return pieces;
}

std::string FightCellFileName(bool bombFamily, int32_t number) {
    return std::string(bombFamily ? "\\dat\\Bomb" : "\\dat\\NpcRace") + std::to_string(number) + ".dat";
}

std::vector<FightCellPiece> LoadFightCells(bool bombFamily, int32_t number) {
    const std::string name = FightCellFileName(bombFamily, number);
    const auto path = DataPath(name);
    // A missing file returns before the warning, so it stays silent; a failed read of an existing
    // file is logged like a wrong size.
    if (!path || !platform::FileExists(*path)) return {};
    const auto bytes = platform::ReadWholeFile(*path);
    if (!bytes || bytes->size() != kFightCellFileSize) {
        LogWarning("battle cell file " + name + " is not of 12000 bytes: no pieces placed", "scene-fight-cells");
        return {};
    }
    return ParseFightCells(*bytes);
}

}  // namespace qc
