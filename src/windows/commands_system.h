// The system and service commands of the command panel's sixth tab (8000-8099): sect
// leaving, nickname, auction, role deletion, safe trade, pick-up rights, help, top-up,
// remaining points, the lists (tips, light-shadow, pill timers) and the switches; with the
// answer procedures other subsystems attach to their questions.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class CommandFamilies;
class ClientContext;
class TMav_Form;

void RegisterSystemCommands(CommandFamilies& families);

// A name without blanks: not empty, every single-byte character above 32 (a byte with
// the top bit set starts a two-byte character, whose second byte is not tested).
bool CommandNameWithoutBlanks(const ByteString& text);

// The nickname prompt's answer: a forbidden word or a blank gives "不正确的新外号";
// otherwise the change is sent.
void NicknameAnswer(ClientContext& context, bool ok, const ByteString& text);
// The pick-up rights prompt's answer: the player's id, 0 for the own name.
void PickupRightsAnswer(ClientContext& context, bool ok, const ByteString& name);

// A pill or effect line of the timer list: a name over 20 bytes adds nothing; one shorter
// than 15 bytes is padded with blanks to 16; then the remaining time in full.
void AddPillTimerLine(const ByteString& name, int64_t remainingMs, std::vector<ByteString>& lines);
// The running pill timers' lines (煞气不减丹, 练功丹, 内力不减丹), each by its own start
// and duration; `nowDays` is the date-time now in days.
std::vector<ByteString> PillTimerLines(double nowDays);

// The 8020 switch: the new Chinese display type and the chat line that tells it.
int32_t SwitchedChineseType(int32_t current, ByteString& line);

}  // namespace qc
