// The battle keys: Ctrl + letter to the nineteen commands with their refusals as a table,
// Ctrl / Alt + F1..F12 sending the martial-art choice (bytes through the message
// builder), F11 while watching, the double click on a mercenary, the target-id prompt,
// the arrow and Ctrl state, and the menu handler's routers handing keys to the battle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "battle/input/fight_input.h"
#include "engine/util/keys.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/mouse_routing.h"
#include "ui/routing_hooks.h"
#include "support/scripted_input.h"

namespace qc::test {
namespace {

// Answers for the routing hooks that describe a running game with no practice window and no dialog
// asking, so that a key given to the menu handler is not held up by those states. The actions do
// nothing.
class FitHooks final : public RoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
    void LeaveIntro() override {}
    void RequestClose() override {}
    bool PracticeOpen() const override { return false; }
    bool IsPracticeElement(const Tqo_GrBasic*) const override { return false; }
    void EndPracticeAction() override {}
    void ClosePractice() override {}
    bool DialogAsks() const override { return false; }
};

// Battle rules that a test sets one operation at a time; an empty one keeps the default.
class ScriptedFightRules : public FightInputRules {
public:
    // Plain public members, so a test can assign or replace an operation halfway through; the next
    // call takes up the new one.
    std::function<void(TJq_Fight&)> runCommand, clearRangeMarks, sendPendingMessage;
    std::function<bool(TJq_Fight&, uint8_t)> allowsSectCommand;
    std::function<bool()> hasSpecialArt, mercenaryPickList;
    std::function<int32_t()> weaponClass;
    std::function<int32_t(int32_t, int32_t)> hotkeyArt;
    std::function<int32_t(int32_t)> boundSpecialArt;
    std::function<ByteString(int32_t)> artName;
    // This returns a plain number, so a scripted check always yields a value; an empty optional
    // can come only from the base rules.
    std::function<uint16_t(int32_t, int32_t, uint16_t)> pendingCheck;
    std::function<void(TJq_Fight&, int32_t, int32_t, int32_t)> click;
    std::function<void()> showMercenaries;

