/*
 * Holds the rules behind the helper window's controls: filling lists, loading and saving settings,
 * using items, asking for moves and composing, and turning key presses into battle commands. The
 * constructor fills the controls, FirstOpening loads the character's settings and starts the
 * watches, and Tick then does the recurring work straight from the control values, so an edited
 * field counts from the next due check. Several tables here are matched to controls purely by
 * position, so a table and the code that walks it must change together.
 */
#include "windows/helper_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "engine/util/locale_flag.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_090_150.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/vk.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

// These are bits of the shift-state argument; the constants below are key codes of the same three
// keys. Shift is bit 1 but key 16, so the two sets must not be mixed.
constexpr uint32_t kShiftBit = 1, kAltBit = 2, kCtrlBit = 4;
constexpr uint16_t kShiftKey = 16, kCtrlKey = 17, kAltKey = 18;
constexpr uint32_t kRestPace = 500;
constexpr uint32_t kMovePause = 3000;
// A floor in milliseconds for the compose watch; Tick applies it however small the number in edt1
// is.
constexpr uint32_t kLeastComposePace = 1000;
constexpr const char* kSection = "AutoUse";

// The outer order follows HelperRowIndex, since the constructor picks a row's list by its row
// number. The inner order matters too: the settings file stores the list position and not the id,
// so inserting an id in the middle makes a saved position select another item.
const std::array<std::vector<uint16_t>, kRowCount>& RowItemIds() {
    static const std::array<std::vector<uint16_t>, kRowCount> ids{{
        {31011, 31165, 31906, 31908, 31909, 31910},
        {31094, 31165, 31032, 31035, 31037, 31039, 31158, 31159, 31160, 31101},
        {31122, 31123, 31124, 31139, 31140, 58400},
        {31165, 31909, 31101},
        {31165, 31909},
        {28254, 28196},
        {28254, 28196},
    }};
    return ids;
}

// The materials of the donation, in list order; their names are the table module's
// HelperResourceNames.
constexpr std::array<uint16_t, 4> kMaterialIds{37155, 37152, 37154, 37153};

// Covers the first block of ids the constructor puts into cbb1. They can be selected, but Tick
// never hands them to ComposeStep.
bool IsPreviewOnlyCompose(uint16_t id) { return id >= 49053 && id <= 49063; }

// An id without a record gives an empty name instead of ending the constructor, so the list keeps
// one line per id.
ByteString ItemName(uint16_t id) {
    try {
        return ToDisplayText(ItemRecordOfId(id).Name.Str());
    } catch (const GameError&) {
        return ByteString();
    }
}

// Items and Ids are filled in step, because the selected line number is used as the index into
// Ids. The first line is selected, or -1 is set for an empty list.
void FillItems(HelperCombo& combo, const std::vector<uint16_t>& ids) {
    combo.Ids = ids;
    combo.Items.clear();
    for (const uint16_t id : ids) combo.Items.push_back(ItemName(id));
    combo.ItemIndex = combo.Items.empty() ? -1 : 0;
}

// A field's number, with an empty (or unreadable) text as 0: the paces and the settings.
int32_t NumberOrZero(const ByteString& text) {
    try {
        return text.empty() ? 0 : HelperNumber(text);
    } catch (const GameError&) {
        return 0;
    }
}

// Turns a missing message builder into an error before anything is sent, so callers can use the
// reference without a check of their own.
Tqo_MsgSender& Sender() {
    if (MsgSender() == nullptr) throw PlainError("no message builder");
    return *MsgSender();
}

// The own character's value a threshold row compares with.
int64_t RowValue(const Tqo_Role& r, int row) {
    switch (row) {
        case kRowLife: return r.Qi;
        case kRowInPower: return r.Neili;
        case kRowKill: return r.Attr55;
        case kRowSpirit: return r.Jing;
        case kRowGod: return r.Shen;
        default: return 0;
    }
}

// value / max below 0.2, in integers (a maximum of 0 is never below).
bool BelowFifth(int64_t value, int64_t max) { return value * 5 < max; }

ByteString KeyName(uint16_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return ByteString(1, static_cast<char>(key));
    // F5 is VK_F1 + 4, which gives "F" and 4 + 1. F4 (VK_F1 + 3) is left out and gets an empty
    // name, so CaptureKeyDown does not store it as the key of a combination.
    if (key >= platform::VK_F1 && key <= platform::VK_F1 + 11 && key != platform::VK_F1 + 3)
        return "F" + std::to_string(key - platform::VK_F1 + 1);
    return ByteString();
}

