// The pages of the auto-play helper ("内挂") as state and rules, apart from how the window
// draws them: automatic restoratives and rest by thresholds in battles, two timed items,
// the settings file of the first page, the tree of places to move to, automatic composing
// for the headquarters, material donation and organisation money, and the hidden pages
// (battle switches, the battle hot-key fields and the self-training list).
//
// The controls are plain values named as the window names them; the window (TForm3,
// windows/helper_form.h) shows them and hands clicks and keys to the operations here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/bytestring.h"
#include "engine/tables/effect_table.h"

namespace qc {

struct HelperCheck {
    ByteString Caption;
    bool Checked = false;
    bool Enabled = true;
};

// A one-line edit. Number fields take only digits and Backspace, and refuse a digit that
// would make the number pass the 32-bit range.
struct HelperEdit {
    ByteString Text;
    bool Enabled = true;
    // Typing into a number field: true when the key went in (or erased a byte).
    bool TypeDigit(char key);
};

// A drop-down list of items: the shown names and the item id behind each line.
struct HelperCombo {
    std::vector<ByteString> Items;
    std::vector<uint16_t> Ids;
    int32_t ItemIndex = -1;
    // The item id of the selection; 0 without one.
    uint16_t SelectedId() const;
    // Sets the index; one outside the list selects nothing, as the platform's list does.
    void Select(int32_t index);
};

// "数量:%d": black while some are held, red "数量:0" when none.
struct HelperCountLabel {
    ByteString Text = "数量:0";
    bool Red = true;
    void Show(int32_t count);
};

// A pace of the helper on the game tick. Not started, any wait counts as passed.
class HelperWatch {
public:
    void Start(uint32_t now) {
        start_ = now;
        started_ = true;
    }
    bool HasRun(uint32_t now, uint32_t ms) const { return !started_ || now - start_ >= ms; }

private:
    uint32_t start_ = 0;
    bool started_ = false;
};

// A threshold row (life, inner force, killing aura, 精, 神) or a timed-item row.
struct HelperItemRow {
    HelperCheck Check;
    HelperCombo Items;
    HelperEdit Value;  // threshold, or the timed row's seconds
    HelperCountLabel Count;
};

enum HelperRowIndex : int { kRowLife, kRowInPower, kRowKill, kRowSpirit, kRowGod, kRowTimed1, kRowTimed2, kRowCount };

// One node of the move tree in its flat order (each move-map record adds one node).
struct HelperTreeNode {
    ByteString Text;
    int32_t Parent = -1;  // flat position of the heading above, -1 at the top level
};

// A battle hot-key field and the command its key runs (a negative command: the martial
// art of command-bar slot -command).
struct HelperKeyField {
    ByteString Label;
    int32_t Command = 0;
    HelperEdit Field;
};

class THelperPages {
public:
    static constexpr int kKeyFieldCount = 15;
    static constexpr int kComposeItemCount = 34;

    // The window's creation: captions, item lists, the move tree from `moveMap` (null:
    // "dat\PlugIn_MoveMap.dat" is read), the compose and material lists, the hidden
    // pages' disabled controls.
    explicit THelperPages(const TPlugIn_Common* moveMap = nullptr);

    // ---- "自动加药" ----
    HelperEdit Edit1{"300"};  // check interval (ms)
    HelperCheck CheckBox1{"自动休"};
    HelperEdit Edit2{"0"}, Edit3{"0"};  // rest below / until above
    HelperCheck CheckBox7{"自动逃离"};  // kept in the settings file only
    HelperEdit Edit9;
    // Life, inner force, killing aura, 精, 神 (CheckBox2-6, ComboBox1-5, Edit4-8, lbl1-5);
    // timed items 1 and 2 (CheckBox8-9, ComboBox6-7, Edit10-11, lbl6-7).
    std::array<HelperItemRow, kRowCount> Rows;
    bool FirstUse = true;
    HelperWatch BattleWatch, TimedWatch1, TimedWatch2, RestWatch, MoveWatch, ComposeWatch;

    // The settings file of the own character (numeric id only): "mainpic\PlugIn_<id>.ini".
    static std::optional<std::filesystem::path> SettingsPath(int32_t roleId);
    // The 27 keys of [AutoUse], in order.
    void ReadSettings(const std::filesystem::path& file);
    bool WriteSettings(const std::filesystem::path& file) const;

    // The first use while enabled: settings, counts, stopwatches, donation count.
    void FirstOpening(uint32_t now);
    // Refreshes the row's count, and with `use` uses one (kind 1 threshold rows, kind 3
    // timed rows) when one is held. A row that holds none is unchecked.
    void UseRowItem(int row, bool use);
    // "使用物品" of timed row 1 or 2: one used now, the box untouched.
    void UseTimedNow(int row);
    // The helper's work of one tick (the batch top-up's step is the window's).
    void Tick(uint32_t now);

    // ---- "移动地图" ----
    TPlugIn_Common MoveMap;
    std::vector<HelperTreeNode> Tree;
    int32_t SelectedNode = -1;
    bool TreeEnabled = true;
    void BuildMoveTree();
    void TreeDoubleClick(uint32_t now);

    // ---- "自动合成" ----
    HelperCheck chk1{"开始自动合成"};
    HelperCombo cbb1;  // the 34 compose items
    HelperEdit edt1;   // pace (ms)
    ByteString lbl10 = "成功：0", lbl11 = "失败：0";
    HelperCombo cbb2;  // "木材", "石头", "钢铁", "炭火"
    HelperCountLabel lbl12;
    HelperEdit Edit16;  // how many to donate
    HelperEdit edt2;    // organisation money
    int32_t ComposeItem = 0, SuccessCount = 0, FailureCount = 0;
    void ComposeItemChanged();
    void MaterialChanged();
    void Donate();
    void DonateMoney();
    void WithdrawMoney();
    void ComposeStep();
    // The compose result handlers: counted only while a compose item was set.
    void StopAutoCompose();
    void CountComposeSuccess();
    void CountComposeFailure();

    // ---- hidden pages ----
    std::array<HelperCheck, 5> EncounterRadios;  // RadioButton1-5
    std::array<HelperCheck, 2> EscapeChecks;     // CheckBox10-11
    std::array<HelperCheck, 13> CommonChecks;    // CheckBox12-24
    std::array<HelperCheck, 9> SpecialChecks;    // CheckBox25-33
    std::array<HelperCheck, 16> GameChecks;      // CheckBox35-50, disabled
    HelperCheck CheckBox51{"自修中.."};
    HelperCombo ComboBox16;  // self-training martial art
    std::array<HelperKeyField, kKeyFieldCount> KeyFields;  // Edit17-31
    // "清除设定": unchecks CheckBox12-24.
    void ClearSwitches();
    // "快速行走" clicked: 98/12 when checked, 98/13 when not.
    void WalkSpeedClicked();
    // The own martial arts' names into ComboBox16 (refilled, never appended twice).
    void FillSelfTrainingList();
    void SelfTrainingChanged();
    // Key capture into field `index` (0 = Edit17) and its key-up.
    void CaptureKeyDown(int index, uint16_t key, uint32_t shift);
    void CaptureKeyUp();
    // The battle hot keys: true when a field's key ran its command.
    bool HandleHotKey(uint16_t key, uint32_t shift);

private:
    uint16_t firstModifier_ = 0;
};

// The strict number of a field: an empty or non-number text raises (the tick's helper
// work ends there).
int32_t HelperNumber(const ByteString& text);

}  // namespace qc