    // The function object is tested first because calling an empty std::function throws
    // std::bad_function_call. The qualified FightInputRules:: call skips virtual dispatch; without
    // the qualifier it would come straight back here. The other overrides follow the same pattern.
    void RunCommand(TJq_Fight& f) override { runCommand ? runCommand(f) : FightInputRules::RunCommand(f); }
    void ClearRangeMarks(TJq_Fight& f) override { clearRangeMarks ? clearRangeMarks(f) : FightInputRules::ClearRangeMarks(f); }
    void SendPendingMessage(TJq_Fight& f) override {
        sendPendingMessage ? sendPendingMessage(f) : FightInputRules::SendPendingMessage(f);
    }
    bool AllowsSectCommand(TJq_Fight& f, uint8_t c) override {
        return allowsSectCommand ? allowsSectCommand(f, c) : FightInputRules::AllowsSectCommand(f, c);
    }
    bool HasSpecialArt() override { return hasSpecialArt ? hasSpecialArt() : FightInputRules::HasSpecialArt(); }
    bool MercenaryPickList() override { return mercenaryPickList ? mercenaryPickList() : FightInputRules::MercenaryPickList(); }
    int32_t WeaponClass() override { return weaponClass ? weaponClass() : FightInputRules::WeaponClass(); }
    int32_t HotkeyArt(int32_t w, int32_t s) override { return hotkeyArt ? hotkeyArt(w, s) : FightInputRules::HotkeyArt(w, s); }
    int32_t BoundSpecialArt(int32_t s) override { return boundSpecialArt ? boundSpecialArt(s) : FightInputRules::BoundSpecialArt(s); }
    ByteString ArtName(int32_t a) override { return artName ? artName(a) : FightInputRules::ArtName(a); }
    std::optional<uint16_t> PendingCheck(int32_t seed, int32_t own, uint16_t code) override {
        if (pendingCheck) return pendingCheck(seed, own, code);
        return FightInputRules::PendingCheck(seed, own, code);
    }
    void Click(TJq_Fight& f, int32_t x, int32_t y, int32_t b) override { click ? click(f, x, y, b) : FightInputRules::Click(f, x, y, b); }
    void ShowMercenaries() override { showMercenaries ? showMercenaries() : FightInputRules::ShowMercenaries(); }
};

// Puts the scripted rules in place of the installed ones and collects three kinds of effect:
// messages in sent_, notes in notes_ and chosen commands in commands_. Tests call the key
// functions directly and then compare these records with the battle's fields.
class FightInput : public BattleFixture {
protected:
    FightInput() {
        client_.Context().messageLog.Set(&notes_);
        // The command is recorded instead of run. CommandState therefore has to be set before
        // RunCommand is called, and nothing here clears PendingCommand or sends a message
        // afterwards.
        rules_.runCommand = [this](TJq_Fight& f) { commands_.push_back(f.Command.CommandState); };
        rules_.clearRangeMarks = [this](TJq_Fight&) { ++rangeClears_; };
    }
    // The client belongs to the base fixture and outlives notes_, so the log pointer has to be
    // taken back before the members are destroyed.
    ~FightInput() override { client_.Context().messageLog.Set(nullptr); }
    // A battle in which the local fighter may choose a command.
    TJq_Fight& Choosing(uint8_t kind = 1) {
        // Each value set below is one that a hot key needs: RefusedHotkeys changes a single one,
        // such as the gauge from 43 to 42, and the command is refused. CtrlHeld is set directly,
        // so tests can press a letter without pressing Ctrl first.
        TJq_Fight& f = Enter(kind, 100);
        f.S1(0).Present = 1;
        f.S1(0).FighterId = kOwnId;
        f.S1(0).Gauge = 43;
        f.CtrlHeld = 1;
        f.Command.CommandEntryState = 1;
        return f;
    }
    // Draining empties the capture, so each check sees only what was sent since the previous call.
    // Keep the result in a variable when it is needed twice.
    std::vector<std::string> Sent() { return sent_.Drain(); }

