// The behaviour records, the per-tick decision, the turn roll, the target choice and the
// low-life action of the fight AI; the host that reaches the client's services.
#include "battle/ai/fight_ai.h"
#include "battle/rules/zones.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/client_context.h"
#include "core/services/message_log_service.h"
#include "core/services/scene_service.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/random.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/ai/npc_actions.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/weapon_rules.h"
#include "engine/tables/npc_table.h"
#include "kungfu/vy_kfmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Both ends belong to the range.
bool AiIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

uint32_t AiNpcRating(const NpcRd& r) { return static_cast<uint32_t>(r.Int(kNpcRatingAt)); }
// Ability values are numbered 1 to 15.
int32_t AiNpcAbility(const NpcRd& r, int32_t number) { return r.WordListValue(number - 1); }
int32_t AiNpcArtLevel(const NpcRd& r, int32_t i) { return r.PairSecond(i); }

// The fight's own table of records, apart from the copy each Human carries in AiRecord.
// InitFighterAi writes here, while the target choice reads the Human's copy, so a change to a row
// has no effect there until CopyAiRow has run.
AiWords& AiRow(TJq_Fight& f, int32_t n) {
    if (n < 0 || n >= TJq_Fight::kSideSlots) throw RangeError();
    return f.AiRecords[static_cast<size_t>(n)];
}

uint8_t Blk(const Human& h, int32_t i) { return AiByte(h.AiRecord, i); }

}  // namespace

// ---- the record's bytes -------------------------------------------------------------------

uint8_t AiByte(const AiWords& r, int32_t i) {
    if (i < 0 || i > 31) throw RangeError();
    // Four bytes share a word, the lowest first: byte 5 is bits 8 to 15 of word 1.
    const uint32_t w = static_cast<uint32_t>(r[static_cast<size_t>(i / 4)]);
    return static_cast<uint8_t>((w >> (8 * (i % 4))) & 0xFF);
}

void SetAiByte(AiWords& r, int32_t i, uint8_t v) {
    if (i < 0 || i > 31) throw RangeError();
    uint32_t w = static_cast<uint32_t>(r[static_cast<size_t>(i / 4)]);
    const int shift = 8 * (i % 4);
    // Only the eight bits of this byte change; the other three bytes of the word keep their
    // values. The work is done unsigned, so a byte of 128 or more in the top position does not
    // shift into a sign bit.
    w = (w & ~(0xFFu << shift)) | (uint32_t{v} << shift);
    r[static_cast<size_t>(i / 4)] = static_cast<int32_t>(w);
}

void SetAiRowBytes(TJq_Fight& f, int32_t row, const std::array<uint8_t, 32>& bytes) {
    AiWords& r = AiRow(f, row);
    for (int32_t i = 0; i < 32; ++i) SetAiByte(r, i, bytes[static_cast<size_t>(i)]);
}

// ---- neighbouring rules ---------------------------------------------------------------

int32_t ReachOfLevel(int32_t level, bool npc) {
    // The two scales differ widely: level 130 gives 5 for an NPC but 8 on the other scale. Both
    // start at 1 and end at 8, so a level of 0 or less still has a reach.
    if (npc) {
        if (level <= 0) return 1;
        if (level <= 69) return 2;
        if (level <= 99) return 3;
        if (level <= 129) return 4;
        if (level <= 159) return 5;
        if (level <= 169) return 6;
        if (level <= 179) return 7;
        return 8;
    }
    // From 2 on, each bound is twice the one before: level 32 gives 5, level 33 gives 6, and
    // whatever lies above 128 gives 8.
    if (level <= 2) return 1;
    if (level <= 4) return 2;
    if (level <= 8) return 3;
    if (level <= 16) return 4;
    if (level <= 32) return 5;
    if (level <= 64) return 6;
    if (level <= 128) return 7;
    return 8;
}

// Values outside 11 to 16 share the last move, and that includes the 0 that OwnSchoolCategory
// gives for bare hands.
int32_t DefaultMoveOfCategory(int32_t value) {
    switch (value) {
        case 11: return 800101;
        case 12: return 800301;
        case 13: return 800501;
        case 14: return 800201;
        case 15: return 800401;
        case 16: return 800701;
        default: return 801201;
    }
}

// The row comes first and the column second, so callers pass CellY before CellX. The ordinary scan
// in ChooseFighterTarget passes over enemies that stand on these cells.
bool IsBarrierCell(int32_t mapId, int32_t row, int32_t column) {
    if (mapId == 1733400)
        return ((row == 79 || row == 80) && AiIn(column, 36, 87)) || (row == 81 && AiIn(column, 36, 86));
    if (mapId == 1733600)
        return (row == 22 && AiIn(column, 36, 71)) || (row == 21 && AiIn(column, 37, 70)) || (row == 20 && AiIn(column, 38, 69));
    return false;
}

// Display entries run through side 1 first and then side 2. The cap keeps loops over this count
// inside the display slots when both sides together have more fighters than that.
int32_t DisplayCountOf(const TJq_Fight& f) {
    return std::min<int32_t>(int32_t{f.Side1Count} + f.Side2Count, TJq_Fight::kDisplaySlots);
}

// Gives the lowest matching index, or -1. Fallen and hidden fighters do not match, so a caller may
// use the result as a target at once.
int32_t FindDisplayEntryById(TJq_Fight& f, int32_t kind) {
    const int32_t count = DisplayCountOf(f);
    for (int32_t i = 0; i < count; ++i) {
        const Human& e = f.Display(i);
        if (e.Present && !e.Fallen && !e.Hidden && e.CharId == kind) return i;
    }
    return -1;
}

