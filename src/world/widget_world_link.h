// Installs what the framework's feature widgets reach above the window framework: the
// message builder, the own character's bags and the items' bag categories. Parts that do
// not exist yet (the item tooltip, the child's bags, the headquarters windows) stay
// unset and log once when a widget asks for them.
#pragma once

namespace qc {

void InstallWidgetWorld();

}  // namespace qc