    SentCapture sent_;
    ScriptedFightRules rules_;
    // Declared after rules_ and so destroyed before it: the global pointer never refers to a
    // destroyed rules object.
    ScopedGlobal<FightInputRules*> rulesScope_{InputRules(), &rules_};
    NoteRecorder notes_;
    std::vector<int> commands_;
    int rangeClears_ = 0;
};

TEST_F(FightInput, CtrlLetterChoosesItsCommand) {
    // 'B' and 'Q' stand for letters without a command and map to 0. The other nineteen entries are
    // also pressed in the battle below.
    const std::vector<std::pair<char, int>> table = {
        {'W', 1}, {'A', 2}, {'S', 3}, {'T', 4}, {'P', 5}, {'M', 6}, {'G', 7}, {'R', 9}, {'E', 10}, {'D', 16},
        {'I', 17}, {'J', 18}, {'H', 19}, {'F', 27}, {'Z', 30}, {'X', 31}, {'C', 32}, {'V', 33}, {'L', 34}, {'B', 0}, {'Q', 0}};
    for (const auto& [key, command] : table) EXPECT_EQ(FightCommandOfKey(static_cast<uint16_t>(key)), command) << key;
    // With the default answers 'Z' and 'F' are refused, as the table in RefusedHotkeys shows, so
    // both permissions are granted before every letter is tried.
    rules_.allowsSectCommand = [](TJq_Fight&, uint8_t) { return true; };
    rules_.hasSpecialArt = [] { return true; };
    TJq_Fight& f = Choosing();
    for (const auto& [key, command] : table) {
        if (command == 0) continue;
        commands_.clear();
        // The recording runCommand leaves the last command pending, so each press has to start
        // from a clean field.
        f.Command.PendingCommand = 0;
        FightKeyDown(jq_, static_cast<uint16_t>(key), false);
        ASSERT_EQ(commands_, std::vector<int>{command}) << key;
        EXPECT_EQ(f.Command.PendingCommand, command);
        EXPECT_EQ(f.Command.CommandState, command);
    }
    // One clearing for each of the nineteen commands: a second call for one key, or a command that
    // skips it, changes the sum.
    EXPECT_EQ(rangeClears_, 19);
}

TEST_F(FightInput, RefusedHotkeys) {
    // One change to a battle that would otherwise accept the key. An empty setUp leaves the battle
    // as Choosing made it, and a row without a note does not check the notes at all.
    struct Row {
        const char* name;
        char key;
        std::function<void(TJq_Fight&)> setUp;
        int want;  // the command run, 0 none
        const char* note = nullptr;
    };
    // Rows that expect a command are the counterparts of the refusals near them: kind 15 refuses
    // 'G' but takes 'E', and with LocalFighterState set it refuses 'A' but takes 'S'. Without them
    // a rule that refused everything in kind 15 would pass.
    const std::vector<Row> rows = {
        {"without Ctrl", 'A', [](TJq_Fight& f) { f.CtrlHeld = 0; }, 0},
        {"while watching", 'A', [](TJq_Fight& f) { f.ViewMode = 6; }, 0},
        {"gauge not full", 'A', [](TJq_Fight& f) { f.S1(0).Gauge = 42; }, 0},
        {"command lock", 'A', [](TJq_Fight& f) { f.Command.CommandLock = 1; }, 0},
        {"not choosing", 'A', [](TJq_Fight& f) { f.Command.CommandEntryState = 0; }, 0},
        {"pending 13", 'A', [](TJq_Fight& f) { f.Command.PendingCommand = 13; }, 0},
        {"hot keys blocked", 'A', [](TJq_Fight& f) { f.Command.HotkeyBlock = 1; }, 0, "此状态下无法使用热键"},
        {"kind 19 allows only moving and attacking", 'T', [](TJq_Fight& f) { f.FightKind = 19; }, 0},
        {"kind 15 refuses defence", 'G', [](TJq_Fight& f) { f.FightKind = 15; }, 0},
        {"kind 15 takes escape", 'E', [](TJq_Fight& f) { f.FightKind = 15; }, 10},
        {"kind 15 restricted refuses attack", 'A', [](TJq_Fight& f) { f.FightKind = 15, f.Command.LocalFighterState = 1; }, 0},
        {"kind 15 restricted takes special attack", 'S', [](TJq_Fight& f) { f.FightKind = 15, f.Command.LocalFighterState = 2; }, 3},
        {"sect command not allowed", 'Z', nullptr, 0},
        {"special art without one", 'F', nullptr, 0},
    };
    for (const Row& r : rows) {
        // Leaves the previous row's battle before Choosing enters the next, because the rows
        // change locks, kinds and states that must not carry over.
        jq_.LeaveFightMode();
        TJq_Fight& f = Choosing();
        if (r.setUp) r.setUp(f);
        commands_.clear();
        notes_.notes.clear();
        FightKeyDown(jq_, static_cast<uint16_t>(r.key), false);
        EXPECT_EQ(commands_, r.want ? std::vector<int>{r.want} : std::vector<int>{}) << r.name;
        if (r.note) {
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{r.note}) << r.name;
        }
        // Holds for accepted rows too, since runCommand only records the command.
        EXPECT_TRUE(Sent().empty()) << r.name;
    }
}

TEST_F(FightInput, Map2807RefusesTheFarCommandsOnly) {
    Tqo_SceneCtrl scene;
    scene.CurrentMapId = 2807;
    ScopedGlobal<Tqo_SceneCtrl*> sc(SceneCtrl(), &scene);
    TJq_Fight& f = Choosing();
    FightKeyDown(jq_, 'T', false);
    EXPECT_TRUE(commands_.empty());
    // The same battle takes 'S' right after refusing 'T', so the refusal comes from the map's rule
    // and not from a battle that was not ready.
    FightKeyDown(jq_, 'S', false);
    EXPECT_EQ(commands_, std::vector<int>{3});
    EXPECT_EQ(f.Command.CommandState, 3);
}

