#include "battle/marks/cell_marks.h"

#include <algorithm>

#include "base/errors.h"
#include "battle/attack_ranges.h"
#include "battle/formation/formations.h"
#include "battle/marks/grid_links.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/fight_geometry.h"

namespace qc {
namespace {

bool IsAttackCommand(uint8_t c) {
    return (c >= 2 && c <= 6) || c == 17 || c == 19 || c == 20 || c == 27;
}

bool IsZonedPlace(uint8_t k) { return k == 5 || k == 11 || k == 13 || k == 15; }

// The own fighter as the range and area rules read it.
RangeFighter OwnRangeFighter(const Human& h) {
    RangeFighter r;
    r.AttackRange = h.AttackRange;
    r.AreaRadius = h.ActionArea;
    r.AttackShape = h.ArtStyle;
    r.Id = h.CharId;
    r.TargetCellX = h.TargetX;
    r.TargetCellY = h.TargetY;
    return r;
}

void MarkMoveCellWith(TJq_Fight& f, int32_t x, int32_t y, uint8_t command, int32_t reach, bool longMove) {
    GridCell& c = f.Cell(x, y);
    const Human& own = f.S1(0);
    const uint8_t t = c.ObstacleKind;
    bool mark = f.Command.PendingCommand == command && f.CommandBusy == 0 && own.Arrived && !own.Fallen &&
                c.StepDistance <= reach && (t == 0 || t == 1 || t == 5) &&
                f.Occupancy(x, y, own.Camp) <= own.MoveRange;
    if (mark && longMove) mark = f.Flags(x, y).StepCost <= own.MoveRange;
    c.MoveMark = mark ? 1 : 0;
    if (mark) f.MoveCellShown = 1;
    gridlink::ApplyZoneMoveRule(x, y);
}

}  // namespace

int32_t MarkRadius(TJq_Fight& f, int32_t kind) {
    const Human& own = f.S1(0);
    switch (kind) {
        case 0: return 0;
        case 1: return own.MoveRange;
        case 2: case 5: return own.AttackRange;
        case 3: return std::max(own.AttackRange, own.MoveRange);
        case 4: return 2;
        case 8: return own.JumpRange;
        default: return 10;
    }
}

void MarkRangeCells(TJq_Fight& f, int32_t kind, int32_t slot) {
    if (kind == 0) {
        f.MarkedCellX = f.SelectedCellX;
        f.MarkedCellY = f.SelectedCellY;
        int32_t row = 0, column = 0;
        ScreenPointToCell(row, column, f.MouseX, f.MouseY, f.ViewX, f.ViewY, f.MapWidth, f.MapHeight);
        // A cell beyond 255 cannot be held: the pass ends with a range error.
        f.SelectedCellX = Narrow<uint8_t>(column);
        f.SelectedCellY = Narrow<uint8_t>(row);
        return;
    }
    const Human& centre = f.S1(slot);
    const int32_t r = MarkRadius(f, kind);
    const uint8_t place = f.FightKind;
    const bool attackPass = kind == 2 || kind == 3 || kind == 5;
    if ((place == 5 || place == 15) && attackPass) gridlink::ClearCellObjAreaMarks();
    if ((place == 6 || place == 10) && (kind == 1 || kind == 8)) return;
    if (place == kWarGroundPlaceKind && attackPass) f.WarObjects.ClearAreaMarks();
    const int32_t last = std::min<int32_t>(f.GridSize, TJq_Fight::kGridMax);
    const int32_t x0 = std::max(0, centre.CellX - r), x1 = std::min(last, centre.CellX + r);
    const int32_t y0 = std::max(0, centre.CellY - r), y1 = std::min(last, centre.CellY + r);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) {
            if (!f.Flags(x, y).Passable) continue;
            if (kind != 8) {
                GridCell& c = f.Cell(x, y);
                c.ScreenX = CheckedAdd(c.BaseX, f.ViewX);
                c.ScreenY = CheckedAdd(c.BaseY, f.ViewY);
            }
            switch (kind) {
                case 1: MarkMoveCell(f, x, y); break;
                case 2: MarkRangeCell(f, x, y); break;
                case 3:
                    MarkMoveCell(f, x, y);
                    MarkRangeCell(f, x, y);
                    MarkAreaCell(f, x, y);
                    break;
                case 4: UpdateFormationCell(f, x, y, slot); break;
                case 5: MarkAreaCell(f, x, y); break;
                case 8: MarkLongMoveCell(f, x, y); break;
                default: break;
            }
        }
    if ((place == 5 || place == 11 || place == 12 || place == 13 || place == 15) &&
        (f.Command.PendingCommand == 1 || f.Command.PendingCommand == 18))
        gridlink::RefreshStructureMarks();
}

void MarkMoveCell(TJq_Fight& f, int32_t x, int32_t y) { MarkMoveCellWith(f, x, y, 1, f.S1(0).MoveRange, false); }

