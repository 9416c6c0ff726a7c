#include "battle/move/war_target_commands.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/byte_io.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/war_structures.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

bool WarCmdKind(uint8_t k, std::initializer_list<uint8_t> kinds) {
    for (uint8_t x : kinds)
        if (x == k) return true;
    return false;
}

void WarPut32(ByteString& p, int32_t v) {
    ByteWriter w;
    w.Int32(v);
    p += w.Take();
}
void WarPut16(ByteString& p, uint16_t v) {
    ByteWriter w;
    w.UInt16(v);
    p += w.Take();
}

bool IsActing(uint8_t actionState) { return actionState >= 2 && actionState <= 5; }

// The structures of 242: the first class stands in front (the last found first).
bool IsFirstClassStructure(int32_t id) {
    return (id >= 44003 && id <= 44007) || (id >= 44016 && id <= 44018) || (id >= 41391 && id <= 41399);
}
bool IsNeverListedStructure(int32_t id) { return id >= 45489 && id <= 47001; }

void PutWarCheck(ByteString& p, const Tqo_MsgSender& out, const char* name, int64_t a, int64_t b) {
    p.push_back(static_cast<char>(MessageCheckByte(out, name, FightCheckSelector({a, b}))));
}

// 241: the structure's id, a sequence, the check byte and the first fighter it hits.
bool BuildStructureHitReport(TJq_Fight& f, Tqo_MsgSender& out, uint8_t selector, int32_t index, ByteString& p) {
    if (WarCmdKind(f.FightKind, {11, 12, 13, 14, 22, 23, 24, 25, 26, 29})) return false;
    WarStructure& s = f.Structure(index);
    int32_t target = -1;
    if (s.Used && s.State != 2 && IsActing(s.ActionState) && (selector == 3 || selector == 5)) {
        const int32_t slots = std::min<int32_t>(f.ActiveSlots, TJq_Fight::kDisplaySlots);
        for (int32_t e = 0; e < slots && target < 0; ++e) {
            const Human& h = f.Display(e);
            if (!h.Present || h.Fallen || h.Hidden || h.Camp == s.Camp) continue;
            if (selector == 3) {
                if (IsNeverListedStructure(s.NpcId) && IsStructureAnchor(f, index, h.CellY, h.CellX)) target = e;
            } else if (h.CellY == s.TargetRow && h.CellX == s.TargetColumn) {
                // A fighter whose damage number still shows is missed one time in four.
                if (h.DamageNumberTicks != 0 && Context().Random().Next(4) == 0) continue;
                target = e;
            }
        }
    }
    const int32_t seq = out.NextSequence();
    WarPut32(p, s.UniqueId);
    WarPut32(p, seq);
    PutWarCheck(p, out, "BattleCommand241", s.UniqueId, seq);
    if (target >= 0) WarPut32(p, f.Display(target).FighterId);
    return true;
}

// The attack form of 242: the attacker's id, a sequence, the check byte and the ids.
void PutStructureHits(Tqo_MsgSender& out, int32_t attacker, const std::vector<int32_t>& ids, ByteString& p) {
    const int32_t seq = out.NextSequence();
    WarPut32(p, attacker);
    WarPut32(p, seq);
    PutWarCheck(p, out, "BattleCommand242", attacker, seq);
    for (int32_t id : ids) WarPut32(p, id);
}

// The structures of another camp than `camp` that `hit` accepts, the first class in front.
template <class Hit>
std::vector<int32_t> StructuresHit(TJq_Fight& f, uint8_t camp, Hit hit) {
    std::vector<int32_t> ids;
    const int32_t count = std::min(f.StructureCount, TJq_Fight::kStructures);
    for (int32_t i = 0; i < count; ++i) {
        const WarStructure& s = f.Structure(i);
        if (!s.Used || s.State == 2 || s.Camp == camp || s.Piece == 0 || IsNeverListedStructure(s.NpcId) || !hit(s))
            continue;
        if (IsFirstClassStructure(s.NpcId)) ids.insert(ids.begin(), s.UniqueId);
        else ids.push_back(s.UniqueId);
    }
    return ids;
}

