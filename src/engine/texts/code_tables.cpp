/*
 * Answers lookups from constant tables compiled into the program: sect codes and names, treasure
 * books and their manuals, server groups. These are pure functions of their argument and give 0,
 * false or an empty text for an unknown value. The one table that can change is the
 * banned-equipment table, which lives in the state store and is reached through
 * ContestBannedEquipment. It is built already filled, and FillContestBannedEquipment later
 * rebuilds the same contents from the same constant rows.
 */
#include "engine/texts/code_tables.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

// Runs parallel to SectNameTable: SectRowOfCode turns a code into a position here, and
// SectNameOfCode uses that position there. An entry moved or added in one table must move in the
// other. Code 10, for example, sits at position 8, whose name is "少林派".
const std::array<uint8_t, 18> SectCodeTable = {
    0, 25, 36, 32, 26, 33, 21, 22, 10, 11, 12, 15, 19, 23, 27, 14, 13, 101,
};

const std::array<std::string_view, 18> SectNameTable = {
    "",       "古墓派", "灵鹫宫", "血刀门", "丐帮",   "星宿派",
    "桃花岛", "明教",   "少林派", "武当派", "峨嵋派", "华山派",
    "恒山派", "全真教", "大理段氏", "昆仑派", "逍遥派", "江湖武学",
};

namespace {

// Rows 1..16 of the contest-banned equipment, in the order start-up adds them (0 ends a row).
constexpr std::array<std::array<int32_t, 3>, 16> kBannedRows = {{
    {24064, 24116, 0}, {24067, 24119, 0}, {24069, 24121, 0}, {24070, 24122, 24127},
    {24068, 24120, 0}, {24108, 24123, 0}, {24109, 24124, 0}, {24060, 24112, 0},
    {24061, 24113, 0}, {24062, 24114, 0}, {24065, 24117, 0}, {24066, 24118, 0},
    {24063, 24115, 0}, {24110, 24125, 0}, {24111, 24126, 0}, {24128, 24129, 0},
}};

// Builds a local array and does not call AddContestBannedEquipment, because that function reaches
// the table through Instance, and this result is the initialiser of that very instance.
std::array<BannedEquipmentRow, 20> FilledBannedRows() {
    std::array<BannedEquipmentRow, 20> rows{};
    // Rows count from 1 while kBannedRows counts from 0, hence row - 1. Row 4 reads kBannedRows[3]
    // and ends with three ids; row 0 and rows 17 to 19 keep count 0.
    for (std::size_t row = 1; row <= kBannedRows.size(); ++row) {
        for (int32_t id : kBannedRows[row - 1]) {
            if (id == 0) continue;
            rows[row].ids.push_back(id);
            rows[row].count = static_cast<int32_t>(rows[row].ids.size());
        }
    }
    return rows;
}

}  // namespace

// The single instances of this unit, owned by the state store of the context in use. The
// banned-equipment table holds only constants, so a store has them from its first use:
// every context (the program's and a test's own) reads the table start-up fills.
struct EngineTextsCodeTablesInstances {
    std::array<BannedEquipmentRow, 20> ContestBannedEquipment = FilledBannedRows();
};

std::array<BannedEquipmentRow, 20>& ContestBannedEquipment() { return Instance<EngineTextsCodeTablesInstances>().ContestBannedEquipment; }

void AddContestBannedEquipment(int32_t row, int32_t itemId) {
    // Must come before the cast below, which would turn a negative row into a huge index.
    CheckRange(row, 1, 19);
    auto& r = ContestBannedEquipment()[static_cast<std::size_t>(row)];
    // The count drives the vector's size, so the two must agree beforehand: with count 2, it
    // becomes 3, resize adds one element and the id lands in it. An id already in the row is added
    // again.
    r.count = CheckedAdd(r.count, int32_t{1});
    r.ids.resize(static_cast<std::size_t>(r.count));
    r.ids.back() = itemId;
}

void FillContestBannedEquipment() {
    // The table already holds its ids from construction, so without this reset every id would
    // appear twice and row 1 would count 4 instead of 2.
    for (auto& r : ContestBannedEquipment()) r = BannedEquipmentRow{};
    for (int32_t row = 1; row <= 16; ++row) {
        for (int32_t id : kBannedRows[static_cast<std::size_t>(row - 1)]) {
            if (id != 0) AddContestBannedEquipment(row, id);
        }
    }
}

// Keeps the value modulo 65536: 70000 gives 4464 and -1 gives 65535.
uint16_t ItemIdLow16(int32_t value) {
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}

bool IsManualWithoutExchange(int32_t itemId) {
    // None of these ids is a manual that kBookRuns yields. The run starting at 57028 ends at
    // 57030, for instance, and the next manual is 57033, which leaves 57031 and 57032 to this
    // list.
    static constexpr std::array<int32_t, 27> kIds = {
        57003, 57027, 57031, 57032, 57034, 57035, 57037, 57038, 57039,
        57055, 57056, 57057, 57058, 57059, 57060, 57087, 57088, 57089,
        57092, 57093, 57113, 57122, 57130, 57137, 57159, 57160, 57163,
    };
    return std::find(kIds.begin(), kIds.end(), itemId) != kIds.end();
}

