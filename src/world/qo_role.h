// Tqo_Role: the client's copy of the player's own character. The server is the
// authority: the record is filled from the full record of the game entry and changed by
// later messages and by the item operations; windows, map events and battles read it.
//
// Values are range-checked where they are stored or used as indices: a value that does
// not fit its field raises a range error that ends the message or action; what was
// stored before stays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
using PayloadReader = ByteReader;
class Tqo_Player;

struct TRoleSkill {
    uint16_t Level = 0;
    int32_t Experience = 0;
};

struct TMartialArt {
    uint8_t Reserved = 0;
    uint16_t Level = 0;
    int32_t Experience = 0;
    uint16_t ArtId = 0;  // 0 = empty place
};

struct TTrainedSkill {
    uint8_t Level = 0;
    int32_t Experience = 0;
};

struct TAdvancedSkill {
    uint8_t Category = 0;
    uint8_t Slot = 0;
    uint16_t Level = 0;
    int32_t Value = 0;
};

struct TItemCounter {
    int16_t ItemId = 0;
    uint16_t Count = 0;
};

// Entry states (low 7 bits of TRoleItem::State).
namespace entry_state {
constexpr uint8_t kFree = 0;
constexpr uint8_t kPuttingDown = 3;  // being put on the ground
constexpr uint8_t kHandingOver = 19;
constexpr uint8_t kInUse = 17;
constexpr uint8_t kLocked = 18;
constexpr uint8_t kLinked = 20;
constexpr uint8_t kLeftByUse = 21;
constexpr uint8_t kOnSaleBit = 0x80;
}  // namespace entry_state

struct TRoleItem {
    int16_t ItemId = 0;  // 0 = empty place
    int16_t Variant = 0;
    uint8_t Durability = 0;
    uint8_t Present = 0;
    uint8_t State = 0;  // low 7 bits the entry state, bit 7 OnSale
    int32_t Price = 0;

    uint16_t Id() const { return static_cast<uint16_t>(ItemId); }
    uint8_t EntryState() const { return State & 0x7F; }
    bool OnSale() const { return (State & entry_state::kOnSaleBit) != 0; }
    // Occupies a place and weighs: state below 16, or 20 or 21.
    bool Occupies() const {
        const uint8_t s = EntryState();
        return s < 16 || s == 20 || s == 21;
    }
};

struct TEquipSlot {
    int16_t ItemId = 0;
    int16_t Variant = 0;
    uint8_t Durability = 0;
    uint8_t State = 0;  // 18 = locked
};

struct TWaistPlace {
    int16_t ItemId = 0;
    int16_t Variant = 0;
    uint8_t Durability = 0;
    uint8_t State = 0;
    uint8_t SourceBag = 0;
};

struct TQuickSlot {
    int16_t ItemId = 0;
    int16_t Variant = 0;
    uint8_t Durability = 0;
    uint8_t Present = 0;
    uint16_t EntryIndex = 0;
    uint8_t Linked = 0;
    uint8_t BarPage = 0;
};

// One pet place of the own character (filled by the pet messages of the server).
struct TRolePet {
    uint8_t InUse = 0;  // 1 = in use
    ByteString Name;    // at most 10 bytes
    int32_t Kind = 0;
    uint8_t Learning = 0, Stamina = 0, Strength = 0, Speed = 0, Tameness = 0;
    int32_t Growth = 0;
    uint8_t Satiety = 0, Fatigue = 0, Mood = 0, MoodState = 0, Health = 0, GrowthPoints = 0;
    int32_t FosterTime = 0;
    int32_t JobSkill = 0;
    std::array<int32_t, 6> LifeSkillExp{};
};

struct TRoleBag {
    static constexpr int32_t kPlaces = 515;
    std::array<TRoleItem, kPlaces> Places{};
    int32_t Count = 0;   // items in the bag
    int32_t Length = 0;  // places in use from the front, holes included
};

