/*
 * Plays a dice table as a state machine that advances inside the draw call. State 0 shakes the
 * cup, state 1 takes stakes, state 2 lifts the cup off the dice, and state 3 shows the result
 * while the play-again question is open. Stakes leave the player's purse as soon as they are
 * placed, so each path that clears or replaces them pays them back first, until the round is
 * settled. The table object is global and can vanish during a call, which is why entry points test
 * it and callbacks look it up again.
 */
#include "games/board/vy_dicehandle.h"

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/dice_drawing.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/dice_games.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct HouseDiceFieldRow {
    int32_t left, top, right, bottom, odds;
};

// A row's position is the field number that SendHouseBet puts in its message and that LastStakes
// is indexed by, so reordering the rows changes what a bet means.
constexpr std::array<HouseDiceFieldRow, TVy_DiceHandle::kFields> kHouseDiceFields{{
    {253, 162, 317, 198, 200}, {322, 162, 386, 198, 60}, {393, 162, 457, 198, 30}, {460, 162, 524, 198, 20},
    {248, 202, 313, 241, 12},  {320, 202, 385, 241, 8},  {395, 202, 460, 241, 7},  {464, 202, 529, 241, 7},
    {242, 245, 313, 287, 7},   {316, 245, 387, 287, 7},  {392, 245, 463, 287, 8},  {466, 245, 537, 287, 12},
    {237, 292, 308, 338, 20},  {314, 292, 385, 338, 30}, {392, 292, 463, 338, 60}, {469, 292, 540, 338, 200},
    {150, 342, 221, 390, 200}, {231, 342, 302, 390, 200}, {310, 342, 381, 390, 200}, {393, 342, 464, 390, 200},
    {472, 342, 543, 390, 200}, {553, 342, 624, 390, 200}, {191, 155, 247, 235, 1},  {170, 245, 230, 338, 1},
    {539, 182, 607, 242, 1},   {548, 244, 611, 336, 1},
}};

struct HouseDiceButton {
    int32_t left, top, right, bottom;
};
constexpr std::array<HouseDiceButton, 3> kHouseDiceButtons{{{120, 400, 258, 443}, {310, 400, 448, 443}, {510, 400, 648, 443}}};

// The right and bottom edges are outside: a field from 253 to 317 takes x = 316 but not 317.
bool InHouseRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t x, int32_t y) {
    return l <= x && x < r && t <= y && y < b;
}

// The pictures, loaded with the first frame of a table and freed with it.
struct HouseDicePictures {
    uint32_t serial = 0;
    Tqo_PlainPic background;
    std::array<Tqo_Mem8bit, 6> faces;
    std::array<Tqo_Mem8bit, 6> shake;
    Tqo_Mem8bit cup, cupBase, chip;
    std::array<std::array<Tqo_Mem8bit, 2>, 3> buttons;  // normal, pressed
};

struct HouseDiceInstances {
    std::unique_ptr<HouseDicePictures> pictures;
    uint32_t nextSerial = 0;
};

HouseDiceInstances& HouseDice() { return Instance<HouseDiceInstances>(); }

void LoadHouseDicePictures(HouseDicePictures& pics);

// Pictures are cached by table serial, so a new table reloads them even if it sits at the same
// address as the old one.
HouseDicePictures& HouseDicePics(const TVy_DiceHandle& table) {
    std::unique_ptr<HouseDicePictures>& pics = HouseDice().pictures;
    if (pics && pics->serial == table.Serial) return *pics;
    pics = std::make_unique<HouseDicePictures>();
    // The serial is stored before loading, so a failed load is kept as it is and not tried again
    // on each frame.
    pics->serial = table.Serial;
    // A table without its archives still plays; it is drawn without pictures.
    try {
        LoadHouseDicePictures(*pics);
    } catch (const GameError& e) {
        LogWarning(std::string("house dice pictures: ") + e.what(), "mini-game");
    }
    return *pics;
}

