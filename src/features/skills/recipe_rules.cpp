/*
 * Decides which products a recipe window offers for a key, and with which cursor and craft kind.
 * BuildRecipeList tries its key branches in order, and the first one that fits fills the list and
 * returns. Most branches walk the recipe table through RrScan, test each record by product number,
 * list group, materials or skill, and append it through RrBuilder; a few add fixed products
 * without looking at the table. The constant tables hold the keys and number ranges, and
 * RecipeListWorld supplies the player's side: skills, restrictions, current tool, map and event
 * stage.
 */
#include "features/skills/recipe_rules.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/tables/item_table.h"
#include "features/skills/rud_compos.h"

namespace qc {

// With this default each list that uses RrSkillTest stays empty, so a world that wants tool lists
// must override it.
bool RecipeListWorld::HasSkillAtLevel(int32_t, int32_t, int32_t) const {
    return false;
}

// Level 0 leaves in a practice list just the recipes whose first skill need is level 0 or lower.
int32_t RecipeListWorld::AdvancedSkillLevel(int32_t, int32_t) const {
    return 0;
}

// By default nothing is held back from the lists of 41001, 45011 and 45024, the keys that ask for
// it.
bool RecipeListWorld::IsRestricted(uint16_t) const {
    return false;
}

namespace {

// Both ends belong to the range, so a single number is written twice, as in {45205, 45205}.
struct RrRange {
    int32_t lo, hi;
};

bool RrIn(int64_t v, std::initializer_list<RrRange> ranges) {
    for (const RrRange& r : ranges)
        if (v >= r.lo && v <= r.hi) return true;
    return false;
}

// ---- table A: the offset windows of the tool keys ----
struct RrWindow {
    // An initializer_list does not own its numbers. They last as long as these tables because the
    // tables are static objects initialised in place; an entry built in a function and returned
    // would point to dead storage.
    std::initializer_list<int32_t> keys;
    // Offsets from category x 1000, with both ends outside: 100 and 131 let through 101 to 130.
    int32_t low, high;
};
// A row says nothing about the category, and one row can serve keys of two. The window 133 to 164
// means products 59134 to 59163 for key 45252, but 61134 to 61163 for key 45216, because the lists
// of table C choose the category.
const RrWindow kRrWindows[] = {
    {{45205, 45260, 45312}, 100, 131},
    {{45216, 45252, 45271, 45303, 45323, 45355}, 133, 164},
    {{45253, 45304, 45356}, 166, 197},
    {{45215, 45270, 45322}, 166, 200},
    {{45224, 45279, 45331}, 200, 232},
    {{45244}, 200, 362},
    {{45217, 45272, 45324}, 230, 261},
    {{45225, 45280, 45332}, 233, 265},
    {{45226, 45281, 45333}, 266, 298},
    {{45209, 45264, 45316}, 400, 431},
    {{45254, 45305, 45357}, 433, 464},
    {{45255, 45306, 45358}, 466, 497},
    {{45243, 45298, 45350}, 500, 537},
    {{45213, 45268, 45320}, 533, 564},
    {{45212, 45267, 45319}, 566, 597},
    {{45242, 45297, 45349}, 600, 634},
    {{45239, 45294, 45346}, 800, 831},
    {{45240, 45295, 45347}, 833, 864},
    {{45241, 45296, 45348}, 866, 897},
    {{45218, 45273, 45325}, 900, 932},
    {{45219, 45274, 45326}, 933, 965},
    {{45220, 45275, 45327}, 966, 998},
};

// ---- table B: cursor files ----
struct RrCursor {
    const char* file;
    std::initializer_list<RrRange> keys;
};
// Keys 45411 and 45431 have no row here; their branch in BuildRecipeList sets the cursor itself.
const RrCursor kRrCursors[] = {
    {"cursor\\cur09_02.ani",
     {{45205, 45205}, {45252, 45253}, {45260, 45260}, {45303, 45304}, {45312, 45312}, {45355, 45356},
      {45402, 45402}, {45422, 45422}}},
    {"cursor\\cur03_02.ani",
     {{45209, 45209}, {45254, 45255}, {45264, 45264}, {45305, 45306}, {45316, 45316}, {45357, 45358},
      {45404, 45404}, {45424, 45424}}},
    {"cursor\\cur02_02.ani",
     {{45212, 45213}, {45215, 45217}, {45267, 45268}, {45270, 45272}, {45319, 45320}, {45322, 45324},
      {45406, 45407}, {45409, 45410}, {45426, 45427}, {45429, 45430}}},
    {"cursor\\cur04_02.ani",
     {{45218, 45220}, {45239, 45241}, {45273, 45275}, {45294, 45296}, {45325, 45327}, {45346, 45348},
      {45412, 45413}, {45432, 45433}}},
    {"cursor\\cur10_02.ani",
     {{45224, 45226}, {45244, 45244}, {45279, 45281}, {45331, 45333}, {45414, 45414}, {45419, 45419},
      {45434, 45434}, {45439, 45439}}},
    {"cursor\\cur15_02.ani",
     {{45242, 45243}, {45297, 45298}, {45349, 45350}, {45418, 45418}, {45438, 45438}}},
};

// ---- table C: the tool keys that scan one category inside their window ----
const std::initializer_list<RrRange> kRrCategory59Keys = {
    {45205, 45205}, {45209, 45209}, {45212, 45213}, {45218, 45220}, {45224, 45226}, {45239, 45241},
    {45252, 45255}, {45260, 45260}, {45264, 45264}, {45267, 45268}, {45273, 45275}, {45279, 45281},
    {45294, 45296}, {45303, 45306}, {45312, 45312}, {45316, 45316}, {45319, 45320}, {45325, 45327},
    {45331, 45333}, {45346, 45348}, {45355, 45358}};
// A key added to one of these three lists also needs a row in kRrWindows, or inWindow refuses each
// record.
const std::initializer_list<RrRange> kRrCategory61Keys = {{45215, 45217}, {45270, 45272}, {45322, 45324}};
const std::initializer_list<RrRange> kRrCategory31Keys = {{45242, 45243}, {45297, 45298}, {45349, 45350}};

// Keys that list the records whose product lies in one range (table C).
struct RrProductRange {
    std::initializer_list<int32_t> keys;
    int32_t lo, hi;
};
// Both ends are inside, and the scan using them asks for neither materials nor skill: key 45402
// lists each scanned record with a product from 16171 to 16175.
const RrProductRange kRrProductRanges[] = {
    {{45402, 45422}, 16171, 16175}, {{45404, 45424}, 16111, 16115}, {{45406, 45426}, 16221, 16225},
    {{45407, 45427}, 16211, 16215}, {{45409, 45429}, 16261, 16265}, {{45410, 45430}, 16241, 16245},
    {{45411, 45431}, 16271, 16275}, {{45412, 45432}, 16151, 16155}, {{45413, 45433}, 16141, 16145},
    {{45414, 45434}, 16181, 16185}, {{45418, 45438}, 31701, 31708}, {{45419, 45439}, 45401, 45440},
};

// ---- table D: category codes 101 to 113 ----
struct RrCategoryD {
    int32_t lo, hi;
    // Three products outside the range lo to hi that belong to the same key.
    std::array<int32_t, 3> singles;
};
// The row is found by position, key - 101, so the order must stay. It does not follow the product
// numbers: key 108 has 34341 to 34350 and key 109 goes back to 34221 to 34230.
const RrCategoryD kRrTableD[13] = {
    {34101, 34110, {34361, 34362, 34363}}, {34121, 34130, {34381, 34382, 34383}},
    {34141, 34150, {34401, 34402, 34403}}, {34161, 34170, {34421, 34422, 34423}},
    {34181, 34190, {34441, 34442, 34443}}, {34201, 34210, {34461, 34462, 34463}},
    {34301, 34310, {34721, 34741, 34761}}, {34341, 34350, {34841, 34861, 34881}},
    {34221, 34230, {34481, 34501, 34521}}, {34241, 34250, {34541, 34561, 34581}},
    {34321, 34330, {34781, 34801, 34821}}, {34261, 34270, {34601, 34621, 34641}},
    {34281, 34290, {34661, 34681, 34701}},
};

// ---- fixed lists ----
struct RrFixedLine {
    // Shown as it stands; the name in the item table is not used for these lines.
    const char* text;
    uint16_t product;
};
struct RrFixedList {
    std::initializer_list<int32_t> keys;
    std::initializer_list<RrFixedLine> lines;
    const char* cursor;
    uint8_t craftKind;
};
// These products are added in the order written here, without asking whether a recipe exists or
// whether the player has the skill.
const RrFixedList kRrFixedLists[] = {
    {{41003, 41006, 41027},
     {{"麻线线轴", 44314}, {"棉线线轴", 44315}, {"羊毛线线轴", 44316}, {"五行草纤维线轴", 44334},
      {"格纹地毯", 49510}, {"熊皮地毯", 49511}},
     "cursor\\cur04_02.ani", 3},
    {{41011}, {{"棉布", 44329}, {"麻布", 44330}, {"羊毛布", 44331}, {"五行天丝绸缎", 44335}}, "cursor\\cur04_02.ani", 3},
    {{42001},
     {{"木炭", 44157}, {"焦炭", 44158}, {"黑炭", 44159}, {"无烟炭", 44160}, {"白炭", 44161}, {"赤炭", 44168},
      {"千年桃花木炭", 44170}},
     "cursor\\cur03_02.ani", 1},
    {{42002},
     {{"兔皮皮革", 44317}, {"鹿皮皮革", 44318}, {"貂皮皮革", 44319}, {"鳄鱼皮皮革", 44320}, {"蛇皮皮革", 44321},
      {"狼皮皮革", 44322}, {"豹皮皮革", 44323}, {"虎皮皮革", 44324}, {"熊皮皮革", 44325}, {"狐皮皮革", 44326},
      {"羊皮皮革", 44327}, {"牛皮皮革", 44328}, {"千年蛇皮皮革", 44333}},
     "cursor\\cur03_02.ani", 5},
    {{42003},
     {{"玄铁矿", 44008}, {"乌金矿", 44009}, {"白金矿", 44010}, {"红石矿", 44011}, {"紫石矿", 44012},
      {"绿石矿", 44013}, {"青铜矿", 44014}, {"玄冰离火矿", 44024}},
     "cursor\\cur09_02.ani", 6},
};

// ---- event-stage keys 41262 to 41267 ----
struct RrEventStage {
    int32_t key;
    // Compared with the world's eventStage. A stage without a row for the key gives an empty list,
    // for example key 41262 at stage 1.
    int32_t stage;
    // The order of the ranges has no effect, as the list follows the order of the recipe records.
    std::initializer_list<RrRange> products;
};
const RrEventStage kRrEventStages[] = {
    {41262, 2, {{63860, 63862}, {63864, 63865}, {63867, 63868}, {63872, 63872}, {63879, 63880}, {63883, 63883},
                {63885, 63885}, {63888, 63888}, {63906, 63906}}},
    {41262, 4, {{63602, 63602}, {63644, 63645}}},
    {41262, 7, {{41126, 41147}, {41192, 41200}, {41180, 41180}, {41182, 41183}, {41186, 41186}, {41188, 41188},
                {41190, 41190}}},
    {41263, 1, {{63757, 63757}}},
    {41263, 2, {{63908, 63908}, {63858, 63858}}},
    {41263, 3, {{41064, 41065}, {41068, 41068}, {63977, 63978}, {63980, 63981}, {63983, 63983}, {63985, 63985}}},
    {41263, 4, {{63621, 63622}}},
    {41263, 5, {{63797, 63797}, {63815, 63815}, {63827, 63827}, {63837, 63837}}},
    {41264, 1, {{63735, 63735}, {63737, 63737}, {63739, 63739}, {63741, 63741}, {63746, 63746}, {63758, 63760},
                {63762, 63764}, {63771, 63772}, {63776, 63776}, {63779, 63779}, {63787, 63787}}},
    {41264, 2, {{63881, 63881}}},
    {41264, 3, {{41054, 41059}, {41061, 41062}, {41067, 41067}, {63951, 63952}, {63954, 63954}, {63956, 63956},
                {63958, 63959}, {63963, 63964}, {63966, 63967}, {63970, 63971}, {63974, 63975}}},
    {41264, 4, {{63617, 63617}, {63619, 63619}, {63646, 63648}}},
    {41264, 5, {{63846, 63849}}},
    {41264, 6, {{63670, 63671}, {63681, 63681}}},
    {41264, 7, {{41107, 41107}, {41109, 41109}, {41111, 41112}, {41114, 41115}, {41117, 41117}, {41119, 41119},
                {41122, 41122}, {41124, 41124}}},
    {41265, 3, {{41063, 41063}, {41066, 41066}, {41069, 41069}, {63990, 63991}, {63993, 63993}, {63995, 63995},
                {63998, 63998}}},
    {41265, 4, {{63610, 63610}, {63614, 63614}}},
    {41265, 5, {{63838, 63841}}},
    {41265, 6, {{63653, 63653}, {63657, 63657}, {63667, 63667}, {63669, 63669}, {63674, 63674}, {63677, 63677}}},
    {41265, 7, {{41096, 41099}, {41125, 41125}}},
    {41266, 1, {{63761, 63761}, {63765, 63766}, {63768, 63770}, {63778, 63778}, {63785, 63785}, {63790, 63790}}},
    {41266, 3, {{41051, 41053}, {41060, 41060}, {63996, 63997}, {63999, 64000}}},
    {41266, 4, {{63611, 63612}, {63615, 63615}}},
    {41266, 5, {{63791, 63796}, {63798, 63814}, {63816, 63826}, {63842, 63845}}},
    {41266, 6, {{63661, 63661}, {63663, 63663}, {63665, 63666}, {63668, 63668}, {63672, 63673}, {63675, 63676}}},
    {41266, 7, {{41100, 41106}, {41121, 41121}, {41123, 41123}}},
    {41267, 1, {{63714, 63733}}},
    {41267, 2, {{63930, 63949}}},
    {41267, 3, {{41070, 41089}}},
    {41267, 4, {{63624, 63643}}},
    {41267, 5, {{63910, 63929}}},
    {41267, 6, {{63694, 63713}}},
    {41267, 7, {{41201, 41220}}},
};

// ---- practice keys ----
struct RrPractice {
    // The key is also the first product of a block of 30: key 61262 covers 61262 to 61291, and the
    // next key starts at 61292. Blocks must not overlap, or PracticeProductCodes would answer with
    // whichever row comes first.
    int32_t key, series, category;
};
const RrPractice kRrPractice[] = {
    {61262, 1, 8}, {61292, 2, 8}, {61322, 3, 8}, {61352, 1, 4}, {61382, 2, 4},
    {61412, 3, 4}, {61442, 1, 2}, {61472, 2, 2}, {61502, 3, 2}, {61544, 1, 7},
    {61574, 2, 7}, {61604, 3, 7}, {61634, 1, 3}, {61664, 2, 3}, {61694, 3, 3},
};

bool RrKeyIn(int32_t key, std::initializer_list<int32_t> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The list being built: products and lines in step, never more than 256 places.
class RrBuilder {
public:
    // Keeps a reference, so the list must outlive the builder.
    explicit RrBuilder(RecipeList& list) : list_(list) {}
    void Add(uint16_t product) { AddLine(product, ItemNameText(product)); }
    void AddLine(uint16_t product, ByteString text) {
        // Further products are dropped without a sign to the caller, while the scan runs on to its
        // end.
        if (list_.products.size() >= RecipeList::kPlaces) return;  // the 256 places are full
        list_.products.push_back(product);
        list_.lines.push_back(std::move(text));
    }
    static ByteString ItemNameText(uint16_t product) {
        // A product unknown to the item table still gets its place in the list, with an empty
        // text.
        if (ItemIndexOfId(product) == 0) return {};
        return ItemRecordOfId(product).Name.Str();
    }

private:
    RecipeList& list_;
};

// The thousands of the product number are its category: 59134 belongs to 59.
int32_t RrCategory(const RecipeRecord& r) { return r.ProductId / 1000; }

// Splits the first skill id into the two numbers the world expects. For 190061 these are 190061 /
// 10000 = 19 and 61 / 10 + 1 = 7, asked with the level of the first skill need. Further skill
// needs of the record are not looked at.
bool RrSkillTest(const RecipeRecord& r, const RecipeListWorld& w) {
    const int32_t id = r.Skill1();
    return w.HasSkillAtLevel(id / 10000, (id % 1000) / 10 + 1, r.SkillNeeds[0].Level);
}

bool RrRestricted(const RecipeListWorld& w, uint16_t product) { return w.IsRestricted(product); }

// Visits the records 1 to 16,999 of the table in order: record 17,000, the table's last
// place, is never offered by a scan (it is still found by its product).
constexpr int32_t kRrLastScanned = 16999;
template <typename F>
void RrScan(const TRud_ComPos& table, F&& visit) {
    // Records count from 1, and Record(n) is dereferenced unchecked, so it must give a record for
    // each n up to Count(). The visiting order becomes the order of the list.
    const int32_t last = std::min(table.Count(), kRrLastScanned);
    for (int32_t n = 1; n <= last; ++n) visit(*table.Record(n));
}

// First-set equivalent of a second-set tool.
uint16_t RrFirstSetTool(uint16_t tool) {
    // Written out because the distance is not the same throughout: 45285 lies 55 above 45230, but
    // 45299 lies 54 above 45245. A tool that is not named here, a first-set tool included, comes
    // back unchanged.
    switch (tool) {
        case 45285: case 45337: return 45230;
        case 45286: case 45338: return 45231;
        case 45287: case 45339: return 45232;
        case 45291: case 45343: return 45236;
        case 45292: case 45344: return 45237;
        case 45293: case 45345: return 45238;
        case 45299: case 45351: return 45245;
        case 45300: case 45352: return 45246;
        case 45301: case 45353: return 45247;
        default: return tool;
    }
}

}  // namespace

// Null means that table B has no cursor for the key; BuildRecipeList then keeps the list's default
// unless a branch sets another.
const char* CursorFileOfKey(uint16_t key) {
    for (const RrCursor& c : kRrCursors)
        if (RrIn(key, c.keys)) return c.file;
    return nullptr;
}

// Leaves low and high untouched when it returns false, so the caller has to initialise them.
bool ToolKeyWindow(uint16_t key, int32_t& low, int32_t& high) {
    for (const RrWindow& w : kRrWindows) {
        if (RrKeyIn(key, w.keys)) {
            low = w.low;
            high = w.high;
            return true;
        }
    }
    return false;
}

// Accepts just the first number of a block, unlike PracticeProductCodes, which accepts all 30.
// Both outputs keep their old values when the result is false.
bool PracticeKeyCodes(uint16_t key, int32_t& series, int32_t& category) {
    for (const RrPractice& p : kRrPractice) {
        if (p.key == key) {
            series = p.series;
            category = p.category;
            return true;
        }
    }
    return false;
}

bool PracticeProductCodes(uint16_t product, int32_t& series, int32_t& category) {
    for (const RrPractice& p : kRrPractice) {
        // Product 61300 lies in 61292 to 61321 and so gives series 2, category 8.
        if (product >= p.key && product <= p.key + 29) {
            series = p.series;
            category = p.category;
            return true;
        }
    }
    return false;
}

// Swaps 96 and 97 and folds 160 to 162 onto 95 to 97. For the keys its branch lets in, the result
// stays within 93 to 97, so subtracting 92 gives 1 to 5.
int32_t MapHolyBeastKey(int32_t key) {
    if (key == 96 || key == 160) return 97;
    if (key == 97 || key == 162) return 96;
    if (key == 161) return 95;
    return key;
}

int32_t HolyBeastRecordIndex(int32_t mapId) {
    // Map 9603 gives 3, map 9607 gives 7 - 5 = 2 and map 9613 gives 13 - 5 = 8.
    int32_t n = mapId % 9600;
    if (n > 5) n -= 5;
    // Only maps whose result is 1..8 have a record; any other map (a negative id, an id
    // of 9,614 and up in its hundred) lists no second step.
    return n >= 1 && n <= 8 ? n : 0;
}

// Sorts a recipe by its first skill id. What remains for the last return is 200000 to 209999 and
// 240000 to 249999. The values 21 to 23 are larger than any limit IsRecipeListed sets, so those
// recipes fail there just as tier 3 does.
int32_t RecipeSkillTier(const RecipeRecord& r) {
    const int32_t id = r.Skill1();
    if (id < 190000) return 0;
    if (id <= 199999) return 1;
    if (id >= 250000) return 3;
    if (id >= 210000 && id <= 219999) return 21;
    if (id >= 220000 && id <= 229999) return 22;
    if (id >= 230000 && id <= 239999) return 23;
    return 2;
}

// Gives the item's index when the product may be listed without the materials test, otherwise -1.
// Index 0 means no item and is refused first, so a caller can take each result from 0 up as a yes.
int32_t SpecialRecipeItem(uint16_t key, const RecipeRecord& r) {
    const uint16_t index = ItemIndexOfId(r.ProductId);
    if (index == 0) return -1;
    const ItemRd& item = ItemTable()[index];
    if (item.UseAction != 2 || item.UseParam != 1) return -1;
    const int32_t category = RrCategory(r);
    bool belongs = false;
    // For these keys the key is itself the category: key 12 accepts products 12000 to 12999.
    if (RrIn(key, {{11, 15}, {18, 18}, {20, 20}, {22, 22}, {25, 27}})) belongs = category == key;
    if (key == 45011 || key == 45024) belongs = category == 23 || category == 24;
    return belongs ? index : -1;
}

bool IsRecipeListed(uint16_t key, const RecipeRecord& r) {
    // Takes the tens of the skill id: 200061 % 1000 = 61, and 61 / 10 = 6. That recipe is tier 2,
    // so key 41001 lets it pass and another key refuses it.
    const int32_t e = (r.Skill1() % 1000) / 10;
    // Key 41001 allows the advanced tier for the smithing entry (e = 6); every other case
    // allows tier 1 (the keys 45011 and 45024 with e = 1 included).
    const int32_t allowed = key == 41001 && e == 6 ? 2 : 1;
    if (RecipeSkillTier(r) > allowed) return false;
    // Comes after the tier test and before the materials test: a special item needs no materials,
    // but it cannot get past the tier limit.
    if (SpecialRecipeItem(key, r) >= 0) return true;
    return r.HasMaterials() && r.Plain();
}

// A new key needs a branch that returns, placed with care for the ones before it, since an earlier
// match hides a later one. The cursor from table B is set first, so a branch may overwrite it.
RecipeList BuildRecipeList(const TRud_ComPos& table, uint16_t key, const RecipeListWorld& w) {
    RecipeList list;
    RrBuilder b(list);
    if (const char* file = CursorFileOfKey(key)) list.cursorFile = file;
    int32_t low = 0, high = 0;
    const bool windowed = ToolKeyWindow(key, low, high);
    // False for each record when the key has no window.
    auto inWindow = [&](const RecipeRecord& r, int32_t base) {
        const int32_t off = r.ProductId - base;
        return windowed && low < off && off < high;
    };

    // Tool keys that scan one category inside their window.
    const int32_t scanCategory = RrIn(key, kRrCategory59Keys)   ? 59
                                 : RrIn(key, kRrCategory61Keys) ? 61
                                 : RrIn(key, kRrCategory31Keys) ? 31
                                                                : 0;
    // Here the player must have the recipe's first skill. Category 31 also takes products above
    // 31900 whatever the window: key 45242 lists 31601 to 31633 and, beside them, 31950 if it
    // passes the other tests.
    if (scanCategory != 0) {
        RrScan(table, [&](const RecipeRecord& r) {
            const bool place = RrCategory(r) == scanCategory &&
                               (inWindow(r, scanCategory * 1000) || (scanCategory == 31 && r.ProductId > 31900));
            if (place && r.HasMaterials() && r.Plain() && RrSkillTest(r, w)) b.Add(r.ProductId);
        });
        return list;
    }
    // Has a window but is missing from the table C lists, so it gets this far. Its own products
    // are 45201 to 45361. The extra ones skip the materials and Plain tests but not the skill
    // test.
    if (key == 45244) {
        RrScan(table, [&](const RecipeRecord& r) {
            const bool own = RrCategory(r) == 45 && inWindow(r, 45000) && r.HasMaterials() && r.Plain();
            const bool extra = RrIn(r.ProductId, {{58214, 58214}, {58535, 58538}, {45033, 45040}});
            if ((own || extra) && RrSkillTest(r, w)) b.Add(r.ProductId);
        });
        return list;
    }
    for (const RrProductRange& pr : kRrProductRanges) {
        if (!RrKeyIn(key, pr.keys)) continue;
        if (key == 45411 || key == 45431) {
            list.cursorFile = "cursor\\cur03_02.ani";
            list.craftKind = 5;
        }
        RrScan(table, [&](const RecipeRecord& r) {
            if (r.ProductId >= pr.lo && r.ProductId <= pr.hi) b.Add(r.ProductId);
        });
        return list;
    }
    if (key == 41001) {
        list.cursorFile = "cursor\\cur10_02.ani";
        RrScan(table, [&](const RecipeRecord& r) {
            // IsRecipeListed checks the tier but not whether the player has the skill, so recipes
            // beyond the player can appear here.
            if (IsRecipeListed(key, r) && !RrRestricted(w, r.ProductId)) b.Add(r.ProductId);
        });
        return list;
    }
    if (key == 45011 || key == 45024) {
        list.cursorFile = "cursor\\cur02_02.ani";
        RrScan(table, [&](const RecipeRecord& r) {
            if (!IsRecipeListed(key, r) || r.ProductId == 48024 || RrRestricted(w, r.ProductId)) return;
            // Products of item kind 39 are taken from 49500 up and left out below that; other
            // kinds pass with any number.
            const bool kindOk = ItemRecordOfId(r.ProductId).Kind != 39 || r.ProductId > 49499;
            if (kindOk) b.Add(r.ProductId);
        });
        return list;
    }
    if (key == 41010 || key == 41055) {
        // The tool in use changes the cursor here, not the products.
        switch (w.currentTool) {
            case 45003: case 45019: list.cursorFile = "cursor\\cur15_02.ani"; break;
            case 45004: list.cursorFile = "cursor\\cur16_02.ani"; break;
            case 45009: case 45022: list.cursorFile = "cursor\\cur04_02.ani"; break;
            case 45012: list.cursorFile = "cursor\\cur02_02.ani"; break;
            default: break;
        }
        // Two full scans put the products of category 31 ahead of those of 32, whatever the order
        // of the records.
        for (const int32_t category : {31, 32}) {
            RrScan(table, [&](const RecipeRecord& r) {
                if (RrCategory(r) == category && r.HasMaterials() && r.Plain() && r.Skill1() <= 200000)
                    b.Add(r.ProductId);
            });
        }
        return list;
    }
    if (key == 41037 || key == 99) {
        list.freeMode = true;
        if (key == 41037) list.cursorFile = "cursor\\cur10_02.ani";
        RrScan(table, [&](const RecipeRecord& r) {
            const uint16_t p = r.ProductId;
            // Key 99 lists exactly the range 49053 to 49063 that key 41037 cuts out, so no product
            // appears under both. From 49000 to 49010, key 41037 keeps 49000, 49007, 49009 and
            // 49010.
            const bool place = key == 99 ? RrIn(p, {{49053, 49063}})
                                         : RrIn(p, {{49000, 49499}}) &&
                                               !RrIn(p, {{49001, 49006}, {49008, 49008}, {49053, 49063}});
            if (place && r.HasMaterials() && r.Plain()) b.Add(p);
        });
        return list;
    }
    if (key == 201) {
        RrScan(table, [&](const RecipeRecord& r) {
            // Chosen by list group instead of product number. Plain() is not asked, unlike in most
            // scans that ask for materials.
            if (r.ListGroup == 27001 && r.HasMaterials() && r.Skill1() <= 200000) b.Add(r.ProductId);
        });
        return list;
    }
    if (key == 40145 || key == 45017 || key == 45031 || key == 58098) {
        list.cursorFile = "cursor\\cur51_02.ani";
        RrScan(table, [&](const RecipeRecord& r) {
            const uint16_t p = r.ProductId;
            const int32_t c = RrCategory(r);
            bool take = false;
            // Each key has its own rule; materials and Plain are asked just for category 43 under
            // key 40145.
            if (key == 40145)
                take = RrIn(p, {{28045, 28051}, {28100, 28142}}) || c == 42 || c == 46 ||
                       (c == 43 && r.HasMaterials() && r.Plain());
            if (key == 45017) take = RrIn(p, {{28063, 28098}, {29008, 29016}});
            if (key == 45031) take = RrIn(p, {{58027, 58031}});
            if (key == 58098)
                take = RrIn(p, {{28005, 28005}, {28007, 28007}, {28027, 28027}, {28048, 28048}, {28144, 28154},
                                {28256, 28256}, {58032, 58097}});
            if (take) b.Add(p);
        });
        return list;
    }
    if (key >= 101 && key <= 113) {
        list.cursorFile = key <= 106 ? "cursor\\cur11_02.ani" : "cursor\\cur04_02.ani";
        // The key test above keeps the index within the 13 rows; widening it needs more rows.
        const RrCategoryD& d = kRrTableD[key - 101];
        RrScan(table, [&](const RecipeRecord& r) {
            const int32_t p = r.ProductId;
            if ((p >= d.lo && p <= d.hi) || std::find(d.singles.begin(), d.singles.end(), p) != d.singles.end())
                b.Add(r.ProductId);
        });
        return list;
    }
    if (RrIn(key, {{11, 15}, {18, 18}, {20, 20}, {22, 22}, {25, 27}})) {
        // Sets the cursor for the case without a fitting tool; the two tool branches below
        // overwrite it.
        const bool weapons = key <= 18;
        list.cursorFile = weapons ? "cursor\\cur11_02.ani" : "cursor\\cur04_02.ani";
        const uint16_t tool = RrFirstSetTool(w.currentTool);
        const int32_t base = key * 1000;
        if (tool >= 45236 && tool <= 45238) {
            // The tool picks a block of a hundred. Key 12 with tool 45237 gives t = 1: products
            // 12601 to 12700 and those from 12801 up need just the skill, while 12301 to 12400
            // also need materials and list group 0 or 24000.
            const int32_t t = tool - 45236;
            list.cursorFile = "cursor\\cur11_02.ani";
            RrScan(table, [&](const RecipeRecord& r) {
                if (RrCategory(r) != key) return;
                const int32_t off = r.ProductId - base;
                bool take = (off >= t * 100 + 501 && off <= t * 100 + 600) || off >= 801;
                if (!take && off >= t * 100 + 201 && off <= t * 100 + 300)
                    take = r.HasMaterials() && (r.ListGroup == 0 || r.ListGroup == 24000);
                if (take && RrSkillTest(r, w)) b.Add(r.ProductId);
            });
        } else if (tool >= 45230 && tool <= 45232) {
            // Key 12 with tool 45230 gives t = 0: products 12501 to 12599 and those from 12801 up.
            // Unlike the branch above, all of them need materials and Plain.
            const int32_t t = tool - 45230;
            list.cursorFile = "cursor\\cur04_02.ani";
            RrScan(table, [&](const RecipeRecord& r) {
                if (RrCategory(r) != key) return;
                const int32_t off = r.ProductId - base;
                const bool place = (off >= t * 100 + 501 && off <= t * 100 + 599) || off >= 801;
                if (place && r.HasMaterials() && r.Plain() && RrSkillTest(r, w)) b.Add(r.ProductId);
            });
        } else {
            RrScan(table, [&](const RecipeRecord& r) {
                // Without such a tool the general rule applies, and recipes of skill 190011 are
                // left out. The player's own skill is not tested.
                if (IsRecipeListed(key, r) && RrCategory(r) == key && r.Skill1() != 190011) b.Add(r.ProductId);
            });
        }
        return list;
    }
    if (key == 23 || key == 24) {
        list.cursorFile = "cursor\\cur11_02.ani";
        const uint16_t tool = RrFirstSetTool(w.currentTool);
        // Without one of these tools the list stays empty and just the cursor is set.
        if (tool >= 45245 && tool <= 45247) {
            const int32_t t = tool - 45245;
            RrScan(table, [&](const RecipeRecord& r) {
                const int32_t off = r.ProductId - key * 1000;
                // Key 24 with tool 45246 gives t = 1 and products 24601 to 24699. The extra
                // products 23047 to 23050 appear under key 24 as well, and they alone are asked
                // for materials.
                const bool own = RrCategory(r) == key && off >= t * 100 + 501 && off <= t * 100 + 599;
                const bool extra = r.ProductId >= 23047 && r.ProductId <= 23050 && r.HasMaterials() && r.Plain();
                if ((own || extra) && RrSkillTest(r, w)) b.Add(r.ProductId);
            });
        }
        return list;
    }
    if (RrIn(key, {{93, 97}, {160, 162}})) {
        // Key 93 gives k = 1 and list group 25001; key 96 is mapped to 97 and gives k = 5 and
        // group 25005.
        const int32_t k = MapHolyBeastKey(key) - 92;
        RrScan(table, [&](const RecipeRecord& r) {
            if (r.ListGroup == 25000 + k && r.HasMaterials() && r.Skill1() <= 200000) b.Add(r.ProductId);
        });
        const int32_t index = HolyBeastRecordIndex(w.mapId);
        // Leaving here, or at a == 0 below, keeps what the first scan has found.
        if (index == 0) return list;
        // The index is 1 to 8, so holyBeasts must have at least nine rows.
        const int32_t a = w.holyBeasts[static_cast<size_t>(index)][0];
        const int32_t count = w.holyBeasts[static_cast<size_t>(index)][1];
        if (a == 0) return list;
        RrScan(table, [&](const RecipeRecord& r) {
            if (!r.HasMaterials()) return;
            for (int32_t n = 1; n <= count; ++n) {
                // With a = 2, count = 3 and k = 1 the groups are 25121, 25221 and 25321. These
                // products follow those of the first scan.
                if (r.ListGroup == 25000 + n * 100 + a * 10 + k) {
                    b.Add(r.ProductId);
                    return;
                }
            }
        });
        return list;
    }
    for (const RrFixedList& f : kRrFixedLists) {
        if (!RrKeyIn(key, f.keys)) continue;
        for (const RrFixedLine& line : f.lines) b.AddLine(line.product, line.text);
        list.cursorFile = f.cursor;
        list.craftKind = f.craftKind;
        return list;
    }
    if (key == 42115 || key == 42116) {
        const int32_t base = key == 42115 ? 59000 : 59300;
        // Three runs of seven: key 42115 gives 59001 to 59007, 59034 to 59040 and 59067 to 59073.
        // The recipe table is not asked.
        for (const int32_t start : {1, 34, 67})
            for (int32_t p = base + start; p <= base + start + 6; ++p) b.Add(static_cast<uint16_t>(p));
        list.cursorFile = key == 42115 ? "cursor\\cur09_02.ani" : "cursor\\cur03_02.ani";
        list.craftKind = key == 42115 ? 6 : 1;
        return list;
    }
    if (key >= 41262 && key <= 41267) {
        for (const RrEventStage& e : kRrEventStages) {
            if (e.key != key || e.stage != w.eventStage) continue;
            RrScan(table, [&](const RecipeRecord& r) {
                // The product number alone decides; materials and skill are not tested.
                if (RrIn(r.ProductId, e.products)) b.Add(r.ProductId);
            });
        }
        return list;
    }
    int32_t series = 0, category = 0;
    if (PracticeKeyCodes(key, series, category)) {
        const int32_t level = w.AdvancedSkillLevel(series, category);
        // Walks the 30 products of the key's block in number order instead of scanning the
        // records, so a recipe in record 17,000 can be offered here.
        for (int32_t o = 0; o <= 29; ++o) {
            const uint16_t product = static_cast<uint16_t>(key + o);
            // A practice product without a recipe is not offered (nothing could craft it).
            const RecipeRecord* r = table.Record(table.RecordOfProduct(product));
            if (r != nullptr && level >= r->SkillNeeds[0].Level) b.Add(product);
        }
        return list;
    }
    // An unknown key is no error: it gives an empty list.
    return list;
}

}  // namespace qc
