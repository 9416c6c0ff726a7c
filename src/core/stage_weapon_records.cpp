/*
 * Keeps both weapon tables as raw server bytes and finds a record by scanning for its key, where
 * key 0 marks a free place. Additions and merges copy a whole record in, value updates patch
 * single fields, and Record decodes a copy for readers. Own records fill the low numbers and
 * another player's the rest, so a search from 1 meets the own ones first.
 */
#include "core/stage_weapon_records.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"
#include "base/errors.h"

namespace qc {

namespace {

// The first kind lacks the second byte of the item id: its fields from the flags on lie
// one byte earlier.
int WeaponShift(StageWeaponRecords::Kind kind) { return kind == StageWeaponRecords::kSpecial ? 0 : 1; }

// Own places and the other player's places of a kind.
int OwnLast(StageWeaponRecords::Kind kind) { return kind == StageWeaponRecords::kSpecial ? 2 : 20; }

}  // namespace

// Numbers are 1-based and the arrays 0-based. The pointer leads into the stored record, so writes
// through it change the table.
uint8_t* StageWeaponRecords::At(Kind kind, int number) {
    if (kind == kSpecial) return special_[CheckIndex(number - 1, kSpecialCount)].data();
    return attribute_[CheckIndex(number - 1, kAttributeCount)].data();
}

const uint8_t* StageWeaponRecords::At(Kind kind, int number) const {
    return const_cast<StageWeaponRecords*>(this)->At(kind, number);
}

// The range test comes before At, so a bad number yields a zero record. The shift moves the fields
// from the flags on: durability is read at byte 18 for the first kind and 19 for the second.
TWeaponRecord StageWeaponRecords::Record(Kind kind, int number) const {
    TWeaponRecord r;
    if (number < 1 || number > Count(kind)) return r;
    const uint8_t* p = At(kind, number);
    const int s = WeaponShift(kind);
    r.Key = LoadLE16(p);
    r.OwnerId = LoadLEInt32(p + 2);
    if (kind == kSpecial) r.NameIndex = p[6];
    else r.ItemId = LoadLE16(p + 6);
    r.Flags = p[7 + s];
    r.AKind = p[8 + s];
    r.AValue = p[9 + s];
    r.BKind = p[10 + s];
    r.BValue = p[11 + s];
    r.Points = p[13 + s];
    r.Proficiency = LoadLE16(p + 14 + s);
    r.MaxDurability = LoadLE16(p + 16 + s);
    r.Durability = LoadLE16(p + 18 + s);
    r.BaseStrength = LoadLE16(p + 20 + s);
    r.ArtId = LoadLE16(p + 22 + s);
    return r;
}

int StageWeaponRecords::FindKey(Kind kind, uint16_t key, int first, int last) const {
    // Without this test key 0 would match the first free record.
    if (key == 0) return 0;
    if (last == 0) last = Count(kind);
    first = std::max(first, 1);
    last = std::min(last, Count(kind));
    for (int n = first; n <= last; ++n)
        if (LoadLE16(At(kind, n)) == key) return n;
    return 0;
}

// The bounds are not clamped here, unlike in FindKey, so callers pass a range inside the table.
int StageWeaponRecords::FirstFree(Kind kind, int first, int last) const {
    for (int n = first; n <= last; ++n)
        if (LoadLE16(At(kind, n)) == 0) return n;
    return 0;
}

bool StageWeaponRecords::AddOwn(Kind kind, std::string_view raw) {
    if (static_cast<int>(raw.size()) != Size(kind)) throw RangeError();
    // Neither the owner id nor an equal key already stored is looked at.
    const int n = FirstFree(kind, 1, OwnLast(kind));
    if (n == 0) return false;
    std::memcpy(At(kind, n), raw.data(), raw.size());
    return true;
}

bool StageWeaponRecords::Merge(Kind kind, std::string_view raw, int32_t ownCharacterId) {
    if (static_cast<int>(raw.size()) != Size(kind)) throw RangeError();
    const uint16_t key = LoadLE16(raw.data());
    const bool own = LoadLEInt32(raw.data() + 2) == ownCharacterId;
    // For the second kind, own records search 1 to 20 and others 21 to 40, so neither side can
    // overwrite the other's places.
    const int first = own ? 1 : OwnLast(kind) + 1;
    const int last = own ? OwnLast(kind) : Count(kind);
    int n = FindKey(kind, key, first, last);
    if (n == 0) n = FirstFree(kind, first, last);
    if (n == 0) return false;
    std::memcpy(At(kind, n), raw.data(), raw.size());
    return true;
}

bool StageWeaponRecords::UpdateValues(Kind kind, uint16_t weaponKey, uint16_t first, uint16_t second, uint8_t byte) {
    const int n = FindKey(kind, weaponKey);
    if (n == 0) return false;
    uint8_t* p = At(kind, n);
    const int s = WeaponShift(kind);
    StoreLE16(p + 18 + s, first);
    StoreLE16(p + 14 + s, second);
    p[13 + s] = byte;
    return true;
}

bool StageWeaponRecords::Clear(Kind kind, uint16_t key) {
    const int n = FindKey(kind, key);
    if (n == 0) return false;
    // Zeroing the key frees the place; the other records keep their numbers.
    std::memset(At(kind, n), 0, static_cast<size_t>(Size(kind)));
    return true;
}

}  // namespace qc
