/*
 * Shows an organisation's officers, rules, online members and invitations, and a small dialog for
 * ranks, and passes the player's decisions on. An opener creates the window in its slot and, where
 * an answer is wanted, gives it a callback; leaving normally moves the callback out, queues the
 * window for freeing and only then calls it. Officers, rules and members arrive as length-prefixed
 * records, and a record cut short ends the reading. Rules are kept as two display lines, joined
 * for the editor and packed again for the server.
 */
#include "windows/qo_orgforms.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/single_state.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/mav_memo.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"
#include "windows/ship_window_links.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

// One slot for each window; the openers test it to see whether the window is already there. The
// beast values live beside the slots and not in a window, so they outlast the officer view that
// draws them.
struct WindowsQoOrgformsInstances {
    Tqo_ViewOrgRankForm* ViewOrgRankForm = nullptr;
    Tqo_OrgRuleForm* OrgRuleForm = nullptr;
    Tqo_OrgRankForm* OrgRankForm = nullptr;
    Tqo_AskJoinOrgForm* AskJoinOrgForm = nullptr;
    Tqo_OrgManOnLine* OrgManOnLine = nullptr;
    OrgBeastValues Beasts;
};

Tqo_ViewOrgRankForm*& ViewOrgRankForm() { return Instance<WindowsQoOrgformsInstances>().ViewOrgRankForm; }
Tqo_OrgRuleForm*& OrgRuleForm() { return Instance<WindowsQoOrgformsInstances>().OrgRuleForm; }
Tqo_OrgRankForm*& OrgRankForm() { return Instance<WindowsQoOrgformsInstances>().OrgRankForm; }
Tqo_AskJoinOrgForm*& AskJoinOrgForm() { return Instance<WindowsQoOrgformsInstances>().AskJoinOrgForm; }
Tqo_OrgManOnLine*& OrgManOnLine() { return Instance<WindowsQoOrgformsInstances>().OrgManOnLine; }
OrgBeastValues& OrgBeasts() { return Instance<WindowsQoOrgformsInstances>().Beasts; }

namespace {

constexpr std::string_view kOrgAnswerMark = "@#@";
constexpr const char* kFirstRankOnly = "第一位阶才能修改";

// The picture of the simplified display type ("s" appended) or the plain one.
int32_t OrgPicture(const std::string& name) {
    // With the simplified display type org004 becomes org004s, so each name passed here needs a
    // picture in both forms.
    return MenuPictureIndex((IsSimplifiedChinese(false) ? name + "s" : name).c_str());
}

void OrgFormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

int32_t OrgOwnCharacter() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }
uint16_t OrgOwnOrganisation() { return OwnRole() != nullptr ? OwnRole()->GetOrgId() : 0; }

// The own rank in the own organisation; -1 without one.
int32_t OrgOwnRank() {
    // -1 equals no real rank, so the tests for rank 1 simply fail while there is no organisation
    // manager.
    if (OrgManager() == nullptr) return -1;
    return OrgManager()->GetOwnRank(OrgOwnCharacter(), OrgOwnOrganisation());
}

ByteString OrgOwnName() {
    if (OrgManager() == nullptr) return {};
    const Tqo_Organization* org = OrgManager()->Find(static_cast<int16_t>(OrgOwnOrganisation()));
    return org != nullptr ? org->Name : ByteString();
}

// Bytes are compared as unsigned. As signed values the high bytes of two-byte characters would be
// negative and count as blanks. Blanks inside the text stay.
ByteString TrimOrgBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<uint8_t>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<uint8_t>(s[e - 1]) <= 0x20) --e;
    return ByteString(s.substr(b, e - b));
}

// A length byte and that many bytes; false (nothing read) when the text ends first.
bool ReadOrgShort(ByteReader& r, ByteString& out) {
    // Each test comes before the read it guards. A length byte of 20 with 5 bytes left gives false
    // and leaves the output untouched, and the callers then stop reading.
    if (r.Remaining() < 1) return false;
    const uint8_t n = r.Byte();
    if (r.Remaining() < n) return false;
    out = r.Bytes(n);
    return true;
}

void SendOrgWindowNotice() {
    if (MsgSender() != nullptr) SendWindowNoticeOption(*MsgSender(), 5, 1);
}

void SetModalOff(Tqo_GrBasic* window) {
    // Leaves the modal state alone when another window holds it, such as the rule editor opened
    // over the rules window.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == window) MenuHandler()->SetModal(false, window);
}

void MakeModal(Tqo_GrBasic* focus, Tqo_GrBasic* window) {
    window->SetVisible(true);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(focus);
    MenuHandler()->SetModal(true, window);
}

Tqo_FixedLabel* OrgLabel(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t width, uint16_t colour) {
    auto* label = new Tqo_FixedLabel(parent);
    label->SetBounds(left, top, width, 20);
    label->SetFontColor(colour);
    label->SetBackColor(0);
    label->SetFontSize(0);
    label->Transparent = true;
    return label;
}

// The type argument picks the kind of button. Callers that never touch the button again, such as
// the invitation, ignore the returned pointer.
template <typename Button>
Button* OrgButton(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t width, int32_t height, int32_t picture,
                  Notification onClick) {
    auto* button = new Button(parent);
    button->SetBounds(left, top, width, height);
    button->Picture = picture;
    button->OnClick = std::move(onClick);
    return button;
}

void OrgText(int32_t x, int32_t y, uint16_t colour, uint16_t back, int32_t width, int32_t spacing,
             const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, back, width, spacing, text, true);
}

}  // namespace

// Counts 8 pixels for each byte, so a two-byte character takes 16. Ten bytes in 144 pixels give
// (144 - 80) / 2 = 32. Text that fills or exceeds the width starts at 0, never at a negative
// place, and the 64-bit product cannot overflow.
int32_t CentreOffset(int32_t n, int32_t w) {
    const int64_t used = int64_t{8} * n;
    return used < w ? static_cast<int32_t>((w - used) / 2) : 0;
}

// j is the 1-based place of the next character. The walk steps over whole characters, so within
// the text the cut does not fall inside a two-byte one. With a limit of 50, single bytes stop at j
// = 50 and give 49, while two-byte characters go from 49 to 51 and give 50. The result is thus
// limit - 1 or limit, held down to the length of a shorter text.
size_t CutBeforeLimit(std::string_view text, size_t limit) {
    size_t j = 1;
    while (j < limit) j += (j <= text.size() && static_cast<uint8_t>(text[j - 1]) >= 0x80) ? 2 : 1;
    return std::min(j - 1, text.size());
}

