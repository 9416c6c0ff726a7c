// Code 184's updates of the own character and of what the player sees (the sub-codes that
// are not the table games'): martial-art records and practice, item values, the waist
// pack, the medicine box, the storage bag, the quick point-spend state, pill expiry and
// cursor refusals.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterRecordHandlers(MessageRegistry& m);

}  // namespace qc
