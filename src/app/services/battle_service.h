// The battle mode as other subsystems see it. Grows with the battle subsystem; every
// operation has a null form.
#pragma once

#include "base/not_built.h"

namespace qc {

class BattleService {
public:
    virtual ~BattleService() = default;
    // True while a battle runs in place of the map.
    virtual bool InBattle() = 0;
};

class NullBattleService final : public BattleService {
public:
    bool InBattle() override {
        LogNotBuilt("battle: InBattle");
        return false;
    }
};

}  // namespace qc
