#include "games/activated_item.h"

#include <algorithm>
#include <iterator>

#include "core/client_context.h"

namespace qc {

namespace {

constexpr uint16_t kTenBitItems[] = {11178, 12179, 13103, 14093, 15117, 18118, 23053, 24045, 24086};
constexpr int32_t kNotActivated = 1000;

}  // namespace

std::optional<int32_t> ActivatedItemState(uint16_t itemId, uint16_t value, uint8_t itemByte) {
    if (std::find(std::begin(kTenBitItems), std::end(kTenBitItems), itemId) != std::end(kTenBitItems))
        // The two low bits of the value word are the high bits of a 10-bit state.
        return static_cast<int32_t>((value & 3u) * 256u + itemByte);
    if (itemId == 26098 || itemId == 26099) return static_cast<int32_t>(value);
    return std::nullopt;
}

bool RejectActivatedItem(uint16_t itemId, uint16_t value, uint8_t itemByte) {
    const std::optional<int32_t> state = ActivatedItemState(itemId, value, itemByte);
    if (!state || *state == kNotActivated) return false;
    Context().MessageLog().AddNote("该物品已启用，无法执行此动作", 0);
    return true;
}

}  // namespace qc
