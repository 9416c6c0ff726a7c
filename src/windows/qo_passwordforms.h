// The two password windows: Tqo_ChgPasswdForm changes the account's password (old, new
// twice, secondary code) and Tqo_DeleteRoleForm asks for the password and the secondary
// code before one of nine grave requests. Both are made on first use and freed at the end
// of the tick once they sent their request; typed texts never outlive the window's use:
// they are emptied when the window is cancelled or has sent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ChgPasswdForm : public Tqo_Form {
public:
    Tqo_ChgPasswdForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    // Empties the four editors and focuses the old-password editor (shows the window).
    void Reset();
    // The OK click and Return in the secondary-code editor.
    void Submit();
    // The cancel button: the window hides itself; the typed texts go with it.
    void ClearEditors();

    // Old password, new password, new password again, secondary code.
    std::array<Tqo_PasswdEditor*, 4> Editors{};
    Tqo_Button* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

// The prepared deletion of the life-skill deletion window that action 3 sends.
struct LifeSkillDeletion {
    uint8_t kind = 0;
    ByteString entry;
    std::vector<ByteString> more;
};

class Tqo_DeleteRoleForm : public Tqo_Form {
public:
    Tqo_DeleteRoleForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    // 1 delete the character, 2 leave the sect, 3 delete life skills, 4 castration, 5 leave
    // the master, 6 a map event's password, 7 give a child away, 8 move to another server,
    // 9 leave the sect (item use).
    void OpenForAction(int32_t action);
    void Submit();
    void ClearEditors();
    // The message shown for an action; empty for an action without one of its own.
    static ByteString ActionMessage(int32_t action);

    Tqo_PasswdEditor* PasswordEditor = nullptr;
    Tqo_PasswdEditor* CodeEditor = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    ByteString Message;
    int32_t Action = 0;
    // Filled by the openers of actions 3 and 8 before OpenForAction: the skill deletion and
    // the server the list pop-up chose (cleared once sent).
    LifeSkillDeletion SkillDeletion;
    ByteString ServerChoice;
    // Run after action 3 sent: the skill-deletion window goes (its owner sets it).
    Notification OnSkillDeletionSent;
};

Tqo_ChgPasswdForm*& ChgPasswdForm();
Tqo_DeleteRoleForm*& DeleteRoleForm();

// Creates and registers the window when there is none, then opens it.
void OpenChangePasswordWindow();
Tqo_DeleteRoleForm& OpenDeleteRoleWindow(int32_t action);

class NpcServiceWindows;
// The map events' opener of the confirmation window (their password, action 6).
void InstallPasswordWindowOpeners(NpcServiceWindows& windows);

}  // namespace qc
