// What follows a character on the map: escort carts, bodyguards and master followers
// (Tqo_Car), the pet (Tzv_Pet), the horse (Tqo_Horse), and the group a character belongs
// to (Tqo_Group). These hold what the character itself reads of them; their walking and
// drawing grow here.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/not_built.h"

namespace qc {

class Tqo_Car {
public:
    explicit Tqo_Car(int32_t kind, ByteString name = {}) : Kind(kind), Name(std::move(name)) {}
    int32_t Kind;
    ByteString Name;
    int32_t X = 0, Y = 0;
    void FollowTo(int32_t x, int32_t y) { LogNotBuilt("world", "follower walking"); }
    void StopAt() { LogNotBuilt("world", "follower walking"); }
};

class Tzv_Pet {
public:
    int32_t Kind = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    // The two rest flags of the own avatar's pet: while both are set it stays put.
    uint8_t RestFlagA = 0, RestFlagB = 0;
    // Set while the pet is out on its errand; the errand's time counter runs from the
    // scene's errand start.
    uint8_t OnErrand = 0;
    int32_t ErrandTime = 0;
    void FollowTo(int32_t x, int32_t y) { LogNotBuilt("world", "pet walking"); }
    void StopWalking() { LogNotBuilt("world", "pet walking"); }
};

class Tqo_Horse {
public:
    explicit Tqo_Horse(int32_t kind) : Kind(kind) {}
    int32_t Kind;
    ByteString Name;
    int32_t X = 0, Y = 0;
    void FollowTo(int32_t x, int32_t y) { LogNotBuilt("world", "horse walking"); }
    void Stop() { LogNotBuilt("world", "horse walking"); }
};

// A team shown on the map. Members are kept by character id, never by pointer, so a
// character that leaves the view can never be reached through its group.
class Tqo_Group {
public:
    ByteString Name;  // the party's name
    int32_t Id = 0;
    int32_t LeaderId = 0;
    std::vector<int32_t> MemberIds;
};

}  // namespace qc
