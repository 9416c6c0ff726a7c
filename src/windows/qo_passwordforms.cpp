/*
 * Collects passwords in two windows and turns a submit into requests to the server. An opener
 * creates its window when the global pointer is null, registers it, then calls Reset or
 * OpenForAction, which empty the editors before giving the focus. Enter and Tab lead from one
 * editor to the next, and Enter in the last one submits. Submit works on upper-cased copies, wipes
 * them afterwards and hands the global pointer to CloseAndFreeLater once the window is done.
 * Cancelling wipes the editors but leaves the pointer set, so the next opening reuses the window.
 */
#include "windows/qo_passwordforms.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_account.h"
#include "net/out_code_152.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"

namespace qc {

struct WindowsQoPasswordformsInstances {
    Tqo_ChgPasswdForm* ChgPasswdForm = nullptr;
    Tqo_DeleteRoleForm* DeleteRoleForm = nullptr;
};

Tqo_ChgPasswdForm*& ChgPasswdForm() { return Instance<WindowsQoPasswordformsInstances>().ChgPasswdForm; }
Tqo_DeleteRoleForm*& DeleteRoleForm() { return Instance<WindowsQoPasswordformsInstances>().DeleteRoleForm; }

namespace {

constexpr uint16_t kLabelColour = 0x0841;

void SetUpPasswordEditor(Tqo_PasswdEditor& e, int32_t x, int32_t y) {
    e.SetBounds(x, y, 132, 32);
    e.Picture = MenuPictureIndex("yes003");
    e.CaretPicture = MenuPictureIndex("crt007");
    e.SetMaxLength(10);
    e.SetFontSize(0);
    e.SetFontColor(0xFFE0);
    e.SetBackColor(0);
}

// The change window's OK is the one plain Tqo_Button made here: its Submit may refuse and keep the
// window, and closes it itself after sending.
template <typename B>
B* PasswordButton(Tqo_Form* parent, int32_t x, int32_t y, const char* picture) {
    auto* b = new B(parent);
    b->SetBounds(x, y, 48, 20);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

void Focus(Tqo_Form& form, Tqo_GrBasic* element) {
    if (MenuHandler() == nullptr) {
        form.SetVisible(true);
        return;
    }
    // The hide is cancelled before the focus is given, so that a hide still pending for this form
    // does not undo the reopening.
    MenuHandler()->CancelHide(&form);
    MenuHandler()->SetFocus(element);
}

// The lambda keeps a raw pointer, so both editors must belong to the same form. The handler is
// looked up at the key press, and without one the key does nothing.
void FocusOn(Tqo_Editor* from, Tqo_GrBasic* to) {
    from->OnEnter = [to](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(to);
    };
    from->OnTab = from->OnEnter;
}

// Letters are compared and sent in one case: the windows take them upper-cased (byte by
// byte, as the server's own form is), the request lowers them again.
ByteString PasswordUpper(const ByteString& s) {
    ByteString out = s;
    // Bytes outside a to z pass unchanged and the length stays: "aB3" becomes "AB3".
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Overwrites a text that held a password before it is dropped.
void WipePassword(ByteString& s) {
    // Clearing alone changes the length and need not touch the bytes, so they are overwritten
    // first, while begin to end still covers them.
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

void WipePasswordEditor(Tqo_Editor& e) {
    WipePassword(e.Text);
    e.Clear();
}

// The request drops blanks, so a password of blanks alone is an empty one.
bool BlankOnly(const ByteString& s) {
    // An empty text counts too, since all_of is true for an empty range; "a b" does not.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

void PasswordNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

void RegisterPasswordWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
}

}  // namespace

// ---- password change ------------------------------------------------------------------

Tqo_ChgPasswdForm::Tqo_ChgPasswdForm() {
    SetBounds(190, 120, 254, 300);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add007");
    for (std::size_t i = 0; i < Editors.size(); ++i) {
        Editors[i] = new Tqo_PasswdEditor(this);
        // The tops are 32, 86, 140 and 194, so the last editor ends at 226, above the buttons at
        // 242. Paint spaces its labels by the same 54; change both together.
        SetUpPasswordEditor(*Editors[i], 48, 32 + 54 * static_cast<int32_t>(i));
    }
    // Links editors 0 to 1, 1 to 2 and 2 to 3. The last one gets its own handlers below: Enter
    // submits, Tab goes back to the first.
    for (std::size_t i = 0; i + 1 < Editors.size(); ++i) FocusOn(Editors[i], Editors[i + 1]);
    Editors[3]->OnEnter = [this](uint16_t&, uint32_t) { Submit(); };
    Editors[3]->OnTab = [this](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(Editors[0]);
    };
    OkButton = PasswordButton<Tqo_Button>(this, 35, 242, "yes001");
    OkButton->OnClick = [this] { Submit(); };
    CancelButton = PasswordButton<Tqo_ModalButton>(this, 148, 242, "yes002");
    CancelButton->OnClick = [this] { ClearEditors(); };
    BindGlobal(ChgPasswdForm());
}

void Tqo_ChgPasswdForm::ClearEditors() {
    for (Tqo_PasswdEditor* e : Editors) WipePasswordEditor(*e);
}

void Tqo_ChgPasswdForm::Reset() {
    ClearEditors();
    Focus(*this, Editors[0]);
}

// The first failed check decides the note, and the checks look at the new password alone; the old
// password and the secondary code go out as typed, in upper case. A new password "abc" confirmed
// as "ABC" passes, because both are compared as "ABC".
void Tqo_ChgPasswdForm::Submit() {
    ByteString oldPassword = PasswordUpper(Editors[0]->Text);
    ByteString newPassword = PasswordUpper(Editors[1]->Text);
    ByteString confirmation = PasswordUpper(Editors[2]->Text);
    ByteString secondary = PasswordUpper(Editors[3]->Text);
    const char* refusal = nullptr;
    // The cast makes a byte such as 0xC3 count as 195 and be refused, even where char is signed. A
    // blank is 32 and passes here, so the next check has to catch blanks alone; two empty texts
    // would also pass the comparison with the confirmation.
    if (std::any_of(newPassword.begin(), newPassword.end(),
                    [](char c) { return static_cast<uint8_t>(c) < 32 || static_cast<uint8_t>(c) > 126; }))
        refusal = "密码请用英文字母或数字";
    else if (BlankOnly(newPassword))
        refusal = "新密码不能为空";  // an account is never left without a password
    else if (newPassword != confirmation)
        refusal = "新密码输入错误";
    if (refusal != nullptr) {
        PasswordNote(refusal);
        // Just the two new-password editors are emptied, so the old password and the secondary
        // code need not be typed again.
        WipePasswordEditor(*Editors[1]);
        WipePasswordEditor(*Editors[2]);
    } else {
        SendChangePassword(Required(MsgSender()), oldPassword, newPassword, secondary);
        ClearEditors();
        // Submit runs inside a callback held by one of the form's own controls, so deleting the
        // form here would destroy the code that is still running.
        CloseAndFreeLater(ChgPasswdForm());
    }
    for (ByteString* s : {&oldPassword, &newPassword, &confirmation, &secondary}) WipePassword(*s);
}

void Tqo_ChgPasswdForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The labels follow the order of Editors, from which Submit reads by index.
    const std::array<const char*, 4> labels{"输入旧密码", "输入新密码", "确认新密码", "输入暗码"};
    for (std::size_t i = 0; i < labels.size(); ++i)
        DrawSizedText(0, Left + 34, Top + 20 + 54 * static_cast<int32_t>(i), 0, kLabelColour, 0, 96, 18, labels[i],
                      true);
}

// ---- password confirmation ------------------------------------------------------------

Tqo_DeleteRoleForm::Tqo_DeleteRoleForm() {
    SetBounds(250, 150, 254, 240);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add002");
    PasswordEditor = new Tqo_PasswdEditor(this);
    SetUpPasswordEditor(*PasswordEditor, 48, 80);
    CodeEditor = new Tqo_PasswdEditor(this);
    SetUpPasswordEditor(*CodeEditor, 48, 134);
    FocusOn(PasswordEditor, CodeEditor);
    CodeEditor->OnEnter = [this](uint16_t&, uint32_t) { Submit(); };
    CodeEditor->OnTab = [this](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(PasswordEditor);
    };
    // OK can be a modal button here because this window's Submit has no refusal: it closes on
    // every path.
    OkButton = PasswordButton<Tqo_ModalButton>(this, 35, 186, "yes001");
    OkButton->OnClick = [this] { Submit(); };
    CancelButton = PasswordButton<Tqo_ModalButton>(this, 148, 186, "yes002");
    CancelButton->OnClick = [this] { ClearEditors(); };
    BindGlobal(DeleteRoleForm());
}

ByteString Tqo_DeleteRoleForm::ActionMessage(int32_t action) {
    switch (action) {
        case 1: return "！！！删除角色将丧失所有资料(含物流中心物品)";
        // Leaving the sect by an item asks the same as by the command.
        case 2:
        case 9: return "你确定要背叛师门？";
        case 3: return "删除技能";
        case 4: return "输入密暗码 按确定即执行自宫";
        case 5: return "输入密暗码按确定即执行叛师";
        case 6:
        case 7:
        case 8: return "请输入密码及暗码";
        default: return "";
    }
}

void Tqo_DeleteRoleForm::ClearEditors() {
    WipePasswordEditor(*PasswordEditor);
    WipePasswordEditor(*CodeEditor);
}

void Tqo_DeleteRoleForm::OpenForAction(int32_t action) {
    // Action 1 has a longer message, so the editors move to 105 and 159 and the buttons to 196;
    // otherwise they stand at 80, 134 and 186. The tops are set from fixed bases, so a reused
    // window returns to the normal layout.
    const int32_t lower = action == 1 ? 25 : 0;
    const int32_t buttonsLower = action == 1 ? 10 : 0;
    PasswordEditor->SetTop(80 + lower);
    CodeEditor->SetTop(134 + lower);
    OkButton->SetTop(186 + buttonsLower);
    CancelButton->SetTop(186 + buttonsLower);
    ClearEditors();
    Action = action;
    const ByteString message = ActionMessage(action);
    // An action without a text of its own leaves the previous Message in place.
    if (!message.empty()) Message = message;
    Focus(*this, PasswordEditor);
}

// Nothing is checked here: even empty texts are sent, and an unknown action sends nothing but
// still closes the window.
void Tqo_DeleteRoleForm::Submit() {
    ByteString p = PasswordUpper(PasswordEditor->Text);
    ByteString c = PasswordUpper(CodeEditor->Text);
    {
        Tqo_MsgSender& s = Required(MsgSender());
        switch (Action) {
            case 1: SendDeleteRole(s, p, c); break;
            case 2:
            case 9:
                // Leaving the sect from the command panel (2) or by an item (9): the role-list
                // request, whose purpose the message does not carry.
                SendRoleList(s, Action == 9 ? 1 : 0, p, c);
                break;
            case 3:
                // Every entry travels in its own request with the same two texts: one in entry and
                // two in more make three requests. An empty entry skips the first.
                if (!SkillDeletion.entry.empty()) SendRoleRecover(s, p, c, SkillDeletion.kind, SkillDeletion.entry);
                for (const ByteString& more : SkillDeletion.more) SendLifeSkillDeleteMore(s, p, c, more);
                // Emptied after sending, so that a later submit cannot repeat the deletion.
                SkillDeletion = {};
                // The skill-deletion window, which alone opens this action, frees itself here;
                // without it there is nothing to free.
                if (OnSkillDeletionSent) OnSkillDeletionSent();
                break;
            case 4: SendSelfCastrationConfirm(s, p, c); break;
            case 5: SendLeaveMasterConfirm(s, p, c); break;
            case 6: SendEventPasswordAnswer(s, p, c); break;
            case 7: SendChildGiveAway(s, p, c); break;
            case 8:
                SendServerTransferConfirm(s, p, c, ServerChoice);
                ServerChoice.clear();
                break;
            default: break;
        }
    }
    WipePassword(p);
    WipePassword(c);
    // The editors keep no password once the request is out.
    PasswordEditor->SetText("ABCDEFGHIJKL");
    CodeEditor->SetText("012345678901");
    CloseAndFreeLater(DeleteRoleForm());
}

void Tqo_DeleteRoleForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // This layout matches the shifts in OpenForAction: the labels drop from 70 and 124 to 95 and
    // 150 with the editors, and the message gets 200 pixels of width instead of 180.
    if (Action == 1) {
        DrawSizedText(0, Left + 30, Top + 15, 0, kLabelColour, 0, 200, 18, Message, true);
        DrawSizedText(0, Left + 34, Top + 95, 0, kLabelColour, 0, 96, 18, "输入密码", true);
        DrawSizedText(0, Left + 34, Top + 150, 0, kLabelColour, 0, 96, 18, "输入暗码", true);
    } else {
        DrawSizedText(0, Left + 34, Top + 20, 0, kLabelColour, 0, 180, 18, Message, true);
        DrawSizedText(0, Left + 34, Top + 70, 0, kLabelColour, 0, 96, 18, "输入密码", true);
        DrawSizedText(0, Left + 34, Top + 124, 0, kLabelColour, 0, 96, 18, "输入暗码", true);
    }
}

// ---- openers ----------------------------------------------------------------------------

void OpenChangePasswordWindow() {
    if (ChgPasswdForm() == nullptr) {
        ChgPasswdForm() = new Tqo_ChgPasswdForm();
        // Registered before Reset, which gives the focus through the same handler.
        RegisterPasswordWindow(ChgPasswdForm());
    }
    ChgPasswdForm()->Reset();
}

// The reference is good until a submit frees the window, so don't keep it. OpenForAction leaves
// SkillDeletion, ServerChoice and OnSkillDeletionSent alone.
Tqo_DeleteRoleForm& OpenDeleteRoleWindow(int32_t action) {
    if (DeleteRoleForm() == nullptr) {
        DeleteRoleForm() = new Tqo_DeleteRoleForm();
        RegisterPasswordWindow(DeleteRoleForm());
    }
    DeleteRoleForm()->OpenForAction(action);
    return *DeleteRoleForm();
}

void InstallPasswordWindowOpeners(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return DeleteRoleForm() != nullptr; };
    // A map event asks only for its own password; the other actions carry data that their
    // own openers fill in first.
    opener.open = [](const NpcWindowCall& call) {
        // The empty check must come first, as values[0] needs an element. Calls with another
        // action number are ignored.
        if (!call.values.empty() && call.values[0] == 6) OpenDeleteRoleWindow(6);
    };
    windows.Register("Tqo_DeleteRoleForm", std::move(opener));
}

}  // namespace qc
