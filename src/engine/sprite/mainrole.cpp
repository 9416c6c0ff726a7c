/*
 * Loads the sprite frames of bodies, equipment and NPCs from archives and keeps them in three
 * caches with byte budgets. A load builds a key and asks its cache through Find for a hit or a
 * target slot; on a miss it finds the archive entry, unpacks one direction with ReadSpriteEntry
 * and passes the slot to Store. Callers must use the index that Store returns, since trimming can
 * move entries, and loads that fail return -1. Slots hold palette indexes; Expansion turns them
 * into RGB565 on demand and keeps several variants per frame. The constructor prepares the tables,
 * part names and archive pointers that the loads rely on.
 */
#include "engine/sprite/mainrole.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/lzss.h"
#include "engine/archive/mrg_file.h"
#include "engine/tables/item_table.h"
#include "base/errors.h"
#include "platform/files.h"
#include "engine/util/locale_flag.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineSpriteMainroleInstances {
    // A plain pointer: it is null until assigned through MainRole(), and nothing here deletes the
    // object.
    Tmainrole* MainRole = nullptr;
};

Tmainrole*& MainRole() { return Instance<EngineSpriteMainroleInstances>().MainRole; }

// ---- slots and caches ------------------------------------------------------

const SpriteFrameInfo* SpriteCacheSlot::Frame(int32_t f) const {
    // FrameCount limits the loaded frames and kMaxNpcFrames the array itself. Frames blanked by
    // ReadSpriteEntry have size 0 and count as absent.
    if (f < 0 || f >= FrameCount || f >= kMaxNpcFrames) return nullptr;
    const SpriteFrameInfo& fi = Frames[static_cast<std::size_t>(f)];
    if (fi.Width == 0 || fi.Height == 0) return nullptr;
    return &fi;
}

const uint8_t* SpriteCacheSlot::FramePixels(int32_t f) const {
    const SpriteFrameInfo* fi = Frame(f);
    if (!fi) return nullptr;
    const std::size_t off = static_cast<std::size_t>(FrameOffset[static_cast<std::size_t>(f)]);
    // The whole frame has to lie inside Pixels, so callers may read Width x Height bytes from the
    // result.
    if (off + std::size_t{fi->Width} * fi->Height > Pixels.size()) return nullptr;
    return Pixels.data() + off;
}

// Returns the frame's RGB565 pixels from a small most-recent-first list, expanding them on a miss.
// The result always sits in the frame's first place, so a later call for the same frame can put
// other pixels behind an earlier pointer. The palette pointer is not compared: `wanted` has to
// tell different palettes apart.
const ExpandedFrame* SpriteCacheSlot::Expansion(int32_t f, const ExpansionKey& wanted, const uint16_t* palette,
                                                int32_t x, int32_t y, uint8_t checker, int32_t transform,
                                                int64_t maxPixels) const {
    const SpriteFrameInfo* fi = Frame(f);
    const uint8_t* px = FramePixels(f);
    if (!fi || !px || !palette || int64_t{fi->Width} * fi->Height > maxPixels) return nullptr;
    ExpansionKey key = wanted;
    const TransformDecode d = DecodeTransform(transform, checker != 0);
    // Table and Checker come from the decoded code, whatever the caller put there, so codes with
    // the same effect share one expansion.
    key.Table = d.Table;
    // 0 means no checkerboard, 1 and 2 are its two phases. At (3, 4) the sum is odd and gives 2; a
    // move by one pixel needs the other variant, a move by two reuses this one.
    key.Checker = d.Checker ? static_cast<uint8_t>(1 + ((int64_t{x} + y) & 1)) : 0;
    const std::size_t first = static_cast<std::size_t>(f) * kExpansionsPerFrame;
    // Room for all frames is made at once, before the pointer below is taken, because resizing can
    // move the elements.
    if (Expanded.size() < first + kExpansionsPerFrame)
        Expanded.resize(static_cast<std::size_t>(FrameCount) * kExpansionsPerFrame);
    ExpandedFrame* kept = Expanded.data() + first;
    for (int32_t i = 0; i < kExpansionsPerFrame; ++i) {
        // An unused place has no pixels and must not match, even when its default key equals the
        // wanted one.
        if (kept[i].Pixels.empty() || !(kept[i].Key == key)) continue;
        // Most recently used first.
        for (int32_t j = i; j > 0; --j) std::swap(kept[j], kept[j - 1]);
        return kept;
    }
    // The least recently used (last) makes room at the front.
    for (int32_t j = kExpansionsPerFrame - 1; j > 0; --j) std::swap(kept[j], kept[j - 1]);
    ExpandedFrame& e = kept[0];
    e.Key = key;
    // Sized for the full frame even when key.Small is set, then cut to what was written: an 8 x 8
    // frame gets 64 pixels here and ends with 36.
    e.Pixels.resize(std::size_t{fi->Width} * fi->Height);
    ExpandSpriteFrame(e.Pixels.data(), x, y, checker, fi->Width, fi->Height, px, palette, transform, key.Small,
                      e.Width, e.Height);
    if (e.Width <= 0 || e.Height <= 0) {
        // A reduced frame with a side of 1 has no pixels left; the place is reset so that no stale
        // key remains in it.
        e = ExpandedFrame{};
        return nullptr;
    }
    e.Pixels.resize(static_cast<std::size_t>(e.Width) * e.Height);
    return &e;
}

