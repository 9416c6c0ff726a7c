// The own character's martial-art deletion message (code 122), and the study progress
// that the study message (104, registered with the training results above the windows,
// since the learn window takes it while open) applies.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;
class Tqo_Role;

// Applies a study progress given as five decimal numbers each followed by "@" (art or
// skill id, level, experience, study points, jing); unless `quiet`, adds the study note
// to the message log. A text that is not five such numbers is a conversion error.
void ApplyStudyProgress(Tqo_Role& role, const ByteString& text, bool quiet);
// The five numbers of such a text; fewer, or one that is not a number, is a conversion error.
std::array<int64_t, 5> SplitStudyText(const ByteString& text);

void RegisterStudyHandlers(MessageRegistry& m);

// Run by code 122 before its note: the skill-deletion window (when one exists) returns to
// its life-skill page. Installed by the window's owner; empty does nothing.
std::function<void()>& OnSkillsDeleted();

}  // namespace qc
