/*
 * Applies the siege messages to the structures and war objects kept in the battle record. The
 * structure list is built from the headquarters layout for the current map, then overlaid with the
 * hit points sent; later hits and actions work on those same entries. An id carries its own entry
 * number, so a message finds its target by arithmetic, not by search. A structure that falls is
 * marked, gives back its cells and changes its picture in the layout. War objects live in their
 * own slots but are addressed by the same id arithmetic.
 */
#include "battle/link/siege_messages.h"

#include "base/errors.h"
#include "battle/link/battle_receiver.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/war_structures.h"
#include "engine/tables/npc_table.h"

namespace qc {
namespace {

// The table entry an id addresses: (id mod 200,000,000) div 100,000, checked against `last`.
int32_t SiegeEntryOf(int32_t id, int32_t last) {
    // The entry sits in the hundred-thousands of the id: 200312345 leaves 312345, which gives
    // entry 3. The low part is a 16-bit piece number, below 100,000, so it cannot spill into the
    // entry.
    const int32_t entry = id % 200000000 / 100000;
    CheckRange(entry, 0, last);
    return entry;
}

// An NPC id past the end of the index falls back to row 0.
int32_t SiegeNpcIndex(uint16_t npcId) {
    const int32_t row = npcId < NpcIdIndex().size() ? NpcIdIndex()[npcId] : 0;
    CheckRange(row, 0, kMaxNpcs);
    return row;
}

// The building pictures of a damaged siege building.
void ShowSiegeDamage(const WarStructure& s, int32_t entry, int32_t hp) {
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    // These buildings have two damage pictures: 20 points show picture 3, 8 points picture 4.
    // Above 25 the picture stays as it is, and 0 is left to the callers, which set picture 2.
    if (s.NpcId >= 44003 && s.NpcId <= 44008) {
        if (hp >= 1 && hp <= 12) layout.SetBuildingState(entry, 4);
        else if (hp >= 13 && hp <= 25) layout.SetBuildingState(entry, 3);
    } else if (s.NpcId == 44009 && hp >= 1 && hp <= 15) {
        layout.SetBuildingState(entry, 3);
    }
}

bool IsSiegeMap(int32_t map) { return (map >= 9601 && map <= 9613) || (map >= 9701 && map <= 9705); }

}  // namespace

void HandleSiegeStructures(TJq_Fight& f, const FightPayload& p) {
    if (!IsSiegeMap(f.WarMapId)) return;
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    // Both map groups share the numbering of the building sets: 9605 and 9705 each give set 10.
    layout.LoadBuildingSet(f.WarMapId % 100 * 2);
    const int32_t count = layout.BuildingCount();
    CheckRange(count, 0, TJq_Fight::kStructures - 1);
    f.StructureCount = count;
    const uint8_t camp = p.Byte(1);
    for (int32_t i = 0; i < count; ++i) {
        const HeadquartersLayoutLink::Record r = layout.Building(i);
        WarStructure& s = f.Structure(i);
        s.Used = 1;
        s.NpcId = static_cast<uint16_t>(r[0] | r[1] << 8);
        s.Piece = static_cast<uint16_t>(r[2] | r[3] << 8);
        s.UniqueId = s.Piece + i * 100000 + 200000000;
        s.NpcIndex = SiegeNpcIndex(s.NpcId);
        s.State = r[9];
        // Starting value for a structure; the entries of the message replace it below, and a
        // structure they do not name keeps 35.
        s.Hp = 35;
        s.Camp = camp;
        if (!IsSiegeBuildingNpc(s.NpcId)) continue;
        for (int32_t slot = 0; slot < f.Side2Count; ++slot) {
            Human& h = f.S2(slot);
            if (!IsSiegeBuildingNpc(h.CharId)) continue;
            f.SiegeBuildingNpcId = static_cast<uint16_t>(h.CharId);
            // The besieged building's id is made from the number of message 241 instead of the
            // loop index: number 4 and piece 120 give 200400120. That number comes from 16 bits,
            // and 30000 times 100,000 would no longer fit 32 bits, hence the checked arithmetic.
            // The fighter standing for the building takes the same id as its owner, which ties the
            // two records together.
            s.UniqueId = CheckedAdd(s.Piece + 200000000, CheckedMul(f.SiegeBuildingNo, 100000));
            h.OwnerId = s.UniqueId;
            h.LinkedIndex = f.SiegeBuildingNo;
            break;
        }
    }
    // The camp byte comes before the entries, and the division drops it: 11 bytes give two
    // entries, at 2 and 7.
    const int64_t entries = p.Length() / 5;
    for (int64_t k = 0; k < entries; ++k) {
        const int64_t at = 2 + 5 * k;
        const int32_t id = p.Int32(at);
        const uint8_t hp = p.Byte(at + 4);
        const int32_t e = SiegeEntryOf(id, TJq_Fight::kStructures - 1);
        WarStructure& s = f.Structure(e);
        // Several ids lead to one entry (200300120 and 200300121 both to 3), so the full id must
        // match before anything is written.
        if (s.UniqueId != id) continue;
        s.Hp = hp;
        ShowSiegeDamage(s, e, hp);
        if (hp == 0) {
            s.State = 2;
            FreeStructureFootprint(f, e);
            layout.SetBuildingState(e, 2);
        }
    }
    f.FightersChanged = 1;
}

// The number stored here is the one HandleSiegeStructures reads, so it shapes ids only when the
// structures are next built.
void HandleBesiegedBuilding(TJq_Fight& f, const FightPayload& p) {
    f.SiegeBuildingNo = p.UInt16(1);
    f.DisplayListDirty = 0;
}

void HandleStructureHits(TJq_Fight& f, const FightPayload& p) {
    const int64_t entries = p.Length() / 5;
    for (int64_t k = 0; k < entries; ++k) {
        const int64_t at = 1 + 5 * k;
        const int32_t id = p.Int32(at);
        const uint8_t hp = p.Byte(at + 4);
        const int32_t e = SiegeEntryOf(id, TJq_Fight::kStructures - 1);
        WarStructure& s = f.Structure(e);
        if (!s.Used || s.UniqueId != id) continue;
        s.Hp = hp;
        const bool trap = IsTrapNpc(s.NpcId);
        // Any hit on a trap, whatever hit points are left, takes its shown mark away and sets
        // action state 2.
        if (trap) {
            s.TrapShown = 0;
            HeadquartersLayout().SetTrapShown(0);
            s.ActionState = 2;
        }
        ShowSiegeDamage(s, e, hp);
        // A trap at 0 stops here as well: it keeps its state and its cells and does not touch the
        // tower count.
        if (hp != 0 || trap) continue;
        s.State = 2;
        if ((s.NpcId == 45006 || s.NpcId == 45007 || (s.NpcId >= 45023 && s.NpcId <= 45027)) && f.LiveTowerCount > 0)
            --f.LiveTowerCount;
        FreeStructureFootprint(f, e);
        HeadquartersLayout().SetBuildingState(e, 2);
        f.FightersChanged = 1;
    }
}

void HandleStructureAction(TJq_Fight& f, const FightPayload& p) {
    WarStructure& s = f.Structure(SiegeEntryOf(p.Int32(1), TJq_Fight::kStructures - 1));
    if (!s.Used) return;
    s.ActionState = p.Byte(5);
    s.TargetRow = p.Byte(6);
    s.TargetColumn = p.Byte(7);
}

void HandleWarObjectStates(TJq_Fight& f, const FightPayload& p) {
    const int64_t entries = p.Length() / 6;
    for (int64_t k = 0; k < entries; ++k) {
        const int64_t at = 1 + 6 * k;
        WarObjRd& w = f.WarObjects.Slot(SiegeEntryOf(p.Int32(at), kWarObjSlots - 1));
        // The report itself puts the slot in use; HandleWarObjectDamage skips slots that are not.
        w.InUse = 1;
        w.Team = p.Byte(at + 4);
        w.ObjLife = p.Byte(at + 5);
        w.ObjState = w.ObjLife == 0 ? 2 : 0;
    }
    f.FightersChanged = 1;
}

void HandleWarObjectDamage(TJq_Fight& f, const FightPayload& p) {
    const int64_t entries = p.Length() / 5;
    for (int64_t k = 0; k < entries; ++k) {
        const int64_t at = 1 + 5 * k;
        const int32_t id = p.Int32(at);
        const uint8_t life = p.Byte(at + 4);
        WarObjRd& w = f.WarObjects.Slot(SiegeEntryOf(id, kWarObjSlots - 1));
        if (!w.InUse || w.ObjectId != id) continue;
        // An NPC index outside the table gives a full life of 0, and then only a life of 0 passes
        // the half-life test below.
        const int32_t maxLife = static_cast<size_t>(w.NpcIndex) < NpcTable().size() && w.NpcIndex >= 0
                                    ? NpcTable()[static_cast<size_t>(w.NpcIndex)].Int(37)
                                    : 0;
        // Half is rounded down: with a full life of 51, state 1 begins at 25, not at 26. A life of
        // 0 passes here too and is then raised to state 2.
        if (maxLife / 2 >= life) w.ObjState = 1;
        w.ObjLife = life;
        if (life != 0) continue;
        w.ObjState = 2;
        if (w.ElementKind == 107) {
            f.KeyObjectDestroyed = 1;
        } else if (w.ElementKind < 100 || w.ElementKind > 199) {
            // The object covers cells from its own toward lower coordinates: at (10, 20) with
            // extents 2 and 3 it frees columns 10 and 9 in rows 20 to 18. Kinds 100 to 199 do not
            // come here, so their cells stay unchanged.
            for (int32_t a = 0; a < w.ExtentX; ++a)
                for (int32_t b = 0; b < w.ExtentY; ++b) f.Flags(w.CellX - a, w.CellY - b).StepCost = 1;
        }
    }
}

}  // namespace qc
