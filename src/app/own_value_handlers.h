// The stage controller's thin handlers of the own character's values (codes 123, 114 and
// 118): each record goes to the own-character service.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterOwnValueHandlers(MessageRegistry& messages);

}  // namespace qc