// What the own character hands to its avatar on the map. The default does nothing and
// has no player record; the world model's own avatar overrides it.
class RoleAvatarLink {
public:
    virtual ~RoleAvatarLink() = default;
    // The own avatar's player record (entry 0 of the character table), null when none.
    virtual Tqo_Player* PlayerRecord() { return nullptr; }
    virtual void SetFigures(uint8_t /*baseFigure*/, uint8_t /*figure*/) {}
    virtual void SetGoodEvil(int16_t /*attr69*/) {}
    virtual void SetPkValue(uint8_t /*attr56*/) {}
    virtual void SetQi(int32_t /*qi*/) {}
    virtual void SetCarriedMark(uint8_t /*kind*/) {}
    virtual void SetSkillAura(uint8_t /*aura*/) {}
    virtual void SetWornItem(int /*slot*/, int16_t /*itemId*/, int16_t /*variant*/, uint8_t /*durability*/) {}
    // Clears the display byte of a condition slot that became 0.
    virtual void ClearConditionDisplay(int /*slot*/) {}
    virtual uint8_t ConditionByte2() { return 0; }
    virtual void SetConditionBytes(uint8_t /*first*/, uint8_t /*second*/) {}
    // The avatar's 50-byte record of the game entry.
    virtual void ApplyEnterBlock(const ByteString& /*block*/) {}
    virtual int32_t MapId() { return 0; }
    // The followers that carried items give the avatar when the full record comes in: the
    // escort cart of an escort item, the bodyguard of the active mercenary, the pet follower
    // (no name) of the active pet's kind.
    virtual void AttachEscortCart(uint16_t /*itemId*/) {}
    virtual void AttachBodyguard(int32_t /*mercenaryId*/, const ByteString& /*name*/) {}
    virtual void AttachPet(int32_t /*kind*/) {}
    // The avatar's horse: of the kind (0-5) with its name and its two stamina values, or
    // none for -1.
    virtual void SetMount(int32_t /*kind*/, const ByteString& /*name*/, uint16_t /*stamina*/, uint16_t /*maxStamina*/) {}
    // A master follower (kinds 59000 to 59999) walks with the avatar: the needs rest.
    virtual bool HasMasterFollower() { return false; }
};

class Tqo_Role {
public:
    static constexpr int kBagCount = 5;
    static constexpr int32_t kBagPlaces = TRoleBag::kPlaces;
    static constexpr int kMartialArtPlaces = 50;
    static constexpr int kStatusSlots = 28;
    static constexpr int kShortcutPages = 50;
    // Size of the attribute block of the game-entry record; the other records end
    // after `kShortAttributeBlock` bytes.
    static constexpr size_t kFullAttributeBlock = 901;
    static constexpr size_t kShortAttributeBlock = 879;

    Tqo_Role();
    ~Tqo_Role();
    Tqo_Role(const Tqo_Role&) = delete;
    Tqo_Role& operator=(const Tqo_Role&) = delete;

    // The effect-flag word the server sets (bit 7: a self-study effect runs); the timed
    // effects read and write it through RoleEffectFlags while this character exists.
    uint32_t EffectFlags = 0;

    // ---- identity and avatar -------------------------------------------------
    int32_t CharacterId = 0;
    void SetCharacterId(int32_t id) { CharacterId = id; }
    // The cart the own character rides (line x 100 + run), 0 for none.
    uint16_t RideId = 0;
    // The own character is busy while it rides a scheduled cart or boat: its ride id is the
    // busy value that the flight key, the walk and the arrow keys test (below 500 a cart,
    // whose inside is drawn in screen coordinates).
    bool IsBusy() const { return RideId != 0; }
    // The avatar this record feeds (not owned); null hands nothing on.
    void SetAvatarLink(RoleAvatarLink* link) { avatar_ = link; }
    RoleAvatarLink* AvatarLink() const { return avatar_; }

