// Tzv_PureListForm: the players held in one prison, with the game-calendar time at which
// each is released. At a jailer the player pays to free one (mode 0); elsewhere the list
// is only shown, with the own entry marked (mode 2).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {

class NpcServiceWindows;

struct PrisonerRecord {
    int32_t Id = 0;
    ByteString Name;  // at most 16 bytes
    int32_t ReleaseTime = 0;  // quarters of the game calendar
};

// A quarter count of the game calendar as " 1月 1日子时0刻" (month and day below 10 with a
// leading blank).
ByteString FormatReleaseTime(uint32_t quarters);

class Tzv_PureListForm final : public Tqo_Form {
public:
    static constexpr int32_t kRows = 10;

    Tzv_PureListForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Fills the columns from the records and shows the list, modal.
    void ShowList(uint8_t mode);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void UpdateThumb();
    void RescueAnswer(bool ok);
    // The drawn row under a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    uint8_t Mode = 0;
    int32_t DrawnRows = 0;
    int32_t LineCount = 0;
    int32_t Selected = -1;
    int32_t FirstRow = 0;
    std::vector<PrisonerRecord> Records;
    std::vector<ByteString> Names, Times;
    ByteString Title;
    ByteString RescuedName;
    int32_t PrisonMap = 0;
    int32_t TrackPicture = -1;
    Tqo_ScrollButton* Thumb = nullptr;
};

// Null until first used.
Tzv_PureListForm*& PureListForm();
// Registers the window with the table of the NPC services and the prison messages:
//   "ShowPrisoners" (mode, prison map; the title as text) makes the window and sets them;
//   "ShowList" (then pairs of player id and release time; the names as lines) fills the
//   records and shows the list.
void InstallPrisonListOpener(NpcServiceWindows& table);

}  // namespace qc
