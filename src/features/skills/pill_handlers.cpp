#include "features/skills/pill_handlers.h"

#include <string>

#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_stonemaker.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "core/pill_effects.h"
#include "engine/util/locale_flag.h"
#include "engine/util/stopwatch.h"
#include "net/msg_registry.h"
#include "ui/qo_cursor.h"
#include "world/own_points.h"

namespace qc {
namespace {

void PillNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// 91: pill 1-4, state (1 starts, anything else ends).
void HandleDefencePillEffect(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t pill = r.Byte();
    const uint8_t state = r.Byte();
    if (pill < 1 || pill > PillEffectRecords::kDefencePills) throw RangeError("defence pill");
    PillEffectRecords& p = PillEffects();
    const bool starts = state == 1;
    p.defenceTicks[pill] = starts ? TickNow() : 0;
    const int32_t delta = starts ? 200 : -200;
    // The defence totals of the advanced-skill object follow at once, without waiting for
    // the next recomputation (which counts the running pills from their start ticks).
    if (Tzil_HighLevelSkill* skill = HighLevelSkill()) {
        if (pill == 1) skill->SunDefence += delta;
        if (pill == 2) skill->MoonDefence += delta;
        if (pill == 3) skill->StarDefence += delta;
    }
    PillNote(c, starts ? DefencePillStartText(pill) : DefencePillEndText(pill));
}

// 95: effect 1-17, state. Only one of the four hearts (2-5) runs at a time.
void HandlePillEffect(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t effect = r.Byte();
    const uint8_t state = r.Byte();
    if (effect < 1 || effect > PillEffectRecords::kEffects) throw RangeError("pill effect");
    PillEffectRecords& p = PillEffects();
    if (state == 1) {
        if (effect >= 2 && effect <= 5)
            for (int heart = 2; heart <= 5; ++heart) p.effects[heart].startTick = 0;
        p.effects[effect].startTick = TickNow();
        PillNote(c, PillStartText(effect));
    } else {
        p.effects[effect] = PillEffectEntry{};
        PillNote(c, PillEndText(effect));
    }
}

// 98: the number of days (an 8-byte floating-point number) the large practice pill lasts
// from now.
void HandlePracticePillExpiry(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const ByteString raw = r.Bytes(8);
    if (raw.size() != 8) throw RangeError("practice pill days");
    PillEffectRecords& p = PillEffects();
    p.practiceExpiry = static_cast<double>(NowMs64()) / 86'400'000.0 + UnpackDouble(raw);
    p.effects[13].startTick = TickNow();
    PillNote(c, "自修加倍丹(大)期限至" + DateTimeToDisplayText(p.practiceExpiry));
}

// 99: token 1-2, minutes left.
void HandleTokenEffectLeft(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.AtEnd()) return;
    const uint8_t token = r.Byte();
    if (token < 1 || token > 2) return;
    const uint16_t minutes = r.UInt16();
    PillNote(c, ByteString(token == 1 ? "根骨令牌" : "胆识令牌") + "效果剩余约" + std::to_string(minutes / 60) + "小时" +
                    std::to_string(minutes % 60) + "分");
}

// 92: the own character's exchange points.
void HandleExchangePoints(ClientContext&, PayloadReader& r) {
    r.Byte();
    OwnPoints().ExchangePoints = r.UInt16();
}

// 94: the crystal refining has started; the refining cursor shows until it ends.
void HandleRefiningStarted(ClientContext&, PayloadReader&) {
    if (StoneMaker() != nullptr) StoneMaker()->StartTimers();
    if (Tqo_Cursor* cursor = GameCursor()) {
        cursor->LoadScreenCursor(15, "cursor\\cur40_02.ani");
        cursor->SetCursor(15);
        cursor->SetActionMode(true);
    }
}

}  // namespace

void RegisterPillHandlers(MessageRegistry& m) {
    m.Register(188, 91, 91, "LandAndServiceMessage.DefencePillEffect", HandleDefencePillEffect, RecordShape{3});
    m.Register(188, 92, 92, "LandAndServiceMessage.ExchangePoints", HandleExchangePoints, RecordShape{3});
    m.Register(188, 94, 94, "LandAndServiceMessage.RefiningStarted", HandleRefiningStarted);
    m.Register(188, 95, 95, "LandAndServiceMessage.PillEffect", HandlePillEffect, RecordShape{3});
    m.Register(188, 98, 98, "LandAndServiceMessage.PracticePillExpiry", HandlePracticePillExpiry, RecordShape{9});
    m.Register(188, 99, 99, "LandAndServiceMessage.TokenEffectLeft", HandleTokenEffectLeft);
}

}  // namespace qc
