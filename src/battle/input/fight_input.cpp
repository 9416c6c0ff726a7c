/*
 * Turns key and mouse events into changes of the battle record and calls to the installed rules.
 * FightInputLayer decides which events the battle takes and hands them, with the current TJq, to
 * the handlers below it. These keep the key state in the record and leave game decisions to the
 * object behind InputRules(), which InstallFightInputRules replaces. CtrlHeld ties events
 * together: Ctrl must go down before the letter that is to count as a command. The record can go
 * away between events, so the handlers fetch it anew.
 */
#include "battle/input/fight_input.h"

#include <string>
#include <string_view>

#include "core/client_context.h"
#include "core/debug_account.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "battle/jq_main.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "net/out_code_151.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "ui/input_layers.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {
FightInputRules NotBuiltFightRules;
}  // namespace

// The single instances of this unit, owned by the state store of the context in use.
struct BattleInputFightInputInstances {
    // Starting at the default object rather than null lets callers use InputRules() without a
    // check, even before any rules are installed.
    FightInputRules* InputRules = &NotBuiltFightRules;
};

FightInputRules*& InputRules() { return Instance<BattleInputFightInputInstances>().InputRules; }

void FightInputRules::RunCommand(TJq_Fight&) {}
void FightInputRules::ClearRangeMarks(TJq_Fight&) {}
bool FightInputRules::AllowsSectCommand(TJq_Fight&, uint8_t) {
    return false;
}
bool FightInputRules::HasSpecialArt() {
    return false;
}
int32_t FightInputRules::WeaponClass() {
    return 0;
}
int32_t FightInputRules::HotkeyArt(int32_t, int32_t) {
    return 0;
}
int32_t FightInputRules::BoundSpecialArt(int32_t) {
    return 0;
}
ByteString FightInputRules::ArtName(int32_t art) {
    return std::to_string(art);
}
void FightInputRules::SendPendingMessage(TJq_Fight&) {}
std::optional<uint16_t> FightInputRules::PendingCheck(int32_t, int32_t, uint16_t) {
    return std::nullopt;
}
void FightInputRules::Click(TJq_Fight&, int32_t, int32_t, int32_t) {}
void FightInputRules::Release(TJq_Fight&, int32_t, int32_t, int32_t) {}
void FightInputRules::Move(TJq_Fight&, int32_t, int32_t) {}
void FightInputRules::WarScreenKey(uint16_t) {}
// Unlike the neutral defaults above, this and ShowMercenaries do real work: BuiltFightInputRules
// does not override them, so they also serve once the real rules are in place.
bool FightInputRules::MercenaryPickList() { return Context().Pets().HasMercenaryPickList(); }
void FightInputRules::ShowMercenaries() { Context().Pets().ShowMercenaryPickList(); }