    // ---- attributes (numbers as the server sends them) -----------------------
    uint16_t JingMax = 0, Jing = 0;                 // 21, 22
    int32_t QiMax = 0, Qi = 0;                      // 23, 24
    uint16_t ShenMax = 0, Shen = 0;                 // 25, 26
    int32_t Neili = 0, NeiliMax = 0;                // 27, 28
    uint8_t Attr30 = 0, Attr31 = 0, Attr32 = 0, Attr33 = 0;  // 30..33
    uint8_t Attr34 = 0, Attr35 = 0, Attr36 = 0, Attr37 = 0;  // 34..37
    // Set once the character has made its third rebirth: its practice command opens the
    // choice of the arts it trains by itself.
    uint8_t ThirdRebirthFlag = 0;
    // The share of inner force put into the moves (10 to 100 in steps of 10, 0 before any
    // is set), as the internal-force window last set it.
    uint8_t InnerPowerShare = 0;
    // The tournament division last chosen in the past-champions menu (1-3); the first
    // division until one is chosen.
    uint8_t TournamentDivision = 1;
    uint16_t StudyPoints = 0;                       // 40
    int32_t Attr41 = 0, Attr42 = 0;                 // 41, 42
    uint32_t Attr43 = 0;                            // 43
    int32_t Attr44 = 0, Attr45 = 0, Attr46 = 0, Attr47 = 0, Attr48 = 0;  // 44..48
    uint16_t Attr50 = 0, Attr51 = 0;                // 50, 51
    uint8_t Attr52 = 0;                             // 52
    uint16_t WeightBase = 0;                        // 53 (only SetAttributeEx stores it)
    uint8_t Attr54 = 0;                             // 54
    int32_t Attr55 = 0;                             // 55
    uint8_t Attr56 = 0;                             // 56
    int32_t Attr57 = 0, Attr58 = 0;                 // 57, 58
    uint32_t Money = 0, Attr61 = 0;                 // 60, 61
    uint8_t Gender = 0;                             // 64
    int32_t Attr66 = 0, Attr67 = 0;                 // 66, 67
    uint32_t Attr68 = 0;                            // 68
    int16_t Attr69 = 0;                             // 69
    uint8_t Attr73 = 0;                             // 73
    int32_t Attr74 = 0;                             // 74
    int16_t Attr80 = 0;                             // 80
    int32_t Attr81 = 0;                             // 81
    uint8_t Attr82 = 0;                             // 82
    int32_t Attr83 = 0;                             // 83
    uint8_t Attr84 = 0;                             // 84
    std::array<uint16_t, 15> EquippedArts{};        // 85..99
    std::array<TRoleSkill, 15> Skills{};            // 100..129
    uint16_t SpecialSkillLevel = 0;                 // 170
    int32_t SpecialSkillExp = 0;                    // 171
    uint16_t Attr172 = 0;                           // 172
    int32_t Attr173 = 0;                            // 173
    uint8_t Attr175 = 0;                            // 175
    uint8_t MartialArtCount = 0;                    // 180
    std::array<TTrainedSkill, 11> TrainedSkills{};  // 190..211
    uint8_t Attr230 = 0, Attr231 = 0;               // 230, 231
    uint8_t Attr238 = 0, Attr239 = 0, Attr245 = 0;  // 238, 239, 245
    int32_t Attr246 = 0;                            // 246
    uint32_t Attr247 = 0, Attr248 = 0, Attr249 = 0; // 247..249
    uint8_t Attr250 = 0, Attr251 = 0;               // 250, 251
    uint32_t Attr252 = 0, Attr253 = 0, Attr254 = 0, Attr255 = 0;  // 252..255
    int32_t Attr372 = 0;                            // full record only, never negative
    std::array<uint8_t, 8> Birthday{};

    std::array<int16_t, kStatusSlots> StatusSlots{};
    // The two war-scene flags the server sets; the first one marks a war scene.
    std::array<uint8_t, 2> WarSceneFlags{};
    // Event words 1-7 the server's prepared lists set ([0] unused): the current values of
    // the seven "真武系统" effects, which the list of kind 45 shows.
    std::array<uint16_t, 8> EventWords{};
    // The kill value and the kill ranking (places 1-5: value and name; [0] unused) of the
    // special battle maps.
    uint16_t KillValue = 0;
    struct KillRankLine {
        uint16_t Value = 0;
        ByteString Name;
    };
    std::array<KillRankLine, 6> KillRanking{};
    std::array<uint8_t, 6> SpecialSkillPoints{};  // [1..5]
    std::array<TMartialArt, kMartialArtPlaces> MartialArts{};
    std::array<TAdvancedSkill, 16> AdvancedSkills{};
    std::array<TItemCounter, 65> ItemCounters{};

    // ---- items ---------------------------------------------------------------
    std::array<TRoleBag, kBagCount> Bags{};  // bag b at [b - 1]
    int32_t ItemTotal = 0;
    std::array<TEquipSlot, 10> EquipSlots{};  // [1..9]
    std::array<TWaistPlace, 7> WaistPack{};
    std::array<TQuickSlot, 8> QuickSlots{};
    uint8_t LastBag = 0;
    // 1 while the quiz challenge event runs for the own character (the system buttons
    // refuse their windows meanwhile).
    uint8_t QuizEventMark = 0;