ByteString ModifierName(uint16_t key) {
    switch (key) {
        case kShiftKey: return "Shift";
        case kCtrlKey: return "Ctrl";
        case kAltKey: return "Alt";
        default: return ByteString();
    }
}

// The inverse of ModifierName, but giving the state bit and not the key code. Any other text gives
// 0, which HandleHotKey takes as no match.
uint32_t ModifierBit(const ByteString& name) {
    if (name == "Shift") return kShiftBit;
    if (name == "Ctrl") return kCtrlBit;
    if (name == "Alt") return kAltBit;
    return 0;
}

}  // namespace

int32_t HelperNumber(const ByteString& text) {
    // Eleven characters are enough for "-2147483648". The limit also keeps the sum below from
    // overflowing 64 bits, so the 32-bit range can be tested once at the end.
    if (text.empty() || text.size() > 11) throw PlainError("'" + text + "' is not a valid integer");
    size_t i = 0;
    bool negative = false;
    // The index moves past either sign, while only '-' sets the flag. A lone sign then leaves no
    // digits and is refused by the next check.
    if (text[0] == '-' || text[0] == '+') negative = text[i++] == '-';
    if (i == text.size()) throw PlainError("'" + text + "' is not a valid integer");
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw PlainError("'" + text + "' is not a valid integer");
        v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) throw PlainError("'" + text + "' is not a valid integer");
    return static_cast<int32_t>(v);
}

bool HelperEdit::TypeDigit(char key) {
    // Code 8 is Backspace. It counts as handled even when the field is already empty.
    if (key == 8) {
        if (!Text.empty()) Text.pop_back();
        return true;
    }
    if (key < '0' || key > '9') return false;
    const ByteString next = Text + key;
    // The length is tested first, so stoll gets ten digits at most and cannot overflow. With
    // "214748364" in the field, a 7 is accepted (2147483647) and an 8 is refused (2147483648).
    if (next.size() > 10 || std::stoll(next) > INT32_MAX) return false;
    Text = next;
    return true;
}

uint16_t HelperCombo::SelectedId() const {
    // The bound is the length of Ids, the list that is read here. Callers treat the returned 0 as
    // "no item" and never look it up in the bag.
    if (ItemIndex < 0 || static_cast<size_t>(ItemIndex) >= Ids.size()) return 0;
    return Ids[static_cast<size_t>(ItemIndex)];
}

void HelperCombo::Select(int32_t index) {
    ItemIndex = index >= 0 && static_cast<size_t>(index) < Items.size() ? index : -1;
}

void HelperCountLabel::Show(int32_t count) {
    Red = count <= 0;
    Text = "数量:" + std::to_string(count > 0 ? count : 0);
}

// ---- creation -----------------------------------------------------------------------