int64_t SpriteCacheSlot::ExpandedBytes() const {
    int64_t n = 0;
    // Counts capacity, not size, since the cut after a reduced expansion does not give memory
    // back.
    for (const ExpandedFrame& e : Expanded) n += static_cast<int64_t>(e.Pixels.capacity()) * 2;
    return n;
}

SpriteCache::SpriteCache(int32_t capacity, int32_t maxFrames)
    : slots_(static_cast<std::size_t>(capacity)), maxFrames_(maxFrames) {}

const SpriteCacheSlot& SpriteCache::Slot(int32_t index) const { return At(slots_, index); }
SpriteCacheSlot& SpriteCache::SlotRef(int32_t index) { return At(slots_, index); }

int32_t SpriteCache::UsedSlots() const {
    return static_cast<int32_t>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s.Empty(); }));
}

int64_t SpriteCache::ExpandedBytes() const {
    int64_t n = 0;
    for (const auto& s : slots_) n += s.ExpandedBytes();
    return n;
}

// Returns the slot holding the key, or -1 with `target` set to the slot that a following Store
// should fill. Used slots are kept together from index 0, so the first empty one ends the search;
// Trim closes its gaps to preserve this.
int32_t SpriteCache::Find(const SpriteKey& key, int32_t& target) {
    const int32_t cap = Capacity();
    target = -1;
    for (int32_t i = 0; i < cap; ++i) {
        const SpriteCacheSlot& s = slots_[static_cast<std::size_t>(i)];
        if (s.Empty()) {
            target = i;
            break;
        }
        if (s.Key == key) return i;
    }
    // In a full cache the slots are replaced in a ring: with 10 slots and the rover at 9, the next
    // target is 0.
    if (target < 0) target = (rover_ + 1) % cap;
    // The rover keeps this value even when the entry then proves missing.
    rover_ = target;
    return -1;
}

void SpriteCache::FreeSlot(int32_t index) {
    SpriteCacheSlot& s = At(slots_, index);
    // The size has to be subtracted before the reset wipes it. The reset also drops the slot's
    // expansions.
    total_ -= s.Size;
    s = SpriteCacheSlot{};
}

void SpriteCache::MoveSlot(int32_t from, int32_t to) {
    // Without this test the second assignment would wipe the entry that was to stay. total_ is not
    // adjusted, so `to` must already be freed or moved out.
    if (from == to) return;
    slots_[static_cast<std::size_t>(to)] = std::move(slots_[static_cast<std::size_t>(from)]);
    slots_[static_cast<std::size_t>(from)] = SpriteCacheSlot{};
}

// Puts a loaded slot in place of whatever `target` held and returns where it ended up. Indexes
// obtained earlier may be out of date afterwards, because Trim can free or move other entries.
int32_t SpriteCache::Store(int32_t target, SpriteCacheSlot slot) {
    FreeSlot(target);
    total_ += slot.Size;
    slots_[static_cast<std::size_t>(target)] = std::move(slot);
    rover_ = target;
    const int32_t index = total_ > budget_ ? Trim() : target;
    // Taken after trimming, so a brief excess over the budget is not counted, while a single entry
    // larger than the budget is.
    peak_ = std::max(peak_, total_);
    return index;
}

