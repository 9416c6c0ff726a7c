// The local fighter's commands: when it is ready (its action gauge), when the command
// entry opens for it, whether a chosen command may run now, carrying the command out, and
// the battle field's press, move and release that aim it or move the fighter. A command
// chosen by a hot key arrives here with its command-bar number in Command.CommandState.
//
// Whether the command entry is open is Command.CommandEntryState: it opens for a ready
// local fighter with no command pending (ReopenBarWhenReady), and closes when a command
// runs. The command bar's buttons, lists and their arts are not built: commands that need
// an art list are refused by the check as an empty list would be, and the other parts of
// the rules that are not built log so once.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// The local fighter's gauge is full.
bool IsLocalFighterReady(const TJq_Fight& f);
// Fills the local fighter's action gauge from its timer and speed (nothing while the link
// is down or a story text shows). An acting fighter stays below ready.
void FillLocalActionGauge(TJq_Fight& f, bool online, bool storyShowing);
// The per-tick opening of the command entry: a ready local fighter with no command pending
// and not watching gets the entry (CommandEntryState 1, Ctrl state cleared).
void RefreshCommandEntry(TJq_Fight& f, bool storyShowing);
// After the local fighter acted: empties the gauge (remember) and drops the pending command.
void EndLocalTurn(TJq_Fight& f, bool remember);
// After a gun's shot that needs the reload shown: drops the pending command, rebuilds the
// command art lists and marks the move, range and area cells again.
void ShowGunReloadRanges(TJq_Fight& f);

// The view's first steps once the local fighter stands (centre on it, then its reachable
// cells), and a spectator's view of the war kinds following it for the first 3 s.
void FollowLocalFighterWithView(TJq_Fight& f);
// The switch of a confused, ready local fighter to camp 3 and automatic play.
void TurnConfusedLocalFighter(TJq_Fight& f);

// Whether Command.PendingCommand may run now; a refusal adds its note (if any).
bool CheckFightCommand(TJq_Fight& f);

// The hidden weapon that art `art` throws, from the own character's bags.
struct HiddenWeaponChoice {
    int32_t result = 2;  // 0 found; 1 an art with its own weapon found none; 2 none fits
    uint16_t itemId = 0, word = 0;
    uint8_t itemByte = 0, count = 0;
};
HiddenWeaponChoice FindHiddenWeaponFor(int32_t art);
// The supply test of the hidden-weapon command: on success the chosen weapon goes into
// the local fighter's use-item fields.
bool CheckHiddenWeapon(TJq_Fight& f, int32_t art);
// Carries out the command in Command.CommandState for the local fighter. `notify` only
// decides whether the death-arena note of the rest command shows.
void RunFightCommand(TJq_Fight& f, bool notify);
// Drops the command in work and its marks; the entry opens again when the fighter is ready.
void CancelFightCommand(TJq_Fight& f);
// Returns the medicines and poisons reserved for an item action to where they were taken
// from, clears the use-item fields and drops a pending command; only while the local
// fighter stands ready and no story text shows.
void GiveBackActionItems(TJq_Fight& f);

// The battle field's mouse: a press (button 0 left, 1 right), a move and a release.
void HandleFightClick(TJq_Fight& f, int32_t x, int32_t y, int32_t button);
void HandleFightMouseMove(TJq_Fight& f, int32_t x, int32_t y);
void HandleFightMouseUp(TJq_Fight& f);
// The left press on the field: launches the prepared command at the selected cell or
// moves the local fighter there.
void ActOnSelectedCell(TJq_Fight& f);
// Moves the local fighter to (row, column) and reports it (battle command 211).
void OrderLocalMove(TJq_Fight& f, int32_t row, int32_t column);
// Sends the pending battle message: its code (Command.PendingFightMessage) and its 16-bit
// check value. A forced one goes at once (and is forced once); any other only once more
// than 5,000 ms of the battle timer have passed since the last send.
void SendPendingFightCommand(TJq_Fight& f);

// For a pending move (1) or long move (18): computes and marks the cells to go to.
void MarkMoveCells(TJq_Fight& f);
// Runs the entry Command.HoverRow of the open list of PendingCommand.
void RunFightListEntry(TJq_Fight& f);
// Run the art command (button 3), respectively the ultimate command (27), at once.
void TriggerArtCommand(TJq_Fight& f);
void TriggerUltimateCommand(TJq_Fight& f);

}  // namespace qc
