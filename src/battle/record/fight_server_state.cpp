/*
 * Holds the server-set state of one battle record and gives range-checked access to it.
 * FightServer creates the state on first use and replaces it when asked about a record at another
 * address. Traps, leaders, grid marks and contest values sit beside that state in the same single
 * instance, so replacing it leaves them untouched.
 */
#include "battle/record/fight_server_state.h"

#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "battle/record/jq_fight.h"

namespace qc {
namespace {

// Returns the value so that checks can sit inside an index expression. Both bounds are inclusive,
// hence the kGrid - 1 at the callers.
int32_t CheckedIndex(int32_t value, int32_t first, int32_t last, const char* what) {
    if (value < first || value > last) throw RangeError(std::string(what) + " " + std::to_string(value));
    return value;
}

struct BattleRecordServerStateInstances {
    const TJq_Fight* Owner = nullptr;
    std::unique_ptr<FightServerState> State;
    ContestBattleValues Values;
    OwnTraps Traps;
    std::array<GridMarkEntry, 12> GridMarks{};
    Kind28LeaderTable Leaders;
};

}  // namespace

FightServerState::FightServerState()
    : cells_(static_cast<size_t>(kGrid * kGrid)), traps_(static_cast<size_t>(kGrid * kGrid)) {}

// Defined here, not in the header, because destroying the banners needs the complete TGTime, which
// the header only declares.
FightServerState::~FightServerState() = default;

FighterServerMarks& FightServerState::S1(int32_t index) {
    return side1_[static_cast<size_t>(CheckedIndex(index, 0, 249, "side-1 fighter"))];
}

Side2ServerMarks& FightServerState::S2(int32_t index) {
    return side2_[static_cast<size_t>(CheckedIndex(index, 0, 249, "side-2 fighter"))];
}

EventBattleUnit& FightServerState::Unit(int32_t index) {
    return units_[static_cast<size_t>(CheckedIndex(index, 0, 249, "battle unit"))];
}

ServerCell& FightServerState::Cell(int32_t column, int32_t row) {
    CheckedIndex(column, 0, kGrid - 1, "grid column");
    CheckedIndex(row, 0, kGrid - 1, "grid row");
    // Row-major, so column 3, row 2 is 2 * 251 + 3 = 505. OwnTraps::At differs: it indexes by x
    // first.
    return cells_[static_cast<size_t>(row * kGrid + column)];
}

TrapOverlayCell& FightServerState::Trap(int32_t x, int32_t y) {
    CheckedIndex(x, 0, kGrid - 1, "trap column");
    CheckedIndex(y, 0, kGrid - 1, "trap row");
    return traps_[static_cast<size_t>(y * kGrid + x)];
}

TGTime* FightServerState::Banner(int32_t slot) {
    // Slots count from 1 and the array from 0: slot 4 is banners_[3], and slot 0 is a RangeError.
    return banners_[static_cast<size_t>(CheckedIndex(slot, 1, kBannerSlots, "banner slot") - 1)].get();
}

TGTime& FightServerState::ReplaceBanner(int32_t slot, const ByteString& text) {
    auto& held = banners_[static_cast<size_t>(CheckedIndex(slot, 1, kBannerSlots, "banner slot") - 1)];
    // The old timer is destroyed here, so pointers obtained earlier from Banner for this slot no
    // longer hold.
    held = std::make_unique<TGTime>();
    held->Text = text;
    return *held;
}

void FightServerState::FreeBanner(int32_t slot) {
    banners_[static_cast<size_t>(CheckedIndex(slot, 1, kBannerSlots, "banner slot") - 1)].reset();
}

std::array<uint8_t, 2>& OwnTraps::At(int32_t x, int32_t y) {
    CheckedIndex(x, 0, kSize - 1, "trap grid column");
    CheckedIndex(y, 0, kSize - 1, "trap grid row");
    return Cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

FightServerState& FightServer(const TJq_Fight& f) {
    auto& in = Instance<BattleRecordServerStateInstances>();
    // Only the address is compared. A new battle that reuses the same record must call
    // StartFightServerState, or it would go on with the old state.
    if (in.Owner != &f || !in.State) StartFightServerState(f);
    return *in.State;
}

void StartFightServerState(const TJq_Fight& f) {
    auto& in = Instance<BattleRecordServerStateInstances>();
    // This destroys the previous state, and references taken from FightServer before it become
    // invalid.
    in.State = std::make_unique<FightServerState>();
    in.Owner = &f;
}

ContestBattleValues& BattleContestValues() { return Instance<BattleRecordServerStateInstances>().Values; }

OwnTraps& OwnTrapGrid() { return Instance<BattleRecordServerStateInstances>().Traps; }
Kind28LeaderTable& StageKind28Leaders() { return Instance<BattleRecordServerStateInstances>().Leaders; }
std::array<GridMarkEntry, 12>& StageGridMarks() { return Instance<BattleRecordServerStateInstances>().GridMarks; }

}  // namespace qc