void LoadHouseDicePictures(HouseDicePictures& pics) {
    HouseDicePictures* const p = &pics;
    const bool simplified = IsSimplifiedChinese(false);
    LoadArcadeBackground("pic\\GambleBG.mrg", simplified ? "DiceBG1s" : "DiceBG", 800, 600, p->background);
    Tqo_MrgFile archive("pic\\Gamble1.mrg");
    for (int i = 0; i < 6; ++i) {
        LoadArcadeSprite(archive, ("Dice" + std::to_string(i + 1)).c_str(), p->faces[static_cast<size_t>(i)]);
        LoadArcadeSprite(archive, ("Cup" + std::to_string(i + 1)).c_str(), p->shake[static_cast<size_t>(i)]);
    }
    LoadArcadeSprite(archive, "Cup", p->cup);
    LoadArcadeSprite(archive, "CupBase", p->cupBase);
    LoadArcadeSprite(archive, "5o", p->chip);
    // Each row holds normal simplified, normal other, pressed simplified, pressed other; the loop
    // below picks columns 0 and 2 or columns 1 and 3.
    static constexpr std::array<std::array<const char*, 4>, 3> kNames{{
        {"BtnDice1bs", "BtnDice1a", "BtnDice1as", "BtnDice1b"},
        {"BtnDice2bs", "BtnDice2a", "BtnDice2as", "BtnDice2b"},
        {"Leaveas", "Leavea", "Leavebs", "Leaveb"},
    }};
    for (size_t b = 0; b < 3; ++b) {
        LoadArcadeSprite(archive, kNames[b][simplified ? 0 : 1], p->buttons[b][0]);
        LoadArcadeSprite(archive, kNames[b][simplified ? 2 : 3], p->buttons[b][1]);
    }
}

uint32_t HouseOwnMoney() { return OwnRole() != nullptr ? OwnRole()->Money : 0; }

// Money moves between the own purse and the table; leaving the unsigned 32-bit range
// raises instead of wrapping.
void HouseMoneyAdd(int64_t amount) {
    if (OwnRole() == nullptr) return;
    const int64_t money = int64_t{OwnRole()->Money} + amount;
    if (money < 0 || money > int64_t{std::numeric_limits<uint32_t>::max()}) throw RangeError();
    OwnRole()->SetAttribute(60, money);
}

// Pays back the table total but leaves the stakes of the single fields standing, so a caller that
// keeps the table must clear those itself, as RepeatHouseBets does.
void HouseGiveBackTotal(TVy_DiceHandle& t) {
    HouseMoneyAdd(t.Stake);
    t.Stake = 0;
}

const Tqo_Mem8bit& HouseFace(const HouseDicePictures& pics, uint8_t die) {
    if (die < 1 || die > 6) throw RangeError();
    return pics.faces[die - 1u];
}

// State, Stake and LastStakes are left alone here. LastStakes has to outlive the round for the
// repeat button, which clearing BetsTouched makes available again.
void ResetHouseRound(TVy_DiceHandle& t) {
    t.BetsTouched = false;
    t.Step = 0;
    t.Cycle = 0;
    t.CupClosed = true;
    for (DiceBetField& f : t.Fields) f.Stake = 0;
    t.StepTick = TickNow();
}

// Leaving: the scene's mode back, the table freed, the system bar shown again. A question
// still open loses its table: it is closed, and its answer (named by the table's serial)
// finds no table.
void LeaveHouseDice(bool giveBack) {
    TVy_DiceHandle& t = *DiceHandle();
    if (giveBack) HouseGiveBackTotal(t);
    t.Pressed[2] = true;
    // Read now because t dangles once the handle is reset below.
    const bool questionOpen = t.State == 3;
    if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = t.SavedSceneMode;
    if (MsgSender()) SendDiceJoin(*MsgSender(), 0);
    DiceHandle().reset();
    HouseDice().pictures.reset();
    if (questionOpen && OKCancelForm() != nullptr && OKCancelForm()->QuestionText == kHouseDicePlayAgainText) {
        OKCancelForm()->Cancel();
        OKCancelForm()->SetVisible(false);
    }
    Context().SmallGames().SetHudShown(true);
    if (SceneCtrl() != nullptr) SceneCtrl()->FinishEffect();
}

