#include "engine/texts/game_records.h"
#include "base/single_state.h"

namespace qc {

namespace {

constexpr std::string_view kVillageLarge = "村庄大房子";
constexpr std::string_view kVillageSmall = "村庄小房子";
constexpr std::string_view kTownLarge = "城镇大房子";
constexpr std::string_view kTownSmall = "城镇小房子";

constexpr HomeStyleRecord VillageLarge(uint8_t n) { return {kVillageLarge, n, 2, 4000000, 9000000, 20000, 1000000}; }
constexpr HomeStyleRecord VillageSmall(uint8_t n) { return {kVillageSmall, n, 1, 3600000, 6000000, 12500, 500000}; }
constexpr HomeStyleRecord TownLarge(uint8_t n) { return {kTownLarge, n, 2, 6000000, 20000000, 40000, 2600000}; }
constexpr HomeStyleRecord TownSmall(uint8_t n) { return {kTownSmall, n, 1, 5000000, 12000000, 25000, 1400000}; }

}  // namespace

const std::array<HomeStyleRecord, 20> Rzil_HomeStyle = {{
    VillageLarge(1), VillageLarge(2), VillageSmall(3), VillageSmall(4), VillageSmall(5),
    VillageSmall(6), VillageLarge(7), VillageLarge(8), VillageSmall(9), VillageSmall(10),
    VillageSmall(11), TownLarge(12), TownLarge(13), TownSmall(14), TownSmall(15),
    TownSmall(16), TownLarge(17), TownLarge(18), TownSmall(19), TownSmall(20),
}};

void ResetEmptySpaces() {
    // 23 plots in each of ten villages (areas 21000..21009), then 22 in each of seven
    // towns (areas 22000..22006). The plot names and corner points of all but the first
    // plot are game data still to be supplied; they stay empty and zero here.
    int k = 0;
    for (int v = 0; v < 10; ++v) {
        for (int p = 1; p <= 23; ++p) {
            EmptySpaceRecord r;
            r.area = static_cast<int16_t>(21000 + v);
            r.plot = static_cast<uint8_t>(p);
            r.amount = 1000000;
            r.fee = 3125;
            Rzil_EmptySpace()[static_cast<std::size_t>(k++)] = std::move(r);
        }
    }
    for (int t = 0; t < 7; ++t) {
        for (int p = 1; p <= 22; ++p) {
            EmptySpaceRecord r;
            r.area = static_cast<int16_t>(22000 + t);
            r.plot = static_cast<uint8_t>(p);
            r.amount = 3000000;
            r.fee = 6250;
            Rzil_EmptySpace()[static_cast<std::size_t>(k++)] = std::move(r);
        }
    }
    Rzil_EmptySpace()[0].corners = {2900, 120, 3060, 180};
}

namespace {
const bool kEmptySpacesFilled = (ResetEmptySpaces(), true);
}  // namespace

// The fighter, master and eminent-NPC records are game data still to be supplied (names,
// arts, ids and amounts); the tables keep their fixed sizes with empty records until then.
const std::array<NpcMartialRecord, 36> UVO_NpcMartial{};
const std::array<FamousNpcRecord, 20> Famous_NpcMartial{};
const std::array<EminentFightRecord, 23> Eminent_Fight{};

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTextsGameRecordsInstances {
    std::array<EmptySpaceRecord, kEmptySpaceCount> Rzil_EmptySpace;
    std::array<std::wstring, 6> TopUpWebAddresses;
};

std::array<EmptySpaceRecord, kEmptySpaceCount>& Rzil_EmptySpace() { return Instance<EngineTextsGameRecordsInstances>().Rzil_EmptySpace; }
std::array<std::wstring, 6>& TopUpWebAddresses() { return Instance<EngineTextsGameRecordsInstances>().TopUpWebAddresses; }

}  // namespace qc
