// The martial-arts catalogue and its picture cache, as far as the start-up creates them:
// both are created by the first display initialisation and the cache's byte budget is
// set by the memory class. The martial-arts subsystem grows them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class TVy_KFManager {
public:
    // Set to 10 before each animation step.
    int32_t FrameStep = 10;

    // A self-created art as the server lists it (24 bytes on the wire).
    struct OwnArt {
        uint16_t ArtId = 0;
        uint8_t A = 0, B = 0;
        ByteString C;  // 4 bytes
        uint8_t D = 0;
        ByteString Name;  // at most 14 bytes
    };
    // An entry of the art manager's list (8 bytes on the wire).
    struct ArtManagerEntry {
        int32_t Id = 0;
        uint16_t Value1 = 0, Value2 = 0;
    };
    std::vector<OwnArt> OwnArts;
    std::vector<ArtManagerEntry> ArtManagerEntries;
};

class Tqo_CachePictures {
public:
    void SetBudget(int32_t bytes) { Budget = bytes; }
    int32_t Budget = 0;
};

// The budget of a memory class 0..3: 8, 10, 16 or 30 MB (others are clamped).
int32_t CachePicturesBudgetOfClass(int32_t memoryClass);

extern TVy_KFManager* KFManager;
extern Tqo_CachePictures* CachePictures;

}  // namespace qc