// Text under 50 bytes stays on the first line. Longer text is cut at 49 or 50 bytes and the second
// line takes at most 50 more; what lies beyond is not kept, so 120 single-byte characters leave
// lines of 49 and 50.
std::pair<ByteString, ByteString> SplitRuleLines(const ByteString& text) {
    if (text.size() < 50) return {text, ByteString()};
    const size_t cut = CutBeforeLimit(text, 50);
    return {text.substr(0, cut), text.substr(cut, 50)};
}

// ---- the officer view -----------------------------------------------------------------

namespace {
// Label places 1-15 and the group of labels each rank fills.
constexpr std::array<std::pair<int32_t, int32_t>, 15> kOfficerPlaces{{{266, 128},
                                                                      {194, 198},
                                                                      {346, 198},
                                                                      {194, 268},
                                                                      {346, 268},
                                                                      {194, 294},
                                                                      {346, 294},
                                                                      {42, 366},
                                                                      {194, 366},
                                                                      {346, 366},
                                                                      {498, 366},
                                                                      {42, 392},
                                                                      {194, 392},
                                                                      {346, 392},
                                                                      {498, 392}}};
// Half-open label ranges, indexed by rank: rank 1 has label 0, rank 2 labels 1 and 2, rank 3
// labels 3 to 6 and rank 4 labels 7 to 14. Entry 0 is empty and only keeps the index equal to the
// rank.
constexpr std::array<std::pair<int32_t, int32_t>, 5> kRankLabelGroups{{{0, 0}, {0, 1}, {1, 3}, {3, 7}, {7, 15}}};
}  // namespace

Tqo_ViewOrgRankForm::Tqo_ViewOrgRankForm() {
    SetBounds(65, 37, 692, 500);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = OrgPicture("org004");
    RulesButton = OrgButton<Tqo_ModalButton>(this, 183, 426, 148, 28, OrgPicture("org005"), [this] { ViewRulesClick(); });
    RankButton = OrgButton<Tqo_ModalButton>(this, 353, 426, 148, 28, OrgPicture("org006"), [this] { ChangeRankClick(); });
    CloseButton = OrgButton<Tqo_CloseButton>(this, 640, 28, 16, 16, MenuPictureIndex("cls002"), [this] { CloseClick(); });
    NameLabel = OrgLabel(this, 266, 40, 144, 0xFFFF);
    for (size_t i = 0; i < 3; ++i) FigureLabels[i] = OrgLabel(this, 266, 63 + 17 * static_cast<int32_t>(i), 144, 0x0841);
    for (size_t i = 0; i < 15; ++i) {
        auto* label = new TMav_Label(this);
        label->SetBounds(kOfficerPlaces[i].first, kOfficerPlaces[i].second, 140, 20);
        label->SetFontColor(0xFFFF);
        label->SetBackColor(0);
        label->SetFontSize(0);
        label->Transparent = true;
        label->ShowHint = true;
        OfficerLabels[i] = label;
    }
    // The headquarters requests: the sea beast's value while unknown, the holy beast of
    // the first headquarters the own organisation holds.
    const uint16_t own = OrgOwnOrganisation();
    const Tqo_OrgManager* orgs = OrgManager();
    if (orgs == nullptr || MsgSender() == nullptr) return;
    if (OrgBeasts().SeaBeastValue == -1 && orgs->OrgRanking[9] == static_cast<int16_t>(own))
        SendSeaZoneRequest(*MsgSender(), 4, "");
    for (size_t i = 1; i <= 8; ++i) {
        // The test for 0 keeps a character without an organisation from matching an entry of 0.
        // The first match ends the loop, so one request goes out at most, and HolyBeast makes
        // Paint add the feeding cost.
        if (orgs->OrgRanking[i] != 0 && orgs->OrgRanking[i] == static_cast<int16_t>(own)) {
            SendContestRequest(*MsgSender(), 33, "");
            HolyBeast = true;
            break;
        }
    }
}

void Tqo_ViewOrgRankForm::ShowRanks(const ByteString& entries, OrgAnswer answer) {
    MakeModal(this, this);
    onAnswer_ = std::move(answer);
    Entries.clear();
    ByteReader r(entries);
    // Each record is a name with a length byte, a rank byte and a hint with a length byte. Reading
    // stops after 15 records, as many as there are labels, or at a record cut short; the complete
    // ones before it are kept.
    while (Entries.size() < 15 && !r.AtEnd()) {
        Entry e;
        ByteString name;
        if (!ReadOrgShort(r, name) || r.Remaining() < 1) break;
        e.Rank = r.Byte();
        if (!ReadOrgShort(r, e.Hint)) break;
        // The officer labels stay in place, so the name is centred with leading blanks instead: 10
        // bytes leave 30 pixels on the left of 140, which makes 3 blanks.
        e.Name = ByteString(static_cast<size_t>(CentreOffset(static_cast<int32_t>(name.size()), 140) / 8), ' ') + name;
        Entries.push_back(std::move(e));
    }
    NameLabel->SetLeft(266 + CentreOffset(static_cast<int32_t>(OrgOwnName().size()), 144));
    const std::array<std::string, 3> figures{std::to_string(FigureA), std::to_string(FigureB), std::to_string(FigureC)};
    // Aligns the figures on the right. Each digit takes 8 pixels, so a five-digit figure starts at
    // 575 and the last digit ends at 615 whatever the length.
    for (size_t i = 0; i < 3; ++i) FigureLabels[i]->SetLeft(615 - 8 * static_cast<int32_t>(figures[i].size()));
}

void Tqo_ViewOrgRankForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    NameLabel->SetCaption(OrgOwnName());
    FigureLabels[0]->SetCaption(std::to_string(FigureA));
    FigureLabels[1]->SetCaption(std::to_string(FigureB));
    FigureLabels[2]->SetCaption(std::to_string(FigureC));
    if (HolyBeast) {
        const std::string cost = std::to_string(OrgBeasts().HolyBeastFeedCost);
        OrgText(546, Top + 124, 0x07E0, 0xF800, 200, 15, "圣兽每单位喂养金额");
        OrgText(688 - 8 * static_cast<int32_t>(cost.size()), Top + 140, 0x07E0, 0xF800, 200, 15, cost);
        OrgText(694, Top + 140, 0x07E0, 0xF800, 50, 15, "两");
    }
    // The labels are emptied at each paint because an empty caption marks a free place in the loop
    // below.
    for (TMav_Label* label : OfficerLabels) {
        label->SetCaption("");
        label->SetHint("");
    }
    for (const Entry& e : Entries) {
        if (e.Name.empty() || e.Rank < 1 || e.Rank > 4) continue;
        const auto [from, to] = kRankLabelGroups[e.Rank];
        // Takes the first free label of the rank's group. Once a group is full, further entries of
        // that rank are not shown: a second entry of rank 1 finds label 0 taken.
        for (int32_t i = from; i < to; ++i) {
            TMav_Label* label = OfficerLabels[static_cast<size_t>(i)];
            if (!label->Caption.empty()) continue;
            label->SetCaption(e.Name);
            label->SetHint(e.Hint);
            break;
        }
    }
}

