// The stage controller's answers to the name prompts and questions its handlers open
// (renaming, a new sect's name, a child's name, boarding a ship, a combined skill,
// supporting a new sect), the test of a typed name, and the sea entry points.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ClientContext;

// A typed name the game accepts (ship names, children's names and the like): not empty,
// no blank or control character, not "系统", every character one the font shows, no
// word of the word filter.
bool IsAcceptableName(const ByteString& text);
// Not empty and without a blank or a control character.
bool IsNameWithoutBlanks(const ByteString& text);

// The child whose name the child prompt asks for.
uint16_t& ChildAwaitingName();

void OnRenamePromptAnswer(ClientContext& context, bool ok, const ByteString& text);
void OnSectNamePromptAnswer(ClientContext& context, bool ok, const ByteString& text);
void OnChildNamePromptAnswer(ClientContext& context, bool ok, const ByteString& text);
void OnBoardShipAnswer(bool ok, int32_t inviterId);
void OnComboSkillAnswer(ClientContext& context, bool ok, int32_t inviterId);
void OnSectSupportAnswer(bool ok, int32_t founderId);

// The 32 sects every server has; a new sect may not take one of their names.
bool IsBuiltInSectName(const ByteString& name);

struct SeaEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t seaMap = 0;
};
// Where sailing out of a harbour map puts the ship; false (and `entry` unchanged) for a
// map with no harbour.
bool SeaEntryPoint(int32_t mapId, SeaEntry& entry);

}  // namespace qc
