#include "world/own_role_handlers.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr size_t kAvatarBlock = 50;

// Code 29: int32 id, the remains it leaves (kind and three values; kind 0 leaves none),
// then the item list, the avatar's 50-byte record and the attribute block. The own
// character's bags are refilled from the list and the avatar stops walking; another
// character leaves the view.
void HandleCharacterDied(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t kind = r.UInt16(), a = r.UInt16(), b = r.UInt16(), c = r.UInt16();
    if (kind != 0 && BodyManager()) BodyManager()->AddRemains(id, kind, a, b, c);
    ByteString record = r.Rest();
    if (!OwnRole() || id != OwnRole()->CharacterId) {
        if (ManManager() && id != ManManager()->OwnAvatarId && ManManager()->Find(id)) ManManager()->RemoveMan(id);
        return;
    }
    if (record.size() < 2) throw RangeError("character record without its item list");
    const size_t n = static_cast<uint8_t>(record[0]) | (size_t{static_cast<uint8_t>(record[1])} << 8);
    const size_t at = 2 + 5 * n;
    if (at > record.size() || record.size() - at < kAvatarBlock) throw RangeError("character record cut short");
    const ByteString block = record.substr(at, kAvatarBlock);
    record.erase(at, kAvatarBlock);
    if (RoleAvatarLink* link = OwnRole()->AvatarLink()) link->ApplyEnterBlock(block);
    OwnRole()->ClearBags();
    OwnRole()->ReadCharacterRecord(record);
    if (ManManager()) {
        if (Tqo_Man* avatar = ManManager()->OwnAvatar()) avatar->StopWalking();
    }
}

// Code 159: the avatar's 50-byte record, then the attribute block up to offset 878.
void HandleOwnCharacterUpdate(ClientContext&, PayloadReader& r) {
    const ByteString block = r.Bytes(kAvatarBlock);
    const ByteString record = r.Rest();
    if (!OwnRole()) return;
    if (RoleAvatarLink* link = OwnRole()->AvatarLink()) link->ApplyEnterBlock(block);
    OwnRole()->ReadAttributeRecord(record);
}

// The note of a lost job item (escort goods, bodyguard and letter jobs, protection
// items), null for any other item.
const char* JobItemLostNote(uint16_t id) {
    auto in = [id](uint16_t lo, uint16_t hi) { return id >= lo && id <= hi; };
    if (in(47001, 47036) || in(47091, 47114) || id == 47163) return "代送镖局包裹失败！";
    if (in(47037, 47072) || in(47085, 47090) || in(47115, 47138) || in(47147, 47161)) return "保镖失败！";
    if (in(47073, 47084) || in(47139, 47146) || id == 47162) return "代送驿站信件失败！";
    if (in(51019, 51054) || in(51204, 51209) || in(51283, 51320) || id == 51501) return "保护雇主失败！";
    return nullptr;
}

// Where the bags' entries are, by bag, item id, variant, item byte and state, each list in
// place order; built once per message, so that a message of thousands of records costs the
// bags once and each record a look-up rather than a search of its bag.
class BagEntryIndex {
public:
    explicit BagEntryIndex(const Tqo_Role& role) {
        for (int b = 1; b <= 5; ++b) {
            const TRoleBag& bag = role.Bag(b);
            for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
                const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
                if (e.ItemId != 0) places_[Key(b, e.Id(), e.Variant, e.Durability, e.EntryState())].at.push_back(i);
            }
        }
    }
    // Deletes up to `count` entries of the item in `state`, first places first; returns
    // how many went.
    int32_t Take(Tqo_Role& role, int bag, uint16_t id, int16_t variant, uint8_t itemByte, uint8_t state, int32_t count) {
        const auto it = places_.find(Key(bag, id, variant, itemByte, state & 0x7F));
        if (it == places_.end()) return 0;
        Places& p = it->second;
        int32_t taken = 0;
        for (; taken < count && p.next < p.at.size(); ++taken) role.DeleteEntryAt(bag, p.at[p.next++]);
        return taken;
    }

private:
    struct Places {
        std::vector<int32_t> at;
        size_t next = 0;  // the ones before were taken
    };
    static uint64_t Key(int bag, uint16_t id, int16_t variant, uint8_t itemByte, uint8_t state) {
        return uint64_t(static_cast<uint8_t>(bag)) << 48 | uint64_t(state) << 40 | uint64_t(itemByte) << 32 |
               uint64_t(static_cast<uint16_t>(variant)) << 16 | id;
    }
    std::unordered_map<uint64_t, Places> places_;
};

// Code 107: 6-byte records to the end (item id, variant, item byte, count). The server
// has taken the items (a failed job, or the materials of a craft): each takes one bag
// entry, a free one before one on a quick slot before one in use. A record cut short ends
// the message; the records before it stay applied.
//
// Taking one item at a time in that order leaves the same bags as taking all the free
// ones, then the quick-slot ones, then the ones in use; and the bags change only here
// while the message runs, so one index of them serves every record.
void HandleJobItemLost(ClientContext& c, PayloadReader& r) {
    constexpr uint8_t kTakeOrder[] = {entry_state::kFree, entry_state::kLinked, 2};
    std::optional<BagEntryIndex> index;
    while (r.Remaining() > 0) {
        const uint16_t id = r.UInt16();
        const int16_t variant = r.Int16();
        const uint8_t itemByte = r.Byte();
        const uint8_t count = r.Byte();
        if (OwnRole()) {
            int32_t left = count;
            const int bag = id == 0 || left == 0 ? 0 : Tqo_Role::BagOfItem(id);
            if (bag != 0) {
                if (!index) index.emplace(*OwnRole());
                for (uint8_t state : kTakeOrder) {
                    if (left == 0) break;
                    left -= index->Take(*OwnRole(), bag, id, variant, itemByte, state, left);
                }
            }
            // What no bag held may be worn: it comes off (and the server is told).
            if (left > 0) OwnRole()->UnequipIfWorn(id, variant, itemByte);
        }
        if (const char* note = JobItemLostNote(id)) c.MessageLog().AddNote(note, 2);
    }
    c.Pets().RefreshPetFeedList();
}

}  // namespace

void RegisterOwnRoleHandlers(MessageRegistry& m) {
    m.Register(29, "Tqo_StageCtrl.HandleCharacterDied", HandleCharacterDied, RecordShape{12});
    m.Register(107, "Tqo_StageCtrl.HandleJobItemLost", HandleJobItemLost, RecordShape{0, 6});
    m.Register(159, "Tqo_StageCtrl.HandleOwnCharacterUpdate", HandleOwnCharacterUpdate, RecordShape{kAvatarBlock});
}

}  // namespace qc