THelperPages::THelperPages(const TPlugIn_Common* moveMap) {
    for (int row = 0; row < kRowCount; ++row) {
        HelperItemRow& r = Rows[static_cast<size_t>(row)];
        r.Check.Caption = row >= kRowTimed1 ? "每隔几秒自动使用物品" : "自动使用";
        // Timed rows start at 60 seconds. Threshold rows start empty, and Tick skips a row with an
        // empty value even when its box is checked.
        r.Value.Text = row >= kRowTimed1 ? "60" : "";
        FillItems(r.Items, RowItemIds()[static_cast<size_t>(row)]);
    }
    // The move tree, built once from the move-map table.
    if (moveMap != nullptr) MoveMap = *moveMap;
    else MoveMap.LoadFromFile("dat\\PlugIn_MoveMap.dat");
    // With no records Tree stays empty, and TreeDoubleClick then refuses every index.
    if (!MoveMap.Records().empty()) BuildMoveTree();
    // The compose and material lists.
    std::vector<uint16_t> compose;
    // The blocks add up to 11 + 14 + 2 + 7 = 34 lines, the number in kComposeItemCount. Their
    // order is the order shown in the drop-down.
    for (uint16_t id = 49053; id <= 49063; ++id) compose.push_back(id);
    for (uint16_t id = 49009; id <= 49022; ++id) compose.push_back(id);
    compose.push_back(49025);
    compose.push_back(49026);
    for (uint16_t id = 49064; id <= 49070; ++id) compose.push_back(id);
    FillItems(cbb1, compose);
    // FillItems is not used here because the names come from HelperResourceNames and not from the
    // item table. Ids and names are joined by position alone, so both lists must keep the same
    // order.
    cbb2.Ids.assign(kMaterialIds.begin(), kMaterialIds.end());
    for (const char* name : HelperResourceNames) cbb2.Items.push_back(ToDisplayText(name));
    cbb2.ItemIndex = 0;
    // The hidden pages.
    const std::array<const char*, 5> radios{"正常遇敌", "原地遇敌", "一步遇敌", "不遇敌", "快速遇敌"};
    for (size_t i = 0; i < radios.size(); ++i) EncounterRadios[i].Caption = radios[i];
    EscapeChecks[0].Caption = "战斗逃离";
    EscapeChecks[1].Caption = "被P逃离";
    const std::array<const char*, 13> common{"快速修炼", "快速聚气", "快速行走",   "瞬移(不断线)", "Npc点穴",
                                             "GM看世界", "总坛特攻穿透", "战斗快退", "穿跃",       "PK休息",
                                             "隐形",     "海上防追杀",   "自动修内"};
    for (size_t i = 0; i < common.size(); ++i) CommonChecks[i].Caption = common[i];
    const std::array<const char*, 9> special{"快速出招", "战斗瞬移A(移动不卡画面)", "战斗瞬移B", "Npc防追杀", "无敌烙跑",
                                             "流血无效", "混乱无效", "封穴无效", "麻痹无效"};
    for (size_t i = 0; i < special.size(); ++i) SpecialChecks[i].Caption = special[i];
    const std::array<const char*, 16> games{"拼图",   "抓麻雀", "骑神雕", "找错误", "比快刀", "气功打鱼",
                                            "下楼梯", "点穴",   "接人",   "刺苍蝇", "比内力", "切纸",
                                            "闪身",   "抓毒物", "刺字",   "杀刺客"};
    // The last value is Enabled, so these boxes start unchecked and greyed out.
    for (size_t i = 0; i < games.size(); ++i) GameChecks[i] = HelperCheck{games[i], false, false};
    struct KeyRow {
        const char* label;
        int32_t command;
    };
    // HandleHotKey walks the fields in this order and runs the first one that matches, so the
    // order also sets the priority between them.
    const std::array<KeyRow, kKeyFieldCount> keys{{{"移动热键", 1},
                                                   {"特功热键", 3},
                                                   {"绝学热键-Ctrl+F", 27},
                                                   {"逃离热键", 10},
                                                   {"防御热键", 7},
                                                   {"轻功热键", 18},
                                                   {"放毒热键", 5},
                                                   {"封穴热键", 19},
                                                   {"内功热键", 17},
                                                   {"医术热键", 6},
                                                   {"休息热键", 9},
                                                   {"绝学热键-Alt+F1", -1},
                                                   {"绝学热键-Alt+F2", -2},
                                                   {"绝学热键-Alt+F3", -3},
                                                   {"暗器热键", 4}}};
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyFields[i].Label = keys[i].label;
        KeyFields[i].Command = keys[i].command;
    }
}

// ---- settings -----------------------------------------------------------------------

std::optional<std::filesystem::path> THelperPages::SettingsPath(int32_t roleId) {
    // Without a program folder there is no place for it (never the working folder).
    if (ClientRoot().empty()) return std::nullopt;
    // Only the number names the file, so no outside text reaches the path.
    char name[48];
    // The longest result, with -2147483648 as the id, is 30 characters and a terminator, well
    // within the 48 bytes.
    std::snprintf(name, sizeof name, "mainpic\\PlugIn_%d.ini", static_cast<int>(roleId));
    return ClientPath(name);
}