// ---- the host ---------------------------------------------------------------------------

int32_t FightAiHost::Random(int32_t k) { return qc::Random().Next(k); }

void FightAiHost::SendFightCommand(uint8_t code, uint8_t mode, int32_t slot) { qc::SendFightCommand(code, mode, slot); }

void FightAiHost::AddNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

const NpcRd& FightAiHost::NpcRecord(int32_t index) {
    // An index outside 0 to kMaxNpcs is an error, but one inside it that the loaded table does not
    // reach gives the empty record below.
    if (index < 0 || index > kMaxNpcs) throw RangeError();
    // Before the table is loaded (or past a short table) an NPC has no values.
    static const NpcRd kEmpty{};
    if (static_cast<size_t>(index) >= NpcTable().size()) return kEmpty;
    return NpcTable()[static_cast<size_t>(index)];
}

int32_t FightAiHost::SceneMapNumber() { return Context().Scene().CurrentMapId(); }

int32_t FightAiHost::GetMoveNumberForLevel(int32_t art, int32_t level) {
    return Required(KFManager()).GetMoveNumberForLevel(art, level);
}

int32_t FightAiHost::GetOwnMoveNumber(int32_t art) {
    return Required(KFManager()).GetOwnMoveNumber(art);
}

int32_t FightAiHost::GetOwnArtKindCode(int32_t moveId) {
    return Required(KFManager()).GetOwnArtKindCode(moveId);
}

// When the art has no attribute record the result is false and both outputs keep the values the
// caller gave them.
bool FightAiHost::ArtAttributeBytes(int32_t moveId, uint8_t& flag, uint8_t& skillKind) {
    TVy_KFManager& kf = Required(KFManager());
    const KFAtrRecord* r = kf.AttributeAt(kf.FindArtIndex(moveId));
    if (!r) return false;
    flag = r->Raw[4];
    skillKind = r->Raw[7];
    return true;
}

void FightAiHost::StartMoveAnimation(int32_t moveId, int32_t owner) {
    int32_t code = 0;
    Required(KFManager()).StartMoveAnimation(moveId, code, owner, 0);
}

int32_t FightAiHost::OwnArtLevel(int32_t art) {
    if (!OwnRole()) return 0;
    // Checked before the cast to 16 bits, which would otherwise wrap: 65536 would be looked up as
    // art 0.
    if (art < 0 || art > 0xFFFF) return 0;
    return OwnRole()->GetMartialArtLevel(static_cast<uint16_t>(art));
}

bool FightAiHost::OwnEssenceAndSpiritHealthy() {
    if (!OwnRole()) return false;
    // current / maximum >= 0.2, compared exactly as 5 x current >= maximum; no maximum
    // gives no ratio.
    const Tqo_Role& r = *OwnRole();
    if (r.JingMax == 0 || r.ShenMax == 0) return false;
    // Widened to 64 bits so that five times a large value cannot overflow. With a maximum of 100,
    // a current value of 20 passes (100 >= 100) and 19 does not (95).
    return 5 * int64_t{r.Jing} >= r.JingMax && 5 * int64_t{r.Shen} >= r.ShenMax;
}

int32_t FightAiHost::OwnSchoolCategory() {
    // The category of the own character's weapon: its class 1-5 as 11-15, 0 bare-handed
    // or for any other item.
    return WeaponCommandKind(OwnWeaponItem());
}

bool FightAiHost::IsInSafeZone(TJq_Fight& f, int32_t row) { return qc::IsInSafeZone(f, row); }

int32_t FightAiHost::ChooseCellObjTarget(TJq_Fight& f, int32_t slot, int32_t& distance) {
    return FindStructureToAttack(f, slot, distance);
}

int32_t FightAiHost::ChooseWarObjectTarget(TJq_Fight& f, int32_t slot, int32_t& distance) {
    Human& h = f.S2(slot);
    // The choice works on a small copy of the fighter's values. The target fields of that copy go
    // back into the Human afterwards, whatever index is returned, so the remembered target can
    // change even when the result is -1.
    WarTargetFighter w{h.CellX, h.CellY, h.Camp, Blk(h, kAiSightRadius), Blk(h, kAiMayAttack), Blk(h, kAiChaseRadius),
                       h.TargetIndex, h.TargetKind};
    const int32_t choice = f.WarObjects.ChooseTarget(w, distance, [this](int32_t k) { return Random(k); });
    h.TargetIndex = w.TargetIndex;
    h.TargetKind = static_cast<uint8_t>(w.TargetKind);
    return choice;
}

bool FightAiHost::WarObjectCell(TJq_Fight& f, int32_t index, int32_t& x, int32_t& y) {
    const WarObjRd& w = f.WarObjects.Slot(index);
    // A slot that is not in use gives false and leaves x and y as they were.
    if (!w.InUse) return false;
    x = w.CellX;
    y = w.CellY;
    return true;
}

void FightAiHost::PrepareFighterMove(TJq_Fight& f, int32_t slot) { PrepareArtRange(f, true, slot); }

// PlanNpcMove is given y before x, the reverse of this method's own order.
void FightAiHost::MoveFighterToCell(TJq_Fight& f, int32_t slot, uint8_t x, uint8_t y) { PlanNpcMove(f, slot, y, x, *this); }

void FightAiHost::CountFightersByCamp(TJq_Fight& f) { qc::CountFightersByCamp(f); }