// Frees entries until the total fits the budget and returns the index of the newest entry, which
// is never freed. total_ covers the palette-index pixels only; expansions are reported separately
// by ExpandedBytes.
int32_t SpriteCache::Trim() {
    const int32_t cap = Capacity();
    const int32_t r = rover_;
    if (total_ <= budget_) return r;
    // The oldest entries go first: those after the rover (filled before the rover last
    // wrapped), then those before it.
    for (int32_t i = r + 1; i < cap; ++i) {
        FreeSlot(i);
        if (total_ <= budget_) {
            // Closes the gap behind the rover. With the rover at 2 and slots 3 and 4 freed, slot 5
            // moves to 3, 6 to 4 and so on; the newest entry keeps its index.
            int32_t dst = r + 1;
            for (int32_t s = i + 1; s < cap; ++s) MoveSlot(s, dst++);
            return r;
        }
    }
    for (int32_t i = 0; i < r; ++i) {
        FreeSlot(i);
        if (total_ <= budget_) {
            int32_t dst = 0;
            for (int32_t s = i + 1; s <= r; ++s) MoveSlot(s, dst++);
            // Everything after the rover is already free here. With the rover at 5 and slots 0 and
            // 1 freed, slots 2 to 5 move to 0 to 3 and the newest entry is now at 3.
            rover_ = r - i - 1;
            return rover_;
        }
    }
    // Only the new entry is left; it survives even when it alone exceeds the budget.
    MoveSlot(r, 0);
    rover_ = 0;
    return 0;
}

void SpriteCache::Clear() {
    // The expansions go with the slots. The budget and the peak stay as they were.
    for (auto& s : slots_) s = SpriteCacheSlot{};
    rover_ = 0;
    total_ = 0;
}

SpriteBudgets SpriteBudgetsOfClass(int32_t memoryClass) {
    // Classes outside 0 to 3 take the nearest one, so -1 counts as 0 and 7 as 3. The default case
    // is class 3, with 10 MiB per cache against 4 MiB for class 0.
    switch (std::clamp(memoryClass, 0, 3)) {
        case 0: return {4194304, 4194304, 4194304};
        case 1: return {5242880, 5242880, 4194304};
        case 2: return {6291456, 5242880, 5242880};
        default: return {10485760, 10485760, 10485760};
    }
}

// ---- names -----------------------------------------------------------------

ByteString PadSpriteNumber(int32_t sprite) {
    // Pads to four digits as the NPC entry names need: 7 gives "0007", 42 gives "0042". Negative
    // numbers and those from 1000 up stay unpadded.
    ByteString n = IntToStr(sprite);
    if (sprite >= 0 && sprite <= 9) return "000" + n;
    if (sprite >= 10 && sprite <= 99) return "00" + n;
    if (sprite >= 100 && sprite <= 999) return "0" + n;
    return n;
}

// Replaces a part code by the basic one of its group: "MB0311" gives "MA0100", "WC0207" gives
// "WC0100". Other codes, including empty and one-letter ones, come back unchanged. Only capitals
// match, which LoadPartNames ensures for the item codes.
ByteString DefaultPartName(std::string_view code) {
    const std::string_view p = code.substr(0, std::min<std::size_t>(2, code.size()));
    if (p == "MA" || p == "MB" || p == "MC") return "MA0100";
    if (p == "PA" || p == "PB" || p == "PC" || p == "PD") return "PA0100";
    if (p.size() == 2 && p[0] == 'W' && p[1] >= 'A' && p[1] <= 'F') return ByteString(p) + "0100";
    return ByteString(code);
}

// The result, not the text, tells whether the action exists: action 4 is valid with an empty
// suffix. For an unknown action `suffix` is left as it was.
bool NpcActionSuffix(int32_t action, ByteString& suffix) {
    switch (action) {
        case 1: suffix = "w"; return true;
        case 2: suffix = "s"; return true;
        case 3: suffix = "a"; return true;
        case 4: suffix = ""; return true;
        case 5: suffix = "w-s"; return true;
        case 6: suffix = "s-s"; return true;
        default: return false;
    }
}

// The name parts of one figure. Body and Shadow get the action number appended, so figure 1 with
// action 2 reads "role\m10000.cp2". ItemPrefix and PalettePrefix are put before a four-character
// part id.
struct Tmainrole::FigureNames {
    int32_t Figure;
    const char* Archive;
    const char* Body;
    const char* Shadow;
    const char* ItemPrefix;
    const char* PalettePrefix;
};

