/*
 * Works out the zone rows from map and fight kind on each call and tests rows against them.
 * ApplyZoneMoveRules and NoteZoneMove are linked by ZoneMoveNotice: the first sets it when it
 * takes a mark away, the second clears it as it logs the refusal, so the marks must be handled
 * before the move is noted.
 */
#include "battle/rules/zones.h"

#include "core/client_context.h"
#include <initializer_list>

#include "battle/record/jq_fight.h"

namespace qc {
namespace {

void ZoneNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

bool ZoneKindIs(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    for (uint8_t k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

ZoneRows ZoneRowsOf(int32_t warMapId, uint8_t fightKind) {
    if (warMapId >= 9606 && warMapId <= 9613) {
        // These maps never reach the general rule below: fight kind 11 has no zones on map 9606.
        if (fightKind != 5) return {};
        switch (warMapId) {
            case 9606: return {149, 147};
            case 9607: return {153, 151};
            case 9608: case 9612: return {151, 149};
            case 9609: case 9613: return {152, 150};
            default: return {147, 145};  // 9610, 9611
        }
    }
    if (ZoneKindIs(fightKind, {5, 11, 13, 15})) return {90, 88};
    return {};
}

bool IsInSafeZone(const TJq_Fight& f, int32_t row) {
    const ZoneRows z = ZoneRowsOf(f.WarMapId, f.FightKind);
    // Without the sign test, row >= -1 would put every row of a battle without zones inside.
    return z.Safe >= 0 && row >= z.Safe;
}

bool IsInBufferZone(const TJq_Fight& f, int32_t row) {
    const ZoneRows z = ZoneRowsOf(f.WarMapId, f.FightKind);
    return z.Buffer >= 0 && row >= z.Buffer;
}

bool IsInSafeZoneNow(int32_t row) {
    const TJq_Fight* f = Context().Battle().FightRecord();
    return f != nullptr && IsInSafeZone(*f, row);
}

void ApplyZoneMoveRules(TJq_Fight& f, int32_t row, int32_t column) {
    if (!ZoneKindIs(f.FightKind, {5, 11, 13})) return;
    const Human& own = f.S1(0);
    // Cell takes the column first, the reverse of this function's parameters.
    GridCell& c = f.Cell(column, row);
    // Only crossing from outside is barred: on map 9606 in fight kind 5, camp 1 at row 146 loses
    // the mark on row 147, but from row 147 it keeps one on row 149.
    if ((own.Camp == 1 || own.HoldsTally) && !IsInBufferZone(f, own.CellY) && IsInBufferZone(f, row) && c.MoveMark) {
        c.MoveMark = 0;
        f.ZoneMoveNotice = 1;
    }
    if (own.Camp != 1 && !IsInSafeZone(f, own.CellY) && IsInSafeZone(f, row) && c.MoveMark) {
        c.MoveMark = 0;
        f.ZoneMoveNotice = 1;
    }
}

void NoteZoneMove(TJq_Fight& f, int32_t row, int32_t column) {
    if (f.FightKind != 5 && f.FightKind != 15) return;
    const Human& own = f.S1(0);
    const uint8_t pc = f.Command.PendingCommand;
    if ((pc == 1 || pc == 18) && f.Cell(column, row).MoveMark && IsInSafeZone(f, own.CellY) && !IsInSafeZone(f, row))
        ZoneNote("你已离开安全区域,将不再受到保护");
    if (f.FightKind == 5 && (own.Camp == 1 || own.HoldsTally) && IsInBufferZone(f, row) && pc == 1 && f.ZoneMoveNotice) {
        // Clearing the flag here keeps the last test from logging a second notice when a tally
        // holder of another camp aims at a safe row.
        f.ZoneMoveNotice = 0;
        if (own.Camp != 1 && own.HoldsTally && !IsInSafeZone(f, row))
            ZoneNote("持有虎符者无法进入缓冲区域");
        else
            ZoneNote("无法进入安全区域");
    }
    if (own.Camp != 1 && IsInSafeZone(f, row) && pc == 1 && f.ZoneMoveNotice) {
        f.ZoneMoveNotice = 0;
        ZoneNote("无法进入安全区域");
    }
}

void NoteSafeZoneAttack(TJq_Fight& f, int32_t row) {
    if (!ZoneKindIs(f.FightKind, {5, 11, 13, 15})) return;
    const uint8_t pc = f.Command.PendingCommand;
    // This only logs; the command itself stays unchanged.
    if (IsInSafeZone(f, row) && ZoneKindIs(pc, {2, 3, 4, 5, 6, 27}) && f.SafeAttackNotice) {
        f.SafeAttackNotice = 0;
        ZoneNote("安全区域范围攻击无效");
    }
}

}  // namespace qc