namespace {

// Tells how a control is stored: an edit as its number, a check box as 0 or 1, and a combo as its
// list position.
enum class Field { Edit, Check, Index };
struct SettingKey {
    const char* key;
    Field field;
};

// The 27 keys of [AutoUse] in their order.
constexpr std::array<SettingKey, 27> kSettingKeys{{
    {"RunTime_Medicine", Field::Edit},  {"Check_Rest", Field::Check},      {"Value_Rest_Low", Field::Edit},
    {"Value_Rest_High", Field::Edit},   {"Check_Life", Field::Check},      {"Item_Life", Field::Index},
    {"Value_Life_Low", Field::Edit},    {"Check_InPower", Field::Check},   {"Item_InPower", Field::Index},
    {"Value_InPower_Low", Field::Edit}, {"Check_Kill", Field::Check},      {"Item_Kill", Field::Index},
    {"Value_Kill_Low", Field::Edit},    {"Check_Spirit", Field::Check},    {"Item_Spirit", Field::Index},
    {"Value_Spirit_Low", Field::Edit},  {"Check_God", Field::Check},       {"Item_God", Field::Index},
    {"Value_God_Low", Field::Edit},     {"Check_Escape", Field::Check},    {"Value_Escape_Low", Field::Edit},
    {"Check_UseItm1", Field::Check},    {"Time_UseItm1", Field::Edit},     {"Item_UseItm1", Field::Index},
    {"Check_UseItm2", Field::Check},    {"Time_UseItm2", Field::Edit},     {"Item_UseItm2", Field::Index},
}};

// The control behind each key, in the keys' order.
struct SettingTargets {
    std::array<HelperEdit*, 27> edits{};
    std::array<HelperCheck*, 27> checks{};
    std::array<HelperCombo*, 27> combos{};
};

// The running k must meet the controls in exactly the order of kSettingKeys, or ReadSettings and
// WriteSettings would follow a null pointer. Threshold rows go check, item, value, but timed rows
// go check, value, item. The count is 4 + 5 * 3 + 2 + 2 * 3 = 27.
SettingTargets TargetsOf(THelperPages& p) {
    SettingTargets t;
    size_t k = 0;
    t.edits[k++] = &p.Edit1;
    t.checks[k++] = &p.CheckBox1;
    t.edits[k++] = &p.Edit2;
    t.edits[k++] = &p.Edit3;
    for (int row = kRowLife; row <= kRowGod; ++row) {
        HelperItemRow& r = p.Rows[static_cast<size_t>(row)];
        t.checks[k++] = &r.Check;
        t.combos[k++] = &r.Items;
        t.edits[k++] = &r.Value;
    }
    t.checks[k++] = &p.CheckBox7;
    t.edits[k++] = &p.Edit9;
    for (int row = kRowTimed1; row <= kRowTimed2; ++row) {
        HelperItemRow& r = p.Rows[static_cast<size_t>(row)];
        t.checks[k++] = &r.Check;
        t.edits[k++] = &r.Value;
        t.combos[k++] = &r.Items;
    }
    return t;
}

}  // namespace

void THelperPages::ReadSettings(const std::filesystem::path& file) {
    const platform::IniFile ini(file);
    const SettingTargets t = TargetsOf(*this);
    for (size_t k = 0; k < kSettingKeys.size(); ++k) {
        const char* key = kSettingKeys[k].key;
        switch (kSettingKeys[k].field) {
            case Field::Edit:
                // The present number is passed as the default, so a key missing from the file
                // keeps it. The text is rewritten as a plain number either way, so an empty field
                // comes out as "0".
                t.edits[k]->Text = std::to_string(ini.ReadInteger(kSection, key, NumberOrZero(t.edits[k]->Text)));
                break;
            case Field::Check:
                // Only 1 checks the box; any other value leaves it as it was.
                if (ini.ReadInteger(kSection, key, t.checks[k]->Checked ? 1 : 0) == 1) t.checks[k]->Checked = true;
                break;
            // A stored position past the end of the list leaves the combo without a selection,
            // which later reads as item id 0.
            case Field::Index: t.combos[k]->Select(ini.ReadInteger(kSection, key, t.combos[k]->ItemIndex)); break;
        }
    }
}