    // ---- pets, mount, work ---------------------------------------------------
    uint8_t ActivePet = 0;
    // The five pet places [1..5] and what the active pet carries (its money and the item
    // ids of its bag's 100 places, four pages of 25).
    std::array<TRolePet, 6> PetPlaces{};
    int32_t PetMoney = 0;
    std::array<uint16_t, 100> PetBagItems{};
    // The active pet's place, or an all-zero record while no place 1..5 is active (so
    // every pet value reads 0 without a pet).
    const TRolePet& ActivePetRecord() const;
    bool PetCarriesItems() const;
    // The own horse (kind + 1, 0 none), its name and its stamina and full stamina, as the
    // own horse record gives them; the horse's remaining time is the own status's mount
    // value, which the horse's jump sets.
    uint8_t MountKind = 0;
    ByteString MountName;
    uint16_t MountStamina = 0;
    uint16_t MountMaxStamina = 0;
    // 1 while a book boy is hired (the hire command sets it, the dismissal clears it).
    uint8_t BookBoyMark = 0;
    // Three state values of the art creation: a light edit that succeeded clears them, a
    // learned art sets them to 1. Nothing in the client reads them.
    std::array<uint8_t, 3> ArtCreationStates{};
    int32_t ToolItemId = 0;
    uint16_t ToolVariant = 0;
    uint8_t ToolDurability = 0;
    int32_t TargetItemId = 0;
    // The work kind of the selected tool (0 none) and the tool that set it
    // (qo_role_work.cpp); the crafting windows read the kind.
    uint8_t WorkSkillKind = 0;
    uint16_t WorkSkillTool = 0;
    void SetWorkSkillFromTool(uint16_t itemId);
    // The own character's work state: 2 while it works at an advanced skill or practises
    // (0 when that ends); the work cursor sets 1 when its work starts, 2 when it goes on
    // and 3 when it stops, the resumed work 2 and the resumed practice 1.
    uint8_t WorkState = 0;
    // The remembered-place slot a teleport request carries instead of its value (0 none).
    uint8_t PendingTeleportSlot = 0;
    // The destination (1..75) the destination prompt chose; the teleport show asks for it
    // when its pictures end.
    uint8_t TeleportDestination = 0;
    // Written by crafting: 8 weapons, 3 threads and cloth, 1 charcoal, 5 leather, 6 ores,
    // 100 + advanced-skill place while practising, 0 when the crafting windows close.
    uint8_t CraftKind = 0;
    // The third tier of the life skills (11 entries: level, experience) and the separate
    // work level and experience; the message log's skill progress line shows them.
    std::array<TTrainedSkill, 11> ThirdSkills{};
    uint8_t WorkLevel = 0;
    int32_t WorkExperience = 0;

    // ---- action rate and other state ----------------------------------------
    uint32_t ActionWindowStart = 0;
    int32_t ActionWindowCount = 0;
    uint8_t GuardianSmoke = 0;
    // The hammer counters (1 while the hammer's effect lasts).
    uint8_t HeavenHammer = 0, GoldHammer = 0;
    // The encounter areas' draw: armed (1) after a refused draw, when the next draw needs
    // only 50 instead of 800 pixels; the pixels walked by the own avatar since the last draw.
    uint8_t EncounterArmed = 0;
    float WalkDistance = 0.0f;
    // The tail of the game-entry record that the own character keeps.
    uint8_t TailByte881 = 0;
    std::array<uint8_t, 8> TailDouble882{};  // its high four bytes feed check bytes 0, 2, 3, 4
    // The tail values that belong to the stage and the game (handed over, kept here
    // for whoever takes them); the second byte is the game-master flag.
    uint8_t GameByte879 = 0, GameMasterByte = 0;
    // The period of the word-lottery ticket ("字花", item 40322) last bought (164): the
    // ticket's tooltip names it.
    int32_t TicketPeriod = 0;
    // The daily-login streak the server sent (93/4/1): low byte the day of the streak,
    // high byte today's reward claimed; the last claim day (whole days). The shown-once
    // flag starts clear with each new own character and is set by the first streak.
    uint16_t DailyLoginWord = 0;
    uint16_t LastClaimDay = 0;
    bool DailyLoginShown = false;
    int32_t GameValue890 = 0, StageValue894 = 0;
    uint16_t PaymentPageSwitch = 0;
    uint8_t StageByte900 = 0;
    // The item mall's currency (unsigned 32-bit; the server's remaining-points notice sets
    // it) and the head-portrait number (128 and above count from 128) of the portrait.
    uint32_t GamePoints = 0;
    uint8_t HeadNumber = 0;
    // Automatic restoratives: the mode (1 or 2 lets a change of Jing use them) and the
    // uses whose answer is still awaited.
    uint8_t AutoUseMode = 0;
    uint8_t AutoUseSkip = 0;
    // The three pill timers (0: 「煞气不减丹」 28202, 1: 「练功丹」 28203, 2: 「内力练功丹」
    // 28204), made with the own character: a start (days since 30 December 1899, the time
    // of day as the fraction), a duration in seconds and whether it runs; and the
    // training-pill flags of 28203 and 28204.
    struct PillTimer {
        bool Active = false;
        double Start = 0;
        int32_t Duration = 0;
    };
    std::array<PillTimer, 3> PillTimers{};
    uint8_t TrainingPill28203 = 0, TrainingPill28204 = 0;
    // The contest hold: while the flag is 1 the battle keeps the own fighter's speed from
    // the server here and lets it act at once (speed 1). No server message sets the flag
    // yet, so it stays 0.
    uint8_t ContestHold = 0;
    int32_t KeptContestSpeed = 0;
    // Automatic restoratives (qo_role_rules.cpp): whether a 精 value is below the alert
    // level of the current 精 maximum; the restorer uses the bar's 精 restoratives (true
    // when one was used); taking one place off the bar, whose page the restorer then shows.
    bool IsBelowAlertLevel(int64_t jing) const;
    bool AutoUseRestoratives();
    // The same for 神 (asked by the crafting windows before a craft): the 神 restoratives
    // up to what fills 神, without the use counts of 精.
    bool AutoUseShenRestoratives();
    bool UseRestorativesFromBar(bool jing);
    void RemoveShortcutPlace(int page, int place);
    uint8_t LastShortcutPage = 0;
    // Tick of the last automatic use of a learning-point item.
    uint32_t LastStudyItemUse = 0;
    bool StudyItemUsed = false;
    // A work item by id: the first entry of bag 3 (any state) or of bag 4 (then held in
    // state 17); false when neither bag has it.
    bool FindWorkItem(uint16_t itemId, int16_t& variant, uint8_t& durability);

