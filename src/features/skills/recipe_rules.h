// The recipe list rules: a list key (a tool's item id, a work place's kind number or a
// category code) becomes the list of recipes offered there, with the animated cursor file
// of the work, the own character's craft kind and the free mode (materials not checked).
// The rules are data tables below; BuildRecipeList reads what it needs of the own
// character and the game through RecipeListWorld so that every rule can be tested alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class TRud_ComPos;
struct RecipeRecord;

// What a recipe list reads of the world. The caller derives its own with the rules it
// reaches; each default answers as if the rule were absent (no skill, level 0, nothing
// restricted).
struct RecipeListWorld {
    virtual ~RecipeListWorld() = default;
    // Tzil_HighLevelSkill.HasSkillAtLevel (series code, category, level).
    virtual bool HasSkillAtLevel(int32_t series, int32_t category, int32_t level) const;
    // Tqo_Role.GetAdvancedSkillLevel (series code, category).
    virtual int32_t AdvancedSkillLevel(int32_t series, int32_t category) const;
    // Products the crafting lists of keys 41001, 45011 and 45024 skip.
    virtual bool IsRestricted(uint16_t product) const;

    // The own character's current tool (item id).
    uint16_t currentTool = 0;
    // The control bar's event stage (1..7).
    uint8_t eventStage = 0;
    // The own avatar's map number.
    int32_t mapId = 0;
    // The stage controller's holy-beast records 1..8: bytes A and B (index 0 unused).
    std::array<std::array<uint8_t, 2>, 9> holyBeasts{};
};

struct RecipeList {
    static constexpr size_t kPlaces = 256;
    std::vector<uint16_t> products;  // at most 256, in line order
    std::vector<ByteString> lines;   // the item name of each product
    bool freeMode = false;
    std::optional<std::string> cursorFile;  // "cursor\..." below the data root
    std::optional<uint8_t> craftKind;
};

// The rules of table B: the cursor file of a tool key, nothing for other keys.
const char* CursorFileOfKey(uint16_t key);
// Table A: the offset window (low, high) of a tool key.
bool ToolKeyWindow(uint16_t key, int32_t& low, int32_t& high);
// The practice key's two skill codes (series, category); false for other keys.
bool PracticeKeyCodes(uint16_t key, int32_t& series, int32_t& category);
// Practice products 61262..61531 and 61544..61723 and their skill codes.
bool PracticeProductCodes(uint16_t product, int32_t& series, int32_t& category);
// The holy-beast key after its mapping (96/160 -> 97, 97/162 -> 96, 161 -> 95).
int32_t MapHolyBeastKey(int32_t key);
// The index of the holy-beast record of a map: map mod 9,600, less 5 when above 5;
// 0 when that is not 1..8.
int32_t HolyBeastRecordIndex(int32_t mapId);

// RecipeSkillTier and IsRecipeListed of the rules.
int32_t RecipeSkillTier(const RecipeRecord& r);
bool IsRecipeListed(uint16_t key, const RecipeRecord& r);
// The item index of a special product of the key's category, -1 when none.
int32_t SpecialRecipeItem(uint16_t key, const RecipeRecord& r);

// Builds the list of `key` over the table.
RecipeList BuildRecipeList(const TRud_ComPos& table, uint16_t key, const RecipeListWorld& world);

}  // namespace qc
