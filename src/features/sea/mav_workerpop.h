// TMav_WorkerPop: the small pop-up above a ship bar that lists who works at the masts, at
// the guns, in the repair rooms and on standby (kinds 1-4, read from the ship control
// bar's post tables when drawn), or shows the ship's position card (kind 5) or a
// passenger's (kind 7). A click on a name makes that crew member the whisper partner.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "platform/surface.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_CtrlBoat;

class TMav_WorkerPop : public Tqo_PopForm {
public:
    TMav_WorkerPop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // One listed crew member: the id, the text and its box (window-relative).
    struct Row {
        int32_t Id = 0;
        int32_t Number = 0;
        ByteString Text;
        platform::Rect Box;
    };
    // The rows of kinds 1-4 from the bar's post tables; a post nobody holds has no row,
    // and the others keep their places.
    static std::vector<Row> RowsOf(const TMav_CtrlBoat& bar, int32_t kind);
    // "月", "日", the double-hour and the quarter, with the blanks that line the days up.
    static ByteString GameTimeText(int32_t month, int32_t day, int32_t doubleHour, int32_t quarter);

    // Shown, or queued to show as the menu handler's pop-up.
    bool IsOpen() const;

    uint8_t Kind = 1;
    // The place text of the passenger card (kind 7), set by the passenger bar.
    ByteString PlaceText;

private:
    int32_t picIcon_ = -1, picSails_ = -1;
};

}  // namespace qc