// 242 of side-2 fighter `index` (only on the client hosting the NPCs): the structures its
// launched attack covers, sent also with an empty list.
bool BuildSide2StructureHits(TJq_Fight& f, Tqo_MsgSender& out, int32_t index, ByteString& p) {
    if (f.NpcHost == 0) return false;
    Human& a = f.S2(index);
    std::vector<int32_t> ids;
    if (a.Present && !a.Fallen && IsActing(a.ActionState))
        ids = StructuresHit(f, a.Camp, [&](const WarStructure& s) {
            return IsCellInAttackRange(f, s.Row, s.Column, a.TargetY, a.TargetX, a.AimCellY, a.AimCellX, a.ActionState, 2,
                                       index);
        });
    PutStructureHits(out, a.FighterId, ids, p);
    return true;
}

// 242 of the local fighter: the area form in the banner wars, else the structures it hits.
bool BuildStructureHits(TJq_Fight& f, Tqo_MsgSender& out, uint8_t selector, int32_t index, ByteString& p) {
    if (selector != 0) return BuildSide2StructureHits(f, out, index, p);
    const Human& own = f.S1(0);
    const uint8_t k = f.FightKind;
    if (WarCmdKind(k, {11, 13, 15}) || (k == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603)) {
        MarkAreaCells(f, own.AreaY, own.AreaX);
        if (f.AreaAttackReady != 1) return false;
        f.AreaAttackReady = 0;
        const int32_t seq = out.NextSequence();
        WarPut32(p, own.FighterId);
        WarPut32(p, seq);
        PutWarCheck(p, out, "BattleCommand242", own.FighterId, seq);
        WarPut16(p, own.AreaX);
        WarPut16(p, own.AreaY);
        return true;
    }
    std::vector<int32_t> ids;
    if (own.Present && !own.Fallen && IsActing(own.ActionState))
        ids = StructuresHit(f, own.Camp, [](const WarStructure& s) { return s.InArea != 0; });
    PutStructureHits(out, own.FighterId, ids, p);
    return true;
}

// 243: a tower's action; a bare code in the kinds without towers or for another selector.
bool BuildStructureAction(TJq_Fight& f, uint8_t selector, int32_t index, ByteString& p) {
    const uint8_t k = f.FightKind;
    if ((k >= 11 && k <= 14) || (k >= 22 && k <= 26) || k == 29 || selector != 3) return true;
    const WarStructure& s = f.Structure(index);
    WarPut32(p, s.UniqueId);
    p.push_back(static_cast<char>(s.ActionState));
    p.push_back(static_cast<char>(s.TargetRow));
    p.push_back(static_cast<char>(s.TargetColumn));
    return true;
}

// 246: the war objects the attacker hits, at most six; nothing with an empty list.
bool BuildWarObjectHits(TJq_Fight& f, Tqo_MsgSender& out, uint8_t selector, int32_t index, ByteString& p) {
    const bool side2 = selector != 0;
    if (side2 && f.NpcHost == 0) return false;
    Human& a = side2 ? f.S2(index) : f.S1(0);
    if (!a.Present || a.Fallen || !IsActing(a.ActionState)) return false;
    std::vector<int32_t> ids;
    const int32_t count = std::min(f.WarObjects.WarObjCount, kWarObjSlots);
    for (int32_t i = 0; i < count && ids.size() < 6; ++i) {
        const WarObjRd& w = f.WarObjects.Slot(i);
        if (!w.InUse || w.ObjState == 2 || w.Team == a.Camp || w.ObjectId == 0) continue;
        // The local fighter's area marks say what it hits; a side-2 attacker's range test.
        const bool hit = side2 ? IsCellInAttackRange(f, w.CellY, w.CellX, a.TargetY, a.TargetX, a.AimCellY, a.AimCellX,
                                                     a.ActionState, 2, index)
                               : w.InArea != 0;
        if (hit) ids.push_back(w.ObjectId);
    }
    if (ids.empty()) return false;
    const int32_t seq = out.NextSequence();
    WarPut32(p, a.FighterId);
    WarPut32(p, seq);
    PutWarCheck(p, out, "BattleCommand246", a.FighterId, seq);
    for (int32_t id : ids) WarPut32(p, id);
    return true;
}

}  // namespace

bool BuildWarTargetCommand(TJq_Fight& f, Tqo_MsgSender& out, uint8_t code, uint8_t selector, int32_t argument,
                           ByteString& payload) {
    switch (code) {
        case 241: return BuildStructureHitReport(f, out, selector, argument, payload);
        case 242: return BuildStructureHits(f, out, selector, argument, payload);
        case 243: return BuildStructureAction(f, selector, argument, payload);
        case 246: return BuildWarObjectHits(f, out, selector, argument, payload);
        default: return false;
    }
}

}  // namespace qc