namespace {

bool FiIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

void FiNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

int32_t FiOwnId() { return Context().OwnCharacter().OwnId(); }

// The common gate of the two F-key art pickers: no art can be chosen while a command 12..15 is
// pending, the command lock is set, the fight is of kind 9 or 19, or the local fighter is in state
// 1 or 2.
bool FiRestricted(const TJq_Fight& f) {
    const FightCommandState& c = f.Command;
    return FiIn(c.PendingCommand, 12, 15) || c.CommandLock != 0 || f.FightKind == 9 || f.FightKind == 19 ||
           c.LocalFighterState == 1 || c.LocalFighterState == 2;
}

bool FiHasSpecialArt() { return InputRules()->HasSpecialArt(); }

ByteString FiArtName(int32_t art) { return InputRules()->ArtName(art); }

void FiSendPending(TJq_Fight& f) { InputRules()->SendPendingMessage(f); }

// The first mark byte of a cell is its move mark, the second its attack mark.
bool FiSelectedCellMarked(TJq_Fight& f) {
    return f.Cell(f.SelectedCellX, f.SelectedCellY).MoveMark != 0;
}

constexpr int32_t kFiMiniGameSceneMode = 3;

// Asks for more than a battle record: the scene must also be in battle mode. HotKey and
// BattleDblClick test only the record, so they also act while another scene mode is on.
bool FiBattleShown() { return Jq() && Jq()->Fight() && SceneCtrl() && SceneCtrl()->SceneMode == Tqo_SceneCtrl::kBattleSceneMode; }

// The battle's input layer: it takes what the battle screen owns while a battle is shown
// and leaves everything else to the layers below.
class FightInputLayer final : public InputLayer {
public:
    bool HotKey(uint16_t& key, uint32_t shift) override {
        const bool fkey = key >= platform::VK_F1 && key <= platform::VK_F12;
        if (!fkey || (shift & (kCtrlBit | kAltBit)) == 0 || !Jq() || !Jq()->Fight()) return false;
        // Ctrl is tested first, so Ctrl + Alt + F1 picks from the Ctrl set. The key counts as
        // taken even when the picker finds no art or refuses.
        if (shift & kCtrlBit) UseWugonHotkey(*Jq(), key);
        else UseFightArtHotkey(*Jq(), key, 0);
        return true;
    }
    // The battle menu's hook sees the mouse before the windows (a press stays with it
    // while its choice window is open and modal) and the keys that reach the game.
    bool SceneMouseDown(int32_t button, uint32_t, int32_t x, int32_t y) override { return JqMenuMouseDown(x, y, button); }
    bool ClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        JqMenuNpcPressed(hovered);
        return false;  // the NPC's own selection still runs
    }
    bool SceneMouseUp(int32_t button, uint32_t, int32_t x, int32_t y) override {
        JqMenuMouseUp(x, y, button);
        return false;
    }
    bool GameKeyDown(uint16_t& key, uint32_t shift) override {
        // The menu hook gets the key whether or not a battle is shown, and the test after it sees
        // whatever state the hook leaves behind.
        JqMenuKeyDown(key);
        if (!FiBattleShown()) return false;
        FightKeyDown(*Jq(), key, key == 'A' && (shift & kShiftBit));
        return true;
    }
    bool GameKeyUp(uint16_t& key, uint32_t) override {
        if (!FiBattleShown()) return false;
        FightKeyUp(*Jq(), key);
        return true;
    }
    bool GroundPress(int32_t button, uint32_t, int32_t x, int32_t y) override {
        if (!FiBattleShown()) return false;
        FightMouseDown(*Jq(), x, y, button);
        return true;
    }
    bool GroundRelease(int32_t button, uint32_t, int32_t x, int32_t y) override {
        if (!FiBattleShown()) return false;
        FightMouseUp(*Jq(), x, y, button);
        return true;
    }
    bool SceneMouseMove(uint32_t, int32_t x, int32_t y) override {
        // While something is dragged or the scene is in mode 3, the battle menu does not follow
        // the mouse; the battle field below still does.
        const bool dragging = MenuHandler() != nullptr && MenuHandler()->DragSource != nullptr;
        const bool miniGame = SceneCtrl() != nullptr && SceneCtrl()->SceneMode == kFiMiniGameSceneMode;
        if (!dragging && !miniGame) JqMenuMouseMove(x, y);
        if (FiBattleShown()) FightMouseMove(*Jq(), x, y);
        return false;  // the windows still see the move
    }
    bool BattleDblClick() override {
        if (!Jq() || !Jq()->Fight()) return false;
        FightDblClick(*Jq());
        return true;
    }
    bool InBattle() const override { return FiBattleShown(); }
};

}  // namespace

// Virtual-key codes of letters equal the upper-case characters, so the cases hold with or without
// Shift. The result alone does not permit a command: HandleFightHotkey still filters it.
uint8_t FightCommandOfKey(uint16_t key) {
    switch (key) {
        case 'W': return 1;
        case 'A': return 2;
        case 'S': return 3;
        case 'T': return 4;
        case 'P': return 5;
        case 'M': return 6;
        case 'G': return 7;
        case 'R': return 9;
        case 'E': return 10;
        case 'D': return 16;
        case 'I': return 17;
        case 'J': return 18;
        case 'H': return 19;
        case 'F': return 27;
        case 'Z': return 30;
        case 'X': return 31;
        case 'C': return 32;
        case 'V': return 33;
        case 'L': return 34;
        default: return 0;
    }
}

