// The fixed record tables among the game's constants: house styles, house plots, the NPC
// fighters of contests and sect wars, the hireable masters, the eminent NPCs of the
// challenge events, and the top-up web addresses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

struct HomeStyleRecord {
    std::string_view name;
    uint8_t styleNumber = 0;  // 1..20, equal to the position
    uint8_t sizeClass = 0;    // 2 = large house, 1 = small house
    int32_t amount1 = 0;
    int32_t amount2 = 0;
    int32_t amount3 = 0;
    int32_t amount4 = 0;
};
extern const std::array<HomeStyleRecord, 20> Rzil_HomeStyle;

// One land plot for a house. The first fields are constant; style, maps, flags, owner,
// state and text are filled while the game runs, so the table is a writable global.
struct EmptySpaceRecord {
    int16_t area = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    uint8_t plot = 0;         // from 1 within the area
    ByteString name;          // short string, at most 30 bytes
    int32_t amount = 0;
    std::array<int32_t, 4> corners{};  // x, y, x, y
    uint8_t style = 0;
    std::array<int16_t, 2> maps{};
    std::array<uint8_t, 3> flags{};
    ByteString owner;         // short string, at most 16 bytes
    uint8_t state = 0;
    uint8_t spare = 0;
    int32_t fee = 0;
    std::array<uint8_t, 8> reservedA{};
    ByteString text;
    std::array<uint8_t, 8> reservedB{};
};
inline constexpr int kEmptySpaceCount = 384;
std::array<EmptySpaceRecord, kEmptySpaceCount>& Rzil_EmptySpace();
// Puts the constant contents back into Rzil_EmptySpace (done once at program start;
// tests call it to start from the constants).
void ResetEmptySpaces();
// The plot of an area (21000..21009, 22000..22006) by its number from 1; null for none.
const EmptySpaceRecord* FindEmptySpace(int32_t area, int32_t plot);

// The 36 famous NPC roles of the team tournaments and the famous-sect war, numbered 1 to
// 36: name, special art, art id, two class bytes (the second, `grade`, is the role's move
// range in the famous-sect war) and the NPC sprite of the role's preview.
struct NpcMartialRecord {
    std::string_view name;
    std::string_view art;
    int32_t artId = 0;
    uint8_t group = 0;  // 1..6
    uint8_t grade = 0;  // 2, 4, 6 or 8
    int32_t figure = 0;
};
extern const std::array<NpcMartialRecord, 36> UVO_NpcMartial;
// Role 1 to 36; null for any other number.
const NpcMartialRecord* NpcMartialOf(int32_t role);

struct FamousNpcRecord {
    std::string_view name;
    std::string_view art;
    std::string_view range1;
    std::string_view range2;
    int32_t price = 0;
    uint8_t level = 0;
    uint16_t figureId = 0;
    uint16_t artId = 0;
    uint16_t spare = 0;
};
extern const std::array<FamousNpcRecord, 20> Famous_NpcMartial;

struct EminentFightRecord {
    std::string_view name;
    uint16_t figureId = 0;
    std::string_view art;
    int32_t artId = 0;
    uint8_t group = 0;
    uint8_t grade = 0;
    int32_t amount1 = 0;
    int32_t amount2 = 0;
    uint8_t fightClass = 0;
};
extern const std::array<EminentFightRecord, 23> Eminent_Fight;
// Row 1 to 23; null for any other number.
const EminentFightRecord* EminentFightOf(int32_t row);

// The six web addresses of the top-up window: the maker's home page (twice), a payment
// service's agreement page taking a game id, two pages and the index of an ATM top-up
// service. They are set at program start by the installation; empty until then.
std::array<std::wstring, 6>& TopUpWebAddresses();

}  // namespace qc
