// The own character's martial-art study and deletion messages (codes 104 and 122), and
// the study progress they apply: registered by the martial arts' module, since a study
// note names the art from the arts' catalogue.
#pragma once

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;
class Tqo_Role;

// Applies a study progress given as five decimal numbers each followed by "@" (art or
// skill id, level, experience, study points, jing); unless `quiet`, adds the study note
// to the message log. A text that is not five such numbers is a conversion error.
void ApplyStudyProgress(Tqo_Role& role, const ByteString& text, bool quiet);

void RegisterStudyHandlers(MessageRegistry& m);

}  // namespace qc