bool THelperPages::WriteSettings(const std::filesystem::path& file) const {
    if (file.has_parent_path() && !platform::DirExists(file.parent_path())) platform::CreateDirs(file.parent_path());
    platform::IniFile ini(file);
    // TargetsOf hands out writable pointers for ReadSettings; here they are only read, so the cast
    // does not break the const promise.
    const SettingTargets t = TargetsOf(const_cast<THelperPages&>(*this));
    bool ok = true;
    for (size_t k = 0; k < kSettingKeys.size(); ++k) {
        const char* key = kSettingKeys[k].key;
        switch (kSettingKeys[k].field) {
            // The write stands before "&& ok", so it still runs after an earlier one has failed.
            // One bad key does not keep the rest from being saved, and the result still reports
            // the failure.
            case Field::Edit: ok = ini.WriteInteger(kSection, key, NumberOrZero(t.edits[k]->Text)) && ok; break;
            case Field::Check: ok = ini.WriteInteger(kSection, key, t.checks[k]->Checked ? 1 : 0) && ok; break;
            case Field::Index: ok = ini.WriteInteger(kSection, key, t.combos[k]->ItemIndex) && ok; break;
        }
    }
    return ok;
}

// ---- automatic restoratives ---------------------------------------------------------

void THelperPages::FirstOpening(uint32_t now) {
    FirstUse = false;
    if (OwnRole() != nullptr) {
        if (const auto path = SettingsPath(OwnRole()->CharacterId); path && platform::FileExists(*path))
            ReadSettings(*path);
    }
    // Must follow ReadSettings, since the loaded selections decide what is counted. It also
    // unchecks rows that the file had checked but whose item is no longer held.
    for (int row = 0; row < kRowCount; ++row) UseRowItem(row, false);
    // Starting the watches makes the first use wait a full interval. MoveWatch is not started
    // here, so the first move request need not wait.
    BattleWatch.Start(now);
    TimedWatch1.Start(now);
    TimedWatch2.Start(now);
    RestWatch.Start(now);
    MaterialChanged();
    ComposeWatch.Start(now);
}

void THelperPages::UseRowItem(int row, bool use) {
    HelperItemRow& r = Rows.at(static_cast<size_t>(row));
    const uint16_t id = r.Items.SelectedId();
    int32_t count = 0;
    if (id >= 1 && OwnRole() != nullptr) {
        count = OwnRole()->CountItem(id);
        // The count is taken once and lowered by hand after the use. With one item held, it is
        // used, the label shows 0 and the last line unchecks the row. A missing role or selection
        // also counts as 0.
        if (use && count > 0) {
            OwnRole()->UseFirstItemOfId(row >= kRowTimed1 ? 3 : 1, id);
            --count;
        }
    }
    r.Count.Show(count);
    if (count == 0) r.Check.Checked = false;
}

void THelperPages::UseTimedNow(int row) {
    HelperItemRow& r = Rows.at(static_cast<size_t>(row));
    const uint16_t id = r.Items.SelectedId();
    if (id == 0 || OwnRole() == nullptr) return;
    const int32_t count = OwnRole()->CountItem(id);
    if (count <= 0) return;
    OwnRole()->UseFirstItemOfId(3, id);
    r.Count.Show(count - 1);
}