// Returns a pointer into a static table, valid for the whole run, or null for a number that is not
// listed, such as 10 to 19 or 0.
const Tmainrole::FigureNames* Tmainrole::NamesOf(int32_t figure) {
    static const FigureNames kNames[] = {
        {1, "role\\boy01.mrg", "role\\m10000.cp", "role\\b10s.cp", "role\\m1", "M1"},
        {2, "role\\boy02.mrg", "role\\m20000.cp", "role\\b20s.cp", "role\\m2", "M2"},
        {3, "role\\boy03.mrg", "role\\m30000.cp", "role\\b30s.cp", "role\\m3", "M3"},
        {4, "role\\boy04.mrg", "role\\m40000.cp", "role\\b40s.cp", "role\\m4", "M4"},
        {5, "role\\boy05.mrg", "role\\m50000.cp", "role\\b50s.cp", "role\\m5", "M5"},
        {6, "role\\boy06.mrg", "role\\m60000.cp", "role\\b60s.cp", "role\\m6", "M6"},
        {7, "role\\boy07.mrg", "role\\m70000.cp", "role\\b70s.cp", "role\\m7", "M7"},
        {8, "role\\boy08.mrg", "role\\m80000.cp", "role\\b80s.cp", "role\\m8", "M8"},
        {9, "role\\boy09.mrg", "role\\m90000.cp", "role\\b90s.cp", "role\\m9", "M9"},
        {20, "role\\boy10.mrg", "role\\b10000.cp", "role\\b100s.cp", "role\\B1", "B1"},
        {21, "role\\boy11.mrg", "role\\b20000.cp", "role\\b100s.cp", "role\\B2", "B2"},
        {22, "role\\boy12.mrg", "role\\b30000.cp", "role\\b100s.cp", "role\\B3", "B3"},
        {23, "role\\boy13.mrg", "role\\b40000.cp", "role\\b100s.cp", "role\\B4", "B4"},
        {24, "role\\boy14.mrg", "role\\b50000.cp", "role\\b100s.cp", "role\\B5", "B5"},
        {25, "role\\boy15.mrg", "role\\b60000.cp", "role\\b100s.cp", "role\\B6", "B6"},
        {128, "role\\girl.mrg", "role\\g10000.cp", "role\\g10s.cp", "role\\g1", "G1"},
        {129, "role\\girl02.mrg", "role\\g20000.cp", "role\\g20s.cp", "role\\g2", "G2"},
        {130, "role\\girl03.mrg", "role\\g30000.cp", "role\\g30s.cp", "role\\g3", "G3"},
        {131, "role\\girl04.mrg", "role\\g40000.cp", "role\\g40s.cp", "role\\g4", "G4"},
        {132, "role\\girl05.mrg", "role\\g50000.cp", "role\\g50s.cp", "role\\g5", "G5"},
        {133, "role\\girl06.mrg", "role\\g60000.cp", "role\\g60s.cp", "role\\g6", "G6"},
        {134, "role\\girl07.mrg", "role\\g70000.cp", "role\\g70s.cp", "role\\g7", "G7"},
        {135, "role\\girl08.mrg", "role\\g80000.cp", "role\\g80s.cp", "role\\g8", "G8"},
        {146, "role\\girl09.mrg", "role\\f10000.cp", "role\\b100s.cp", "role\\F1", "F1"},
        {147, "role\\girl10.mrg", "role\\f20000.cp", "role\\b100s.cp", "role\\F2", "F2"},
        {148, "role\\girl11.mrg", "role\\f30000.cp", "role\\b100s.cp", "role\\F3", "F3"},
        {149, "role\\girl12.mrg", "role\\f40000.cp", "role\\b100s.cp", "role\\F4", "F4"},
        {150, "role\\girl13.mrg", "role\\f50000.cp", "role\\b100s.cp", "role\\F5", "F5"},
        {151, "role\\girl14.mrg", "role\\f70000.cp", "role\\b100s.cp", "role\\F7", "F7"},
    };
    for (const FigureNames& n : kNames)
        if (n.Figure == figure) return &n;
    return nullptr;
}