void FightKeyDown(TJq& jq, uint16_t key, bool shiftA) {
    (void)shiftA;
    TJq_Fight* fp = jq.Fight();
    if (!fp) return;
    TJq_Fight& f = *fp;
    FightCommandState& c = f.Command;
    const int32_t ownId = FiOwnId();
    // This comes before the hot-key handling below, which reads CtrlHeld from the record. The cell
    // mark appears only if the selected cell carries a move mark.
    if (key == platform::VK_CONTROL) {
        f.CtrlHeld = 1;
        if (c.CellMarkShown == 0 && FiSelectedCellMarked(f)) c.CellMarkShown = 1;
        // The firearm's reload clock: while it has not run out the marks go away.
        const Human& local = f.S1(0);
        if (f.OwnFighterId == ownId && FiIn(local.FaceCode, 14901, 14911) && ownId < 100000000 && local.StatusClock) {
            c.CellMarkShown = 0;
            if (!local.StatusClock->Running)
                for (int32_t row = 0; row <= f.GridSize; ++row)
                    for (int32_t column = 0; column <= f.GridSize; ++column) {
                        GridCell& cell = f.Cell(column, row);
                        cell.MoveMark = 0;
                        cell.AttackMark = 0;
                    }
        }
    }
    switch (key) {
        case platform::VK_LEFT: f.ScrollKeys[3] = 1; break;
        case platform::VK_UP: f.ScrollKeys[0] = 1; break;
        case platform::VK_RIGHT: f.ScrollKeys[2] = 1; break;
        case platform::VK_DOWN: f.ScrollKeys[1] = 1; break;
        default: break;
    }
    static constexpr char kWarKeys[] = "ABDFGIOSW";
    // The bound of 128 protects the narrowing cast: key 321 would otherwise shrink to 65 and pass
    // for 'A'.
    const bool warKey = key < 128 && key != 0 && std::string_view(kWarKeys).find(static_cast<char>(key)) != std::string_view::npos;
    // In kind 19 the listed letters belong to the war screen and skip the command handling; other
    // keys still go through it.
    if (f.FightKind == 19 && warKey) {
        InputRules()->WarScreenKey(key);
    } else {
        HandleFightHotkey(jq, key);
    }
    // f and c refer into the record, so it is looked up again in case the handlers above dropped
    // it.
    if (!jq.Fight()) return;
    // With a message waiting, any key press sends it, not just the one that raised it; kind 14 is
    // left out.
    if (c.PendingFightMessage != 0 && f.FightKind != 14) {
        c.PendingSendFlag = 1;
        FiSendPending(f);
    }
    // This is F11, and it works only in view mode 6, where HandleFightHotkey accepts no letter
    // commands. Without a check value from the rules, PendingCheck keeps what it held.
    if (key == platform::VK_F1 + 10 && f.ViewMode == 6) {
        c.PendingFightMessage = 33;
        if (const auto check = InputRules()->PendingCheck(f.RandomOffset, ownId, 33)) c.PendingCheck = *check;
        c.PendingForced = 1;
        FiSendPending(f);
    }
    // Developer keys: for the ids of the settings file (none by default), and for a
    // developer character while the debug display is on.
    if (IsDeveloperFighterId(ownId) || IsDebugAccount(0)) {
        if (key == platform::VK_INSERT) SendFightCommand(245, 1, 0);  // BattleChargeToggle
        else if (key == platform::VK_PAUSE) c.DebugFightSwitch = c.DebugFightSwitch ? 0 : 1;
    }
}

