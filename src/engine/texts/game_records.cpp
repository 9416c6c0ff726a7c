#include "engine/texts/game_records.h"
#include "base/single_state.h"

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

void ResetEmptySpaces() {
    // 23 plots in each of ten villages (areas 21000..21009), then 22 in each of seven
    // towns (areas 22000..22006). The plot names and corner points of all but the first
    // plot are game data still to be supplied; they stay empty and zero here.
    int k = 0;
    for (int v = 0; v < 10; ++v) {
        for (int p = 1; p <= 23; ++p) {
            EmptySpaceRecord r;
            r.area = static_cast<int16_t>(21000 + v);
            r.plot = static_cast<uint8_t>(p);
            r.amount = 1000000;
            r.fee = 3125;
            Rzil_EmptySpace()[static_cast<std::size_t>(k++)] = std::move(r);
        }
    }
    for (int t = 0; t < 7; ++t) {
        for (int p = 1; p <= 22; ++p) {
            EmptySpaceRecord r;
            r.area = static_cast<int16_t>(22000 + t);
            r.plot = static_cast<uint8_t>(p);
            r.amount = 3000000;
            r.fee = 6250;
            Rzil_EmptySpace()[static_cast<std::size_t>(k++)] = std::move(r);
        }
    }
    Rzil_EmptySpace()[0].corners = {2900, 120, 3060, 180};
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

// The master and eminent-NPC records are game data still to be supplied (names, arts, ids
// and amounts); the tables keep their fixed sizes with empty records until then.
const std::array<FamousNpcRecord, 20> Famous_NpcMartial{};
const std::array<EminentFightRecord, 23> Eminent_Fight{};

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTextsGameRecordsInstances {
    std::array<EmptySpaceRecord, kEmptySpaceCount> Rzil_EmptySpace;
    std::array<std::wstring, 6> TopUpWebAddresses;
};

std::array<EmptySpaceRecord, kEmptySpaceCount>& Rzil_EmptySpace() { return Instance<EngineTextsGameRecordsInstances>().Rzil_EmptySpace; }
std::array<std::wstring, 6>& TopUpWebAddresses() { return Instance<EngineTextsGameRecordsInstances>().TopUpWebAddresses; }

}  // namespace qc