FightAiHost& DefaultFightAiHost() {
    static FightAiHost host;
    return host;
}

// ---- InitFighterAi ----------------------------------------------------------------------

namespace {

struct AiSet {
    int32_t field;
    uint8_t value;
};

// Fields that are not listed keep the value an earlier step gave them. The rule passes in
// InitFighterAi build on this, so changing their order changes the resulting record.
void AiApply(AiWords& r, std::initializer_list<AiSet> sets) {
    for (const AiSet& s : sets) SetAiByte(r, s.field, s.value);
}

// 44008 lies inside the number range but is left out, because AiApplyKindRules has a row of its
// own for it, with a reach of 6 instead of 17.
bool AiIsSiegeBuildingKind(int32_t id) { return (AiIn(id, 44003, 44999) && id != 44008) || AiIn(id, 41391, 41399); }

// The kind rules: the first row whose condition holds applies.
void AiApplyKindRules(TJq_Fight& f, Human& h, AiWords& r, FightAiHost& host) {
    // Because the first match ends the chain, a narrow row must stand before a wider one that
    // contains it: 50001 to 50003 have their own rows ahead of the row for 50001 to 50999.
    const int32_t id = h.CharId;
    const int32_t map = f.WarMapId;
    if (AiIn(id, 39035, 39037)) {
        AiApply(r, {{kAiMayAttack, 0}, {kAiActsOnlyWhenHurt, 1}});
        h.MoveRange = 2;
    } else if (id == 42102 || id == 60882) {
        AiApply(r, {{kAiHoldPosition, 1}, {kAiPassive, 1}});
    } else if (AiIsSiegeBuildingKind(id)) {
        AiApply(r, {{kAiHoldPosition, 1}, {kAiReach, 17}});
    } else if (id == 60272 || id == 60318 || id == 60319 || id == 60324 || id == 60325 || id == 60326) {
        AiApply(r, {{kAiMayWander, 1}, {kAiSightRadius, 60}, {kAiReach, 5}, {kAiChaseRadius, 30}, {kAiSpare, 100}});
    } else if (AiIn(id, 60450, 60455)) {
        AiApply(r, {{kAiReach, 5}});
    } else if (AiIn(id, 60328, 60332) || id == 60445 || AiIn(id, 60677, 60680)) {
        AiApply(r, {{kAiSightRadius, 1}, {kAiMayWander, 0}, {kAiReach, 0}, {kAiPassive, 1}, {kAiMayAttack, 0},
                    {kAiHoldPosition, 1}, {kAiChaseRadius, 1}});
    } else if (AiIn(id, 40117, 40122)) {
        // Without an owner these kinds still count as matched, but their record stays as it was.
        if (h.OwnerId != 0) AiApply(r, {{kAiHoldPosition, 1}, {kAiReach, 2}, {kAiActsOnlyWhenHurt, 1}});
    } else if (id == 38520) {
        const int32_t k = f.PartnerArtCount;
        // PartnerArtCount serves as the position in the art list, counted from 1, and a count
        // outside 1 to 16 raises a range error that ends InitFighterAi. The reach then follows the
        // own role's level in that art: level 40 gives 6, and with no role the level is 0 and the
        // reach 1.
        if (k < 1 || k > 16) throw RangeError();
        const int32_t level = host.OwnArtLevel(f.PartnerArtList[static_cast<size_t>(k)].ArtId);
        SetAiByte(r, kAiReach, static_cast<uint8_t>(ReachOfLevel(level, false)));
    } else if (id == 38179) {
        AiApply(r, {{kAiReach, 1}, {kAiSightRadius, 30}});
    } else if (id == 38286) {
        AiApply(r, {{kAiReach, 2}, {kAiSightRadius, 30}});
    } else if (id == 39783) {
        AiApply(r, {{kAiReach, 6}, {kAiSightRadius, 30}, {kAiHoldPosition, 1}});
    } else if ((id == 60236 || id == 60237) && h.FollowFlag == 0) {
        AiApply(r, {{kAiReach, 1}, {kAiSightRadius, 30}, {kAiPassive, 1}});
    } else if (id == 60444) {
        AiApply(r, {{kAiReach, 1}, {kAiSightRadius, 30}, {kAiPassive, 1}});
    } else if (id == 60442 || id == 60443) {
        AiApply(r, {{kAiReach, 8}, {kAiSightRadius, 10}});
    } else if (id == 44001 || id == 44002) {
        AiApply(r, {{kAiReach, 3}, {kAiSightRadius, 60}, {kAiChaseRadius, 10}});
    } else if (id == 44008) {
        AiApply(r, {{kAiReach, 6}, {kAiSightRadius, 60}, {kAiChaseRadius, 10}});
    } else if (AiIn(id, 47001, 49999)) {
        AiApply(r, {{kAiReach, 1}, {kAiSightRadius, 40}, {kAiChaseRadius, 10}});
    } else if (id == 50001 || id == 50003) {
        // On other maps the record is left alone, as the chain has already matched here.
        if (map == 990200) AiApply(r, {{kAiReach, 25}, {kAiSightRadius, 25}, {kAiMayWander, 1}, {kAiChaseRadius, 25}});
        else if (map == 990300) AiApply(r, {{kAiReach, 20}, {kAiSightRadius, 22}, {kAiMayWander, 1}, {kAiChaseRadius, 22}});
    } else if (id == 50002) {
        if (map == 990200) AiApply(r, {{kAiReach, 23}, {kAiSightRadius, 23}, {kAiMayWander, 1}, {kAiChaseRadius, 23}});
        else if (map == 990300) AiApply(r, {{kAiReach, 20}, {kAiSightRadius, 20}, {kAiMayWander, 1}, {kAiChaseRadius, 20}});
    } else if (AiIn(id, 50001, 50999)) {
        // other large units: nothing
    } else if (id == 22074) {
        AiApply(r, {{kAiReach, 12}, {kAiSightRadius, 13}, {kAiMayWander, 0}, {kAiChaseRadius, 30}});
    } else if (AiIn(id, 22075, 22076)) {
        AiApply(r, {{kAiReach, 12}, {kAiSightRadius, 15}, {kAiMayWander, 0}, {kAiChaseRadius, 30}});
    } else if (AiIn(id, 22082, 22085)) {
        AiApply(r, {{kAiReach, 12}, {kAiSightRadius, 14}, {kAiMayWander, 0}, {kAiChaseRadius, 30}});
    } else if (AiIn(id, 22077, 22081) || AiIn(id, 22086, 22090)) {
        AiApply(r, {{kAiReach, 10}, {kAiSightRadius, 15}, {kAiMayWander, 0}, {kAiChaseRadius, 30}});
    } else if (AiIn(id, 22091, 22108)) {
        AiApply(r, {{kAiSightRadius, 40}, {kAiChaseRadius, 20}});
    }
}

// Runs after the kind rules and so overrides them field by field. Kind 39783 gets reach 6, sight
// 30 and a held position from its kind row; in mode 6 that becomes reach 1, sight 2 and no held
// position. Modes 0 and 1 change nothing here, though mode 1 still steers ChooseFighterTarget.
void AiApplyModeRules(uint8_t mode, AiWords& r) {
    switch (mode) {
        case 2:
            AiApply(r, {{kAiSightRadius, 30}, {kAiMayWander, 1}, {kAiReach, 2}, {kAiMayAttack, 1}, {kAiChaseRadius, 30}});
            break;
        case 3:
            AiApply(r, {{kAiSightRadius, 5}, {kAiMayWander, 1}, {kAiReach, 1}, {kAiMayAttack, 1}, {kAiChaseRadius, 8}});
            break;
        case 4: AiApply(r, {{kAiReach, 0}, {kAiPassive, 1}}); break;
        case 5: AiApply(r, {{kAiSightRadius, 4}, {kAiReach, 1}, {kAiChaseRadius, 4}}); break;
        case 6:
            AiApply(r, {{kAiSightRadius, 2}, {kAiMayWander, 1}, {kAiReach, 1}, {kAiHoldPosition, 0},
                        {kAiActsOnlyWhenHurt, 1}, {kAiChaseRadius, 2}});
            break;
        case 7:
            AiApply(r, {{kAiSightRadius, 20}, {kAiMayWander, 1}, {kAiReach, 0}, {kAiPassive, 1}, {kAiMayAttack, 0},
                        {kAiChaseRadius, 20}});
            break;
        case 8:
            AiApply(r, {{kAiSightRadius, 20}, {kAiMayWander, 0}, {kAiReach, 0}, {kAiPassive, 1}, {kAiMayAttack, 0},
                        {kAiChaseRadius, 1}});
            break;
        default: break;
    }
}

}  // namespace

