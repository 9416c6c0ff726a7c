// TMav_CasinoMenu: one step of the game-table dialogue in a small modal window: the
// game-kind chooser that leads into the lobby, and the steps of the table-settings wizard
// (public or private, password, description, chip kind, stake or chip amount, time per
// move). Each step is a window of its own; finishing one closes it and opens the next,
// and the last sends the table's configuration. The settings are kept in the lobby.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class TMav_Editor;
class TMav_Memo;

class TMav_CasinoMenu : public Tqo_Form {
public:
    explicit TMav_CasinoMenu(uint8_t kind);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void FillChoices();
    void Confirm();
    void Cancel();
    void CloseForm();
    // The shown line (0-based) whose click rectangle holds the screen point, -1 for none.
    int32_t LineAt(int32_t x, int32_t y) const;
    // The range of the number a time step accepts (kinds 5-8, 10, 12).
    static bool MoveTimeRange(uint8_t kind, int32_t& low, int32_t& high);

    uint8_t MenuKind = 0;
    int32_t Choice = -1;
    std::vector<ByteString> Lines;
    int32_t TopLine = 0, ShownLines = 0;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_Editor* PasswordEditor = nullptr;
    TMav_Editor* NumberEditor = nullptr;
    TMav_Memo* DescriptionMemo = nullptr;
    int32_t InputFramePic = -1, ScrollTrackPic = -1, ThumbPic = -1;
    ByteString CaptionText;
    int32_t CaptionX = 0, CaptionY = 0, CaptionWrap = 148;
    uint16_t CaptionColour = 0x001F;

private:
    bool ListKind() const { return MenuKind == 1 || MenuKind == 9 || MenuKind == 11; }
    bool NumberKind() const;
    void ConfirmNumber();
    void ConfirmDescription();
};

// The open step, null when none.
TMav_CasinoMenu*& CasinoMenu();

// Opens a step of the given kind (creates, registers, fills), unless a step is open; the
// wizard's steps (kind 2 and above) open only while the lobby exists.
void OpenCasinoMenu(uint8_t kind);

// What choosing game kind `kind` in the chooser does: asks for the kind's first page of
// tables and keeps the kind for the lobby that the answer opens.
void ChooseTableGameKind(uint8_t kind);

}  // namespace qc
