/*
 * Holds the own character's state: attributes, bags, worn items, arts and pets, with the questions
 * asked about them. Whole server records pass through `ReadAttributeBlock` in a fixed field order,
 * while single changes go by attribute number through `StoreAttribute`, whose reading counterpart
 * is `AttributeValue`. A bag is a run of places with a used length and an item count; removals
 * leave holes until `CompactBags` closes them and corrects the shortcuts, which refer to entries
 * by place. Values that can be seen are pushed on to the avatar, which may be absent. Faction,
 * organisation and attribute 75 are kept in the avatar's player record whenever there is one.
 */
#include "world/qo_role.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/game_set.h"
#include "core/qrcode_manager.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/tables/sync_list.h"
#include "engine/tables/timed_effect.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/escort_goods.h"
#include "world/qo_playermanager.h"
#include "world/role_companions.h"
#include "world/world_module.h"
#include "world/world_utils.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldQoRoleInstances {
    Tqo_Role* OwnRole = nullptr;
};

Tqo_Role*& OwnRole() { return Instance<WorldQoRoleInstances>().OwnRole; }

namespace {

enum class FieldType : uint8_t { U8, U16, I16, I32, U32 };

// The address is untyped, so `type` must name the exact type of the member behind `place`; the
// casts below rely on it and nothing checks it.
struct Field {
    FieldType type;
    void* place;
};

// Stores `value` into the field, raising a range error when it does not fit.
void StoreField(const Field& f, int64_t value) {
    switch (f.type) {
        // `Narrow` runs before the assignment, so a value that does not fit leaves the old one in
        // place: 256 for a U8 field raises the error and changes nothing.
        case FieldType::U8: *static_cast<uint8_t*>(f.place) = Narrow<uint8_t>(value); break;
        case FieldType::U16: *static_cast<uint16_t*>(f.place) = Narrow<uint16_t>(value); break;
        case FieldType::I16: *static_cast<int16_t*>(f.place) = Narrow<int16_t>(value); break;
        case FieldType::I32: *static_cast<int32_t*>(f.place) = Narrow<int32_t>(value); break;
        case FieldType::U32: *static_cast<uint32_t*>(f.place) = Narrow<uint32_t>(value); break;
    }
}

// Every field type fits into 64 signed bits, so an unsigned 4294967295 comes back as that number
// and not as -1.
int64_t LoadField(const Field& f) {
    switch (f.type) {
        case FieldType::U8: return *static_cast<const uint8_t*>(f.place);
        case FieldType::U16: return *static_cast<const uint16_t*>(f.place);
        case FieldType::I16: return *static_cast<const int16_t*>(f.place);
        case FieldType::I32: return *static_cast<const int32_t*>(f.place);
        case FieldType::U32: return *static_cast<const uint32_t*>(f.place);
    }
    return 0;
}

// Both ends of a range belong to it. With the range 47037 to 47072, id 47072 matches and 47073
// does not.
bool InRanges(uint16_t id, std::initializer_list<std::pair<uint16_t, uint16_t>> ranges) {
    for (const auto& [lo, hi] : ranges) {
        if (id >= lo && id <= hi) return true;
    }
    return false;
}

bool IsEscortItem(uint16_t id) { return IsEscortGoods(id); }

bool IsProtectionItem(uint16_t id) {
    return InRanges(id, {{51019, 51054}, {51204, 51209}, {51283, 51320}, {51501, 51501}});
}

constexpr uint16_t kLetterA = 58137;
constexpr uint16_t kLetterB = 58119;

}  // namespace

bool IsEscortGoods(uint16_t id) {
    return InRanges(id, {{47037, 47072}, {47085, 47090}, {47115, 47138}, {47147, 47161}});
}

// The index is checked against the bag's full capacity, not its used length; places beyond the
// length are refused because their item id is 0. Entry states from 16 up also make an entry
// unusable.
bool RoleIsEntryUsable(const Tqo_Role& role, int bag, int32_t index) {
    if (bag < 1 || bag > 5 || index < 0 || index >= TRoleBag::kPlaces) return false;
    const TRoleItem& e = role.Bag(bag).Places[static_cast<size_t>(index)];
    if (e.ItemId == 0 || e.EntryState() >= 16) return false;
    // The escort agency's goods in bag 3 belong to the job, never to the player's use.
    return bag != 3 || !IsEscortGoods(e.Id());
}

Tqo_Role::Tqo_Role() {
    // Publishes the address of a member, so the pointer is good only while this object exists at
    // this address; the destructor withdraws it.
    RoleEffectFlags() = &EffectFlags;
    OwnSyncInfo().ResetMarks();
}

Tqo_Role::~Tqo_Role() {
    // Withdrawn only if it still points here. A role constructed before this one is destroyed has
    // already put its own flags there, and those must stay registered.
    if (RoleEffectFlags() == &EffectFlags) RoleEffectFlags() = nullptr;
}

// Bags are numbered 1 to 5 throughout, while the array starts at 0.
TRoleBag& Tqo_Role::Bag(int bag) { return At(Bags, bag - 1); }
const TRoleBag& Tqo_Role::Bag(int bag) const { return At(Bags, bag - 1); }

// The kinds are tested in order and the first bag that accepts the kind is taken. 0 means that no
// bag takes the item; callers treat it as a refusal or as a count of 0.
int Tqo_Role::BagOfItem(uint16_t itemId) {
    const uint8_t kind = ItemRecordOfId(itemId).Kind;
    if (IsBag1ItemKind(kind)) return 1;
    if (IsBag2ItemKind(kind)) return 2;
    if (IsBag3ItemKind(kind)) return 3;
    if (IsBag4ItemKind(kind)) return 4;
    if (IsBag5ItemKind(kind)) return 5;
    return 0;
}

void Tqo_Role::ClearBags() {
    for (auto& bag : Bags) bag = TRoleBag{};
    ItemTotal = 0;
    QuickSlots = {};
    EquipSlots = {};
}

bool Tqo_Role::AppendItem(uint16_t itemId, int16_t variant, uint8_t durability) {
    // Id 0 marks an empty place: storing it would count an item no lookup can see.
    if (itemId == 0) return false;
    const int b = BagOfItem(itemId);
    if (b == 0) return false;
    TRoleBag& bag = Bag(b);
    // The new entry goes behind the last used place even when removals have left holes before it,
    // so `Length` grows with each append until `CompactBags` runs.
    TRoleItem& e = At(bag.Places, bag.Length);
    e = TRoleItem{};
    // The id is stored as a signed 16-bit number, so ids above 32767 turn negative: 58137 is kept
    // as -7399. Test `ItemId` against 0 only, and use `Id()` for comparing ids.
    e.ItemId = static_cast<int16_t>(itemId);
    e.Variant = variant;
    e.Durability = durability;
    e.Present = 1;
    ++bag.Count;
    ++bag.Length;
    ++ItemTotal;
    return true;
}

// Removes only the first entry that agrees in id, variant and durability and is in the free state;
// linked, used or offered entries are passed over.
bool Tqo_Role::RemoveFreeEntry(uint16_t itemId, int16_t variant, uint8_t durability) {
    const int b = BagOfItem(itemId);
    if (b == 0) return false;
    TRoleBag& bag = Bag(b);
    for (int32_t i = 0; i < bag.Length; ++i) {
        TRoleItem& e = bag.Places[i];
        if (e.ItemId != 0 && e.Id() == itemId && e.Variant == variant && e.Durability == durability &&
            e.State == entry_state::kFree) {
            // Leaves a hole and does not lower `Length`, so the places of the entries behind it,
            // which shortcuts may refer to, stay valid.
            e = TRoleItem{};
            --bag.Count;
            --ItemTotal;
            return true;
        }
    }
    return false;
}

// ---- server data ------------------------------------------------------------

