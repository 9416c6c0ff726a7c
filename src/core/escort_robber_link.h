// The escort-robber mark of a running battle (service result 101): with it set, the battle
// refuses the escape command while the own character carries the robbed goods. The battle
// installs the setter; unset, nothing happens.
#pragma once

#include <functional>

namespace qc {

std::function<void()>& EscortRobberMark();

}  // namespace qc
