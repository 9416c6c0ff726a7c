// The fight AI of the NPC fighters (side 2 of the battle record): the 32-byte behaviour
// record of each fighter and its start values, the per-tick decision (may it act now,
// the turn roll, the low-life action, the target), acting on a target or walking toward
// it, wandering, the partner units that merge with their owner (kind 38179), and the
// NPCs that flee (kinds 40116-40122) until they leave on an exit cell.
//
// The rules are ordered tables; each is written out in the order it is tested. Every
// draw comes from the host's random source, one draw per random(k), so the number and
// order of draws are part of the behaviour.
//
// Field names: the battle record keeps some of the fields the AI reads under its own
// names: NPC kind `CharId`, character id `FighterId`, team `Camp`, action kind
// `ActionState`, move `ArtId`, move level `ArtPower`, target cell `TargetX`/`TargetY`,
// the side-1 slot a partner unit is bound to `LinkedIndex`, the side-2 slot of the unit
// bound to a side-1 fighter `BoundIndex`, sprite point `PixelX`/`PixelY`, goal point
// `DestX`/`DestY`, gauge interval `Speed`, command option `Condition`, and the status
// counters `Status` (2 injury, 3 paralysis, 6 sealed, 8 bleeding, 9 coma, 10 confusion).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class TJq;
class TJq_Fight;
struct Human;
struct NpcRd;

// ---- the behaviour record ----------------------------------------------------------------

// Byte positions in the 32-byte record (bytes 6, 7 and 13-31 are not read).
enum AiField : int {
    kAiSightRadius = 0,
    kAiMayWander = 1,
    kAiReach = 2,
    kAiForcedAction = 3,
    kAiHoldPosition = 4,
    kAiPassive = 5,
    kAiMayAttack = 8,
    kAiActsOnlyWhenHurt = 9,
    kAiChaseRadius = 10,
    kAiStayPut = 11,
    kAiSpare = 12,
};

// The record as the battle record stores it: eight 32-bit words, byte i being byte
// i mod 4 (little-endian) of word i div 4, the same bytes as the 32-byte record of the
// scripted-battle files. A byte outside 0..31 is a range error.
using AiWords = std::array<int32_t, 8>;
uint8_t AiByte(const AiWords& r, int32_t i);
void SetAiByte(AiWords& r, int32_t i, uint8_t v);
// Copies the 32 bytes of a scripted-battle entry into row `row` (0..249).
void SetAiRowBytes(TJq_Fight& f, int32_t row, const std::array<uint8_t, 32>& bytes);

// ---- neighbouring rules used by the AI -----------------------------------------------

constexpr uint8_t kGaugeFull = 43;
constexpr int32_t kPartnerKind = 38179;
constexpr int32_t kNpcCharIdBase = 100000000;
// The NPC table's values the AI reads (positions in the 237-byte record).
constexpr std::size_t kNpcRatingAt = 73;          // uint32, compared with 10,000
constexpr std::size_t kNpcSchoolCategoryAt = 81;  // byte 0-6, 0 none

// The reach of an art level: NPC bands (npc true, an average art level) or player bands.
int32_t ReachOfLevel(int32_t level, bool npc);
// 11 800101, 12 800301, 13 800501, 14 800201, 15 800401, 16 800701, else 801201.
int32_t DefaultMoveOfCategory(int32_t value);
// The barrier cells of fight maps 1733400 and 1733600: rows 79 to 81 and 20 to 22.
bool IsBarrierCell(int32_t mapId, int32_t row, int32_t column);
// The NPC kind an NPC of kind `id` goes for on map `map` of fight place 14; 0 none.
int32_t Kind14TargetKind(int32_t map, int32_t id);
// The used display entries (side 1 then side 2), at most 500.
int32_t DisplayCountOf(const TJq_Fight& f);
// The lowest display index below the used count that is present, not fallen, not hidden
// and of NPC kind `kind`; -1 when none.
int32_t FindDisplayEntryById(TJq_Fight& f, int32_t kind);

// What the AI asks of the rest of the client. The defaults reach the real services; a
// rule that belongs to a part of the battle not built yet logs that once and gives the
// neutral answer. Tests override what they script.
class FightAiHost {
public:
    virtual ~FightAiHost() = default;
    // Uniform 0..k-1 of the program's random source.
    virtual int32_t Random(int32_t k);
    virtual void SendFightCommand(uint8_t code, uint8_t mode, int32_t slot);
    virtual void AddNote(const ByteString& text);
    // The NPC record at `index` (0..10,000, else a range error).
    virtual const NpcRd& NpcRecord(int32_t index);
    // The scene's map number (moves of level 1 on maps 1750 and 1751).
    virtual int32_t SceneMapNumber();

