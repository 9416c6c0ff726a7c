// TRud_ComPos: the recipe table, one 55-byte record per recipe from "dat\cmpnent.dat",
// found by record number (1-based file position, what craft requests carry) or by the
// item id of the product. It is created on demand by whichever crafting feature needs it
// first and freed again when the crafting windows close, so each crafting session reads
// the file anew.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qc {

struct RecipeMaterial {
    uint16_t ItemId = 0;
    int32_t Count = 0;  // the list ends at the first count of 0
};

struct RecipeSkillNeed {
    int32_t SkillId = 0;
    uint16_t Level = 0;  // the list ends at the first level of 0
};

struct RecipeRecord {
    uint16_t ProductId = 0;  // 0: an empty record, never indexed
    std::array<RecipeMaterial, 5> Materials{};
    uint8_t Grade = 0;
    uint8_t Reserved33 = 0;
    std::array<RecipeSkillNeed, 2> SkillNeeds{};
    int32_t ListGroup = 0;
    uint16_t OrgRank = 0;
    uint8_t NoTalisman = 0;
    uint8_t Reserved53 = 0;
    uint8_t Reserved54 = 0;

    bool HasMaterials() const { return Materials[0].ItemId != 0; }
    bool Plain() const { return ListGroup == 0; }
    int32_t Skill1() const { return SkillNeeds[0].SkillId; }
};

constexpr size_t kRecipeRecordSize = 55;

// One record from its 55 stored bytes, field by field.
RecipeRecord ParseRecipeRecord(const uint8_t* bytes);

class TRud_ComPos {
public:
    static constexpr int32_t kMaxRecords = 17000;

    // An empty table; Create() loads it.
    TRud_ComPos();
    // Clears the single global when it points here.
    ~TRud_ComPos();
    TRud_ComPos(const TRud_ComPos&) = delete;
    TRud_ComPos& operator=(const TRud_ComPos&) = delete;

    // Builds a table and loads "dat\cmpnent.dat" into it.
    static TRud_ComPos* Create();

    // Reads the file; a missing file shows its message box and leaves the table empty.
    void LoadRecipeTable();
    // The same from the file's bytes: size / 55 records, of which at most 17,000 are
    // read (a larger file is cut there and the cut is logged).
    void LoadFromBytes(std::string_view bytes);

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // The record number that makes `productId`, 0 when none (the last one in file order).
    uint16_t RecordOfProduct(uint16_t productId) const { return index_[productId]; }
    // Record `number` (1..Count), null outside.
    const RecipeRecord* Record(int32_t number) const;

private:
    std::vector<RecipeRecord> records_;
    std::array<uint16_t, 65536> index_{};
};

// The single recipe table, null while none is loaded.
TRud_ComPos*& ComPos();

// The table, created and loaded when none exists.
TRud_ComPos& EnsureRecipeTable();
// Frees the table (the crafting windows do this when they close).
void FreeRecipeTable();

// The name of a recipe's skill need by its id class, empty when the id has none.
const char* RecipeSkillName(int32_t skillId, const char** suffix);
// The name of a headquarters resource code (materials of products 49001 to 49499).
const char* HeadquartersResourceName(uint16_t code);

}  // namespace qc
