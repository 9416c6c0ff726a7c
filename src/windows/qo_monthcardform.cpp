#include "windows/qo_monthcardform.h"

namespace qc {

Tqo_MonthCardForm3* MonthCardForm3 = nullptr;
Tqo_SaveMonthCardForm* SaveMonthCardForm = nullptr;

void Tqo_MonthCardForm3::Open() {
    Name.clear();
    IdNumber.clear();
    Visible = true;
    Modal = true;
    ++OpenCount;
}

void Tqo_MonthCardForm3::Close() {
    Name.clear();
    IdNumber.clear();
    Modal = false;
    Visible = false;
}

void Tqo_SaveMonthCardForm::Open() {
    CardNumber.clear();
    CardPassword.clear();
    Visible = true;
    ++OpenCount;
}

}  // namespace qc
