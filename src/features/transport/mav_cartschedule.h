// The coach and ferry timetable (TMav_CartSchedule): every stop of one line with its
// approximate arrival in double-hours and quarters, computed from fixed tables.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_CartSchedule;
class Tqo_ScrollButton;

class TMav_CartSchedulePop : public Tqo_PopForm {
public:
    explicit TMav_CartSchedulePop(TMav_CartSchedule& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The row (0..9) of the page under a point, -1 for none or a row without an entry.
    int32_t RowAt(int32_t x, int32_t y) const;

    std::vector<ByteString> Choices;
    uint8_t Page = 0;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;

private:
    TMav_CartSchedule& owner_;
};

class TMav_CartSchedule : public Tqo_Form {
public:
    TMav_CartSchedule();
    ~TMav_CartSchedule() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(int32_t stationId);
    // The pop-up's entry k was chosen.
    void Choose(int32_t entry);
    void ShowDeparture(int32_t line, int32_t hour);
    void ShowLine(int32_t line);
    void ResetRows();
    void ScrollBy(int32_t step);
    void PlaceThumb();
    void ThumbMoved();
    void Close();

    int32_t TrackPicture = -1;
    int32_t BoxPicture = -1;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_Button* LookUpButton = nullptr;
    int32_t RowCount = 0;
    int32_t VisibleRows = 0;
    int32_t TopRow = 0;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_Button* CloseButton = nullptr;
    uint8_t Station = 0;
    uint8_t Highlight = 0;
    TMav_CartSchedulePop* LinePop = nullptr;
    ByteString LineCaption;
    ByteString ServiceNote;
    std::vector<ByteString> StopRows, TimeRows;
    uint8_t Shown = 0;
    // The current double-hour (0..11); the scene's calendar when it is open.
    int32_t CurrentHour() const;
    int32_t HourOverride = -1;  // tests
};

TMav_CartSchedule*& CartScheduleWindow();
// The NPC timetable service: creates, registers and opens the window unless one exists.
void OpenCartScheduleWindow(int32_t stationId);

}  // namespace qc
