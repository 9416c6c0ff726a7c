#include "core/pill_effects.h"

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {
namespace {

// The single instances of this unit, owned by the state store of the context in use.
struct CorePillEffectsInstances {
    PillEffectRecords PillEffects;
};

struct EffectName {
    const char* name;
    bool scroll;     // "使用中" / "开始使用" / "结束使用" instead of the pill's words
    bool announced;  // the server's answers name it
};

const EffectName kEffects[PillEffectRecords::kEffects + 1] = {
    {"", false, false},
    {"自修加倍丹", false, true},     {"海洋之心", false, true},     {"圣洁之心", false, true},
    {"热血之心", false, true},       {"涌泉之心", false, true},     {"正露丸", false, true},
    {"战斗狼烟", false, true},       {"朝阳无极丹", false, true},   {"烈阳乾坤丹", false, true},
    {"炽阳扭转丹", false, true},     {"幸运之星", false, true},     {"无敌幸运之星", false, true},
    {"自修加倍丹(大)", false, true}, {"无极武卷", true, true},      {"无极铠卷", true, true},
    {"爆击丹", false, false},        {"闪避丹", false, false},
};

const char* const kDefence[PillEffectRecords::kDefencePills + 1][2] = {
    {"", ""}, {"烈日丹", " 日防加200"}, {"月痕丹", " 月防加200"}, {"星梦丹", " 星防加200"}, {"寒冰丹", " 冰防加200"},
};

const EffectName& Effect(int effect) {
    if (effect < 1 || effect > PillEffectRecords::kEffects) throw RangeError("pill effect");
    return kEffects[effect];
}

int DefencePill(int pill) {
    if (pill < 1 || pill > PillEffectRecords::kDefencePills) throw RangeError("defence pill");
    return pill;
}

}  // namespace

PillEffectRecords& PillEffects() { return Instance<CorePillEffectsInstances>().PillEffects; }

ByteString PillRunningText(int effect) {
    const EffectName& e = Effect(effect);
    return ByteString(e.name) + (e.scroll ? "使用中..." : "药效中...");
}

ByteString PillStartText(int effect) {
    const EffectName& e = Effect(effect);
    if (!e.announced) return {};
    return ByteString(e.name) + (e.scroll ? "开始使用" : "药效开始");
}

ByteString PillEndText(int effect) {
    const EffectName& e = Effect(effect);
    if (!e.announced) return {};
    return ByteString(e.name) + (e.scroll ? "结束使用" : "药效结束");
}

ByteString DefencePillRunningText(int pill) { return ByteString(kDefence[DefencePill(pill)][0]) + "药效中..."; }

ByteString DefencePillStartText(int pill) {
    const int p = DefencePill(pill);
    return ByteString(kDefence[p][0]) + "药效开始" + kDefence[p][1];
}

ByteString DefencePillEndText(int pill) { return ByteString(kDefence[DefencePill(pill)][0]) + "药效结束"; }

}  // namespace qc
