// Tqo_SysForm: the system menu that the system-button bar's last window button opens.
// Ten entries (online time, password change, help, music, chat channels, sound effects,
// clearing the chat history, client options, the screen-chat switch, leaving the game)
// and a close button. Every entry hides the menu 250 ms after its press and then runs
// its action; each action ends by dropping a pending battle command.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/qo_closebutton.h"

namespace qc {

class Tqo_SysForm : public Tqo_Form {
public:
    static constexpr int kEntryCount = 10;
    // The map where no command works (the prison).
    static constexpr int32_t kPrisonMap = 1802;

    Tqo_SysForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The entry of `tag` (0-9): its action, then OnClose.
    void RunEntry(int32_t tag);
    void ShowOnlineTime();
    void OpenChangePassword();
    void OpenHelp();
    void ToggleMusic();
    void OpenChannels();
    void ToggleSound();
    void ClearChat();
    void OpenOptions();
    void ToggleChatDisplay();
    void AskExit();
    // The answer to the exit question: OK leaves the game through the normal shutdown.
    static void ExitAnswered(bool ok);
    // Drops the pending battle command while a battle runs.
    void OnClose();

    std::array<Tqo_DoCloseButton*, kEntryCount> Entries{};
    Tqo_CloseButton* CloseButton = nullptr;
};

// "累计上线时间：<h>小时<m>分" for an online counter of 75-second units.
ByteString OnlineTimeText(int32_t counter);

// The one system menu while the game stage runs (null outside it).
Tqo_SysForm*& SysForm();

}  // namespace qc
