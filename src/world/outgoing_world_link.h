// What the outgoing messages read and change of the rest of the client (the own avatar,
// the map, the message log, the stage's pending walk, the battle, the scene, the own
// character's points, the friends list and the players in view), reached through the
// client context. What belongs to subsystems not built yet answers neutrally and logs
// that it is not built.
#pragma once

#include "base/links.h"
#include "core/stage_session.h"
#include "core/hq_toggle_flag.h"
#include "core/server_stored_values.h"
#include "net/out_message.h"
#include "ui/menu_handler.h"

namespace qc {

class ContextOutgoingWorld : public OutgoingWorld {
public:
    bool OwnAvatarPosition(int32_t& x, int32_t& y) override;
    int32_t OwnMapNumber() override;
    void AddNote(const ByteString& text) override;
    void AddSystemChatLine(const ByteString& text) override;
    void CancelPendingMove() override;
    void FinishMapEffect() override;
    bool InBattle() override;
    int32_t SceneMode() override;
    int64_t RemainingPoints() override;
    void CatchManCounters(int64_t& first, int64_t& second) override;
    int32_t PendingTeleportSlot() override;
    void ClearPendingTeleportSlot() override;
    void SetWorkSkillFromTool(int64_t itemId) override;
    std::vector<ByteString> MarkedFriendNames() override;
    int64_t PlayerIdByName(const ByteString& name) override;
    bool TileBlocked(int32_t column, int32_t row) override;
    int32_t TakeTileAllowance() override;
    // A gun art's choice names the kind whose slot the gun occupies.
    int32_t SpecialWugonKind(int32_t kind, int32_t martialArt) override;
    // The own character's money lock, as the subsystem that keeps the lock byte answers.
    bool MoneyLocked() override;
    // The own character's race on the race map (track, next checkpoint, running).
    int32_t RaceCourse() override;
    int32_t RaceNextPoint() override;
    void SetRaceNextPoint(int32_t point) override;
    bool RaceRunning() override;
    void SetRaceRunning(bool running) override;
    // The game-master messages: the command window's typed name, and the menu handler's
    // record of the last function for its replay key.
    ByteString GmWindowText() override;
    void RecordGmFunction(const GmFunctionFields& fields) override;
    // The command panel's stored item byte, the learning and practice windows' answers are
    // the windows': their subsystem installs a world that gives them.
    // Not built yet.
    bool HeadquartersToggleFlag() override { return HqToggleFlag() != 0; }
    // The sea headquarters is closed to entry while its siege runs.
    bool SiegeClosed() override { return StoredValues().SiegeRunning; }
    void LogoutForSelfTraining() override {
        if (CurrentSession() != nullptr) CurrentSession()->LogoutForSelfTraining();
    }
    // The headquarters scene number and seconds a game master gave the End key: the
    // marker request (Home) sends them.
    int32_t MenuFunctionNumber() override { return MenuHandler() != nullptr ? MenuHandler()->GmSceneNumber : 0; }
    void SetMenuFunctionNumber(int32_t number) override {
        if (MenuHandler() != nullptr) MenuHandler()->GmSceneNumber = number;
    }
    int32_t MenuValue() override { return MenuHandler() != nullptr ? MenuHandler()->GmSeconds : 0; }
    // The marker request puts a game master on a headquarters map of its choosing: the
    // scene's headquarters owner check stops. Nothing reads the battle controller's stored
    // value of a rank-title kind: it is not kept.
    void SetSceneRequestFlag() override;
    void ClearBattleStoredValue(int32_t) override {}
    // The pet backpack window keeps the put and take texts it sends (the pet bag's replies
    // undo them); nothing reads the errand text of 151/30 back, so nothing is kept here.
    void StorePetText(int32_t, const ByteString&) override {}
};

// Whether the own character's money is locked, as the subsystem that keeps the bank-lock
// byte answers (it installs its links); the defaults lock nothing.
class MoneyLockLinks {
public:
    virtual ~MoneyLockLinks() = default;
    virtual bool MoneyLocked() {
        return false;
    }
};
LinksSlot<MoneyLockLinks>& MoneyLockSlot();

// Installs one ContextOutgoingWorld for the outgoing messages (idempotent).
void InstallOutgoingWorld();

}  // namespace qc
