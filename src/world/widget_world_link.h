// Installs what the framework's feature widgets reach above the window framework: the
// message builder, the own character's bags and the items' bag categories. Parts that do
// not exist yet (the item tooltip, the child's bags, the headquarters windows) stay
// unset and log once when a widget asks for them.
#pragma once

#include <functional>

namespace qc {

void InstallWidgetWorld();

// The bank's deposit window that the headquarters box menu's first line opens: the bank
// gives its opener (in the context in use); without one the widget logs once.
void SetBankItemWindowOpener(std::function<void()> opener);

}  // namespace qc