void HandleFightHotkey(TJq& jq, uint16_t key) {
    TJq_Fight* fp = jq.Fight();
    if (!fp) return;
    TJq_Fight& f = *fp;
    FightCommandState& c = f.Command;
    const bool ready = IsLocalFighterReady(f);
    // The filters below end in two ways. A return drops the key altogether, while setting cmd to 0
    // drops only the command and still lets HandleFightTargetIdKey see the key. Ctrl + Z depends
    // on this: when command 30 is not allowed, it can still open the target-id prompt.
    if (f.ViewMode != 6 && ready && c.CommandLock == 0 && f.CtrlHeld && c.CommandEntryState == 1 &&
        !FiIn(c.PendingCommand, 12, 15)) {
        uint8_t cmd = FightCommandOfKey(key);
        // On this map the letters T, P, M, R and E do nothing.
        if (Context().Scene().CurrentMapId() == 2807 && (cmd == 4 || cmd == 5 || cmd == 6 || cmd == 9 || cmd == 10))
            return;
        if (f.FightKind == 19 && cmd != 1 && cmd != 2) return;
        if (FiIn(cmd, 30, 33)) {
            if (!InputRules()->AllowsSectCommand(f, cmd)) cmd = 0;
        }
        if (cmd == 27 && !(FiHasSpecialArt() && c.LocalFighterState != 1 && c.LocalFighterState != 2)) cmd = 0;
        // Tested after the filters that clear cmd, so the note appears only for a letter that
        // would otherwise have given a command.
        if (cmd != 0 && c.HotkeyBlock != 0) {
            cmd = 0;
            FiNote("此状态下无法使用热键");
        }
        if (f.FightKind == 15) {
            const bool restricted = c.LocalFighterState == 1 || c.LocalFighterState == 2;
            // In states 1 and 2 only W, S and E remain; otherwise W, A, S, T and E. A cmd already
            // cleared to 0 is in neither set, so it returns here as well.
            const bool goesOn = restricted ? (cmd == 1 || cmd == 3 || cmd == 10) : (FiIn(cmd, 1, 4) || cmd == 10);
            if (!goesOn) return;
        }
        if (cmd != 0) {
            // The order matters: the marks come off only with no command pending, and RunCommand
            // reads its number from CommandState, so both fields must be set before it runs.
            c.PendingCommand = 0;
            InputRules()->ClearRangeMarks(f);
            c.CommandState = cmd;
            c.PendingCommand = cmd;
            InputRules()->RunCommand(f);
        }
    }
    HandleFightTargetIdKey(jq, key);
}

void ApplyFightTargetIdText(TJq_Fight& f, const ByteString& text) {
    ByteString t = text;
    // Only one leading character is dropped: "#123" gives 123, "##123" fails in the loop, and "#"
    // alone leaves an empty text, which is refused.
    if (!t.empty() && (t[0] < '0' || t[0] > '9')) t = t.substr(1);
    int64_t v = 0;
    bool ok = !t.empty() && t.size() <= 10;
    for (char ch : t) {
        if (ch < '0' || ch > '9') {
            ok = false;
            break;
        }
        v = v * 10 + (ch - '0');
    }
    // A ten-digit text passes the length test but can still be too large for the filter:
    // 2147483647 is accepted, 2147483648 is not.
    if (!ok || v > INT32_MAX) {
        FiNote("输入ID不正确");
        f.Command.TargetIdFilter = 1;
        return;
    }
    f.Command.TargetIdFilter = static_cast<int32_t>(v);
}

void HandleFightTargetIdKey(TJq& jq, uint16_t key) {
    TJq_Fight* fp = jq.Fight();
    if (!fp) return;
    TJq_Fight& f = *fp;
    // Only own ids from 90 to 400 may open the prompt; for others Ctrl + Z is just the letter
    // command.
    if (!FiIn(FiOwnId(), 90, 400)) return;
    if (f.CtrlHeld && key == 'Z') {
        // The prompt's answer sets the filter (a battle that ended meanwhile takes none).
        Context().Windows().PromptText("输入目标者ID", [](bool answered, const ByteString& text) {
            // The answer looks the battle up again instead of capturing f, which may no longer
            // exist by then. A cancelled prompt changes nothing, so the filter stays at 1.
            if (answered && Jq() && Jq()->Fight()) ApplyFightTargetIdText(*Jq()->Fight(), text);
        });
        f.Command.TargetIdFilter = 1;
        // The release of Ctrl may go to the prompt and never reach FightKeyUp. Left set, the flag
        // would turn the next plain letter into a command.
        f.CtrlHeld = 0;
    }
}

void FightKeyUp(TJq& jq, uint16_t key) {
    TJq_Fight* fp = jq.Fight();
    if (!fp) return;
    TJq_Fight& f = *fp;
    switch (key) {
        // The slots must match FightKeyDown: 0 up, 1 down, 2 right, 3 left. A mismatch would leave
        // a direction held after its key is released.
        case platform::VK_LEFT: f.ScrollKeys[3] = 0; break;
        case platform::VK_UP: f.ScrollKeys[0] = 0; break;
        case platform::VK_RIGHT: f.ScrollKeys[2] = 0; break;
        case platform::VK_DOWN: f.ScrollKeys[1] = 0; break;
        case platform::VK_CONTROL:
            f.CtrlHeld = 0;
            f.Command.CellMarkShown = 0;
            break;
        default: break;
    }
}

