// Tqo_TagButton: a command hot slot of the control bar. It shows the picture of the
// command it holds (normal and pressed look side by side), runs it on a click and is
// dragged with the right mouse button onto another slot (the two swap) or off the bar
// (the slot empties). The bar makes eight, tags 0..7.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "ui/qo_button.h"

namespace qc {

// The hint of a command: a yellow box at the element's corner, 8 pixels a byte plus 4
// wide and 19 high, the name at +2, +2 in near-black. Nothing for an empty name.
void DrawCommandHint(int32_t x, int32_t y, const ByteString& name);
// Starts a right-button drag of `element`, whose picture's top-left 36 x 36 pixels follow
// the mouse; `EndCommandDrag` ends it.
void BeginCommandDrag(Tqo_GrBasic* element, int32_t picture);
void EndCommandDrag(Tqo_GrBasic* element);
// The picture of a stored command id (its tab and slot from the id's first digit), -1
// when the id names no command shown now.
int32_t CommandPictureOfId(int32_t id);
// Whether the own character has the immortal channel (tab 1's thirteenth command).
bool OwnImmortalChannel();
// The name of a stored command id, empty for ids of no tab.
ByteString CommandNameOfId(int32_t id);

class Tqo_TagButton : public Tqo_Button {
public:
    explicit Tqo_TagButton(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void DrawHint() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseUp(uint32_t shift, int32_t x, int32_t y) override;

    // Shows the command or empties the slot for -1 (or an id whose picture is missing;
    // the id stays).
    void SetCommand(int32_t id);
    // Takes the id; the caller sets the picture.
    void AssignCommand(int32_t id);
    void Clear();

    int32_t CommandId = -1;
    uint8_t SlotEmpty = 1;
    uint8_t Dragging = 0;
    std::function<void(int32_t id)> OnClickId;
    Notification OnBeginDrag;
    std::function<void(Tqo_TagButton* source, Tqo_GrBasic* target)> OnDrop;
};

}  // namespace qc