TEST_F(FightInput, CtrlFunctionKeySendsTheArtOfItsSlot) {
    rules_.weaponClass = [] { return 2; };
    // Slots count from 0 at F1, so F3 (VK_F1 + 2) is slot 2. Any other weapon or slot gives 0,
    // which stands for an empty slot.
    rules_.hotkeyArt = [](int32_t weapon, int32_t slot) { return weapon == 2 && slot == 2 ? 1234 : 0; };
    rules_.artName = [](int32_t) { return ByteString("拳"); };
    std::vector<int> clicks;
    rules_.click = [&clicks](TJq_Fight&, int32_t x, int32_t, int32_t) { clicks.push_back(x); };
    TJq_Fight& f = Choosing();
    UseWugonHotkey(jq_, platform::VK_F1 + 2);
    // The art id fills the last two bytes, low byte first: 1234 is 0x04D2, sent as D2 04.
    EXPECT_EQ(Sent(), std::vector<std::string>{std::string("\x61\x02\xD2\x04", 4)});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"选用拳"});
    EXPECT_EQ(f.Command.ArtChosen1, 1);
    // Presses on the field wait until the battle rules answer the choice.
    FightMouseDown(jq_, 10, 20, 0);
    EXPECT_TRUE(clicks.empty());
    f.Command.ArtChosen1 = 0;
    FightMouseDown(jq_, 10, 20, 0);
    // One click and not two: the press made while ArtChosen1 was set is dropped, not kept for
    // later.
    EXPECT_EQ(clicks, std::vector<int>{10});
    // An empty slot, and the refusals that send nothing.
    notes_.notes.clear();
    // F1 is slot 0, for which the scripted hotkeyArt returns 0.
    UseWugonHotkey(jq_, platform::VK_F1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"无此武功热键"});
    f.FightKind = 9;
    UseWugonHotkey(jq_, platform::VK_F1 + 2);
    // The kind goes back to 1 so that LocalFighterState alone causes the next refusal. ArtChosen1
    // is already 0 here, so an unanswered choice is not the reason either.
    f.FightKind = 1;
    f.Command.LocalFighterState = 2;
    UseWugonHotkey(jq_, platform::VK_F1 + 2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FightInput, AltFunctionKeySendsTheBoundSpecialArt) {
    rules_.hasSpecialArt = [] { return true; };
    // Three outcomes by slot: a positive art id is sent, -1 means the art does not fit the weapon
    // in hand, and 0 means nothing is bound. The last two each leave their own note.
    rules_.boundSpecialArt = [](int32_t slot) { return slot == 1 ? 777 : slot == 2 ? -1 : 0; };
    rules_.artName = [](int32_t) { return ByteString("X"); };
    TJq_Fight& f = Choosing();
    UseFightArtHotkey(jq_, platform::VK_F1 + 1, 0);
    // 777 is 0x0309, sent low byte first as 09 03.
    EXPECT_EQ(Sent(), std::vector<std::string>{std::string("\x61\x10\x09\x03", 4)});
    EXPECT_EQ(f.Command.ArtChosen2, 1);
    notes_.notes.clear();
    UseFightArtHotkey(jq_, platform::VK_F1 + 2, 0);
    UseFightArtHotkey(jq_, platform::VK_F1 + 3, 0);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"手上武器不符", "无此武功热键"}));
    // The auto-play helper's slot kinds 1..3 are slots 0..2.
    UseFightArtHotkey(jq_, 0, 2);
    // Slot kind 2 becomes slot 1, the one bound to 777. The count of one also shows that the two
    // refused keys above sent nothing, as the capture was last drained before them.
    EXPECT_EQ(Sent().size(), 1u);
    rules_.hasSpecialArt = [] { return false; };
    // Slot 1 is still bound to 777, so only the missing special art can stop this message.
    UseFightArtHotkey(jq_, platform::VK_F1 + 1, 0);
    EXPECT_TRUE(Sent().empty());
}