void Tqo_Role::ReadItemList(PayloadReader& r, bool countLetters) {
    // Entries are appended to whatever the bags hold already. For the list to replace the
    // contents, `ClearBags` must have run first.
    const uint16_t n = r.UInt16();
    int32_t letters[2] = {0, 0};
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t id = r.UInt16();
        const int16_t variant = r.Int16();
        const uint8_t durability = r.Byte();
        if (countLetters) {
            if (id == kLetterA) ++letters[0];
            if (id == kLetterB) ++letters[1];
        }
        // The result is ignored on purpose of alignment: an entry with id 0 or without a bag is
        // dropped, but its five bytes have been read and the next entry starts correctly.
        AppendItem(id, variant, durability);
    }
    if (!countLetters) return;
    for (int32_t count : letters) {
        // The two letter ids are counted apart and each gives its own note, so two of one and one
        // of the other produce two notes.
        if (count <= 0) continue;
        ByteString note = "目前身上有";
        note += std::to_string(count);
        note += "封警告函，超过三封就被开除，慎思...";
        Context().MessageLog().AddNote(note, 0);
    }
}

void Tqo_Role::ReadFullRecord(const ByteString& record) {
    // The record holds the item list, nine worn slots of five bytes each, and the attribute block
    // with its tail, in this order. Slot 0 of `EquipSlots` is not in the message.
    PayloadReader r(record);
    ReadItemList(r, true);
    for (int slot = 1; slot <= 9; ++slot) {
        TEquipSlot& s = EquipSlots[slot];
        s = TEquipSlot{};
        s.ItemId = r.Int16();
        s.Variant = r.Int16();
        s.Durability = r.Byte();
    }
    for (int slot = 1; slot <= 9; ++slot) {
        const TEquipSlot& s = EquipSlots[slot];
        if (s.ItemId == 0) continue;
        // A worn item is taken out of the bags, because `GetItemCount` and `GetCarriedWeight` add
        // the worn slots to the bags and would count it twice. When no free entry matches, nothing
        // is removed and the slot still stands.
        RemoveFreeEntry(static_cast<uint16_t>(s.ItemId), s.Variant, s.Durability);
        if (avatar_) avatar_->SetWornItem(slot, s.ItemId, s.Variant, s.Durability);
    }
    // Closes the holes the worn items have just left, so appends that follow continue directly
    // behind the last item.
    CompactBags();
    ReadAttributeBlock(r, true, true, true);
    // What the whole record sets going once it is in.
    if (avatar_ != nullptr) {
        // These calls read the bags, the companions and the active pet, so they have to come after
        // the list and the attribute block are complete.
        if (const uint16_t escort = GetEscortItem(); escort != 0) avatar_->AttachEscortCart(escort);
        if (GetMercenaryItem() != 0) {
            const TRoleMercenary& m = ActiveMercenary(OwnCompanions());
            avatar_->AttachBodyguard(m.Id, m.Name);
        }
        const uint16_t pet = GetPetItem();
        // The pet item in bag 5 and the record of the active pet must name the same kind. With no
        // active pet the record is a default one.
        if (pet != 0 && pet == ActivePetRecord().Kind) avatar_->AttachPet(pet);
    }
    Context().CraftingWorld().SumGearBonuses(0);
    // With show off the helper's toggle only loads its settings at the first use.
    Context().Helper().ToggleAssistant(false);
    // The payment pages' QR pictures follow the account's server.
    if (PaymentPageSwitch != 0 && QRcodeManager() != nullptr) QRcodeManager()->BuildForRole(StageValue894);
}

// This record brings items and attributes but no worn slots, so all nine are emptied, on the
// avatar too. Letters are not announced, the tail is not expected, and the avatar's qi is left as
// it is.
void Tqo_Role::ReadCharacterRecord(const ByteString& record) {
    PayloadReader r(record);
    ReadItemList(r, false);
    for (int slot = 1; slot <= 9; ++slot) {
        EquipSlots[slot] = TEquipSlot{};
        if (avatar_) avatar_->SetWornItem(slot, 0, 0, 0);
    }
    ReadAttributeBlock(r, false, true, false);
}

void Tqo_Role::ReadAttributeRecord(const ByteString& record) {
    PayloadReader r(record);
    ReadAttributeBlock(r, false, false, true);
}

// The order of the reads is the message format: adding, dropping or moving one shifts every field
// after it. Fields are stored as they are read, so a record cut short leaves the earlier ones new
// and the later ones old, and the avatar refresh at the end is not reached.
void Tqo_Role::ReadAttributeBlock(PayloadReader& r, bool full, bool handFigures, bool refreshQi) {
    auto u8 = [&] { return r.Byte(); };
    auto u16 = [&] { return r.UInt16(); };
    auto i32 = [&] { return r.Int32(); };
    // Read as a signed number and reinterpreted, so the four bytes of -1 become 4294967295.
    auto u32 = [&] { return static_cast<uint32_t>(r.Int32()); };
    // One art takes nine bytes: one reserved, two for the level, four for the experience and two
    // for the id.
    auto art = [&](TMartialArt& a) {
        a.Reserved = u8();
        a.Level = u16();
        a.Experience = i32();
        a.ArtId = u16();
    };

    JingMax = u16();
    Jing = u16();
    QiMax = i32();
    Qi = i32();
    ShenMax = u16();
    Shen = u16();
    Neili = i32();
    NeiliMax = i32();
    for (uint8_t* a : {&Attr30, &Attr31, &Attr32, &Attr33, &Attr34, &Attr35, &Attr36, &Attr37}) *a = u8();
    StudyPoints = u16();
    Attr41 = i32();
    Attr42 = i32();
    Attr43 = u32();
    for (int32_t* a : {&Attr44, &Attr45, &Attr46, &Attr47, &Attr48}) *a = i32();
    Attr50 = u16();
    Attr51 = u16();
    Attr52 = u8();
    u16();  // attribute 53: the carrying-limit base is set by its own message only
    Attr54 = u8();
    Attr55 = i32();
    Attr56 = u8();
    Attr57 = i32();
    Attr58 = i32();
    Money = u32();
    Attr61 = u32();
    for (int i = 0; i <= 20; ++i) StatusSlots[i] = r.Int16();
    for (auto& b : Birthday) b = u8();
    Gender = u8();
    SetFactionId(u16());
    Attr66 = i32();
    Attr67 = i32();
    Attr68 = u32();
    // The value travels unsigned with 2000 added, so 2000 means 0 and 1500 means -500. Anything
    // above 34767 would pass the int16 limit and raises an error.
    Attr69 = Narrow<int16_t>(int32_t{u16()} - 2000);
    SetOrgId(u16());
    SetAttr75(u16());
    Attr73 = u8();
    Attr74 = i32();
    Attr80 = Narrow<int16_t>(int32_t{u16()} - 2000);
    Attr81 = i32();
    Attr82 = u8();
    Attr83 = i32();
    Attr84 = u8();
    for (auto& a : EquippedArts) a = u16();
    for (auto& s : Skills) {
        s.Level = u16();
        s.Experience = i32();
    }
    SpecialSkillLevel = u16();
    SpecialSkillExp = i32();
    Attr172 = u16();
    Attr173 = i32();
    Attr175 = u8();
    const uint8_t artCount = u8();
    // Only 50 places exist: a larger count would make every search run past them.
    if (artCount > kMartialArtPlaces) throw RangeError("martial-art count above 50");
    // Stored only after the check, so a refused count leaves the old one in force.
    MartialArtCount = artCount;
    // The arts come in two parts: the first 16 here, the others after the later attributes. The
    // count may already cover arts that have not been read at this point.
    for (int i = 0; i < 16; ++i) art(MartialArts[i]);
    for (auto& s : TrainedSkills) {
        s.Level = u8();
        s.Experience = i32();
    }
    Attr230 = u8();
    Attr231 = u8();
    if (handFigures && avatar_) avatar_->SetFigures(Attr230, Attr231);
    Attr250 = u8();
    Attr251 = u8();
    for (uint32_t* a : {&Attr252, &Attr253, &Attr254, &Attr255}) *a = u32();
    for (uint32_t* a : {&Attr247, &Attr248, &Attr249}) *a = u32();
    Attr238 = u8();
    Attr239 = u8();
    Attr245 = u8();
    Attr246 = i32();
    // Read into a local first, so a negative number is refused without touching the field.
    const int32_t a372 = i32();
    if (a372 < 0) throw RangeError("negative attribute 372");
    Attr372 = a372;
    for (int i = 16; i < kMartialArtPlaces; ++i) art(MartialArts[i]);
    // The second part of the status slots; 0 to 20 were read near the start of the block.
    for (int i = 21; i <= 27; ++i) StatusSlots[i] = r.Int16();
    // The tail is present only in the full record; asking for it elsewhere would read past the
    // block. `ReadFullRecord` uses `PaymentPageSwitch` and `StageValue894` as soon as this
    // returns.
    if (full) {
        GameByte879 = u8();
        GameMasterByte = u8();
        TailByte881 = u8();
        for (auto& b : TailDouble882) b = u8();
        GameValue890 = i32();
        StageValue894 = i32();
        GameServerNumber() = StageValue894;
        PaymentPageSwitch = u16();
        StageByte900 = u8();
    }
    RefreshAvatar(refreshQi);
}