void THelperPages::Tick(uint32_t now) {
    ClientContext& context = Context();
    BattleService& battle = context.Battle();
    // 1. In a battle, by the check interval: rest and the threshold rows.
    if (battle.FightRunning() && OwnRole() != nullptr &&
        BattleWatch.HasRun(now, static_cast<uint32_t>(std::max(0, NumberOrZero(Edit1.Text))))) {
        // Restarted before the work, so a field that raises further down is tried again only after
        // a full interval and not on the next tick.
        BattleWatch.Start(now);
        const Tqo_Role& role = *OwnRole();
        if (CheckBox1.Checked && !Edit3.Text.empty() && !Edit2.Text.empty() &&
            !battle.RestForbidden(context.Scene().CurrentMapId())) {
            // An upper value beyond the role's maximum is cleared. The empty field then fails the
            // test above on the next check, so no rest is ordered until a number is entered again.
            if (HelperNumber(Edit3.Text) > role.QiMax) Edit3.Text.clear();
            if (HelperNumber(Edit2.Text) > role.Qi) {
                // Resting is given up, and its box unchecked, when either value is under a fifth
                // of its maximum. At 19 of 100, 95 < 100 holds and the box goes off; at 20 of 100
                // it does not.
                if (BelowFifth(role.Jing, role.JingMax) || BelowFifth(role.Shen, role.ShenMax)) {
                    CheckBox1.Checked = false;
                } else if (RestWatch.HasRun(now, kRestPace)) {
                    // A second pace on top of the check interval. With checks exactly 300 ms
                    // apart, 300 is under 500 and 600 is not, so every second check can send the
                    // command.
                    RestWatch.Start(now);
                    battle.RunHelperCommand(9, false, false);
                }
            }
        }
        // Each row is judged by itself, so one check may use an item for several rows, but at most
        // one per row. The comparison is strict: a threshold of 500 does nothing at exactly 500.
        for (int row = kRowLife; row <= kRowGod; ++row) {
            const HelperItemRow& r = Rows[static_cast<size_t>(row)];
            if (r.Check.Checked && !r.Value.Text.empty() && HelperNumber(r.Value.Text) > RowValue(role, row))
                UseRowItem(row, true);
        }
    }
    // 2. The timed items, in battles and outside them.
    const std::array<std::pair<int, HelperWatch*>, 2> timed{{{kRowTimed1, &TimedWatch1}, {kRowTimed2, &TimedWatch2}}};
    for (const auto& [row, watch] : timed) {
        const HelperItemRow& r = Rows[static_cast<size_t>(row)];
        // Seconds become milliseconds in 64 bits, since the largest field value times 1000 does
        // not fit 32. 60 gives 60000, while 5000000 gives 5000000000 and is capped to UINT32_MAX
        // below.
        const int64_t pace = int64_t{std::max(0, NumberOrZero(r.Value.Text))} * 1000;
        if (!watch->HasRun(now, static_cast<uint32_t>(std::min<int64_t>(pace, UINT32_MAX)))) continue;
        // The watch restarts even when the box is unchecked. Checking the box therefore joins the
        // running period instead of using an item at once.
        watch->Start(now);
        if (r.Check.Checked && !r.Value.Text.empty()) UseRowItem(row, true);
    }
    // 3. The move tree comes back 3 seconds after a request; composing by its pace.
    if (!TreeEnabled && MoveWatch.HasRun(now, kMovePause)) TreeEnabled = true;
    const uint32_t pace = static_cast<uint32_t>(std::max<int32_t>(NumberOrZero(edt1.Text), kLeastComposePace));
    if (ComposeWatch.HasRun(now, pace)) {
        ComposeWatch.Start(now);
        // The watch runs at 1000 ms or slower, but a field below 1000 does not compose at all.
        // "500" gives a pace of 1000 and fails here; "1000" passes.
        if (chk1.Checked && !edt1.Text.empty() && NumberOrZero(edt1.Text) > 999) {
            const uint16_t id = cbb1.SelectedId();
            if (!IsPreviewOnlyCompose(id)) {
                // Set before ComposeStep, which reads it. With nothing selected it becomes 0 and
                // ComposeStep unchecks chk1.
                ComposeItem = id;
                ComposeStep();
            }
        }
    }
}

// ---- move tree ----------------------------------------------------------------------

void THelperPages::BuildMoveTree() {
    Tree.clear();
    // Records are read in one pass, each place falling under the latest heading before it. The
    // sequence heading, place, place, heading, place gets the parents -1, 0, 0, -1, 3.
    int32_t lastHeading = 0;  // index 0 until a heading is seen
    auto& records = MoveMap.Records();
    for (size_t i = 0; i < records.size(); ++i) {
        MoveMapRd& rd = records[i];
        const auto flat = static_cast<int32_t>(i);
        // A node's position in Tree equals its record's position. TreeDoubleClick relies on this
        // when it uses the selected node as a record index, and compares this stored number before
        // asking for the move.
        rd.RecordIndex = flat;
        HelperTreeNode node{rd.PlaceName, -1};
        if (rd.IsGroup != 0) lastHeading = flat;
        // A place goes under that node when it exists already; a first record that is a
        // place has none above it and stays at the top level.
        else if (lastHeading < flat) node.Parent = lastHeading;
        Tree.push_back(std::move(node));
    }
}

void THelperPages::TreeDoubleClick(uint32_t now) {
    const int32_t i = SelectedNode;
    const auto& records = MoveMap.Records();
    if (i < 0 || static_cast<size_t>(i) >= records.size()) return;
    const MoveMapRd& rd = records[static_cast<size_t>(i)];
    // Headings are not destinations. A second request within 3 seconds is dropped even if the tree
    // is enabled again by other means.
    if (rd.IsGroup != 0 || !MoveWatch.HasRun(now, kMovePause)) return;
    MoveWatch.Start(now);
    if (rd.RecordIndex != i) return;
    // Tick enables the tree again once MoveWatch, started above, has run its 3 seconds.
    TreeEnabled = false;
    HelperStatusReport(i, rd.MoveValue1, rd.MoveValue2, rd.MoveValue3);
}

