/*
 * Asks the player for one name and hands it to a callback. PromptName stores the callback and
 * makes the form modal; OkClicked or CancelClicked ends the modality, moves the callback out and
 * runs it. The drop-down button fills a separate list window, made on first use, with
 * organisations or friends, and a picked line comes back through NamePicked into the editor. In
 * the simplified display the editor holds converted text while the original bytes are remembered
 * for the answer. The organisation merge at the end is one user of the prompt.
 */
#include "features/pets/zv_textinputform.h"

#include "base/errors.h"
#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/pets/zv_airlightlist.h"
#include "platform/files.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"
#include "windows/mav_notepop.h"
#include "windows/mav_stoplisten.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesPetsZvTextinputformInstances {
    Tzv_TextInputForm* Zv_TextInputForm = nullptr;
    Tzv_AirLightList* NameList = nullptr;
};

// Serves both as the editor's length limit and as the filter for listed names, so that a name
// offered in the list fits the editor unconverted.
constexpr size_t kPromptNameBytes = 16;
// A record file is a 16-bit little-endian count followed by records of this size, so three friends
// need at least 2 + 3 * 45 = 137 bytes.
constexpr size_t kFriendRecordBytes = 45;
// Players with ids up to 300 are the game's own characters.
constexpr int32_t kLastGameCharacter = 300;

// Blanks inside the name stay. For "  ab " the first kept position is 2 and the last 3, which
// gives a length of 2; a string of blanks only gives an empty one.
ByteString TrimmedName(const ByteString& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == ByteString::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Adds a friend as the player directory knows it: absent, unmarked; online, marked; a
// game character, not at all.
void ListFriend(std::vector<ListedName>& out, const ByteString& name) {
    // Without a player manager nobody can be found, so each friend is then listed unmarked.
    const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name))
                                                     : nullptr;
    if (p == nullptr) return out.push_back({name, ByteString()});
    // Id 300 is still left out, 301 is the first to be listed.
    if (p->Id > kLastGameCharacter) out.push_back({name, "[上线中]"});
}

bool SimplifiedDisplay() { return IsSimplifiedChinese(false); }

}  // namespace

Tzv_TextInputForm*& Zv_TextInputForm() { return Instance<FeaturesPetsZvTextinputformInstances>().Zv_TextInputForm; }
Tzv_AirLightList*& ZvNameList() { return Instance<FeaturesPetsZvTextinputformInstances>().NameList; }

std::vector<ListedName> PromptFriendNames(const std::optional<ByteString>& records,
                                          const std::optional<ByteString>& text) {
    std::vector<ListedName> out;
    // The record form wins whenever it is present: even if it yields no name, the text form is not
    // looked at.
    if (records) {
        // A record file shorter than its count is an input error: nothing is listed.
        const size_t count = records->size() < 2 ? 0 : LoadLE16(records->data());
        // The size is tested against the whole announced length before ReadFriendRecords runs. A
        // file of fewer than two bytes has no count and is refused as well.
        if (records->size() < 2 || records->size() < 2 + kFriendRecordBytes * count)
            throw ReadError("friend file shorter than its record count");
        for (const StopListLine& l : ReadFriendRecords(*records))
            if (!l.Name.empty() && l.Name.size() <= kPromptNameBytes) ListFriend(out, l.Name);
        return out;
    }
    if (!text) return out;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then becomes size + 1
        // and ends the loop.
        if (end == ByteString::npos) end = text->size();
        ByteString line = text->substr(pos, end - pos);
        pos = end + 1;
        // Lines may end in CR LF; the CR must go before the length test, or a full 16-byte name
        // would count as 17.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The length is measured before trimming, so blanks around a name count towards the 16
        // bytes.
        if (line.empty() || line.size() > kPromptNameBytes) continue;
        const ByteString name = TrimmedName(line);
        if (!name.empty()) ListFriend(out, name);
    }
    return out;
}

