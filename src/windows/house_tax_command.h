// The house-tax list as the command panel and the item use start it: the own plots are
// asked for (158/24) and the house handler is told that their arrival opens the list.
// The command panel is not built yet; its land flag lives with its other fields
// (windows/command_panel_fields.h).
#pragma once

#include <cstdint>

namespace qc {

// The command panel's house-tax command (缴房屋税).
void RunHouseTaxCommand();
// The house-tax item used from the bag: the land flag first, then as the command.
void UseHouseTaxItem();

}  // namespace qc