    // ---- record and bags -----------------------------------------------------
    TRoleBag& Bag(int bag);
    const TRoleBag& Bag(int bag) const;
    // The bag (1..5) of an item id by its item record's kind, 0 for no bag. Range error
    // for an id whose table index lies above 30,000.
    static int BagOfItem(uint16_t itemId);
    // Empties the five bags and their counters, the quick slots and the equipment slots.
    void ClearBags();
    // Appends an item at place Length of its bag (state 0); false for an item of no
    // bag. Range error when the bag would take a 516th place.
    bool AppendItem(uint16_t itemId, int16_t variant, uint8_t durability);
    // Removes the first entry of the item with variant and durability in state 0;
    // false when none.
    bool RemoveFreeEntry(uint16_t itemId, int16_t variant, uint8_t durability);

    // ---- bag entries named as the server names them ----------------------------
    // (item id, value, item byte): the item byte is the entry's Durability field.
    // Puts the item into the first empty place of its bag, else appends it; false when
    // the item has no bag, 515 items are carried or the bag is full.
    bool AddItem(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state);
    // Deletes the first entry that matches all four (the state compared without its sale
    // bit); false when none.
    bool RemoveItem(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state);
    // Deletes up to `count` matching entries; returns how many went.
    int32_t RemoveItems(uint16_t itemId, int16_t variant, int32_t count, uint8_t state, uint8_t itemByte);
    // Deletes the entry at `place` of `bag` (1..5); an empty place stays as it is.
    void DeleteEntryAt(int bag, int32_t place);
    // An item the own character is handing over (state 19; else a normal entry of it)
    // has gone: the entry is deleted; with `giveBack` a handed-over entry becomes normal
    // again instead.
    void SettlePendingItem(uint16_t itemId, int16_t variant, uint8_t itemByte, bool giveBack);
    // The item being put on the ground (state 3): with `giveBack` it becomes normal
    // again, without it is deleted.
    void SettleDroppedItem(uint16_t itemId, int16_t variant, uint8_t itemByte, bool giveBack);
    // A pick-up was sent for a ground item: the bag holds it in state 3 until the server
    // settles it; false as AddItem refuses.
    bool AddPendingPickUp(uint16_t itemId, int16_t variant, uint8_t itemByte);
    // ---- bags by the own character's rules (qo_role_bags.cpp) ------------------
    // Up to `count` entries of the id in `state`, whatever their variant and wear; no
    // quick slot is released.
    void RemoveItemsInState(uint16_t itemId, uint8_t state, int32_t count);
    // The server changed the number of an item: a positive amount adds free entries of
    // full wear, a negative one takes free and quick-slot entries first, then those left
    // by an item use. Nothing is sent.
    void ChangeItemCount(uint16_t itemId, int32_t amount, int16_t variant);
    // Carried entries (free, on the bar, taken off, a tool in use) plus equipped ones,
    // compared with `number` by code 0 >=, 1 <, 2 =, 3 <> (other codes false).
    bool CompareItemCount(uint16_t itemId, int32_t code, int32_t number) const;
    bool CompareItemCountEx(uint16_t itemId, int32_t code, bool fullDurability, int32_t number) const;
    // The entry of bags 1..4 that stands on the quick-slot bar (state 20) for an item.
    bool FindItem(uint16_t itemId, int16_t variant, uint8_t itemByte, int& bag, int& index) const;
    // Per-index operations on bags 1..4; a place at or past the bag's length does nothing.
    void ClearEntryAt(int bag, int32_t index);
    void StoreEntryAt(int bag, uint16_t itemId, int32_t index, uint8_t itemByte, int16_t variant);
    // The first entry of the item in `state` goes back to free (its sale mark kept).
    bool ResetItemState(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state);
    // The entry that came out of the waist pack (state 5) is confirmed free.
    void ReleaseWaitingEntry(uint16_t itemId, int16_t variant, uint8_t itemByte);
    bool CarriesEscortGoods() const;
    // Leaving a sect: empties every place of the areas in `areaMask` (1, 2, 4, 8 bags 1-4,
    // 32 bag 5, 16 the waist pack, 128 the quick slots, 64 the equipment) whose item
    // record has `group`; with bit 1 of `options` only items of the own sect. Bag places
    // lower the counts; the other areas keep them.
    void RemoveItemsOfGroup(uint8_t areaMask, uint8_t group, uint8_t options);
    // A shop's sale records: every entry of an item's bag (1-4) with a record's id, variant
    // and item byte is on sale to the open shop at its price (whatever its state). One
    // pass over the bags, however many records; the key is SaleKey's.
    static uint64_t SaleKey(uint16_t itemId, int16_t variant, uint8_t itemByte) {
        return uint64_t{itemId} << 24 | uint64_t{static_cast<uint16_t>(variant)} << 8 | itemByte;
    }
    void MarkItemsOnSale(const std::unordered_map<uint64_t, int32_t>& prices);
    // Bags 1-4: an item, the sale mark and a state below 16; in bag 3 only kinds up to 39.
    bool IsEntryOnSale(int bag, int32_t index) const;
    // The inventory's discard of a bag entry: checks, marks it dropped (state 19), lays
    // it on the ground near the own avatar and asks the server.
    void DropItemAt(int bag, int32_t index);
    // A valid place of bags 1..4 below the bag's length; otherwise null.
    TRoleItem* EntryAt(int bag, int32_t index);

