// The organisation news window (TMav_OrgsNews): the war that concerns the own
// organisation first, then every organisation the server names.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

class TMav_OrgsNews : public Tqo_Form {
public:
    static constexpr size_t kRecordSize = 703;
    static constexpr int32_t kRows = 11;
    TMav_OrgsNews();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The record must be 703 bytes.
    void Open(const ByteString& record);
    static ByteString FormatTime(int32_t value);
    void AddBlankRows(int32_t n);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();
    void CloseWindow();
    int32_t RowAt(int32_t x, int32_t y) const;

    int32_t TitlePicture = -1;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    int32_t RowCount = 0;
    int32_t SelectedRow = -1;
    int32_t ShownRows = 0;
    int32_t TopRow = 0;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::vector<ByteString> OrgNames, OrgStates;
    ByteString News;
    // The own organisation's name (tests set it; empty: looked up from the own avatar).
    ByteString OwnOrgOverride;
};

TMav_OrgsNews*& OrgsNewsWindow();
// The news message: a record that is not 703 bytes is logged and dropped before any window
// is made.
void OpenOrgsNewsWindow(const ByteString& record);

}  // namespace qc
