/*
 * Turns the fight's command state into pictures and text. DrawBattleCommands is the entry for a
 * tick: it may reopen the bar, then calls both painters, of which at most one draws, because the
 * bar needs MenuLevel 1 and the list MenuLevel 2. HoverButton has two roles: in the bar it is the
 * button under the mouse, in the list the button whose entries are open. Drawing also writes
 * state: the bar keeps the hover timers, the gauge its caption and blink, the list its hovered row
 * and shift.
 */
#include "battle/view/command_bar_draw.h"

#include <array>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/command_bar.h"
#include "battle/move/move_messages.h"
#include "battle/rules/fight_command.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/fight_overlays.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "text/locale_flag.h"
#include "ui/qo_element.h"
#include "windows/qo_commandform.h"

namespace qc {
namespace {

bool CdIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// An image that is not loaded becomes index -1 instead of a null access.
int32_t CdIndex(const std::unique_ptr<TMyImage>& p) { return p ? p->PictureIndex : -1; }

// `x`, `y` is the place on the screen; `l`, `t`, `r`, `b` bound the part cut from the picture.
void CdRect(const std::unique_ptr<TMyImage>& p, int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    DrawMenuPictureRect(CdIndex(p), x, y, platform::Rect{l, t, r, b}, true);
}

// A 50 x 48 frame of a button sheet: row 1 normal, row 2 hovered, each sheet with its own
// origin per state.
void CdFrame(const std::unique_ptr<TMyImage>& p, int32_t originX, int32_t originY, int32_t row, int32_t x, int32_t y) {
    const int32_t top = originY + 48 * row;
    CdRect(p, x, y, originX, top, originX + 50, top + 48);
}

// The switch handles buttons with a sheet of their own and leaves by return; the groups 22-25 and
// 30-33 follow, and what remains falls through to the main sheet. A button whose condition fails
// (27, 22-25, 30-33) draws nothing, but the caller still runs its hover timer and caption.
void CdButton(TJq_Fight& f, const BattlePictures& pics, int32_t n, bool hovered) {
    const TableStructure& b = f.Button(n);
    const bool simplified = IsSimplifiedChinese(false);
    const int32_t row = hovered ? 2 : 1;
    const int32_t lower = hovered ? 1 : 0;  // the origin of the sheets whose hovered frames sit one lower
    switch (n) {
        // 240 and 336 are the regular columns (n - 1) * 48 of buttons 6 and 8; only their
        // simplified frames lie elsewhere on the sheet.
        case 6: CdFrame(pics.Table2, simplified ? 720 : 240, 0, row, b.X, b.Y); return;
        case 8: CdFrame(pics.Table2, simplified ? 672 : 336, 0, row, b.X, b.Y); return;
        case 15: CdFrame(pics.Table4, simplified ? 48 : 0, lower, row, b.X, b.Y); return;
        case 16: CdFrame(pics.Table4, simplified ? 144 : 96, lower, row, b.X, b.Y); return;
        case 17: CdFrame(pics.Table7, simplified ? 48 : 0, lower, row, b.X, b.Y); return;
        case 18: CdFrame(pics.Table7, simplified ? 144 : 96, lower, row, b.X, b.Y); return;
        case 19: CdFrame(pics.Table7, simplified ? 240 : 192, lower, row, b.X, b.Y); return;
        case 20: CdFrame(pics.Table8, simplified ? 48 : 0, lower, row, b.X, b.Y); return;
        case 21: CdFrame(pics.Table9, simplified ? 48 : 0, lower, row, b.X, b.Y); return;
        case 27:
            if (HasUltimateArt(f)) CdFrame(pics.Table10, simplified ? 48 : 0, lower, row, b.X, b.Y);
            return;
        // DrawCommandBar paints button 28 itself from KBut28; 29 has no picture.
        case 28: case 29: return;
        case 34: {
            // The command panel's attack mode (0-2); another value draws no row.
            const int32_t m = CommandForm() ? CommandForm()->AttackMode : 0;
            if (m > 2) return;
            // Modes are stacked 33 pixels apart with the hovered half on the right: mode 2 hovered
            // cuts x 82 to 164, y 66 to 99.
            CdRect(pics.StatusPictures[23], b.X, b.Y, hovered ? 82 : 0, 33 * m, hovered ? 164 : 82, 33 * m + 33);
            return;
        }
        default: break;
    }
    if (CdIn(n, 22, 25)) {
        if (IsSectArtAvailable())
            CdRect(pics.LifeBtn1, b.X, b.Y, (n - 22) * 40, 40 * row, (n - 21) * 40, 40 * row + 40);
        return;
    }
    if (CdIn(n, 30, 33)) {
        // Buttons 30 to 33 stand for weapon moves 1 to 4.
        if (CanUseWeaponMove(f, n - 29))
            CdRect(pics.Table30s, b.X, b.Y, (n - 30) * 44, 48 * row, (n - 29) * 44, 48 * row + 48);
        return;
    }
    // 1-5, 7, 9-14 and 26: the main sheet, one column per button.
    CdFrame(pics.Table2, (n - 1) * 48, 0, row, b.X, b.Y);
}

// Centres the caption roughly by moving it 2 pixels left per byte: 8 bytes start at X - 1. Buttons
// 22-25 and 28 carry it above the picture, 26 inside the gauge's area, the others below.
void CdCaption(const TableStructure& b, int32_t n) {
    const int32_t l = static_cast<int32_t>(b.Caption.size());
    if (CdIn(n, 22, 25) || n == 28)
        DrawSizedText(0, b.X + 15 - 2 * l, b.Y - 15, 0, 0xFFFF, 0x0540, 100, 15, b.Caption, false);
    else if (n == 26)
        DrawSizedText(0, b.X + 40 - 2 * l, b.Y + 30, 0, 0x0000, 0xFFE0, 220, 15, b.Caption, false);
    else
        DrawSizedText(0, b.X + 15 - 2 * l, b.Y + 48, 0, 0x0000, 0xFFE0, 100, 15, b.Caption, false);
}

}  // namespace

OwnKillList OwnKills() { return EventRuleSlot().Get().KillList(); }

// The caption is rewritten here on each call, before CdCaption can show it in the same pass.
void DrawSectGauge(TJq_Fight& f, const BattlePictures& pics) {
    TableStructure& b = f.Button(26);
    DrawMenuPicture(CdIndex(pics.Life05), b.X, b.Y, true);
    const int32_t points = f.S1(0).SectPoints;
    b.Caption = CutGbk("门技点数Max:" + std::to_string(points) + "/50", 20);
    // At 50 the two full pictures take turns by Blink, and the return keeps the partial bar from
    // being painted over them.
    if (points == 50) {
        f.LapTimer.MarkLap();
        if (f.LapTimer.HasElapsed(100)) f.LapTimer.Blink = f.LapTimer.Blink ? 0 : 1;
        DrawMenuPicture(CdIndex(f.LapTimer.Blink ? pics.Life06 : pics.Life07), b.X + 12, b.Y + 6, true);
        return;
    }
    CdRect(pics.Life06, b.X + 12, b.Y + 6, 0, 0, SectGaugeWidth(points), 26);
}

void DrawKillPanelTexts(const TableStructure& b, const OwnKillList& kills) {
    DrawBattleText(2, b.X + 50, b.Y + 30, "玩家名称:", 150, 0xFC00);
    DrawBattleText(2, b.X + 140, b.Y + 30, "人斩:", 150, 0xFC00);
    int32_t k = 0;
    // Entry 0 is skipped. `k` counts only the named entries, so gaps close up: if just 1 and 3
    // have names, they stand at +60 and +80.
    for (size_t i = 1; i < kills.Entries.size(); ++i) {
        const OwnKillList::Entry& e = kills.Entries[i];
        if (e.Name.empty()) continue;
        DrawBattleText(2, b.X + 10, b.Y + 60 + 20 * k, e.Name, 150, 0x0015);
        DrawBattleText(2, b.X + 153, b.Y + 60 + 20 * k, std::to_string(e.Kills), 150, 0xF800);
        ++k;
    }
    DrawBattleText(2, b.X + 40, b.Y + 236, "战利金:" + std::to_string(kills.LootMoney) + "金", 150, 0xF800);
}

// Rounding comes before the cast, which would cut 16.8 (3 points) down to 16 instead of giving 17.
int32_t SectGaugeWidth(int32_t points) { return static_cast<int32_t>(std::nearbyint(points * 5.6)); }

// Rows count from 1. The blanks are part of the label and count in the size by which
// DrawCommandList centres it. The cancel row of button 17 moves with the list's length: row 7 in
// the regular list, row 9 in the long one.
ByteString FixedListLabel(int32_t button, int32_t row, bool longList) {
    static const std::array<const char*, 6> kInternal = {"   内力逼毒   ", "   内力冲穴   ", "    传内力    ",
                                                         "   内力攻击   ", "   吸取内力   ", "   化去内力   "};
    static const std::array<const char*, 10> kTactics = {"   主动攻击   ", "   弱点攻击   ", "   台柱攻击   ",
                                                         "   回避攻击   ", "   完全防御   ", "   保护雇主   ",
                                                         "   退后防御   ", "   走为上策   ", "   玩家控制   ",
                                                         "     取消     "};
    if (button == 21) return CdIn(row, 1, 10) ? ByteString(kTactics[static_cast<size_t>(row - 1)]) : ByteString();
    if (button != 17) return {};
    if (CdIn(row, 1, 6)) return kInternal[static_cast<size_t>(row - 1)];
    if (!longList) return row == 7 ? ByteString("     取消     ") : ByteString();
    if (row == 7) return "   菩提结界   ";
    if (row == 8) return "   大地之力   ";
    if (row == 9) return "     取消     ";
    return {};
}

void DrawBattleCommands(TJq_Fight& f, const BattlePictures& pictures) {
    // In a war scene the bar waits, unopened and undrawn, for the server's next turn.
    if (InWarSceneNow() && f.S1(0).WarTurnReady == 0) return;
    // A single-use request: the flag is cleared once the bar opens. This runs before the painters,
    // so the reopened bar shows in the same tick.
    if (f.ReopenBarWhenReady && IsLocalFighterReady(f)) {
        f.CtrlHeld = 0;
        f.Command.CommandEntryState = 1;
        f.Command.MenuLevel = 1;
        f.ReopenBarWhenReady = 0;
    }
    DrawCommandBar(f, pictures);
    DrawCommandList(f, pictures);
}

void DrawCommandBar(TJq_Fight& f, const BattlePictures& pics) {
    const FightCommandState& c = f.Command;
    if (f.FightKind == 19 || !c.CommandEntryState || c.MenuLevel != 1 || f.ContinuousAction != 0 || c.RepeatPending != 0 ||
        f.S1(0).Status[10] != 0)
        return;
    const int32_t h = c.HoverButton;
    const bool kills = IsKillCountMap(), sect = IsSectArtAvailable();
    for (int32_t n = 1; n <= 34; ++n) {
        TableStructure& b = f.Button(n);
        if (!b.Present) continue;
        // Runs before each present button, so the kill panel and the gauge lie under the button
        // drawn next and over earlier ones where they overlap. With no button present, neither
        // appears.
        if (kills) {
            const TableStructure& k = f.Button(28);
            if (f.KillPanelShown) DrawMenuPicture(CdIndex(pics.Cwugon29), k.X, k.Y + 20, true);
            DrawMenuPicture(CdIndex(pics.KBut28), k.X, k.Y, true);
        }
        if (sect) DrawSectGauge(f, pics);
        const bool hovered = n == h;
        if (hovered) {
            // The timer is reset only when the hover begins. Resetting it on every draw would keep
            // it from ever passing 500 ms.
            if (!b.HoverTimerStarted) {
                if (b.HoverTimer) b.HoverTimer->Reset();
                b.HoverTimerStarted = 1;
            }
        }
        CdButton(f, pics, n, hovered);
        // Leaving the button clears the mark, so the next visit waits the full time again.
        if (!hovered) b.HoverTimerStarted = 0;
        if (hovered && b.HoverTimer && b.HoverTimer->ElapsedMs() > 500 && !c.ButtonDragging) CdCaption(b, n);
    }
    // Drawn after the loop, since the panel picture is repainted inside it and would cover the
    // texts.
    if (kills && f.KillPanelShown) DrawKillPanelTexts(f.Button(28), OwnKills());
}

void DrawCommandList(TJq_Fight& f, const BattlePictures& pics) {
    FightCommandState& c = f.Command;
    if (!c.CommandEntryState || c.MenuLevel != 2 || f.ContinuousAction != 0 || c.RepeatPending != 0) return;
    c.HoverRow = static_cast<uint8_t>(HoveredListRow(f));
    const int32_t d = c.HoverButton;
    if (d < 1 || d > 34) return;
    const TableStructure& b = f.Button(d);
    // The shift is refreshed before the list's corner is built from it, so the list follows a
    // button that was moved.
    ListShiftFor(b.X, b.Y, c.ListShiftX, c.ListShiftY);
    const int32_t lx = b.X + c.ListShiftX, ly = b.Y + c.ListShiftY;
    CdRect(pics.TalkWin2, lx, ly, 0, 0, 178, 227);
    const bool longList = d == 17 && f.S1(0).FighterId == Context().OwnCharacter().OwnId() &&
                          IsBattleDeveloper(f.S1(0).FighterId);
    int32_t mask = 0;
    // Button 17 reads a little-endian mask from bytes 64 and 65 of its first entry's art; bit i -
    // 1 enables row i. Without a manager, a record or an art id below 9999 the mask stays 0.
    if (d == 17) {
        const int32_t a = b.Arts[1].ArtId;
        if (a < 9999 && KFManager()) {
            const KFAtrRecord* r = KFManager()->AttributeAt(KFManager()->FindArtIndex(a));
            if (r) mask = r->Raw[64] | (r->Raw[65] << 8);
        }
        // Only eight rows have a bit, so a value using the high byte is rejected.
        if (mask < 0 || mask > 255) throw RangeError("internal-force mask");
    }
    // Arts are numbered from 1, and at most 16 rows are drawn however large EntryCount is.
    for (int32_t i = 1; i <= 16 && i <= b.EntryCount; ++i) {
        ByteString label = KFManager() ? KFManager()->GetArtName(b.Arts[static_cast<size_t>(i)].ArtId, 0)
                                       : ByteString(std::to_string(b.Arts[static_cast<size_t>(i)].ArtId));
        int32_t text = 0xFFE0, highlight = 0xFFFF;
        bool selectable = true;
        const ByteString fixed = FixedListLabel(d, i, longList);
        if (!fixed.empty()) label = fixed;
        if (d == 17) {
            // The last row is exempt, which keeps cancel usable. With 7 entries and mask 5, rows 1
            // and 3 stay open, 2 and 4 to 6 turn blue and cannot be highlighted, and row 7 is
            // untouched.
            if (i < b.EntryCount && ((i <= 8 && ((mask >> (i - 1)) & 1) == 0) || i > 8)) {
                text = highlight = 0x001F;
                selectable = false;
            }
            // Changes only the colours: `selectable` stays as the mask left it.
            if (f.S1(0).Status[6] != 0 && (i == 1 || CdIn(i, 3, 6))) text = highlight = 0x001F;
        }
        // Centred on lx + 85 at 4 pixels per byte: a 14-byte label starts at lx + 29.
        const int32_t x = lx + 85 - 4 * static_cast<int32_t>(label.size());
        const int32_t y = ly + 15 + 20 * (i - 1);
        if (i == c.HoverRow && selectable) DrawBattleText(3, x, y, label, 15, highlight);
        else DrawBattleText(2, x, y, label, 15, text);
    }
}

}  // namespace qc
