// Activated items: once activated, these items may no longer be stored, traded, sold,
// dropped or moved into other containers; every such action asks this rule first.
#pragma once

#include <cstdint>
#include <optional>

namespace qc {

// The activation state of a bag entry, or none when the item can never be activated.
// 1000 means "not activated".
std::optional<int32_t> ActivatedItemState(uint16_t itemId, uint16_t value, uint8_t itemByte);
// True (after the note "该物品已启用，无法执行此动作") when the action must be refused.
bool RejectActivatedItem(uint16_t itemId, uint16_t value, uint8_t itemByte);

}  // namespace qc
