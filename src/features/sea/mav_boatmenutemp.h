// TMav_BoatMenuTemp: the bar in the control bar's place while the player rides a passenger
// boat. It looks like the ship control bar but shows fixed figures and steers nothing; its
// chat line, channel button and channel pop-up work in step with the control bar's.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/sea/mav_buildstock.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_WorkerPop;

class Tqo_AddButton;
class Tqo_Button;
class Tqo_Editor;

// The passenger bar's channel button: the control bar's labels and channel; it steps
// through the eight channels 0..7.
class TMav_TempDlgButton : public TMav_DlgButton {
public:
    using TMav_DlgButton::TMav_DlgButton;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

class TMav_BoatMenuTemp : public Tqo_Form {
public:
    TMav_BoatMenuTemp();
    ~TMav_BoatMenuTemp() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ChatEnter();
    void ChatHistoryUp();
    void ChatHistoryDown();
    void SelectChannel(int32_t index);

    std::array<Tqo_AddButton*, 9> CommandButtons{};  // 1-8, without actions
    std::array<ByteString, 9> Hints{};
    Tqo_Editor* ChatLine = nullptr;
    Tqo_Button* ChannelPopButton = nullptr;
    TMav_TempDlgButton* ChannelButton = nullptr;
    TMav_ChannelPop* ChannelPop = nullptr;
    TMav_WorkerPop* WorkerPop = nullptr;  // kind 7, the passenger's position card
    bool Hovering = false;
    uint32_t HoverStart = 0;
    ByteString ZoneName;

private:
    int32_t picBack_ = -1, picBars_ = -1, picLabels_ = -1, picIcons_ = -1, picZone_ = -1;
};

TMav_BoatMenuTemp*& BoatMenuTemp();
// A boat ride began: the bar takes the control bar's place and the focus.
void OpenBoatMenuTemp();
// The ride ended: the bar goes and the control bar shows again.
void CloseBoatMenuTemp();

}  // namespace qc
