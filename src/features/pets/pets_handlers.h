// Code 183, the mercenaries, Q-pets, pet bag and errands, ghost pet and poison mines: one
// handler reads the sub-code and runs the member that the table names for it (a sub-code
// without a member is ignored). The member reads the rest after the sub-code.
#pragma once

#include <cstdint>
#include <span>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

struct PetMessageMember {
    uint8_t SubCode;
    const char* Name;
    void (*Run)(ClientContext&, PayloadReader&);
};

// The members by sub-code, ascending.
std::span<const PetMessageMember> MercenaryAndPetMembers();
// The member of a sub-code, null when the table lists none.
const PetMessageMember* FindMercenaryAndPetMember(uint8_t subCode);

void RegisterPetMessageHandlers(MessageRegistry& m);

// The row of mercenary kind 1..10 (id 43000 + kind) of the hire page; null outside.
struct MercenaryKindRow;
const MercenaryKindRow* FindMercenaryKind(int kind);

// The mood state a mood value gives (0-24: 3, 25-49: 4, 50-75: 0, 76-100: 2); -1 above 100
// (the state stays).
int PetMoodState(int mood);
// The note of the Q-pet's help at work: the text of the table at (work kind, index), empty
// for a cell without one; `valid` is false outside the table (nothing is added then).
ByteString PetWorkHelpText(int kind, int index, bool& valid);

}  // namespace qc