void Tqo_ViewOrgRankForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// The three buttons all end here. The callback is moved to a local before the window is queued for
// freeing, so the call afterwards does not depend on the window's member. The member is also
// reset, because a moved-from callback has no promised state. The window notice, if wanted, goes
// out last.
void Tqo_ViewOrgRankForm::Finish(bool ok, const ByteString& text, bool notice) {
    SetModalOff(this);
    OrgAnswer answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    if (ViewOrgRankForm() == this) CloseAndFreeLater(ViewOrgRankForm());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
    if (answer) answer(ok, text);
    if (notice) SendOrgWindowNotice();
}

// The callback receives the word that names the next step. Of the ways out, this is the one that
// sends no window notice.
void Tqo_ViewOrgRankForm::ViewRulesClick() { Finish(true, "ViewRule", false); }

void Tqo_ViewOrgRankForm::ChangeRankClick() {
    // Rank 1 alone goes on to change ranks. For other ranks a note is written and the window
    // closes with a negative answer.
    if (OrgOwnRank() == 1) return Finish(true, "ChangeRank", true);
    OrgFormNote(kFirstRankOnly);
    Finish(false, "", true);
}

void Tqo_ViewOrgRankForm::CloseClick() { Finish(false, "", true); }

// ---- the rule editor ------------------------------------------------------------------

Tqo_EditOrgRule::Tqo_EditOrgRule(uint8_t mode) : Mode(mode) {
    SetBounds(214, 209, 353, 217);
    SetBorderWidth(0);
    Picture = OrgPicture("org016");
    ExtraPicture = MenuPictureIndex(IsSimplifiedChinese(false) ? "myteam08" : "myteam07");
    OkButton = OrgButton<Tqo_ModalButton>(this, 120, 169, 48, 20, OrgPicture("org007"), [this] { OkClick(); });
    CancelButton = OrgButton<Tqo_ModalButton>(this, 189, 169, 48, 20, OrgPicture("org008"), [this] { CancelClick(); });
    Memo = new TMav_Memo(this);
    Memo->SetBounds(49, 57, 252, 100);
    // The memo takes 100 bytes in lines of 30, the same limits by which OkClick and EditRule cut
    // the text.
    Memo->SetMaxLength(100);
    Memo->MaxLineBytes = 30;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(Memo);
}

Tqo_EditOrgRule::~Tqo_EditOrgRule() {
    // The memo was added to the handler as a form of its own, so it has to be taken out here;
    // otherwise the handler would go on pointing at it after the window is gone.
    if (Memo != nullptr && MenuHandler() != nullptr) MenuHandler()->RemoveForm(Memo);
}

void Tqo_EditOrgRule::EditRule(const ByteString& text, OrgAnswer answer, Tqo_GrBasic* owner) {
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->CancelHide(this);
        MenuHandler()->SetFocus(Memo);
        MenuHandler()->SetModal(true, this);
    }
    const ByteString shown = IsSimplifiedChinese(false) ? ConvertBig5ToGb(text) : text;
    // The number before the dot is kept aside, out of the player's reach, and OkClick puts it
    // back: 7.Be fair gives RuleNumber 7 and the body Be fair. Without a dot the whole text counts
    // as the number and the memo starts empty.
    const size_t dot = shown.find('.');
    RuleNumber = dot == ByteString::npos ? shown : shown.substr(0, dot);
    ByteString body = dot == ByteString::npos ? ByteString() : shown.substr(dot + 1);
    Memo->UpdateLayout();
    Memo->Lines.clear();
    // Cuts the body into lines that fit the memo. 70 single-byte characters give lines of 29, 29
    // and 12. Each pass removes at least 29 bytes, so the loop ends.
    while (body.size() > 30) {
        const size_t cut = CutBeforeLimit(body, 30);
        Memo->Lines.push_back(body.substr(0, cut));
        body.erase(0, cut);
    }
    const int32_t before = static_cast<int32_t>(Memo->Lines.size());
    // The last piece is added even when it is empty, so there is always a line for LineIndex to
    // name. It becomes the line being edited, with the caret at its end.
    Memo->Lines.push_back(body);
    Memo->LineIndex = before;
    Memo->SetText(body);
    Memo->CaretColumn = static_cast<int32_t>(body.size());
    onAnswer_ = std::move(answer);
    owner_ = owner;
}