// Packs each staked field as its index byte followed by a 16-bit amount; the limit of 10000 per
// stake keeps that amount in range. Fields without a stake are left out of the message, but their
// zeros are still copied to LastStakes, so a repeat reproduces exactly this bet.
void SendHouseBet(TVy_DiceHandle& t) {
    ByteString payload;
    for (size_t i = 0; i < t.Fields.size(); ++i) {
        if (t.Fields[i].Stake <= 0) continue;
        payload += static_cast<char>(i);
        payload += PackInt16(static_cast<uint16_t>(t.Fields[i].Stake));
    }
    if (MsgSender()) SendDiceBet(*MsgSender(), payload);
    for (size_t i = 0; i < t.Fields.size(); ++i) t.LastStakes[i] = t.Fields[i].Stake;
}

void RepeatHouseBets(TVy_DiceHandle& t) {
    t.BetsTouched = true;
    t.Pressed[1] = true;
    // The current stakes return to the purse first, so the old bets are measured against all the
    // money the player has.
    HouseGiveBackTotal(t);
    for (size_t i = 0; i < t.Fields.size(); ++i) {
        t.Fields[i].Stake = 0;
        const int32_t last = t.LastStakes[i];
        // A bet that no longer fits is skipped and later ones are still tried. With 250 in the
        // purse and last stakes of 100, 200 and 100, the first leaves 150, the second is skipped
        // and the third fits, for a total of 200.
        if (last == 0 || int64_t{last} > int64_t{HouseOwnMoney()}) continue;
        t.Fields[i].Stake = last;
        HouseMoneyAdd(-int64_t{last});
        t.Stake += last;
    }
}

void RunHouseShake(TVy_DiceHandle& t, HouseDicePictures& pics, Tqo_PlainPic& work) {
    // Six pictures of at least 100 ms each, played three times, make the shake last about 1.8
    // seconds.
    if (TickNow() - t.StepTick >= 100) {
        t.StepTick = TickNow();
        if (++t.Step > 5) {
            t.Step = 0;
            if (++t.Cycle == 3) {
                t.Cycle = 0;
                // The closing frame draws the resting cup itself and returns, so the shaking
                // picture is not painted over it. Step and Cycle are back at 0 here, and the
                // reveal counts on Step starting there.
                DiceBlit(work, 535, 85, pics.cupBase);
                DiceBlit(work, 485, 5, pics.cup);
                t.State = 1;
                t.BlinkTick = TickNow();
                return;
            }
        }
    }
    DiceBlit(work, 486, 5, pics.shake[static_cast<size_t>(t.Step)]);
}

void DrawHouseChips(const TVy_DiceHandle& t, const HouseDicePictures& pics, Tqo_PlainPic& work) {
    for (const DiceBetField& f : t.Fields)
        if (f.Stake > 0)
            DiceBlit(work, f.Left + (f.Right - f.Left) / 2 - 26, f.Top + (f.Bottom - f.Top) / 2 - 20, pics.chip);
}

void DrawHouseResult(const TVy_DiceHandle& t, Tqo_PlainPic& work) {
    // The sign of Won picks the wording and is dropped from the number; 0 is shown as a win of 0.
    const ByteString text = t.Won < 0 ? "你输了" + std::to_string(-t.Won) + "元" : "你赢了" + std::to_string(t.Won) + "元";
    DiceText(work, 330, 90, 300, 0xFFE0, text, true);
}

