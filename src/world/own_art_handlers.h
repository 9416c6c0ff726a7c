// The own character's martial-art list and slots, the strength assessment of a target,
// the death penalties and leaving a sect (server messages 170, 110, 117, 138
// and 124).
#pragma once

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterOwnArtHandlers(MessageRegistry& registry);

// The name of the target the own character last evaluated (the evaluate command's pick
// writes it); the assessment names it.
ByteString& EvaluatedTargetName();

}  // namespace qc
