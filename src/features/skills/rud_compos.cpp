/*
 * Reads the recipe records of dat\cmpnent.dat into one shared table and turns skill and resource
 * numbers into display names. EnsureRecipeTable builds the table on first use: Create loads the
 * file, LoadFromBytes cuts it into fixed-size records and indexes them by product, and Record
 * hands them out by 1-based number. FreeRecipeTable ends that life, and the next EnsureRecipeTable
 * reads the file again. The name functions need no table.
 */
#include "features/skills/rud_compos.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "engine/util/data_fault.h"
#include "engine/util/locale_flag.h"
#include "platform/files.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSkillsRudComposInstances {
    TRud_ComPos* ComPos = nullptr;
};

TRud_ComPos*& ComPos() { return Instance<FeaturesSkillsRudComposInstances>().ComPos; }

// Fields are read by byte offset because the 32-bit values follow 16-bit ones unaligned. Material
// k starts at 2 + 6k, so the bytes before the grade at 32 hold five; skill need k starts at 34 +
// 6k, so two fit before 46. The caller must supply at least 55 readable bytes.
RecipeRecord ParseRecipeRecord(const uint8_t* p) {
    RecipeRecord r;
    r.ProductId = LoadLE16(p);
    for (size_t k = 0; k < r.Materials.size(); ++k) {
        r.Materials[k].ItemId = LoadLE16(p + 2 + 6 * k);
        r.Materials[k].Count = LoadLEInt32(p + 4 + 6 * k);
    }
    r.Grade = p[32];
    r.Reserved33 = p[33];
    for (size_t k = 0; k < r.SkillNeeds.size(); ++k) {
        r.SkillNeeds[k].SkillId = LoadLEInt32(p + 34 + 6 * k);
        r.SkillNeeds[k].Level = LoadLE16(p + 38 + 6 * k);
    }
    r.ListGroup = LoadLEInt32(p + 46);
    r.OrgRank = LoadLE16(p + 50);
    r.NoTalisman = p[52];
    r.Reserved53 = p[53];
    r.Reserved54 = p[54];
    return r;
}

TRud_ComPos::TRud_ComPos() = default;

// Clears the global only if it points here, so deleting a table that was never published leaves
// the current one in place.
TRud_ComPos::~TRud_ComPos() {
    if (ComPos() == this) ComPos() = nullptr;
}

TRud_ComPos* TRud_ComPos::Create() {
    auto* table = new TRud_ComPos();
    try {
        table->LoadRecipeTable();
    } catch (...) {
        delete table;
        throw;
    }
    return table;
}

void TRud_ComPos::LoadRecipeTable() {
    // Emptied before the file checks, so each early return leaves a table without recipes.
    records_.clear();
    index_.fill(0);
    const auto path = DataPath("dat\\cmpnent.dat");
    if (!path || !platform::FileExists(*path)) {
        ShowConvertedMessage(DataRoot() + "dat\\cmpnent.dat not found!");
        return;
    }
    const std::optional<std::string> data = platform::ReadWholeFile(*path);
    if (!data) {
        // An unreadable file is treated as a missing one: no recipes, nothing half-read.
        LogWarning("cannot read dat\\cmpnent.dat");
        return;
    }
    // Empty or cut: named, and the whole records there are still read.
    if (const std::string why = RecordSizeFault(data->size(), kRecipeRecordSize); !why.empty())
        WarnDataFault("dat\\cmpnent.dat", why);
    LoadFromBytes(*data);
}

void TRud_ComPos::LoadFromBytes(std::string_view bytes) {
    records_.clear();
    index_.fill(0);
    size_t count = bytes.size() / kRecipeRecordSize;
    if (count > static_cast<size_t>(kMaxRecords)) {
        // The table holds 17,000 records: the rest of a larger file is not read.
        LogWarning("dat\\cmpnent.dat: " + std::to_string(count) + " records, the first 17000 read");
        count = kMaxRecords;
    }
    records_.reserve(count);
    const auto* base = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t k = 0; k < count; ++k) records_.push_back(ParseRecipeRecord(base + k * kRecipeRecordSize));
    for (size_t k = 0; k < count; ++k) {
        const uint16_t product = records_[k].ProductId;
        // Stores the record number plus one, leaving 0 to mean no recipe. When a product occurs
        // twice, the later record wins.
        if (product != 0) index_[product] = static_cast<uint16_t>(k + 1);
    }
}

const RecipeRecord* TRud_ComPos::Record(int32_t number) const {
    if (number < 1 || number > Count()) return nullptr;
    return &records_[static_cast<size_t>(number) - 1];
}

// A missing file still yields a table, an empty one, which is kept until it is freed. The
// reference dies with FreeRecipeTable.
TRud_ComPos& EnsureRecipeTable() {
    if (ComPos() == nullptr) ComPos() = TRud_ComPos::Create();
    return *ComPos();
}

void FreeRecipeTable() {
    TRud_ComPos* table = ComPos();
    ComPos() = nullptr;
    delete table;
}

namespace {

// The texts are literals, so each entry's view ends in a NUL.
const char* NameAt(const TextArray<11>& names, int64_t entry) {
    return entry >= 0 && entry < 11 ? names[entry].data() : "";
}

}  // namespace

// The suffix is set before any return, so the caller need not initialise it, and may pass null.
// Unknown ids give an empty text.
const char* RecipeSkillName(int32_t skillId, const char** suffix) {
    if (suffix != nullptr) *suffix = "";
    if (skillId < 10000) {
        if (skillId == 1905) return "恒山医术";
        if (skillId == 1906) return "慈悲疗法";
        return "";
    }
    if (skillId < 190000) {
        if (skillId == 100081) return "基本毒术";
        if (skillId == 100091) return "基本医术";
        return "";
    }
    // The last digit is dropped: 190030 to 190039 all give entry 3.
    if (skillId < 200000) return NameAt(LifeSkillNames, skillId / 10 - 19000);
    if (skillId < 250000) {
        const int32_t tenThousands = skillId / 10000;  // 20 .. 24
        if (suffix != nullptr) {
            if (tenThousands == 21) *suffix = "(日)";
            if (tenThousands == 22) *suffix = "(月)";
            if (tenThousands == 23) *suffix = "(星)";
        }
        // Takes the ten-thousands out of the entry: 210030 gives 21003 - 21000 = 3, with the
        // suffix for 21.
        return NameAt(AdvancedLifeSkillNames, skillId / 10 - tenThousands * 1000);
    }
    return NameAt(ThirdLevelSkillNames, static_cast<int64_t>(skillId) / 10 - 25000);
}

const char* HeadquartersResourceName(uint16_t code) {
    switch (code) {
        case 36001: return "金钱";
        case 44007: return "石头";
        case 44014: return "钢铁";
        case 44156: return "木材";
        case 44157: return "炭火";
        default: return "";
    }
}

}  // namespace qc
