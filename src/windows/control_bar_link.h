// The control bar as the per-role settings reach it: the command hot slots of the loaded
// page, the chat selector (the channel button) and the four layout bytes.
#pragma once

#include "core/services/control_bar_service.h"

namespace qc {

class ControlBarLink final : public ControlBarService {
public:
    void SetCommandSlot(int slot, int16_t command) override;
    void SetChatSelector(uint8_t selector, const ByteString& caption) override;
    std::optional<uint8_t> ChatSelector() override;
    std::optional<std::array<uint8_t, 4>> Layout() override;
    void ApplyLayout(const std::array<uint8_t, 4>& saved) override;
};

}  // namespace qc
