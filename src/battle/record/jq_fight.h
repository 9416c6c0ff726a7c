// TJq_Fight: the one battle record (both sides of fighters, the display list, the cell
// grid, the map marks, the battle timers and the start values of the battle), with its
// small records: the fighter `Human`, the cell flag word and cell record, the siege
// structure, the command button, and the timers TGTime, KTime and TJumpTimeText.
//
// Every table has a fixed capacity and is reached through a checked accessor: an index
// outside its bounds raises a RangeError (one exception type), which ends the operation
// in progress and keeps what it wrote before.
//
// Ownership: the record owns every timer and picture. A fighter record only holds
// non-owning handles to them, so the display list (whole copies of the fighters) shares
// them and never releases anything.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "battle/record/fight_display_state.h"
#include "battle/war_objects.h"
#include "core/fight_rule_record.h"

namespace qc {

class Tqo_Mem8bit;

// ---- timers -----------------------------------------------------------------------------

// A millisecond timer on the game tick (the one monotonic clock of the program). The
// difference is taken modulo 2^32, so a wrap of the tick never gives a false value.
class TGTime {
public:
    TGTime() { Reset(); }
    void Reset();
    uint32_t ElapsedMs() const;
    // StartTime := now; Counter += Step (checked); exactly 3000 wraps to 0.
    void NextStep();

    int32_t Counter = 0;
    int32_t Step = 1;
    uint32_t StartTime = 0;
    ByteString Text;
};

// The lap stopwatch. The elapsed time is capped at the largest 32-bit value, so a
// stopwatch older than about 24.8 days stays at its cap instead of overflowing.
class KTime {
public:
    KTime();
    int32_t ElapsedMs() const;
    void MarkLap();
    bool HasElapsed(int32_t ms);

    uint32_t StartTime = 0;
    int32_t LapStart = 0;
    uint8_t Armed = 1;
    uint8_t Blink = 0;
    uint32_t TimerStart = 0;
    int32_t Duration = 0;
    uint8_t Count = 0;
    uint8_t Running = 0;
};

// A holder of one picture of the martial-arts catalogue with four animation counters. The
// picture is the first entry of that name in the catalogue's picture archives (KongFu2,
// 7, 6, 5, 4, 3, then KongFu; an archive that is not open is skipped), colour-keyed; none
// holds it, or a damaged entry (logged): no picture, and users test it before drawing.
class TKImage {
public:
    explicit TKImage(const ByteString& name);
    ~TKImage();
    TKImage(const TKImage&) = delete;
    TKImage& operator=(const TKImage&) = delete;
    void ClearCounters() { Counters = {0, 0, 0, 0}; }
    std::array<int32_t, 4> Counters{};
    ByteString Name;
    std::unique_ptr<Tqo_Mem8bit> Picture;
};

// The timed text that announces the end of a simulated duel.
class TJumpTimeText {
public:
    void Start(uint8_t kind, int32_t seconds);
    void Clear();
    bool IsShowing();
    ByteString GetText() const;

