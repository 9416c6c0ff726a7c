// The chat-channel pop-up: the list of chat channels that the small button beside the
// chat line opens. A row picks that channel for the chat line that stands: the control
// bar's, or the war screen's while the war screen takes the bar's place. The ship
// windows' pop-ups are this list with their own choice of owner.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tqo_ChannelPop : public Tqo_PopForm {
public:
    Tqo_ChannelPop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // Three rows on a cross-server link outside the maps 17334-17336, else eight.
    static int32_t RowCount();
    // The 0-based row holding the point, -1 when none.
    int32_t RowAt(int32_t x, int32_t y) const;
    // The label of a row: the cross-server channel names with three rows, the ordinary ones
    // with eight, whatever mode the chat line's button was made in.
    static ByteString RowLabel(int32_t row);
};

// The game stage's pop-up (null outside it).
Tqo_ChannelPop*& ChannelPop();
void CreateChannelPop();
void FreeChannelPop();

}  // namespace qc
