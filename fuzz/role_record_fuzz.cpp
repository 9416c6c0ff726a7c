// Reads arbitrary payloads as the own character's records: the game entry's full record,
// the shorter records of messages 29 and 159, and the value records of codes 123, 114
// and 118. Whatever is read, the bag counters stay consistent and within the bags.
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/packers.h"
#include "engine/tables/item_table.h"
#include "world/qo_role.h"

namespace {

// A few items of different bags (and one of no bag) at ids 1..6.
void PrepareItems() {
    // The item tables are shared by the whole process, so they are filled on the first input and
    // later calls return here.
    static bool done = false;
    if (done) return;
    done = true;
    const uint8_t kinds[6] = {5, 12, 20, 34, 40, 48};
    for (uint16_t i = 0; i < 6; ++i) {
        qc::ItemTable()[i + 1].Id = static_cast<uint16_t>(i + 1);
        qc::ItemTable()[i + 1].Kind = kinds[i];
        qc::ItemTable()[i + 1].Weight = 3;
        qc::ItemIdIndex()[i + 1] = static_cast<uint16_t>(i + 1);
    }
}

// Recounts every bag from its places instead of relying on the stored counters. A broken rule ends
// in __builtin_trap, which throws nothing, so no catch block can hide it.
void Check(const qc::Tqo_Role& role) {
    int32_t total = 0;
    for (int b = 1; b <= 5; ++b) {
        const qc::TRoleBag& bag = role.Bag(b);
        // The length must be checked before the loop below uses it as the bound for reading
        // Places.
        if (bag.Length < 0 || bag.Length > 515 || bag.Count < 0 || bag.Count > bag.Length) __builtin_trap();
        int32_t filled = 0;
        for (int32_t i = 0; i < bag.Length; ++i) filled += bag.Places[i].ItemId != 0 ? 1 : 0;
        if (filled != bag.Count) __builtin_trap();
        total += bag.Count;
    }
    if (total != role.ItemTotal || role.MartialArtCount > 50) __builtin_trap();
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string full(1, '\0');
    // The explicit length of 12 keeps the zero bytes; without it the string would end after its
    // first byte, \x02.
    full += std::string("\x02\x00\x01\x00\x00\x00\x05\x03\x00\x00\x00\x07", 12);
    full += std::string(45, '\0') + std::string(901, '\0');
    seeds.push_back(full);
    seeds.push_back(std::string(1, '\1') + std::string("\x01\x00\x04\x00\x00\x00\x01", 7) + std::string(879, '\x01'));
    // Two six-byte steps for case 3: code 0x1e (30) with the bytes 01 05 00 00 00, then code 0x45
    // (69) with 00 f6 ff ff ff.
    seeds.push_back(std::string(1, '\3') + std::string("\x1e\x01\x05\x00\x00\x00\x45\x00\xf6\xff\xff\xff", 12));
    seeds.push_back(std::string(1, '\5') + std::string("\xb5\x02\x02\x01\x10\x00\x00\x00", 8));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareItems();
    // Must come before data[0] is read and before size - 1, which would wrap around for an empty
    // input.
    if (size == 0) return 0;
    const qc::ByteString payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    qc::Tqo_Role role;
    try {
        switch (data[0] % 6) {
            case 0: role.ReadFullRecord(payload); break;
            case 1: role.ReadCharacterRecord(payload); break;
            case 2: role.ReadAttributeRecord(payload); break;
            case 3:
                // Steps are taken whole: 13 payload bytes give steps at 0 and 6, and the last byte
                // is ignored.
                for (size_t at = 0; at + 6 <= payload.size(); at += 6) {
                    role.SetAttribute(static_cast<uint8_t>(payload[at]), qc::UnpackFlaggedInt(payload.substr(at + 1, 5)));
                }
                break;
            case 4:
                for (size_t at = 0; at + 7 <= payload.size(); at += 7) {
                    role.ApplyIndexedValue(static_cast<uint8_t>(payload[at]), static_cast<uint8_t>(payload[at + 1]),
                                           qc::UnpackFlaggedInt(payload.substr(at + 2, 5)));
                }
                break;
            default:
                for (size_t at = 0; at + 8 <= payload.size(); at += 8) {
                    role.ApplyTableValue(static_cast<uint8_t>(payload[at]), static_cast<uint8_t>(payload[at + 1]),
                                         static_cast<uint8_t>(payload[at + 2]),
                                         qc::UnpackFlaggedInt(payload.substr(at + 3, 5)));
                }
                break;
        }
    } catch (const qc::GameError&) {
    }
    // Reached after a GameError too, so a role whose reading was broken off halfway must still
    // have matching counters.
    Check(role);
    role.CompactBags();
    Check(role);
    (void)role.GetCarriedWeight();
    (void)role.CountOccupiedPlaces(false);
    return 0;
}
