// The birthday pickers of the character-creation window: Tqo_MonthPop lists the months
// 1-12 in a column, Tqo_DatePop the days 1-30 in a grid of five columns. The chosen
// number is the pop-up's Tag (1 until the player picks one). The stage controller makes
// both on entering the character-creation stage and frees them on leaving it.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

// The layout both pop-ups share: how many numbers, and where number n stands and is hit.
class Tqo_NumberPop : public Tqo_PopForm {
public:
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The number (1 ..) whose hit rectangle holds the point relative to the pop-up, 0 none.
    int32_t NumberAt(int32_t x, int32_t y) const;
    // " 7", "12": two characters a number.
    static ByteString NumberText(int32_t n);

protected:
    Tqo_NumberPop(int32_t count, int32_t hitWidth, int32_t hitHeight);
    // The text position of number n relative to the pop-up.
    virtual TPoint NumberPos(int32_t n) const = 0;

private:
    int32_t count_, hitWidth_, hitHeight_;
};

class Tqo_MonthPop : public Tqo_NumberPop {
public:
    Tqo_MonthPop();

protected:
    TPoint NumberPos(int32_t n) const override;
};

class Tqo_DatePop : public Tqo_NumberPop {
public:
    Tqo_DatePop();

protected:
    TPoint NumberPos(int32_t n) const override;
};

Tqo_MonthPop*& MonthPop();
Tqo_DatePop*& DatePop();

}  // namespace qc
