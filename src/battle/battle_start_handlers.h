// Code 209 takes the client from the map into a battle; code 169 opens the tournament
// sign-up or passes contest messages on. The steps that reach other subsystems go through
// BattleStartWork, so that their order is one place and a test can record it.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class MessageRegistry;

struct BattleStartFields {
    uint16_t kind = 0;
    int32_t a = 0;
    uint8_t f = 0, b7 = 0, b8 = 0, t = 0, b10 = 0, b11 = 0;
    int32_t q = 0, r = 0;
    uint16_t w = 0, x = 0;
};

class BattleStartWork {
public:
    virtual ~BattleStartWork() = default;
    virtual void StopWorkForFight();
    virtual void ClearOwnBattleBlock();
    virtual void RestorePendingCursorItem();  // when the cursor is number 47
    virtual void StopOwnWalkUnlessFollower();
    virtual void StoreKindAndType(uint16_t kind, uint8_t type);
    // The own character's war-scene flag that this message sets, unless the kept one is set.
    virtual bool WarSceneFlagKept();
    virtual void SetWarSceneFlag(bool on);
    virtual void ClearControlBarSlots(int32_t q);  // type 14
    virtual void ShowWarScreen();                  // type 19
    virtual void StartBattleWeather();
    virtual void ShowShipBattleCursor();           // type 8
    virtual void CloseWindowsForFight();
    virtual void EndCoupleAction();                // while the cursor shows one
    virtual void ShipLeavesAnchor();               // type 8
    virtual void CloseArtWindows();                // type other than 9
    virtual void EnterFightMode();
    // The fight built from the message: `player` selects the second way (W not 0).
    virtual void StartFight(bool player, const int64_t (&values)[11]);
    virtual void MarkBattleStarted();
    virtual void ShowMovingPicture();              // type 14, Q 645600
};

BattleStartWork& BattleWork();
void SetBattleWork(BattleStartWork* work);

// True when type `t` with value `q` is a war scene (the war-scene flag is set).
bool BattleSetsWarSceneFlag(uint8_t t, int32_t q);
void HandleBattleStart(PayloadReader& r);  // 209
void HandleRaceSignUp(PayloadReader& r);   // 169

void RegisterBattleStartHandlers(MessageRegistry& registry);

}  // namespace qc
