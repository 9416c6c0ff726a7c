// A child's id is its parent's id plus kChildIdOffset. Both come from the server, so the
// sum is computed wide: a parent whose child id would leave the int32 range has no child,
// and a child whose parent id would leave it has no parent (no such object; the callers
// skip the look-up). Ordinary ids give the plain sum.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "world/children.h"

namespace qc {

inline std::optional<int32_t> ChildIdOf(int64_t parentId) {
    const int64_t id = parentId + kChildIdOffset;
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(id);
}

inline std::optional<int32_t> ParentIdOf(int64_t childId) {
    const int64_t id = childId - kChildIdOffset;
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(id);
}

}  // namespace qc