// Pushes the values the avatar shows. The carried mark is derived from bag 5 and the aura from the
// trained skills, so call this after those have been stored.
void Tqo_Role::RefreshAvatar(bool refreshQi) {
    if (!avatar_) return;
    avatar_->SetFigures(Attr230, Attr231);
    avatar_->SetGoodEvil(Attr69);
    avatar_->SetPkValue(Attr56);
    if (refreshQi) avatar_->SetQi(Qi);
    avatar_->SetCarriedMark(GetCarriedMarkKind());
    avatar_->SetSkillAura(GetSkillAura());
    UpdateAvatarStatusFlags();
}

// Closes the gaps in the outer numbering so that the skills form one run from 100 to 129: 120-125
// become 110-115, 130-133 become 116-119, 144 and 145 become 120 and 121, 155-162 become 122-129.
// For example, 131 becomes 117, the experience of `Skills[8]`. Apply it once only: a result such
// as 120 would be moved again.
int32_t Tqo_Role::RemapAttributeNumber(int32_t n) {
    if (n >= 120 && n <= 125) return n - 10;
    if (n >= 130 && n <= 133) return n - 14;
    if (n == 144 || n == 145) return n - 24;
    if (n >= 155 && n <= 162) return n - 33;
    return n;
}

void Tqo_Role::StoreAttribute(int32_t n, int64_t v, bool ex) {
    using T = FieldType;
    // Each case pairs a number with a field and its type. `AttributeValue` holds the same table
    // for reading, so a change to one usually needs the same change there.
    auto put = [&](T type, void* place) { StoreField(Field{type, place}, v); };
    switch (n) {
        case 21: return put(T::U16, &JingMax);
        case 22: return put(T::U16, &Jing);
        case 23: return put(T::I32, &QiMax);
        case 24: return put(T::I32, &Qi);
        case 25: return put(T::U16, &ShenMax);
        case 26: return put(T::U16, &Shen);
        case 27: return put(T::I32, &Neili);
        case 28: return put(T::I32, &NeiliMax);
        case 30: return put(T::U8, &Attr30);
        case 31: return put(T::U8, &Attr31);
        case 32: return put(T::U8, &Attr32);
        case 33: return put(T::U8, &Attr33);
        case 34: return put(T::U8, &Attr34);
        case 35: return put(T::U8, &Attr35);
        case 36: return put(T::U8, &Attr36);
        case 37: return put(T::U8, &Attr37);
        case 40: return put(T::U16, &StudyPoints);
        case 41: return put(T::I32, &Attr41);
        case 42: return put(T::I32, &Attr42);
        case 43: return put(T::U32, &Attr43);
        case 44: return put(T::I32, &Attr44);
        case 45: return put(T::I32, &Attr45);
        case 46: return put(T::I32, &Attr46);
        case 47: return put(T::I32, &Attr47);
        case 48: return put(T::I32, &Attr48);
        case 50: return put(T::U16, &Attr50);
        case 51: return put(T::U16, &Attr51);
        case 52: return put(T::U8, &Attr52);
        case 53:
            // Only the extended route sets the base of the carrying limit. Reading attribute 53
            // gives the computed limit from `GetWeightLimit`, not this field.
            if (ex) put(T::U16, &WeightBase);
            return;
        case 54: return put(T::U8, &Attr54);
        case 55: return put(T::I32, &Attr55);
        case 56:
            put(T::U8, &Attr56);
            if (avatar_) avatar_->SetPkValue(Attr56);
            return;
        case 57: return put(T::I32, &Attr57);
        case 58: return put(T::I32, &Attr58);
        case 60: return put(T::U32, &Money);
        // Faction, organisation and attribute 75 go through their setters, since the value may
        // live in the avatar's player record.
        case 61: return put(T::U32, &Attr61);
        case 64: return put(T::U8, &Gender);
        case 65: return SetFactionId(Narrow<uint16_t>(v));
        case 66: return put(T::I32, &Attr66);
        case 67: return put(T::I32, &Attr67);
        case 68: return put(T::U32, &Attr68);
        case 69: return put(T::I16, &Attr69);
        case 70: return SetOrgId(Narrow<uint16_t>(v));
        case 73: return put(T::U8, &Attr73);
        case 74: return put(T::I32, &Attr74);
        case 75: return SetAttr75(Narrow<uint16_t>(v));
        case 80: return put(T::I16, &Attr80);
        case 81: return put(T::I32, &Attr81);
        case 82: return put(T::U8, &Attr82);
        case 83: return put(T::I32, &Attr83);
        case 84: return put(T::U8, &Attr84);
        case 170: return put(T::U16, &SpecialSkillLevel);
        case 171: return put(T::I32, &SpecialSkillExp);
        case 172: return put(T::U16, &Attr172);
        case 173: return put(T::I32, &Attr173);
        case 175: return put(T::U8, &Attr175);
        case 180:
            // Only 50 places exist: a larger count would make every search run past them.
            MartialArtCount = Narrow<uint8_t>(v);
            if (MartialArtCount > kMartialArtPlaces) {
                // The count has been stored by now, so it is brought back to the limit before the
                // error is raised; otherwise a caller that catches the error would go on with a
                // count larger than the table.
                MartialArtCount = kMartialArtPlaces;
                throw RangeError("martial-art count above 50");
            }
            return;
        case 230: return put(T::U8, &Attr230);
        case 231: return put(T::U8, &Attr231);
        case 238: return put(T::U8, &Attr238);
        case 239: return put(T::U8, &Attr239);
        case 245: return put(T::U8, &Attr245);
        case 246: return put(T::I32, &Attr246);
        case 247: return put(T::U32, &Attr247);
        case 248: return put(T::U32, &Attr248);
        case 249: return put(T::U32, &Attr249);
        case 250: return put(T::U8, &Attr250);
        case 251: return put(T::U8, &Attr251);
        case 252: return put(T::U32, &Attr252);
        case 253: return put(T::U32, &Attr253);
        case 254: return put(T::U32, &Attr254);
        case 255: return put(T::U32, &Attr255);
        default: break;
    }
    // Without the extended flag the numbers of the tables below are ignored silently, with no
    // error.
    if (!ex) return;
    // Attribute 85 is the first equipped art, so 87 is `EquippedArts[2]`.
    if (n >= 85 && n <= 99) return put(T::U16, &EquippedArts[n - 85]);
    if (n >= 100 && n <= 129) {
        // Two numbers per skill, the even one for the level and the odd one for the experience:
        // 104 is the level of `Skills[2]`, 105 its experience.
        TRoleSkill& s = Skills[(n - 100) / 2];
        return n % 2 == 0 ? put(T::U16, &s.Level) : put(T::I32, &s.Experience);
    }
    if (n >= 190 && n <= 211) {
        // The same pairing from 190: 194 is the level of `TrainedSkills[2]` and 195 its
        // experience. The level is a single byte here, so 256 raises an error.
        TTrainedSkill& s = TrainedSkills[(n - 190) / 2];
        return n % 2 == 0 ? put(T::U8, &s.Level) : put(T::I32, &s.Experience);
    }
}

