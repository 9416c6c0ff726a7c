// What the connection and the message builder ask of the game world above them (the
// battle, the own character, the game-master replay key). The net layer owns this small
// interface; the composition root installs the world's answers. The null form (for tests)
// gives the neutral answer and logs nothing.
#pragma once

#include <cstdint>

namespace qc {

class NetWorld {
public:
    virtual ~NetWorld() = default;
    // The battle record exists (the send pump then sends everything at once).
    virtual bool BattleRunning() = 0;
    // The own avatar is marked aboard a ship (the same).
    virtual bool OwnAvatarAboard() = 0;
    // The own character's id (entry 0 of the character table); -1 without an own avatar.
    virtual int64_t OwnCharacterId() = 0;
    // The own character's 8-byte value whose high half feeds check bytes 0, 2, 3 and 4.
    virtual uint64_t OwnRoleCheckValue() = 0;
    // Records the last game-master function for the menu handler's replay key.
    virtual void RecordGmFunction(int32_t target, int32_t code, int32_t value) = 0;
};

class NullNetWorld : public NetWorld {
public:
    bool BattleRunning() override;
    bool OwnAvatarAboard() override;
    int64_t OwnCharacterId() override;
    uint64_t OwnRoleCheckValue() override;
    void RecordGmFunction(int32_t, int32_t, int32_t) override;
};

// The world the net layer asks (the null form until one is installed).
NetWorld& NetWorldView();
// Installs `world` (null restores the null form); the caller keeps it alive.
void SetNetWorld(NetWorld* world);

class ScopedNetWorld {
public:
    explicit ScopedNetWorld(NetWorld& world);
    ~ScopedNetWorld();
    ScopedNetWorld(const ScopedNetWorld&) = delete;
    ScopedNetWorld& operator=(const ScopedNetWorld&) = delete;

private:
    NetWorld* previous_;
};

}  // namespace qc
