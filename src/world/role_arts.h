// The own character's learned martial arts and advanced skills: the changes the server
// reports one art at a time, the level tests of items, commands and map events, the
// scaling when the character leaves a sect, and the sect rules on which placed arts a
// battle allows.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// Level and experience 0 forget the art; a new art is kept while fewer than 50 are learned.
void SetMartialArt(Tqo_Role& role, uint16_t artId, uint16_t level, int32_t experience);
// The art leaves the list (the later ones move up) and its placed slots; equipment that
// asked for it comes off.
void RemoveMartialArt(Tqo_Role& role, uint16_t artId);
// Changes level and experience (never below 0), appending the art when it is new.
void AddMartialArtProgress(Tqo_Role& role, uint16_t artId, int32_t levelChange, int32_t experienceChange);
// Stores level and experience of a learned art; an unknown art is not added.
void SetMartialArtProgress(Tqo_Role& role, uint16_t artId, uint16_t level, int32_t experience);
// Mode 1 missing or below, 2 at least, 3 at least and at most 200; other modes false.
bool HasMartialArtLevel(const Tqo_Role& role, uint16_t artId, uint16_t level, int mode);
bool HasMartialArt(const Tqo_Role& role, uint16_t artId);
// Self-created arts carry ids of five digits and more.
bool HasSelfCreatedArt(const Tqo_Role& role);
int32_t CountHighMartialArts(const Tqo_Role& role, uint16_t minLevel);
// Leaving a sect: skills and arts keep a/b of their level and start their experience
// anew; gun arts, sect-only arts and arts that fall to level 0 are forgotten.
void ScaleMartialArts(Tqo_Role& role, uint8_t numerator, uint8_t denominator);
// On entering a battle the server is asked to clear the placed arts of other sects that
// the own sect may not use there.
void ClearForeignArtKeys(const Tqo_Role& role);
bool CanUseMartialArt(const Tqo_Role& role, uint16_t artId);
bool IsSectOnlyArt(uint16_t artId);
int32_t CountAdvancedSkills(const Tqo_Role& role);
// Clears the place of that category and slot ("删除成功"), then moves the places in use
// to the front in their order.
void DeleteAdvancedSkill(Tqo_Role& role, uint8_t category, uint8_t slot);

}  // namespace qc
