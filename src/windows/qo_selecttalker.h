// The whisper partner: the small partner window where a name is typed, the pop-up of the
// last ten whisper partners that fills it, and the control bar's choice of the partner by
// id or by name.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;

class Tqo_TalkerPop : public Tqo_PopForm {
public:
    static constexpr int32_t kRecent = 10;

    Tqo_TalkerPop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Remembers a whisper partner: a known id keeps its place; with ten remembered the
    // oldest (entry 0) falls out.
    void AddRecentTalker(int32_t id, const ByteString& name);
    // The row under screen point (x, y), -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;
    // A name as a row shows it: under 12 bytes whole; longer ones cut to 11 bytes, or to
    // 10 when the 11th byte starts a two-byte character.
    static ByteString ShownName(const ByteString& name);

    std::array<ByteString, kRecent> RecentNames{};
    std::array<int32_t, kRecent> RecentIds{};
    int32_t RecentCount = 0;
};

class Tqo_SelectTalkerForm : public Tqo_Form {
public:
    Tqo_SelectTalkerForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // OK: hands the typed name on to the control bar.
    void Confirm();
    // The editor's Enter presses the OK button.
    void EditorEnter();
    // Empties the editor and gives it the focus (which shows the window on top).
    void ClearInput();
    // The list button: opens the recent-partner pop-up at its place.
    void ShowRecentTalkers();

    Tqo_Editor* NameEditor = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    Tqo_Button* ListButton = nullptr;
};

// The game stage's partner window and recent-partner pop-up (null outside it).
Tqo_SelectTalkerForm*& SelectTalkerForm();
Tqo_TalkerPop*& TalkerPop();
// Created hidden and registered with the game windows (the window first, then the
// pop-up); freed with them.
void CreatePartnerWindows();
void FreePartnerWindows();

}  // namespace qc
