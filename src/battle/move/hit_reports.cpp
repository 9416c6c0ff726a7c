#include "battle/move/hit_reports.h"

#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/zones.h"
#include "core/client_context.h"
#include "engine/util/stopwatch.h"
#include "net/fight_masks.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

constexpr int32_t kBoundUnitKind = 38179;

bool HrIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void HrPutByte(ByteString& s, int64_t v) { s.push_back(static_cast<char>(Narrow<uint8_t>(v))); }

int32_t HrOwnId() { return Context().OwnCharacter().OwnId(); }

bool IsEnemyKind(uint8_t a) {
    return HrIn(a, 2, 5) || a == 19 || a == 20 || a == 27 || HrIn(a, 174, 176);
}
bool IsFriendKind(uint8_t a) { return a == 6 || HrIn(a, 171, 173); }

// NPC kinds a report never lists (only side-2 entries, FighterId above 100,000,000).
bool NeverListed(const Human& e, bool side2Attacker, bool friendKind, uint8_t attackerState) {
    if (e.FighterId <= 100000000) return false;
    const int32_t id = e.CharId;
    if (HrIn(id, 41391, 41399)) return true;
    if (friendKind) return HrIn(id, 44001, 44999);
    if (HrIn(id, 44003, 44007)) return true;
    if (side2Attacker ? HrIn(id, 44009, 44999) : HrIn(id, 44014, 44999)) return true;
    return attackerState == 5 && (id == 44001 || id == 44002);
}

// The range of a ranged weapon by the face code it shows; 0 for another.
uint8_t RangedWeaponReach(int32_t face) {
    switch (face) {
        case 14901: case 14907: return 2;
        case 14902: case 14905: return 5;
        case 14903: return 8;
        case 14904: case 14909: case 14910: case 14911: return 11;
        case 14906: case 14908: return 12;
        default: return 0;
    }
}

bool IsBoundUnit(const Human& h) { return h.Side == 2 && h.CharId == kBoundUnitKind; }

// The side-1 owner of a bound unit (its LinkedIndex); the unit itself when out of range.
const Human& BoundOwner(TJq_Fight& f, const Human& unit) {
    if (!HrIn(unit.LinkedIndex, 0, TJq_Fight::kSideSlots - 1)) return unit;
    return f.S1(unit.LinkedIndex);
}

bool HitBySafeZone(const TJq_Fight& f, int32_t entryRow, int32_t attackerRow) {
    const uint8_t k = f.FightKind;
    if (k != 5 && k != 11 && k != 13 && k != 15) return false;
    return IsInSafeZone(f, entryRow) || IsInSafeZone(f, attackerRow);
}

struct HitList {
    std::vector<int32_t> ids;
    int32_t count = 0;
};

// Lists entry `e`: a bound unit by its owner's id, any other fighter by its own.
void ListEntry(HitList& l, const Human& e) {
    l.ids.push_back(IsBoundUnit(e) ? e.OwnerId : e.FighterId);
    ++l.count;
}

int32_t DisplayEnd(const TJq_Fight& f) { return std::min<int32_t>(f.ActiveSlots, TJq_Fight::kDisplaySlots); }

// The local hit test: a fighter without a footprint shape by the marked range of its
// cell, one with a shape by its area flag.
bool LocalHits(TJq_Fight& f, const Human& own, const Human& e) {
    if (e.FootShape != 0) return e.InTargetArea != 0;
    return f.Cell(e.CellX, e.CellY).AttackMark != 0 &&
           IsCellInAttackRange(f, e.CellY, e.CellX, own.TargetY, own.TargetX, own.AimY, own.AimX, own.ActionState, 1, 0);
}

