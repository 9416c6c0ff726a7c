// Hands the item icons the widgets draw to the test, for the length of a scope.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "base/links.h"
#include "ui/qo_button.h"

namespace qc::test {

class ItemIconsTo final : public ItemIconLinks {
public:
    explicit ItemIconsTo(std::function<void(uint16_t icon, int32_t x, int32_t y)> sink) : sink_(std::move(sink)) {}
    void DrawItemIcon(uint16_t icon, int32_t x, int32_t y) override { sink_(icon, x, y); }

private:
    std::function<void(uint16_t icon, int32_t x, int32_t y)> sink_;
    ScopedLinks<ItemIconLinks> scope_{ItemIconSlot(), *this};
};

}  // namespace qc::test
