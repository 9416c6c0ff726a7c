// The battle's module: the battle's messages, its service (the battle-mode controller
// Jq and its display parts), what the net layer asks of a running battle, and the
// battle's keys and mouse.
#pragma once

#include <string>

#include "core/client_module.h"
#include "core/shown_fighters_link.h"
#include "core/services/battle_service.h"

namespace qc {

// The battle-mode controller (Jq) and its two display windows.
class JqBattleService final : public BattleService {
public:
    bool InBattle() override;
    void LoadSeaBattlePictures() override;
    void CreateBattle() override;
    void FreeBattle() override;
    void LoadDisplayParts(const std::string& dataRoot) override;
    void FreeDisplayParts() override;
    void OnActivated() override;
    void OnDisplayRestored() override;
    void AdvanceWithoutDrawing() override;
    void DrawMenu() override;
    TJq_Fight* FightRecord() override;
    bool RunsNpcThinking() override;
    TFightRecord* RuleRecord() override;
    void StartTimedText(uint8_t kind, int32_t seconds) override;
    bool PuppetActive() override;
    bool ActiveBattleEffect(int32_t& effectId, uint8_t& bonus) override;
    void RunFightTick() override;
    void DrawFightScreen(platform::Surface& target) override;
    void LeaveFightMode() override;
    int32_t RunningFightKind() override;
    bool MemoryNotEnough(bool note) override;
    void MarkOwnValuesChanged() override;
    int32_t WarMapNumber() override;
    int32_t LocalFighterRow() override;
    bool IsInWarSafeZone() override;
    bool HeroChosen() override;
    void ClearHeroChosen() override;
    bool IsLocalFighterReady() override;
    void SetGangEventScores(int32_t a, int32_t b, int32_t c) override;
    bool UseItemInBattle(uint16_t itemId, uint16_t word, uint8_t itemByte) override;
    void MarkSummon(uint16_t itemId) override;
    void CancelFightCommand() override;
    void RebuildCommandArtLists() override;
    int32_t GmWatchedId() override;
    void SetGmWatchedId(int32_t id) override;
    int32_t GmShownValue() override;
    int32_t PartyLifeGauge(int32_t id) override;
    bool IsOrderHolder(int32_t id) override;
    bool RestForbidden(int32_t mapId) override;
    void RunHelperCommand(uint8_t command, bool asLast, bool notify) override;
    void UseHelperArtHotkey(uint16_t key, int32_t slot) override;
    // No battle message sets the single-use flag, the four attribute-weapon effect flags
    // or the self-creation weapon kind: the client holds them cleared.
    bool SingleUseFlag() override { return false; }
    bool WeaponEffectRunning() override { return false; }
    int32_t SelfCreationWeaponKind() override { return 0; }
};

// The life gauge under a party portrait: life x 36 / (maximum life + 1) of the last
// in-use side-1 fighter with that id (records whose maximum life + 1 is not positive
// are passed over); 0 with none.
int32_t PartyLifeGaugeOf(TJq_Fight& fight, int32_t id);
// The order mark: battle kind 14, battle 1739700, and the id among the first four marks
// of the first map-mark list (the ones the battle receiver stores).
bool HoldsBattleOrder(TJq_Fight& fight, int32_t id);
// The display list rebuilt, and its present combatants that have not fallen.
std::vector<ShownFighter> ShownFightersOf(TJq_Fight& fight);

class BattleModule final : public ClientModule {
public:
    std::string_view Name() const override { return "battle"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