// Serves states 2 and 3. The dice are drawn before the cup so that the cup hides them until it has
// risen.
void RunHouseReveal(TVy_DiceHandle& t, HouseDicePictures& pics, Tqo_PlainPic& work) {
    DiceBlit(work, 535, 85, pics.cupBase);
    DrawHouseChips(t, pics, work);
    DiceBlit(work, 588, 95, HouseFace(pics, t.Dice[0]));
    DiceBlit(work, 565, 115, HouseFace(pics, t.Dice[1]));
    DiceBlit(work, 615, 120, HouseFace(pics, t.Dice[2]));
    if (t.State == 3) {
        DiceBlit(work, 487, t.Step + 5, pics.cup);
        DrawHouseResult(t, work);
        return;
    }
    if (t.CupClosed) {
        // The lift goes by frames, not by time: 3 pixels a frame take Step from 0 to -81 in 27
        // frames. Step then stays there, which holds the cup up through state 3.
        t.Step -= 3;
        DiceBlit(work, 487, t.Step + 5, pics.cup);
        if (t.Step < -80) {
            t.CupClosed = false;
            t.OpenedTick = TickNow();
        }
        return;
    }
    DiceBlit(work, 487, t.Step + 5, pics.cup);
    // The open dice stay in view for two seconds before the result and the question appear.
    if (TickNow() - t.OpenedTick < 2000) return;
    DrawHouseResult(t, work);
    // The round is settled, so the total is dropped without a refund; leaving from state 3 then
    // has nothing to pay back.
    t.Stake = 0;
    // State must be 3 before the question is asked, because HouseDicePlayAgain ignores answers in
    // any other state and the answer may come at once. The callback holds a copy of the serial
    // instead of a reference to a table that may be gone by then.
    t.State = 3;
    const uint32_t serial = t.Serial;
    Context().Questions().AskOkCancel(0, kHouseDicePlayAgainText,
                                      [serial](bool ok, int32_t) { HouseDicePlayAgain(ok, serial); });
}

}  // namespace

void InitHouseDiceTable(TVy_DiceHandle& t) {
    for (size_t i = 0; i < t.Fields.size(); ++i) {
        const HouseDiceFieldRow& row = kHouseDiceFields[i];
        t.Fields[i] = DiceBetField{row.left, row.top, row.right, row.bottom, false, row.odds, 0};
    }
    t.State = 0;
    // Numbers start at 1, so a real table never matches the default picture serial of 0.
    t.Serial = ++HouseDice().nextSerial;
    ResetHouseRound(t);
}

void HouseDiceRunAndDraw(Tqo_PlainPic& work) {
    if (!DiceHandle()) return;
    TVy_DiceHandle& t = *DiceHandle();
    HouseDicePictures& pics = HouseDicePics(t);
    if (pics.background.Width() > 0) work.Blit(0, 0, pics.background, 0);
    for (size_t b = 0; b < 3; ++b) DiceBlit(work, kHouseDiceButtons[b].left, kHouseDiceButtons[b].top, pics.buttons[b][t.Pressed[b] ? 1 : 0]);
    switch (t.State) {
        case 0: RunHouseShake(t, pics, work); break;
        case 1:
            DiceBlit(work, 535, 85, pics.cupBase);
            DiceBlit(work, 485, 5, pics.cup);
            DrawHouseChips(t, pics, work);
            for (const DiceBetField& f : t.Fields) {
                if (!f.Hovered || t.PromptOpen) continue;
                DiceText(work, t.MouseX + 20, t.MouseY + 10, 200, 0xFFFF, "倍    率:1:" + std::to_string(f.Odds), false);
                DiceText(work, t.MouseX + 20, t.MouseY + 30, 200, 0xFFFF, "下注金额:" + std::to_string(f.Stake), false);
            }
            break;
        default: RunHouseReveal(t, pics, work); break;
    }
    // RunHouseReveal may not free the table, but a question answered at once may have.
    if (!DiceHandle()) return;
    // The prompt blinks in a two-second cycle: hidden for the first 500 ms, shown for the other
    // 1500.
    if (t.State == 1 && (TickNow() - t.BlinkTick) % 2000 >= 500) DiceText(work, 330, 90, 200, 0xFFE0, "请 下 注", true);
    DiceText(work, 660, 344, 100, 0xFFE0, std::to_string(t.Stake), false);
    DiceText(work, 660, 255, 100, 0xFFE0, std::to_string(HouseOwnMoney()), false);
}

