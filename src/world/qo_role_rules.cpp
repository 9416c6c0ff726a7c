// Automatic use of restoratives from the shortcut bar: when 精 falls below the alert
// level (or 神 before a craft), the restoratives on the bar's pages are used up to what
// fills it, each use taking its place off the bar; the server answers with the new values.
#include <vector>

#include "core/game_set.h"
#include "base/errors.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint8_t kJingKind = 22;
constexpr uint8_t kShenKind = 26;
constexpr uint8_t kOnBarState = 20;

// What an item restores of `kind`: the value of the first of its first `pairs` effect
// pairs that names the kind; 0 for an item that restores none.
int32_t Restored(uint16_t id, int32_t kind, int pairs) {
    const ItemRd& rd = ItemRecordOfId(id);
    if (rd.Bonus1Code == kind) return rd.Bonus1Value;
    if (rd.Bonus2Code == kind) return rd.Bonus2Value;
    if (pairs >= 3 && rd.Bonus3Code == kind) return rd.Bonus3Value;
    return 0;
}

// One request of the restorer: the same item, variant and wear used `count` times.
struct RestoreUse {
    uint16_t id;
    uint16_t variant;
    uint8_t durability;
    uint8_t count;
};

}  // namespace

bool Tqo_Role::IsBelowAlertLevel(int64_t jing) const {
    const uint32_t m = JingMax;
    if (m >= 1 && m <= 600) return jing < 80;
    if (m >= 601 && m <= 1200) return jing < 300;
    return jing < 600;
}

void Tqo_Role::RemoveShortcutPlace(int page, int place) {
    Tqo_GameSet* set = GameSet();
    if (set == nullptr) return;
    if (page < 1 || page > Tqo_GameSet::kShortcutPages) throw RangeError("shortcut page");
    Tqo_GameSet::ShortcutPlace& p = At(set->ShortcutBar[static_cast<size_t>(page - 1)], place);
    const uint16_t id = p.ItemId;
    const auto variant = static_cast<int16_t>(p.Variant);
    const uint8_t durability = p.Durability;
    p.ItemId = 0, p.Variant = 0, p.Durability = 0, p.Present = 0, p.EntryIndex = 0;
    LastShortcutPage = p.BarPage;
    p.BarPage = 0;
    if (page == set->CurrentBarPage) TakeFromQuickSlot(place);
    else ResetItemState(id, variant, durability, kOnBarState);
}

bool Tqo_Role::AutoUseRestoratives() {
    if (Attr51 > 14) return false;
    return UseRestorativesFromBar(true);
}

bool Tqo_Role::AutoUseShenRestoratives() { return UseRestorativesFromBar(false); }

// The scan of the bar's pages in order, until the limit stops it. 精 (jing) counts the
// server's use count and the uses awaiting their answer; 神 neither.
bool Tqo_Role::UseRestorativesFromBar(bool jing) {
    Tqo_GameSet* set = GameSet();
    if (set == nullptr) return false;
    std::vector<RestoreUse> uses;
    int64_t total = 0;
    int32_t used = 0;
    const int64_t now = jing ? int64_t{Jing} : int64_t{Shen};
    const int64_t most = jing ? int64_t{JingMax} : int64_t{ShenMax};
    auto scan = [&]() {
        for (int page = 1; page <= Tqo_GameSet::kShortcutPages; ++page) {
            for (int place = 0; place < 8; ++place) {
                const Tqo_GameSet::ShortcutPlace p =
                    set->ShortcutBar[static_cast<size_t>(page - 1)][static_cast<size_t>(place)];
                if (p.ItemId == 0) continue;
                const int32_t amount = jing ? Restored(p.ItemId, kJingKind, 2) : Restored(p.ItemId, kShenKind, 3);
                if (amount == 0) continue;
                total += amount;
                if (now + total > most || (jing && int64_t{Attr51} + used > 13)) {
                    // The first one is used even when it alone passes the limit.
                    if (used == 0) {
                        uses.push_back({p.ItemId, p.Variant, p.Durability, 1});
                        RemoveShortcutPlace(page, place);
                        if (jing) AutoUseSkip = 1;
                    }
                    return;
                }
                ++used;
                if (jing) ++AutoUseSkip;
                {
                    // One request per item, variant and wear, its count the uses.
                    bool grouped = false;
                    for (RestoreUse& u : uses) {
                        if (u.id == p.ItemId && u.variant == p.Variant && u.durability == p.Durability) {
                            ++u.count;
                            grouped = true;
                            break;
                        }
                    }
                    if (!grouped) uses.push_back({p.ItemId, p.Variant, p.Durability, p.Present});
                }
                RemoveShortcutPlace(page, place);
            }
        }
    };
    scan();
    if (uses.empty()) return false;
    if (!MsgSender()) throw PlainError("no message builder");
    for (const RestoreUse& u : uses) SendItemUse(*MsgSender(), u.id, u.variant, u.durability, u.count, 0);
    set->CurrentBarPage = static_cast<uint16_t>(LastShortcutPage >= 1 && LastShortcutPage <= Tqo_GameSet::kShortcutPages
                                                    ? LastShortcutPage
                                                    : set->CurrentBarPage);
    LoadShortcutPage();
    if (AllQuickSlotsEmpty()) NextShortcutPage();
    return true;
}

}  // namespace qc