void WalkLocal(TJq_Fight& f, HitList& l) {
    Human& own = f.S1(0);
    if (!own.Present || own.Fallen) return;
    const uint8_t a = own.ActionState;
    const int32_t end = DisplayEnd(f);
    if (IsEnemyKind(a)) {
        if (LocalHasOwnRangedWeapon(f)) own.AttackRange = RangedWeaponReach(own.FaceCode);
        for (int32_t i = 1; i < end; ++i) {
            const Human& e = f.Display(i);
            if (f.FightKind != 26) {
                if (e.CharId == own.FighterId) continue;
                const bool tally = f.FightKind == 5 && (own.HoldsTally || e.HoldsTally);
                if (tally ? e.OrgId == own.OrgId : e.Camp == own.Camp) continue;
            }
            if (!e.Present || e.Fallen || e.Hidden) continue;
            if (!LocalHits(f, own, e)) continue;
            if (NeverListed(e, false, false, a)) continue;
            if (HitBySafeZone(f, e.CellY, own.CellY)) continue;
            // In the free-for-all a bound unit of the own camp counts without being named.
            if (f.FightKind == 26 && IsBoundUnit(e) && e.Camp == own.Camp) {
                ++l.count;
                continue;
            }
            ListEntry(l, e);
        }
    } else if (IsFriendKind(a)) {
        for (int32_t i = 0; i < end; ++i) {
            const Human& e = f.Display(i);
            if (!e.Present || e.Fallen || e.Camp != own.Camp || e.Hidden) continue;
            if (!LocalHits(f, own, e)) continue;
            if (NeverListed(e, false, true, a)) continue;
            if (IsBoundUnit(e)) {
                ListEntry(l, e);
            } else if (own.UseItemId == 28055) {
                // This item heals one fighter only: the list holds the last one hit.
                l.ids.assign(1, e.FighterId);
                if (i == 0) break;
                ++l.count;
            } else {
                ListEntry(l, e);
            }
        }
    }
}

void WalkSide2(TJq_Fight& f, int32_t index, HitList& l) {
    Human& a = f.S2(index);
    if (!a.Present || a.Fallen || !HrIn(a.ActionState, 2, 6)) return;
    const bool friendKind = a.ActionState == 6;
    // The reach of the attacker's behaviour record: its byte 2 (byte 2 of word 0).
    const int32_t reach = (a.AiRecord[0] >> 16) & 0xFF;
    const int32_t end = DisplayEnd(f);
    for (int32_t i = 0; i < end; ++i) {
        const Human& e = f.Display(i);
        // An attack passes the attacker over; a heal may take it too.
        if (!friendKind && e.Side == 2 && e.SideIndex == index) continue;
        if (!e.Present || e.Fallen || e.Hidden) continue;
        if (friendKind ? e.Camp != a.Camp : e.Camp == a.Camp) continue;
        bool hit;
        if (!friendKind && reach > 2)
            hit = CellDistance(e.CellX, e.CellY, a.CellX, a.CellY) <= reach;
        else
            hit = IsCellInAttackRange(f, e.CellY, e.CellX, a.TargetY, a.TargetX, a.AimCellY, a.AimCellX, a.ActionState, 2,
                                      index);
        if (!hit) continue;
        if (NeverListed(e, true, friendKind, a.ActionState)) continue;
        if (!friendKind && HitBySafeZone(f, e.CellY, a.CellY)) continue;
        ListEntry(l, e);
    }
}

// After a ranged weapon's reload the marks of the range stay for two more reports.
void StepReloadMarks(TJq_Fight& f) {
    ArtAttackTimes& t = ArtTimes();
    if (!LocalHasOwnRangedWeapon(f) || t.ReloadCount == 0) return;
    if (++t.ReloadCount < 3) return;
    for (int32_t x = 0; x <= f.GridSize; ++x)
        for (int32_t y = 0; y <= f.GridSize; ++y) {
            f.Cell(x, y).AttackMark = 0;
            f.Cell(x, y).AreaMark = 0;
        }
    t.ReloadCount = 0;
}

}  // namespace

bool LocalHasOwnRangedWeapon(const TJq_Fight& f) {
    const Human& h = const_cast<TJq_Fight&>(f).S1(0);
    const int32_t own = HrOwnId();
    return HrIn(h.FaceCode, 14901, 14911) && own == h.FighterId && own < 100000000 && h.StatusClock != nullptr;
}