// Builds the record in layers, where a later layer wins: fixed defaults, a reach from the NPC's
// values, rules by fight kind, rules by character kind, rules by behaviour mode, and last the
// widening for fight kind 29. The record goes only to the fight's table, but BehaviourMode and
// MoveRange are changed directly on the Human.
void InitFighterAi(TJq_Fight& f, int32_t n, FightAiHost& host) {
    Human& h = f.S2(n);
    AiWords& r = AiRow(f, n);
    // Covers bytes 0 to 12 of the record; bytes 13 to 31 keep what they held.
    static constexpr uint8_t kDefaults[13] = {20, 1, 2, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100};
    for (int32_t i = 0; i < 13; ++i) SetAiByte(r, i, kDefaults[i]);

    const NpcRd& npc = host.NpcRecord(h.NpcIndex);
    // Replaces the default reach; the ability check below may replace it again.
    SetAiByte(r, kAiReach, AiNpcRating(npc) >= 10000 ? 2 : 1);
    int32_t abilities = 0;
    for (int32_t i = 1; i <= 15; ++i) abilities += AiNpcAbility(npc, i);
    // Both averages are whole-number divisions, so they round down. Abilities that add up to 450
    // give 30 and pass, while 449 gives 29 and fails. With art levels 120, 130 and 140 the second
    // average is 130, and the reach becomes 5.
    const int32_t a = abilities / 15;
    const int32_t b = (AiNpcArtLevel(npc, 0) + AiNpcArtLevel(npc, 1) + AiNpcArtLevel(npc, 2)) / 3;
    if (a >= 30 && b >= 130) SetAiByte(r, kAiReach, static_cast<uint8_t>(ReachOfLevel(b, true)));

    const uint8_t place = f.FightKind;
    const int32_t id = h.CharId;
    const int32_t map = f.WarMapId;
    if (place == 14 && id == 58120) {
        // Takes effect further down, when AiApplyModeRules reads the mode.
        h.BehaviourMode = 8;
    } else if (place == 13) {
        if (AiIn(id, 58058, 58059) || AiIn(id, 58066, 58072) || AiIn(id, 58088, 58097)) {
            static constexpr uint8_t kGuard[13] = {35, 1, 5, 0, 0, 0, 0, 0, 1, 0, 30, 0, 100};
            // Overwrites the 13 bytes again, including the reach just worked out from the NPC's
            // values.
            for (int32_t i = 0; i < 13; ++i) SetAiByte(r, i, kGuard[i]);
            // Mode 1 makes ChooseFighterTarget weigh the enemies' life as well as their distance.
            h.BehaviourMode = 1;
        } else if (id == 57015 || id == 57017 || id == 57020) {
            static constexpr uint8_t kPost[13] = {1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 100};
            for (int32_t i = 0; i < 13; ++i) SetAiByte(r, i, kPost[i]);
        }
    }

    // Independent rules, each applied when it holds.
    if (place == 14 && id == 60701 && map == 211600) AiApply(r, {{kAiHoldPosition, 1}, {kAiPassive, 1}});
    if (place == 14 && AiIn(id, 60725, 60734) && map == 1713400) AiApply(r, {{kAiPassive, 1}});
    if (place == 14 && AiIn(id, 60735, 60738) && map == 1713400)
        AiApply(r, {{kAiReach, 5}, {kAiSightRadius, 40}, {kAiChaseRadius, 30}});
    if (place == 14 && AiIn(id, 58136, 58143)) {
        // Mode 0 has no rule in AiApplyModeRules, so the values set on the next line survive that
        // pass. With mode 4, for instance, the reach of 8 would fall to 0.
        h.BehaviourMode = 0;
        AiApply(r, {{kAiHoldPosition, 1}, {kAiSightRadius, 20}, {kAiReach, 8}});
    }
    if (place == 19 && AiIn(id, 60852, 60853)) AiApply(r, {{kAiHoldPosition, 1}, {kAiPassive, 1}});
    if (place == 19 && AiIn(id, 60880, 60881))
        AiApply(r, {{kAiSightRadius, 1}, {kAiMayWander, 0}, {kAiReach, 0}, {kAiPassive, 1}, {kAiMayAttack, 0},
                    {kAiHoldPosition, 1}, {kAiChaseRadius, 1}});

    AiApplyKindRules(f, h, r, host);
    AiApplyModeRules(h.BehaviourMode, r);
    // Comes last, so in this kind of fight both radii are 40 whatever the kind and mode rules
    // chose.
    if (place == 29) AiApply(r, {{kAiSightRadius, 40}, {kAiChaseRadius, 40}});
}

