#include "engine/texts/game_records.h"
#include "base/single_state.h"

#include <string>

namespace qc {

namespace {

constexpr std::string_view kVillageLarge = "村庄大房子";
constexpr std::string_view kVillageSmall = "村庄小房子";
constexpr std::string_view kTownLarge = "城镇大房子";
constexpr std::string_view kTownSmall = "城镇小房子";

constexpr HomeStyleRecord VillageLarge(uint8_t n) { return {kVillageLarge, n, 2, 4000000, 9000000, 20000, 1000000}; }
constexpr HomeStyleRecord VillageSmall(uint8_t n) { return {kVillageSmall, n, 1, 3600000, 6000000, 12500, 500000}; }
constexpr HomeStyleRecord TownLarge(uint8_t n) { return {kTownLarge, n, 2, 6000000, 20000000, 40000, 2600000}; }
constexpr HomeStyleRecord TownSmall(uint8_t n) { return {kTownSmall, n, 1, 5000000, 12000000, 25000, 1400000}; }

}  // namespace

const std::array<HomeStyleRecord, 20> Rzil_HomeStyle = {{
    VillageLarge(1), VillageLarge(2), VillageSmall(3), VillageSmall(4), VillageSmall(5),
    VillageSmall(6), VillageLarge(7), VillageLarge(8), VillageSmall(9), VillageSmall(10),
    VillageSmall(11), TownLarge(12), TownLarge(13), TownSmall(14), TownSmall(15),
    TownSmall(16), TownLarge(17), TownLarge(18), TownSmall(19), TownSmall(20),
}};

namespace {

constexpr std::array<std::string_view, 10> kVillageAreaNames{"百花村", "雁阳村", "绿柳村", "剑芫村", "怀湘村",
                                                             "天禄村", "梅村",   "欣合村", "沁扬村", "青郎村"};
// "艋□" keeps its square: it is part of the name.
constexpr std::array<std::string_view, 7> kTownAreaNames{"大理镇",   "京城小镇", "西夏镇", "扬州小镇",
                                                         "艋□小镇", "打狗小镇", "莞香镇"};
using Corners = std::array<int32_t, 4>;
// Every village has the same 23 plots.
constexpr std::array<Corners, 23> kVillageCorners{{
    {2900, 120, 3060, 180},   {870, 120, 1030, 180},    {1300, 260, 1460, 320},   {1740, 400, 1900, 460},
    {2180, 545, 2340, 605},   {2905, 793, 3065, 853},   {440, 640, 600, 700},     {890, 783, 1050, 843},
    {2190, 1210, 2350, 1290}, {2595, 1355, 2755, 1415}, {3020, 1500, 3180, 1560}, {1110, 1570, 1290, 1630},
    {1545, 1705, 1705, 1785}, {1980, 1855, 2140, 1920}, {2400, 2000, 2565, 2060}, {2840, 2140, 3020, 2205},
    {530, 2010, 710, 2070},   {985, 2165, 1170, 2230},  {2565, 440, 2725, 520},   {1560, 770, 1780, 825},
    {1150, 885, 1330, 970},   {560, 1090, 760, 1170},   {140, 1250, 340, 1310},
}};

EmptySpaceRecord Plot(int16_t area, uint8_t plot, std::string_view areaName, int32_t amount, int32_t fee) {
    EmptySpaceRecord r;
    r.area = area;
    r.plot = plot;
    r.name = ByteString(areaName) + std::to_string(plot) + "号";
    r.amount = amount;
    r.fee = fee;
    return r;
}

}  // namespace

void ResetEmptySpaces() {
    // 23 plots in each of ten villages (areas 21000..21009), then 22 in each of seven
    // towns (areas 22000..22006). Of the towns' corner points only plots 1, 15 and 22 are
    // known; the others are game data still to be supplied and stay zero here.
    int k = 0;
    for (int v = 0; v < 10; ++v) {
        for (int p = 1; p <= 23; ++p) {
            EmptySpaceRecord r = Plot(static_cast<int16_t>(21000 + v), static_cast<uint8_t>(p), kVillageAreaNames[v], 1000000, 3125);
            r.corners = kVillageCorners[static_cast<std::size_t>(p - 1)];
            Rzil_EmptySpace()[static_cast<std::size_t>(k++)] = std::move(r);
        }
    }
    for (int t = 0; t < 7; ++t) {
        for (int p = 1; p <= 22; ++p) {
            EmptySpaceRecord r = Plot(static_cast<int16_t>(22000 + t), static_cast<uint8_t>(p), kTownAreaNames[t], 3000000, 6250);
            if (p == 1) r.corners = {2115, 199, 2315, 259};
            if (p == 15) r.corners = {20, 500, 220, 580};
            if (p == 22) r.corners = {2065, 2000, 2245, 2080};
            Rzil_EmptySpace()[static_cast<std::size_t>(k++)] = std::move(r);
        }
    }
}

const EmptySpaceRecord* FindEmptySpace(int32_t area, int32_t plot) {
    int32_t index = -1;
    if (area >= 21000 && area <= 21009 && plot >= 1 && plot <= 23) index = (area - 21000) * 23 + plot - 1;
    if (area >= 22000 && area <= 22006 && plot >= 1 && plot <= 22) index = 230 + (area - 22000) * 22 + plot - 1;
    return index < 0 ? nullptr : &Rzil_EmptySpace()[static_cast<std::size_t>(index)];
}

namespace {
const bool kEmptySpacesFilled = (ResetEmptySpaces(), true);
}  // namespace

// Role 13's name is not known; this one stands in for it.
const std::array<NpcMartialRecord, 36> UVO_NpcMartial{{
    {"乔峰", "降龙十八掌", 3858, 1, 4, 10178},     {"郭靖", "降龙十八掌", 3858, 1, 4, 10369},
    {"杨过", "黯然销魂掌", 3867, 1, 4, 10534},     {"令狐冲", "独孤九剑", 3869, 1, 4, 10177},
    {"虚竹", "天山六阳掌", 3607, 1, 4, 10071},     {"段誉", "六脉神剑", 2709, 1, 4, 10101},
    {"夏雪宜", "金蛇剑法", 3808, 1, 4, 10328},     {"林平之", "辟邪剑法", 3810, 1, 4, 10515},
    {"谢逊", "七伤拳", 2206, 1, 4, 10114},         {"金轮法王", "龙象般若功", 3402, 1, 4, 10330},
    {"胡斐", "胡家刀法", 3828, 1, 4, 10366},       {"鸠摩智", "火焰刀", 3894, 1, 4, 10021},
    {"野球拳王", "野球拳", 3873, 2, 6, 10390},     {"张无忌", "九阳神功", 2202, 2, 6, 10533},
    {"一灯大师", "一阳指", 2708, 2, 6, 10102},     {"空见大师", "金刚护体神功", 1050, 2, 6, 10009},
    {"黄蓉", "打狗棒法", 3865, 2, 6, 10086},       {"周伯通", "空明拳", 3800, 2, 6, 10532},
    {"石破天", "太玄经", 3880, 2, 6, 10233},       {"狄云", "神照经", 3802, 2, 6, 10506},
    {"游坦之", "冰蚕神掌", 3806, 2, 6, 10241},     {"慕容复", "斗转星移", 3860, 2, 6, 10066},
    {"鳌拜", "金钟罩", 3927, 2, 6, 10398},         {"陈家洛", "百花错拳", 3105, 2, 6, 10066},
    {"东方不败", "黑血神针", 3926, 3, 8, 10140},   {"黄药师", "弹指神通", 2107, 3, 8, 10416},
    {"丁春秋", "飞星术", 3306, 3, 8, 10240},       {"小龙女", "玉蜂针", 2509, 4, 8, 10216},
    {"李莫愁", "冰魄银针", 3833, 4, 8, 10217},     {"袁承志", "满天花雨", 2613, 5, 8, 10171},
    {"程灵素", "七星海棠", 3930, 4, 8, 10359},     {"蓝凤凰", "毒龙鞭法", 3827, 4, 8, 10155},
    {"韦小宝", "含沙射影", 3957, 5, 8, 10411},     {"胡青牛", "胡青牛医术", 3829, 6, 2, 10134},
    {"平一指", "华陀内昭经", 3925, 6, 2, 10157},   {"薛慕华", "子午针灸经", 3928, 6, 2, 10358},
}};

const NpcMartialRecord* NpcMartialOf(int32_t role) {
    return role >= 1 && role <= 36 ? &UVO_NpcMartial[static_cast<std::size_t>(role - 1)] : nullptr;
}

// The titled-art records are game data still to be supplied (names, arts, ids and
// amounts); the table keeps its fixed size with empty records until then.
const std::array<FamousNpcRecord, 20> Famous_NpcMartial{};

// The 23 characters of the role-play duel (1 to 21 its first mode, 22 and 23 the second):
// name, sprite, signature art, art id, type, move range, life, inner force, attack range.
// Entry 6's name is left open; "石破天" is our choice of a character of the setting.
const std::array<EminentFightRecord, 23> Eminent_Fight{{
    {"王重阳", 10023, "先天一阳指", 2316, 1, 4, 30000, 2000, 5},
    {"郭靖", 10051, "降龙十八掌", 3858, 1, 4, 30000, 2000, 5},
    {"杨过", 10534, "黯然消魂掌", 3867, 1, 4, 30000, 2000, 5},
    {"谢逊", 10114, "七伤拳", 2206, 1, 4, 30000, 2000, 5},
    {"金轮法王", 10015, "龙象般若功", 3402, 1, 4, 30000, 2000, 5},
    {"石破天", 10390, "野球拳", 3873, 1, 4, 30000, 2000, 5},
    {"一灯大师", 10102, "一阳指", 2708, 1, 4, 30000, 2000, 5},
    {"黄蓉", 10086, "打狗棒法", 3865, 2, 5, 30000, 2000, 5},
    {"周伯通", 10532, "空明拳", 3800, 2, 5, 30000, 2000, 5},
    {"黄药师", 10416, "弹指神通", 2107, 5, 6, 15000, 2000, 4},
    {"胡青牛", 10134, "胡青牛医术", 3829, 6, 3, 30000, 2000, 5},
    {"平一指", 10254, "华陀内昭经", 3925, 6, 3, 30000, 2000, 5},
    {"欧阳锋", 10558, "蛤蟆吞天式", 2808, 1, 4, 30000, 2000, 5},
    {"张三丰", 10049, "太极拳", 1107, 1, 4, 30000, 2000, 6},
    {"小虾米", 10178, "野球拳", 3873, 1, 4, 30000, 2000, 6},
    {"左冷禅", 10300, "寒冰神掌", 1703, 1, 4, 30000, 2000, 5},
    {"岳不群", 10162, "太岳三青峰", 1518, 1, 4, 30000, 2000, 5},
    {"郭襄", 10271, "截手九式", 1210, 2, 5, 30000, 2000, 5},
    {"风清扬", 10166, "独孤九剑", 3869, 1, 4, 30000, 2000, 6},
    {"小龙女", 10216, "玉蜂针", 2509, 4, 6, 15000, 2000, 4},
    {"李莫愁", 10217, "冰魄银针", 3833, 4, 6, 15000, 2000, 4},
    {"郭靖", 10369, "降龙十八掌", 3858, 1, 6, 90000, 1500, 7},
    {"完颜康", 10368, "九阴白骨爪", 3862, 1, 6, 90000, 1500, 7},
}};

const EminentFightRecord* EminentFightOf(int32_t row) {
    return row >= 1 && row <= 23 ? &Eminent_Fight[static_cast<std::size_t>(row - 1)] : nullptr;
}

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTextsGameRecordsInstances {
    std::array<EmptySpaceRecord, kEmptySpaceCount> Rzil_EmptySpace;
    std::array<std::wstring, 6> TopUpWebAddresses;
};

std::array<EmptySpaceRecord, kEmptySpaceCount>& Rzil_EmptySpace() { return Instance<EngineTextsGameRecordsInstances>().Rzil_EmptySpace; }
std::array<std::wstring, 6>& TopUpWebAddresses() { return Instance<EngineTextsGameRecordsInstances>().TopUpWebAddresses; }

}  // namespace qc
