// The treasure-box window (TGup_Laba): the 18 prizes of a box on a ring of cells in a
// random order; when the server names the prize won, the prize-ring light runs and stops
// on it. Six picture buttons start, raise, give a second chance, go on to the next box
// and switch auto-open. The key the box was opened with (the own character's box key
// item: 37333 the golden key, 37509 the special box item, else 0) decides the layout.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TGup_Laba : public Tqo_Form {
public:
    static constexpr uint16_t kGoldenKey = 37333, kSpecialBox = 37509;
    static constexpr uint16_t kSilverKey = 37199, kGoldKey = 37198, kBox = 37197;

    TGup_Laba();
    ~TGup_Laba() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    static void Close();
    // 50/115: the box's entries (up to 18 read); makes the window when none exists.
    static void ShowBox(PayloadReader& r);
    // 50/116.
    static void BeginSpin(uint8_t kind, uint16_t id, uint8_t count);
    void RefreshKeyCounts();
    void ShowPlaceItemInfo(int32_t place);
    void RunTimers(uint32_t now);

    void Request163Click();
    void Request154Click();
    void Request155Click();
    void RaiseClick();
    void ContinueClick();
    void AutoOpenClick();

    // The top-left corner of button 1 to 6 in the current layout; false when not shown.
    bool ButtonPlace(int32_t button, TPoint& p) const;
    uint16_t KeyItem() const;

    std::array<int32_t, 6> ButtonPictures{};
    Tqo_Button* CloseButton = nullptr;
    uint8_t LitPlace = 1;
    int32_t FramePicture = -1;
    int32_t OverlayPicture = -1;
    std::array<uint8_t, 5> Flags{};
    uint8_t AutoOpen = 0;
    uint8_t Phase = 0;
    bool HoverInfo = false;
    int32_t SilverKeys = 0, GoldKeys = 0, GoldenKeys = 0;
    uint8_t Target = 0;
    uint8_t Spins = 0;
    uint32_t StepStamp = 0, StartStamp = 0;
    int16_t LastTooltipPlace = -1;
    int32_t StoredBagIndex = -1;
    int32_t ResultAmount = 0;
    ByteString ResultText;
};

TGup_Laba*& GupLaba();
// The top-left corner of the 120x120 cell of place 1 to 18 (screen coordinates).
TPoint BoxPlaceCell(int32_t place);

}  // namespace qc
