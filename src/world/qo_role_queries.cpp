// The own character's record queries and the sorting of its bags.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/stage_weapon_records.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"
#include "world/role_actions.h"

namespace qc {

// Answers questions about a role's worn set, skills and skill points straight from its arrays,
// leaving the role unchanged. SortBags alone writes to the role: it reorders the bags, then
// repairs the bar links that name bag places. The weapon offer matches the worn weapon against the
// stage's records and shows its list through one shared opener. The targeted item action is packed
// into seven bytes and needs a message sender.
bool WearsFullSet(const Tqo_Role& role, int set) {
    static constexpr std::array<std::array<uint16_t, 7>, 2> kSets{{
        {20056, 22065, 23042, 24039, 25054, 26069, 27133},
        {20083, 22092, 23044, 24041, 25081, 26096, 27170},
    }};
    if (set != 1 && set != 2) return false;
    const auto& ids = kSets[static_cast<size_t>(set - 1)];
    int matches = 0;
    // Each slot adds at most 1, since an id stands once in a row; with seven matches needed, two
    // of the nine slots may hold something else.
    for (int slot = 1; slot <= 9; ++slot)
        matches += static_cast<int>(std::count(ids.begin(), ids.end(), static_cast<uint16_t>(role.EquipSlots[slot].ItemId)));
    return matches >= 7;
}

int32_t GetTotalTrainingLevel(const Tqo_Role& role) {
    int32_t sum = 0;
    for (const TTrainedSkill& s : role.TrainedSkills) sum += s.Level;
    return sum;
}

// Category 0 looks at the slot alone and skips places whose level is 0.
uint16_t GetAdvancedSkillLevel(const Tqo_Role& role, uint8_t category, uint8_t slot) {
    for (const TAdvancedSkill& s : role.AdvancedSkills) {
        if (s.Slot != slot) continue;
        // With a category given, the first match is final even at level 0.
        if (category != 0 && s.Category == category) return s.Level;
        if (category == 0 && s.Level != 0) return s.Level;
    }
    return 0;
}

// Returns 255 when nothing matches. Category 0 accepts the first entry with the slot even at level
// 0, so it can point at another entry than the one GetAdvancedSkillLevel reads.
uint8_t IndexOfAdvancedSkill(const Tqo_Role& role, uint8_t category, uint8_t slot) {
    for (size_t i = 0; i < role.AdvancedSkills.size(); ++i) {
        const TAdvancedSkill& s = role.AdvancedSkills[i];
        if (s.Slot == slot && (category == 0 || s.Category == category)) return static_cast<uint8_t>(i);
    }
    return 255;
}

uint16_t SumSkillPoints(const Tqo_Role& role) {
    uint16_t sum = 0;
    // Entry 0 is left out, and the sum wraps at 65536.
    for (int i = 1; i <= 5; ++i) sum = static_cast<uint16_t>(sum + role.SpecialSkillPoints[static_cast<size_t>(i)]);
    return sum;
}

// An exchange sort by unsigned item id: an empty entry or one in use (state 17) always
// gives way. The entries standing on the shortcut bar take their bar places with them,
// in two passes so that two entries trading places do not carry each other's links.
void SortBags(Tqo_Role& role) {
    // Marks a link as already moved. It works while real places stay below 0x8000.
    constexpr uint16_t kMoving = 0x8000;
    for (int b = 1; b <= 4; ++b) {
        TRoleBag& bag = role.Bag(b);
        const int32_t n = std::min(bag.Length, Tqo_Role::kBagPlaces);
        std::vector<uint16_t> from(static_cast<size_t>(std::max(n, 0)));
        // After the sort, from[i] is the place the entry now at i came from. Ids 30, 0, 10 become
        // 10, 30, 0 and from becomes 2, 0, 1.
        for (int32_t i = 0; i < n; ++i) from[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
        for (int32_t i = 0; i + 1 < n; ++i) {
            for (int32_t j = i + 1; j < n; ++j) {
                const TRoleItem& a = bag.Places[static_cast<size_t>(i)];
                const TRoleItem& c = bag.Places[static_cast<size_t>(j)];
                // The test on c keeps an empty place, whose id 0 would be the lowest, from passing
                // as the smallest item.
                if (a.ItemId == 0 || a.State == entry_state::kInUse || (c.ItemId != 0 && c.Id() < a.Id())) {
                    std::swap(bag.Places[static_cast<size_t>(i)], bag.Places[static_cast<size_t>(j)]);
                    std::swap(from[static_cast<size_t>(i)], from[static_cast<size_t>(j)]);
                }
            }
        }
        // Bags 2 and 4 are sorted too, but no bar links are rewritten for them.
        if (b != 1 && b != 3) continue;
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t i = 0; i < n; ++i) {
                const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
                const uint16_t old = from[static_cast<size_t>(i)];
                if (e.ItemId == 0 || e.EntryState() != entry_state::kLinked || old == i) continue;
                // If equal items at 3 and 5 trade places, pass 0 turns link 5 into 0x8003 and 3
                // into 0x8005, and pass 1 strips the mark. Writing 3 directly would let the second
                // entry catch the first one's link.
                const auto parked = static_cast<uint16_t>(i | kMoving);
                const uint16_t source = pass == 0 ? old : parked;
                const uint16_t target = pass == 0 ? parked : static_cast<uint16_t>(i);
                role.RelinkShortcutPages(e.Id(), e.Variant, target, source, e.Durability);
                for (TQuickSlot& q : role.QuickSlots)
                    if (q.ItemId == e.ItemId && q.Variant == e.Variant && q.Durability == e.Durability && q.EntryIndex == source)
                        q.EntryIndex = target;
            }
        }
    }
}