void SendHitReport(TJq_Fight& f, Tqo_MsgSender& out, uint8_t code, uint8_t selector, int32_t index) {
    if (f.FightKind == 15 || f.FightKind == 19) return;
    HitList l;
    int32_t attackerId = 0, keyId = 0;
    Human& own = f.S1(0);
    if (selector == 0) {
        const ArtAttackTimes& t = ArtTimes();
        if (t.ArtRefused) return;
        if (code == 216) {
            // Counted on the game tick, as the art's interval is.
            const double since = static_cast<double>(TickNow() - t.LastArtStartTime) / 1000.0;
            const double wait = (t.ArtAnimMs / 1000.0 - 0.3) * 0.75;
            if (since < wait) return;
        }
        if (own.FaceCode == 14907 && LocalHasOwnRangedWeapon(f)) {
            own.AttackRange = 2;
            own.ActionState = 6;
        }
        attackerId = keyId = own.FighterId;
        WalkLocal(f, l);
        // A saved art (its id not 0) waits to come back after the clay doll's art.
        if (code == 216 && f.DollSavedArtId != 0 && HrIn(own.ArtId, 550001, 552210)) {
            own.ArtId = f.DollSavedArtId;
            f.DollSavedArtId = 0;
            own.ArtPower = f.DollSavedArtPower;
            own.ArtStyle = f.DollSavedArtStyle;
        }
    } else {
        Human& a = f.S2(index);
        const bool bound = a.CharId == kBoundUnitKind;
        attackerId = bound ? BoundOwner(f, a).FighterId : a.FighterId;
        keyId = bound ? own.FighterId : a.FighterId;
        WalkSide2(f, index, l);
    }
    StepReloadMarks(f);
    if (selector != 0 && l.ids.empty()) return;
    if (selector == 0 && own.ActionState == 6 && own.UseItemId == 28055) {
        l.count = 1;
        own.UseItemId = 0;
    }
    const int32_t ownId = HrOwnId();
    const uint32_t idMask = FightMask32("hit_id", ownId, f.RandomOffset);
    const int32_t n = Narrow<uint8_t>(l.count);
    const int32_t seq = out.NextSequence();
    ByteString p;
    p += PackInt32(static_cast<int32_t>(static_cast<uint32_t>(attackerId) ^ idMask));
    HrPutByte(p, static_cast<uint8_t>(n ^ FightMask8("hit_count", ownId, f.RandomOffset)));
    for (int32_t id : l.ids) p += PackInt32(static_cast<int32_t>(static_cast<uint32_t>(id) ^ idMask));
    p += PackInt32(seq);
    const char* name = code == 216 ? "BattleCommand216" : "BattleCommand223";
    HrPutByte(p, MessageCheckByte(out, name, FightCheckSelector({keyId, n, seq})));
    out.SendWithCode(code, p);
}

void SendSide2ArtAttack(TJq_Fight& f, Tqo_MsgSender& out, int32_t index) {
    Human& h = f.S2(index);
    const bool bound = h.CharId == kBoundUnitKind;
    const int32_t ownId = HrOwnId();
    const int32_t senderId = bound ? BoundOwner(f, h).FighterId : h.FighterId;
    // The fight AI keeps the cell its art aims at as the area cell.
    uint8_t areaY = h.AimCellY, areaX = h.AimCellX;
    if (bound) {
        areaY ^= FightMask8("area_y", ownId, f.RandomOffset);
        areaX ^= FightMask8("area_x", ownId, f.RandomOffset);
    }
    if (h.ArtId % 100 == 0) h.ArtId += 1;
    if (h.ArtId == 1) h.ArtId = 390201;
    if (h.FighterId == 10014408) h.ActionState = 3;
    const int32_t id = h.CharId;
    if (HrIn(id, 44003, 44007) || HrIn(id, 44016, 44018) || HrIn(id, 41391, 41399)) return;
    if (f.FightKind == 19) {
        if (h.FighterId < 0) throw RangeError("war battle attack of a negative id");
        OutMessage(209, 10).SignedInt(h.FighterId).Word(h.AimCellY).Word(h.AimCellX).Byte(h.Facing).Queue(out);
        return;
    }
    Human& local = f.S1(0);
    // In a war scene a bound unit's art goes only as its owner's turn (as the local
    // fighter's own commands do); elsewhere it goes like any other side-2 art.
    const bool warTurn = bound && FightInWarScene();
    if (warTurn && !(local.WarTurnReady && h.OwnerId == local.CharId)) return;
    SendArtAttackRecord(out, h, senderId, areaY, areaX);
    if (warTurn) local.WarTurnReady = 0;
}

}  // namespace qc