// ---- composing, donation, organisation money ---------------------------------------

void THelperPages::ComposeItemChanged() {
    // Choosing another item stops automatic composing and starts both counts afresh, so the labels
    // do not mix results of two items.
    chk1.Checked = false;
    SuccessCount = FailureCount = 0;
    lbl10 = "成功：0";
    lbl11 = "失败：0";
}

void THelperPages::MaterialChanged() {
    const uint16_t id = cbb2.SelectedId();
    lbl12.Show(id != 0 && OwnRole() != nullptr ? OwnRole()->CountItem(id) : 0);
}

void THelperPages::Donate() {
    if (Edit16.Text.empty()) return;
    const int32_t n = HelperNumber(Edit16.Text);
    const uint16_t id = cbb2.SelectedId();
    if (n <= 0 || id == 0 || OwnRole() == nullptr) return;
    int32_t held = OwnRole()->CountItem(id);
    if (held <= 0) return;
    // Asking for more than is held uses what there is: 5 wanted with 3 held makes three uses, and
    // the label goes 2, 1, 0. The amount held is read once before the loop and counted down here.
    for (int32_t k = std::min(held, n); k > 0; --k) {
        OwnRole()->UseFirstItemOfId(1, id);
        lbl12.Show(--held);
    }
}

void THelperPages::DonateMoney() {
    // The same field serves WithdrawMoney; only the code differs, 2 here and 1 there. An empty
    // field sends nothing, and a text that is not a number raises before the send.
    if (!edt2.Text.empty()) SendOrgInfo(Sender(), 2, HelperNumber(edt2.Text));
}

void THelperPages::WithdrawMoney() {
    if (!edt2.Text.empty()) SendOrgInfo(Sender(), 1, HelperNumber(edt2.Text));
}

void THelperPages::ComposeStep() {
    if (ComposeItem == 0) {
        chk1.Checked = false;
        return;
    }
    uint16_t rank = 0;
    const int32_t recipe = Context().CraftingWorld().ComposeRecipeOf(static_cast<uint16_t>(ComposeItem), rank);
    // Nothing is sent for a recipe number outside 1 to 17000; the error leaves through the caller,
    // which may be Tick.
    if (recipe < 1 || recipe > 17000) throw RangeError();
    // A rank of 0 means the recipe asks for none, and the organisation is not consulted.
    if (rank != 0) {
        int32_t own = -1;
        if (OrgManager() != nullptr && OwnRole() != nullptr)
            own = OrgManager()->GetOwnRank(OwnRole()->CharacterId, OwnRole()->GetOrgId());
        // Smaller numbers stand higher. For a recipe of rank 3, an own rank of 4 is refused and 3
        // passes. With no own rank (-1), only recipes of rank 5 or more pass.
        if ((own == -1 && rank < 5) || (own != -1 && own > rank)) {
            Context().MessageLog().AddNote("组织位阶不够", 0);
            return;
        }
    }
    SendHelperCompose(Sender(), 3, recipe);
}

void THelperPages::StopAutoCompose() {
    if (ComposeItem != 0) chk1.Checked = false;
}

void THelperPages::CountComposeSuccess() {
    if (ComposeItem == 0) return;
    ++SuccessCount;
    lbl10 = ToDisplayText("成功：" + std::to_string(SuccessCount));
}

void THelperPages::CountComposeFailure() {
    if (ComposeItem == 0) return;
    ++FailureCount;
    lbl11 = ToDisplayText("失败：" + std::to_string(FailureCount));
}

// ---- hidden pages -------------------------------------------------------------------

void THelperPages::ClearSwitches() {
    for (HelperCheck& c : CommonChecks) c.Checked = false;
}

// Index 2 is tied to the caption order set in the constructor, so moving that caption means
// changing the index here.
void THelperPages::WalkSpeedClicked() { SendPowerUse(Sender(), CommonChecks[2].Checked ? 12 : 13, 0); }

