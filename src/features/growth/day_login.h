// TDay_Login: the daily-login reward window. The streak (day of the streak and whether
// today's reward was claimed) and the last claim day come from the server; the rewards per
// day come from the daily-login table. The window lists up to sixteen days around the
// current one, highlights it and claims today's reward after a weight and space check.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/qo_form.h"

namespace qc {

struct DayLoginDay {
    int32_t day = 1;
    bool claimed = false;
};

// The day the list highlights: from the stored streak word and the days between the last
// claim and today; a streak past the table's last day starts again at day 1.
DayLoginDay DayLoginDisplayDay(uint16_t word, int32_t lastClaimDay, int32_t today, int32_t maxDay);
// The days listed (those of s .. s + 15 that the table holds, s = min(max - 15, d)).
std::vector<int32_t> DayLoginListedDays(int32_t displayDay);

class TDay_Login final : public Tqo_Form {
public:
    TDay_Login();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Claims today's reward on the own character's stored streak (not the day shown):
    // false, after its note, when it was claimed today or the reward does not fit.
    bool Claim();
    void Close();
};

TDay_Login*& Day_Login();
// Creates (closing an open one first), registers and shows the window, modal.
void OpenDayLogin();
// Today as the server's whole day number.
int32_t DayLoginToday();

}  // namespace qc
