// What the server's battle reports (code 169) keep beside the fighters and the grid of
// the battle record: per fighter the flashes, gauge, poison, marks, state pairs and the
// floating status label; the banner timers; the cell markers and the trap overlay; the
// slot, stance, pair, point and stone tables. The battle screen reads them; one belongs
// to the battle record in use and a new battle starts from an empty one.
//
// The own character's trap grid and stance outlive a battle, so they are a single
// instance of their own (`OwnTrapGrid()`).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class TGTime;

struct FighterServerMarks {
    uint8_t Changed = 0, HurtFlash = 0, HealFlash = 0;
    int32_t Poison = 0;
    int32_t Charge = 0;  // the gauge the server sets (the own fighter's sect-skill charge)
    uint8_t MarkByte = 0;
    int32_t MarkFlag = 0;
    uint8_t StateA = 0;
    uint16_t StateAValue = 0;
    uint8_t StateB = 0;
    std::array<uint16_t, 2> StateBValues{};
    uint8_t LabelOn = 0;
    ByteString LabelText;  // at most 30 bytes
    int32_t LabelX = 0, LabelY = 0;
    uint8_t LeaderMark = 0;
    uint8_t ChargeMode = 0;  // the sect-skill charge mode (the first fighter's)
    // A trap being laid: the action's length and the cell it starts from.
    int32_t ActionLength = 0;
    uint8_t StartCellX = 0, StartCellY = 0;
};

struct Side2ServerMarks {
    uint8_t Changed = 0, HurtFlash = 0, HealFlash = 0;
    int32_t TimerValue = 0;
    uint8_t AiRefresh = 0;
    int32_t ActionLength = 0;
    uint8_t StartCellX = 0, StartCellY = 0;
};

// What the server's grid reports keep beside a battle cell (columns and rows 0..250). The
// cell's marker and second word are the object lying on it (`GridCell::ObjectId`,
// `GridCell::ObjectExtra` of the battle record), which pick-ups, token tests and drawing read.
// The server's byte of a cell beside the object's tag (GridCell::ObjectTag): the grid
// marks write their column into it.
struct ServerCell {
    uint8_t B5 = 0;
};

struct TrapOverlayCell {
    uint8_t Kind = 0, Shown = 0, Third = 0;
};

struct FightSlot {
    uint8_t A = 0, B = 0;
    int16_t C = 0;  // 0: free
};

struct StoneEntry {
    int32_t PlayerId = 0, Sum = 0, Spare = 0;
};

struct PointEntry {
    uint8_t Used = 0;
    int32_t Second = 0, First = 0;
};

// What the server events set on a unit of the battle record (the side-2 fighter of the
// same slot, which holds the unit's id, owner and in-use flag); what the screen shows of
// it is the battle view's business.
struct EventBattleUnit {
    std::array<uint8_t, 4> Status{};  // flags 1..4
    uint16_t A = 0;
    uint32_t B = 0;
    uint16_t C = 0;
    uint8_t Changed = 0;
    uint32_t LastDecrease = 0;
    uint8_t Paired = 0;
    uint32_t PairValue = 0;
    uint8_t Display = 0;
};

struct LeaderEntry {
    int32_t PlayerId = 0;
    ByteString Name;  // at most 16 bytes
    uint16_t Value = 0;
};

class FightServerState {
public:
    static constexpr int32_t kGrid = 251;
    static constexpr int32_t kBannerSlots = 4;
    static constexpr int32_t kSlots = 10;
    static constexpr int32_t kPoints = 100;

    FightServerState();
    ~FightServerState();
    FightServerState(const FightServerState&) = delete;
    FightServerState& operator=(const FightServerState&) = delete;

