// Installs what the framework's feature widgets reach above the window framework: the
// message builder, the own character's bags and the items' bag categories. Parts that do
// not exist yet (the item tooltip, the child's bags, the headquarters windows) stay
// unset and log once when a widget asks for them.
#pragma once

#include "base/links.h"

namespace qc {

void InstallWidgetWorld();

// The bank's deposit window that the headquarters box menu's first line opens: the bank
// installs its links; the defaults log once and open nothing.
class BankItemWindowLinks {
public:
    virtual ~BankItemWindowLinks() = default;
    virtual void OpenBankItemWindow() {}
};
LinksSlot<BankItemWindowLinks>& BankItemWindowSlot();

}  // namespace qc