    // The medicine chest's counters: one place per item id.
    int IndexOfItemCounter(uint16_t itemId) const;
    void AddToItemCounter(uint16_t itemId, uint16_t amount);
    void SubtractFromItemCounter(uint16_t itemId, uint16_t amount);
    int32_t GetItemCounter(uint16_t itemId) const;
    bool ItemCountersEmpty() const;
    void ClearItemCounters() { ItemCounters = {}; }

    // ---- quick slots and the shortcut bar (qo_role_quickslots.cpp) -------------
    void PutIntoQuickSlot(int bag, int32_t index);
    void PlaceInQuickSlot(int slot, int bag, int32_t index);
    void TakeFromQuickSlot(int slot);
    void ReleaseQuickSlotOf(uint16_t itemId, int16_t variant, uint16_t entryIndex, uint8_t itemByte);
    int32_t ClearShortcutPlace(uint16_t itemId, int16_t variant, uint16_t entryIndex, uint8_t itemByte);
    bool FindFreeShortcutPlace(int& page, int& place) const;
    void RemoveFromShortcutBar(uint16_t itemId, uint16_t count);
    void SwapQuickSlots(int a, int b);
    bool AllQuickSlotsEmpty() const;
    // The bar's pages: the quick slots are copied into, or from, the current page of the
    // game settings; stepping saves, moves (page 50 to 1) and loads.
    void SaveShortcutPage();
    void LoadShortcutPage();
    void NextShortcutPage();
    void ShowShortcutPage(int page);
    // Cancels the cursor's drag of a quick slot (set by the windows; may be empty).
    uint8_t DraggedQuickSlot = 255;

    // ---- the waist pack (qo_role_waistpack.cpp) --------------------------------
    void PutIntoWaistPack(int place, int bag, int32_t index);
    void TakeFromWaistPack(int place);
    void SetWaistPackPlace(uint16_t itemId, int16_t variant, int place, uint8_t state, uint8_t itemByte);
    void ConfirmWaistPackPlace(uint16_t itemId, int16_t variant, uint8_t itemByte);
    bool WaistPackHasItems() const;
    // Tick of the last put-in or equip attempt (the 500 ms gate they share).
    uint32_t LastItemMoveTime = 0;
    bool LastItemMoveSet = false;

    // The world object's item the own character last asked the server for.
    int32_t ViewedStallOwner = 0;
    int32_t ViewedStallPlace = -1;