    uint8_t Running = 0;
    uint8_t Kind = 0;
    int32_t Seconds = 0;
    TGTime Clock;
};

// ---- fighter ----------------------------------------------------------------------------

// A short string of a fixed capacity: assigning cuts to `N` bytes (never inside a GBK pair).
ByteString CutText(const ByteString& text, size_t n);

struct FootCell {
    uint8_t Column = 0, Row = 0, Spare = 0;
};

struct Human {
    uint8_t WarTurnReady = 0;
    uint8_t Present = 0;
    int32_t CharId = 0;
    int32_t FighterId = 0;
    int32_t Life = 0;
    int32_t MaxLife = 0;
    int32_t OwnerId = 0;
    int32_t LinkedIndex = 0;
    ByteString Name;  // at most 20 bytes
    uint8_t Camp = 0;
    uint8_t SavedCamp = 0;
    uint16_t OrgId = 0;
    int32_t BoundIndex = 0;
    int32_t FollowerIndex = 0;
    uint8_t DamageNumberTicks = 0;
    uint8_t Fallen = 0;
    int32_t LastDamage = 0;
    uint8_t ActionState = 0;
    uint8_t Condition = 0;
    uint16_t MapObjectIndex = 0;
    uint8_t SideIndex = 0;
    uint8_t Side = 0;
    int32_t PixelX = 0;
    int32_t PixelY = 0;
    uint8_t AnimFrame = 0;
    uint8_t Facing = 0;
    uint8_t TargetX = 0, TargetY = 0;
    int32_t NpcIndex = 0;
    uint8_t JoinOrder = 0;
    uint8_t Placed = 0;
    uint8_t CellX = 0;
    uint8_t CellY = 0;
    int32_t DestX = 0;
    int32_t DestY = 0;
    uint8_t MoveToX = 0, MoveToY = 0;
    int32_t RestX = 0, RestY = 0;
    uint8_t PrevCellY = 0, PrevCellX = 0;
    uint8_t Arrived = 0;
    uint8_t Gauge = 0;
    int32_t TargetIndex = 0;
    uint8_t MoveRange = 0;
    int32_t ArtId = 0;
    int16_t ArtPower = 0;
    std::array<int32_t, 8> AiRecord{};
    // Handles of objects the battle record owns (never released through a fighter).
    KTime* StatusClock = nullptr;
    KTime* AuraTimer = nullptr;
    TKImage* AuraPicture = nullptr;
    TGTime* Timer = nullptr;
    uint8_t MaskKind = 0;
    uint8_t MaskBlink = 0;
    uint8_t Hidden = 0;
    int16_t FaceCode = 0;
    uint8_t SectAutoCharge = 0;
    uint8_t SectPoints = 0;  // 0..50, shown by the command bar's sect gauge
    int32_t InnerForce = 0;
    std::array<int16_t, 28> Status{};
    int32_t Speed = 0;
    uint16_t ClassValue = 0;
    uint8_t MirrorsLocalFacing = 0;
    int32_t StartMoney = 0;
    uint8_t FootShape = 0;
    uint8_t FootCode = 0;
    uint8_t FootVariant = 0;
    uint8_t FootDepth = 0;
    uint8_t FootWidth = 0;
    uint8_t Captured = 0;
    int16_t FigureCode = 0;
    uint16_t NpcPictureAlt = 0;
    uint8_t HoldsTally = 0;
    uint8_t TallyAux = 0;
    int32_t Score = 0;
    uint8_t FormIndex = 0;
    uint8_t CostumeIndex = 0;
    // ---- drawing state (read and stepped by the fighter drawing) ----
    // JumpKind and JumpHeight (movement state below) are read here, never written.
    uint8_t ArtPhase = 0;       // 1 before the move, 2 while its animation plays, 3 after
    int32_t AnimCounter = 0;    // free-running animation counter
    uint8_t UnderCursor = 0, InTargetArea = 0;
    std::array<uint8_t, 75> Buffs{};  // effect flags 1..74
    uint8_t MaskFlag = 0;
    uint8_t RevealMasks = 0;
    uint16_t PetNpcId = 0;  // 65535: a companion drawn as a player figure
    int32_t PetLife = 0;
    uint8_t PetShown = 0, PetFigureShown = 0;
    uint8_t AuraKind = 0, CooperateLit = 0;
    uint8_t FadeAlpha = 0;  // 250 down to 10 while a fallen creature fades out
    uint8_t PartFrame = 0;  // the creature part's frame (side-2 slots)
    uint8_t OverlayFrameA = 0, OverlayFrameB = 0, ShowArrivalMark = 0;
    uint8_t ShowCodeA = 0, ShowCodeB = 0;
    int32_t KindEffectTime = 0;
    int16_t KindEffectFrame1 = 0, KindEffectFrame2 = 0, KindEffectFrame3 = 0;
    uint8_t KindEffectOn1 = 0, KindEffectOn2 = 0;
    // ---- movement state: walk path, sprite waypoint, jump arc, speeds ----
    std::array<FootCell, 8> Path{};  // entry 0 is the destination
    uint8_t PathLength = 0;
    uint8_t PathPos = 0;
    int32_t StepX = 0, StepY = 0;
    uint8_t JumpKind = 0;
    int32_t JumpLength = 0, JumpLeft = 0, JumpHeight = 0;
    uint8_t JumpRange = 0;
    int32_t SavedSpeed = 0;
    int32_t GaugeRemainder = 0;
    uint8_t AttackRange = 0;
    int32_t FormationMove = 0;
    std::array<FootCell, 5> FormationCells{};
    int32_t FormationValue = 0, FormationGroup = 0;
    // ---- what the overlays draw above the fighter ----
    FighterOverlayState Overlay;
    // ---- fight AI state (side-2 fighters; the AI's names for the fields above are: the
    // action kind ActionState, the move ArtId and its level ArtPower, the target cell
    // TargetX/TargetY, the bound side-1 slot of a partner unit LinkedIndex, the option
    // byte of command 222 Condition) ----
    uint8_t TargetKind = 0;  // 1, 2 display list; 3 cell object; 4 war object
    uint8_t ActionPending = 0;
    int32_t ActionStep = 0;
    uint8_t ArtChoice = 0;
    uint8_t MoveKindFlag = 0, MoveSkillKind = 0;
    uint8_t AimCellX = 0, AimCellY = 0, ApproachCellX = 0, ApproachCellY = 0;
    uint8_t BehaviourMode = 0;  // 0-8, the mercenary setting among them
    uint8_t WasHurt = 0, FollowFlag = 0, SpecialTargetFlag = 0, AiSuspended = 0;
    int32_t ThreatValue = 0;
    // (the attack shape of the prepared art, 0-12, is ArtStyle)
    uint8_t FleeFlag = 0, Escaped = 0;
    int32_t FleeCellX = 0, FleeCellY = 0;
    // ---- formations, array arts and command marks ----
    // FormationValue: the formation this fighter laid out; FormationGroup: the formation
    // it can stand in; ShowArrivalMark: its formation is established. FormationWords: the
    // art ids of the fighter's art slots that a formation reads (0 = empty).
    std::array<int16_t, 12> FormationWords{};
    uint8_t FormationMembers = 0;  // qualifying members of the fighter's team, last recount
    // The array art's progress bytes from the server (FormationMove is its move id).
    uint8_t FormationStep = 0, FormationPlace = 0, FormationDone = 0;
    int32_t ArtStyle = 0;     // attack shape of the prepared art (0-12)
    uint8_t ActionArea = 0;   // area radius of the prepared art
    // ---- a launched art: the aimed and area cells, and the item used with it (set by the
    // item use in a battle; 0 none) ----
    uint8_t AimX = 0, AimY = 0, AreaX = 0, AreaY = 0;
    uint16_t UseItemId = 0, UseItemArg = 0;
    uint8_t UseItemByte = 0;
    // The used item's record index and kind byte (133), and how many are taken back when
    // the command is dropped.
    uint16_t UseItemIndex = 0;
    uint8_t UseItemClass = 0, UseItemCount = 0;
    uint16_t ArtItemId = 0;
    int32_t ActionCount = 0;  // the local fighter's arts in the battles that count them
    // ---- what a life change, a hit result and the per-tick counters leave on a fighter:
    // a counter at 0 is idle, its writer starts it at 1 and the tick ends it ----
    std::array<int32_t, 4> GuardFlags{}, GuardAmounts{};  // absorbing guards 1..4 (entries 0..3)
    int32_t ShownDamage = 0;
    uint8_t StateMark2 = 0, StateMark3 = 0, StateMark4 = 0, StateMark4Aux = 0;
    uint8_t MarkTimerA = 0, MarkTimerB = 0, MarkTimerC = 0;
    uint8_t LongMarkTimer = 0, LongMarkGuard = 0;
    uint8_t SkillMark1Ticks = 0, SkillMark2Ticks = 0;
    int32_t SkillMark1Value = 0, SkillMark2Value = 0;
    ByteString MissText, InnerArtText, DualText, UltimateText, ArtHitText, Caption;
    int32_t MissX = 0, MissY = 0, InnerArtX = 0, InnerArtY = 0, DualX = 0, DualY = 0;
    int32_t UltimateX = 0, UltimateY = 0, ArtHitX = 0, ArtHitY = 0;
    uint8_t MissShown = 0, InnerArtShown = 0, DualShown = 0, UltimateShown = 0, ArtHitShown = 0, CaptionShown = 0;
    // ---- a side-2 unit's AI kind and a follower's level ----
    uint8_t AiKind = 0;
    // The own mercenary's own AI is held: the player took control of it (the NPC
    // controller of the battle record names it). The fight AI does not read it: how the
    // controller drives the fighter is not known, so the fighter keeps thinking.
    uint8_t AiHeld = 0;
    uint16_t FollowerLevel = 0;
    uint8_t CaptureDone = 0;  // a captured horse (Captured) has reached its flight cell
    uint8_t LastFormationKind = 0;  // kind 1-4 of the local fighter's last broken formation
    uint8_t ComboMode = 0;          // the combined-move mode (faces 14902-14910 keep it)
    // ---- the combined move a side-1 fighter shows: art x 100 + 1 (0 none), its name and
    // the two bytes the server sends with it ----
    int32_t ComboMove = 0;
    ByteString ComboMoveName;
    uint8_t ComboValue1 = 0, ComboValue2 = 0;
};

// ---- cells and structures ---------------------------------------------------------------

struct CellFlagWord {
    uint8_t Passable = 0;
    uint8_t StartSide = 0;
    uint8_t ExitCell = 0;
    uint8_t StepCost = 0;
};

struct GridCell {
    uint8_t MoveMark = 0, AttackMark = 0, AreaMark = 0, PulseMark = 0;
    int32_t CellArt = 0;
    uint16_t OccupancyTotal = 0;
    uint16_t ForeignOccupancy = 0;
    uint16_t StepDistance = 0;
    uint16_t RangeDistance = 0;
    int32_t ScreenX = 0, ScreenY = 0;
    uint8_t OnScreen = 0;
    int32_t BaseX = 0, BaseY = 0;
    uint8_t ObstacleVariant = 0, ObstacleKind = 0;
    uint16_t PlacedNpcId = 0;
    uint8_t PlacedNpcCamp = 0;
    uint16_t ObjectId = 0, ObjectExtra = 0;
    uint8_t ObjectTag = 0;
    std::array<int32_t, 4> FormationCount{};  // kinds 1..4
    // The formation laid on the cell (PulseMark set, CellArt its id): its team, size,
    // school and the two slot codes (10 = free cell).
    uint8_t CellFormationTeam = 0, CellFormationSize = 0;
    int16_t CellFormationSchool = 0;
    uint8_t CellSlotCodeA = 0, CellSlotCodeB = 0;
};

struct WarStructure {
    uint8_t Used = 0;
    uint16_t NpcId = 0;
    int32_t NpcIndex = 0;
    int32_t UniqueId = 0;
    uint16_t Piece = 0;
    uint16_t Row = 0, Column = 0;
    uint8_t WatchRange = 0, Variant = 0, State = 0;
    int32_t Hp = 0, Height = 0, Width = 0;
    uint8_t Hovered = 0, Alert = 0, NearSiegeBuilding = 0, Targeted = 0, InArea = 0, Camp = 0;
    uint8_t ActionState = 0, TargetRow = 0, TargetColumn = 0, TrapShown = 0;
};

struct WugonRd {
    ByteString Name;
    int32_t ArtId = 0;
    int16_t Level = 0;
};

struct TableStructure {
    uint8_t Present = 0;
    int32_t X = 0, Y = 0;
    ByteString Caption;
    TGTime* HoverTimer = nullptr;  // owned by the record
    uint8_t HoverTimerStarted = 0;
    uint8_t EntryCount = 0;
    std::array<WugonRd, 17> Arts{};
};

struct MapMark {
    uint8_t Used = 0;
    int32_t MarkId = 0;
    int32_t Column = 0;
    int32_t Row = 0;
};

struct AddNpcRd {
    int32_t CharId = 0;
    int32_t Value = 0;
    ByteString Name;
};

// ---- the record -------------------------------------------------------------------------

class TJq_Fight {
public:
    static constexpr int32_t kSideSlots = 250;
    static constexpr int32_t kDisplaySlots = 500;
    static constexpr int32_t kGridMax = 250;  // columns and rows 0..250
    static constexpr int32_t kCamps = 255;    // camps 0..254
    static constexpr int32_t kMarks = 100;
    static constexpr int32_t kStructures = 1501;

