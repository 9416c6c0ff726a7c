// Procedures of the command panel that other parts call: the answer of the auction
// look-up prompt with its name look-up and history file; the two battle starts (a
// captured sect enemy, a jail guard), the answers of the art-recording and self-challenge
// questions, and the small tests of the panel (requirements of a self-created art,
// weapon-skill kind, the wedding card).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// The longest history line kept, in bytes (a double-byte character is never split).
constexpr size_t kLookUpLineBytes = 30;

// The look-up prompt's answer: "0" (blanks around it allowed) ends the watch; a known,
// tradable item name starts it and goes to the top of the history.
void ItemLookUpAnswer(bool confirmed, const ByteString& text);
// The first item record whose name equals `text` byte for byte; -1 for none.
int32_t FindItemIndexByName(const ByteString& text);
// The history lines, newest first, each cut to kLookUpLineBytes.
std::vector<ByteString> ReadItemLookUps();
// Puts `name` on top of the history unless it is listed already (letter case ignored).
void SaveItemLookUp(const ByteString& name);

// The server accepted the capture of the sect enemy that the panel remembered: the fight
// against it starts when it can be reached.
void AttackSectEnemy();
// The jail break is allowed: the fight against the guard (`guardId`, its value word `value`
// of the element under the mouse) starts; an id below 10,000 is no guard.
void AttackJailGuard(int32_t guardId, uint16_t value);
// The same for the NPC under the mouse (its id and number); anything else starts nothing.
void AttackJailGuard();
// The answer of the art-recording question: confirmed sends the record request.
void RecordArtAnswer(bool confirmed);
// The answer of the self-challenge question with the chosen art selection.
void SelfChallengeAnswer(bool confirmed, int32_t number);
// The self-created-art kind the self-challenge keeps for its art selection (0 for others).
uint8_t SelfCreatedArtKindOf(int32_t number);
// The first unmet requirement of set 1-3 of the self-created arts: code 1-6 (combat
// experience, basic inner skill, fame, martial experience, comprehension, learn points)
// with the own value (codes 1, 3, 4) or the set (codes 2, 5, 6); code 0 with the set when
// all are met. Another set is a range error.
struct OwnArtCheck {
    int code = 0;
    int64_t value = 0;
};
OwnArtCheck CheckOwnArtRequirements(int set);
// The note of a requirement code 1-6.
const char* OwnArtRequirementText(int code);
// The weapon-skill kind of an item: 11-15 for the weapon kinds 1-5, 0 otherwise.
int GetWeaponSkillKind(uint16_t itemId);
// Whether bag 3 holds the wedding invitation (40386).
bool CarriesWeddingCard();

}  // namespace qc