void THelperPages::FillSelfTrainingList() {
    // Filled anew each time: appending on every toggle made the list grow without end.
    ComboBox16.Items.clear();
    ComboBox16.Ids.clear();
    if (OwnRole() != nullptr) {
        for (const TMartialArt& art : OwnRole()->MartialArts) {
            // Entries with id 0 are passed over, so list positions need not match those in
            // MartialArts. Ids holds the art behind each line, and it is kept even when no name
            // can be had.
            if (art.ArtId == 0) continue;
            ComboBox16.Ids.push_back(art.ArtId);
            ComboBox16.Items.push_back(
                ToDisplayText(KFManager() != nullptr ? KFManager()->GetArtName(art.ArtId, 0) : ByteString()));
        }
    }
    ComboBox16.ItemIndex = ComboBox16.Items.empty() ? -1 : 0;
}

void THelperPages::SelfTrainingChanged() {
    FillSelfTrainingList();
    CheckBox51.Checked = false;
}

void THelperPages::CaptureKeyDown(int index, uint16_t key, uint32_t shift) {
    HelperEdit& field = KeyFields.at(static_cast<size_t>(index)).Field;
    // The first modifier pressed is remembered until a key is released, so that a second one can
    // be stored as a pair: Ctrl, then Shift gives "Ctrl + Shift".
    if (firstModifier_ == 0 && (key == kShiftKey || key == kCtrlKey || key == kAltKey)) firstModifier_ = key;
    if (firstModifier_ != 0 && key != firstModifier_ && (key == kShiftKey || key == kCtrlKey || key == kAltKey))
        field.Text = ModifierName(firstModifier_) + " + " + ModifierName(key);
    const bool alt = (shift & kAltBit) != 0, ctrl = (shift & kCtrlBit) != 0;
    // Alt wins when both are held. A key without a name, such as a modifier itself, leaves the
    // text as it is, which keeps the pair written above.
    if (alt || ctrl) {
        const ByteString name = KeyName(key);
        if (!name.empty()) field.Text = ByteString(alt ? "Alt" : "Ctrl") + " + " + name;
    } else {
        // Without Alt or Ctrl the field is emptied, so pressing a plain key is the way to remove a
        // hot key.
        field.Text.clear();
    }
    if (field.Text.empty()) return;
    // A combination belongs to one field: the newest capture keeps it and the other field holding
    // the same text is cleared.
    for (int k = 0; k < kKeyFieldCount; ++k) {
        HelperEdit& other = KeyFields[static_cast<size_t>(k)].Field;
        if (k != index && other.Text == field.Text) {
            other.Text.clear();
            break;
        }
    }
}

// Releasing any key ends the combination, so the next modifier pressed counts as the first again.
void THelperPages::CaptureKeyUp() { firstModifier_ = 0; }

bool THelperPages::HandleHotKey(uint16_t key, uint32_t shift) {
    BattleService& battle = Context().Battle();
    if (!battle.FightRunning()) return false;
    const bool deathArena = Context().Scene().CurrentMapId() == 2807;
    for (const HelperKeyField& f : KeyFields) {
        if (deathArena && f.Command == 10) return false;
        const ByteString& text = f.Field.Text;
        if (text.empty()) continue;
        const size_t blank = text.find(' ');
        const ByteString modifier = text.substr(0, blank);
        // A text that does not start with a modifier name gives bit 0 and can never match.
        if ((shift & ModifierBit(modifier)) == 0) continue;
        // Skips the three characters " + ". In "Ctrl + F5" the blank is at 4, so the rest starts
        // at 7 and is "F5"; a text too short for that gives an empty rest.
        const ByteString rest = blank == ByteString::npos || blank + 3 > text.size() ? ByteString() : text.substr(blank + 3);
        const bool named = (!rest.empty() && (rest == ModifierName(key) || rest == KeyName(key)));
        const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
        if (!named && static_cast<uint16_t>(static_cast<unsigned char>(last)) != key) continue;
        // The sign chooses the route: -2 becomes slot 2 of the command bar, while a positive
        // number is run as a command.
        if (f.Command < 0) battle.UseHelperArtHotkey(key, -f.Command);
        else battle.RunHelperCommand(static_cast<uint8_t>(f.Command), true, true);
        return true;
    }
    return false;
}

}  // namespace qc
