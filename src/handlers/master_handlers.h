// Code 185, sub-codes 12 to 30: the master-and-apprentice relation and the teaching of
// martial arts between master and apprentice. What the messages fill is kept here until
// the teaching windows are built; each list is emptied before a message fills it again.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

struct MasterArtPlace {
    uint16_t ArtId = 0;  // 0 ends the list
    uint16_t Level = 0;
    ByteString Name;  // at most 17 bytes
};

struct MasterApprenticeState {
    static constexpr int kArtPlaces = 65;
    static constexpr int kTraits = 10;

    // The command panel's modes that decide what a teachable-art list is for.
    bool LearnFromMaster = false, MasterQuery = false, Invitation = false;

    std::array<MasterArtPlace, kArtPlaces> Offered{};
    std::array<MasterArtPlace, kArtPlaces> Teaching{};
    uint8_t ArtCount = 0;
    uint8_t TeachingSet = 0;
    ByteString TeachingNote;  // at most 100 bytes

    // The learning conditions (24) and the own-art powers (27) live in the teaching state of
    // the martial-arts catalogue (KFTeach), which the teaching windows read.

    // The master and the apprentice table are the own character's (OwnCompanions).
    int32_t NpcMasterIndex = 0;

    int32_t PartnerId = 0;
    ByteString PartnerName;
    uint8_t TraitsSet = 0;
    std::array<int16_t, kTraits> Traits{};

    // The learn window's contents: open once a list for learning from the master came.
    struct LearnWindow {
        bool Open = false;
        ByteString Teacher;
        std::array<MasterArtPlace, kArtPlaces> Arts{};
        int Count = 0;
        ByteString StudyResult;  // "id@level@proficiency@a@b@"
    } Learn;
};

MasterApprenticeState& MasterApprentice();

void RegisterMasterHandlers(MessageRegistry& m);
// Lends the master commands the apprentice table and the mark of a master query.
void InstallMasterCommandLinks();

}  // namespace qc