    // ---- equipping and unequipping (qo_role_equip.cpp) ------------------------
    // Puts the entry at `index` of bag 1 or 2 on `slot` (1..9) by the equipping rules: a
    // refusal is one note (or silent) and changes nothing; otherwise the slot is locked
    // (18) with the new item, the old item waits in the very bag place (state 2) and the
    // requests go out.
    void Equip(int slot, int bag, int32_t index);
    // Takes the slot's item off into its bag (state 2) and asks the server.
    void Unequip(int slot);
    // The server's answers: the slot holds the item; it refused the equip; it put a
    // contest weapon on; it confirms a take-off.
    void ConfirmEquip(int slot, uint16_t itemId, int16_t variant, uint8_t durability);
    void ReleaseLockedEquipment(uint16_t itemId, int16_t variant, uint8_t durability);
    void WearItemFromBag(uint16_t itemId, int16_t variant, uint8_t durability, int slot);
    void ConfirmUnequip(int slot);
    void ReleaseReturnedItem(int slot, uint8_t state);
    // The server took a worn item: the slot is emptied and the take-off sent; false when
    // the item is not worn (or its slot is locked).
    bool UnequipIfWorn(uint16_t itemId, int16_t variant, uint8_t durability);
    // The server's state marks 10..13 and 21..29 send equipment back to the bags.
    void ReturnEquipment(uint8_t action);
    void RemoveSectContestItems();
    void RemoveContestWeapons();
    static bool IsTournamentBannedItem(uint16_t itemId);
    static bool IsSectContestWeapon(uint16_t itemId);
    bool IsBannedInSectContest(uint16_t itemId) const;
    // Whether AddItem would find a place for the item (its bag, the 515-item limit).
    bool HasRoomFor(uint16_t itemId) const;

    // ---- server data ---------------------------------------------------------
    // The game entry's record without the avatar's 50-byte block: item list, nine
    // equipment items, the 901-byte attribute block.
    void ReadFullRecord(const ByteString& record);
    // Message 29 after ClearBags: item list, then the attribute block up to offset 878
    // (the avatar's block has been taken out by the caller).
    void ReadCharacterRecord(const ByteString& record);
    // Message 159: the attribute block up to offset 878 (the avatar's block taken out).
    void ReadAttributeRecord(const ByteString& record);
    void SetAttribute(uint8_t number, int64_t value);
    void SetAttributeEx(int32_t number, int64_t value);
    static int32_t RemapAttributeNumber(int32_t number);
    void ApplyIndexedValue(uint8_t kind, uint8_t index, int64_t value);
    void ApplyTableValue(uint8_t table, uint8_t index, uint8_t field, int64_t value);
    void CompactMartialArts();
    void ClearSaleMarks();

    // ---- values kept in the avatar's player record ---------------------------
    uint16_t GetFactionId() const;
    void SetFactionId(uint16_t id);
    uint16_t GetOrgId() const;
    void SetOrgId(uint16_t id);
    uint16_t GetAttr75() const;
    void SetAttr75(uint16_t v);

    // ---- queries -------------------------------------------------------------
    int32_t GetItemCount() const;
    int32_t GetItemCountWithoutBag5() const;
    int32_t CountOccupiedPlaces(bool withoutBag5) const;
    int32_t CountItem(uint16_t itemId) const;
    // Uses the first entry holding the id (through the own character's UseItemAt, value 0):
    // kind 1 looks in bag 3, kind 2 in bag 4, kind 3 in bag 3 and then bag 4. False when
    // no entry was found (or the kind is none of these).
    bool UseFirstItemOfId(int kind, uint16_t itemId);
    int32_t CountFreeItem(uint16_t itemId) const;
    uint16_t CountItemVariant(uint16_t itemId, int16_t variant, uint8_t durability) const;
    uint16_t CountItemDurability(uint16_t itemId, uint8_t durability) const;
    uint8_t GetBag5ItemByte(uint16_t itemId) const;
    bool HasItem40333() const;
    int32_t GetItemWearClass(uint16_t itemId) const;
    uint16_t GetEscortItem() const;
    uint16_t GetMercenaryItem() const;
    uint16_t GetPetItem() const;
    static int32_t GetPetFigure(int32_t petKind);
    uint8_t GetCarriedMarkKind() const;
    uint8_t GetSkillAura() const;

    uint16_t GetWeightLimit() const;
    int32_t GetCarriedWeight() const;
    uint16_t GetMartialArtLevel(uint16_t artId) const;
    // The battle values that the battle reads by number: 0 to 27 are the status slots, 31
    // to 45 the fifteen prepared-art places (31 + place: 33 to 35 and 42 the arts of the
    // formation slots, 38 the light skill, 41 the formation); any other number is 0.
    int32_t BattleValue(int32_t number) const;
    bool CompareMartialArtLevel(uint16_t artId, int32_t code, int64_t value) const;
    bool CompareAttribute(int32_t number, int32_t code, int64_t operand) const;
    static bool CompareSigned(int64_t value, int32_t code, int64_t operand);
    static bool CompareUnsigned(uint32_t value, int32_t code, int64_t operand);
    bool MeetsItemRequirements(uint16_t itemId) const;
    // Changes the window of allowed actions; `now` is the game tick.
    bool CheckActionRate(uint32_t now);

