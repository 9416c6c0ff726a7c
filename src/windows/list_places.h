// The place memory's choices in the shared list pop-up (the ten slots of the movement
// art's list): remember the current place in a slot after a question, or ask to go to the
// place a slot remembers. Lines past 10 do nothing.
#pragma once

#include <cstdint>

namespace qc {

// The spell of places (item 58118): "1.记忆此地" asks before remembering the place in
// slot 0, "2.使用乾坤诀" asks the server for the last remembered place.
void OpenSpellOfPlaces();
void ChooseSpellOfPlaces(int32_t line);

// The movement art's list (kind 8): line 1 walks fast; lines 2 and 3 (remember a place,
// go to one), with the swift step as the light-body art, open the ten places' list with
// the places the server sent; going is refused on some maps.
void ChooseStepArtUse(int32_t line);
bool IsNoGoPlaceMap(int32_t map);

void ChoosePlaceToRemember(int32_t line);
void ConfirmPlaceToRemember(bool ok, int32_t slot);
void ChoosePlaceToGo(int32_t line);

// Whether the own character may teleport from where it stands: the general item rule with
// the scene's ban of item actions (each refusal shows its note).
bool CanTeleportFromHere();

}  // namespace qc