namespace {

// Opening order of the archives.
std::vector<std::string> ArchiveOpenOrder() {
    // The constructor looks archives up by exact, case-sensitive text, so a name here must be
    // spelled as in the figure table and in NpcSearchOrder; otherwise the look-up gives null.
    std::vector<std::string> list{"role\\girl.mrg"};
    auto two = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
    for (int i = 2; i <= 8; ++i) list.push_back("role\\girl" + two(i) + ".mrg");
    for (int i = 1; i <= 15; ++i) list.push_back("role\\boy" + two(i) + ".mrg");
    for (int i = 9; i <= 14; ++i) list.push_back("role\\girl" + two(i) + ".mrg");
    list.push_back("role\\NPC.mrg");
    for (int i = 2; i <= 6; ++i) list.push_back("role\\NPC0" + std::to_string(i) + ".mrg");
    list.push_back("role\\npc07.mrg");
    list.push_back("role\\NPC08.mrg");
    for (int i = 9; i <= 13; ++i) list.push_back("role\\npc" + two(i) + ".mrg");
    list.push_back("pic\\npc14.mrg");
    for (int i = 15; i <= 22; ++i) list.push_back("role\\npc" + std::to_string(i) + ".mrg");
    list.push_back("role\\npc101.mrg");
    list.push_back("role\\npc102.mrg");
    for (int i = 23; i <= 33; ++i) list.push_back("role\\npc" + std::to_string(i) + ".mrg");
    list.push_back("role\\Horse.mrg");
    return list;
}

// The order in which the NPC archives are searched for an entry.
std::vector<std::string> NpcSearchOrder() {
    // The order matters when several archives hold the same entry name: LoadNpc takes the first
    // one found.
    std::vector<std::string> list{"role\\npc11.mrg", "role\\NPC08.mrg", "role\\NPC06.mrg", "role\\npc09.mrg",
                                  "role\\npc07.mrg", "role\\NPC05.mrg", "role\\NPC04.mrg", "role\\NPC03.mrg",
                                  "role\\NPC02.mrg", "role\\NPC.mrg",   "role\\npc12.mrg", "role\\npc10.mrg",
                                  "role\\npc13.mrg", "pic\\npc14.mrg"};
    for (int i = 15; i <= 22; ++i) list.push_back("role\\npc" + std::to_string(i) + ".mrg");
    list.push_back("role\\npc101.mrg");
    list.push_back("role\\npc102.mrg");
    for (int i = 23; i <= 33; ++i) list.push_back("role\\npc" + std::to_string(i) + ".mrg");
    return list;
}

}  // namespace

// ---- construction ------------------------------------------------------------

Tmainrole::Tmainrole()
    : body_(kBodySlots, kMaxPlayerFrames), equip_(kEquipSlots, kMaxPlayerFrames), npc_(kNpcSlots, kMaxNpcFrames),
      partNames_(65536) {
    // The colour tables have to exist before a frame is expanded with a transform that selects
    // one.
    BuildRoleColorTables();
    // The same side limits the frames in ReadSpriteEntry, so a frame kept there also fits this
    // buffer.
    buffer_.SetCapacity(kSpriteBufferSide, kSpriteBufferSide);
    palettes_.Load();
    LoadPartNames();
    std::vector<std::pair<std::string, Tqo_MrgFile*>> byName;
    for (const std::string& name : ArchiveOpenOrder()) {
        archives_.push_back(std::make_unique<Tqo_MrgFile>(name));
        // The raw pointer stays valid while archives_ grows, because the vector moves only the
        // owning pointers, not the archive objects.
        byName.emplace_back(name, archives_.back().get());
    }
    auto find = [&](std::string_view name) -> Tqo_MrgFile* {
        for (auto& [n, a] : byName)
            if (n == name) return a;
        return nullptr;
    };
    for (int32_t f = 0; f < 256; ++f)
        if (const FigureNames* n = NamesOf(f)) figureArchive_[static_cast<std::size_t>(f)] = find(n->Archive);
    // Keeps the search order. A name that was not opened would leave a null here, which LoadNpc
    // skips.
    for (const std::string& n : NpcSearchOrder()) npcArchives_.push_back(find(n));
    horse_ = find("role\\Horse.mrg");
}

Tmainrole::~Tmainrole() = default;

void Tmainrole::SetBudgets(const SpriteBudgets& b) {
    body_.SetBudget(b.Body);
    equip_.SetBudget(b.Equip);
    npc_.SetBudget(b.Npc);
}

