// The windows and objects of the higher layers (windows, features, games, handlers,
// martial arts) that the main window and the stage controller create, show and free.
// The composition root installs the real service; the window framework and the stage
// controller never include those layers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "base/diag.h"

namespace qc {

class WindowsService {
public:
    using TextCallback = std::function<void(bool answered, const ByteString& text)>;

    virtual ~WindowsService() = default;

    // ---- the user-interface core's windows (after the menu handler, before the stage
    // controller; freed before the menu handler) ----
    virtual void CreateCoreWindows() = 0;
    virtual void FreeCoreWindows() = 0;

    // ---- objects the main window creates at start and frees at the end ----
    // The ranking and union handler (start-up step 24).
    virtual void CreateRankingHandler() = 0;
    // The martial-art manager and the martial-art picture cache with the budget of the
    // memory class (first display initialisation).
    virtual void CreateMartialArtObjects(int32_t memoryClass) = 0;
    virtual void FreeProgramObjects() = 0;

    // ---- the game stage ----
    // The windows of the game stage (`restarting`: a re-login after a lost connection,
    // which keeps the once-per-run windows).
    virtual void CreateGameWindows(bool restarting) = 0;
    virtual void FreeGameWindows() = 0;
    // Everything of a session that outlives the stages (freed with the stage controller).
    virtual void FreeSessionWindows() = 0;

    // ---- boxes and prompts ----
    // The message box with `text`; `onClose` (may be empty) runs when it is closed.
    virtual void ShowBoxThen(const ByteString& text, std::function<void()> onClose) = 0;
    // The main text prompt; false when there is none.
    virtual bool PromptText(const ByteString& text, TextCallback callback) = 0;

    // ---- account windows ----
    virtual void OpenRegistrationWindow() = 0;
    virtual void DropRegistrationWindow() = 0;
    virtual void OpenTopUpWindow() = 0;
    // Ends a small game that is open (a lost connection or a session end).
    virtual void CloseSmallGames() = 0;

