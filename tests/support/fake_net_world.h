// A net world whose answers a test sets, installed for the object's life.
#pragma once

#include <array>
#include <cstdint>

#include "net/net_world.h"

namespace qc::test {

class FakeNetWorld final : public NetWorld {
public:
    FakeNetWorld() : scope_(*this) {}
    bool BattleRunning() override { return battle; }
    bool OwnAvatarAboard() override { return aboard; }
    int64_t OwnCharacterId() override { return ownId; }
    uint64_t OwnRoleCheckValue() override { return roleValue; }
    void RecordGmFunction(int32_t target, int32_t code, int32_t value) override { recorded = {target, code, value}; }

    bool battle = false;
    bool aboard = false;
    int64_t ownId = -1;
    uint64_t roleValue = 0;
    std::array<int32_t, 3> recorded{};

private:
    ScopedNetWorld scope_;
};

}  // namespace qc::test
