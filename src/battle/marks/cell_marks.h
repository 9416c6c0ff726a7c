// The cells a command being prepared for the own fighter reaches: where it can walk (the
// cells' MoveMark), where its attack reaches (AttackMark) and which cells an attack aimed
// at the cursor cell hits (AreaMark), marked in the square around a fighter cell by cell.
// Kind 4 drives the formation layout of the square instead, kind 0 only picks the cell
// under the mouse again. The battle screen draws the marks (DrawCellMarks) and clears the
// result flags (MoveCellShown, RangeCellShown, RangeCellShown2, SafeAttackNotice,
// AreaHitObjectFlag) when it has read them.
//
// The record's names: the command is Command.PendingCommand; the cursor cell SelectedCellX/Y and
// the one before MarkedCellX/Y; a cell's attack step distance is its RangeDistance, its
// terrain its ObstacleKind, its camp blocking value the occupancy counter of the camp;
// the own fighter's long-move range is its JumpRange, its attack shape ArtStyle and its
// area radius ActionArea.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class TJq_Fight;
class Tqo_PlainPic;
struct BattlePictures;

// What the kind-26 flag marks show besides the grid: the flag animation step (advanced by
// the heads-up display) and the flag cells of the two teams (row byte, column byte, four
// more; row and column 0: no cell), drawn with the fourth and the third flag sheet. A
// battle's entry empties them.
struct TeamFlagMarks {
    int32_t FlagStep = 0;
    std::array<std::array<uint8_t, 6>, 8> TeamMarkCells1{}, TeamMarkCells2{};
};
TeamFlagMarks& FlagMarks();

// The radius of a marking pass of `kind` (the own fighter's ranges); 0 for kind 0.
int32_t MarkRadius(TJq_Fight& f, int32_t kind);
// Kind 0 recomputes the cursor cell; 1 move, 2 range, 3 move + range + area, 4 the
// formation cells of `slot`, 5 area, 8 long move; other kinds visit radius 10 and mark
// nothing. A slot outside 0..249 is a range error.
void MarkRangeCells(TJq_Fight& f, int32_t kind, int32_t slot);
void MarkMoveCell(TJq_Fight& f, int32_t x, int32_t y);
void MarkLongMoveCell(TJq_Fight& f, int32_t x, int32_t y);
void MarkRangeCell(TJq_Fight& f, int32_t x, int32_t y);
void MarkAreaCell(TJq_Fight& f, int32_t x, int32_t y);

// Draws the marks on the battle ground, row by row: the area mark ("Chip2" column 7 at
// (sx - 1, sy)) on area cells while the own fighter is idle and standing and an attack
// command is prepared; the range mark (column 4) on the other range or area cells under
// the same conditions; the move mark ("Chip2g" column 0 at (sx, sy + 1)) on move cells
// that are not area cells; the formation mark (column (frame counter mod 3) + 1) on
// formation cells. (sx, sy) is the cell's screen point, refreshed here; cells off the
// screen get nothing. Missing sheets draw nothing.
// Further, in the battles that have them: the grid mark while Ctrl is held, the ground
// picture of the command's item on area cells, the labelled cells of particular maps
// ("传送", "逃跑", "终点", "商店", "休息", "安全", "补给点"), the end, exit and escape cells,
// the siege maps' closed cells without range or move marks, the array arts counted on a
// cell (flag sheets "nBArt1" to "nBArt5"), the flag field and team flags of the kind-26
// maps and the map marks of two kind-14 maps. The pass also clears the own fighter's
// ComboMode unless its face keeps it.
// Whether the control bar marks the cell (row, column) in the battle's map (211200,
// 211400 and 1713300 of fight kind 14), at game tick `now`.
bool IsControlMarkedCell(const TJq_Fight& f, int32_t row, int32_t column, uint32_t now);
void DrawCellMarks(TJq_Fight& f, const BattlePictures& pics, Tqo_PlainPic& target);
// The cursor on the selected cell (with the cell's screen point of the last marks pass):
// while a move is ordered only the own cell's move frame; otherwise the cursor frame
// (96 x 38) on a passable cell while no button is dragged, and the name of the item lying
// there (on map 1736603 also of the item a map mark stands for) centred above it in yellow.
void DrawCellCursor(TJq_Fight& f, const BattlePictures& pics, Tqo_PlainPic& target);

}  // namespace qc
