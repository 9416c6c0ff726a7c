#include "battle/marks/cell_marks.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "base/errors.h"
#include "battle/attack_ranges.h"
#include "battle/formation/formations.h"
#include "battle/marks/grid_links.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/fight_geometry.h"
#include "text/qo_tpu_chin.h"
#include "windows/qo_controlform.h"
#include "battle/jq_main.h"
#include "battle/rules/special_cells.h"
#include "battle/record/fight_effects.h"
#include "battle/war/war_field_rules.h"
#include "battle/war/war_state.h"
#include "engine/sprite/mainrole.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"

namespace qc {
namespace {

struct BattleMarksFlagInstances {
    TeamFlagMarks marks;
};

bool IsAttackCommand(uint8_t c) {
    return (c >= 2 && c <= 6) || c == 17 || c == 19 || c == 20 || c == 27;
}

bool IsZonedPlace(uint8_t k) { return k == 5 || k == 11 || k == 13 || k == 15; }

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

TeamFlagMarks& FlagMarks() { return Instance<BattleMarksFlagInstances>().marks; }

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
                          InAttackRange(x, y, own.CellX, own.CellY, command, 1, RangeFighterOf(own));
        c.AttackMark = mark ? 1 : 0;
        if (mark) f.RangeCellShown = f.RangeCellShown2 = 1;
    }
    if (IsZonedPlace(f.FightKind)) {
        if (c.AttackMark && !gridlink::IsInSafeZone(own.CellY) && gridlink::IsInSafeZone(y)) {  // zones are rows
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
        const RangeFighter me = RangeFighterOf(own);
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

namespace {

// The small battle font (wrap width 468, line height 15), keyed.
void MarkText(Tqo_PlainPic& target, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    // The renderer is made at start-up; without it the font failed to load (logged then).
    if (!ChineseRenderer()) return;
    ChineseRenderer()->DrawTextOnPic(x, y, 0, colour, 0, 468, 15, text, target, true);
}

// The frames of the grid marks: "Chip2" (or "Chip2g") column c, 96 x 33 from row 0.
struct MarkSheets {
    TMyImage* chip = nullptr;
    TMyImage* chipG = nullptr;
    std::array<TMyImage*, 7> flags{};  // the flag sheets "nBArt1" .. "nBArt6" as 1..6
    Tqo_PlainPic* target = nullptr;
    uint8_t kind = 0;
    void Frame(TMyImage* sheet, int32_t column, int32_t originY, int32_t x, int32_t y, int32_t height = 33) const {
        if (sheet) sheet->DrawFrame(*target, kind, 0, column, 0, originY, 96, height, x, y, 1, 0);
    }
    void GridMark(int32_t sx, int32_t sy) const { Frame(chip, 4, 49, sx, sy); }
    void AreaMark(int32_t sx, int32_t sy) const { Frame(chip, 7, 0, sx - 1, sy); }
    void RangeMark(int32_t sx, int32_t sy) const { Frame(chip, 4, 0, sx, sy); }
    void SpecialMark(int32_t sx, int32_t sy) const { Frame(chip, 4, 0, sx - 1, sy); }
    void EndMark(int32_t sx, int32_t sy) const { Frame(chip, 7, 0, sx - 1, sy); }
    void ExitMark(int32_t sx, int32_t sy) const { Frame(chip, 9, 0, sx, sy); }
    void MoveMark(int32_t sx, int32_t sy) const { Frame(chipG, 0, 0, sx, sy + 1); }
    void FlagMark(int32_t sheet, int32_t column, int32_t sx, int32_t sy) const {
        Frame(flags[static_cast<size_t>(sheet)], column, 0, sx, sy);
    }
    // The column that follows the "Chip2" frame counter (pulse and map marks).
    int32_t PulseColumn() const { return chip ? chip->FrameCounter % 3 + 1 : 0; }
    void Label(int32_t sx, int32_t sy, const char* text, int32_t dx = 30) const {
        MarkText(*target, sx + dx, sy + 10, 0xFFFF, text);
    }
};

bool MarkKindIn(uint8_t k, std::initializer_list<uint8_t> kinds) {
    for (uint8_t x : kinds)
        if (x == k) return true;
    return false;
}

bool MarkIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// What a frame of marks reads once, not per cell.
struct MarkFrameState {
    bool siegeMap = false;      // kind 5 on the war maps 9606-9613
    bool warScene = false;
    int32_t ownMap = 0;         // the own avatar's map (kinds 19 and 26)
    int32_t sceneMap = 0;       // the scene's current map (supply points)
    bool developer = false;
    int32_t ownAvatarId = 0;
    int32_t flagStep = 0;       // the controller's flag animation step (kind 26)
    int32_t formationFrame = 0; // the first flag sheet's frame counter
    bool gatesDown = false;     // both gate-fighter slots of map 17340 are empty (-1)
    uint32_t now = 0;           // the game tick (kind 14)
    uint8_t controlMarkMode = 0;  // the control bar's mark mode (kind 14)
};

// The flag field, its two bars and the teams' flag cells of the kind-26 maps.
void DrawTeamFlagMarks(const MarkFrameState& st, const MarkSheets& m, int32_t x, int32_t y,
                       int32_t sx, int32_t sy) {
    if (MarkIn(y, 36, 64) && MarkIn(x, 47, 70)) m.FlagMark(6, 3, sx, sy);
    if ((MarkIn(y, 36, 39) || MarkIn(y, 61, 64)) && MarkIn(x, 56, 61)) m.FlagMark(5, st.flagStep, sx, sy);
    auto listed = [x, y](const std::array<std::array<uint8_t, 6>, 8>& cells) {
        for (const auto& e : cells)
            if ((e[0] != 0 || e[1] != 0) && e[0] == y && e[1] == x) return true;
        return false;
    };
    if (listed(FlagMarks().TeamMarkCells1)) m.FlagMark(4, st.flagStep, sx, sy);
    if (listed(FlagMarks().TeamMarkCells2)) m.FlagMark(3, st.flagStep, sx, sy);
}

// Array arts counted on the cell, kind 4 first. One kind shows its own sheet and
// the next kind is looked at; two arrays of one kind show the fifth sheet and end it.
void DrawArrayArtMarks(const GridCell& c, const MarkFrameState& st, const MarkSheets& m, int32_t sx, int32_t sy) {
    for (int32_t k = 4; k >= 1; --k) {
        const int32_t n = c.FormationCount[static_cast<size_t>(k - 1)];
        if (n > 1) {
            m.FlagMark(5, st.formationFrame, sx, sy);
            return;
        }
        if (n == 1) m.FlagMark(k, st.formationFrame, sx, sy);
    }
}

// The cells the server's event messages marked in the control bar, with the bar's mark
// mode picking the sheet, then the map marks of two kind-14 maps: the first list's marks
// on 1736603, the second list's on 1739700 with the sheet the mark names.
void DrawKind14MapMarks(TJq_Fight& f, const MarkFrameState& st, const MarkSheets& m, int32_t x, int32_t y,
                        int32_t sx, int32_t sy) {
    if (IsControlMarkedCell(f, y, x, st.now)) m.FlagMark(st.controlMarkMode == 2 ? 5 : 1, st.formationFrame, sx, sy);
    if (f.WarMapId == 1736603 && FindFightMapMark(f, 1, x, y) >= 0) {
        m.FlagMark(5, m.PulseColumn(), sx, sy);
        // The creature frame sheets come with these marks (loaded once).
        LoadWarEffectPictures(f);
    } else if (f.WarMapId == 1739700) {
        const int32_t at = FindFightMapMark(f, 2, x, y);
        if (at >= 0) {
            const int32_t sheet = f.Mark(2, at).MarkId;
            if (MarkIn(sheet, 1, 6)) m.FlagMark(sheet, m.PulseColumn(), sx, sy);
        }
    }
}

// Step 6: the labelled special cells of particular battles and maps.
void DrawSpecialCellMarks(const TJq_Fight& f, const MarkFrameState& st, const MarkSheets& m, int32_t x, int32_t y,
                          int32_t sx, int32_t sy) {
    const uint8_t k = f.FightKind;
    if (k == 11) {
        if ((MarkIn(y, 25, 27) || MarkIn(y, 82, 84)) && MarkIn(x, 65, 67)) m.SpecialMark(sx, sy);
        if (x == 66 && (y == 26 || y == 83)) {
            m.EndMark(sx, sy);
            m.Label(sx, sy, "终点");
        }
    } else if (MarkKindIn(k, {23, 24, 31})) {
        if (IsTeleportCell(f.WarMapId, y, x)) m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
    } else if (k == 25) {
        if (IsTeleportCellB(f.WarMapId, y, x)) m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
    } else if (k == 28 || k == 29) {
        if (IsMapSpecialCell(f.WarMapId, y, x, k, 1)) m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
        else if (IsMapSpecialCell(f.WarMapId, y, x, k, 2)) m.EndMark(sx, sy), m.Label(sx, sy, "逃跑");
    } else if (k == 19) {
        const int32_t map = st.ownMap;
        const char* special = nullptr;
        const char* end = nullptr;
        switch (map) {
            case 17001:
                if (y == 19 && MarkIn(x, 43, 69)) special = "传送";
                if (MarkIn(y, 73, 74) && MarkIn(x, 43, 45)) special = "商店";
                break;
            case 17002:
                if ((y == 16 && MarkIn(x, 47, 66)) || (y == 97 && MarkIn(x, 49, 84))) special = "传送";
                break;
            case 17003:
                if (y == 102 && MarkIn(x, 54, 79)) special = "传送";
                break;
            case 17128:
                if (MarkIn(y, 37, 41) && (x == 51 || x == 75)) special = "商店";
                if (y == 27 && MarkIn(x, 59, 63)) end = "休息";
                break;
            case 17129:
                if ((MarkIn(y, 71, 74) && x == 72) || (MarkIn(y, 71, 75) && x == 52)) special = "商店";
                if (y == 88 && MarkIn(x, 54, 58)) end = "休息";
                break;
            case 17339:
                if (MarkIn(y, 78, 82) && MarkIn(x, 43, 44)) special = "商店";
                if (y == 28 && MarkIn(x, 53, 68)) special = "传送";
                break;
            case 17340:
                if (y == 33 && MarkIn(x, 54, 62) && st.gatesDown) special = "传送";
                if (y == 108 && MarkIn(x, 60, 72)) special = "传送";
                break;
            case 17341:
                if (MarkIn(y, 80, 84) && MarkIn(x, 42, 43)) special = "商店";
                if (y == 105 && MarkIn(x, 63, 71)) special = "传送";
                break;
            default: break;
        }
        if (special) m.SpecialMark(sx, sy), m.Label(sx, sy, special);
        if (end) m.EndMark(sx, sy), m.Label(sx, sy, end);
        if ((MarkIn(map, 17128, 17129) || MarkIn(map, 17164, 17172)) && IsSceneTeleportCell(map, y, x))
            m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
    } else if (k == 26) {
        const int32_t map = st.ownMap;
        const bool upper = (y == 21 && MarkIn(x, 37, 70)) || (y == 20 && MarkIn(x, 38, 69));
        const bool lower = (y == 81 && MarkIn(x, 36, 86)) || (y == 80 && MarkIn(x, 36, 87));
        if (map == 17334) {
            if (MarkIn(y, 79, 80) && MarkIn(x, 36, 87)) m.SpecialMark(sx, sy), m.Label(sx, sy, "安全");
            if (upper) m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
            if (y == 81 && MarkIn(x, 36, 86)) m.EndMark(sx, sy), m.Label(sx, sy, "逃跑");
        } else if (map == 17335) {
            if (upper || lower) m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
        } else if (map == 17336) {
            if (lower) m.SpecialMark(sx, sy), m.Label(sx, sy, "传送");
            if ((y == 22 && MarkIn(x, 36, 71)) || (y == 21 && MarkIn(x, 37, 70))) m.SpecialMark(sx, sy), m.Label(sx, sy, "安全");
            if (y == 20 && MarkIn(x, 38, 69)) m.EndMark(sx, sy), m.Label(sx, sy, "逃跑");
        }
    }
}

// Step 7 (kind 19): the large creatures that war skills leave on the field, from the
// war receiver's five effect records. A record's x is its column and its y its row, as
// the war messages that fill it name them; its value is the radius. The two creatures
// with a body (records 1 and 3) show only while their column and row are positive: then
// the body frame covers the cells within the radius and the creature's own sprite stands
// on the record's cell; the other three show their sprite on their cell wherever it is.
void DrawLargeCreatures(Tqo_PlainPic& target, int32_t x, int32_t y, int32_t sx, int32_t sy) {
    struct CreatureRow {
        int32_t kind, sprite, dx;
        bool body;
    };
    static constexpr std::array<CreatureRow, 6> kRows = {{{0, 0, 0, false},
                                                         {60267, 41132, 46, true},
                                                         {60269, 41057, 46, false},
                                                         {60270, 41182, 46, true},
                                                         {60271, 44070, 56, false},
                                                         {60269, 41057, 46, false}}};
    const WarModeState& war = WarMode();
    for (size_t i = 1; i <= 5; ++i) {
        const WarEffectSlot& e = war.WarEffectSlots[i];
        const CreatureRow& row = kRows[i];
        if (e.NpcKind != row.kind) continue;
        if (row.body && (e.X <= 0 || e.Y <= 0)) continue;
        if (row.body && std::abs(y - e.Y) <= e.Value && std::abs(x - e.X) <= e.Value) {
            // The frame sheets of the creature body: frames 0-11, 12-21 and 22-41, each
            // frame a 194 x 410 column ("twelve_" 5, 6 and 7).
            const int32_t frame = war.WarEffectRandom[i == 1 ? 0 : 1];
            const int32_t sheet = frame < 0 || frame > 41 ? 0 : frame <= 11 ? 43 : frame <= 21 ? 44 : 45;
            const int32_t first = sheet == 43 ? 0 : sheet == 44 ? 12 : 22;
            if (sheet != 0)
                if (const Tqo_Mem8bit* pic = EffectPicture(sheet))
                    target.BlitRect(sx - 50, sy - 380, *pic, TRect{(frame - first) * 194, 0, (frame - first + 1) * 194, 410}, 1);
        }
        if (x == e.X && y == e.Y && MainRole())
            MainRole()->DrawNpcSprite(sx + row.dx, sy + 10, nullptr, row.sprite, 1, 5, 1, target, 0, 0, 1, true, 0, 0);
    }
}

// The name of item `id` in yellow, centred above the cell at (sx, sy).
void CursorItemName(Tqo_PlainPic& target, int32_t sx, int32_t sy, uint16_t id) {
    const ByteString name = ItemRecordOfId(id).Name.Str();
    MarkText(target, sx + 48 - 4 * static_cast<int32_t>(name.size()), sy - 15, 0xFFE0, name);
}

}  // namespace

bool IsControlMarkedCell(const TJq_Fight& f, int32_t row, int32_t column, uint32_t now) {
    const Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr) return false;
    const EventCounters& c = bar->Counters;
    // Each list entry is (column, row, flag); an entry marks its cell while the flag is set.
    auto listed = [&](size_t list) {
        for (const auto& e : c.SlotBlocks[list])
            if (e[2] != 0 && e[0] == column && e[1] == row) return true;
        return false;
    };
    switch (f.WarMapId) {
        case 211200: return listed(0);
        case 1713300: return listed(1);
        case 211400:
            // The mode, hold flag and time stamp are the bar's mark game's: its mode byte,
            // its running flag and the stamp it counts its seconds from.
            if (c.VerseShown == 0) return listed(2);
            if (c.VerseShown == 1)
                return listed(2) || ((c.VerseDone != 0 || (now - c.VerseTick) / 1000 <= 11) && listed(3));
            return false;
        default: return false;
    }
}

void DrawCellMarks(TJq_Fight& f, const BattlePictures& pics, Tqo_PlainPic& target) {
    MarkSheets m;
    m.chip = pics.Chip2.get();
    m.chipG = pics.Chip2g.get();
    for (size_t i = 1; i <= 6; ++i) m.flags[i] = pics.StatusPictures[i].get();
    m.target = &target;
    m.kind = f.FightKind;
    const uint8_t k = f.FightKind;
    Human& own = f.S1(0);
    MarkFrameState st;
    st.siegeMap = k == 5 && MarkIn(f.WarMapId, 9606, 9613);
    st.warScene = EventRuleSlot().Get().IsInWarScene();
    if (k == 19 || k == 26) st.ownMap = Context().OwnCharacter().MapId();
    st.sceneMap = Context().Scene().CurrentMapId();
    st.developer = IsDeveloperFighterId(own.FighterId);
    st.ownAvatarId = Context().OwnCharacter().OwnId();
    st.flagStep = FlagMarks().FlagStep;
    st.formationFrame = m.flags[1] ? m.flags[1]->FrameCounter : 0;
    const bool teamFlags = k == 26 && MarkIn(st.ownMap, 17334, 17336);
    st.gatesDown = Jq() != nullptr && Jq()->GateFighters[6] == -1 && Jq()->GateFighters[7] == -1;
    // The war screen holds the move marks back while it is in another mode than 0; without
    // one nothing holds them.
    const bool warMovesShown = k != 19 || WarScreenAllowsMove();
    if (k == 14) {
        st.now = TickNow();
        if (const Tqo_ControlForm* bar = ControlForm()) st.controlMarkMode = bar->Counters.VerseShown;
    }
    const bool idle = own.ActionState == 0 && !own.Fallen;
    const bool attackCommand = MarkKindIn(f.Command.PendingCommand, {2, 3, 4, 5, 6, 17, 19, 20, 27});
    const bool exitInReach = f.CtrlHeld && !MarkKindIn(k, {11, 13, 15, 19, 22, 23, 24, 25, 26, 28, 31});
    const bool exitOnMove = !MarkKindIn(k, {11, 13, 15, 19, 23, 24, 25, 26, 28, 31});
    const bool supply = st.sceneMap == 1750 || st.sceneMap == 1751;
    const int32_t last = std::min<int32_t>(f.GridSize, TJq_Fight::kGridMax);
    const int32_t viewX = f.ViewX, viewY = f.ViewY;
    for (int32_t y = 0; y <= last; ++y) {
        // Every passable cell of the grid gets its screen point and on-screen flag each
        // frame, though only a few hundred of the 63,001 are drawn,: the rows are walked
        // through their storage (both grids keep a row's columns side by side), so the
        // sweep costs a few loads a cell.
        const CellFlagWord* flagRow = &f.Flags(0, y);
        GridCell* cellRow = &f.Cell(0, y);
        for (int32_t x = 0; x <= last; ++x) {
            const CellFlagWord& w = flagRow[x];
            if (!w.Passable) continue;
            GridCell& c = cellRow[x];
            int32_t sx = 0, sy = 0;
            if (__builtin_add_overflow(c.BaseX, viewX, &sx)) throw IntOverflowError();
            c.ScreenX = sx;
            if (__builtin_add_overflow(c.BaseY, viewY, &sy)) throw IntOverflowError();
            c.ScreenY = sy;
            // The bounds of UpdateCellOnScreen.
            c.OnScreen = sx >= -96 && sx <= 899 && sy >= -32 && sy <= 699 ? 1 : 0;
            if (c.OnScreen == 0) continue;
            if (own.FaceCode < 14902 || own.FaceCode > 14910) own.ComboMode = 0;
            if (f.CtrlHeld) m.GridMark(sx, sy);
            const bool area = idle && attackCommand && c.AreaMark && own.ComboMode == 0;
            if (area) {
                m.AreaMark(sx, sy);
                if (own.CharId == st.ownAvatarId && f.CommandItemId != 0 && ItemPictureDB())
                    ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, sx + 29, sy, static_cast<uint16_t>(f.CommandItemId), false);
            }
            if (!area && idle && own.ComboMode == 0 && (c.AttackMark || c.AreaMark) && f.ContinuousAction == 0 &&
                !(st.siegeMap && IsSiegeClosedCell(f.WarMapId, y, x)))
                m.RangeMark(sx, sy);
            DrawSpecialCellMarks(f, st, m, x, y, sx, sy);
            if (k == 19) DrawLargeCreatures(target, x, y, sx, sy);
            if (teamFlags) DrawTeamFlagMarks(st, m, x, y, sx, sy);
            if (k == 15 && y >= 90) {
                m.EndMark(sx, sy);
                if (y == 93) m.Frame(m.chip, 9, 0, sx - 1, sy);
            }
            if (MarkKindIn(k, {23, 24, 31}) && IsEscapeCell(f.WarMapId, y, x)) m.Frame(m.chip, 9, 0, sx - 1, sy);
            if (exitInReach && w.ExitCell == 1 && c.OccupancyTotal < own.MoveRange) m.ExitMark(sx, sy);
            if (c.MoveMark && !area && !own.Fallen) {
                if (exitOnMove && w.ExitCell == 1) m.ExitMark(sx, sy);
                if (st.siegeMap) {
                    if (!IsSiegeClosedCell(f.WarMapId, y, x)) m.MoveMark(sx, sy);
                } else if (!st.warScene || (own.WarTurnReady && warMovesShown)) {
                    m.MoveMark(sx, sy);
                }
            }
            if (c.PulseMark) m.Frame(m.chip, m.chip ? m.chip->FrameCounter % 3 + 1 : 0, 0, sx, sy);
            if (w.ExitCell == 1 && own.ActionState == 0 && x == own.CellX && y == own.CellY && k != 13) m.ExitMark(sx, sy);
            if (st.developer)
                MarkText(target, sx + 20, sy + 10, 0xFFFF, std::to_string(y) + "," + std::to_string(x));
            if (k == 13) {
                if (MarkIn(f.WarMapId, 9601, 9605)) {
                    if (MarkIn(x, 61, 70) && ((own.Camp == 1 && y == 85) || (own.Camp == 2 && y == 27))) m.ExitMark(sx, sy);
                } else if ((x == 20 && y == 26) || (x == 32 && y == 27)) {
                    m.ExitMark(sx, sy);
                }
            }
            if (supply && ((x == 67 && y == 38) || (x == 54 && y == 70) || (x == 113 && y == 117))) {
                m.EndMark(sx, sy);
                m.Label(sx, sy, "补给点", 20);
            }
            DrawArrayArtMarks(c, st, m, sx, sy);
            if (k == 14) DrawKind14MapMarks(f, st, m, x, y, sx, sy);
        }
    }
}

void DrawCellCursor(TJq_Fight& f, const BattlePictures& pics, Tqo_PlainPic& target) {
    TMyImage* chip = pics.Chip2.get();
    const int32_t x = f.SelectedCellX, y = f.SelectedCellY;
    const GridCell& c = f.Cell(x, y);
    const int32_t sx = c.ScreenX, sy = c.ScreenY;
    const Human& own = f.S1(0);
    if (f.MoveOrdered) {
        if (x == own.CellX && y == own.CellY && chip)
            chip->DrawFrame(target, f.FightKind, 0, f.MoveOrdered + 4, 0, 49, 96, 33, sx, sy, 1, 0);
        return;
    }
    if (f.Flags(x, y).Passable && f.Command.ButtonDragging == 0 && chip)
        chip->DrawFrame(target, f.FightKind, 0, 5, 0, 0, 96, 38, sx, sy, 1, 0);
    if (c.ObjectId != 0 && c.OnScreen) CursorItemName(target, sx, sy, c.ObjectId);
    // Map 1736603 names the item a mark of the second list stands for.
    if (f.FightKind == 14 && f.WarMapId == 1736603 && c.OnScreen) {
        const int32_t at = FindFightMapMark(f, 2, x, y);
        if (at >= 0) CursorItemName(target, sx, sy, static_cast<uint16_t>(f.Mark(2, at).MarkId));
    }
}

}  // namespace qc