Tzv_TextInputForm::Tzv_TextInputForm() {
    SetBounds(300, 200, 194, 195);
    SetBorderWidth(8);
    LoadFrameSetC();
    Visible = false;
    Picture = MenuPictureIndex("add001");
    OkButton = new Tqo_ModalButton(this);
    OkButton->SetBounds(30, 149, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->SetFontColor(0xFFE0);
    OkButton->OnClick = [this] { OkClicked(); };
    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(112, 149, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->SetFontColor(0xFFE0);
    CancelButton->OnClick = [this] { CancelClicked(); };
    Editor = new Tqo_Editor(this);
    Editor->SetBounds(20, 107, 140, 32);
    Editor->SetFontColor(0xFFE0);
    Editor->CaretPicture = MenuPictureIndex("crt007");
    Editor->SetMaxLength(static_cast<int32_t>(kPromptNameBytes));
    // Enter presses the OK button instead of calling OkClicked, so both ways run through the
    // button's own handling.
    Editor->OnEnter = [this](uint16_t&, uint32_t) { OkButton->MouseDown(0, OkButton->Left, OkButton->Top); };
    DropButton = new Tqo_Button(this);
    DropButton->SetBounds(161, 114, 16, 20);
    DropButton->Picture = MenuPictureIndex("lvr006");
    DropButton->OnClick = [this] { ToggleNameList(); };
}

void Tzv_TextInputForm::ResetDropDown() {
    DropDownOpen = 0;
    // The list window outlives a single prompt and keeps its selection and scroll position, so a
    // new prompt has to reset them.
    if (Tzv_AirLightList* list = ZvNameList()) {
        list->Selected = 0;
        list->FirstShown = 0;
        list->UpdateThumb();
    }
}

void Tzv_TextInputForm::PromptName(const ByteString& caption, uint8_t listKind, Answer answer) {
    ResetDropDown();
    Editor->SetAlignment(0);
    Editor->SetNumeric(0);
    Editor->SetText({});
    Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(Editor);
        MenuHandler()->SetModal(true, this);
    }
    // Replaces whatever callback was still waiting; that one is dropped without being called.
    OnAnswer = std::move(answer);
    Caption = caption;
    const int32_t length = static_cast<int32_t>(caption.size());
    // Widths count bytes, 8 pixels each, so half of the unused space is 4 pixels per byte. A
    // caption of 12 bytes starts at 18 + (20 - 12) * 4 = 50; one of 20 or more starts at 18.
    CaptionX = length < CaptionWidth ? 18 + (CaptionWidth - length) * 4 : 18;
    CaptionY = 24;
    OkButton->State = 0;
    Editor->Left = 12;
    DropButton->Visible = true;
    ListKind = listKind;
}

void Tzv_TextInputForm::OkClicked() {
    // Modality ends before the answer runs. An answer that prompts again uses this same form, and
    // ending it afterwards would take the modality from the new prompt.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // A remembered pick stands only while the editor still holds what the pick put there.
    ByteString text = Editor->Text;
    if (SimplifiedDisplay() && !RememberedPick.empty() && Editor->Text == PickedEditorText) text = RememberedPick;
    RememberedPick.clear();
    // The answer may prompt again: it is moved out before it runs.
    Answer answer = std::move(OnAnswer);
    // A moved-from function has no specified content, so it is emptied explicitly. This must
    // precede the call, which may store a new callback here.
    OnAnswer = nullptr;
    if (answer) answer(true, text);
    if (ZvNameList() != nullptr) ZvNameList()->HideList();
}

void Tzv_TextInputForm::CancelClicked() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    RememberedPick.clear();
    Answer answer = std::move(OnAnswer);
    OnAnswer = nullptr;
    // The callback runs on cancel too, with an empty text, so a caller has to test ok first.
    if (answer) answer(false, {});
    if (ZvNameList() != nullptr) ZvNameList()->HideList();
}

void Tzv_TextInputForm::ToggleNameList() {
    DropDownOpen = DropDownOpen != 0 ? 0 : 1;
    if (DropDownOpen == 0) {
        if (ZvNameList() != nullptr) ZvNameList()->HideList();
        return;
    }
    if (ZvNameList() == nullptr) {
        // The list is adopted and bound to its global once; later openings reuse it and only
        // refresh position and lines.
        Context().Adopt(ZvNameList(), new Tzv_AirLightList("add007"));
        ZvNameList()->BindGlobal(ZvNameList());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ZvNameList());
        // The prompt lives for the whole run: the list reaches it through its global.
        ZvNameList()->OnPick = [](int32_t index) {
            if (Zv_TextInputForm() != nullptr) Zv_TextInputForm()->NamePicked(index);
        };
    }
    Tzv_AirLightList& list = *ZvNameList();
    list.Left = Left + 200;
    list.Top = Top - 100;
    list.VisibleRows = 16;
    // Any kind other than kOrgNames is treated as friends.
    if (ListKind == kOrgNames) {
        LoadOrgNames();
    } else {
        // The friend window brings the friend file up to date before it is read.
        OpenPlayerList(2);
        if (Mav_StopListen() != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(Mav_StopListen());
        LoadFriendNames();
        list.SecondColumn = 1;
    }
    list.ShowList(kPickName);
}