// Has to follow InitFighterAi, or the decision goes on with the Human's earlier record.
void CopyAiRow(TJq_Fight& f, int32_t n) { f.S2(n).AiRecord = AiRow(f, n); }

// ---- the turn roll -----------------------------------------------------------------------

bool RollFighterTurn(TJq_Fight& f, int32_t n, FightAiHost& host) {
    const Human& h = f.S2(n);
    const int32_t id = h.CharId;
    const int32_t map = f.WarMapId;
    // Random(k) gives 0 to k - 1, so the chance is 2 in k: a quarter for 8, a tenth for 20.
    auto chance2In = [&](int32_t k) { return host.Random(k) < 2; };
    switch (f.FightKind) {
        case 14:
            if (id == 38779 && map == 1739900) return false;
            if (AiIn(id, 60735, 60738) && map == 1713400) return chance2In(8);
            if (AiIn(id, 60725, 60734) && map == 1713400) return chance2In(3);
            break;
        case 19:
            if (id == 60266 || id == 60268 || id == 60272) return chance2In(8);
            if (AiIn(id, 60318, 60326)) return chance2In(20);
            break;
        case 20:
        case 27:
            if (AiIn(id, 60393, 60399) || id == 60979) return chance2In(8);
            break;
        case 21:
            if (AiIn(id, 60450, 60455)) return chance2In(8);
            break;
        // In this kind of fight no other character gets a turn, and no random number is drawn.
        case 29: return id == 60991;
        default: break;
    }
    // The more fighters side 2 has, the less often each acts: with 9 of them the chance is 2 in 5,
    // with 60 it is 2 in 11.
    return chance2In(f.Side2Count / 10 + 5);
}

// ---- the target choice ------------------------------------------------------------------

namespace {

int32_t AiDistanceTo(const Human& a, const Human& b) { return CellDistance(a.CellX, a.CellY, b.CellX, b.CellY); }

// The first entry (from 0, below the used count) that `pick` accepts; -1 when none.
template <class Pick>
int32_t AiFirstDisplayEntry(TJq_Fight& f, Pick pick) {
    const int32_t count = DisplayCountOf(f);
    for (int32_t i = 0; i < count; ++i)
        if (pick(f.Display(i))) return i;
    return -1;
}

// On the given map, a fighter with an id from lo to hi goes for the kind in goesFor. The same id
// can have another goal on another map: 58189 goes for 58191 on 127501 and for 58198 on 127505.
struct Kind14Pair {
    int32_t map, lo, hi, goesFor;
};
constexpr Kind14Pair kKind14Pairs[] = {
    {127501, 58189, 58189, 58191}, {127501, 58191, 58191, 58192}, {127501, 58192, 58192, 58190},
    {127502, 58189, 58189, 58197}, {127502, 58204, 58204, 58197}, {127502, 58203, 58203, 58198},
    {127505, 58189, 58189, 58198}, {211600, 60703, 60703, 60696}, {211600, 60704, 60706, 60698},
    {211600, 60712, 60716, 60701}, {1739900, 25038, 25038, 34024}, {1739900, 34024, 34024, 25038},
};

}  // namespace

