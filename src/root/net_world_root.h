// What the connection and the message builder ask of the game world, answered from the
// world of the running client: the battle record, the own avatar (its id and whether it
// stands on a deck) and the menu handler's record of the last game-master function.
#pragma once

#include "net/net_world.h"

namespace qc {

class RootNetWorld final : public NetWorld {
public:
    bool BattleRunning() override;
    bool OwnAvatarAboard() override;
    int64_t OwnCharacterId() override;
    uint64_t OwnRoleCheckValue() override;
    void RecordGmFunction(int32_t target, int32_t code, int32_t value) override;
};

}  // namespace qc
