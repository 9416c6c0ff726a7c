// The own child's bags, equipment and work skills.
#include <algorithm>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "world/children.h"
#include "world/qo_mapctrl.h"
#include "world/role_work.h"
#include "world/world_utils.h"

namespace qc {
namespace {

// The seeds before the run 55028-55048, in trial order (ids as unsigned values).
constexpr std::array<uint16_t, 19> kSeeds{44201, 44202, 44203, 44204, 44205, 44211, 44218, 44219, 44220, 44221,
                                          44222, 44226, 44227, 44228, 44229, 44231, 55001, 55002, 55003};

// Ids above 32767 are negative in an int16_t, and the cast back to unsigned restores them: -10508
// becomes 55028 and matches the run.
bool IsSeed(int16_t id) {
    const uint16_t u = static_cast<uint16_t>(id);
    if (u >= 55028 && u <= 55048) return true;
    return std::find(kSeeds.begin(), kSeeds.end(), u) != kSeeds.end();
}

// The seeds in the order the farming skill tries them.
std::vector<uint16_t> SeedOrder() {
    // The listed seeds come before the run, so FindToolForSkill picks 44201 over 55028 when both
    // are carried.
    std::vector<uint16_t> out;
    out.assign(kSeeds.begin(), kSeeds.end());
    for (uint16_t s = 55028; s <= 55048; ++s) out.push_back(s);
    return out;
}

// Reaches are stored squared so that InWorkReach needs no square root: 12100 stands for a distance
// of 110, 16900 for 130, 40000 for 200 and 52900 for 230. An id that is neither a listed tool nor
// a seed gives -1, which InWorkReach treats as out of reach.
int64_t SquaredReach(uint16_t id) {
    switch (id) {
    case 45040: case 45214: case 45014: case 45026: case 45036: return 12100;
    case 45007: case 45010: case 45021: case 45023: case 45034: case 45035: case 45038: case 45039: return 16900;
    case 45001: case 45018: case 45033: case 45037: return 40000;
    case 45002: return 52900;
    default: return IsSeed(static_cast<int16_t>(id)) ? 12100 : -1;
    }
}

// Without a message sender the request is dropped without notice, and whatever the caller changed
// locally still stands.
void SendChildBagRequest(int64_t sub, const ByteString& payload) {
    if (MsgSender()) SendChildRequest(*MsgSender(), sub, payload);
}

}  // namespace

// The result indexes Bags directly. The tests run in bag order, so a kind accepted by two of them
// goes to the earlier bag; -1 means no bag takes the item, and callers must check for it before
// indexing.
int32_t TMav_ChildManager::BagOfItem(uint16_t id) {
    const uint8_t kind = ItemRecordOfId(id).Kind;
    if (IsBag1ItemKind(kind)) return 0;
    if (IsBag2ItemKind(kind)) return 1;
    if (IsBag3ItemKind(kind)) return 2;
    if (IsBag4ItemKind(kind)) return 3;
    return -1;
}

// RemoveCarriedItem treats these ids differently: it clears the one with the lowest use instead of
// matching value, use or mark.
bool TMav_ChildManager::IsToolItem(int16_t id) {
    const uint16_t u = static_cast<uint16_t>(id);
    switch (u) {
    case 45001: case 45002: case 45007: case 45010: case 45014: case 45018: case 45021: case 45023: case 45026: return true;
    default: return u >= 45033 && u <= 45040;
    }
}

void TMav_ChildManager::ClearBags() {
    for (auto& bag : Bags) bag.fill(CarriedEntry{});
}

void TMav_ChildManager::CompactBags() {
    for (auto& bag : Bags) {
        // The stable partition keeps the carried items in their order, so ids 5, 0, 7 become 5, 7,
        // 0. The fill then resets every field of the places behind them, not just the id.
        const auto end = std::stable_partition(bag.begin(), bag.end(), [](const CarriedEntry& e) { return e.Id != 0; });
        std::fill(end, bag.end(), CarriedEntry{});
    }
}

void TMav_ChildManager::LoadCarriedItems(ByteReader& r, int32_t count) {
    ClearBags();
    for (int32_t i = 0; i < count; ++i) {
        const int16_t id = r.Int16();
        const int16_t value = r.Int16();
        const uint8_t use = r.Byte();
        // All five bytes of an entry are read before this test, so an entry with id 0 is skipped
        // without shifting the reads that follow.
        if (id != 0) AddCarriedItem(id, value, use);
    }
}

// Takes the first free place of the item's bag, so gaps left by removals are filled again. An id
// without a bag, or a full bag, leaves the item out and reports nothing.
void TMav_ChildManager::AddCarriedItem(int16_t id, int16_t value, uint8_t use) {
    const int32_t bag = BagOfItem(static_cast<uint16_t>(id));
    if (bag < 0) return;
    for (CarriedEntry& e : Bags[static_cast<size_t>(bag)])
        if (e.Id == 0) {
            e = CarriedEntry{id, value, use, 0};
            return;
        }
}

void TMav_ChildManager::AddCarriedItemsCounted(const ByteString& records) {
    // A cut last entry is dropped.
    for (size_t at = 0; at + 4 <= records.size(); at += 4) {
        ByteReader r(std::string_view(records).substr(at, 4));
        const uint16_t id = r.UInt16();
        const uint16_t count = r.UInt16();
        if (id == 0) continue;
        // Each place holds a single item with its own use, so a count of 3 becomes three entries,
        // each starting at the table's MaxUses.
        const uint8_t use = ItemRecordOfId(id).MaxUses;
        // More than a bag's places cannot go in; the rest of a count finds no room anyway.
        for (uint32_t n = 0; n < count && n < static_cast<uint32_t>(kBagSize); ++n)
            AddCarriedItem(static_cast<int16_t>(id), 0, use);
    }
}

void TMav_ChildManager::RemoveCarriedItems(const ByteString& records) {
    for (size_t at = 0; at + 5 <= records.size(); at += 5) {
        ByteReader r(std::string_view(records).substr(at, 5));
        const int16_t id = r.Int16();
        const int16_t value = r.Int16();
        const uint8_t use = r.Byte();
        // In mode 2 an ordinary item is matched by id and mark 16 alone; the value and use read
        // from the record do not take part.
        if (id != 0) RemoveCarriedItem(2, id, use, value);
    }
}

// The strict comparison keeps the earliest place on a tie: uses 5, 2, 2 give index 1. The answer
// is -1 when the bag lacks the id, and bag must be a valid index because it is not checked here.
int32_t TMav_ChildManager::LowestUseEntry(int32_t bag, int16_t id) const {
    int32_t best = -1;
    const auto& b = Bags[static_cast<size_t>(bag)];
    for (int32_t i = 0; i < kBagSize; ++i)
        if (b[static_cast<size_t>(i)].Id == id && (best < 0 || b[static_cast<size_t>(i)].Use < b[static_cast<size_t>(best)].Use))
            best = i;
    return best;
}

// Clears at most one entry and leaves a gap, which stays until CompactBags or a new item closes
// it. For ordinary items mode 1 asks for equal value and use, mode 2 for mark 16, and mode 3 for
// equal value and use with mark 18. Tools ignore mode, value and use.
void TMav_ChildManager::RemoveCarriedItem(int32_t mode, int16_t id, uint8_t use, int16_t value) {
    const int32_t bag = BagOfItem(static_cast<uint16_t>(id));
    if (bag < 0) return;
    auto& b = Bags[static_cast<size_t>(bag)];
    int32_t found = -1;
    if (IsToolItem(id)) {
        found = LowestUseEntry(bag, id);
    } else {
        for (int32_t i = 0; i < kBagSize && found < 0; ++i) {
            const CarriedEntry& e = b[static_cast<size_t>(i)];
            if (e.Id != id) continue;
            if ((mode == 1 && e.Value == value && e.Use == use) || (mode == 2 && e.Mark == 16) ||
                (mode == 3 && e.Value == value && e.Use == use && e.Mark == 18))
                found = i;
        }
    }
    if (found >= 0) b[static_cast<size_t>(found)] = CarriedEntry{};
}

// Searches every bag for the id with exactly this use, unlike CountCarried, which looks only in
// the bag the item belongs to. Id 0 marks an empty place and so counts as nothing.
int32_t TMav_ChildManager::CountCarriedItem(int16_t id, uint8_t use) const {
    int32_t n = 0;
    if (id == 0) return 0;
    for (const auto& bag : Bags)
        for (const CarriedEntry& e : bag) n += e.Id == id && e.Use == use ? 1 : 0;
    return n;
}

int32_t TMav_ChildManager::CountCarried(int32_t mode, int16_t id, uint8_t use, int16_t value) const {
    const int32_t bag = BagOfItem(static_cast<uint16_t>(id));
    if (bag < 0) return 0;
    int32_t n = 0;
    for (const CarriedEntry& e : Bags[static_cast<size_t>(bag)]) {
        if (e.Id != id) continue;
        // These modes are separate from those of RemoveCarriedItem: 1 counts by id alone, 2 also
        // needs equal value and use, and any other mode counts nothing.
        if (mode == 1 || (mode == 2 && e.Value == value && e.Use == use)) ++n;
    }
    return n;
}

int32_t TMav_ChildManager::GetCarriedWeight() const {
    int32_t sum = 0;
    for (const auto& bag : Bags)
        for (const CarriedEntry& e : bag)
            if (e.Id != 0) sum += ItemRecordOfId(static_cast<uint16_t>(e.Id)).Weight;
    return sum;
}

int32_t TMav_ChildManager::GetCarriedCount() const {
    int32_t n = 0;
    for (const auto& bag : Bags)
        for (const CarriedEntry& e : bag) n += e.Id != 0 ? 1 : 0;
    // Worn pieces in places 1 to 8 count too, whereas GetCarriedWeight sums the bags only.
    for (int32_t place = 1; place <= 8; ++place) n += Equipment[static_cast<size_t>(place)].Id != 0 ? 1 : 0;
    return n;
}

// Gives the id of a carried item, or a negative code: -1 when nothing suitable is carried, -2 only
// for skill 4 when a seed is there but neither 45014 nor 45026. StartWork uses the difference to
// choose its note.
int32_t TMav_ChildManager::FindToolForSkill() const {
    auto carried = [this](uint16_t id) { return CountCarried(1, static_cast<int16_t>(id), 0, 0) > 0; };
    // The list order is the preference: with both 45010 and 45023 carried, 45010 is taken.
    auto first = [&](std::initializer_list<uint16_t> tools) -> int32_t {
        for (uint16_t t : tools)
            if (carried(t)) return t;
        return -1;
    };
    switch (WorkSkill) {
    case 1: return first({45010, 45023});
    case 2: return first({45001, 45002, 45018});
    case 3: return first({45007, 45021});
    case 4: {
        int32_t seed = -1;
        for (uint16_t s : SeedOrder())
            if (carried(s)) {
                seed = s;
                break;
            }
        if (seed < 0) return -1;
        // Skill 4 answers with the seed rather than the tool, so the reach check and SeedItem in
        // StartWork work on the seed.
        return first({45014, 45026}) < 0 ? -2 : seed;
    }
    default: return -1;
    }
}

// Subtracting the camera turns the child's map position into screen coordinates, to match the
// point passed in. The limit is inclusive: with 45010, offsets of 50 and 120 give 2500 + 14400 =
// 16900, which is still in reach. Negative codes from FindToolForSkill fail at once.
bool TMav_ChildManager::InWorkReach(int32_t screenX, int32_t screenY, int32_t item) const {
    if (!OwnChild || item < 0) return false;
    const int32_t camX = MapCtrl() ? MapCtrl()->CameraLeft : 0, camY = MapCtrl() ? MapCtrl()->CameraTop : 0;
    const int64_t dx = OwnChild->X - camX - screenX, dy = OwnChild->Y - camY - screenY;
    const int64_t reach = SquaredReach(static_cast<uint16_t>(item));
    return reach >= 0 && dx * dx + dy * dy <= reach;
}

// Checks tool, reach and work spot in that order. The first two failures add a note and reset
// WorkSkill to 0; a point on no work spot returns false without a note and keeps the skill, so the
// next call can still use it.
bool TMav_ChildManager::StartWork(int32_t mouseX, int32_t mouseY) {
    const int32_t a = FindToolForSkill();
    // Only the four skills name what is missing; any other skill finds no tool in reach.
    if (WorkSkill >= 1 && WorkSkill <= 4 && (a == -1 || a == -2)) {
        Context().MessageLog().AddNote(WorkSkill == 4 && a == -1 ? "没有种子" : "小孩身上没有此技能的工具", 0);
        WorkSkill = 0;
        return false;
    }
    if (!InWorkReach(mouseX, mouseY, a)) {
        Context().MessageLog().AddNote("距离太远，无法工作", 0);
        WorkSkill = 0;
        return false;
    }
    const int32_t camX = MapCtrl() ? MapCtrl()->CameraLeft : 0, camY = MapCtrl() ? MapCtrl()->CameraTop : 0;
    const int32_t spot = TheWorkPlace().FindWorkSpotAt(camX + mouseX, camY + mouseY, WorkSkill);
    if (spot == -1) return false;
    // The payload is skill, spot and item, four bytes in all; skill 4 puts 45014 before the seed
    // and sends six.
    ByteWriter w;
    w.Byte(static_cast<uint8_t>(WorkSkill));
    w.Byte(static_cast<uint8_t>(spot));
    // A seed is sown with the child's hoe; the other skills name their tool.
    if (WorkSkill == 4) w.UInt16(45014);
    w.UInt16(static_cast<uint16_t>(a));
    SendChildBagRequest(16, w.Take());
    // Spot and item are noted on the child as soon as the request is handed over, without waiting
    // for an answer. For skills 1 to 3 SeedItem holds the tool's id.
    if (OwnChild) {
        OwnChild->Plot = static_cast<uint8_t>(spot);
        OwnChild->SeedItem = static_cast<int16_t>(a);
    }
    return true;
}

// Uses up items of the third bag that raise the given attribute, in bag order, while current plus
// their sum stays within threshold. With current 100, threshold 250 and items worth 60 each, the
// totals run 160, 220, 280: two are used and the third stays. Returns whether at least one item
// was used.
bool TMav_ChildManager::RefillInternalForce(int32_t attribute, int64_t current, int64_t threshold) {
    struct Group {
        int16_t Id, Value;
        uint8_t Use;
        int32_t Count;
    };
    std::vector<Group> groups;
    int64_t sum = 0;
    for (CarriedEntry& e : Bags[2]) {
        if (e.Id == 0) continue;
        const ItemRd& rec = ItemRecordOfId(static_cast<uint16_t>(e.Id));
        int64_t amount = 0;
        bool matches = false;
        // When both bonuses name the attribute only the first one counts.
        if (static_cast<int16_t>(rec.Bonus1Code) == attribute) amount = rec.Bonus1Value, matches = true;
        else if (static_cast<int16_t>(rec.Bonus2Code) == attribute) amount = rec.Bonus2Value, matches = true;
        if (!matches) continue;
        sum += amount;
        if (current + sum > threshold) {
            // The item that crosses the threshold is used only when nothing was taken yet;
            // otherwise it stays in the bag, since no request would cover it.
            if (groups.empty()) {
                groups.push_back({e.Id, e.Value, e.Use, 1});
                e = CarriedEntry{};
            }
            break;
        }
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.Id == e.Id; });
        if (g != groups.end() && g->Use == e.Use) ++g->Count;
        else groups.push_back({e.Id, e.Value, e.Use, 1});
        e = CarriedEntry{};
    }
    // Each item taken gets its own request 27, sent after the walk, when its place in the bag is
    // already empty.
    for (const Group& g : groups)
        for (int32_t i = 0; i < g.Count; ++i) {
            ByteWriter w;
            w.Int16(g.Id);
            w.Int16(g.Value);
            w.Byte(g.Use);
            SendChildBagRequest(27, w.Take());
        }
    return !groups.empty();
}

}  // namespace qc