// Insert and Pause act only for the developer ids of the settings file, none by default.
TEST_F(FightInput, DeveloperKeysOnlyForTheIdsOfTheSettingsFile) {
    TJq_Fight& f = Choosing();
    // The key settings are shared by the whole process, so they are saved here and put back at the
    // end. The checks between are EXPECTs, which do not leave the test early; a failing ASSERT
    // would skip the restore.
    const KeySettings saved = Keys();
    struct Case {
        const char* ids;  // nullptr: the setting is absent
        bool developer;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"17,99", false}, Case{"17,4321", true}}) {
        // Starts from the saved settings each time, so the first case really lacks the entry and
        // no list carries over from the case before.
        KeySettings k = saved;
        if (c.ids) k.Set("battle_developer_ids", c.ids);
        SetKeys(k);
        Sent();
        f.Command.DebugFightSwitch = 0;
        FightKeyDown(jq_, platform::VK_INSERT, false);
        FightKeyDown(jq_, platform::VK_PAUSE, false);
        EXPECT_EQ(Sent(), c.developer ? std::vector<std::string>{std::string("\xF5\x01", 2)} : std::vector<std::string>{})
            << (c.ids ? c.ids : "absent");
        EXPECT_EQ(f.Command.DebugFightSwitch, c.developer ? 1 : 0);
    }
    SetKeys(saved);
}

TEST_F(FightInput, F11WhileWatchingForcesThePendingMessage) {
    int sends = 0;
    rules_.sendPendingMessage = [&sends](TJq_Fight&) { ++sends; };
    // A plain sum in place of the real rule, so the expected check can be worked out by hand from
    // the seed, the own id and the code.
    rules_.pendingCheck = [](int32_t seed, int32_t own, uint16_t code) {
        return static_cast<uint16_t>(seed + own + code);
    };
    TJq_Fight& f = Choosing();
    f.RandomOffset = 5;
    // VK_F1 + 10 is F11. Outside ViewMode 6 it must neither send nor leave a message pending.
    FightKeyDown(jq_, platform::VK_F1 + 10, false);
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(f.Command.PendingFightMessage, 0);
    f.ViewMode = 6;
    FightKeyDown(jq_, platform::VK_F1 + 10, false);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(f.Command.PendingFightMessage, 33);
    // RandomOffset is handed over as the seed: 5 + 4321 + 33 = 4359 for own id 4321.
    EXPECT_EQ(f.Command.PendingCheck, 5 + kOwnId + 33);
    EXPECT_EQ(f.Command.PendingForced, 1);
    // A pending message goes again with any key (not in kind 14).
    FightKeyDown(jq_, 'Q', false);
    EXPECT_EQ(sends, 2);
    EXPECT_EQ(f.Command.PendingSendFlag, 1);
}

