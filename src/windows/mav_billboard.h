// TMav_billboard: the ranking menu. It lists the rankings of one group (1 the hall of
// fame, 2 the craft rankings, 3 the sect rankings); a click on one asks the server for
// that ranking and closes the menu. One menu at most exists.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;
class NpcServiceWindows;

// The captions of a group, in order; another group has none.
std::vector<ByteString> BillboardCaptions(int32_t group);
// The byte the ranking request carries for an entry of a group (the entry as the menu
// counts it, group 1's last two raised by 2 already).
uint8_t BillboardRequestByte(int32_t group, int32_t entry);

class TMav_billboard : public Tqo_Form {
public:
    static constexpr int32_t kMaxShown = 17;

    TMav_billboard();

    // Fills the captions of a group (nothing else changes).
    void FillGroup(int32_t group);
    // FillGroup, then the menu takes the focus and is modal.
    void Open(int32_t group);
    void CloseBoard();

    // The hit rectangle (screen) of caption k.
    platform::Rect CaptionRect(int32_t k) const;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    int32_t FirstShown = 0;
    int32_t ShownCount = 0;
    int32_t ChosenEntry = -1;
    int32_t BoardGroup = 0;
    std::vector<ByteString> Captions;
    int32_t CaptionCount = 0;
    Tqo_CloseButton* CloseButton = nullptr;

private:
    void Release();
};

TMav_billboard*& Mav_Billboard();

// The map event's opening: creates, registers and opens the menu of the group, unless a
// ranking menu or a top-ten board is open.
void OpenRankingMenu(int32_t group);

// The map-event services reach the ranking menu and the top-ten board through the
// scene's window table.
void InstallRankingBoardOpeners(NpcServiceWindows& windows);

}  // namespace qc