void Tqo_EditOrgRule::OkClick() {
    // The line being edited lives in CurrentLine, so it is written back before the lines are
    // joined; without this step the latest typing on that line would be lost.
    if (Memo->LineIndex >= 0 && static_cast<size_t>(Memo->LineIndex) < Memo->Lines.size())
        Memo->Lines[static_cast<size_t>(Memo->LineIndex)] = Memo->CurrentLine;
    ByteString text = RuleNumber + ".";
    for (const ByteString& line : Memo->Lines) text += TrimOrgBlanks(line);
    // The limit covers the number and its dot as well as the body.
    if (text.size() > 100) text.resize(100);
    SetModalOff(this);
    // The callback stays in its member because the editor is reused; the next EditRule replaces
    // it. The owner becomes modal again only after the callback has dealt with the result.
    if (onAnswer_) onAnswer_(true, text);
    if (owner_ != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(true, owner_);
}

void Tqo_EditOrgRule::CancelClick() {
    SetModalOff(this);
    if (onAnswer_) onAnswer_(false, "");
    if (owner_ != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(true, owner_);
}

void Tqo_EditOrgRule::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (Mode == 1) DrawMenuPictureRect(ExtraPicture, Left + 172, Top + 17, platform::Rect{0, 0, 62, 40}, true);
}

void Tqo_EditOrgRule::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_EditOrgRule::MouseDown(uint32_t, int32_t x, int32_t y) {
    Dragging = true;
    // Remembers where inside the window it was grabbed, so that it does not jump to the pointer.
    // Pressed at x 250 with Left 214 the offset is 36, and a drag to 300 moves Left to 264.
    GrabX = x - Left;
    GrabY = y - Top;
}

void Tqo_EditOrgRule::MouseDrag(uint32_t, int32_t x, int32_t y) {
    if (!Dragging) return;
    SetLeft(x - GrabX);
    SetTop(y - GrabY);
}

void Tqo_EditOrgRule::MouseUp(uint32_t, int32_t, int32_t) {
    Dragging = false;
    // A window dropped past the right or bottom edge of the 800 by 600 area is set back so that 20
    // pixels of it remain there to be grabbed again.
    if (Left >= 800) Left = 780;
    if (Top >= 600) Top = 580;
}

// ---- the rules window -----------------------------------------------------------------

Tqo_OrgRuleForm::Tqo_OrgRuleForm() {
    SetBounds(65, 37, 692, 500);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = OrgPicture("org001");
    RanksButton = OrgButton<Tqo_ModalButton>(this, 183, 426, 148, 28, OrgPicture("org002"), [this] { ViewRanksClick(); });
    EditButton = OrgButton<Tqo_Button>(this, 353, 426, 148, 28, OrgPicture("org003"), [this] { EditClick(); });
    CloseButton = OrgButton<Tqo_CloseButton>(this, 640, 28, 16, 16, MenuPictureIndex("cls002"), [this] { CloseClick(); });
    PrevButton = OrgButton<Tqo_Button>(this, 236, 390, 36, 20, MenuPictureIndex("arr201"), [this] { PageUp(); });
    NextButton = OrgButton<Tqo_Button>(this, 406, 390, 36, 20, MenuPictureIndex("arr202"), [this] { PageDown(); });
    for (size_t r = 0; r < 5; ++r) {
        // Captured by value, so each button keeps its own row from 1 to 5 after the loop has moved
        // on.
        const int32_t row = static_cast<int32_t>(r) + 1;
        RowButtons[r] = OrgButton<Tqo_Button>(this, 60, 67 + 50 * row, 48, 20, MenuPictureIndex("org015"),
                                              [this, row] { EditRuleClick(row); });
    }
    NameLabel = OrgLabel(this, 266, 40, 144, 0xFFFF);
}

Tqo_OrgRuleForm::~Tqo_OrgRuleForm() {
    // The editor is created on first use and registered with the handler on its own, so this
    // window has to unregister it and then delete it.
    if (Editor == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(Editor);
    delete Editor;
}

// Expects number, dot, text and leaves the rules alone when the number is missing or outside 1 to
// 15. The number stays part of the stored first line.
void Tqo_OrgRuleForm::StoreRule(const ByteString& text) {
    const size_t dot = text.find('.');
    int32_t n = 0;
    if (dot == ByteString::npos || !TryStrToInt(std::string_view(text).substr(0, dot), n) || n < 1 || n > 15) return;
    Rules[static_cast<size_t>(n) - 1] = SplitRuleLines(text);
}

void Tqo_OrgRuleForm::ShowRules(const ByteString& rules, OrgAnswer answer) {
    FirstRank = OrgOwnRank() == 1;
    OrgName = OrgOwnName();
    NameLabel->SetLeft(266 + CentreOffset(static_cast<int32_t>(OrgName.size()), 144));
    ByteReader r(rules);
    // Each record is a number byte, a length byte and the text. The number is put in front as
    // digits before the split, so it counts towards the bytes of the first line.
    while (r.Remaining() >= 1) {
        const uint8_t n = r.Byte();
        ByteString text;
        if (!ReadOrgShort(r, text)) break;
        // A number outside 1-15 names no rule: its record is passed over.
        if (n >= 1 && n <= 15) Rules[n - 1u] = SplitRuleLines(std::to_string(n) + "." + text);
    }
    // A rule without text still gets its number and dot. Draw relies on this: a first line that
    // ends at its dot marks an empty rule and gives the row button its other picture.
    for (size_t i = 0; i < 15; ++i)
        if (Rules[i].first.empty()) Rules[i] = {std::to_string(i + 1) + ".", ByteString()};
    MakeModal(this, this);
    onAnswer_ = std::move(answer);
}

// n must lie in 1 to 15. Both halves are trimmed before they are joined, so blanks at the line
// break are lost.
ByteString Tqo_OrgRuleForm::RuleText(int32_t n) const {
    const auto& rule = Rules[static_cast<size_t>(n) - 1];
    return TrimOrgBlanks(rule.first) + TrimOrgBlanks(rule.second);
}

void Tqo_OrgRuleForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    NameLabel->SetCaption(OrgName);
    int32_t y = 140;
    // Each rule takes 50 pixels whether or not it has a second line, which keeps the texts in step
    // with the row buttons, also 50 apart. The first lines stand at 165, 215 and so on.
    for (int32_t n = First; n <= Last; ++n) {
        const auto& rule = Rules[static_cast<size_t>(n) - 1];
        y += 25;
        OrgText(200, y, 0x0841, 0, 600, 110, rule.first);
        y += 25;
        // The indent is as wide as the number with its dot: 2 blanks up to rule 9 and 3 from rule
        // 10.
        if (!rule.second.empty()) OrgText(200, y, 0x0841, 0, 600, 110, ByteString(n < 10 ? 2 : 3, ' ') + rule.second);
    }
}

void Tqo_OrgRuleForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    PrevButton->Visible = First != 1;
    NextButton->Visible = Last != 15;
    const bool rows = EditFlag || FirstRank;
    for (size_t r = 0; r < 5; ++r) {
        Tqo_Button* button = RowButtons[r];
        button->Visible = rows;
        if (!rows) continue;
        const ByteString line = TrimOrgBlanks(Rules[First - 1u + r].first);
        const size_t dot = line.find('.');
        const bool empty = dot != ByteString::npos && dot + 1 == line.size();
        button->Picture = MenuPictureIndex(empty ? "org015" : "org014");
    }
    DrawWindow(handler);
}

void Tqo_OrgRuleForm::PageUp() {
    // First and Last move together through the fixed pages 1 to 5, 6 to 10 and 11 to 15. Paint
    // loops from First to Last while Draw counts five rows from First, so changing only one would
    // take texts and buttons out of step.
    if (First == 1 || First == 6) First = 1, Last = 5;
    else if (First == 11) First = 6, Last = 10;
}

