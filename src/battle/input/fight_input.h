// The battle's keys and mouse: while the scene shows a battle and the battle record
// exists, the menu handler's routers hand their events here. The hooks keep the Ctrl
// and arrow-key state of the battle record, turn Ctrl + letter into a battle command,
// pick martial arts with Ctrl / Alt + F1..F12, let game masters filter the overlays by a
// fighter id, and pass mouse input on to the battle rules. Keys are Windows virtual-key
// codes.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"

namespace qc {

class TJq;
class TJq_Fight;

// What the keys need of the battle rules and the skills window, which are built
// elsewhere. Every entry is optional: an empty one logs that it is not built and answers
// the neutral value (nothing allowed, no art).
struct FightInputRules {
    // Carries out the chosen command for the local fighter (the command bar's number is
    // in CommandState).
    std::function<void(TJq_Fight& f)> runCommand;
    // Clears the range marks of the grid.
    std::function<void(TJq_Fight& f)> clearRangeMarks;
    // Whether the battle rules allow command 30..33 now.
    std::function<bool(TJq_Fight& f, uint8_t command)> allowsSectCommand;
    // Whether the own character has a special art (ids 5500..5529).
    std::function<bool()> hasSpecialArt;
    // The weapon class of the own weapon (0..6 or 11).
    std::function<int32_t()> weaponClass;
    // The art in the skills window's hot-key slot (0..11) of a weapon class; 0 none.
    std::function<int32_t(int32_t weaponClass, int32_t slot)> hotkeyArt;
    // The special art bound to a slot for the weapon in hand: 0 none, -1 the weapon does
    // not fit, else the art id.
    std::function<int32_t(int32_t slot)> boundSpecialArt;
    // The name of an art.
    std::function<ByteString(int32_t art)> artName;
    // Sends the pending battle message (PendingFightMessage, PendingCheck, PendingForced).
    std::function<void(TJq_Fight& f)> sendPendingMessage;
    // The check value of a pending message from the seed, the own avatar's id and the code.
    std::function<uint16_t(int32_t seed, int32_t ownId, uint16_t code)> pendingCheck;
    // A press, release and move on the battle field.
    std::function<void(TJq_Fight& f, int32_t x, int32_t y, int32_t button)> click;
    std::function<void(TJq_Fight& f, int32_t x, int32_t y, int32_t button)> release;
    std::function<void(TJq_Fight& f, int32_t x, int32_t y)> move;
    // The war screen's key handler (fight kind 19).
    std::function<void(uint16_t key)> warScreenKey;
    // The mercenary window's battle pick-list: whether it exists, and showing it.
    std::function<bool()> mercenaryPickList;
    std::function<void()> showMercenaries;
};
extern FightInputRules InputRules;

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

// Routes the menu handler's key and mouse events to the hooks above while a battle runs
// in scene mode 2 (the entries of the routing world, chained with those installed
// before).
void InstallFightInput();

}  // namespace qc