// The automatic uses that follow some attributes (learning-point items, restoratives,
// the child's internal force) and the battle record's redraw belong to the item-use
// rules and the battle screen; they join here when those exist.
void Tqo_Role::SetAttribute(uint8_t number, int64_t value) {
    // The value is stored first because the follow-up rules read the fields, not the argument. If
    // storing raises an error, no rule runs. The number is used as it comes, without remapping.
    StoreAttribute(number, value, false);
    AfterAttributeSet(number);
}

// Not a pure lookup: an entry found in bag 4 is also marked as in use. Bag 3 is searched first and
// its entries keep their state. The two outputs are written only when the result is true.
bool Tqo_Role::FindWorkItem(uint16_t itemId, int16_t& variant, uint8_t& durability) {
    for (int bag : {3, 4}) {
        TRoleBag& b = Bags[size_t(bag - 1)];
        const int32_t length = std::clamp(b.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < length; ++i) {
            TRoleItem& e = b.Places[size_t(i)];
            if (e.ItemId == 0 || e.Id() != itemId) continue;
            variant = e.Variant;
            durability = e.Durability;
            // Replaces the entry state but keeps the on-sale bit, so an entry on offer stays on
            // offer.
            if (bag == 4) e.State = static_cast<uint8_t>((e.State & entry_state::kOnSaleBit) | entry_state::kInUse);
            return true;
        }
    }
    return false;
}

void Tqo_Role::UseLearningPointItem() {
    struct Rule {
        uint32_t atLeast;  // the new points must be at least this
        uint16_t item;
        uint32_t cost;
    };
    // The rules are tried in this order and at most one item is used per call. With 30000 points
    // and both 58264 and 63523 in the bags, 58264 is used and 20000 points remain.
    static constexpr std::array<Rule, 4> kRules = {
        {{10000, 58264, 10000}, {25000, 63523, 25000}, {65200, 58181, 65200}, {65200, 48026, 65200}}};
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps. The flag is needed because
    // no value of `LastStudyItemUse` can mean "not used yet". A gap of exactly 7000 is still
    // refused.
    if (StudyItemUsed && static_cast<uint32_t>(now - LastStudyItemUse) <= 7000) return;
    for (const Rule& rule : kRules) {
        if (StudyPoints < rule.atLeast || CountItem(rule.item) <= 0) continue;
        int16_t variant = 0;
        uint8_t durability = 0;
        if (!FindWorkItem(rule.item, variant, durability)) continue;
        if (!MsgSender()) throw PlainError("no message builder");
        SendItemUse(*MsgSender(), rule.item, variant, 0, 1, durability);
        // The points are taken off locally as soon as the message is sent. This cannot go below 0,
        // since every rule's minimum equals its cost.
        StudyPoints = static_cast<uint16_t>(StudyPoints - rule.cost);
        LastStudyItemUse = now;
        StudyItemUsed = true;
        return;
    }
}

// Runs the rules tied to single attributes after `SetAttribute`; `SetAttributeEx` does not come
// here. A negative fight kind means that no fight is running.
void Tqo_Role::AfterAttributeSet(uint8_t number) {
    BattleService& battle = Context().Battle();
    const int32_t fightKind = battle.RunningFightKind();
    const bool fighting = fightKind >= 0;
    if (number == 40 && fighting && GameSet() && GameSet()->AutoLearningItems != 0) UseLearningPointItem();
    if (number == 22) {
        // Each pending skip swallows one change of attribute 22: with a value of 2 the next two
        // changes pass without a check and the third can trigger a restorative.
        if (AutoUseSkip > 0) {
            --AutoUseSkip;
        } else if (AutoUseMode == 1 || AutoUseMode == 2) {
            if (IsBelowAlertLevel(Jing)) AutoUseRestoratives();
        }
    }
    if (number == 27 && fighting) {
        // In these kinds of fight the child's items are not used to restore internal force.
        static constexpr std::array<int32_t, 8> kNoChildKinds = {6, 10, 11, 13, 15, 18, 19, 32};
        WorldService& world = Context().World();
        if (std::find(kNoChildKinds.begin(), kNoChildKinds.end(), fightKind) == kNoChildKinds.end() &&
            world.OwnChildPresent()) {
            const int32_t threshold = world.OwnChildNeiliThreshold();
            // The limit itself counts as low: with a threshold of 500, an internal force of 500
            // already asks for items.
            if (threshold >= Neili) world.RestoreFromChildItems(27, Neili, threshold);
        }
    }
    if (fighting) battle.MarkOwnValuesChanged();
}

// Accepts the outer numbering and the table ranges, unlike `SetAttribute`, and triggers none of
// the automatic uses.
void Tqo_Role::SetAttributeEx(int32_t number, int64_t value) {
    StoreAttribute(RemapAttributeNumber(number), value, true);
}

// Changes one status slot or one equipped art by its index from 0. A status change also rebuilds
// the avatar's flags. Other kinds return before the battle display is marked.
void Tqo_Role::ApplyIndexedValue(uint8_t kind, uint8_t index, int64_t value) {
    if (kind == 62) {
        At(StatusSlots, index) = Narrow<int16_t>(value);
        UpdateAvatarStatusFlags();
    } else if (kind == 85) {
        At(EquippedArts, index) = Narrow<uint16_t>(value);
    } else {
        return;
    }
    if (Context().Battle().RunningFightKind() >= 0) Context().Battle().MarkOwnValuesChanged();
}

// `table` is the first attribute number of the table, `index` the row from 0 and `field` the
// column from 1. The highest field number of each table stores nothing and queues a fixed message.
// Unknown tables or fields change nothing, yet a running fight is still marked for redraw.
void Tqo_Role::ApplyTableValue(uint8_t table, uint8_t index, uint8_t field, int64_t value) {
    if (table == 100) {
        switch (field) {
            case 1: At(Skills, index).Level = Narrow<uint16_t>(value); break;
            case 2: At(Skills, index).Experience = Narrow<int32_t>(value); break;
            case 3: QueueMessage(ByteString{char(45), char(3)}); break;
            default: break;
        }
    } else if (table == 181) {
        switch (field) {
            case 1: At(MartialArts, index).Reserved = Narrow<uint8_t>(value); break;
            case 2: At(MartialArts, index).Level = Narrow<uint16_t>(value); break;
            case 3: At(MartialArts, index).Experience = Narrow<int32_t>(value); break;
            case 4: At(MartialArts, index).ArtId = Narrow<uint16_t>(value); break;
            case 5: QueueMessage(ByteString{char(150), char(202)}); break;
            default: break;
        }
    } else if (table == 190) {
        switch (field) {
            case 1: At(TrainedSkills, index).Level = Narrow<uint8_t>(value); break;
            case 2: At(TrainedSkills, index).Experience = Narrow<int32_t>(value); break;
            case 3: QueueMessage(ByteString{char(49), char(12), char(6)}); break;
            default: break;
        }
    }
    if (Context().Battle().RunningFightKind() >= 0) Context().Battle().MarkOwnValuesChanged();
}

void Tqo_Role::QueueMessage(const ByteString& message) {
    // A missing sender raises an error, so a message is never dropped unnoticed.
    if (!MsgSender()) throw PlainError("no message builder");
    MsgSender()->Queue(message);
}

void Tqo_Role::CompactMartialArts() {
    // Each empty place takes the next art after it, which leaves it empty: the arts move
    // forward in their order in one pass.
    int write = 0;
    while (write < kMartialArtPlaces && MartialArts[write].ArtId != 0) ++write;
    // With arts A, none, B, none, C the first empty place is 1: B moves to 1, then C to 2, giving
    // A, B, C and two empty places. Places are cleared after the move, so no art exists twice.
    // `MartialArtCount` is not changed here.
    for (int read = write + 1; read < kMartialArtPlaces; ++read) {
        if (MartialArts[read].ArtId == 0) continue;
        MartialArts[write] = MartialArts[read];
        MartialArts[read] = TMartialArt{};
        ++write;
        while (write < read && MartialArts[write].ArtId != 0) ++write;
    }
}

