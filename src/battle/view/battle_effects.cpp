#include "battle/view/battle_effects.h"

#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "battle/record/fight_effects.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/figure_calls.h"
#include "battle/view/fight_overlays.h"
#include "battle/war/war_state.h"
#include "core/holy_beast_link.h"
#include "engine/picture/plain_pic.h"
#include "engine/sprite/mainrole.h"
#include "world/special_gear.h"

namespace qc {

namespace {

bool BeIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// A marker sprite: an NPC sprite without shadow, reported like the fighters' figures
// (display index -1).
void BeSprite(Tqo_PlainPic& target, int32_t sprite, int32_t x, int32_t y, int32_t action = 1, int32_t facing = 0,
              int32_t frame = 3) {
    if (FigureObserver())
        FigureObserver()(FigureCall{FigureCall::Kind::Npc, -1, sprite, x, y, 0, frame, facing, action, 0, false});
    // The composer is made at start-up; without it its palette failed to load (logged then).
    if (!MainRole()) return;
    MainRole()->DrawNpcSprite(x, y, nullptr, sprite, action, facing, frame, target, 0, 0, 1, false, 0, 0);
}

// The presence word of a cell: any of its bytes set (false outside the grid).
bool BeCellExists(TJq_Fight& f, int32_t column, int32_t row) {
    if (!BeIn(column, 0, TJq_Fight::kGridMax) || !BeIn(row, 0, TJq_Fight::kGridMax)) return false;
    const CellFlagWord& w = f.Flags(column, row);
    return w.Passable || w.StartSide || w.ExitCell || w.StepCost;
}

// The presence word is exactly 1: a plain passable cell.
bool BeCellPlain(TJq_Fight& f, int32_t column, int32_t row) {
    const CellFlagWord& w = f.Flags(column, row);
    return w.Passable == 1 && !w.StartSide && !w.ExitCell && !w.StepCost;
}

// Recomputes and stores the cell's screen point; whether it lies on screen.
bool BeCellPoint(TJq_Fight& f, int32_t column, int32_t row, int32_t& x, int32_t& y) {
    GridCell& c = f.Cell(column, row);
    x = CheckedAdd(c.BaseX, f.ViewX);
    y = CheckedAdd(c.BaseY, f.ViewY);
    c.ScreenX = x;
    c.ScreenY = y;
    return UpdateCellOnScreen(f, row, column);
}

struct BeCell {
    uint8_t column, row;
};
struct BeMarkerList {
    int32_t sprite;
    const BeCell* cells;
    size_t count;
};

// Kind 13, maps 9601..9603.
constexpr BeCell kBeKind13A[] = {{52, 73}, {57, 75}, {54, 62}, {57, 67}, {55, 68}, {54, 30}, {51, 30}, {54, 36},
                                 {55, 39}, {52, 40}, {51, 73}, {77, 36}, {72, 33}, {69, 26}, {66, 20}, {72, 58},
                                 {78, 33}, {76, 41}, {80, 43}, {57, 51}, {54, 51}, {58, 58}, {49, 53}, {49, 48},
                                 {51, 43}, {45, 83}, {48, 88}, {55, 88}, {72, 85}, {69, 90}, {83, 59}, {83, 51},
                                 {51, 20}, {83, 71}};
constexpr BeCell kBeKind13B[] = {{57, 27}, {58, 48}};
constexpr BeCell kBeKind13C[] = {{84, 75}, {82, 75}, {84, 77}};
constexpr BeMarkerList kBeKind13[] = {{41133, kBeKind13A, std::size(kBeKind13A)},
                                      {41128, kBeKind13B, std::size(kBeKind13B)},
                                      {41130, kBeKind13C, std::size(kBeKind13C)}};
// Kind 14, map 1713400.
constexpr BeCell kBeKind14A[] = {{53, 24}, {57, 23}, {75, 46}, {66, 51}, {50, 60}, {53, 81}, {71, 83},
                                 {78, 88}, {68, 63}, {72, 53}, {66, 40}, {62, 30}, {76, 30}, {54, 39}};
constexpr BeCell kBeKind14B[] = {{49, 27}, {64, 38}, {65, 48}, {66, 78}};
constexpr BeCell kBeKind14C[] = {{63, 81}, {51, 84}, {51, 53}, {51, 67}, {61, 27}};
constexpr BeMarkerList kBeKind14[] = {{41133, kBeKind14A, std::size(kBeKind14A)},
                                      {41145, kBeKind14B, std::size(kBeKind14B)},
                                      {41146, kBeKind14C, std::size(kBeKind14C)}};
// Kind 20.
constexpr BeCell kBeKind20A[] = {{70, 32}, {55, 31}, {52, 58}, {62, 75}, {76, 65}, {55, 28}, {68, 77},
                                 {72, 66}, {54, 46}, {56, 43}, {54, 80}, {53, 82}, {74, 80}, {74, 74},
                                 {80, 55}, {80, 53}, {80, 51}, {80, 49}, {54, 43}, {54, 49}};
constexpr BeCell kBeKind20B[] = {{55, 77}, {60, 29}};
constexpr BeCell kBeKind20C[] = {{51, 33}, {65, 42}, {66, 42}, {53, 53}, {60, 79}, {49, 65}, {50, 65}, {51, 65}};
constexpr BeCell kBeKind20D[] = {{63, 61}, {64, 61}, {65, 61}, {66, 61}, {67, 61}};
constexpr BeCell kBeKind20E[] = {{73, 90}};
constexpr BeMarkerList kBeKind20[] = {{41133, kBeKind20A, std::size(kBeKind20A)},
                                      {41087, kBeKind20B, std::size(kBeKind20B)},
                                      {41129, kBeKind20C, std::size(kBeKind20C)},
                                      {41130, kBeKind20D, std::size(kBeKind20D)},
                                      {41131, kBeKind20E, std::size(kBeKind20E)}};

// Where several lists name a cell, the later list wins.
template <size_t N>
int32_t BeLookUp(const BeMarkerList (&lists)[N], int32_t column, int32_t row) {
    int32_t sprite = 0;
    for (const BeMarkerList& l : lists)
        for (size_t i = 0; i < l.count; ++i)
            if (l.cells[i].column == column && l.cells[i].row == row) sprite = l.sprite;
    return sprite;
}

constexpr int32_t kBeKind15Columns[] = {46, 52, 58, 64, 70, 76, 82};

// A snake picture: frame `frame` of its column of 144-pixel-wide frames, colour-keyed.
void BeSnakeFrame(Tqo_PlainPic& target, int32_t slot, int32_t frame, int32_t height, int32_t x, int32_t y) {
    const Tqo_Mem8bit* pic = EffectPicture(slot);
    if (!pic || pic->Width() <= 0) return;
    target.BlitRect(x, y, *pic, TRect{0, frame * height, 144, (frame + 1) * height}, 1);
}

}  // namespace

void StepFightEffects(const TJq_Fight& f, uint32_t now) {
    FightEffectSlots& s = FightEffects();
    auto& c = s.Counters;
    if (s.SnakeRunning) ++c[kSnakeStepSlot];
    if (now - s.LastBeat >= 200) {
        s.LastBeat = now;
        if (s.SnakeRunning) {
            c[kSnakeFrameSlot] = c[kSnakeFrameSlot] >= 3 ? 0 : c[kSnakeFrameSlot] + 1;
            ++c[kSnakeStepSlot];
        }
        if (f.FightKind == 19) c[kWarOverlayFrameSlot] = c[kWarOverlayFrameSlot] >= 23 ? 0 : c[kWarOverlayFrameSlot] + 1;
    }
    for (int32_t slot : {kWarFlashSlot, kWarOwnFlashSlot})
        if (c[static_cast<size_t>(slot)] > 0)
            c[static_cast<size_t>(slot)] = c[static_cast<size_t>(slot)] >= 19 ? 0 : c[static_cast<size_t>(slot)] + 1;
    if (c[kWarBurstSlot] > 0) c[kWarBurstSlot] = c[kWarBurstSlot] >= 19 ? 1 : c[kWarBurstSlot] + 1;
    if (c[kTwelveNineStepSlot] > 0 && f.FightKind == 21)
        c[kTwelveNineStepSlot] = c[kTwelveNineStepSlot] >= 39 ? 0 : c[kTwelveNineStepSlot] + 1;
}

int32_t FightCellMarkerPicture(uint8_t kind, int32_t column, int32_t map, int32_t row, int32_t ownMap) {
    switch (kind) {
        case 13: return BeIn(map, 9601, 9603) ? BeLookUp(kBeKind13, column, row) : 0;
        case 14: return map == 1713400 ? BeLookUp(kBeKind14, column, row) : 0;
        case 19:
            if (ownMap == 17128 && column == 76 && BeIn(row, 37, 41)) return 10763;
            if (ownMap == 17129 && column == 73 && BeIn(row, 70, 74)) return 10763;
            return 0;
        case 20: return BeLookUp(kBeKind20, column, row);
        default: return 0;
    }
}

void DrawWarGateMarkers(TJq_Fight& f, Tqo_PlainPic& target) {
    if (f.FightKind != 19) return;
    const int32_t ownMap = WarOwnMap();
    int32_t column = 0, first = 0, last = -1;
    if (ownMap == 17128) column = 50, first = 38, last = 41;
    else if (ownMap == 17129) column = 51, first = 70, last = 74;
    for (int32_t row = first; row <= last; ++row) {
        if (column > f.GridSize || row > f.GridSize || !BeCellExists(f, column, row)) continue;
        int32_t x = 0, y = 0;
        if (BeCellPoint(f, column, row, x, y)) BeSprite(target, 10762, x + 40, y + 24);
    }
}

void DrawFightExplosions(TJq_Fight& f, Tqo_PlainPic& target) {
    for (int32_t row = 0; row <= f.GridSize; ++row)
        for (int32_t column = 0; column <= f.GridSize; ++column) {
            FightExplosion& e = ExplosionAt(column, row);
            if (!e.Active) continue;
            if (e.Age > 100) {
                e.Active = 0;
                e.Age = 0;
                continue;
            }
            ++e.Age;
            DrawExplosionCross(f, target, e.Kind, row, column);
        }
}

void DrawExplosionCross(TJq_Fight& f, Tqo_PlainPic& target, uint8_t kind, int32_t row, int32_t column) {
    int32_t d = 0;
    switch (kind) {
        case 5: d = 7; break;
        case 6: d = 8; break;
        case 7:
        case 9: d = 4; break;
        default: return;
    }
    // Cells off the grid (below 0) are skipped like those at 151 and beyond.
    auto draw = [&](int32_t c, int32_t r) {
        if (c < 0 || r < 0 || r >= 90 || !BeCellExists(f, c, r) || !BeCellPlain(f, c, r)) return;
        int32_t x = 0, y = 0;
        if (BeCellPoint(f, c, r, x, y)) BeSprite(target, 42007, x + 50, y + 50);
    };
    for (int32_t r = row - d; r <= row + d; ++r)
        if (r < 151) draw(column, r);
    for (int32_t c = column - d; c <= column + d; ++c)
        if (c < 151) draw(c, row);
    if (kind != 6) return;
    // The diamond off the cross, quadrant by quadrant: up-left, down-right, down-left, up-right.
    static constexpr int32_t kQuadrants[4][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    for (const auto& q : kQuadrants)
        for (int32_t a = 1; a <= 8; ++a)
            for (int32_t b = 1; a + b <= 8; ++b) {
                const int32_t r = row + q[0] * a, c = column + q[1] * b;
                if (r < 151 && c < 151) draw(c, r);
            }
}

void DrawFightCellMarkers(TJq_Fight& f, Tqo_PlainPic& target) {
    const uint8_t k = f.FightKind;
    // Only the kinds with markers walk the grid.
    if (k == 13 || k == 14 || k == 15 || k == 19 || k == 20) {
        const int32_t ownMap = k == 19 ? WarOwnMap() : 0;
        for (int32_t row = 0; row <= f.GridSize; ++row)
            for (int32_t column = 0; column <= f.GridSize; ++column) {
                if (!BeCellExists(f, column, row)) continue;
                int32_t x = 0, y = 0;
                if (!BeCellPoint(f, column, row, x, y)) continue;
                if (k == 15) {
                    if (row != 89) continue;
                    for (int32_t c : kBeKind15Columns)
                        if (c == column) BeSprite(target, 41131, x + 40, y + 15);
                    continue;
                }
                const int32_t sprite = FightCellMarkerPicture(k, column, f.WarMapId, row, ownMap);
                if (sprite != 0) BeSprite(target, sprite, x + 40, y + (k == 19 ? 24 : 15));
            }
    }
    const FightEffectSlots& s = FightEffects();
    int32_t tally = 0, y = -1;
    if (k == 13 && BeIn(f.WarMapId, 9601, 9603)) tally = s.KillTally, y = 40;
    else if (k == 15) tally = s.BombTally, y = 40;
    else if (k == 26) tally = s.MaskTally, y = 50;
    if (y >= 0) DrawFightLabel(target, 1, 60, y, 0xFFE0, "『 累计人斩值 』:" + std::to_string(tally));
    DrawSnakeAnimation(target);
}

void DrawSnakeAnimation(Tqo_PlainPic& target) {
    FightEffectSlots& s = FightEffects();
    if (!s.SnakeRunning) return;
    const int32_t step = s.Counters[kSnakeStepSlot], frame = s.Counters[kSnakeFrameSlot];
    const int32_t y = 7 * step;
    struct Place {
        int32_t slot, height, x, dy;
    };
    static constexpr Place kPlaces[] = {{1, 144, 180, 0},  {1, 144, 550, -90}, {1, 144, 10, -130}, {2, 96, 280, 0},
                                        {2, 96, 20, 30},   {2, 96, 610, -10},  {2, 96, 440, -120}, {3, 96, 410, 0},
                                        {3, 96, 160, -50}, {3, 96, 680, -50},  {4, 96, 520, 0},    {4, 96, 80, -40}};
    for (const Place& p : kPlaces) BeSnakeFrame(target, p.slot, frame, p.height, p.x, y + p.dy);
    BeSprite(target, 10614, 410, y + 70, 1, 4, 2);
    if (step >= 41) StopSnakeAnimation();
}

namespace {

// Frame `frame` of a row of `w` x `h` frames.
TRect BeFrame(int32_t frame, int32_t w, int32_t h) { return TRect{w * frame, 0, w * (frame + 1), h}; }

bool BeAnyOf(uint16_t id, std::initializer_list<uint16_t> ids) {
    for (uint16_t i : ids)
        if (i == id) return true;
    return false;
}

}  // namespace

void DrawWarModeFighter(Tqo_PlainPic& target, const WarFighterPoint& p, int32_t ownMap, const WarFigureDraw& figure) {
    const WarPlayer* player = FindWarPlayer(p.FighterId);
    const int32_t overlayFrame = EffectCounter(kWarOverlayFrameSlot);
    bool plain = true, aura = false;
    auto overlay = [&](int32_t slot) {
        if (const Tqo_Mem8bit* pic = EffectPicture(slot))
            target.BlitRectAdditive(p.X - 150, p.Y - 190, *pic, BeFrame(overlayFrame, 290, 290), 1);
    };
    if (player)
        for (size_t i = 1; i <= 12; ++i) {
            const WarEffectEntry& e = player->Effects[i];
            if (e.Kind() == 0) continue;
            const uint16_t id = e.EffectId();
            if (BeAnyOf(id, {4082, 4102, 4111, 4213, 4228})) overlay(28);
            else if (BeAnyOf(id, {4087, 4104})) overlay(29);
            else if (BeAnyOf(id, {4121, 4123})) overlay(27);
            else if (id == 4110 || id == 4126) {
                figure(id == 4110 ? 10686 : 10681, 0);
                plain = false;
            } else if (id == 4167 || id == 4222) {
                plain = false;
            } else if (BeAnyOf(id, {4153, 4159, 4164, 4171, 4176, 4177, 4192, 4201, 4220, 4221, 4245})) {
                aura = true;
            }
        }
    const bool allowed = plain;
    if (BeIn(ownMap, 17011, 17090)) {
        if (allowed) figure(0, p.Style);
    } else if (allowed) {
        figure(0, 0);
        if (aura)
            if (const Tqo_Mem8bit* pic = EffectPicture(48)) target.BlitAdditive(p.X - 162, p.Y - 240, *pic, 1);
    } else if (p.Own) {
        figure(0, 10);
        DrawFightLabel(target, 1, p.X - 20, p.Y - 35, 0x001F, "隐身中");
    }
    const int32_t flash = EffectCounter(kWarFlashSlot), burst = EffectCounter(kWarBurstSlot),
                  ownFlash = EffectCounter(kWarOwnFlashSlot);
    if (flash > 0)
        if (const Tqo_Mem8bit* pic = EffectPicture(46)) target.BlitRect(0, 0, *pic, BeFrame(flash - 1, 640, 480), 1);
    if (burst > 0)
        if (const Tqo_Mem8bit* pic = EffectPicture(38))
            target.BlitRectAdditive(210, 50, *pic, BeFrame(burst - 1, 500, 400), 1);
    if (ownFlash > 0 && p.Own)
        if (const Tqo_Mem8bit* pic = EffectPicture(47))
            target.BlitRectAdditive(p.X - 130, p.Y - 330, *pic, BeFrame(ownFlash - 1, 250, 390), 1);
}

bool IsListedEquipment(uint16_t first, uint16_t second, uint16_t third) {
    return IsGlowGear(first) || IsGlowGear(second) || IsGlowGear(third);
}

void AdjustBuildingSpriteOffset(int32_t kind, int32_t& x, int32_t& y) {
    // The three offset rows by level 1..5: the small buildings, the middle ones and the
    // great ones.
    struct Offset {
        int32_t dx, dy;
    };
    static constexpr Offset kSmall[5] = {{60, 20}, {60, 20}, {60, 20}, {60, 20}, {60, 20}};
    static constexpr Offset kMiddle[5] = {{40, 50}, {40, 50}, {20, 50}, {20, 50}, {20, 50}};
    static constexpr Offset kGreat[5] = {{20, 70}, {50, 70}, {50, 60}, {60, 60}, {80, 40}};
    struct Building {
        int32_t kind, record;
        const Offset* offsets;
    };
    static constexpr Building kBuildings[] = {{44003, 1, kSmall},  {44004, 2, kSmall},  {44005, 3, kMiddle},
                                              {44007, 4, kGreat},  {44006, 5, kSmall},  {41391, 6, kSmall},
                                              {41392, 7, kMiddle}, {41393, 8, kGreat}};
    for (const Building& b : kBuildings) {
        if (b.kind != kind) continue;
        const int32_t level = HolyBeastRecords().Get().Hall(b.record).Level;
        if (level < 1 || level > 5) return;
        x += b.offsets[level - 1].dx;
        y += b.offsets[level - 1].dy;
        return;
    }
}

}  // namespace qc
