// The services that span sibling subsystems, so that no one subsystem's module can
// build them: the windows service (it makes and frees windows of the economy, pets,
// skills, games and ranking as well as the core ones), the game stage's service (its
// busy check reads the skills' and the economy's windows) and the core windows of the
// user interface (the pets' and the mall's dialogs among them).
#pragma once

#include "core/services/game_stage_service.h"
#include "core/services/message_log_service.h"
#include "core/services/windows_service.h"
#include "base/not_built.h"

namespace qc {

// The user-interface core's windows, created in their order and registered with the menu
// handler (which must exist); freed in reverse order.
void CreateCoreWindows();
void FreeCoreWindows();

// The game-master prompts (GmPrompt) are the core's too: windows/qo_textinputform.h.

class RootWindowsService final : public WindowsService {
public:
    void CreateCoreWindows() override {
        ::qc::CreateCoreWindows();
    }
    void FreeCoreWindows() override { ::qc::FreeCoreWindows(); }
    void CreateRankingHandler() override;
    void CreateMartialArtObjects(int32_t memoryClass) override;
    void FreeProgramObjects() override;
    void CreateGameWindows(bool restarting) override;
    void FreeGameWindows() override;
    void FreeSessionWindows() override;
    void ShowBoxThen(const ByteString& text, std::function<void()> onClose) override;
    bool PromptText(const ByteString& text, TextCallback callback) override;
    void OpenRegistrationWindow() override;
    void DropRegistrationWindow() override;
    void OpenTopUpWindow() override;
    void CloseSmallGames() override;
    bool ShowNpcTalk(const ByteString& speaker, int32_t npcId, const std::vector<ByteString>& lines) override;
    ByteString MartialArtName(int32_t artId) override;
    bool OpenLearnWindow(int32_t npcId) override;
    void HideGameSheets() override;
    void ShowImportantNotice(bool shown) override;
    void PressSystemButton(int32_t tag) override;
    std::optional<uint8_t> SysBarSlideOut() override;
    void RestoreSysBarSlide(uint8_t storedSlideOut) override;
    bool ShowNpcConversation(const std::vector<int32_t>& speakers, const std::vector<ByteString>& texts) override;
    bool ShowNpcQuestion(const ByteString& speaker, int32_t npcId, const ByteString& text, bool keepText,
                         const std::vector<ByteString>& answers, std::function<void(int32_t)> onChoice) override;
    bool ShowOrgRanking(uint16_t figureA, int64_t figureB, uint16_t figureC, const ByteString& entries,
                        TextCallback answer) override;
    bool ShowOrgRules(const ByteString& rules, TextCallback answer) override;
    bool ShowOrgInvitation(const ByteString& text, TextCallback answer) override;
    bool ShowOrgMembersOnline(const ByteString& records) override;
    bool AskOrgRank(uint8_t mode, TextCallback answer) override;
    // The command panel's state the feature windows read and write.
    bool CommandPanelNpcSwitch(int32_t which) override;
    bool MasterGreeted() override;
    void GreetMaster() override;
    uint8_t SectTab() override;
    void SetSectTab(uint8_t tab) override;
    void SetPendingListPurpose(int32_t purpose) override;
    int32_t PendingListPurpose() override;
    int32_t TalkTarget() override;
    void SetTalkTarget(int32_t id) override;
    uint8_t ServiceByte() override;
    uint8_t TakePendingGameKind() override;
    void SetPendingGameKind(uint8_t kind) override;
    void SetWhisperPartner(int32_t playerId) override;
    void BuildClassListPopup(int32_t packetClass, int32_t subCode, const ByteString& data) override;
    void CloseListPopup() override;
    bool ListPopupHasPendingItem() override;
};

// The game stage's work: the play-time notices and the pending walk step (the stage
// controller's own, which its tick runs), the address report, the helper's tick and the
// auto-reconnect option of the per-role settings; the other parts log that they are not
// built.
class RootGameStageService final : public GameStageService {
public:
    void ShowPlayTimeNotices() override;
    // The machine's local IPv4 address, through the message builder.
    void SendAddressReport() override;
    void Walk() override;
    void HelperTick() override;
    bool AutoReconnectOn() override;
    // Reads what runs (root/resume_capture.cpp) into the stage controller's resume record.
    bool CaptureResumeState(StageSession& stage) override;
    void SetAutoResume(bool on) override;
    // The name filter the chat names pass through (core/stage_text.h).
    ByteString FilterShownText(const ByteString& text) override;
    bool IsBusyWithWindow() override;
    void EndStudyForParty() override;
};

}  // namespace qc
