// TVy_BackHandle: the reward-bag handler, created on entering the game stage and freed
// when it is left. This first share is its life cycle only.
#pragma once

namespace qc {

class TVy_BackHandle {
public:
    bool Registered = false;
};

TVy_BackHandle*& BackHandle();

}  // namespace qc
