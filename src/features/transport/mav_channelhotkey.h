// The channel-switch settings (TMav_ChannelHotKey): which of the eight chat channels the
// chat bar's channel-switch command steps through.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_ChannelHotKey : public Tqo_Form {
public:
    TMav_ChannelHotKey();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void ShowSettings();
    void LoadFlags();
    void SaveFlags();
    // The item (0..7) whose click rectangle holds a screen point, -1 for none.
    int32_t ClickedItem(int32_t x, int32_t y) const;

    std::array<uint8_t, 8> ChannelFlags{};
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

// The one window, made on first use and kept.
TMav_ChannelHotKey*& ChannelHotKeyWindow();
void OpenChannelHotKeyWindow();

}  // namespace qc