namespace {

// A run of book ids first..last maps to manual ids manual, manual + 1, ...
struct BookRun {
    // Both ends are inclusive; a single book has first equal to last.
    int32_t first;
    int32_t last;
    int32_t manual;
};

// The book ranges do not overlap, so at most one run matches an id. Ids in the gaps, such as 57857
// and 57861, have no manual.
constexpr BookRun kBookRuns[] = {
    {33553, 33557, 57237}, {33624, 33635, 57242}, {33742, 33742, 57254}, {33788, 33813, 57255},
    {57701, 57701, 57001}, {57702, 57702, 57004}, {57703, 57714, 57007}, {57715, 57720, 57021},
    {57721, 57721, 57040}, {57722, 57722, 57043}, {57723, 57724, 57045}, {57725, 57726, 57048},
    {57727, 57729, 57051}, {57730, 57730, 57062}, {57731, 57732, 57065}, {57733, 57734, 57068},
    {57735, 57735, 57071}, {57736, 57736, 57074}, {57737, 57737, 57169}, {57738, 57745, 57075},
    {57746, 57748, 57084}, {57749, 57750, 57094}, {57751, 57752, 57097}, {57753, 57754, 57101},
    {57755, 57759, 57104}, {57760, 57761, 57111}, {57762, 57765, 57114}, {57766, 57768, 57119},
    {57769, 57769, 57123}, {57770, 57772, 57170}, {57773, 57777, 57124}, {57778, 57781, 57131},
    {57782, 57782, 57136}, {57783, 57783, 57138}, {57784, 57785, 57140}, {57786, 57791, 57143},
    {57792, 57792, 57150}, {57793, 57797, 57152}, {57798, 57798, 57158}, {57799, 57800, 57161},
    {57801, 57802, 57164}, {57803, 57803, 57168}, {57804, 57804, 57002}, {57805, 57806, 57005},
    {57807, 57808, 57019}, {57809, 57811, 57028}, {57812, 57812, 57033}, {57813, 57813, 57036},
    {57814, 57815, 57041}, {57816, 57816, 57044}, {57817, 57817, 57047}, {57818, 57818, 57050},
    {57819, 57819, 57064}, {57820, 57820, 57067}, {57821, 57821, 57070}, {57822, 57823, 57072},
    {57824, 57825, 57090}, {57826, 57826, 57173}, {57827, 57827, 57096}, {57828, 57828, 57103},
    {57829, 57830, 57109}, {57831, 57835, 57174}, {57836, 57836, 57129}, {57837, 57837, 57139},
    {57838, 57838, 57142}, {57839, 57839, 57149}, {57840, 57854, 57179}, {57855, 57855, 57151},
    {57856, 57856, 57157}, {57858, 57860, 57194}, {57862, 57900, 57198},
};

}  // namespace

// Number of book ids that the table maps (tests check it against the 242 pairs).
int32_t TreasureBookPairCount() {
    int32_t n = 0;
    // Inclusive ends need the + 1: 33553 to 33557 counts as 5.
    for (const auto& r : kBookRuns) n += r.last - r.first + 1;
    return n;
}

uint16_t ManualOfTreasureBook(int32_t itemId) {
    for (const auto& r : kBookRuns) {
        if (itemId >= r.first && itemId <= r.last) {
            // The offset within the run carries over to the manual: book 33626 is 2 past 33624, so
            // it gives 57242 + 2 = 57244. The highest manual is 57254 + 26 = 57280, which fits 16
            // bits.
            return static_cast<uint16_t>(r.manual + (itemId - r.first));
        }
    }
    return 0;
}

bool IsOneToNine(int32_t value) { return value >= 1 && value <= 9; }

int32_t SectRowOfCode(int32_t sectCode) {
    if (sectCode == 0) return 0;
    for (int32_t row = 1; row <= 17; ++row) {
        // The table byte is widened to int for the comparison, so a code above 255 matches
        // nothing: 266 is not taken for 10.
        if (SectCodeTable[static_cast<std::size_t>(row)] == sectCode) return row;
    }
    return 0;
}

ByteString SectNameOfCode(int32_t sectCode) {
    // An unknown code gives row 0, whose name is empty, so the index stays within the table for
    // any input.
    return ByteString(SectNameTable[static_cast<std::size_t>(SectRowOfCode(sectCode))]);
}

uint8_t ServerGroupOfId(int32_t serverNumber) {
    if (serverNumber < 1 || serverNumber > 400) return 0;
    // Subtracting 1 first keeps the last number of each block in its group: 100 gives 1, 101 gives
    // 2 and 400 gives 4.
    return static_cast<uint8_t>((serverNumber - 1) / 100 + 1);
}

}  // namespace qc
