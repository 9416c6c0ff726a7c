// The battle's keys and mouse: while the scene shows a battle and the battle record
// exists, the menu handler's routers hand their events here. The hooks keep the Ctrl
// and arrow-key state of the battle record, turn Ctrl + letter into a battle command,
// pick martial arts with Ctrl / Alt + F1..F12, let game masters filter the overlays by a
// fighter id, and pass mouse input on to the battle rules. Keys are Windows virtual-key
// codes.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bytestring.h"

namespace qc {

class TJq;
class TJq_Fight;

// What the keys need of the battle rules and the skills window, which are built
// elsewhere. Every operation's default answers the
// neutral value (nothing allowed, no art, nothing done); the composition root installs
// the rules that exist.
class FightInputRules {
public:
    virtual ~FightInputRules() = default;
    // Carries out the chosen command for the local fighter (the command bar's number is
    // in CommandState).
    virtual void RunCommand(TJq_Fight& f);
    // Clears the range marks of the grid.
    virtual void ClearRangeMarks(TJq_Fight& f);
    // Whether the battle rules allow command 30..33 now.
    virtual bool AllowsSectCommand(TJq_Fight& f, uint8_t command);
    // Whether the own character has a special art (ids 5500..5529).
    virtual bool HasSpecialArt();
    // The weapon class of the own weapon (0..6 or 11); none: -1.
    virtual int32_t WeaponClass();
    // The art in the skills window's hot-key slot (0..11) of a weapon class; 0 none.
    virtual int32_t HotkeyArt(int32_t weaponClass, int32_t slot);
    // The special art bound to a slot for the weapon in hand: 0 none, -1 the weapon does
    // not fit, else the art id.
    virtual int32_t BoundSpecialArt(int32_t slot);
    // The name of an art.
    virtual ByteString ArtName(int32_t art);
    // Sends the pending battle message (PendingFightMessage, PendingCheck, PendingForced).
    virtual void SendPendingMessage(TJq_Fight& f);
    // The check value of a pending message from the seed, the own avatar's id and the
    // code; none: the value stays as it is.
    virtual std::optional<uint16_t> PendingCheck(int32_t seed, int32_t ownId, uint16_t code);
    // A press, release and move on the battle field.
    virtual void Click(TJq_Fight& f, int32_t x, int32_t y, int32_t button);
    virtual void Release(TJq_Fight& f, int32_t x, int32_t y, int32_t button);
    virtual void Move(TJq_Fight& f, int32_t x, int32_t y);
    // The war screen's key handler (fight kind 19).
    virtual void WarScreenKey(uint16_t key);
    // The mercenary window's battle pick-list: whether it exists, and showing it.
    virtual bool MercenaryPickList();
    virtual void ShowMercenaries();
};
// The rules of this run (never null: the not-built form until the program installs its own).
FightInputRules*& InputRules();

// The command-bar command a letter key chooses (0 none).
uint8_t FightCommandOfKey(uint16_t key);

void FightKeyDown(TJq& jq, uint16_t key, bool shiftA);
void FightKeyUp(TJq& jq, uint16_t key);
void HandleFightHotkey(TJq& jq, uint16_t key);
void HandleFightTargetIdKey(TJq& jq, uint16_t key);
void FightMouseDown(TJq& jq, int32_t x, int32_t y, int32_t button);
void FightMouseUp(TJq& jq, int32_t x, int32_t y, int32_t button);
void FightMouseMove(TJq& jq, int32_t x, int32_t y);
void FightDblClick(TJq& jq);
// Ctrl + F1..F12.
void UseWugonHotkey(TJq& jq, uint16_t key);
// Alt + F1..F12 (slot kind 0) and the auto-play helper (slot kinds 1..3).
void UseFightArtHotkey(TJq& jq, uint16_t key, int32_t slotKind);
// The target-id prompt's answer: a first character that is no digit is dropped, the
// rest becomes the filter; text that is no number keeps the filter at 1 and logs.
void ApplyFightTargetIdText(TJq_Fight& f, const ByteString& text);

// Pushes the battle's input layer (the top one): while a battle runs in scene mode 2 the
// menu handler's key and mouse events reach the hooks above before any other layer.
void InstallFightInput();

}  // namespace qc
