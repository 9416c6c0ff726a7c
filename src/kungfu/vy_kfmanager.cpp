#include "kungfu/vy_kfmanager.h"

#include <algorithm>
#include <array>

namespace qc {

TVy_KFManager* KFManager = nullptr;
Tqo_CachePictures* CachePictures = nullptr;

int32_t CachePicturesBudgetOfClass(int32_t memoryClass) {
    static constexpr std::array<int32_t, 4> kMb{8, 10, 16, 30};
    return kMb[static_cast<size_t>(std::clamp(memoryClass, 0, 3))] * 1048576;
}

}  // namespace qc