    // ---- wear and decay (qo_role_wear.cpp) -------------------------------------
    // Durabilities as the server names them: the old one finds the entry, the new one is
    // stored. 200 never wears.
    void ApplyToolWear(uint16_t itemId, int16_t variant, uint8_t newDurability, uint8_t oldDurability);
    void UpdateQuickSlotDurability(uint16_t itemId, int16_t variant, uint8_t newDurability, uint8_t oldDurability);
    void ApplyEquipmentWear(uint16_t itemId, int16_t variant, uint8_t newDurability, uint8_t oldDurability);
    void ApplyDeathWear();
    void WearQuickSlots(uint16_t itemId, int16_t variant, uint8_t durability);
    void ApplyDecay(int32_t amount);
    void SetItemVariant(uint16_t itemId, int16_t variant, int16_t newVariant, uint8_t durability);

    // ---- recovery (qo_role_recovery.cpp) -----------------------------------------
    // While set, both needs are held at 100 (the drink alone while the server's free-drink
    // mark of the own status is set).
    uint8_t KeepNeedsFull = 0;
    // The day of the bread (31128) and of the water (31129): while 1 the food or drink
    // value does not fall; the server's end of the day clears it.
    uint8_t HoldFood = 0, HoldDrink = 0;
    // One recovery tick of the server's pace: needs fall, pools regenerate, conditions
    // drain qi, the stun wears down.
    void ApplyRecoveryTick();

    // ---- maintenance ---------------------------------------------------------
    void CompactBags();
    int32_t RelinkShortcutPages(uint16_t itemId, int16_t variant, uint16_t newPlace, uint16_t oldPlace,
                                uint8_t durability);
    void RelinkShortcut(uint16_t itemId, int16_t variant, uint16_t newPlace, uint16_t oldPlace,
                        uint8_t durability);
    void RefreshQuickSlot(int32_t slot);
    void RestoreAll();
    void UpdateAvatarStatusFlags();
    // The own avatar gets the horse of MountKind (kind + 1) with the mount's name and
    // stamina values, or loses its horse at 0.
    void ShowMount();
    // Copies what the avatar shows of the own character onto it (figures, reputation,
    // marks, status flags; the qi too when asked): after every record and on a new avatar.
    void RefreshAvatar(bool refreshQi);
    // Adds the amount; a result below 0 becomes 0 (a result past the field is a range error).
    static void AddClampedInt(int32_t& place, int64_t amount);
    static void AddClampedWord(uint16_t& place, int64_t amount);

private:
    // The value of an attribute for comparisons; false when the number is not compared.
    bool AttributeValue(int32_t number, int64_t& value, bool& isUnsigned) const;
    void StoreAttribute(int32_t number, int64_t value, bool ex);
    void ReadItemList(PayloadReader& r, bool countLetters);
    void ReadAttributeBlock(PayloadReader& r, bool full, bool handFigures, bool refreshQi);
    void QueueMessage(const ByteString& message);
    // What a change of one attribute by the server brings with it.
    void AfterAttributeSet(uint8_t number);
    void UseLearningPointItem();

    RoleAvatarLink* avatar_ = nullptr;
    // The player-record values while no avatar record exists.
    uint16_t factionId_ = 0, orgId_ = 0, attr75_ = 0;
};

// The entries of the own bags by item, value, item byte and state, for a message of
// thousands of entries each removed or released in turn: each finds its entry through the
// index instead of a pass over its bag of up to 515 places (a message costs its length,
// not its length times the bag). The entries taken are the ones Tqo_Role's own calls take.
// Valid while only it changes the bags (an entry it cannot follow, a linked one, goes
// through the role's own call and the index is made again).
class TRoleEntryIndex {
public:
    explicit TRoleEntryIndex(Tqo_Role& role) : role_(role) {}
    // As Tqo_Role::RemoveItems and RemoveItem.
    int32_t RemoveItems(uint16_t itemId, int16_t variant, int32_t count, uint8_t state, uint8_t itemByte);
    bool RemoveItem(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state);
    // As Tqo_Role::ReleaseWaitingEntry.
    void ReleaseWaitingEntry(uint16_t itemId, int16_t variant, uint8_t itemByte);

private:
    static uint64_t Key(int bag, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t entryState);
    void Build();
    Tqo_Role& role_;
    bool built_ = false;
    std::unordered_map<uint64_t, std::set<int32_t>> places_;
};

// The one own character while the game stage runs (null outside it).
Tqo_Role*& OwnRole();

}  // namespace qc
