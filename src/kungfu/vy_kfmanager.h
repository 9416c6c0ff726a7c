// The martial-arts catalogue and its picture cache, as far as the start-up creates them:
// both are created by the first display initialisation and the cache's byte budget is
// set by the memory class. The martial-arts subsystem grows them.
#pragma once

#include <cstdint>

namespace qc {

class TVy_KFManager {
public:
    // Set to 10 before each animation step.
    int32_t FrameStep = 10;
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
