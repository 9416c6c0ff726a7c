// StageSession: the share of the stage controller that the subsystems below the shell
// read and write. The stage controller (app/qo_stagectrl.h) is one; the subsystems reach
// it through CurrentSession(), never by including the shell. It holds the session state
// the message handlers share (the account, the own character's number, the stage, the
// game clock, the save and map-switch flags, the resume record of an automatic re-login)
// and the few stage operations they ask for. A session that is not the stage controller
// (a test's) answers those operations by logging that they are not built.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class StageSession {
public:
    enum Stage : uint8_t { kIntro = 0, kLogin = 1, kNewRole = 2, kGame = 3, kClose = 4 };

    StageSession() = default;
    virtual ~StageSession() = default;
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    // ---- operations the subsystems ask of the stage controller ------------------
    // Ends the program through the normal shutdown.
    virtual void QuitGame();
    // Leaves the current stage (the routed Alt+F4 and the window's close).
    virtual void LeaveStage();
    // The player leaves the game: the logout goes out and the window closes.
    virtual void LeaveGame();
    // The player trains while logged out: the training request has gone; the logout
    // follows and the game ends as LeaveGame ends it.
    virtual void LogoutForSelfTraining();
    // The walk request with its throttle; the cancel drops a pending one.
    virtual void RequestMove(int32_t x, int32_t y);
    virtual void CancelPendingMove();
    // Reports where the own avatar stands and which way it faces (an avatar that stopped).
    virtual void SendOwnPosition(int32_t x, int32_t y, uint8_t direction);
    // The chat senders of the game stage: a line on a channel, a whisper, a line to the
    // customer service, the nearby speech to `count` listeners. `links` is the chat
    // editor's item-link block (a count byte, then five bytes per link).
    virtual void SayOnChannel(uint8_t channel, const ByteString& links, const ByteString& text);
    void SayToWorld(const ByteString& links, const ByteString& text) { SayOnChannel(1, links, text); }
    void SayToImmortals(const ByteString& links, const ByteString& text) { SayOnChannel(2, links, text); }
    void SayToSect(const ByteString& links, const ByteString& text) { SayOnChannel(4, links, text); }
    void SayToOrganisation(const ByteString& links, const ByteString& text) { SayOnChannel(5, links, text); }
    void SayToParty(const ByteString& links, const ByteString& text) { SayOnChannel(6, links, text); }
    void SayToLovers(const ByteString& links, const ByteString& text) { SayOnChannel(11, links, text); }
    void SayToWishLantern(const ByteString& links, const ByteString& text) { SayOnChannel(13, links, text); }
    virtual void Whisper(int32_t playerId, const ByteString& links, const ByteString& text);
    virtual void SayToCustomerService(const ByteString& text);
    virtual void SayNearby(uint8_t count, const std::vector<int32_t>& ids, const ByteString& links,
                           const ByteString& text);
    // The command panel's requests: a list of character ids (count byte, then the ids),
    // and a new nickname.
    virtual void SendCharacterIdList(uint8_t count, const std::vector<int32_t>& ids);
    virtual void ChangeNickname(const ByteString& text);
    // The jump to a map of another map group: the target map, the two coordinates and the
    // action (or facing) byte.
    virtual void Sd_ChangeScene(int32_t map, int32_t x, int32_t y, uint8_t action);
    // The answer to the question whether the points become monthly fee.
    virtual void OnMonthFeeAnswer(bool ok);
    // New start attributes of the new-character road: kept, and shown by the new-character
    // window when it is open.
    virtual void ResetStartAttributes(const std::array<uint8_t, 7>& values);
    // The password the automatic re-login uses with the session's account, as the option
    // window's prompt gives it: already scrambled with the resume mask (ScrambleReconnectPassword),
    // an empty one kept empty. Held in memory only, never in the clear.
    virtual void SetReconnectPassword(const ByteString& scrambled);
    // Forgets the account and password of the automatic re-login.
    virtual void DropReconnectPassword();

    // ---- state -------------------------------------------------------------------
    uint8_t CurrentStage = kIntro;
    ByteString Account;
    int32_t OwnCharacterId = 0;
    uint8_t ServerSwitchPendingFlag = 0;
    uint8_t AltF4Flag = 0;
    std::array<uint8_t, 7> StartAttributes{};
    // Dropping items is ignored while the lock is set; a running match refuses it with a note.
    uint8_t ItemDropLock = 0;
    uint8_t InMatch = 0;
    // The second value of the game clock (message 51).
    int32_t ServerClockValue = 0;
    // Set by a map entry, consumed by the map-ready message: the teams are rebuilt.
    uint8_t GroupRefreshFlag = 0;
    // The server-time text of the system notice, and the save-in-progress flag.
    ByteString ServerTimeText;
    uint8_t SavingFlag = 0;
    // The picture values of the land map's elements (house, closed door and sign of each
    // plot, and the fixed places), rebuilt by the plot list and applied whenever the land
    // map is entered; empty until a plot list of a land map arrived.
    std::vector<int32_t> LandPictureTable;
    // The other side of the master-and-apprentice relation: the player of the pending
    // apprenticeship question or invitation (kept until the next one), and the traits of
    // the sect of the master being viewed (the flag says they arrived; the master's view
    // clears it when it closes).
    static constexpr int kSectTraits = 10;
    int32_t TeachingPartnerId = 0;
    ByteString TeachingPartnerName;
    uint8_t SectTraitsSet = 0;
    std::array<int16_t, kSectTraits> SectTraits{};

    // The activity to resume after an automatic re-login, consumed once by the map-ready
    // message: its kind (0 none; 1 martial-art practice, 2 to 5 work at a work spot, 6 and
    // 8 advanced-skill work, 7 the alchemy stove), the follow-up bits (1 and 2 the
    // automation modes, 4 the stove's servant, 8 the owl, 0x10 the page boy) and the
    // values the activity needs again. Filled by CaptureResumeRecord (core/resume_state.h).
    struct ResumeItem {
        uint16_t ItemId = 0;
        uint16_t Variant = 0;
        uint8_t ItemByte = 0;
        bool operator==(const ResumeItem&) const = default;
    };
    // The own character's automatic-work values, written by the parts that start
    // automatic work and copied back after the re-login.
    struct ResumeAutomation {
        uint8_t WorkKind = 0;
        uint16_t X = 0;
        uint16_t Y = 0;
        uint8_t Zone = 0;
        int32_t ZoneValue = 0;
        uint8_t UseMode = 0;
        uint16_t ToolId = 0;
        uint16_t Extra = 0;
        bool operator==(const ResumeAutomation&) const = default;
    };
    static constexpr int kResumePages = 50;
    static constexpr int kResumePlaces = 8;
    struct ResumeRecord {
        uint8_t Kind = 0;
        uint8_t FollowUpBits = 0;
        uint16_t ToolId = 0;     // the held tool, or the command panel's selection (kind 6)
        // The saved target (0 none): a work spot, or for kind 8 the item value (a skill
        // byte or a training book).
        int32_t Target = 0;
        uint8_t LevelByte = 0;   // the advanced-skill training's level (its target's low byte)
        uint8_t NoCursor = 0;    // kind 4: the work target is the own avatar
        uint8_t OwlTarget = 0;   // the advanced-skill value saved with follow-up bit 8
        uint8_t PracticeFlag = 0;  // kind 1: the practice refills its list
        uint8_t ModeByte = 0;      // the advanced skill's work mode
        uint8_t CursorTargetKind = 0;
        uint8_t RepeatMode = 0;    // the cursor's repeat-action mode
        // The advanced skill's two values: its item value and target (kinds 6 and 8), or
        // the stove's two values (kind 7).
        int32_t ItemValue = 0;
        int32_t SkillTarget = 0;
        std::array<ResumeItem, 3> RefillItems{};
        ResumeAutomation Automation{};
        std::array<std::array<ResumeItem, kResumePlaces>, kResumePages> ShortcutPages{};
    };
    ResumeRecord Resume;
    // The martial-art practice window's record, written by the window as the player uses
    // it, so that a practice resumed after a reconnection refills and presses as before:
    // the auto-refill flag, the second auto-refill flag (set when refilling is turned on),
    // the list top and the window-relative point of the press that selected the line.
    struct PracticeRecord {
        uint8_t AutoRefill = 0;
        uint8_t AutoRefill2 = 0;
        int32_t ListTop = 0;
        int32_t PressX = 0;
        int32_t PressY = 0;
    };
    PracticeRecord Practice;
};

// The session of the stage controller in use (null before the main window made it and
// after it is freed). The one who makes the stage controller sets it.
StageSession*& CurrentSession();

// The own character's accumulated online time in 75-second steps (48 an hour): the
// second value of the game clock message; 0 without a session.
int32_t OnlineCounter();
// Whether the online counter has reached `hours` hours (48 x hours steps).
bool HasOnlineHours(int32_t hours);

}  // namespace qc