void Tqo_Role::ClearSaleMarks() {
    for (auto& bag : Bags) {
        // Clears the top bit alone and keeps the entry state under it: 0x84 becomes 0x04.
        for (int32_t i = 0; i < bag.Length; ++i) bag.Places[i].State &= 0x7F;
    }
}

// ---- values kept in the avatar's player record ------------------------------

uint16_t Tqo_Role::GetFactionId() const {
    // The player record is the home of the value while there is one, and the member serves only
    // without it. The setters write just the home in force and copy nothing across when the record
    // appears or goes. The organisation and attribute 75 follow the same rule.
    const Tqo_Player* p = avatar_ ? avatar_->PlayerRecord() : nullptr;
    return p ? p->FactionId : factionId_;
}
void Tqo_Role::SetFactionId(uint16_t id) {
    Tqo_Player* p = avatar_ ? avatar_->PlayerRecord() : nullptr;
    (p ? p->FactionId : factionId_) = id;
}
uint16_t Tqo_Role::GetOrgId() const {
    const Tqo_Player* p = avatar_ ? avatar_->PlayerRecord() : nullptr;
    return p ? p->OrgId : orgId_;
}
void Tqo_Role::SetOrgId(uint16_t id) {
    Tqo_Player* p = avatar_ ? avatar_->PlayerRecord() : nullptr;
    (p ? p->OrgId : orgId_) = id;
}
uint16_t Tqo_Role::GetAttr75() const {
    const Tqo_Player* p = avatar_ ? avatar_->PlayerRecord() : nullptr;
    return p ? p->Attr75 : attr75_;
}
void Tqo_Role::SetAttr75(uint16_t v) {
    Tqo_Player* p = avatar_ ? avatar_->PlayerRecord() : nullptr;
    (p ? p->Attr75 : attr75_) = v;
}

// ---- queries ----------------------------------------------------------------

namespace {
// Slots are numbered from 1, so element 0 of the array is left out.
int32_t FilledEquipSlots(const std::array<TEquipSlot, 10>& slots) {
    int32_t n = 0;
    for (int s = 1; s <= 9; ++s) n += slots[s].ItemId != 0 ? 1 : 0;
    return n;
}
}  // namespace

int32_t Tqo_Role::GetItemCount() const {
    int32_t n = FilledEquipSlots(EquipSlots);
    for (const auto& bag : Bags) n += bag.Count;
    return n;
}

int32_t Tqo_Role::GetItemCountWithoutBag5() const { return GetItemCount() - Bag(5).Count; }

// Walks the places instead of adding up the counts, because `Count` includes entries whose state
// does not occupy a place. Worn items are always included.
int32_t Tqo_Role::CountOccupiedPlaces(bool withoutBag5) const {
    int32_t n = FilledEquipSlots(EquipSlots);
    for (int b = 1; b <= (withoutBag5 ? 4 : 5); ++b) {
        const TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length; ++i) {
            if (bag.Places[i].ItemId != 0 && bag.Places[i].Occupies()) ++n;
        }
    }
    return n;
}

int32_t Tqo_Role::CountItem(uint16_t itemId) const {
    const int b = BagOfItem(itemId);
    // Id 0 must be refused: empty places carry it and would all match.
    if (b == 0 || itemId == 0) return 0;
    const TRoleBag& bag = Bag(b);
    int32_t n = 0;
    for (int32_t i = 0; i < bag.Length; ++i) n += bag.Places[i].Id() == itemId ? 1 : 0;
    return n;
}

// `kind` chooses the bags: 1 for bag 3, 2 for bag 4, 3 for bag 3 and then bag 4; a 0 in the list
// ends it. Only the first match is used, and true says that it was handed on, not that the use
// succeeded.
bool Tqo_Role::UseFirstItemOfId(int kind, uint16_t itemId) {
    if (itemId == 0) return false;
    std::array<int, 2> bags{};
    switch (kind) {
        case 1: bags = {3, 0}; break;
        case 2: bags = {4, 0}; break;
        case 3: bags = {3, 4}; break;
        default: return false;
    }
    for (const int b : bags) {
        if (b == 0) break;
        const TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length; ++i) {
            if (bag.Places[i].Id() != itemId) continue;
            Context().OwnCharacter().UseItemAt(b, i, 0);
            return true;
        }
    }
    return false;
}

namespace {
// A free entry of the counting queries: entry state 0 (whether or not the open shop buys
// it), and in bag 3 also a held tool (the whole State byte 4, so not while the shop buys it).
bool CountsFree(const TRoleItem& e, int bag) {
    return e.EntryState() == entry_state::kFree || (bag == 3 && e.State == 4);
}
}  // namespace

int32_t Tqo_Role::CountFreeItem(uint16_t itemId) const {
    const int b = BagOfItem(itemId);
    // Items of bag 5 answer 0 here even when carried; `CountItem` does count them. The two
    // variants below keep to the same rule.
    if (b == 0 || b == 5 || itemId == 0) return 0;
    const TRoleBag& bag = Bag(b);
    int32_t n = 0;
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[i];
        n += e.Id() == itemId && CountsFree(e, b) ? 1 : 0;
    }
    return n;
}

uint16_t Tqo_Role::CountItemVariant(uint16_t itemId, int16_t variant, uint8_t durability) const {
    const int b = BagOfItem(itemId);
    if (b == 0 || b == 5 || itemId == 0) return 0;
    const TRoleBag& bag = Bag(b);
    uint16_t n = 0;
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[i];
        n += e.Id() == itemId && e.Variant == variant && e.Durability == durability && CountsFree(e, b) ? 1 : 0;
    }
    return n;
}

uint16_t Tqo_Role::CountItemDurability(uint16_t itemId, uint8_t durability) const {
    const int b = BagOfItem(itemId);
    if (b == 0 || b == 5 || itemId == 0) return 0;
    const TRoleBag& bag = Bag(b);
    uint16_t n = 0;
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[i];
        n += e.Id() == itemId && e.Durability == durability && CountsFree(e, b) ? 1 : 0;
    }
    return n;
}

// Gives the durability byte of the first match. 0 can mean that the item is absent or that its
// byte is 0.
uint8_t Tqo_Role::GetBag5ItemByte(uint16_t itemId) const {
    if (itemId == 0 || BagOfItem(itemId) != 5) return 0;
    const TRoleBag& bag = Bag(5);
    for (int32_t i = 0; i < bag.Length; ++i) {
        if (bag.Places[i].Id() == itemId) return bag.Places[i].Durability;
    }
    return 0;
}

bool Tqo_Role::HasItem40333() const {
    const TRoleBag& bag = Bag(3);
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[i];
        // Entry states 1 to 15 hide the item from this test; state 0 and those above 15 count.
        if (e.Id() == 40333 && (e.EntryState() == 0 || e.EntryState() > 15)) return true;
    }
    return false;
}

// Returns -1 when neither bag 3 nor bag 5 has the item, otherwise 0 to 2 with 2 the most worn.
// Only the first match is judged, bag 3 before bag 5.
int32_t Tqo_Role::GetItemWearClass(uint16_t itemId) const {
    const TRoleItem* found = nullptr;
    for (int b : {3, 5}) {
        const TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length && !found; ++i) {
            if (itemId != 0 && bag.Places[i].Id() == itemId) found = &bag.Places[i];
        }
        if (found) break;
    }
    if (!found) return -1;
    const uint8_t max = ItemRecordOfId(itemId).MaxUses;
    // An item without a maximum durability has nothing to wear against.
    if (max == 0) return 0;
    const float ratio = static_cast<float>(found->Durability) / static_cast<float>(max);
    // Of a maximum of 100, a durability of 30 gives 2, 50 gives 1 and 80 gives 0. Exactly 33 gives
    // 1, because the float quotient is slightly larger than the double 0.33.
    if (ratio <= 0.33) return 2;
    if (ratio <= 0.66) return 1;
    return 0;
}