void Tmainrole::LoadPartNames() {
    // Old names are cleared first, so a return below leaves all items without a part and LoadEquip
    // then yields -1 for them.
    for (auto& e : partNames_) e = {};
    const auto path = DataPath("dat\\item3.dat");
    if (!path || !platform::FileExists(*path)) {
        ShowConvertedMessage(DataRoot() + "dat\\item3.dat not found!");
        return;
    }
    // Records are read from index 1, so the last usable index is the table size less one. An empty
    // table gives -1 and the loop does not run.
    const int32_t count = std::min<int32_t>(ItemCount(), static_cast<int32_t>(ItemTable().size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const ItemRd& r = ItemTable()[static_cast<std::size_t>(i)];
        if (r.Id == 0) continue;
        auto& e = partNames_[r.Id];
        // Index 0 is the female code and 1 the male one. Six characters are kept: four for the
        // part and two for the variant. When an id occurs twice, the later record wins.
        e[0] = UpperAscii(r.FemalePart.Str()).substr(0, 6);
        e[1] = UpperAscii(r.MalePart.Str()).substr(0, 6);
    }
    // Set after the loop so that it replaces whatever a table record with this id stored.
    partNames_[65535] = {UpperAscii("ma0101"), UpperAscii("ma0101")};
}

ByteString Tmainrole::PartCode(uint16_t itemId, int32_t gender) const {
    // A 16-bit id cannot leave the 65536 entries. This is the stored code, without the per-figure
    // replacement that PartOfItem makes.
    return partNames_[itemId][gender == 0 ? 0 : 1];
}

// Splits an item's code into part and variant for one figure: "WA0203" gives part "WA02" and
// variant 3. Figure 5 draws the basic part instead, so the same item gives "WA01" and variant 0.
void Tmainrole::PartOfItem(uint16_t itemId, int32_t figure, ByteString& partId, int32_t& variant) const {
    const bool male = (figure >= 1 && figure <= 9) || (figure >= 20 && figure <= 25);
    ByteString code = partNames_[itemId][male ? 1 : 0];
    if (figure == 5 || figure == 131 || (figure >= 20 && figure <= 25) || (figure >= 146 && figure <= 151))
        code = DefaultPartName(code);
    // An item with a code for one gender only uses that code for both. It is taken as it stands,
    // since the replacement by DefaultPartName has already run.
    if (code.empty()) code = partNames_[itemId][male ? 0 : 1];
    partId = code.substr(0, std::min<std::size_t>(4, code.size()));
    // A code without a readable variant gives -1, which draws nothing.
    int32_t v = -1;
    if (code.size() < 6 || !TryStrToInt(code.substr(4, 2), v)) v = -1;
    variant = v;
}

void Tmainrole::SetEquipPalette(int32_t slot, std::string_view name) {
    // Only the loader writes slots; this names the record for an existing slot.
    equip_.SlotRef(slot).PaletteIndex = palettes_.IndexOfName(name);
}

// ---- loading -----------------------------------------------------------------

Tqo_MrgFile* Tmainrole::ArchiveOfFigure(int32_t figure, int32_t action) const {
    // Protects the index into figureArchive_. The result can also be null for a figure number in
    // range, so callers test it.
    if (figure < 0 || figure > 255) return nullptr;
    const bool rides = action == 8 || action == 9;
    // For these figures actions 8 and 9 are read from the shared horse archive; the remaining
    // figures find them in their own.
    if (rides && ((figure >= 1 && figure <= 5) || (figure >= 128 && figure <= 131))) return horse_;
    return figureArchive_[static_cast<std::size_t>(figure)];
}

// Unpacks the frames of one direction into `slot`. An entry holds a frame count, 256 palette
// colours, the frame descriptors and then the packed data. On false the slot may be partly filled,
// so the loaders discard it.
bool Tmainrole::ReadSpriteEntry(Tqo_MrgFile& archive, int32_t entry, int32_t direction, int32_t maxFrames,
                                bool keepPalette, SpriteCacheSlot& slot) {
    const int32_t entrySize = archive.GetEntrySize(entry);
    if (entrySize < kSpriteEntryHeader) return false;
    uint8_t head[kSpriteEntryHeader];
    archive.ReadEntryAt(entry, head, kSpriteEntryHeader, 0);
    const int32_t n = LoadLEInt32(head);
    if (n < 0) return false;
    // Bodies and NPCs draw with the palette in their entry; equipment passes false and gets a
    // palette index by name instead.
    if (keepPalette)
        for (int32_t c = 0; c < 256; ++c) slot.Palette[static_cast<std::size_t>(c)] = LoadLE16(head + 4 + 2 * c);
    // At most 201 descriptors are read; the packed data starts where they end.
    const int32_t nd = std::min(n, kMaxSpriteDescriptors);
    const int32_t dataStart = kSpriteEntryHeader + nd * kSpriteFrameInfoSize;
    if (dataStart > entrySize) return false;
    std::vector<uint8_t> desc(static_cast<std::size_t>(nd) * kSpriteFrameInfoSize);
    if (nd > 0) archive.ReadEntryAt(entry, desc.data(), static_cast<int32_t>(desc.size()), kSpriteEntryHeader);
    std::vector<SpriteFrameInfo> infos(static_cast<std::size_t>(nd));
    for (int32_t i = 0; i < nd; ++i) {
        const uint8_t* p = desc.data() + static_cast<std::size_t>(i) * kSpriteFrameInfoSize;
        infos[static_cast<std::size_t>(i)] = {static_cast<int16_t>(LoadLE16(p)), static_cast<int16_t>(LoadLE16(p + 2)),
                                              LoadLE16(p + 4), LoadLE16(p + 6), LoadLEInt32(p + 8)};
    }
    // The frames are stored direction by direction in eight equal runs. With 40 frames a run has
    // 5, and direction 3 covers frames 15 to 19. With fewer than 8 frames no direction has any.
    const int32_t k = n / 8;
    const int64_t first = int64_t{direction} * k;
    int32_t kept = std::min(k, maxFrames);
    // The count in the header can exceed the descriptors read. With 240 frames a run has 30:
    // direction 6 starts at 180 and has 21 descriptors left of 201, direction 7 starts at 210 and
    // has none.
    if (first >= nd) kept = 0;
    else kept = static_cast<int32_t>(std::min<int64_t>(kept, nd - first));
    slot.FrameCount = kept;
    slot.Size = 0;
    // An entry without frames for this direction still succeeds; the loader caches the empty slot,
    // so the entry is not read again while it stays there.
    if (kept == 0) return true;
    const auto f = static_cast<std::size_t>(first);
    // Descriptors give only where a frame's packed bytes end, so a frame starts at the end of the
    // one before it, even when that one belongs to another direction.
    const int32_t start = f == 0 ? 0 : infos[f - 1].PackedEnd;
    const int32_t room = entrySize - dataStart;
    // The packed ranges of the kept frames must run forwards inside the entry.
    int32_t prev = start;
    for (int32_t j = 0; j < kept; ++j) {
        const int32_t end = infos[f + static_cast<std::size_t>(j)].PackedEnd;
        // These tests also make end - start non-negative and keep it inside the entry, which the
        // allocation and the read below depend on.
        if (prev < 0 || end < prev || end > room) return false;
        prev = end;
    }
    const int32_t end = prev;
    std::vector<uint8_t> packed(static_cast<std::size_t>(end - start));
    if (!packed.empty()) archive.ReadEntryAt(entry, packed.data(), end - start, dataStart + start);
    // Frames too large for the work buffer are kept empty: they could never be drawn.
    int64_t total = 0;
    for (int32_t j = 0; j < kept; ++j) {
        SpriteFrameInfo fi = infos[f + static_cast<std::size_t>(j)];
        // Only the slot's copy is blanked. infos keeps the packed end, so the frames that follow
        // are still found in the right place.
        if (int64_t{fi.Width} * fi.Height > int64_t{kSpriteBufferSide} * kSpriteBufferSide) fi.Width = fi.Height = 0;
        slot.Frames[static_cast<std::size_t>(j)] = fi;
        slot.FrameOffset[static_cast<std::size_t>(j)] = static_cast<int32_t>(total);
        total += int64_t{fi.Width} * fi.Height;
    }
    // Frames without packed bytes are never written and stay at palette index 0.
    slot.Pixels.assign(static_cast<std::size_t>(total), 0);
    int32_t from = start;
    for (int32_t j = 0; j < kept; ++j) {
        const SpriteFrameInfo& fi = slot.Frames[static_cast<std::size_t>(j)];
        const int32_t to = infos[f + static_cast<std::size_t>(j)].PackedEnd;
        const int32_t bytes = fi.Width * fi.Height;
        if (bytes > 0 && to > from) {
            uint8_t* out = slot.Pixels.data() + slot.FrameOffset[static_cast<std::size_t>(j)];
            // Each frame unpacks into its own block: a stream that would run past it is
            // dropped (left transparent) and never spills into the next frame.
            const int32_t got = LzssDecode(to - from, packed.data() + (from - start), out, bytes);
            if (got < 0) std::memset(out, 0, static_cast<std::size_t>(bytes));
        }
        // Advances for skipped frames too, since their packed bytes still lie in the block.
        from = to;
    }
    slot.Size = static_cast<int32_t>(total);
    return true;
}

int32_t Tmainrole::LoadBody(int32_t figure, int32_t action, int32_t direction, uint8_t shadow) {
    const FigureNames* names = NamesOf(figure);
    // The ranges are tested before the casts into the key: an action of 256 would otherwise become
    // 0 and match another sprite.
    if (!names || action < 0 || action > 255 || direction < 0 || direction > 7) return -1;
    SpriteKey key{figure, static_cast<uint8_t>(action), static_cast<uint8_t>(direction), shadow, {}};
    int32_t target = -1;
    if (const int32_t hit = body_.Find(key, target); hit >= 0) return hit;
    Tqo_MrgFile* archive = ArchiveOfFigure(figure, action);
    if (!archive) return -1;
    // Only shadow 1 selects the shadow entry. The flag is part of the key, so a body and its
    // shadow take separate slots.
    const ByteString name = ByteString(shadow == 1 ? names->Shadow : names->Body) + IntToStr(action);
    const int32_t entry = archive->FindEntry(name);
    if (entry < 0) return -1;
    SpriteCacheSlot slot;
    // Counted before the read, so entries that turn out unreadable are included.
    ++entryReads_;
    if (!ReadSpriteEntry(*archive, entry, direction, kMaxPlayerFrames, true, slot)) return -1;
    slot.Key = key;
    return body_.Store(target, std::move(slot));
}

int32_t Tmainrole::LoadEquip(int32_t figure, int32_t action, int32_t direction, uint16_t itemId, int32_t& variant) {
    ByteString partId;
    // Done first, so `variant` is set even when the result is -1. It is not part of the key:
    // variants of one part share the same frames.
    PartOfItem(itemId, figure, partId, variant);
    const FigureNames* names = NamesOf(figure);
    if (partId.empty() || !names || direction < 0 || direction > 7) return -1;
    // For this figure the MB parts have actions 2 and 3 exchanged. The exchange comes before the
    // key is built, so the cache holds the action that was really read.
    if (figure == 4 && partId.find("MB") != ByteString::npos) {
        if (action == 2) action = 3;
        else if (action == 3) action = 2;
    }
    if (action < 0 || action > 255) return -1;
    SpriteKey key{figure, static_cast<uint8_t>(action), static_cast<uint8_t>(direction), 0, partId};
    int32_t target = -1;
    if (const int32_t hit = equip_.Find(key, target); hit >= 0) return hit;
    Tqo_MrgFile* archive = ArchiveOfFigure(figure, action);
    if (!archive) return -1;
    // Figure 1 with part "MA01" and action 2 reads "role\m1MA01.cp2"; its palette is looked up
    // below as "M1MA01".
    const ByteString name = ByteString(names->ItemPrefix) + partId + ".cp" + IntToStr(action);
    const int32_t entry = archive->FindEntry(name);
    if (entry < 0) return -1;
    SpriteCacheSlot slot;
    ++entryReads_;
    if (!ReadSpriteEntry(*archive, entry, direction, kMaxPlayerFrames, false, slot)) return -1;
    slot.Key = key;
    slot.PaletteIndex = palettes_.IndexOfName(ByteString(names->PalettePrefix) + partId);
    return equip_.Store(target, std::move(slot));
}

int32_t Tmainrole::LoadNpc(int32_t sprite, int32_t action, int32_t direction) {
    ByteString suffix;
    // Sprite 0 would look like an empty slot; no sprite has a number below 1.
    if (sprite <= 0 || direction < 0 || direction > 7 || !NpcActionSuffix(action, suffix)) return -1;
    // The cast cannot lose anything here, because NpcActionSuffix accepted only actions 1 to 6.
    SpriteKey key{sprite, static_cast<uint8_t>(action), static_cast<uint8_t>(direction), 0, {}};
    int32_t target = -1;
    if (const int32_t hit = npc_.Find(key, target); hit >= 0) return hit;
    // Sprite 42 with action 5 gives "role\0042w-s.cp". The "role\" prefix is used in all the
    // archives, also in the one opened from "pic".
    const ByteString name = "role\\" + PadSpriteNumber(sprite) + suffix + ".cp";
    for (Tqo_MrgFile* archive : npcArchives_) {
        if (!archive) continue;
        const int32_t entry = archive->FindEntry(name);
        if (entry < 0) continue;
        SpriteCacheSlot slot;
        ++entryReads_;
        // The first archive that has the entry decides: if it cannot be read there, the later
        // archives are not tried.
        if (!ReadSpriteEntry(*archive, entry, direction, kMaxNpcFrames, true, slot)) return -1;
        slot.Key = key;
        return npc_.Store(target, std::move(slot));
    }
    // Nothing is cached for a missing sprite, so the next call for it searches the archives again.
    return -1;
}

}  // namespace qc
