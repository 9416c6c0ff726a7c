// The stage controller's weapon and foster records, kept by the client context for the
// whole run (zero at start): the four special-weapon records (the server's first-kind
// table: records 1-2 the own character's, 3-4 another player's), the forty
// attribute-weapon records (second kind: 1-20 own, 21-40 another player's) and the two
// foster records of the guardian spirits. The server-event messages write the weapon
// records; the item tooltip, the item use and the character sheet read them.
//
// A weapon record is kept as the bytes the server sends, so that the server's updates by
// byte offset land where it means them. Both kinds start with the weapon key (LE16, the
// weapon's value word; 0 = free record) and the owner's character id (LE32, bytes 2-5);
// the second kind holds a 16-bit item id where the first holds a one-byte name index,
// so every later field of the second kind lies one byte further on:
//
//   first kind (24 bytes)          second kind (25 bytes)
//    6  name index 1-6              6-7  item id
//    7  flags                       8    flags
//    8, 9   attribute A kind, value 9, 10  attribute A kind, value
//   10, 11  attribute B kind, value 11, 12 attribute B kind, value
//   13  attribute points            14   attribute points
//   14-15 proficiency               15-16 proficiency
//   16-17 maximum durability        17-18 maximum durability
//   18-19 durability                19-20 durability
//   20-21 base strength             21-22 base strength
//   22-23 martial art id            23-24 martial art id
//
// Flags: bit 0 the indestructible-crystal effect, bit 1 restoring powder used.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qc {

// One weapon record read out of its bytes.
struct TWeaponRecord {
    uint16_t Key = 0;
    int32_t OwnerId = 0;
    uint16_t ItemId = 0;     // second kind only
    uint8_t NameIndex = 0;   // first kind only
    uint8_t Flags = 0;
    uint8_t AKind = 0, AValue = 0, BKind = 0, BValue = 0;
    uint8_t Points = 0;
    uint16_t Proficiency = 0;
    uint16_t MaxDurability = 0, Durability = 0;
    uint16_t BaseStrength = 0;
    uint16_t ArtId = 0;
};

// A guardian spirit's slot. The server fills it; the guardian window and the spirit lists
// read it every time they draw or list.
struct TFosterRecord {
    uint8_t Kind = 0;      // 1-6: the spirit whose item is 37185 + kind; 0 none; 249-254 slot unusable
    double EndTime = 0;    // date-time; 0 when not fostered (enshrined)
    uint8_t Level = 0;
    std::array<uint8_t, 6> EffectPoints{};  // points in the six effects
    uint8_t Experience = 0;  // 0..100
    uint8_t Devotion = 0;    // 0..100 (the piety of the lists)
    uint8_t FreePoints = 0;  // points still to distribute
    uint8_t Offerings = 0;   // flower offerings made, at most 9
    int32_t Possession = 0;  // nonzero while the spirit's possession is active
};

class StageWeaponRecords {
public:
    enum Kind : int { kSpecial = 0, kAttribute = 1 };
    static constexpr int kSpecialCount = 4, kSpecialSize = 24;
    static constexpr int kAttributeCount = 40, kAttributeSize = 25;

    static int Count(Kind kind) { return kind == kSpecial ? kSpecialCount : kAttributeCount; }
    static int Size(Kind kind) { return kind == kSpecial ? kSpecialSize : kAttributeSize; }

    // Record `number` (1-based) read out; a zero record outside 1..Count.
    TWeaponRecord Record(Kind kind, int number) const;
    // The first record (1..Count) whose key is `key`, 0 when none (a key of 0 finds none).
    int FindKey(Kind kind, uint16_t key, int first = 1, int last = 0) const;

    // A record gained by the own character: into the first free own record. False, and
    // nothing stored, when both (first kind) or all twenty (second kind) are taken.
    // `raw` must hold exactly one record (range error otherwise).
    bool AddOwn(Kind kind, std::string_view raw);
    // A record of the own character or of another player, by its owner id: it replaces
    // the record with the same key among that owner's places or fills the first free one;
    // false when there is no place.
    bool Merge(Kind kind, std::string_view raw, int32_t ownCharacterId);
    // The server's update of the own weapon's values: the first record of the table whose
    // key is `weaponKey` takes `first` at its durability, `second` at its proficiency and
    // `byte` at its points. False when no record has the key.
    bool UpdateValues(Kind kind, uint16_t weaponKey, uint16_t first, uint16_t second, uint8_t byte);
    // Clears the record with this key; false when none has it.
    bool Clear(Kind kind, uint16_t key);

    std::array<TFosterRecord, 2> Foster{};
    // The guardian slot the guardian window shows (1 or 2; anything else selects none).
    uint8_t GuardianSlot = 0;

private:
    uint8_t* At(Kind kind, int number);
    const uint8_t* At(Kind kind, int number) const;
    int FirstFree(Kind kind, int first, int last) const;

    std::array<std::array<uint8_t, kSpecialSize>, kSpecialCount> special_{};
    std::array<std::array<uint8_t, kAttributeSize>, kAttributeCount> attribute_{};
};

}  // namespace qc