void Tqo_OrgRuleForm::PageDown() {
    if (Last == 5 && !Rules[5].first.empty()) First = 6, Last = 10;
    else if ((Last == 10 && !Rules[10].first.empty()) || Last == 15) First = 11, Last = 15;
}

void Tqo_OrgRuleForm::EditClick() {
    if (OrgOwnRank() == 1) {
        EditFlag = true;
        return;
    }
    // For other ranks the window closes, and the waiting callback is dropped without being called,
    // unlike in Leave.
    OrgFormNote(kFirstRankOnly);
    SetModalOff(this);
    onAnswer_ = nullptr;
    if (OrgRuleForm() == this) CloseAndFreeLater(OrgRuleForm());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
    SendOrgWindowNotice();
}

void Tqo_OrgRuleForm::EditRuleClick(int32_t row) {
    // The rules window gives up the modal state so that the editor can take it; the editor hands
    // it back through its owner argument.
    SetModalOff(this);
    // On the page of rules 6 to 10, row 3 is rule 8.
    const int32_t n = First + row - 1;
    if (Editor == nullptr) {
        Editor = new Tqo_EditOrgRule(0);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Editor);
    }
    Editor->EditRule(RuleText(n), [this](bool ok, const ByteString& text) { RuleEdited(ok, text); }, this);
}

void Tqo_OrgRuleForm::RuleEdited(bool ok, const ByteString& text) {
    if (!ok) return;
    const size_t dot = text.find('.');
    int32_t n = 0;
    if (dot == ByteString::npos || !TryStrToInt(std::string_view(text).substr(0, dot), n) || n < 1 || n > 15) return;
    // Text equal to the stored rule is no change, so pressing OK without an edit does not cause
    // the rules to be sent at closing.
    if (RuleText(n) == text) return;
    Changed = true;
    StoreRule(text);
}

// Writes one record for each of the 15 rules in the layout that ShowRules reads, with the number
// as a byte instead of digits. Rule 3 with the text Be fair becomes 03 07 and its 7 bytes; an
// empty rule has the length 0.
ByteString Tqo_OrgRuleForm::RulesText() const {
    ByteString out;
    for (size_t i = 0; i < 15; ++i) {
        const auto& rule = Rules[i];
        const size_t dot = rule.first.find('.');
        const ByteString first = dot == ByteString::npos ? ByteString() : rule.first.substr(dot + 1);
        ByteString t = TrimOrgBlanks(first) + TrimOrgBlanks(rule.second);
        // The length has to fit the single byte written below.
        if (t.size() > 255) t.resize(255);
        out += static_cast<char>(i + 1);
        out += static_cast<char>(t.size());
        out += t;
    }
    return out;
}

// Moves the callback out before the window is queued for freeing, as the officer view does, but
// the window notice goes out in each case.
void Tqo_OrgRuleForm::Leave(bool ok, const ByteString& text) {
    SetModalOff(this);
    OrgAnswer answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    if (OrgRuleForm() == this) CloseAndFreeLater(OrgRuleForm());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
    if (answer) answer(ok, text);
    SendOrgWindowNotice();
}

void Tqo_OrgRuleForm::ViewRanksClick() {
    // Changed rules go to the server as at closing: a refused rate check must not throw
    // the player's edits away while the window still closes.
    if (Changed && MsgSender() != nullptr) SendOrgRuleSet(*MsgSender(), RulesText());
    Leave(true, "ViewRank");
}

void Tqo_OrgRuleForm::CloseClick() {
    // One changed rule is enough to send all 15; an untouched window sends none.
    if (Changed && MsgSender() != nullptr) SendOrgRuleSet(*MsgSender(), RulesText());
    Leave(false, "");
}

// ---- the rank and title dialog --------------------------------------------------------

Tqo_RankPop::Tqo_RankPop(Tqo_OrgRankForm& owner) : owner_(owner) {
    SetBounds(440, 280, 122, 122);
    Picture = MenuPictureIndex("org009");
    // Tag holds the rank last clicked and starts at the last one in the list.
    Tag = 5;
}

void Tqo_RankPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    static constexpr std::array<const char*, 4> kRanks{"第二位阶", "第三位阶", "第四位阶", "第五位阶"};
    DrawMenuPicture(Picture, Left, Top, false);
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t x = Left + 12, y = Top + 8 + 18 * k;
        // Rectangles hold their left and top edges, not their right and bottom ones.
        const bool lit = handler.MouseX >= x && handler.MouseX < Left + 76 && handler.MouseY >= y &&
                         handler.MouseY < Top + 28 + 18 * k;
        OrgText(x, y, lit ? 0x07E0 : 0x0841, lit ? 0xF800 : 0, 64, 15, kRanks[static_cast<size_t>(k)]);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_RankPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t k = 0; k < 4; ++k) {
        // 11 pixels high at an 18-pixel pitch: a click between two rows chooses nothing.
        if (x >= Left + 12 && x < Left + 76 && y >= Top + 8 + 18 * k && y < Top + 19 + 18 * k) {
            // The first row of the list is rank 2, so the row index is raised by 2. A click at Top
            // + 30 falls in row 1 (26 to 36) and writes 3 into the dialog's second editor.
            Tag = k + 2;
            owner_.SecondEditor->SetText(std::to_string(k + 2));
            return;
        }
    }
}

Tqo_OrgRankForm::Tqo_OrgRankForm() {
    SetBounds(220, 180, 352, 160);
    SetBorderWidth(0);
    LoadFrameSetB();
    NameEditor = new Tqo_Editor(this);
    NameEditor->SetFontColor(0xFFFF);
    NameEditor->CaretPicture = MenuPictureIndex("crt002");
    NameEditor->OnEnter = [this](uint16_t&, uint32_t) { NameEntered(); };
    SecondEditor = new Tqo_Editor(this);
    SecondEditor->SetFontColor(0xFFFF);
    SecondEditor->CaretPicture = MenuPictureIndex("crt002");
    // The buttons have no place yet; SetMode moves them to where the picture of the chosen mode
    // needs them.
    OkButton = OrgButton<Tqo_ModalButton>(this, 0, 0, 48, 20, OrgPicture("org007"), [this] { OkClick(); });
    CancelButton = OrgButton<Tqo_ModalButton>(this, 0, 0, 48, 20, OrgPicture("org008"), [this] { CancelClick(); });
    RankList = new Tqo_RankPop(*this);
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(RankList);
}