uint16_t Tqo_Role::GetEscortItem() const {
    const TRoleItem* found = nullptr;
    const TRoleBag& b3 = Bag(3);
    for (int32_t i = 0; i < b3.Length && !found; ++i) {
        if (IsEscortItem(b3.Places[i].Id())) found = &b3.Places[i];
    }
    const TRoleBag& b5 = Bag(5);
    // Bag 5 is searched only when bag 3 had no escort goods. The first match then decides alone:
    // with a durability of 0 the answer is 0, and no later entry is tried.
    for (int32_t i = 0; i < b5.Length && !found; ++i) {
        if (IsProtectionItem(b5.Places[i].Id())) found = &b5.Places[i];
    }
    return found && found->Durability != 0 ? found->Id() : 0;
}

uint16_t Tqo_Role::GetMercenaryItem() const {
    const TRoleBag& bag = Bag(3);
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[i];
        // The first item in the range decides, so a spent one gives 0 even if another lies behind
        // it. `GetPetItem` works the same way on bag 5.
        if (e.Id() >= 43001 && e.Id() <= 43010) return e.Durability != 0 ? e.Id() : 0;
    }
    return 0;
}

uint16_t Tqo_Role::GetPetItem() const {
    const TRoleBag& bag = Bag(5);
    for (int32_t i = 0; i < bag.Length; ++i) {
        const TRoleItem& e = bag.Places[i];
        if (e.Id() >= 52001 && e.Id() <= 52019) return e.Durability != 0 ? e.Id() : 0;
    }
    return 0;
}

int32_t Tqo_Role::GetPetFigure(int32_t kind) {
    static constexpr int32_t kFigures[19] = {20504, 20502, 20500, 20501, 20503, 20505, 20506,
                                             20511, 20507, 20508, 20509, 20510, 20512, 20513,
                                             20514, 20515, 20516, 20517, 20518};
    if (kind < 52001 || kind > 52019) return -1;
    // The figures do not follow the order of the kinds, so they need a table: 52001 gives 20504
    // and 52008 gives 20511.
    return kFigures[kind - 52001];
}

// Pet places count from 1 to 5. Any other active place yields a shared default record, so callers
// can read the result without a null check.
const TRolePet& Tqo_Role::ActivePetRecord() const {
    static const TRolePet kNoPet{};
    return ActivePet >= 1 && ActivePet <= 5 ? PetPlaces[ActivePet] : kNoPet;
}

bool Tqo_Role::PetCarriesItems() const {
    for (uint16_t id : PetBagItems)
        if (id != 0) return true;
    return false;
}

uint8_t Tqo_Role::GetCarriedMarkKind() const {
    const TRoleBag& bag = Bag(5);
    for (int32_t i = 0; i < bag.Length; ++i) {
        // The lower place wins when both items are carried, not the lower id.
        if (bag.Places[i].Id() == 50060) return 1;
        if (bag.Places[i].Id() == 50521) return 2;
    }
    return 0;
}

uint8_t Tqo_Role::GetSkillAura() const {
    int k = 0;
    uint8_t m = 0;
    for (int i = 0; i < static_cast<int>(TrainedSkills.size()); ++i) {
        // The strict comparison keeps the first of several equally high skills.
        if (TrainedSkills[i].Level > m) {
            m = TrainedSkills[i].Level;
            k = i;
        }
    }
    if (m < 10) return 0;
    // The tens of the level, at most 10, plus 10 for each step of the skill's index. Level 47 at
    // index 2 gives 4 + 20 = 24; level 100 or more there gives 30.
    return static_cast<uint8_t>(std::min<int>(m, 100) / 10 + 10 * k);
}

uint16_t Tqo_Role::GetWeightLimit() const {
    // Summed in 64 bits so the range check at the end sees the true total. Attribute 30 at 20 and
    // attribute 36 at 10 start it at 100 + 30 = 130.
    int64_t limit = 5 * int64_t{Attr30} + 3 * int64_t{Attr36};
    static constexpr uint16_t kCarriers[3] = {40331, 40515, 37387};
    bool seen[3] = {false, false, false};
    const TRoleBag& bag = Bag(3);
    for (int32_t i = 0; i < bag.Length && !(seen[0] && seen[1] && seen[2]); ++i) {
        const TRoleItem& e = bag.Places[i];
        if (!(e.EntryState() == 0 || e.EntryState() > 15)) continue;
        for (int c = 0; c < 3; ++c) {
            // Each of the three items adds its 100 once, however many copies lie in the bag.
            // Copies in states 1 to 15 add nothing.
            if (!seen[c] && e.Id() == kCarriers[c]) {
                seen[c] = true;
                limit += 100;
            }
        }
    }
    // Integer division makes this rise in steps: attribute 73 from 13 to 24 adds 2, from 25 to 36
    // adds 4, and so on.
    if (GetFactionId() == 15 && Attr73 >= 13) limit += (Attr73 - 13) / 12 * 2 + 2;
    // The kind of the pet in the active place: the places move up when one is given away,
    // and the place's own record moves with them.
    if (ActivePet >= 1 && ActivePet <= 5) limit += ActivePetRecord().Kind == 52008 ? 20 : 10;
    limit += WeightBase;
    // A total beyond 16 bits raises an error instead of wrapping to a small limit.
    if (limit > 65535) throw IntOverflowError();
    return static_cast<uint16_t>(limit);
}

int32_t Tqo_Role::GetCarriedWeight() const {
    // The tables are found once for the whole sum (the bag windows ask every frame, over up
    // to 2,575 places); each weight is then ItemRecordOfId's record, range check included.
    const auto& table = ItemTable();
    const auto& index = ItemIdIndex();
    const auto weightOf = [&](uint16_t id) { return At(table, index[id]).Weight; };
    int32_t sum = 0;
    for (const auto& bag : Bags) {
        for (int32_t i = 0; i < bag.Length; ++i) {
            const TRoleItem& e = bag.Places[i];
            // Uses the same test for occupied places as `CountOccupiedPlaces`, so entries that
            // take no place weigh nothing.
            if (e.ItemId != 0 && e.Occupies()) sum += weightOf(e.Id());
        }
    }
    for (int s = 1; s <= 9; ++s) {
        // The cast restores ids above 32767, which the signed field holds as negative numbers and
        // which could not index the table.
        if (EquipSlots[s].ItemId != 0) sum += weightOf(static_cast<uint16_t>(EquipSlots[s].ItemId));
    }
    return sum;
}

uint16_t Tqo_Role::GetMartialArtLevel(uint16_t artId) const {
    // Only places below `MartialArtCount` are searched, and the second bound keeps the loop inside
    // the array whatever the count says. An unknown art gives the same 0 as one at level 0.
    for (int i = 0; i < std::min<int>(MartialArtCount, kMartialArtPlaces); ++i) {
        if (MartialArts[i].ArtId == artId) return MartialArts[i].Level;
    }
    return 0;
}

int32_t Tqo_Role::BattleValue(int32_t number) const {
    if (number >= 0 && number < kStatusSlots) return StatusSlots[static_cast<size_t>(number)];
    // Number 31 is the first equipped art, so 33 reads `EquippedArts[2]`. Numbers in neither range
    // give 0.
    if (number >= 31 && number < 31 + static_cast<int32_t>(EquippedArts.size())) return EquippedArts[static_cast<size_t>(number - 31)];
    return 0;
}

bool Tqo_Role::CompareMartialArtLevel(uint16_t artId, int32_t code, int64_t value) const {
    for (int i = 0; i < std::min<int>(MartialArtCount, kMartialArtPlaces); ++i) {
        if (MartialArts[i].ArtId == artId) return CompareSigned(MartialArts[i].Level, code, value);
    }
    // An art that is not known counts as lower than and different from any value, even 0, so this
    // is not the same as comparing a level of 0.
    return code == 1 || code == 3;
}

