// The battle's view of the headquarters layout, answered by the housing feature's
// headquarters engine: the building list of a map's slot, the buildings' states and the
// trap flag.
#pragma once

namespace qc {

// Installs the link unless another one (a test's) is in place.
void InstallHeadquartersLayoutLink();

}  // namespace qc