    // Checked access: a value outside its range is a RangeError.
    FighterServerMarks& S1(int32_t index);  // 0..249
    Side2ServerMarks& S2(int32_t index);    // 0..249
    ServerCell& Cell(int32_t column, int32_t row);       // 0..250
    TrapOverlayCell& Trap(int32_t x, int32_t y);         // 0..250
    EventBattleUnit& Unit(int32_t index);  // 0..249
    // Banner slot 1..4 (1-3 character names, 4 the poison countdown): null when free.
    TGTime* Banner(int32_t slot);
    // Frees the slot and starts a new timer there with `text`.
    TGTime& ReplaceBanner(int32_t slot, const ByteString& text);
    void FreeBanner(int32_t slot);

    std::array<int32_t, 2> Counters{};
    uint8_t GridChanged = 0;
    uint8_t LifeChanged = 0;
    std::array<FightSlot, kSlots> Slots{};
    std::array<uint8_t, 3> Stance{};  // kind 1-3, set flag, cleared byte
    std::array<std::array<uint8_t, 2>, 8> PairsA{}, PairsB{};
    std::array<PointEntry, kPoints> Points{};
    int32_t PointCount = 0;
    std::array<uint8_t, 4> StoneStates{};                    // objects 60720..60723
    std::array<std::array<StoneEntry, 7>, 4> StoneScores{};  // entry 0's Spare: the leader
    uint64_t RefreshMode = 0;
    int32_t BuildingSet = 0;  // the headquarters' building set a siege battle asked for
    // The own character's status flags 1..4 and its battle byte, set by the server events.
    std::array<uint8_t, 4> OwnUnitStatus{};
    uint8_t BattleByte = 0;
    // The own character's battle value when the record was made.
    uint16_t OwnBattleValue = 0;

private:
    std::array<FighterServerMarks, 250> side1_{};
    std::array<Side2ServerMarks, 250> side2_{};
    std::array<EventBattleUnit, 250> units_{};
    std::vector<ServerCell> cells_;
    std::vector<TrapOverlayCell> traps_;
    std::array<std::unique_ptr<TGTime>, kBannerSlots> banners_{};
};

// The state of the battle record `f`: a new record (another address, or one that
// StartFightServerState announced) starts from an empty state.
class TJq_Fight;
FightServerState& FightServer(const TJq_Fight& f);
void StartFightServerState(const TJq_Fight& f);

// The battle controller's values that the server sets for the battle screen: the kill
// count (shown on two battle maps) and the ticks at which the timed effects of a fight of
// kind 28 began.
struct ContestBattleValues {
    uint16_t KillCount = 0;
    std::array<uint32_t, 6> EffectTimers{};
    std::array<int32_t, 3> GangScores{};  // the gang event's battle
};
ContestBattleValues& BattleContestValues();

// The own character's trap grid (151 x 151 cells of kinds A and B) and its stance.
struct OwnTraps {
    static constexpr int32_t kSize = 151;
    std::array<std::array<std::array<uint8_t, 2>, kSize>, kSize> Cells{};  // [x][y] = {A, B}
    uint8_t Stance = 0;
    uint32_t StanceTime = 0;
    std::array<uint8_t, 2>& At(int32_t x, int32_t y);  // 0..150, else RangeError
    void ClearStance() { Stance = 0, StanceTime = 0; }
};
OwnTraps& OwnTrapGrid();

// The stage's leader table of the fights of kind 28: three ranks and the own entry. The
// stage keeps it from one battle to the next: the server names the leaders as a battle
// runs (code 169, sub-code 207), and the rosters of the next battle tally the fighters it
// still lists before the server names that battle's leaders.
struct Kind28LeaderTable {
    std::array<LeaderEntry, 3> Leaders{};
    LeaderEntry Own;
};
Kind28LeaderTable& StageKind28Leaders();

// The stage's grid-mark table: 12 entries of (marker, column, row), kept between battles.
struct GridMarkEntry {
    int32_t Marker = 0;
    uint16_t Column = 0, Row = 0;
};
std::array<GridMarkEntry, 12>& StageGridMarks();

}  // namespace qc
