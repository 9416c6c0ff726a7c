// The battle's side of the server events' unit messages: the links that write the running
// battle record's units.
#pragma once

namespace qc {

// Installs the battle's unit links (the battle module's Install).
void InstallEventUnitLink();

}  // namespace qc
