// The siege opening times: the booking window of the gang leader holding a headquarters
// (TMav_SetOrgFightDay with its drop-down list TMav_OrgFightTimePop) and the view of the
// next opening time of every headquarters (TMav_ViewOrgFightDay).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

// The five time slots of a day (slot s of day 1 is entry s, of day 2 entry s - 5).
ByteString SiegeSlotText(int32_t slot);
// A date and time given as days since 30 December 1899 (the fraction the time of day)
// as "yyyy/mm/dd , hh:mm:ss"; empty for a value no calendar date can hold.
ByteString FormatSiegeDateTime(double value);
// The day of a 16-bit day number as the host's short date ("yyyy/m/d", one fixed
// format in place of the system's).
ByteString FormatShortDate(int32_t day);

class TMav_SetOrgFightDay;

class TMav_OrgFightTimePop : public Tqo_PopForm {
public:
    explicit TMav_OrgFightTimePop(TMav_SetOrgFightDay& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The line (1..5) under a screen point, 0 for none.
    int32_t LineAt(int32_t x, int32_t y, int32_t right) const;

    std::array<ByteString, 5> Texts;

private:
    TMav_SetOrgFightDay& owner_;
};

class TMav_SetOrgFightDay : public Tqo_Form {
public:
    TMav_SetOrgFightDay();
    ~TMav_SetOrgFightDay() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ShowBookings(const ByteString& text);
    void CloseForm();
    void OpenDayList(int32_t day);
    void OnOk();
    bool IsSlotBooked(int32_t line) const;
    ByteString BookedByText(int32_t line) const;
    ByteString FormatBooking(int32_t slot) const;
    // Takes the list's chosen line into the chosen day (each frame).
    void TakeChoice();

    int32_t BoxPicture = -1;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* Day1Button = nullptr;
    Tqo_Button* Day2Button = nullptr;
    TMav_OrgFightTimePop* TimeList = nullptr;
    ByteString ChosenDay1, ChosenDay2, CurrentBooking, Day1Text, Day2Text;
    std::array<uint8_t, 8> BookedSlot{}, BookedHeadquarters{};
};

class TMav_ViewOrgFightDay : public Tqo_Form {
public:
    TMav_ViewOrgFightDay();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void ShowTimes(const ByteString& text);
    void CloseForm();

    std::array<ByteString, 8> OpenTimes;
    Tqo_ScrollButton* Thumb = nullptr;  // drawn only: eight rows never need scrolling
};

TMav_SetOrgFightDay*& SetOrgFightDay();
TMav_ViewOrgFightDay*& ViewOrgFightDay();

// Creates, registers and fills the times view (a new one each time; an open one is
// closed first).
void OpenSiegeTimesView(const ByteString& text);
// Code 181 sub-code 11: the booking window, unless one is open.
void OpenSiegeBooking(const ByteString& text);

}  // namespace qc