bool Tqo_Role::CompareSigned(int64_t value, int32_t code, int64_t operand) {
    switch (code) {
        // Codes 0 and 1 are opposites, as are 2 and 3. Any other code is false.
        case 0: return value >= operand;
        case 1: return value < operand;
        case 2: return value == operand;
        case 3: return value != operand;
        default: return false;
    }
}

bool Tqo_Role::CompareUnsigned(uint32_t value, int32_t code, int64_t operand) {
    return CompareSigned(int64_t{value}, code, operand);
}

// Expects a number already remapped and returns false, with `value` not set, for numbers that
// cannot be compared. The skill and art tables are readable here without the extended flag that
// `StoreAttribute` asks for. `isUnsigned` tells the caller which comparison to use.
bool Tqo_Role::AttributeValue(int32_t n, int64_t& value, bool& isUnsigned) const {
    isUnsigned = false;
    if (n == 53) {
        value = GetWeightLimit();
        return true;
    }
    if (n == 65) return value = GetFactionId(), true;
    if (n == 70) return value = GetOrgId(), true;
    if (n == 75) return value = GetAttr75(), true;
    if (n == 180) return value = MartialArtCount, true;
    // These two are stored by `StoreAttribute` but are not offered for comparison.
    if (n == 230 || n == 231) return false;
    if (n >= 85 && n <= 99) return value = EquippedArts[n - 85], true;
    if (n >= 100 && n <= 129) {
        const TRoleSkill& s = Skills[(n - 100) / 2];
        value = n % 2 == 0 ? int64_t{s.Level} : int64_t{s.Experience};
        return true;
    }
    if (n >= 190 && n <= 211) {
        const TTrainedSkill& s = TrainedSkills[(n - 190) / 2];
        value = n % 2 == 0 ? int64_t{s.Level} : int64_t{s.Experience};
        return true;
    }
    // The stored fields of the attribute table.
    struct Probe {
        FieldType type;
        const void* place;
    };
    const Probe* probe = nullptr;
    Probe p{};
    using T = FieldType;
    auto set = [&](T type, const void* place) {
        p = Probe{type, place};
        probe = &p;
    };
    switch (n) {
        case 21: set(T::U16, &JingMax); break;
        case 22: set(T::U16, &Jing); break;
        case 23: set(T::I32, &QiMax); break;
        case 24: set(T::I32, &Qi); break;
        case 25: set(T::U16, &ShenMax); break;
        case 26: set(T::U16, &Shen); break;
        case 27: set(T::I32, &Neili); break;
        case 28: set(T::I32, &NeiliMax); break;
        case 30: set(T::U8, &Attr30); break;
        case 31: set(T::U8, &Attr31); break;
        case 32: set(T::U8, &Attr32); break;
        case 33: set(T::U8, &Attr33); break;
        case 34: set(T::U8, &Attr34); break;
        case 35: set(T::U8, &Attr35); break;
        case 36: set(T::U8, &Attr36); break;
        case 37: set(T::U8, &Attr37); break;
        case 40: set(T::U16, &StudyPoints); break;
        case 41: set(T::I32, &Attr41); break;
        case 42: set(T::I32, &Attr42); break;
        case 43: set(T::U32, &Attr43); break;
        case 44: set(T::I32, &Attr44); break;
        case 45: set(T::I32, &Attr45); break;
        case 46: set(T::I32, &Attr46); break;
        case 47: set(T::I32, &Attr47); break;
        case 48: set(T::I32, &Attr48); break;
        case 50: set(T::U16, &Attr50); break;
        case 51: set(T::U16, &Attr51); break;
        case 52: set(T::U8, &Attr52); break;
        case 54: set(T::U8, &Attr54); break;
        case 55: set(T::I32, &Attr55); break;
        case 56: set(T::U8, &Attr56); break;
        case 57: set(T::I32, &Attr57); break;
        case 58: set(T::I32, &Attr58); break;
        case 60: set(T::U32, &Money); break;
        case 61: set(T::U32, &Attr61); break;
        case 64: set(T::U8, &Gender); break;
        case 66: set(T::I32, &Attr66); break;
        case 67: set(T::I32, &Attr67); break;
        case 68: set(T::U32, &Attr68); break;
        case 69: set(T::I16, &Attr69); break;
        case 73: set(T::U8, &Attr73); break;
        case 74: set(T::I32, &Attr74); break;
        case 80: set(T::I16, &Attr80); break;
        case 81: set(T::I32, &Attr81); break;
        case 82: set(T::U8, &Attr82); break;
        case 83: set(T::I32, &Attr83); break;
        case 84: set(T::U8, &Attr84); break;
        case 170: set(T::U16, &SpecialSkillLevel); break;
        case 171: set(T::I32, &SpecialSkillExp); break;
        case 172: set(T::U16, &Attr172); break;
        case 173: set(T::I32, &Attr173); break;
        case 175: set(T::U8, &Attr175); break;
        case 238: set(T::U8, &Attr238); break;
        case 239: set(T::U8, &Attr239); break;
        case 245: set(T::U8, &Attr245); break;
        case 246: set(T::I32, &Attr246); break;
        case 247: set(T::U32, &Attr247); break;
        case 248: set(T::U32, &Attr248); break;
        case 249: set(T::U32, &Attr249); break;
        case 250: set(T::U8, &Attr250); break;
        case 251: set(T::U8, &Attr251); break;
        case 252: set(T::U32, &Attr252); break;
        case 253: set(T::U32, &Attr253); break;
        case 254: set(T::U32, &Attr254); break;
        case 255: set(T::U32, &Attr255); break;
        default: break;
    }
    if (!probe) return false;
    // The cast drops const only because `Field` also serves for storing; `LoadField` just reads.
    value = LoadField(Field{probe->type, const_cast<void*>(probe->place)});
    // The smaller unsigned types need no flag, since their values are the same read as signed.
    isUnsigned = probe->type == T::U32;
    return true;
}

// Every uint32 attribute is widened without sign and compared over 64 bits, so values
// at 2^31 and above compare exactly instead of failing.
bool Tqo_Role::CompareAttribute(int32_t number, int32_t code, int64_t operand) const {
    // Checked before the value is fetched, so a bad code is simply false even where computing the
    // attribute would raise an error.
    if (code < 0 || code > 3) return false;
    int64_t value = 0;
    bool isUnsigned = false;
    // An unknown attribute is false for every code, also for "not equal", so a false result does
    // not prove the opposite condition.
    if (!AttributeValue(RemapAttributeNumber(number), value, isUnsigned)) return false;
    if (isUnsigned) return CompareUnsigned(static_cast<uint32_t>(value), code, operand);
    return CompareSigned(value, code, operand);
}

bool Tqo_Role::MeetsItemRequirements(uint16_t itemId) const {
    const ItemRd& rec = ItemRecordOfId(itemId);
    // In each requirement 0 means no demand.
    if (rec.NeedRoleType != 0 && rec.NeedRoleType != Gender) return false;
    if (rec.NeedArtId != 0) {
        for (int i = 0; i < std::min<int>(MartialArtCount, kMartialArtPlaces); ++i) {
            if (MartialArts[i].ArtId == rec.NeedArtId) {
                if (MartialArts[i].Level < rec.NeedArtLevel) return false;
                break;
            }
        }
    }
    const int32_t code = rec.NeedCode;
    if (code < 0) throw RangeError("negative requirement code");
    if (code == 0) return true;
    // The last digit of the code chooses what is compared and the two digits before it choose the
    // skill. Code 31 asks for the level of `Skills[3]`, code 122 for the experience of
    // `Skills[12]`. The skill is looked up before the last digit is examined, so the index must be
    // valid for the other digits too.
    const TRoleSkill& skill = At(Skills, (code / 10) % 100);
    switch (code % 10) {
        case 1: return skill.Level >= rec.NeedValue;
        case 2: return skill.Experience >= int32_t{rec.NeedValue};
        default: return true;
    }
}