// The first matching row decides; 0 means that no row applies and the ordinary choice stands.
int32_t Kind14TargetKind(int32_t map, int32_t id) {
    for (const Kind14Pair& p : kKind14Pairs)
        if (p.map == map && AiIn(id, p.lo, p.hi)) return p.goesFor;
    return 0;
}

// Works in three steps: a scan for an enemy by distance, special rules that may replace its
// result, and final checks that may drop it. The result is a display index or -1. TargetKind is
// set here on success, but the caller stores the new TargetIndex.
int32_t ChooseFighterTarget(TJq_Fight& f, int32_t n, int32_t& d, FightAiHost& host) {
    Human& h = f.S2(n);
    const int32_t id = h.CharId;
    const int32_t map = f.WarMapId;
    const uint8_t place = f.FightKind;
    const int32_t count = DisplayCountOf(f);
    // The scans start from the sight radius as the distance to beat and compare with <=, so an
    // enemy exactly at that radius still counts.
    int32_t best = Blk(h, kAiSightRadius);
    int32_t choice = -1;
    auto candidate = [&](const Human& e) {
        if (!e.Present || e.Fallen || e.Hidden) return false;
        // Camp 0 takes no part: such a fighter neither chooses a target in the scans nor is chosen
        // by them.
        if (e.Camp == h.Camp || e.Camp == 0 || h.Camp == 0) return false;
        if (host.IsInSafeZone(f, e.CellY)) return false;  // the zones are rows
        // RuleMode 0 sets no limit, mode 1 admits only enemies with more than 1 life, and other
        // modes admit nobody.
        if (f.RuleMode != 0 && !(f.RuleMode == 1 && e.Life > 1)) return false;
        return true;
    };
    // A found entry replaces the choice however far away it is, and -1 leaves the choice alone.
    // The chase radius at the end can still reject what is taken here.
    auto take = [&](int32_t e) {
        if (e < 0) return;
        choice = e;
        best = AiDistanceTo(h, f.Display(e));
    };

    if (id == 44001 || id == 44002 || id == 44008) {
        // Runs from the last entry down, so side 2 is looked at before side 1. The partner kind
        // 38179, kind 38286 and the building kinds are passed over when their FighterId lies above
        // kNpcCharIdBase.
        for (int32_t e = count - 1; e >= 0; --e) {
            const Human& c = f.Display(e);
            if (!candidate(c)) continue;
            const int32_t k = c.CharId;
            if (c.FighterId > kNpcCharIdBase &&
                (k == 38179 || k == 38286 || AiIn(k, 44003, 44007) || AiIn(k, 44009, 44999) || AiIn(k, 41391, 41399)))
                continue;
            const int32_t dist = AiDistanceTo(h, c);
            if (dist <= best) best = dist, choice = e;
            if (e <= f.Side1Count && choice != -1) break;
        }
    } else if (h.BehaviourMode == 1 || h.BehaviourMode == 2) {
        const bool weakest = h.BehaviourMode == 1;
        int32_t life = weakest ? 999999999 : 0;
        for (int32_t e = 0; e < count; ++e) {
            const Human& c = f.Display(e);
            if (!candidate(c)) continue;
            const int32_t dist = AiDistanceTo(h, c);
            // An entry must be no worse in both distance and life to replace the choice. In mode
            // 1, after an enemy at distance 5 with 100 life, one at distance 7 with 10 life is
            // refused because it is farther.
            if (dist <= best && (weakest ? c.Life <= life : c.Life >= life)) best = dist, life = c.Life, choice = e;
        }
    } else {
        for (int32_t e = 0; e < count; ++e) {
            const Human& c = f.Display(e);
            if (!candidate(c) || IsBarrierCell(map, c.CellY, c.CellX)) continue;
            int32_t dist = AiDistanceTo(h, c);
            // These large units count as nearer than they are. With a sight radius of 20, a 50001
            // is noticed from 28 cells away, as 28 - 8 = 20.
            if (c.CharId == 50001 || c.CharId == 50002) dist -= 8;
            else if (c.CharId == 50003) dist -= 3;
            // A tie goes to the later entry.
            if (dist <= best) best = dist, choice = e;
        }
    }

    if (place == 13 && map == 136 && h.Camp != 1 && id != 58130) {
        const int32_t own = f.S1(0).CharId;
        take(AiFirstDisplayEntry(f, [&](const Human& e) { return e.Present && !e.Fallen && !e.Hidden && e.CharId == own; }));
    }
    if ((id == 60236 || id == 60237) && h.FollowFlag == 0)
        take(AiFirstDisplayEntry(f, [&](const Human& e) { return !e.Fallen && e.FighterId == h.OwnerId; }));
    // In these fights a player on another camp comes before nearer NPCs: the first entry with an
    // id below kNpcCharIdBase replaces the scan's result.
    if (place == 23 || place == 27 || place == 28 || place == 29 || place == 31)
        take(AiFirstDisplayEntry(f, [&](const Human& e) {
            return e.Present && !e.Fallen && e.Camp != h.Camp && e.FighterId < kNpcCharIdBase;
        }));
    if (id == 60442 || id == 60443) {
        const int32_t e = FindDisplayEntryById(f, 60445);
        if (e != -1) {
            // Beyond 8 cells the fighter goes for 60445 and turns passive; within 8 cells it keeps
            // the scan's choice and passive is cleared.
            const bool far = AiDistanceTo(h, f.Display(e)) > 8;
            if (far) take(e);
            // Written to the table row and to the Human's copy, so the change holds at once and a
            // later CopyAiRow does not undo it.
            SetAiByte(AiRow(f, n), kAiPassive, far ? 1 : 0);
            SetAiByte(h.AiRecord, kAiPassive, far ? 1 : 0);
        }
    } else if (id == 60444) {
        take(FindDisplayEntryById(f, 60442));
    }
    if (place == 14) {
        const int32_t kind = Kind14TargetKind(map, id);
        if (kind != 0) take(FindDisplayEntryById(f, kind));
        if (h.Camp != 1) {
            if (map == 380200 || map == 380300 || map == 380900) {
                const int32_t side1 = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
                for (int32_t s = 0; s < side1; ++s) {
                    const Human& c = f.S1(s);
                    // The side-1 slot can stand as a display index because side 1 fills the first
                    // display entries.
                    if (c.Present && !c.Fallen && !c.Hidden && c.ThreatValue > 0) choice = s, best = AiDistanceTo(h, c);
                }
            } else if ((map == 645500 || map == 645600 || map == 819100) && (id == 58153 || id == 58158 || id == 58161)) {
                take(AiFirstDisplayEntry(f, [](const Human& e) {
                    return e.Present && !e.Fallen && !e.Hidden && e.CharId == 58143;
                }));
            }
        }
        if (map == 1713400 && AiIn(id, 60725, 60734)) choice = -1;
    }
    if (place == 3 && (map == 19002 || map == 19003) && h.Camp != 1)
        take(AiFirstDisplayEntry(f, [](const Human& e) { return e.Present && !e.Fallen && e.SpecialTargetFlag; }));
    d = best;

    // TargetIndex counts display entries only when TargetKind is 1 or 2. Other kinds use the same
    // field for something else, so it must not be looked up among the fighters then.
    const bool remembersFighter = h.TargetIndex != -1 && (h.TargetKind == 1 || h.TargetKind == 2);
    if (choice == -1 && remembersFighter) {
        const Human& r = f.Display(h.TargetIndex);
        if (r.Present && !r.Fallen) choice = h.TargetIndex;
    }
    // A remembered target that has fallen is forgotten, and the choice just made is given up with
    // it; a new target can be taken on the next call.
    if (remembersFighter && f.Display(h.TargetIndex).Fallen) {
        h.TargetIndex = -1;
        choice = -1;
    }
    if (Blk(h, kAiMayAttack) == 0) choice = -1;
    // Measured afresh from the cells, so the bonus for large units does not help here: a 50001
    // noticed from 28 cells is kept only if the chase radius is at least 28. Targets from the
    // special rules are held to this limit too.
    if (choice != -1 && AiDistanceTo(h, f.Display(choice)) > Blk(h, kAiChaseRadius)) choice = -1;
    if (choice == -1) return -1;
    h.TargetKind = choice < f.Side1Count ? 1 : 2;
    return choice;
}