namespace {
struct WorldRoleQueriesInstances {
    ListPopupOpener Opener;
};
void OpenRoleListPopup(uint8_t kind, const ByteString& text) {
    const ListPopupOpener& open = RoleListPopupOpener();
    // The windows install the list builder's opener; without it no list opens.
    if (open) open(kind, text);
}
}  // namespace

// Returns a reference to the shared instance, so assigning to it installs the opener.
ListPopupOpener& RoleListPopupOpener() { return Instance<WorldRoleQueriesInstances>().Opener; }

void OfferWeaponArtChoice(const Tqo_Role& role) {
    const TEquipSlot& weapon = role.EquipSlots[6];
    if (weapon.ItemId == 0) return;
    const StageWeaponRecords& records = Context().WeaponRecords();
    for (int n = 1; n <= StageWeaponRecords::kAttributeCount; ++n) {
        const TWeaponRecord r = records.Record(StageWeaponRecords::kAttribute, n);
        // The first record with the weapon's id and variant decides; later ones are not looked at,
        // even if no list opens.
        if (r.ItemId != static_cast<uint16_t>(weapon.ItemId) || r.Key != static_cast<uint16_t>(weapon.Variant)) continue;
        constexpr uint8_t kBurst = 11;
        if ((r.AKind == kBurst || r.BKind == kBurst) && r.ArtId == 0)
            OpenRoleListPopup(23, ByteString(std::to_string(r.Key)));
        return;
    }
}

void SendTargetedItemAction(int32_t targetId, uint8_t kind, uint16_t itemId) {
    if (MsgSender() == nullptr) return;
    // Unsigned, so the shifts below bring in zeros for a negative id.
    const auto id = static_cast<uint32_t>(targetId);
    // The target goes lowest byte first: 0x01020304 is sent as 04 03 02 01. Of MaxUses just the
    // low byte fits.
    const char text[7] = {static_cast<char>(kind), 0, static_cast<char>(ItemRecordOfId(itemId).MaxUses),
                          static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF),
                          static_cast<char>((id >> 16) & 0xFF), static_cast<char>(id >> 24)};
    // The length is given explicitly because the second byte is 0 and would end a plain C string.
    SendBabyInfoCut(*MsgSender(), std::string_view(text, sizeof text));
}

}  // namespace qc