Tqo_OrgRankForm::~Tqo_OrgRankForm() {
    if (RankList == nullptr) return;
    if (MenuHandler() != nullptr) {
        // If the list is the handler's present popup, that pointer is cleared as well, so that the
        // handler is not left pointing at the deleted list.
        if (MenuHandler()->Popup == RankList) MenuHandler()->SetPopup(nullptr);
        MenuHandler()->RemoveForm(RankList);
    }
    delete RankList;
}

// Lays out the dialog and has to run before Ask, which only clears and focuses the editors. The
// second editor allows a length of 10 in mode 1 and of 1 in mode 2, enough for the rank digit that
// the list writes. Other modes are noted but lay out nothing.
void Tqo_OrgRankForm::SetMode(uint8_t mode) {
    Mode = mode;
    if (mode != 1 && mode != 2) return;
    SetBounds(220, 180, 352, 160);
    Picture = OrgPicture(mode == 1 ? "org013" : "org012");
    NameEditor->SetBounds(39, 81, 147, 17);
    NameEditor->SetMaxLength(16);
    SecondEditor->SetBounds(226, 81, 87, 17);
    SecondEditor->SetMaxLength(mode == 1 ? 10 : 1);
    OkButton->SetBounds(mode == 1 ? 117 : 137, 117, 48, 20);
    CancelButton->SetBounds(mode == 1 ? 186 : 206, 117, 48, 20);
    // The list button is created when mode 2 is first set; the null test keeps a repeated call
    // from adding another.
    if (mode == 2 && RankListButton == nullptr)
        RankListButton = OrgButton<Tqo_Button>(this, 320, 80, 16, 20, MenuPictureIndex("org010"), [this] { OpenRankList(); });
    NameEditor->Clear();
    SecondEditor->Clear();
}

void Tqo_OrgRankForm::Ask(OrgAnswer answer) {
    SetVisible(true);
    for (Tqo_Editor* e : {NameEditor, SecondEditor}) {
        e->SetAlignment(0);
        e->SetNumeric(0);
        e->Clear();
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(NameEditor);
        MenuHandler()->SetModal(true, this);
    }
    onAnswer_ = std::move(answer);
}

ByteString Tqo_OrgRankForm::AnswerText() const {
    const ByteString name = TrimOrgBlanks(NameEditor->Text);
    // The name's length in bytes comes first because nothing separates the name from the second
    // field: Lin and 3 give 3@#@Lin3. Both fields are trimmed, and the length is that of the
    // trimmed name.
    return std::to_string(name.size()) + ByteString(kOrgAnswerMark) + name + TrimOrgBlanks(SecondEditor->Text);
}

void Tqo_OrgRankForm::NameEntered() {
    // Enter moves on to the second field only while the name field still has the focus.
    if (MenuHandler() != nullptr && MenuHandler()->Focused == NameEditor) MenuHandler()->SetFocus(SecondEditor);
}

void Tqo_OrgRankForm::OkClick() {
    // The text is taken from the editors before the dialog that holds them is queued for freeing.
    const ByteString text = AnswerText();
    SetModalOff(this);
    OrgAnswer answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    // Both modes free the dialog: a rank dialog only hidden would stay for good.
    if (OrgRankForm() == this) CloseAndFreeLater(OrgRankForm());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
    if (answer) answer(true, text);
}

void Tqo_OrgRankForm::CancelClick() {
    SetModalOff(this);
    OrgAnswer answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    if (OrgRankForm() == this) CloseAndFreeLater(OrgRankForm());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
    if (answer) answer(false, "");
}

void Tqo_OrgRankForm::OpenRankList() { RankList->Popup(0, 0); }

void Tqo_OrgRankForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tqo_OrgRankForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (RankListButton != nullptr) RankListButton->Visible = Mode == 2;
    DrawWindow(handler);
    // The list lies over the dialog: drawn after it, it is the one the mouse finds there.
    if (Mode == 2) RankList->Draw(handler);
}

// ---- the invitation -------------------------------------------------------------------

Tqo_AskJoinOrgForm::Tqo_AskJoinOrgForm() {
    SetBounds(109, 49, 610, 450);
    SetBorderWidth(0);
    Picture = OrgPicture("org017");
    OrgButton<Tqo_ModalButton>(this, 229, 383, 59, 28, OrgPicture("org018"), [this] { AcceptClick(); });
    OrgButton<Tqo_ModalButton>(this, 330, 383, 59, 28, OrgPicture("org019"), [this] { RefuseClick(); });
    OrgButton<Tqo_Button>(this, 556, 286, 12, 12, MenuPictureIndex("org020"), [this] { PrevRule(); });
    OrgButton<Tqo_Button>(this, 556, 320, 12, 12, MenuPictureIndex("org021"), [this] { NextRule(); });
    NameLabel = OrgLabel(this, 237, 38, 144, 0xFFFF);
}

void Tqo_AskJoinOrgForm::ShowInvitation(const ByteString& text, OrgAnswer answer) {
    // The text is the inviter's name, the mark @#@ and a binary record. Without the mark the whole
    // text counts as the name, the record stays empty and Paint draws only the background.
    const size_t mark = text.find(kOrgAnswerMark);
    Inviter = mark == ByteString::npos ? text : text.substr(0, mark);
    RecordText = mark == ByteString::npos ? ByteString() : text.substr(mark + kOrgAnswerMark.size());
    // A record cut short keeps the bytes that came; the rest reads as zero.
    Record.fill(0);
    std::copy_n(RecordText.begin(), std::min(RecordText.size(), kRecordSize), Record.begin());
    MakeModal(this, this);
    onAnswer_ = std::move(answer);
}

ByteString Tqo_AskJoinOrgForm::Short(size_t offset, size_t field) const {
    // The length byte is held to the room in the field, so a length of 200 in a 17-byte field
    // reads 16 characters and does not run into the next field.
    const size_t n = std::min<size_t>(Record[offset], field - 1);
    return ByteString(reinterpret_cast<const char*>(Record.data()) + offset + 1, n);
}

// These offsets are the layout of the record. The name takes bytes 0 to 20 and the 15 officers 17
// bytes each up to 275; the figures fill 276 to 291 and the rules follow from 292, 101 bytes each.
// Officer 2, for example, starts at 21 + 17 = 38.
ByteString Tqo_AskJoinOrgForm::OrgName() const { return Short(0, 21); }
ByteString Tqo_AskJoinOrgForm::OfficerName(int32_t n) const { return Short(21 + 17 * static_cast<size_t>(n - 1), 17); }
ByteString Tqo_AskJoinOrgForm::Rule(int32_t n) const { return Short(292 + 101 * static_cast<size_t>(n - 1), 101); }

