// The box picture (TUvo_ShowBmp): after a box key is confirmed, the closed box for one
// second, then the opened one; after 2.4 s the window sends the box request of its kind
// and frees itself. The server's answer then opens the treasure-box window.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class TUvo_ShowBmp : public Tqo_Form {
public:
    TUvo_ShowBmp();
    ~TUvo_ShowBmp() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Kind 0 classic secret key, 1 ultimate gold or silver key, 2 classic gold key,
    // 3 golden key.
    void Open(uint8_t kind);
    void Finish();

    uint32_t StartTime = 0;
    int32_t ClosedClassic = -1, OpenClassic = -1, Ultimate = -1;
    uint8_t Kind = 0;
};

TUvo_ShowBmp*& ShowBmp();
// Makes and registers the box picture when none exists and opens it with `kind`.
void OpenBoxPicture(uint8_t kind);

}  // namespace qc