    // ---- the command panel's master greeting ----
    // Whether the greeting of the own character's master already ran (it runs once).
    virtual bool MasterGreeted() {
        return true;
    }
    // The own avatar greets its master and the panel's greeting flag is set.
    virtual void GreetMaster() {}
    // ---- the NPC dialogue box of the map events ----
    // Shows `lines` as pages of `speaker` (the NPC `npcId`, -1 for none); the box's close
    // finishes the waiting map-event effect. False when there is no box (the caller then
    // finishes the effect itself).
    virtual bool ShowNpcTalk(const ByteString& speaker, int32_t npcId, const std::vector<ByteString>& lines) {
        return false;
    }
    // A question with answer lines; `keepText` keeps the text the box shows. `onChoice`
    // gets the chosen answer's number before the box closes.
    virtual bool ShowNpcQuestion(const ByteString& speaker, int32_t npcId, const ByteString& text, bool keepText,
                                 const std::vector<ByteString>& answers, std::function<void(int32_t)> onChoice) {
        return false;
    }
    // Lines of several speakers (NPC ids, 0 for none; an empty text is skipped while
    // paging); the box's close finishes the waiting effect.
    virtual bool ShowNpcConversation(const std::vector<int32_t>& speakers, const std::vector<ByteString>& texts) {
        (void)speakers, (void)texts;
        return false;
    }
    // Hides the character and merchant sheets, the command panel, the system menu and the
    // inventory (entering a war-mode map).
    virtual void HideGameSheets() {}
    // Queues the important-notice window for showing or for hiding (a war map hides it).
    virtual void ShowImportantNotice(bool shown) {
        (void)shown;
    }
    // ---- the system-button bar ----
    // A left press of bar button `tag` (battle commands 12-15 press buttons 2, 0, 4, 1).
    virtual void PressSystemButton(int32_t tag) {
        (void)tag;
    }
    // The first bar button's slide-out flag; nullopt while there is no bar.
    virtual std::optional<uint8_t> SysBarSlideOut() { return std::nullopt; }
    // The per-role settings' stored slide-out flag: every button takes its inverse and
    // the bar is toggled, so it slides into the stored state. Nothing without a bar.
    virtual void RestoreSysBarSlide(uint8_t storedSlideOut) { (void)storedSlideOut; }
    // The name of a martial art (the martial-art manager's table).
    virtual ByteString MartialArtName(int32_t artId) {
        return ByteString(std::to_string(artId));
    }
    // The learn-martial-arts window for the teaching NPC; false when it is open already
    // or cannot be made.
    virtual bool OpenLearnWindow(int32_t npcId) {
        (void)npcId;
        return false;
    }
    // ---- the command panel's state read and written by the feature windows ----
    // Its NPC switches 1-6 that the contest messages set; off until the panel reports them.
    virtual bool CommandPanelNpcSwitch(int32_t which) {
        (void)which;
        return false;
    }
    // Its current talk target (an NPC or character id; 58204 the travelling merchant).
    virtual int32_t TalkTarget() {
        return 0;
    }
    virtual void SetTalkTarget(int32_t id) {
        (void)id;
    }
    // Its current service byte.
    virtual uint8_t ServiceByte() {
        return 0;
    }
    // The remembered sect tab (1..3).
    virtual uint8_t SectTab() {
        return 1;
    }
    virtual void SetSectTab(uint8_t tab) {
        (void)tab;
    }
    // The purpose of the member list the server sends next (1, 2, 3, 4, 111, 112).
    virtual void SetPendingListPurpose(int32_t purpose) {
        (void)purpose;
    }
    // The purpose last set with SetPendingListPurpose (0 none).
    virtual int32_t PendingListPurpose() {
        return 0;
    }
    // The game kind chosen in the table-game chooser (0 none); reading takes it.
    virtual uint8_t TakePendingGameKind() {
        return 0;
    }
    // The chooser's choice (0 none), kept for the lobby's next opening.
    virtual void SetPendingGameKind(uint8_t kind) {
        (void)kind;
    }
    // Makes a known player the private-chat partner (the control bar's, or the window
    // that takes the partner in its place); an unknown id does nothing.
    virtual void SetWhisperPartner(int32_t playerId) {
        (void)playerId;
    }
    // The prison maps.
    virtual bool IsPrisonMap(int32_t mapId) {
        static constexpr int32_t kPrisons[] = {98,   1206, 1802, 2106, 2206, 2446, 2505, 3102, 3207,
                                               3406, 3504, 4103, 4306, 4385, 4505, 5102, 5202};
        for (int32_t m : kPrisons)
            if (m == mapId) return true;
        return false;
    }
    // ---- the organisation windows ----
    // Each opens once: false (the message dropped) while its window is open or there is
    // none. The answers come as (ok, text) as the window gives them.
    // The officer view: the three figures and the officer entries.
    virtual bool ShowOrgRanking(uint16_t figureA, int64_t figureB, uint16_t figureC, const ByteString& entries,
                                TextCallback answer) {
        (void)figureA, (void)figureB, (void)figureC, (void)entries, (void)answer;
        return false;
    }
    // The rules window with the rules text.
    virtual bool ShowOrgRules(const ByteString& rules, TextCallback answer) {
        (void)rules, (void)answer;
        return false;
    }
    // The invitation: the inviter's name, "@#@", the organisation record.
    virtual bool ShowOrgInvitation(const ByteString& text, TextCallback answer) {
        (void)text, (void)answer;
        return false;
    }
    // The online-member list with the server's member records.
    virtual bool ShowOrgMembersOnline(const ByteString& records) {
        (void)records;
        return false;
    }
    // A new rank dialog: mode 1 asks a name and a title, mode 2 a name and a rank.
    virtual bool AskOrgRank(uint8_t mode, TextCallback answer) {
        (void)mode, (void)answer;
        return false;
    }
    // Fills and shows the shared list pop-up by packet class and sub-code.
    virtual void BuildClassListPopup(int32_t packetClass, int32_t subCode, const ByteString& data) {
        (void)packetClass, (void)subCode, (void)data;
    }
    // Closes the shared list pop-up when it is shown (calling none of its procedures).
    virtual void CloseListPopup() {}
    // Whether the shared list pop-up holds a pending item (one it waits to exchange).
    virtual bool ListPopupHasPendingItem() {
        return false;
    }
};

class NullWindowsService final : public WindowsService {
public:
    void CreateCoreWindows() override {}
    void FreeCoreWindows() override {}
    void CreateRankingHandler() override {}
    void CreateMartialArtObjects(int32_t) override {}
    void FreeProgramObjects() override {}
    void CreateGameWindows(bool) override {}
    void FreeGameWindows() override {}
    void FreeSessionWindows() override {}
    // Without a box there is nothing to wait for: the text goes to the log and the close
    // action follows at once.
    void ShowBoxThen(const ByteString& text, std::function<void()> onClose) override {
        LogWarning("message box without a window: " + text);
        if (onClose) onClose();
    }
    bool PromptText(const ByteString&, TextCallback) override {
        return false;
    }
    void OpenRegistrationWindow() override {}
    void DropRegistrationWindow() override {}
    void OpenTopUpWindow() override {}
    void CloseSmallGames() override {}
};

}  // namespace qc