    // Builds a record ready for a new battle: creates the owned objects and resets. The
    // battle music is the controller's (it starts it right after).
    TJq_Fight();
    ~TJq_Fight();
    TJq_Fight(const TJq_Fight&) = delete;
    TJq_Fight& operator=(const TJq_Fight&) = delete;

    // Clears the per-battle lists and switches. `developerHold`: the developer display,
    // a developer character and an option byte other than 6 (then AiOff := 1).
    void Reset(bool developerHold);

    // ---- checked access ----
    Human& Side(int32_t side, int32_t index);  // side 1 or 2, index 0..249
    Human& S1(int32_t index) { return Side(1, index); }
    Human& S2(int32_t index) { return Side(2, index); }
    Human& Display(int32_t index);
    // The cell accessors are defined here: the distance passes call them for every cell
    // and neighbour, and a call into another unit costs more than the look-up itself.
    CellFlagWord& Flags(int32_t column, int32_t row) {  // 0..250 each
        if (!OnGrid(column, 0) || !OnGrid(row, 0)) ThrowOffGrid();
        return flags_[static_cast<size_t>(row) * 251 + static_cast<size_t>(column)];
    }
    GridCell& Cell(int32_t column, int32_t row) {  // -1..250 each
        if (!OnGrid(column, -1) || !OnGrid(row, -1)) ThrowOffGrid();
        return cells_[static_cast<size_t>(row + 1) * 252 + static_cast<size_t>(column + 1)];
    }
    // The per-camp occupancy counter of a cell (column, row -1..250; camp 0..254).
    uint16_t Occupancy(int32_t column, int32_t row, int32_t camp) const {
        if (!OnGrid(column, -1) || !OnGrid(row, -1) || camp < 0 || camp >= kCamps) ThrowOffGrid();
        const auto& plane = occupancy_[static_cast<size_t>(camp)];
        return plane ? (*plane)[static_cast<size_t>(row + 1) * 252 + static_cast<size_t>(column + 1)] : 0;
    }
    // The counters of a camp along a row (row -1..250; entry 0 is column -1), or null
    // while the camp has none: the walk pass sums whole rows of the camps in use.
    const uint16_t* OccupancyRow(int32_t row, int32_t camp) const {
        if (!OnGrid(row, -1) || camp < 0 || camp >= kCamps) ThrowOffGrid();
        const auto& plane = occupancy_[static_cast<size_t>(camp)];
        return plane ? plane->data() + static_cast<size_t>(row + 1) * 252 : nullptr;
    }
    void SetOccupancy(int32_t column, int32_t row, int32_t camp, uint16_t value);
    MapMark& Mark(int32_t list, int32_t index);  // list 1..3, index 0..99
    int32_t& MarkCount(int32_t list);
    WarStructure& Structure(int32_t index);  // 0..1500
    TableStructure& Button(int32_t index);   // 0..34

