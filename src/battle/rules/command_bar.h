// The battle command bar's 34 buttons: their captions and which of them a battle offers,
// their places from a layout file the player rearranges (one per character), and the
// lists of prepared arts that the art-carrying buttons open.
//
// A layout file is a run of 8-byte records (X, Y: signed 32-bit little-endian), record n
// for button n (0..34); record 0's X names the layout's owner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qc {

class TJq_Fight;

// The fixed caption of button `n` (1..34); fight kind 15 renames buttons 2..4.
const char* CommandButtonCaption(int32_t n, uint8_t fightKind);
// The default place of button `n` (22..26, 30..34); false for a button without one.
bool DefaultButtonPlace(int32_t n, int32_t& x, int32_t& y);

// The battle's small rules that decide which buttons the bar offers.
bool IsSectArtAvailable();
bool HasUltimateArt(const TJq_Fight& f);
bool IsKillCountMap();
// Display entry i shows its face: never when fallen, always for the own character, else
// unless it is a visible fighter of mask kind 1.
bool IsFighterUnmasked(TJq_Fight& f, int32_t i);
// Buttons 30..33 (n = button - 29): whether the own weapon's move lists offer button n.
bool CanUseWeaponMove(const TJq_Fight& f, int32_t n);

// Captions and enabled buttons for the battle, then LoadButtonLayout.
void InitFightCommandButtons(TJq_Fight& f);

// The per-character layout file name ("prlfile\Btn<role id>.prl").
std::string ButtonLayoutName(int32_t roleId);
// Reads the layouts under `root` for character `ownId` (role `roleId`); writes the
// per-character file when it is missing. The first form uses the data root and the own
// character.
void LoadButtonLayout(TJq_Fight& f);
void LoadButtonLayout(TJq_Fight& f, const std::filesystem::path& root, int32_t roleId, int32_t ownId);
// Writes the per-character file anew (35 records; record 0's X is the local FighterId).
// False when it could not be written (the previous file stays whole).
bool SaveButtonLayout(TJq_Fight& f);
bool SaveButtonLayout(TJq_Fight& f, const std::filesystem::path& root, int32_t roleId);

// Rebuilds the art lists of the buttons from the own prepared arts and weapon.
void BuildCommandArtLists(TJq_Fight& f);
// Whether art `art` may not be listed in fight kind 10 for sect word `sect`.
bool IsArtBarredInKind10(const TJq_Fight& f, int32_t art, int32_t sect);
// For n = 1..8 whether bit n - 1 of `value` is set; false for any other n.
bool HasStateBit(int32_t n, uint8_t value);
// Switches continuous action off (with its note) when it is on.
void CancelContinuousAction(TJq_Fight& f);
// Whether `id` is one of the developer accounts (config/keys.ini battle_developer_ids).
bool IsBattleDeveloper(int32_t id);

}  // namespace qc

namespace qc {

// ---- the bar under the mouse ----
// Button n (1..34) is a circle of radius 24 at (X + 24, Y + 24); button 26, the sect-points
// bar, is the open rectangle of 302 x 26 from (X, Y).
bool IsOverButton(TJq_Fight& f, int32_t n, int32_t x, int32_t y);
// The first present button under (MouseX, MouseY); 0 none.
int32_t HoveredButton(TJq_Fight& f);
// Where the open list of a button at (x, y) stands from it: left by 150 near the right edge,
// up by 200 near the bottom.
void ListShiftFor(int32_t x, int32_t y, int32_t& shiftX, int32_t& shiftY);
// The last row 1..16 of the open list of PendingCommand under the mouse; 0 none.
int32_t HoveredListRow(TJq_Fight& f);
// The right press over a hovered button at the bar's first level starts dragging it.
void StartButtonDrag(TJq_Fight& f, int32_t y);

}  // namespace qc

namespace qc {

// The command is friendly: medicine (6) or an internal-force help (17 with rows 1..3).
bool IsFriendlyCommand(const TJq_Fight& f);
// Whether an area-marked cell lies under side-2 fighter `i`'s footprint.
bool FootprintInArea(TJq_Fight& f, int32_t i);
// Recomputes every fighter's UnderCursor and InTargetArea from the marks.
void UpdateTargetFlags(TJq_Fight& f);

}  // namespace qc