TEST_F(FightInput, DoubleClickOnTheSelectedMercenary) {
    bool shown = false;
    rules_.mercenaryPickList = [] { return true; };
    rules_.showMercenaries = [&shown] { shown = true; };
    TJq_Fight& f = Choosing();
    Human& m = f.S2(4);
    m.Present = 1;
    m.CellX = 7;
    m.CellY = 9;
    f.SelectedCellX = 7;
    f.SelectedCellY = 9;
    // The selected cell already matches the mercenary's, which shows that the cell alone is not
    // enough without SelectedFighter.
    FightDblClick(jq_);  // nothing selected
    EXPECT_TRUE(Sent().empty());
    f.Command.SelectedFighter = 4;
    FightDblClick(jq_);
    EXPECT_TRUE(shown);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Only the first two bytes are compared; the rest of the message is not checked here.
    EXPECT_EQ(sent[0].substr(0, 2), std::string("\x97\x1A", 2));
    f.SelectedCellX = 8;  // the fighter no longer stands on the selected cell
    FightDblClick(jq_);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FightInput, CtrlArrowsAndTheTargetIdPrompt) {
    TJq_Fight& f = Choosing();
    // Choosing sets Ctrl as held, so it is cleared first to let the key press itself prove the
    // change.
    f.CtrlHeld = 0;
    FightKeyDown(jq_, platform::VK_CONTROL, false);
    FightKeyDown(jq_, platform::VK_LEFT, false);
    FightKeyDown(jq_, platform::VK_DOWN, false);
    EXPECT_EQ(f.CtrlHeld, 1);
    EXPECT_EQ(f.ScrollKeys, (std::array<uint8_t, 4>{0, 1, 0, 1}));
    FightKeyUp(jq_, platform::VK_LEFT);
    FightKeyUp(jq_, platform::VK_CONTROL);
    EXPECT_EQ(f.CtrlHeld, 0);
    // Releasing Left clears index 3 and leaves index 1, which is therefore Down.
    EXPECT_EQ(f.ScrollKeys, (std::array<uint8_t, 4>{0, 1, 0, 0}));
    // The typed answer of a game master's prompt: a leading letter is dropped.
    ApplyFightTargetIdText(f, "a100000123");
    EXPECT_EQ(f.Command.TargetIdFilter, 100000123);
    notes_.notes.clear();
    ApplyFightTargetIdText(f, "1x2");
    // The earlier filter 100000123 does not survive a malformed answer: the field reads 1 and the
    // note is shown.
    EXPECT_EQ(f.Command.TargetIdFilter, 1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"输入ID不正确"});
    // 99999999999 is above 2147483647, the largest signed 32-bit number; the filter still reads 1
    // after it.
    ApplyFightTargetIdText(f, "99999999999");
    EXPECT_EQ(f.Command.TargetIdFilter, 1);
}

TEST_F(FightInput, TheMenuHandlersRoutersHandTheBattleItsKeys) {
    FitHooks hooks;
    ScopedGlobal<RoutingHooks*> h(InputHooks(), &hooks);
    ScopedInput input;
    Tqo_MenuHandler handler;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sc(SceneCtrl(), &scene);
    scene.SceneMode = Tqo_SceneCtrl::kBattleSceneMode;
    InstallFightInput();
    // If the routers were stacked, the 'W' below would record its command twice and the comparison
    // with a single 1 would fail.
    InstallFightInput();  // a second install does not stack
    rules_.weaponClass = [] { return 0; };
    rules_.hotkeyArt = [](int32_t, int32_t) { return 55; };
    rules_.artName = [](int32_t) { return ByteString("Y"); };
    TJq_Fight& f = Choosing();
    f.CtrlHeld = 0;
    uint16_t key = platform::VK_CONTROL;
    handler.KeyDown(key, kCtrlBit);
    EXPECT_EQ(f.CtrlHeld, 1);
    key = 'W';
    handler.KeyDown(key, kCtrlBit);
    EXPECT_EQ(commands_, std::vector<int>{1});
    key = platform::VK_F1;
    handler.KeyDown(key, kCtrlBit);
    // Art 55 is 0x37. The length 4 is given because the text contains zero bytes; without it the
    // string would end after the first byte.
    EXPECT_EQ(Sent(), std::vector<std::string>{std::string("\x61\x00\x37\x00", 4)});
    key = platform::VK_CONTROL;
    handler.KeyUp(key, 0);
    EXPECT_EQ(f.CtrlHeld, 0);
    // Outside scene mode 2 the keys are not the battle's.
    scene.SceneMode = 0;
    key = platform::VK_CONTROL;
    handler.KeyDown(key, kCtrlBit);
    EXPECT_EQ(f.CtrlHeld, 0);
}

}  // namespace
}  // namespace qc::test
