#include "windows/qo_monthcardform.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoMonthcardformInstances {
    Tqo_MonthCardForm3* MonthCardForm3 = nullptr;
    Tqo_SaveMonthCardForm* SaveMonthCardForm = nullptr;
};

Tqo_MonthCardForm3*& MonthCardForm3() { return Instance<WindowsQoMonthcardformInstances>().MonthCardForm3; }
Tqo_SaveMonthCardForm*& SaveMonthCardForm() { return Instance<WindowsQoMonthcardformInstances>().SaveMonthCardForm; }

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