namespace {
std::string_view RecordView(const std::array<uint8_t, Tqo_AskJoinOrgForm::kRecordSize>& record) {
    return {reinterpret_cast<const char*>(record.data()), record.size()};
}
}  // namespace

// The third figure lies before the second in the record: 4 bytes at 276, 4 at 280 and then 8 at
// 284.
int32_t Tqo_AskJoinOrgForm::FigureOne() const { return ByteReader(RecordView(Record), ByteReader::Mode::Strict, 276).Int32(); }
int32_t Tqo_AskJoinOrgForm::FigureThree() const { return ByteReader(RecordView(Record), ByteReader::Mode::Strict, 280).Int32(); }
int64_t Tqo_AskJoinOrgForm::FigureTwo() const { return ByteReader(RecordView(Record), ByteReader::Mode::Strict, 284).Int64(); }

void Tqo_AskJoinOrgForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (RecordText.empty()) return;
    const ByteString name = OrgName();
    NameLabel->SetLeft(237 + CentreOffset(static_cast<int32_t>(TrimOrgBlanks(name).size()), 144));
    NameLabel->SetCaption(name);
    for (int32_t n = 1; n <= 15; ++n) {
        // Officer 1 has the first row alone; after that even numbers stand on the left and odd
        // ones on the right. n / 2 gives the row: 2 and 3 share row 1, 14 and 15 row 7.
        const int32_t x = n == 1 || n % 2 == 0 ? 229 : 365;
        static constexpr std::array<int32_t, 8> kRows{145, 163, 181, 201, 221, 241, 261, 281};
        OrgText(x, kRows[static_cast<size_t>(n / 2)], 0xFFFF, 0, 114, 20, OfficerName(n));
    }
    const std::array<std::pair<std::string, int32_t>, 3> figures{
        {{std::to_string(FigureOne()), 143}, {std::to_string(FigureTwo()), 162}, {std::to_string(FigureThree()), 181}}};
    // The place is reckoned for 10 digits of 8 pixels, and a shorter figure moves right by what it
    // lacks. Three digits start at 572 + 56 = 628, so the last digits line up.
    for (const auto& [digits, y] : figures)
        OrgText(572 + (10 - static_cast<int32_t>(digits.size())) * 8, y, 0xFFFF, 0, 114, 20, digits);
    OrgText(165, 335, 0xFFFF, 0, 500, 20, std::to_string(CurrentRule) + "." + Rule(CurrentRule));
    OrgText((620 - static_cast<int32_t>(Inviter.size())) / 2, 395, 0xFFFF, 0, 500, 20, Inviter + "邀请是否愿意加入组织？");
}

void Tqo_AskJoinOrgForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_AskJoinOrgForm::PrevRule() {
    // Together with the test in NextRule this keeps CurrentRule from leaving 1 to 15, the range
    // from which Rule works out its offset.
    if (CurrentRule > 1) --CurrentRule;
}

void Tqo_AskJoinOrgForm::NextRule() {
    if (CurrentRule < 15) ++CurrentRule;
}

void Tqo_AskJoinOrgForm::Answer(bool ok) {
    SetModalOff(this);
    OrgAnswer answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    // Copied before the window is queued for freeing. The callback gets the inviter's name for
    // both answers and so knows whom the answer concerns.
    const ByteString inviter = Inviter;
    if (AskJoinOrgForm() == this) CloseAndFreeLater(AskJoinOrgForm());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
    if (answer) answer(ok, inviter);
}

void Tqo_AskJoinOrgForm::AcceptClick() { Answer(true); }
void Tqo_AskJoinOrgForm::RefuseClick() { Answer(false); }

// ---- the online-member list -----------------------------------------------------------

Tqo_OrgManOnLine::Tqo_OrgManOnLine() {
    SetBounds(230, 65, 469, 370);
    SetBorderWidth(0);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "add025s" : "org031");
    PrevButton = OrgButton<Tqo_Button>(this, 200, 300, 36, 20, MenuPictureIndex("org032"), [this] { PrevPage(); });
    NextButton = OrgButton<Tqo_Button>(this, 240, 300, 36, 20, MenuPictureIndex("org033"), [this] { NextPage(); });
    CloseButton = OrgButton<Tqo_CloseButton>(this, 425, 28, 16, 16, MenuPictureIndex("cls002"), [this] { CloseClick(); });
}

void Tqo_OrgManOnLine::SetLastRow() {
    const int32_t count = static_cast<int32_t>(Names.size());
    // LastRow is inclusive. With 20 members the page that starts at 9 ends at 17 and the one that
    // starts at 18 ends at 19. An empty list gives -1, so the row loops do not run.
    LastRow = count - FirstRow < 9 ? count - 1 : FirstRow + 8;
}

void Tqo_OrgManOnLine::ShowMembers(const ByteString& payload) {
    Names.clear();
    Ranks.clear();
    Titles.clear();
    ByteReader r(payload);
    // Each record is a name with a length byte, a rank byte and a title with a length byte. The
    // three lists grow only after a whole record has been read, so one index stands for the same
    // member in all of them.
    while (!r.AtEnd()) {
        ByteString name, title;
        if (!ReadOrgShort(r, name) || r.Remaining() < 1) break;
        const uint8_t rank = r.Byte();
        if (!ReadOrgShort(r, title)) break;
        Names.push_back(name);
        Ranks.push_back(std::to_string(rank));
        Titles.push_back(title);
    }
    const int32_t count = static_cast<int32_t>(Names.size());
    FirstRow = 0;
    LastRow = count < 9 ? count - 1 : 8;
    // Rounds up: 20 members make 3 pages, 18 make 2.
    PageCount = count / 9 + (count % 9 != 0 ? 1 : 0);
    Page = 0;
    MakeModal(this, this);
    // The buttons are set after the window has been shown, so the state given here is the final
    // one.
    PrevButton->SetVisible(false);
    NextButton->SetVisible(count > 9);
}

void Tqo_OrgManOnLine::PrevPage() {
    if (Page <= 0) return;
    --Page;
    // FirstRow has to be set before SetLastRow, which counts from it.
    FirstRow = Page * 9;
    NextButton->SetVisible(true);
    if (Page == 0) PrevButton->SetVisible(false);
    SetLastRow();
}

