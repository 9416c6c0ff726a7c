// The one receiver of the server's battle messages (codes 198, 210 to 251 and 253) with
// the rules every code shares: positions count from 1 after the code byte; a byte beyond
// the end raises, a short 16- or 32-bit field reads 0; counts of repeated entries come
// from the payload's length. An error while a message is handled ends that message with
// one log line; what it wrote before stays. The roster messages (219 to 221) are here;
// the other codes are handled as their subsystems are built.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class MessageRegistry;
class TJq;
class TJq_Fight;

// A battle payload read at 1-based positions.
class FightPayload {
public:
    explicit FightPayload(std::string_view payload) : p_(payload) {}
    int64_t Length() const { return static_cast<int64_t>(p_.size()); }
    uint8_t Byte(int64_t pos) const;
    int32_t Int32(int64_t pos) const;
    uint16_t UInt16(int64_t pos) const;

private:
    std::string_view p_;
};

// The receiver's frame: no record, no effect; DisplayListDirty set; the handler of the
// code run under the guard.
void HandleFightPacket(uint8_t code, std::string_view payload);

// The side-2 slot of a fighter id: (id mod 10^8) div 10^5; a slot of 250 or more raises.
int32_t Side2SlotOfId(int32_t id);
// The standard look-up: the index of the fighter with this id on its side (1 below
// 100,000,000, else 2), walking ActiveSlots slots; -1 when not found.
int32_t FindFighterById(TJq_Fight& f, int32_t id);
// The status bit of kind k in a fighter's status word (the battle link's table).
bool StatusKindBit(uint8_t kind, int32_t word);

void HandleReservesJoin(TJq& jq, TJq_Fight& f, const FightPayload& p);  // 219
// 230: a fighter leaves; any byte after the id keeps the own fighter as a spectator.
void HandleFighterLeft(TJq& jq, TJq_Fight& f, const FightPayload& p);  // 230
void HandleBattleRoster(TJq& jq, TJq_Fight& f, const FightPayload& p);  // 220
void HandleCampRoster(TJq& jq, TJq_Fight& f, const FightPayload& p);    // 221

void RegisterFightPacketHandlers(MessageRegistry& registry);

}  // namespace qc