void MarkLongMoveCell(TJq_Fight& f, int32_t x, int32_t y) { MarkMoveCellWith(f, x, y, 18, f.S1(0).JumpRange, true); }

void MarkRangeCell(TJq_Fight& f, int32_t x, int32_t y) {
    GridCell& c = f.Cell(x, y);
    const Human& own = f.S1(0);
    const uint8_t command = f.Command.PendingCommand;
    // While an action runs the marks keep their values.
    if (own.ActionState == 0) {
        const bool mark = own.Arrived && f.Flags(x, y).Passable && f.CommandBusy == 0 && IsAttackCommand(command) &&
                          c.RangeDistance <= 99 &&
                          InAttackRange(x, y, own.CellX, own.CellY, command, 1, OwnRangeFighter(own));
        c.AttackMark = mark ? 1 : 0;
        if (mark) f.RangeCellShown = f.RangeCellShown2 = 1;
    }
    if (IsZonedPlace(f.FightKind)) {
        if (c.AttackMark && !gridlink::IsInSafeZone(own.CellX) && gridlink::IsInSafeZone(x)) {
            c.AttackMark = 0;
            f.SafeAttackNotice = 1;
        }
        gridlink::MarkCellObjInRange(x, y);
    }
    if (f.FightKind == kWarGroundPlaceKind)
        f.WarObjects.MarkInRange(x, y, command, own.ActionState, c.AttackMark != 0, own.Camp);
}

void MarkAreaCell(TJq_Fight& f, int32_t x, int32_t y) {
    GridCell& c = f.Cell(x, y);
    c.AreaMark = 0;
    const Human& own = f.S1(0);
    const uint8_t command = f.Command.PendingCommand;
    const int32_t cx = f.SelectedCellX, cy = f.SelectedCellY;
    if (own.ActionState == 0 && own.Arrived && f.Flags(x, y).Passable && f.CommandBusy == 0 && c.AttackMark &&
        f.Cell(cx, cy).AttackMark && IsAttackCommand(command)) {
        const RangeFighter me = OwnRangeFighter(own);
        if (InAttackArea(x, y, cx, cy, cx, cy, command, 1, me)) {
            c.AreaMark = 1;
        } else if (command == 3 || command == 27) {
            const int32_t s = own.ArtStyle;
            if ((s >= 0 && s <= 4) || s == 6 || s == 7 || s == 9)
                c.AreaMark = InAttackArea(x, y, own.CellX, own.CellY, cx, cy, command, 1, me) ? 1 : 0;
        }
    }
    const uint8_t place = f.FightKind;
    if (place == 5 || place == 15) gridlink::MarkCellObjInArea(x, y);
    if (place == kWarGroundPlaceKind) f.WarObjects.MarkInArea(x, y, c.AreaMark != 0, own.Camp);
    if (place == 11 || place == 13 || place == 15 || (place == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603))
        if (gridlink::IsAreaCellOnObject40941(x, y)) f.AreaHitObjectFlag = 1;
}

void DrawCellMarks(TJq_Fight& f, const BattlePictures& pics, Tqo_PlainPic& target) {
    TMyImage* chip = pics.Chip2.get();
    TMyImage* chipG = pics.Chip2g.get();
    const Human& own = f.S1(0);
    const bool standing = own.ActionState == 0 && !own.Fallen;
    const int32_t last = std::min<int32_t>(f.GridSize, TJq_Fight::kGridMax);
    for (int32_t y = 0; y <= last; ++y)
        for (int32_t x = 0; x <= last; ++x) {
            if (!f.Flags(x, y).Passable) continue;
            GridCell& c = f.Cell(x, y);
            c.ScreenX = CheckedAdd(c.BaseX, f.ViewX);
            c.ScreenY = CheckedAdd(c.BaseY, f.ViewY);
            if (!UpdateCellOnScreen(f, y, x)) continue;
            const int32_t sx = c.ScreenX, sy = c.ScreenY;
            const bool area = standing && IsAttackCommand(f.Command.PendingCommand) && c.AreaMark;
            if (area && chip) chip->DrawFrame(target, f.FightKind, 0, 7, 0, 0, 96, 33, sx - 1, sy, 1, 0);
            if (!area && standing && (c.AttackMark || c.AreaMark) && chip)
                chip->DrawFrame(target, f.FightKind, 0, 4, 0, 0, 96, 33, sx, sy, 1, 0);
            if (c.MoveMark && !area && !own.Fallen && chipG)
                chipG->DrawFrame(target, f.FightKind, 0, 0, 0, 0, 96, 33, sx, sy + 1, 1, 0);
            if (c.PulseMark && chip)
                chip->DrawFrame(target, f.FightKind, 0, chip->FrameCounter % 3 + 1, 0, 0, 96, 33, sx, sy, 1, 0);
        }
}

}  // namespace qc
