// TSea_Build: the small window that drives the sea-zone layout editor: the five facility
// kinds with the kits the guild still holds, the add, remove and neutral modes, the map
// point under the mouse, and OK (the layout is sent) or cancel (nothing is sent).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class TSea_Build : public Tqo_Form {
public:
    TSea_Build();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // 7-byte kit records (id, 3 bytes, count) until the payload is used up.
    static void SetKitCounts(const ByteString& payload);
    // The five kit records in list order, as the layout message carries them.
    static ByteString KitRecords();
    void Show();
    // The line 0-9 under a screen point in add mode, -1 for none.
    int32_t LineAt(int32_t x, int32_t y) const;
    void ChooseFacility(int32_t x, int32_t y);
    void Ok();
    void Cancel();
    void ScrollPage(int32_t page);
    void Close();

    int32_t Selected = -1;
    int32_t Page = 0;
    Tqo_Button *OkButton = nullptr, *CancelButton = nullptr, *DownButton = nullptr, *UpButton = nullptr,
               *AddButton = nullptr, *RemoveButton = nullptr;
};

TSea_Build*& SeaBuild();
// Opens the editor on the stored layout and shows the window (both created when missing).
void OpenSeaBuild(const ByteString& layout);

}  // namespace qc
