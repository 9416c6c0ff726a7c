// Code 185, sub-codes 12 to 30: the master-and-apprentice relation and the teaching of
// martial arts between master and apprentice. The teaching lists, the introduction, the
// learning conditions and the own-art powers that these messages fill are the catalogue's
// teaching state (KFTeach), which the teaching windows read; what is kept here is the
// command panel's modes and the partner of the relation.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

struct MasterApprenticeState {
    static constexpr int kTraits = 10;

    // The command panel's modes that decide what a teachable-art list is for.
    bool LearnFromMaster = false, MasterQuery = false, Invitation = false;

    // The master and the apprentice table are the own character's (OwnCompanions).
    int32_t NpcMasterIndex = 0;

    int32_t PartnerId = 0;
    ByteString PartnerName;
    uint8_t TraitsSet = 0;
    std::array<int16_t, kTraits> Traits{};
};

MasterApprenticeState& MasterApprentice();

void RegisterMasterHandlers(MessageRegistry& m);
// Lends the master commands the apprentice table and the mark of a master query.
void InstallMasterCommandLinks();

}  // namespace qc