// ---- the low-life action ---------------------------------------------------------------

namespace {

// MaxLife div (Life + 1); a divisor of 0 is the division error.
int64_t AiLifeQuotient(const Human& h) {
    // Widened first, so adding 1 to the largest life cannot overflow; the divisor is 0 only when
    // Life is -1. With MaxLife 1000, Life 99 gives 10 and full life gives 0.
    const int64_t divisor = int64_t{h.Life} + 1;
    if (divisor == 0) throw DivByZeroError();
    return int64_t{h.MaxLife} / divisor;
}

bool AiIsOwnUnit(TJq_Fight& f, const Human& h) { return h.OwnerId == f.S1(0).FighterId; }

}  // namespace

bool PartnerWantsLowLifeAction(TJq_Fight& f, int32_t n, FightAiHost& host) {
    const Human& h = f.S2(n);
    if (h.CharId != kPartnerKind) return false;
    // The own character's linked partner acts without a random draw as long as the own Status[10]
    // is 0.
    if (AiIsOwnUnit(f, h) && h.LinkedIndex != -1 && f.S1(0).Status[10] == 0) return true;
    if (h.Status[10] == 0) return false;
    // The two draws pass together once in 20, before any life is compared. Their order matters
    // with a seeded source, since each draw moves the sequence on.
    if (host.Random(10) != 0) return false;
    if (!host.OwnEssenceAndSpiritHealthy()) return false;
    if (host.Random(2) != 0) return false;
    const int32_t r = host.Random(5) + 1;
    // The life compared is that of the linked fighter, not the partner's own. A quotient of 3 lets
    // r = 1 and 2 pass, which is 2 in 5.
    return r < AiLifeQuotient(f.Display(h.LinkedIndex));
}

bool FighterWantsLowLifeAction(TJq_Fight& f, int32_t n, FightAiHost& host) {
    const Human& h = f.S2(n);
    const int32_t id = h.CharId;
    if (id == kPartnerKind || id == 48004 || AiIn(id, 44003, 44007) || AiIn(id, 44009, 44999) || AiIn(id, 41391, 41399))
        return false;
    if (h.Status[2] != 0 || h.Status[8] != 0) return false;
    if (id / 1000 == 40) return false;
    // Mode 3 skips the one-in-six chance, but the number is drawn all the same because the draw
    // stands first.
    if (host.Random(6) != 0 && h.BehaviourMode != 3) return false;
    const int32_t r = host.Random(9) + 1;
    // With MaxLife 1000, Life 99 gives 10 and passes for each r from 1 to 9, Life 249 gives 4 and
    // passes for 3 in 9, and from Life 500 up the quotient is at most 1 and never passes.
    return r < AiLifeQuotient(h);
}