void Tqo_OrgManOnLine::NextPage() {
    if (Page + 1 >= PageCount) return;
    ++Page;
    PrevButton->SetVisible(true);
    if (Page + 1 == PageCount) NextButton->SetVisible(false);
    FirstRow = Page * 9;
    SetLastRow();
}

// Returns the index into the lists, not the row on the page, and -1 for a point between or outside
// the rows. Row 1 starts 20 pixels below the headings: with FirstRow 9, a point at Top + 130 lies
// in row 2 (125 to 141) and gives 10.
int32_t Tqo_OrgManOnLine::RowAt(int32_t x, int32_t y) const {
    for (int32_t i = FirstRow, j = 1; i <= LastRow && i < static_cast<int32_t>(Names.size()); ++i, ++j) {
        const int32_t rowY = Top + 85 + 20 * j;
        if (x >= Left + 60 && x <= Left + 400 && y >= rowY && y <= rowY + 16) return i;
    }
    return -1;
}

void Tqo_OrgManOnLine::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    OrgText(Left + 125, Top + 85, 0xFFE0, 0, 114, 20, "姓名");
    OrgText(Left + 220, Top + 85, 0xFFE0, 0, 32, 20, "位阶");
    OrgText(Left + 315, Top + 85, 0xFFE0, 0, 80, 20, "封号");
    for (int32_t i = FirstRow, j = 1; i <= LastRow && i < static_cast<int32_t>(Names.size()); ++i, ++j) {
        const int32_t y = Top + 85 + 20 * j;
        const auto k = static_cast<size_t>(i);
        OrgText(Left + 60, y, 0xFFFF, 0, 144, 20, Names[k]);
        OrgText(Left + 236, y, 0xFFFF, 0, 16, 20, Ranks[k]);
        OrgText(Left + 270, y, 0xFFFF, 0, 80, 20, Titles[k]);
    }
}

void Tqo_OrgManOnLine::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t row = RowAt(handler.MouseX, handler.MouseY);
    if (row >= 0) {
        // Turns the index back into its row on the page, the reverse of RowAt, and draws that row
        // a second time in the hover colours over the normal one.
        const int32_t y = Top + 85 + 20 * (row - FirstRow + 1);
        const auto k = static_cast<size_t>(row);
        OrgText(Left + 60, y, 0x07E0, 0xF800, 144, 20, Names[k]);
        OrgText(Left + 236, y, 0x07E0, 0xF800, 16, 20, Ranks[k]);
        OrgText(Left + 270, y, 0x07E0, 0xF800, 80, 20, Titles[k]);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_OrgManOnLine::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row < 0 || PlayerManager() == nullptr) return;
    // The list carries names without ids, so the id comes from the player manager. A member it
    // does not know and the own character cannot be chosen; the window then stays open.
    const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(Names[static_cast<size_t>(row)]));
    if (p == nullptr || p->Id == OrgOwnCharacter()) return;
    // The shown ship control window takes the private-chat partner first, else the shown
    // control bar.
    if (!ShipWindows().Get().TakeTalkTarget(p->Id) && ControlForm() != nullptr && ControlForm()->Visible)
        ControlForm()->SetTalkTarget(p->Id);
    CloseClick();
}

void Tqo_OrgManOnLine::CloseClick() {
    // The lists are emptied at once because freeing happens later: a draw in between finds LastRow
    // at -1 and shows no member.
    Names.clear();
    Ranks.clear();
    Titles.clear();
    FirstRow = 0;
    LastRow = -1;
    SetModalOff(this);
    if (OrgManOnLine() == this) CloseAndFreeLater(OrgManOnLine());
    else if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
}

// ---- the openers ----------------------------------------------------------------------

namespace {
// The slot is a reference to the shared pointer, so the accessors see the new window as soon as it
// is assigned. That happens after the constructor has run, so a constructor cannot find its own
// window through the accessor.
template <typename T>
T* OpenOrgWindow(T*& slot) {
    slot = new T();
    slot->BindGlobal(slot);
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    return slot;
}
}  // namespace

bool OpenOrgRankView(uint16_t figureA, int64_t figureB, uint16_t figureC, const ByteString& entries,
                     OrgAnswer answer) {
    // A second view is refused while one is open, and the callback passed with it is then not
    // called.
    if (ViewOrgRankForm() != nullptr) return false;
    Tqo_ViewOrgRankForm* view = OpenOrgWindow(ViewOrgRankForm());
    // ShowRanks places the figure labels by their digit count, so the figures have to be set
    // before it runs.
    view->FigureA = figureA;
    view->FigureB = figureB;
    view->FigureC = figureC;
    view->ShowRanks(entries, std::move(answer));
    return true;
}

bool OpenOrgRules(const ByteString& rules, OrgAnswer answer) {
    if (OrgRuleForm() != nullptr) return false;
    OpenOrgWindow(OrgRuleForm())->ShowRules(rules, std::move(answer));
    return true;
}

bool OpenOrgInvitation(const ByteString& text, OrgAnswer answer) {
    // An invitation that comes while another is open is turned down; the caller learns of it only
    // from the result, as the callback is not called.
    if (AskJoinOrgForm() != nullptr) return false;
    OpenOrgWindow(AskJoinOrgForm())->ShowInvitation(text, std::move(answer));
    return true;
}

bool OpenOrgMembersOnline(const ByteString& payload) {
    if (OrgManOnLine() != nullptr) return false;
    OpenOrgWindow(OrgManOnLine())->ShowMembers(payload);
    return true;
}

bool AskOrgRank(uint8_t mode, OrgAnswer answer) {
    if (mode != 1 && mode != 2) return false;
    // Unlike the other openers, this one replaces an open dialog, whose callback it does not call.
    // The mode is tested first, so a wrong mode leaves the open dialog as it is.
    if (OrgRankForm() != nullptr) CloseAndFreeLater(OrgRankForm());
    Tqo_OrgRankForm* dialog = OpenOrgWindow(OrgRankForm());
    dialog->SetMode(mode);
    dialog->Ask(std::move(answer));
    return true;
}

void FreeOrgWindows() {
    // The slot is emptied before the delete, so code that runs in a destructor cannot reach a
    // half-destroyed window through the accessor. A slot that is already null does no harm.
    const auto drop = [](auto*& slot) {
        auto* window = slot;
        slot = nullptr;
        delete window;
    };
    drop(OrgRankForm());
    drop(AskJoinOrgForm());
    drop(OrgManOnLine());
    drop(OrgRuleForm());
    drop(ViewOrgRankForm());
}

}  // namespace qc
