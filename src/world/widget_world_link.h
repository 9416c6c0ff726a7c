// Installs what the framework's feature widgets reach above the window framework: the
// message builder, the own character's and the child's bags and the items' bag
// categories. The headquarters layout toggle is not built yet and logs that it is not.
#pragma once

#include "base/links.h"

namespace qc {

void InstallWidgetWorld();

// The bank's deposit window that the headquarters box menu's first line opens: the bank
// installs its links; the defaults open nothing.
class BankItemWindowLinks {
public:
    virtual ~BankItemWindowLinks() = default;
    virtual void OpenBankItemWindow() {}
};
LinksSlot<BankItemWindowLinks>& BankItemWindowSlot();

}  // namespace qc