void DoLowLifeAction(TJq_Fight& f, int32_t n, FightAiHost& host) {
    Human& h = f.S2(n);
    const int32_t id = h.CharId;
    if (id == kPartnerKind) {
        Human& own = f.S1(0);
        // The partner acts through the own character: Condition is 9 only while the command is
        // sent, the command names slot 0 in mode 0, and afterwards both gauges are emptied.
        own.Condition = 9;
        host.SendFightCommand(222, 0, 0);
        own.Condition = 0;
        h.Gauge = 0;
        own.Gauge = 0;
        return;
    }
    // Nothing is sent and the gauge is kept, yet RunFighterAi still ends the turn after this call.
    if (id == 44001 || id == 44002 || id == 44008 || f.FightKind == 19) return;
    h.Condition = 9;
    host.SendFightCommand(222, 1, n);
    h.Condition = 0;
    h.Gauge = 0;
}

// ---- the decision -------------------------------------------------------------------------

bool MayNpcAct(TJq_Fight& f, int32_t n) {
    Human& h = f.S2(n);
    const int32_t id = h.CharId;
    if (h.AiSuspended || id == 42102 || f.BattleSubKind == 6) return false;
    // With NpcHost set, this client decides for the NPCs other than the partner kind. A partner is
    // decided for only where the own character is its owner and has more than 1 life, whether or
    // not NpcHost is set.
    if (!(f.NpcHost && id != kPartnerKind)) {
        const Human& own = f.S1(0);
        if (!(id == kPartnerKind && h.OwnerId == own.FighterId && own.Life > 1)) return false;
    }
    if (f.RuleMode != 0) {
        const uint16_t sub = f.BattleSubKind;
        // RuleMode 1 lets a fighter act while it has more than 1 life, except in the four listed
        // sub-kinds; other non-zero modes stop everyone.
        if (!(f.RuleMode == 1 && h.Life > 1 && sub != 11 && sub != 22 && sub != 111 && sub != 222)) return false;
    }
    return true;
}

void RunFighterAi(TJq_Fight& f, int32_t n, FightAiHost& host) {
    Human& h = f.S2(n);
    const int32_t id = h.CharId;
    if (!MayNpcAct(f, n)) return;
    // The gauge is tested first, so a fighter that is not ready draws no random number.
    if (h.Gauge < kGaugeFull || !RollFighterTurn(f, n, host)) return;
    if (PartnerWantsLowLifeAction(f, n, host) || FighterWantsLowLifeAction(f, n, host)) {
        DoLowLifeAction(f, n, host);
        return;
    }
    int32_t d = 0;
    int32_t t;
    // The kind decides what is tried first: 44001, 44002 and 44008 prefer structures, 47001 to
    // 49999 prefer fighters, and 50001 to 50005 prefer war objects. The second choice is asked
    // only when the first gives -1, so the meaning of t depends on which one answered.
    if (id == 44001 || id == 44002 || id == 44008) {
        t = host.ChooseCellObjTarget(f, n, d);
        if (t == -1) t = ChooseFighterTarget(f, n, d, host);
    } else if (AiIn(id, 47001, 49999)) {
        t = ChooseFighterTarget(f, n, d, host);
        if (t == -1) t = host.ChooseCellObjTarget(f, n, d);
    } else if (AiIn(id, 50001, 50005)) {
        t = host.ChooseWarObjectTarget(f, n, d);
        if (t == -1) t = ChooseFighterTarget(f, n, d, host);
    } else {
        t = ChooseFighterTarget(f, n, d, host);
    }
    // These kinds wander on every map, even when a target was found.
    if (AiIn(id, 60725, 60734)) t = -1;
    if (t != -1) ActOnTarget(f, n, t, d, host);
    else WanderFighter(f, n, host);
    // Stored last, so it replaces whatever the steps above left there. The next
    // ChooseFighterTarget reads it as the remembered target, and -1 means there is none.
    h.TargetIndex = t;
}

// ---- the battle tick ----------------------------------------------------------------------

void RunSide2Thinking(TJq_Fight& f, FightAiHost& host) {
    const int32_t count = std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < count; ++i) {
        Human& h = f.S2(i);
        if (!h.Present || h.Fallen || !h.Arrived) continue;
        // A fault in one fighter's rules ends that fighter's turn only; the others think on.
        try {
            // Stands before the checks for AiOff and the countdown, so a fighter can still leave
            // the battle while the thinking is switched off.
            CheckFighterEscape(f, i, host);
            // A fighter that has just left the battle no longer thinks.
            if (!h.Present) continue;
            if (f.AiOff || f.CountdownRunning) continue;
            // With up to 40 fighters everyone passes, since the draw stays below 40. With 80, half
            // of them pass on average, which keeps the number that think in one tick near 40.
            if (host.Random(f.Side2Count) >= 40) continue;
            if (h.Status[3] != 0 || h.Status[6] != 0 || h.Status[9] != 0) continue;
            const int32_t id = h.CharId;
            if (AiIn(id, 44009, 44013) || AiIn(id, 44019, 44021)) continue;
            if ((id == 60236 || id == 60237) && h.Life <= 1) continue;
            RunFighterAi(f, i, host);
            // Also reached when RunFighterAi returned early, so a fighter whose gauge is still
            // filling goes on turning to its enemy.
            FaceNearestEnemy(f, i);
        } catch (const GameError& e) {
            LogError(std::string("fight AI: side-2 fighter ") + std::to_string(i) + ": " + e.what());
        }
    }
}

}  // namespace qc