void HouseDiceMouseDown(int32_t button, int32_t x, int32_t y) {
    if (!DiceHandle()) return;
    TVy_DiceHandle& t = *DiceHandle();
    // The right button takes back the whole stake of the field under the pointer, and just while
    // stakes are open.
    if (button != 0) {
        if (t.State != 1) return;
        for (DiceBetField& f : t.Fields) {
            if (!InHouseRect(f.Left, f.Top, f.Right, f.Bottom, x, y)) continue;
            HouseMoneyAdd(f.Stake);
            t.Stake -= f.Stake;
            f.Stake = 0;
        }
        return;
    }
    if (t.PromptOpen) return;
    const auto onButton = [x, y](size_t b) {
        const HouseDiceButton& r = kHouseDiceButtons[b];
        return InHouseRect(r.left, r.top, r.right, r.bottom, x, y);
    };
    // Tested before the state, so the player can leave at any stage. In state 2 the stakes are
    // already played and are not refunded.
    if (onButton(2)) {
        LeaveHouseDice(t.State != 2);
        return;
    }
    if (t.State != 1) return;
    if (onButton(0) && t.Stake > 0) {
        t.Pressed[0] = true;
        SendHouseBet(t);
    }
    // Falling through to the field loop is harmless: the fields end at y = 390 or above and the
    // buttons begin at 400, so one click cannot hit both.
    if (onButton(1) && !t.BetsTouched) RepeatHouseBets(t);
    for (size_t i = 0; i < t.Fields.size(); ++i) {
        const DiceBetField& f = t.Fields[i];
        if (!InHouseRect(f.Left, f.Top, f.Right, f.Bottom, x, y)) continue;
        t.Selected = static_cast<int32_t>(i);
        if (t.PromptOpen || TextInputForm() == nullptr) continue;
        // While this is set further left clicks are ignored, which keeps Selected pointing at the
        // field the prompt was opened for.
        t.PromptOpen = true;
        TextInputForm()->PromptNumber("请输入下注金额", 0,
                                      [](bool ok, int32_t amount) { HouseDiceStakeEntered(ok, amount); });
    }
}

void HouseDiceMouseUp() {
    if (!DiceHandle()) return;
    DiceHandle()->Pressed[0] = false;
    DiceHandle()->Pressed[1] = false;
}

void HouseDiceMouseMove(int32_t x, int32_t y) {
    if (!DiceHandle()) return;
    TVy_DiceHandle& t = *DiceHandle();
    t.MouseX = x;
    t.MouseY = y;
    if (t.State != 1) return;
    for (DiceBetField& f : t.Fields) f.Hovered = InHouseRect(f.Left, f.Top, f.Right, f.Bottom, x, y);
}

void HouseDiceStakeEntered(bool ok, int64_t amount) {
    if (!DiceHandle()) return;
    TVy_DiceHandle& t = *DiceHandle();
    // Cleared before any check, since a cancelled or refused entry must also unlock the left
    // button.
    t.PromptOpen = false;
    if (!ok || amount > int64_t{HouseOwnMoney()}) return;
    DiceBetField& f = t.Fields[static_cast<size_t>(t.Selected)];
    if (amount > 10000 || f.Stake > 10000) {
        Context().MessageLog().AddNote("每次下注不可超过一万元", 0);
        return;
    }
    if (amount < 1) return;
    t.BetsTouched = true;
    // A new stake replaces the old one. With 200 on the field, 1000 in the purse and 500 entered,
    // the purse goes to 1200 and then 700, and the table total grows by 300.
    HouseMoneyAdd(f.Stake);
    t.Stake -= f.Stake;
    f.Stake = static_cast<int32_t>(amount);
    t.Stake += f.Stake;
    HouseMoneyAdd(-amount);
}

void HouseDicePlayAgain(bool ok, uint32_t serial) {
    // The serial drops an answer meant for an earlier table, and the state check drops a second
    // answer to the same question. The latter also covers a repeated call while the table is being
    // left.
    if (!DiceHandle() || DiceHandle()->Serial != serial || DiceHandle()->State != 3) return;
    if (ok) {
        ResetHouseRound(*DiceHandle());
        DiceHandle()->State = 0;
        if (SceneCtrl() != nullptr) SceneCtrl()->FinishEffect();
        return;
    }
    LeaveHouseDice(false);  // LeaveHouseDice finishes the effect itself
}

}  // namespace qc