    // The martial-arts catalogue.
    virtual int32_t GetMoveNumberForLevel(int32_t art, int32_t level);
    virtual int32_t GetOwnMoveNumber(int32_t art);
    virtual int32_t GetOwnArtKindCode(int32_t moveId);
    // Bytes 4 and 7 of the attribute record of `moveId`; false when it has none.
    virtual bool ArtAttributeBytes(int32_t moveId, uint8_t& flag, uint8_t& skillKind);
    virtual void StartMoveAnimation(int32_t moveId, int32_t owner);

    // The own character.
    virtual int32_t OwnArtLevel(int32_t art);
    // Current / maximum essence and spirit both at least 0.2.
    virtual bool OwnEssenceAndSpiritHealthy();
    // SchoolCategoryOf of the own character's sect: 11-15, 0 none.
    virtual int32_t OwnSchoolCategory();

    // Battle rules of the grid.
    virtual bool IsInSafeZone(TJq_Fight& f, int32_t row);  // the zones are rows
    virtual int32_t ChooseCellObjTarget(TJq_Fight& f, int32_t slot, int32_t& distance);
    virtual int32_t ChooseWarObjectTarget(TJq_Fight& f, int32_t slot, int32_t& distance);
    // The cell of war object `index` (0..255); false when unknown.
    virtual bool WarObjectCell(TJq_Fight& f, int32_t index, int32_t& x, int32_t& y);
    virtual void PrepareFighterMove(TJq_Fight& f, int32_t slot);
    // The grid mover of a side-2 fighter (coordinates as bytes).
    virtual void MoveFighterToCell(TJq_Fight& f, int32_t slot, uint8_t x, uint8_t y);
    virtual void CountFightersByCamp(TJq_Fight& f);
};

// The host that reaches the client's services.
FightAiHost& DefaultFightAiHost();

// ---- decisions (the first half) ---------------------------------------------------------

// Fills row `n` of the AI table from the NPC table, the fighter's kind, the fight place,
// the fight map and its behaviour mode; may set the fighter's BehaviourMode and MoveRange.
// The caller copies the row into the fighter (CopyAiRow).
void InitFighterAi(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());
void CopyAiRow(TJq_Fight& f, int32_t n);
// Whether side-2 slot `n` may act at all now (its gauge aside): not suspended, driven by
// this client (or a bound unit of the living local fighter), allowed by the rule mode.
bool MayNpcAct(TJq_Fight& f, int32_t n);
// One decision for side-2 slot `n`; stores the chosen target (or -1) in TargetIndex.
void RunFighterAi(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());
bool RollFighterTurn(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());
int32_t ChooseFighterTarget(TJq_Fight& f, int32_t n, int32_t& distance, FightAiHost& host = DefaultFightAiHost());
bool PartnerWantsLowLifeAction(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());
bool FighterWantsLowLifeAction(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());
void DoLowLifeAction(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());

// ---- acting, wandering, partners, escape (the second half) -------------------------------

void ActOnTarget(TJq_Fight& f, int32_t n, int32_t t, int32_t& distance, FightAiHost& host = DefaultFightAiHost());
void WanderFighter(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());
void BindUnitToOwner(TJq_Fight& f, int32_t u);
void SyncBoundUnitToOwner(TJq_Fight& f, int32_t o);
void SyncOwnerToBoundUnit(TJq_Fight& f, int32_t u);
void ReleaseBoundUnit(TJq_Fight& f, int32_t u);
void CancelAutoForPartner(TJq_Fight& f, FightAiHost& host = DefaultFightAiHost());
// Gives the grid mover a fleeing NPC's destination; false (nothing changed) otherwise.
bool RedirectFleeingFighter(TJq_Fight& f, int32_t n, int32_t& x, int32_t& y);
void CheckFighterEscape(TJq_Fight& f, int32_t n, FightAiHost& host = DefaultFightAiHost());

// The thinking of the side-2 fighters in one battle tick: for each present, standing
// fighter the escape check, then (when the tick's share and its states allow) one
// decision.
void RunSide2Thinking(TJq_Fight& f, FightAiHost& host = DefaultFightAiHost());

}  // namespace qc