    // ---- attaching objects to side-1 fighters (owned here, handed out as handles) ----
    KTime& AttachStatusClock(int32_t index);
    KTime& AttachAuraTimer(int32_t index);
    TKImage& AttachAuraPicture(int32_t index, const ByteString& name);
    // Releases the pill timer in `slot` (a member below) when it runs.
    TGTime& StartPillTimer(std::unique_ptr<TGTime>& slot) {
        if (!slot) slot = std::make_unique<TGTime>();
        slot->Reset();
        return *slot;
    }
    // The owned objects alive now (tests of the ownership rules).
    int32_t OwnedSide1Timers() const;
    int32_t OwnedSide2Timers() const;

    // ---- fields ----
    int32_t ViewX = 0, ViewY = 0;
    int32_t GridOriginX = 0, GridOriginY = 0;
    int32_t MapWidth = 0, MapHeight = 0;
    TGTime BattleTimer, AnimTimer, ResultTimer, StoryTimer, MarkTimer, SpareTimer;
    int32_t MouseX = 0, MouseY = 0;
    std::unique_ptr<TGTime> BerserkPillTimer, IronPillTimer, ShoesTimer;
    TJumpTimeText JumpText;
    // What the server events' rules keep of this battle (contest flags, switch words,
    // status slots); the battle service fills in the rest when the rules ask.
    TFightRecord RuleFields;
    int32_t SceneOffsetX = 0, SceneOffsetY = 0;
    ByteString SavedChatText;
    KTime LapTimer;
    uint8_t LocalLeft = 0;
    // The war's speed reset (252/40) came while the map is a war scene.
    uint8_t SpeedResetSeen = 0;
    uint8_t ResultCheckRequested = 0;
    uint16_t Result = 0;
    uint8_t LastResult = 0;
    uint8_t ResultCheckDue = 0;
    std::vector<std::array<uint8_t, 6>> MarkedCells;
    int32_t CommandItemId = 0;
    int32_t MarkedCellCount = 0;
    uint8_t InstantArtFlag = 0;
    uint8_t InternalArtChoice = 0;  // the row chosen on the internal-art list
    uint8_t ListRowChecked = 0;     // the list row the command check weighs (0: the button's only entry)
    uint8_t KeyObjectDestroyed = 0;
    uint8_t AreaAttackReady = 0;
    uint8_t HitReportSent = 0;
    uint8_t ClickButton = 0;
    uint8_t MouseHeld = 0;  // a button is down on the battle field
    uint8_t ResultAcknowledged = 0;
    std::array<uint8_t, 4> ScrollKeys{};
    uint8_t SelectedCellX = 0, SelectedCellY = 0;
    uint8_t MoveOrdered = 0;
    uint8_t GridSize = 0;
    uint8_t ReopenBarWhenReady = 0;
    int32_t SceneElementCount = 0;
    int32_t StructureCount = 0;
    int32_t WarObjectCount = 0;
    AddNpcRd LastFallen;
    uint8_t Camp1Count = 0, Camp2Count = 0, OtherCampCount = 0;
    uint8_t LocalMoved = 0;
    uint8_t ArtListsChanged = 0;
    uint8_t Side2Moved = 0;
    uint8_t ViewState = 0;
    uint8_t ViewReleased = 0;
    uint8_t ActiveSlots = 0;
    uint8_t Side1Count = 0, Side2Count = 0;
    double ReportValue = 0;
    uint8_t DuelOpponent = 0;
    uint8_t NpcHost = 0;
    uint8_t StoryIndex = 0;
    int32_t StoryDuration = 0;  // ms the current story text stays (0: 2000)
    std::array<std::array<uint8_t, 8>, 65> Story{};
    std::array<std::array<uint8_t, 8>, 250> CellNpcRecords{};
    std::array<std::array<int32_t, 8>, 250> AiRecords{};
    // The controlled NPC: switched on with the side-2 slot of the own mercenary when the
    // player takes control of it.
    struct TNpcCtrl {
        uint8_t Active = 0;
        uint8_t FighterSlot = 0;
    } NpcCtrl;
    std::array<std::array<uint8_t, 26>, 2> Limits{};
    uint8_t Kind15EffectVariant = 0, Kind15EffectOn = 0, Kind15EffectStep = 0;
    int32_t AnimStepCount = 0;
    std::array<uint8_t, 4> SectEffectRunning{};  // commands 30..33
    int32_t ClayDollItem = 0;
    // The art the local fighter held before a clay doll took over its attack.
    int32_t DollSavedArtId = 0;
    int16_t DollSavedArtPower = 0;
    int32_t DollSavedArtStyle = 0;
    uint8_t StoryBase = 0;
    uint8_t AutoMode = 0;
    uint8_t DisplayListDirty = 0;
    uint8_t FightersChanged = 0;
    // The battle's start values.
    int32_t OwnFighterId = 0;
    uint8_t FightKind = 0;
    int32_t WarMapId = 0;
    uint8_t ArenaAxis = 0;
    int32_t MapUnit = 0;
    int32_t ArenaLayout = 0;
    int32_t MapGroup = 0;
    uint8_t BattleStartByte9 = 0;
    uint8_t ViewMode = 0;
    uint8_t EnemyGroupCount = 0;
    uint8_t EnemyCount = 0;
    int32_t SceneMapNumber = 0;
    uint8_t LimitFlag = 0;
    int32_t RandomOffset = 0;
    int32_t LastActionTime = 0;
    uint8_t CtrlHeld = 0;
    uint8_t AiOff = 0;
    uint8_t KillPanelShown = 0;
    uint8_t CountdownRunning = 0;
    uint8_t CountdownKind = 0;  // which battle the end countdown names (0-5)
    uint8_t BuildingFallen = 0;
    uint16_t StartStudyPoints = 0;
    int64_t StartMoney = 0;
    uint8_t EscortRobbery = 0;
    uint8_t StartMarkFrame = 0;
    uint8_t BodyguardCalled = 0;
    uint8_t Escaped = 0;
    uint8_t StatusChanged = 0;
    uint8_t CellObjectsChanged = 0;
    uint8_t MaxCamp = 0;
    int32_t DebugValue = 0;
    uint8_t FightersHidden = 0;
    int32_t LastArtId = 0;
    // The tick at which a side-1 fighter's move last played out, and, in fight kinds 11 and
    // 15, that the local fighter's played-out move was reported and its result is awaited.
    uint32_t LastArtTime = 0;
    uint8_t MoveResultPending = 0;
    uint8_t AutoArtFlag3 = 0, AutoArtFlag27 = 0;
    // ---- drawing state (read and written by the fighter drawing) ----
    uint8_t SleepShown = 0;
    uint8_t Kind44Hidden = 0;
    std::array<uint8_t, 4> BombStage{};
    int32_t CreatureFrame = 0, CreatureX = 0, CreatureY = 0;
    uint8_t WoodRunning = 0;
    // The enemy groups of the battle (31-byte records of the fight preparation) and the
    // group name per side-2 slot.
    std::vector<std::array<uint8_t, 31>> EnemyGroups;
    std::array<ByteString, 250> EnemyGroupNames{};
    // ---- movement state: view follow and centring, shake, cell marker, banners ----
    int32_t PrevLocalX = 0, PrevLocalY = 0;
    int32_t ViewTargetX = 0, ViewTargetY = 0;
    uint8_t MarkedCellX = 0, MarkedCellY = 0;
    int32_t CellMarkerX = 0, CellMarkerY = 0;
    uint8_t Banner1Row = 0, Banner1Column = 0, Banner2Row = 0, Banner2Column = 0;
    int32_t Camp1ClaimId = 0, Camp2ClaimId = 0;
    uint8_t MaxSteps = 0;
    // ---- the battle keys' command state and the frame's depth list ----
    FightCommandState Command;
    FightFrameState Frame;
    // ---- fight AI ----
    uint16_t BattleSubKind = 0;  // 6 stops NPC thinking; 11, 22, 111, 222 with RuleMode 1
    uint8_t RuleMode = 0;        // 1: fighters with 1 life or less neither act nor are targets
    uint8_t PartnerArtCount = 0;
    std::array<WugonRd, 17> PartnerArtList{};      // entries 1..16
    // ---- the command being prepared, its cell marks and the formations ----
    // The command being prepared is Command.PendingCommand (1 move, 2-6, 17, 19, 20, 27
    // attacks, 16 formation, 18 long move).
    uint8_t CommandBusy = 0;      // a command is being carried out: no marks are set
    uint8_t CommandArtIndex = 0;  // entry of the formation button's art list the command lays
    uint8_t FormationNoSpace = 0; // a formation could not be laid out completely
    uint8_t FormationLaid = 0;    // formation cells changed since the last recount
    // Raised by the cell marking, cleared by the battle screen when it has read them.
    uint8_t MoveCellShown = 0, RangeCellShown = 0, RangeCellShown2 = 0, SafeAttackNotice = 0,
            AreaHitObjectFlag = 0;
    WarObjectTable WarObjects;
    // The war object made of each scene element (entry e: the slot of element e, -1 for
    // none); the element list in view changes as the battle view scrolls, the objects do not.
    std::vector<int16_t> WarObjectOfElement;
    // ---- sieges: the zone notice, the structures' shared state and the cell cursor ----
    uint8_t ZoneMoveNotice = 0;   // armed when a zone rule takes a move mark away
    uint8_t AlertByMarks = 0;     // attack and area marks also alert the structures
    int32_t SiegeBuildingNo = 0;  // the besieged building's number (code 241)
    uint16_t SiegeBuildingNpcId = 0;
    int32_t LiveTowerCount = 0;
    int32_t TowerTarget = -1;
    uint8_t FlagRow = 0, FlagColumn = 0;
    // The building kind whose tally the kind-5 icon over camp 1 shows. No message sets it
    // yet, so the icon is the plain one (0).
    uint16_t TallyBuildingKind = 0;
    uint8_t ContinuousAction = 0;  // the local fighter repeats its command
    // Continuous action: asked for (the next launched art starts it), and what it repeats:
    // the menu level, the choice bytes of levels 1.. (the command, the list row), the cell.
    uint8_t ContinuousRequested = 0;
    uint8_t ContinuousSavedLevel = 0;
    std::array<uint8_t, 6> ContinuousSavedCommand{};
    uint8_t ContinuousCellY = 0, ContinuousCellX = 0;
    uint8_t NoRepeatAfterEquip = 0;  // set by the equipment command: its turn is not remembered

private:
    std::array<Human, 250> side1_{};
    std::array<Human, 250> side2_{};
    std::array<Human, 500> display_{};
    static bool OnGrid(int32_t v, int32_t lowest) { return v >= lowest && v <= kGridMax; }
    // A range error for a cell or camp off the grid.
    [[noreturn]] static void ThrowOffGrid();
    std::array<CellFlagWord, 251 * 251> flags_{};
    std::array<GridCell, 252 * 252> cells_{};
    // One plane of counters per camp, made when the camp is first written: a battle uses a
    // few camps, and reading a camp never written gives 0.
    std::array<std::unique_ptr<std::array<uint16_t, 252 * 252>>, 255> occupancy_{};
    std::array<std::array<MapMark, 100>, 3> marks_{};
    std::array<int32_t, 3> markCounts_{};
    std::array<WarStructure, 1501> structures_{};
    std::array<TableStructure, 35> buttons_{};
    // Owned objects.
    std::array<std::unique_ptr<TGTime>, 35> buttonTimers_{};
    std::unique_ptr<TGTime> side1Timer_;
    std::array<std::unique_ptr<TGTime>, 250> side2Timers_{};
    std::array<std::unique_ptr<KTime>, 250> statusClocks_{};
    std::array<std::unique_ptr<KTime>, 250> auraTimers_{};
    std::array<std::unique_ptr<TKImage>, 250> auraPictures_{};
};

}  // namespace qc