void Tzv_TextInputForm::LoadOrgNames() {
    Tzv_AirLightList& list = *ZvNameList();
    list.Lines.clear();
    list.SecondLines.clear();
    // The lines are already cleared here, so without a manager the list is shown empty.
    if (OrgManager() == nullptr) return;
    for (int32_t i = 0; i < Tqo_OrgManager::kCapacity; ++i)
        if (const Tqo_Organization* org = OrgManager()->GetOrg(i)) {
            list.Lines.push_back(org->Name);
            // Both columns are read by one index, so each line needs its second entry. Empty
            // places are skipped, which means a list index is not an organisation's place number.
            list.SecondLines.emplace_back();
        }
}

void Tzv_TextInputForm::LoadFriendNames() {
    Tzv_AirLightList& list = *ZvNameList();
    list.Lines.clear();
    list.SecondLines.clear();
    const int32_t roleId = Context().OwnCharacter().OwnId();
    auto readIfThere = [](const std::optional<std::filesystem::path>& path) -> std::optional<ByteString> {
        if (!path || !platform::FileExists(*path)) return std::nullopt;
        return platform::ReadWholeFile(*path);
    };
    const auto recordPath = PlayerListPath(roleId, true, false);
    // The text form is tried only when no record file could be read.
    std::optional<ByteString> records = readIfThere(recordPath);
    std::optional<ByteString> text;
    if (!records) {
        const auto textPath = PlayerListPath(roleId, true, true);
        text = readIfThere(textPath);
        // A missing file is normal and passes silently; the note is for a file that exists but
        // gave no content.
        if (textPath && platform::FileExists(*textPath) && !text) Context().MessageLog().AddNote("读档不完整", 0);
    }
    // A read error from here leaves the list empty, since both columns were cleared at the start.
    for (ListedName& n : PromptFriendNames(records, text)) {
        list.Lines.push_back(std::move(n.first));
        list.SecondLines.push_back(std::move(n.second));
    }
}

void Tzv_TextInputForm::NamePicked(int32_t index) {
    Tzv_AirLightList* list = ZvNameList();
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->Lines.size()) return;
    const ByteString line = list->Lines[static_cast<size_t>(index)];
    RememberedPick.clear();
    if (SimplifiedDisplay()) {
        Editor->SetText(ConvertBig5ToGb(line));
        RememberedPick = line;
        // Read back from the editor, not taken from the conversion, so that the comparison in
        // OkClicked holds for whatever the editor actually stored.
        PickedEditorText = Editor->Text;
    } else {
        Editor->SetText(line);
    }
    // Marks the list as closed, so the next press of the drop-down button opens it again.
    DropDownOpen = 0;
}

void Tzv_TextInputForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + CaptionX, Top + CaptionY, 0, CaptionText, CaptionBack, CaptionWidth * 8, 18, Caption, true);
}

void Tzv_TextInputForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top &&
        handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the organisation merge ------------------------------------------------------------------

void PromptOrgMerge() {
    if (Zv_TextInputForm() == nullptr) return;
    Zv_TextInputForm()->PromptName("请输入欲合并组织的名称(可点选下拉按钮看组织清单)", kOrgNames, OrgMergeNameAnswer);
}

void OrgMergeNameAnswer(bool ok, const ByteString& name) {
    if (!ok) return;
    // Stays null without a manager, an own role or a matching organisation; the name is then sent
    // without the comparison.
    const Tqo_Organization* own =
        OrgManager() != nullptr && OwnRole() != nullptr ? OrgManager()->Find(static_cast<int16_t>(OwnRole()->GetOrgId()))
                                                        : nullptr;
    // A name picked from the list arrives with the bytes of org->Name even in the simplified
    // display, because OkClicked returns the remembered line. That is what makes this comparison
    // work there.
    if (own != nullptr && own->Name == name) return Context().MessageLog().AddNote("你耍我呀,自己的组织怎么合并?!", 0);
    if (MsgSender() != nullptr) SendOrgMerge(*MsgSender(), 4, name, 0);
}

}  // namespace qc