void FightMouseDown(TJq& jq, int32_t x, int32_t y, int32_t button) {
    TJq_Fight* f = jq.Fight();
    // Once an F-key art is chosen, presses no longer reach the rules until both flags are clear;
    // releases and moves still do.
    if (!f || f->Command.ArtChosen1 || f->Command.ArtChosen2) return;
    InputRules()->Click(*f, x, y, button);
}

void FightMouseUp(TJq& jq, int32_t x, int32_t y, int32_t button) {
    TJq_Fight* f = jq.Fight();
    if (!f) return;
    InputRules()->Release(*f, x, y, button);
}

void FightMouseMove(TJq& jq, int32_t x, int32_t y) {
    TJq_Fight* f = jq.Fight();
    if (!f) return;
    InputRules()->Move(*f, x, y);
}

void FightDblClick(TJq& jq) {
    TJq_Fight* fp = jq.Fight();
    if (!fp) return;
    TJq_Fight& f = *fp;
    const int32_t sel = f.Command.SelectedFighter;
    if (sel < 0 || sel >= TJq_Fight::kSideSlots) return;
    const Human& h = f.S2(sel);
    // The selected fighter must still be present and stand on the selected cell, so a selection
    // left from another cell does not open the list.
    if (!h.Present || h.CellX != f.SelectedCellX || h.CellY != f.SelectedCellY) return;
    if (!InputRules()->MercenaryPickList()) return;
    InputRules()->ShowMercenaries();
    if (MsgSender()) SendMercenaryDismiss(*MsgSender());
}

void UseWugonHotkey(TJq& jq, uint16_t key) {
    TJq_Fight* fp = jq.Fight();
    if (!fp || FiRestricted(*fp)) return;
    if (key < platform::VK_F1 || key > platform::VK_F12) return;
    const int32_t weapon = InputRules()->WeaponClass();
    // The slot counts from F1: F1 gives 0 and F12 gives 11.
    const int32_t art = InputRules()->HotkeyArt(weapon, key - platform::VK_F1);
    if (art == 0) {
        FiNote("无此武功热键");
        return;
    }
    FiNote("选用" + FiArtName(art));
    if (MsgSender()) SendWugonSelect(*MsgSender(), weapon, art);
    // Set only after an art was found; from here on FightMouseDown ignores presses.
    fp->Command.ArtChosen1 = 1;
}

void UseFightArtHotkey(TJq& jq, uint16_t key, int32_t slotKind) {
    TJq_Fight* fp = jq.Fight();
    if (!fp || FiRestricted(*fp) || !FiHasSpecialArt()) return;
    int32_t slot = 0;
    if (slotKind == 0) {
        if (key < platform::VK_F1 || key > platform::VK_F12) return;
        slot = key - platform::VK_F1;
    } else if (FiIn(slotKind, 1, 3)) {
        // The helper's kinds 1..3 become slots 0..2 and the key is ignored; kind 0 takes the slot
        // from the key, so F3 also gives slot 2.
        slot = slotKind - 1;
    }
    const int32_t art = InputRules()->BoundSpecialArt(slot);
    if (art == 0) {
        FiNote("无此武功热键");
        return;
    }
    if (art == -1) {
        FiNote("手上武器不符");
        return;
    }
    FiNote("选用" + FiArtName(art));
    // 16 is the martial-arts window's unique kind, the list BoundSpecialArt took the art from; it
    // stands where UseWugonHotkey sends the weapon class.
    if (MsgSender()) SendWugonSelect(*MsgSender(), 16, art);
    fp->Command.ArtChosen2 = 1;
}

void InstallFightInput() {
    // The layer holds no state of its own, so one static object serves for the whole run and each
    // hook asks Jq() at the time of the event.
    static FightInputLayer layer;
    InputLayers().Push(InputRank::Battle, layer);
}

}  // namespace qc
