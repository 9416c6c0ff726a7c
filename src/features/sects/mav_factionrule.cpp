/*
 * Shows a sect's fifteen rules and five punishment rows, and lets the head change them.
 * OpenSectRulesWindow builds the window, and Open stores the payload as a fixed-size record from
 * which SplitRules and LoadRows fill the working copies: the rule lines, the row arrays and the
 * range editors. Clicks, the pop-up and the text prompts change only those copies. Confirm
 * compares or checks them and sends requests, while Revert fills them again from the record. Which
 * page is shown, and what Confirm sends, follows from the flags PunishPage and RulesEdit together
 * with FirstRule.
 */
#include "features/sects/mav_factionrule.h"

#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_myfactionrecord.h"
#include "features/sects/mav_textinputform.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_orgforms.h"
#include "windows/qo_textinputform.h"
#include "world/sect_gang_tables.h"

namespace qc {

struct FeaturesSectsFactionRuleInstances {
    TMav_FactionRule* Window = nullptr;
};

// Returned by reference so that OpenSectRulesWindow can fill the slot. Callbacks of the prompts
// come back through it, and find null when no window is open.
TMav_FactionRule*& FactionRuleWindow() { return Instance<FeaturesSectsFactionRuleInstances>().Window; }

namespace {

const auto kConditions = TextPointers(SectRuleNames);
// One length byte and room for 100 bytes of text.
constexpr size_t kRuleSize = 101;
// The rows start right after the rules: 15 rules of 101 bytes end at 1515, and 5 rows of 11 bytes
// then reach 1570, which is kRecordSize.
constexpr size_t kRowsAt = 1515;
// The editors of the rows with ranges: row 1 editors 1-2, row 4 editors 3-4, row 5 editors 5-6.
constexpr int32_t kRowEditor[5] = {0, -1, -1, 2, 4};

// Strips spaces at both ends only; tabs and other blanks stay. Text made of spaces alone comes
// back empty.
ByteString RuleTrim(const ByteString& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == ByteString::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool RuleDigits(const ByteString& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == ByteString::npos;
}

// The editor's value: a number with an optional leading minus (0 when there is none).
int64_t RuleEditorValue(const Tqo_Editor* e) {
    ByteString s = RuleTrim(e->Text);
    const bool minus = !s.empty() && s[0] == '-';
    // After a minus at most four characters count, which is enough for -1000. Bad text gives 0
    // just as a typed 0 does, so a caller that must tell them apart has to check the text itself.
    if (minus) s = s.substr(1, 4);
    if (!RuleDigits(s)) return 0;
    // Ten digits at most keep std::stoll far inside the 64-bit range, so it cannot throw here.
    const int64_t v = std::stoll(s.substr(0, 10));
    return minus ? -v : v;
}

const char* RulePicked(const char* simplified, const char* other) { return IsSimplifiedChinese(false) ? simplified : other; }

void RuleNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SendRuleRequest(int32_t sub, const ByteString& payload) {
    if (MsgSender()) SendFactionRequest(*MsgSender(), sub, payload);
}

template <typename T>
T* RuleButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                 std::function<void()> click) {
    auto* b = new T(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    return b;
}

}  // namespace

// ---- the item pop-up --------------------------------------------------------------------

TMav_PunishPop::TMav_PunishPop(TMav_FactionRule* owner) : owner_(owner) {
    SetBounds(90, 50, 129, 118);
    Picture = MenuPictureIndex("cwugon6");
}

void TMav_PunishPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{5, 0, 134, 118}, true);
    for (size_t k = 0; k < owner_->PunishItems.size(); ++k) {
        // Lines stand 20 pixels apart from 5 below the top edge. MouseDown uses the same spacing,
        // so a change here has to be made there too.
        const int32_t y = Top + 5 + 20 * static_cast<int32_t>(k);
        const bool lit = handler.MouseX >= Left + 5 && handler.MouseX <= Left + 133 && handler.MouseY >= y &&
                         handler.MouseY <= y + 13;
        DrawSizedText(0, Left + 5, y, 0, lit ? 0x0841 : 0xF800, lit ? 0xF800 : 0, 128, 15, owner_->PunishItems[k], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TMav_PunishPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (size_t k = 0; k < owner_->PunishItems.size(); ++k) {
        const int32_t top = Top + 5 + 20 * static_cast<int32_t>(k);
        // A line takes clicks over 17 pixels of its 20. The first covers Top + 5 to Top + 21 and
        // the second starts at Top + 25, so a click on the three pixels between them chooses
        // nothing.
        if (x >= Left + 4 && x <= Left + 132 && y >= top && y <= top + 16) {
            if (MenuHandler()) MenuHandler()->HideLater(this);
            // The loop counts from 0 but ChooseItem expects lines from 1.
            return owner_->ChooseItem(static_cast<int32_t>(k + 1));
        }
    }
}

// ---- the rules window -------------------------------------------------------------------

TMav_FactionRule::TMav_FactionRule(uint8_t mode) : Mode(mode == 1 ? 1 : 2) {
    SetBounds(65, 37, 692, 500);
    Picture = MenuPictureIndex(RulePicked("org001s", "org001"));
    TitlePicture = MenuPictureIndex(RulePicked("myteam04", "myteam03"));
    BarPicture = MenuPictureIndex("myteam05");
    OnBox = MenuPictureIndex("ash010");
    OffBox = MenuPictureIndex("ash009");
    FramePicture = MenuPictureIndex("market06");
    MarkPicture = MenuPictureIndex("yes003");
    EmptyRulePicture = MenuPictureIndex("org015");
    RulePicture = MenuPictureIndex("org014");
    // In mode 2 these three button arrays stay null, which is why UpdateControls tests each
    // pointer before it uses it.
    if (Mode == 1) {
        PageControls[0] = RuleButton<Tqo_Button>(this, 191, 433, 148, 28, RulePicked("myteam02", "myteam01"), [this] { ShowRulesPage(); });
        PageControls[1] = RuleButton<Tqo_Button>(this, 362, 433, 148, 28, RulePicked("myteam10", "myteam09"), [this] { ShowPunishPage(); });
        PageControls[2] = RuleButton<Tqo_Button>(this, 290, 398, 48, 20, "yes001", [this] { Confirm(); });
        PageControls[3] = RuleButton<Tqo_Button>(this, 362, 398, 48, 20, "yes002", [this] { Revert(); });
        for (int32_t i = 1; i <= 5; ++i) {
            EditButtons[static_cast<size_t>(i - 1)] =
                RuleButton<Tqo_Button>(this, 68, 75 + 50 * i, 48, 20, "org014", [this, i] { EditRule(i); });
            ItemButtons[static_cast<size_t>(i - 1)] =
                RuleButton<Tqo_AddButton>(this, 545, 98 + 50 * i, 17, 20, "ivt005", [this, i] { ChooseRow(i); });
            ItemButtons[static_cast<size_t>(i - 1)]->Tag = i;
        }
    }
    PrevButton = RuleButton<Tqo_Button>(this, 191, 398, 36, 20, "arr201", [this] { PrevPage(); });
    NextButton = RuleButton<Tqo_Button>(this, 474, 398, 36, 20, "arr202", [this] { NextPage(); });
    auto* close = RuleButton<Tqo_CloseButton>(this, 648, 36, 16, 16, "cls002", [this] { Close(); });
    (void)close;
    TitleLabel = new Tqo_FixedLabel(this);
    TitleLabel->SetBounds(274, 48, 144, 20);
    // White on no background; the left that the sect name gives on opening centres it, so
    // the label itself stays left-aligned (its own centring would shift the name twice).
    TitleLabel->SetFontColor(0xFFFF);
    TitleLabel->SetBackColor(0);
    const struct {
        int32_t x, y, width, max;
        bool digits;
    } editors[6] = {{216, 150, 30, 3, true}, {281, 150, 30, 3, true},  {216, 300, 70, 7, true},
                    {313, 300, 70, 7, true}, {216, 350, 48, 5, false}, {295, 350, 48, 5, false}};
    for (size_t i = 0; i < 6; ++i) {
        // The editors exist in both modes: LoadRows writes the bounds into them, and in mode 2
        // Paint reads their text back to draw it. The last two are of the other class and allow
        // five characters, since their row accepts values down to -1000.
        Tqo_Editor* e = editors[i].digits ? new TMav_Editor(this) : new Tqo_Editor(this);
        e->SetBounds(editors[i].x, editors[i].y, editors[i].width, 16);
        e->SetMaxLength(editors[i].max);
        e->InputEnabled = Mode == 1;
        RangeEditors[i] = e;
    }
    if (Mode == 1) {
        PunishPop = new TMav_PunishPop(this);
        PunishPop->SetVisible(false);
        // The pop-up is registered with the menu handler as a form of its own, so the destructor
        // has to take it out again.
        if (MenuHandler()) MenuHandler()->AddForm(PunishPop);
    }
    UpdateControls();
}

TMav_FactionRule::~TMav_FactionRule() {
    // Both helper forms are removed from the handler before they are deleted; otherwise its list
    // would still name freed forms. Either may be null: the pop-up in mode 2, the rule editor
    // until a rule is first edited.
    if (PunishPop != nullptr) {
        if (MenuHandler()) MenuHandler()->RemoveForm(PunishPop);
        delete PunishPop;
    }
    if (RuleEditor != nullptr) {
        if (MenuHandler()) MenuHandler()->RemoveForm(RuleEditor);
        delete RuleEditor;
    }
}

void OpenSectRulesWindow(const ByteString& payload) {
    if (FactionRuleWindow()) return;
    const SectOwnValues own = SectOwnValuesNow();
    // Without a faction manager nobody counts as the head, and the window opens for reading.
    const bool head = FactionManager() != nullptr && FactionManager()->IsFactionHead(own.sect, own.id);
    auto* w = new TMav_FactionRule(head ? 1 : 2);
    // The global is set before Open runs, since Close and the prompt callbacks find the window
    // through it.
    FactionRuleWindow() = w;
    w->BindGlobal(FactionRuleWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(payload);
}

std::array<ByteString, 2> TMav_FactionRule::SplitRuleText(const ByteString& text) {
    // Text under 50 bytes stays on one line. From 50 bytes on it is cut at a length chosen for GBK
    // text. The two parts joined always give the whole text again, and Confirm relies on that when
    // it compares.
    if (text.size() < 50) return {text, ByteString()};
    const size_t n = GbkLineLength(text, 50);
    return {text.substr(0, n), text.substr(n)};
}

ByteString TMav_FactionRule::StoredRule(int32_t n) const {
    // Rule 3, for example, has its length byte at offset 202 and its text from 203. RuleRecord
    // must already have its full size, as it has after Open; on an empty record the offsets would
    // lie past the end and substr would throw.
    const ByteString field = RuleRecord.substr(static_cast<size_t>(n - 1) * kRuleSize, kRuleSize);
    // The length byte can say up to 255, so it is capped at the 100 bytes that the field holds.
    return field.substr(1, std::min<size_t>(static_cast<uint8_t>(field[0]), 100));
}

ByteString TMav_FactionRule::RowBytes(int32_t row) const {
    return RuleRecord.substr(kRowsAt + static_cast<size_t>(row - 1) * 11, 11);
}

void TMav_FactionRule::Open(const ByteString& payload) {
    RuleRecord = payload.substr(0, kRecordSize);
    // A short payload is padded with zeros, which read as empty rules and rows that are off. With
    // the size fixed, StoredRule and RowBytes need no bounds checks of their own.
    RuleRecord.resize(kRecordSize, '\0');
    SplitRules();
    LoadRows();
    const ByteString name = FactionManager() ? FactionManager()->NameOf(SectOwnValuesNow().sect) : ByteString();
    TitleLabel->SetCaption(name);
    const int32_t spare = 144 - 8 * static_cast<int32_t>(name.size());
    // Centres the name at 8 pixels a byte in a width of 144. Six bytes leave 96 spare, so the left
    // is 277 + 48 = 325. A name of 20 bytes is 16 too wide and starts at 269. The negative branch
    // rounds down, so an overlong name spreads evenly to both sides.
    TitleLabel->SetLeft(277 + (spare >= 0 ? spare / 2 : -((1 - spare) / 2)));
    // The number in front of each text is the item value stored in a row: list index 0 is item 2.
    // ChooseItem and Paint both convert with that offset, so new entries must continue the
    // numbering.
    PunishItems = {"2.无法学习武功", "3.无法使用门频"};
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_FactionRule::Close() {
    // Modal state is given up only if this window holds it, so closing does not end the modal
    // state of another form.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (FactionRuleWindow() == this) CloseAndFreeLater(FactionRuleWindow());
}

void TMav_FactionRule::SplitRules() {
    for (int32_t n = 1; n <= static_cast<int32_t>(kRules); ++n) {
        auto lines = SplitRuleText(StoredRule(n));
        // The number is put in front after the split, so it does not count towards the 50 bytes.
        // Confirm cuts it off again by its length, so the form "3." must stay the same in both
        // places.
        lines[0] = std::to_string(n) + "." + lines[0];
        RuleLines[static_cast<size_t>(n - 1)] = lines;
    }
}

void TMav_FactionRule::LoadRows() {
    for (int32_t row = 1; row <= 5; ++row) {
        const ByteString bytes = RowBytes(row);
        ByteReader r(bytes);
        const size_t k = static_cast<size_t>(row - 1);
        RowOn[k] = r.Byte();
        // A row is read in its stored order: on byte, low, high, item, minutes, or 1 + 4 + 4 + 1 +
        // 1 = 11 bytes. Rows 2 and 3 have no editors, but their bounds must still be read to reach
        // the item byte.
        const int32_t low = r.Int32(), high = r.Int32();
        RowItem[k] = r.Byte();
        RowMinutes[k] = r.Byte();
        if (kRowEditor[k] >= 0) {
            RangeEditors[static_cast<size_t>(kRowEditor[k])]->SetText(std::to_string(low));
            RangeEditors[static_cast<size_t>(kRowEditor[k]) + 1]->SetText(std::to_string(high));
        }
    }
}

void TMav_FactionRule::ToggleRow(int32_t row) {
    if (row < 1 || row > 5) return;
    const size_t k = static_cast<size_t>(row - 1);
    RowOn[k] = RowOn[k] ? 0 : 1;
    // Switching a row on changes nothing else. Switching it off wipes its item, minutes and
    // bounds, so a row that is switched off and on again fails ValidateRows until it is filled in
    // anew.
    if (RowOn[k]) return;
    RowItem[k] = 0;
    RowMinutes[k] = 0;
    if (kRowEditor[k] >= 0) {
        RangeEditors[static_cast<size_t>(kRowEditor[k])]->SetText("0");
        RangeEditors[static_cast<size_t>(kRowEditor[k]) + 1]->SetText("0");
    }
}

void TMav_FactionRule::ChooseRow(int32_t row) {
    if (row < 1 || row > 5) return;
    if (!RowOn[static_cast<size_t>(row - 1)]) return RuleNote("请先勾选此处罚");
    // The pop-up reports only which line was clicked, so the row it belongs to is remembered here
    // until OnMinutesAnswer uses it.
    CurrentRow = static_cast<uint8_t>(row);
    if (PunishPop) PunishPop->Popup(Left + 417, Top + 168 + 50 * (row - 1));
}

void TMav_FactionRule::ChooseItem(int32_t line) {
    if (line < 1 || line > static_cast<int32_t>(PunishItems.size())) return;
    PendingItem = static_cast<uint8_t>(line + 1);
    // Leaves out the two characters of the number, such as "2.", and takes at most 12 bytes of the
    // item's text for the caption.
    const ByteString caption = "请输入处罚" + PunishItems[static_cast<size_t>(line - 1)].substr(2, 12) + "(最长120分钟)";
    if (TextInputForm())
        TextInputForm()->PromptNumber(caption, 0, [](bool ok, int32_t minutes) {
            // Looks the window up through the global instead of capturing this, because the window
            // may be gone by the time the answer arrives.
            if (FactionRuleWindow()) FactionRuleWindow()->OnMinutesAnswer(ok, minutes);
        });
}

void TMav_FactionRule::OnMinutesAnswer(bool ok, int32_t minutes) {
    // Item and minutes are stored together or not at all, so a refused answer cannot leave a new
    // item beside old minutes. The limit of 120 also makes the value fit its byte.
    if (ok && minutes >= 1 && minutes <= 120 && CurrentRow >= 1 && CurrentRow <= 5) {
        RowItem[CurrentRow - 1u] = PendingItem;
        RowMinutes[CurrentRow - 1u] = static_cast<uint8_t>(minutes);
    }
    // Done for a cancelled or refused answer as well, so the window is modal again after the
    // prompt in each case.
    if (MenuHandler()) MenuHandler()->SetModal(true, this);
}

void TMav_FactionRule::ShowRulesPage() {
    PunishPage = false;
    // Both flags start false, which shows the rules without edit buttons. Only after this call
    // does Confirm look at the rules.
    RulesEdit = true;
}

void TMav_FactionRule::ShowPunishPage() {
    PunishPage = true;
    RulesEdit = false;
}

void TMav_FactionRule::EditRule(int32_t button) {
    // The button number is relative to the page: button 3 on the page that starts at rule 6 edits
    // rule 8.
    const int32_t n = FirstRule + button - 1;
    if (n < 1 || n > static_cast<int32_t>(kRules)) return;
    // Modal state is released before the editor form opens, so that this window does not hold the
    // input for itself.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (RuleEditor == nullptr) {
        RuleEditor = new Tqo_EditOrgRule(1);
        if (MenuHandler()) MenuHandler()->AddForm(RuleEditor);
    }
    const auto& lines = RuleLines[static_cast<size_t>(n - 1)];
    RuleEditor->EditRule(RuleTrim(lines[0]) + RuleTrim(lines[1]),
                         [](bool ok, const ByteString& text) {
                             if (FactionRuleWindow()) FactionRuleWindow()->OnRuleEdited(ok, text);
                         },
                         this);
}

void TMav_FactionRule::OnRuleEdited(bool ok, const ByteString& text) {
    if (!ok) return;
    const size_t dot = text.find('.');
    // Accepts one or two digits before the first point. "12.text" passes; ".text", "a.text" and
    // "123.text" are dropped without a note. The length test also keeps std::stoi within range.
    if (dot == ByteString::npos || !RuleDigits(text.substr(0, dot)) || dot > 2) return;
    const int32_t n = std::stoi(text.substr(0, dot));
    if (n < 1 || n > static_cast<int32_t>(kRules)) return;
    auto& lines = RuleLines[static_cast<size_t>(n - 1)];
    // Compares with the same trimmed form that EditRule handed out. If the text came back
    // unchanged the lines are left alone, so spaces trimmed at the line break are not lost and
    // Confirm sees no change.
    if (text != RuleTrim(lines[0]) + RuleTrim(lines[1])) lines = SplitRuleText(text);
}

std::pair<int32_t, int32_t> TMav_FactionRule::RowBounds(int32_t row) const {
    const int32_t e = kRowEditor[row - 1];
    if (e < 0) return {0, 0};
    return {static_cast<int32_t>(RuleEditorValue(RangeEditors[static_cast<size_t>(e)])),
            static_cast<int32_t>(RuleEditorValue(RangeEditors[static_cast<size_t>(e) + 1]))};
}

ByteString TMav_FactionRule::ValidateRows() {
    const auto fail = [](Tqo_Editor* e, const char* note) -> ByteString {
        if (e != nullptr && MenuHandler()) MenuHandler()->SetFocus(e);
        RuleNote(note);
        return note;
    };
    auto& ed = RangeEditors;
    // The form of the text is checked before any range, because RuleEditorValue turns bad text
    // into 0 and 0 would pass the test for -1000 to 1000.
    if (RowOn[4])
        for (size_t i : {4u, 5u}) {
            ByteString s = RuleTrim(ed[i]->Text);
            if (!s.empty() && s[0] == '-') s = s.substr(1, 4);
            if (!RuleDigits(s)) return fail(ed[i], "善恶数值不对");
        }
    // Only the upper bound is tested against the limit here and for row 4. The lower one is
    // covered by the later test that low is less than high.
    if (RowOn[0] && !ed[1]->Text.empty() && RuleEditorValue(ed[1]) > 250) return fail(ed[1], "PK值不能大于250");
    if (RowOn[3] && !ed[3]->Text.empty() && RuleEditorValue(ed[3]) > 1000000) return fail(ed[3], "煞气数值不能大于1百万");
    if (RowOn[4])
        for (size_t i : {4u, 5u})
            if (RuleEditorValue(ed[i]) < -1000 || RuleEditorValue(ed[i]) > 1000) return fail(ed[i], "善恶值范围在-1000与1000之间");
    for (size_t k : {0u, 3u, 4u}) {
        if (!RowOn[k]) continue;
        Tqo_Editor* low = ed[static_cast<size_t>(kRowEditor[k])];
        Tqo_Editor* high = ed[static_cast<size_t>(kRowEditor[k]) + 1];
        // Blank bounds need their own test, since a blank reads as 0 and a blank low with a high
        // of 10 would otherwise pass as 0 to 10.
        if (RuleTrim(low->Text).empty()) return fail(low, "处罚范围不能空白");
        if (RuleTrim(high->Text).empty()) return fail(high, "处罚范围不能空白");
        // Equal bounds fail too: 100 to 250 passes, 100 to 100 does not.
        if (RuleEditorValue(low) >= RuleEditorValue(high)) return fail(low, "左边的范围数值不能大于或等于右边数值");
    }
    // Covers rows 2 and 3 as well, for which this is the only check. There is no editor to focus,
    // so fail gets null.
    for (size_t k = 0; k < kRows; ++k)
        if (RowOn[k] && RowItem[k] == 0) return fail(nullptr, "请选择处罚的项目");
    return {};
}

void TMav_FactionRule::Confirm() {
    if (Mode != 1) return;
    if (RulesEdit) {
        ByteString text;
        for (int32_t n = 1; n <= static_cast<int32_t>(kRules); ++n) {
            const auto& lines = RuleLines[static_cast<size_t>(n - 1)];
            // The length of the number and its point: "9." is 2 bytes, "10." is 3.
            const size_t prefix = n < 10 ? 2 : 3;
            const ByteString joined = (lines[0].size() > prefix ? lines[0].substr(prefix) : ByteString()) + lines[1];
            // Only changed rules are sent. Each goes out as a number byte, a length byte and the
            // text, one after another in a single request: rule 3 changed to "abc" adds the bytes
            // 3, 3, a, b, c.
            if (joined == StoredRule(n)) continue;
            text += static_cast<char>(n);
            text += static_cast<char>(joined.size());
            text += joined;
        }
        if (!text.empty()) {
            SendRuleRequest(2, text);
            RuleNote("修定成功");
        }
    }
    if (PunishPage && ValidateRows().empty()) {
        ByteString text;
        for (int32_t row = 1; row <= 5; ++row) {
            const size_t k = static_cast<size_t>(row - 1);
            if (!RowOn[k]) {
                // Each row that is off gets its own request with just its number. The rows that
                // are on are gathered and leave in one request after the loop. Nothing is sent for
                // either kind until ValidateRows has passed.
                SendRuleRequest(4, ByteString(1, static_cast<char>(row)));
                continue;
            }
            const auto [low, high] = RowBounds(row);
            ByteWriter w;
            w.Byte(static_cast<uint8_t>(row));
            // The row's number goes first, then the same 11-byte layout that LoadRows reads, with
            // 1 as the on byte; an entry is 12 bytes.
            w.Byte(1);
            w.Int32(low);
            w.Int32(high);
            w.Byte(RowItem[k]);
            w.Byte(RowMinutes[k]);
            text += w.Buffer();
        }
        if (!text.empty()) {
            SendRuleRequest(3, text);
            RuleNote("设定处罚成功");
        }
    }
}

// Reloads only the page in view. Confirm does not write RuleRecord, so this returns to the values
// that Open received, even after a Confirm.
void TMav_FactionRule::Revert() {
    if (Mode != 1) return;
    if (PunishPage) LoadRows();
    else if (RulesEdit) SplitRules();
}

void TMav_FactionRule::PrevPage() {
    if (Mode == 2 && PunishPage) {
        PunishPage = false;
        // A member's punishment page is the step after rules 11 to 15 and carries FirstRule 12, so
        // going back from it must restore 11.
        FirstRule = 11;
    } else if (FirstRule >= 11) {
        FirstRule = 6;
    } else {
        FirstRule = 1;
    }
    LastRule = static_cast<uint8_t>(FirstRule + 4);
}

void TMav_FactionRule::NextPage() {
    if (FirstRule == 1 || FirstRule == 6) {
        // The next page opens when the first line of its first rule is not empty. That line
        // always carries the rule's number and point, so a page of blank rules opens too:
        // the head writes new rules there, and a member reaches the punishment page behind
        // them.
        const size_t next = FirstRule == 1 ? 5 : 10;
        if (RuleLines[next][0].empty()) return;
        FirstRule = static_cast<uint8_t>(next + 1);
    } else if (FirstRule == 11 && Mode == 2) {
        PunishPage = true;
        // A marker for the punishment page, not a rule number. It keeps a further NextPage from
        // matching any page start, so the call does nothing.
        FirstRule = 12;
    } else {
        return;
    }
    LastRule = static_cast<uint8_t>(FirstRule + 4);
}

void TMav_FactionRule::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (Mode != 1) return;
    for (int32_t row = 1; row <= 5; ++row) {
        const int32_t top = Top + 150 + 50 * (row - 1);
        // The tick boxes are 17 pixels square at the places where Paint draws them; for row 2 that
        // is Top + 200 to Top + 216.
        if (x >= Left + 90 && x <= Left + 106 && y >= top && y <= top + 16) return ToggleRow(row);
    }
}

void TMav_FactionRule::UpdateControls() {
    const bool edit = Mode == 1;
    for (auto* c : PageControls)
        if (c) c->SetVisible(edit);
    for (size_t i = 0; i < 6; ++i) RangeEditors[i]->SetVisible(edit && PunishPage);
    for (auto* b : ItemButtons)
        if (b) b->SetVisible(edit && PunishPage);
    for (size_t i = 0; i < EditButtons.size(); ++i)
        if (Tqo_GrBasic* b = EditButtons[i]) {
            b->SetVisible(edit && !PunishPage && RulesEdit);
            // This index is valid because edit buttons exist only in mode 1, where FirstRule is 1,
            // 6 or 11. The marker 12 of mode 2 would run past the fifteen rules.
            const auto& first = RuleLines[static_cast<size_t>(FirstRule - 1) + i][0];
            // A rule whose first line is nothing but its number, such as "7.", counts as empty and
            // gets the other picture.
            b->Picture = first == std::to_string(FirstRule + i) + "." ? EmptyRulePicture : RulePicture;
        }
    PrevButton->SetVisible(PunishPage ? Mode == 2 : FirstRule != 1);
    // The head's pages end at rule 15, because page buttons lead to the punishments. A member
    // still gets the button there, since the punishment page follows.
    NextButton->SetVisible(PunishPage ? false : edit ? LastRule != 15 : true);
}

void TMav_FactionRule::Paint() {
    const int32_t l = Left, t = Top;
    DrawMenuPicture(Picture, l, t, true);
    DrawMenuPicture(TitlePicture, l + 289, t + 76, true);
    DrawMenuPicture(BarPicture, l + 190, t + 432, true);
    const auto text = [](int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& s) {
        DrawSizedText(0, x, y, 0, colour, back, 600, 20, s, true);
    };
    if (!PunishPage) {
        for (int32_t k = 0; k < 5 && FirstRule + k <= static_cast<int32_t>(kRules); ++k) {
            const int32_t n = FirstRule + k;
            const auto& lines = RuleLines[static_cast<size_t>(n - 1)];
            text(l + 135, t + 128 + 50 * k, 0x0841, 0, lines[0]);
            // The second line is indented by as many spaces as the number and point take, so it
            // lines up under the text.
            if (!lines[1].empty()) text(l + 135, t + 153 + 50 * k, 0x0841, 0, (n >= 10 ? "   " : "  ") + lines[1]);
        }
        return;
    }
    const struct {
        int32_t x, y, width;
    } frames[6] = {{210, 142, 30}, {275, 142, 30}, {210, 292, 62}, {307, 292, 62}, {210, 342, 46}, {289, 342, 46}};
    for (const auto& f : frames) {
        DrawMenuPictureRect(FramePicture, l + f.x, t + f.y, platform::Rect{0, 0, f.width, 31}, true);
        // Each frame is made of two pieces: a left part cut to the wanted width, then the right
        // edge taken from x 150 to 166 of the same picture.
        DrawMenuPictureRect(FramePicture, l + f.x + f.width, t + f.y, platform::Rect{150, 0, 166, 31}, true);
    }
    text(l + 257, t + 150, 0x0841, 0, "?");
    text(l + 289, t + 300, 0x0841, 0, "?");
    text(l + 272, t + 350, 0x0841, 0, "?");
    text(l + 210, t + 120, 0xFFFF, 0x0841, "处罚范围");
    text(l + 410, t + 120, 0xFFFF, 0x0841, "处罚项目");
    text(l + 575, t + 120, 0xFFFF, 0x0841, "处罚时间");
    for (int32_t k = 0; k < 5; ++k) {
        const size_t row = static_cast<size_t>(k);
        DrawMenuPicture(MarkPicture, l + 410, t + 142 + 50 * k, true);
        DrawMenuPicture(RowOn[row] ? OnBox : OffBox, l + 90, t + 150 + 50 * k, true);
        text(l + 115, t + 150 + 50 * k, 0x0841, 0, kConditions[k]);
        // An item outside 2..3 shows no text.
        if (RowItem[row] >= 2 && RowItem[row] - 2u < PunishItems.size())
            text(l + 420, t + 151 + 50 * k, 0xFFE0, 0, PunishItems[RowItem[row] - 2u]);
        text(l + 580, t + 151 + 50 * k, 0xF800, 0, std::to_string(RowMinutes[row]) + "分");
    }
    if (Mode == 2) {
        const struct {
            int32_t x, y;
            size_t editor;
        } shown[6] = {{217, 150, 0}, {282, 150, 1}, {217, 300, 2}, {314, 300, 3}, {217, 350, 4}, {296, 350, 5}};
        // The editors are hidden in mode 2, so their text is drawn here as plain text.
        for (const auto& s : shown) text(l + s.x, t + s.y, 0xF800, 0, RangeEditors[s.editor]->Text);
    }
}

void TMav_FactionRule::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Visibility is worked out anew on each draw, so the page methods need only set flags. It has
    // to come before the base class draws the controls, and Paint comes before them too so that
    // they lie on top.
    UpdateControls();
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