// Allows five actions per window, which opens with an action and not at fixed times. With a window
// opened at 0, the sixth action at 500 is refused and one at 1001 opens a new window. Refused
// attempts do not prolong the wait, and the unsigned difference survives a wrap of the tick
// counter.
bool Tqo_Role::CheckActionRate(uint32_t now) {
    if (now - ActionWindowStart > 1000u) {
        ActionWindowStart = now;
        ActionWindowCount = 1;
        return true;
    }
    if (ActionWindowCount >= 5) return false;
    ++ActionWindowCount;
    return true;
}

// ---- maintenance ------------------------------------------------------------

void Tqo_Role::CompactBags() {
    for (int b = 1; b <= kBagCount; ++b) {
        TRoleBag& bag = Bag(b);
        const int32_t length = std::min(bag.Length, kBagPlaces);
        // `a` is the next empty place and `i` runs ahead of it, so entries keep their order. With
        // X, none, Y, none, Z the entry Y moves from 2 to 1 and Z from 4 to 2, and the length
        // becomes 3.
        int32_t a = 0;
        while (a < length && bag.Places[a].ItemId != 0) ++a;
        if (a == length) continue;
        for (int32_t i = a + 1; i < length; ++i) {
            TRoleItem& e = bag.Places[i];
            if (e.ItemId == 0) continue;
            bag.Places[a] = e;
            e = TRoleItem{};
            const TRoleItem& moved = bag.Places[a];
            // Shortcuts remember an entry by its place, so those of a linked entry must learn the
            // new one at once. Entries in other states or in other bags move without this step.
            if ((b == 1 || b == 3) && moved.State == entry_state::kLinked) {
                RelinkShortcut(moved.Id(), moved.Variant, static_cast<uint16_t>(a), static_cast<uint16_t>(i),
                               moved.Durability);
            }
            ++a;
        }
        bag.Length = a;
    }
}

// Corrects every page of the shortcut bar and returns the number, from 1, of the last page
// changed, or -1 for none. Id, variant, durability and old place must all agree, so equal items at
// other places keep their shortcuts.
int32_t Tqo_Role::RelinkShortcutPages(uint16_t itemId, int16_t variant, uint16_t newPlace, uint16_t oldPlace,
                                      uint8_t durability) {
    if (!GameSet()) return -1;
    int32_t last = -1;
    for (int p = 0; p < Tqo_GameSet::kShortcutPages; ++p) {
        for (auto& place : GameSet()->ShortcutBar[p]) {
            // The bar keeps the variant unsigned, so the same cast is needed for negative
            // variants: -1 is stored there as 65535.
            if (place.ItemId == itemId && place.Variant == static_cast<uint16_t>(variant) &&
                place.Durability == durability && place.EntryIndex == oldPlace) {
                place.EntryIndex = newPlace;
                last = p + 1;
            }
        }
    }
    return last;
}

void Tqo_Role::RelinkShortcut(uint16_t itemId, int16_t variant, uint16_t newPlace, uint16_t oldPlace,
                              uint8_t durability) {
    // The quick slots mirror the current page: they follow when that page had the
    // entry, whichever page had it last (the last page alone would leave a slot pointing
    // at the old place whenever a later page also holds the entry).
    bool onCurrentPage = false;
    if (GameSet() && GameSet()->CurrentBarPage >= 1 && GameSet()->CurrentBarPage <= Tqo_GameSet::kShortcutPages) {
        for (const auto& place : GameSet()->ShortcutBar[GameSet()->CurrentBarPage - 1]) {
            onCurrentPage = onCurrentPage || (place.ItemId == itemId && place.Variant == static_cast<uint16_t>(variant) &&
                                              place.Durability == durability && place.EntryIndex == oldPlace);
        }
    }
    // Must come after the check above: it overwrites the old place in the current page too, and
    // the entry could no longer be recognised there.
    RelinkShortcutPages(itemId, variant, newPlace, oldPlace, durability);
    if (!onCurrentPage) return;
    for (auto& slot : QuickSlots) {
        if (static_cast<uint16_t>(slot.ItemId) == itemId && slot.Variant == variant &&
            slot.Durability == durability && slot.EntryIndex == oldPlace) {
            slot.EntryIndex = newPlace;
            return;
        }
    }
}

// Copies the linked entry of bag 3 into the slot again. 255 stands for no slot, and an unlinked
// slot is left alone. The copied id, variant and durability are what `RelinkShortcut` later
// compares.
void Tqo_Role::RefreshQuickSlot(int32_t slot) {
    if (slot == 255) return;
    TQuickSlot& q = At(QuickSlots, slot);
    if (!q.Linked) return;
    TRoleItem& e = At(Bag(3).Places, q.EntryIndex);
    q.ItemId = e.ItemId;
    q.Variant = e.Variant;
    q.Durability = e.Durability;
    q.Present = 1;
    // Without this state `CompactBags` would move the entry and leave its shortcuts at the old
    // place.
    e.State = entry_state::kLinked;
}

void Tqo_Role::RestoreAll() {
    Shen = ShenMax;
    Qi = QiMax;
    Jing = JingMax;
    Neili = NeiliMax;
    for (int s = 0; s < kStatusSlots; ++s) {
        // Status slot 17 survives the restoring. Only the fields change here: the avatar's qi and
        // condition flags are not pushed.
        if (s != 17) StatusSlots[s] = 0;
    }
}

// Turns the status slots into two condition bytes for the avatar. The first is rebuilt completely
// at each call, so a slot that has gone back to 0 loses its bit. Without an avatar nothing
// happens, and the inventory is not closed either.
void Tqo_Role::UpdateAvatarStatusFlags() {
    if (!avatar_) return;
    for (int s = 21; s <= 27; ++s) {
        if (StatusSlots[s] == 0) avatar_->ClearConditionDisplay(s);
    }
    if (StatusSlots[15] == 0) avatar_->ClearConditionDisplay(15);
    if (StatusSlots[19] == 0) avatar_->ClearConditionDisplay(19);
    auto on = [&](int s) { return StatusSlots[s] != 0; };
    uint8_t first = 0;
    if (on(5)) first |= 0x01;
    if (on(9) || on(3) || on(6)) first |= 0x02;
    if (on(7)) first |= 0x04;
    if (on(4)) first |= 0x08;
    if (on(1)) first |= 0x10;
    if (on(8)) first |= 0x20;
    if (GuardianSmoke != 0) first |= 0x40;
    for (int s = 11; s <= 20; ++s) {
        // All these slots share one bit, so the avatar cannot tell them apart. Slots 15 and 19 are
        // left out and had their own displays cleared above.
        if (s != 15 && s != 17 && s != 19 && on(s)) first |= 0x80;
    }
    // Only the upper two bits are decided here; the lower six are carried over from the avatar. A
    // current 0xC5 with slot 2 set and slot 10 at 0 becomes 0x45.
    uint8_t second = avatar_->ConditionByte2() & 0x3F;
    if (on(2)) second |= 0x40;
    if (on(10)) second |= 0x80;
    avatar_->SetConditionBytes(first, second);
    if (on(10)) {
        if (WorldModule* world = Context().FindModule<WorldModule>()) world->Inventory().CloseForConfusion();
    }
}

void Tqo_Role::ShowMount() {
    if (!avatar_) return;
    // The avatar gets the kind counted from 0, so a `MountKind` of 0 is passed as -1.
    avatar_->SetMount(int32_t{MountKind} - 1, MountName, MountStamina, MountMaxStamina);
}

// The two ends differ: a sum below 0 becomes 0, while one above the type's maximum raises an error
// and leaves `place` as it was. 5 with -8 added gives 0.
void Tqo_Role::AddClampedInt(int32_t& place, int64_t amount) {
    const int64_t r = int64_t{place} + amount;
    place = r < 0 ? 0 : Narrow<int32_t>(r);
}

void Tqo_Role::AddClampedWord(uint16_t& place, int64_t amount) {
    // The sum is formed in 64 bits so it cannot wrap before the check: 65530 plus 10 is 65540 and
    // raises an error instead of becoming 4.
    const int64_t r = int64_t{place} + amount;
    place = r < 0 ? 0 : Narrow<uint16_t>(r);
}

}  // namespace qc
