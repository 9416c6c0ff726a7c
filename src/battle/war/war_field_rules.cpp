#include "battle/war/war_field_rules.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/random.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "core/services/message_log_service.h"
#include "net/qo_msgsender.h"

namespace qc {

namespace {

void WfSend(const ByteString& payload) {
    if (MsgSender()) MsgSender()->SendWithCode(209, payload);
}

// The band of a minimap row: 23 at the top down to 1 at the bottom, one more on the
// right half; 0 outside.
int32_t MinimapBand(int32_t x, int32_t y) {
    static constexpr int32_t kBottoms[] = {13, 25, 37, 50, 63, 75, 87, 100, 113, 125, 137, 190};
    int32_t c = 0;
    if (y >= 1)
        for (int32_t i = 0; i < 12; ++i)
            if (y <= kBottoms[i]) {
                c = 23 - 2 * i;
                break;
            }
    if (x > 30) ++c;
    return c;
}

}  // namespace

bool WarScreenAimsOwnSkill() {
    const Tuvo_Warkind_19_Form* w = WarkindForm();
    return w != nullptr && w->CursorMode == 3 && w->ShowsOwnHero();
}

bool CanUseWarArtOn(TJq_Fight&, int32_t, int32_t) {
    const Tuvo_Warkind_19_Form* w = WarkindForm();
    if (w == nullptr || w->PendingSkill < 1 || w->PendingSkill > 4) return true;
    const WarSkillSlot& s = w->SkillSlots[w->PendingSkill];
    if (s.Kind == 2 && s.LastUse != 0 && TickNow() - s.LastUse < uint32_t{s.Cooldown} * 1000) return false;
    // The refusals by the war item's effect kind need the effect kinds of the war item
    // table, which nothing gives the client: the server judges the target.
    return true;
}

void ApplyWarScreenRanges(Human& own) {
    const Tuvo_Warkind_19_Form* w = WarkindForm();
    if (w == nullptr || !w->ShowsOwnHero()) return;
    const WarFieldCommand& c = w->FieldCommand;
    if (w->CursorMode == 1) {
        own.ArtStyle = 8;
        own.ActionArea = 1;
        own.AttackRange = c.Range;
    } else if (w->CursorMode == 3 && c.FromWarScreen) {
        // The skill's code, targeting, reach and area as the screen armed them.
        own.ArtId = c.Code;
        own.ArtStyle = c.TargetMode;
        own.AttackRange = c.Range;
        own.ActionArea = c.Area;
    }
}

bool WarScreenAllowsMove() { return WarkindForm() == nullptr || WarkindForm()->CursorMode == 0; }

void UseMinimapArt(TJq_Fight& f, int32_t x, int32_t y, int32_t art) {
    const int32_t band = MinimapBand(x, y);
    if (f.FightKind != 19) return;
    Tuvo_Warkind_19_Form* w = WarkindForm();
    const Human& own = f.S1(0);
    if (w != nullptr && w->MinimapItemSlot != 0) {
        // The waiting item is the own hero's item in that slot.
        const WarPlayer& p = WarPlayerAt(w->OwnSlot != 0 ? w->OwnSlot : w->ShownSlot);
        const WarItemEntry& item = p.Items[CheckIndex(w->MinimapItemSlot, p.Items.size())];
        ByteWriter use;
        use.Byte(6);
        use.Byte(w->MinimapItemSlot);
        use.UInt16(item.ItemId);
        use.Int32(WarOwnId());
        WfSend(use.Buffer());
        w->MinimapItemSlot = 0;
    }
    if (own.FighterId < 0) throw RangeError("war fighter id below 0");
    ByteWriter request;
    request.Byte(7);
    request.Int32(own.FighterId);
    request.UInt16(static_cast<uint16_t>(art));
    for (int i = 0; i < 2; ++i) {
        request.UInt16(own.CellY);
        request.UInt16(own.CellX);
    }
    WfSend(request.Buffer());
    const int32_t r = Context().Random().Next(4);
    ByteWriter bandMessage;
    bandMessage.Byte(14);
    bandMessage.Byte(static_cast<uint8_t>((band * 4 - r) & 0xFF));
    WfSend(bandMessage.Buffer());
}

void WarFieldClick(TJq_Fight& f, int32_t x, int32_t y) {
    Tuvo_Warkind_19_Form* w = WarkindForm();
    if (w == nullptr) return;
    if (w->CursorMode == 2) {
        const int32_t n = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
        for (int32_t s = 0; s < n; ++s) {
            const Human& h = f.S1(s);
            if (!h.Present || h.FighterId >= 100000000 || h.CellX != f.SelectedCellX || h.CellY != f.SelectedCellY)
                continue;
            const int32_t slot = WarSlotOf(h.FighterId);
            if (slot != 0) {
                w->ShownSlot = static_cast<uint8_t>(slot);
                w->SetupSkillSlots();
                w->RebuildEffectIcons(slot);
                if (h.FighterId != WarOwnId()) Context().MessageLog().AddNote("锁定观看" + CutGbk(h.Name, 28), 0);
            }
            break;
        }
    }
    // The skill mode's own minimap arts (unit types 3 and 4) wait on the war unit table,
    // which this screen does not keep; the waiting item takes any click.
    if (w->MinimapItemSlot != 0) UseMinimapArt(f, x - 729, y - 19, f.S1(0).ArtId / 100);
    w->MinimapItemSlot = 0;
}

void WarFieldRightPress(TJq_Fight& f) {
    Tuvo_Warkind_19_Form* w = WarkindForm();
    if (w == nullptr) return;
    w->MinimapItemSlot = 0;
    if (w->CursorMode == 2 && w->OwnSlot != 0 && w->ShownSlot != w->OwnSlot) {
        w->ShownSlot = w->OwnSlot;
        w->SetupSkillSlots();
        w->RebuildEffectIcons(w->OwnSlot);
        for (int32_t s = 1; s <= 4; ++s)
            w->SetSkillLevel(s, std::max<int32_t>(1, WarPlayerAt(w->OwnSlot).SkillLevels[static_cast<size_t>(s)]));
        return;
    }
    for (int32_t x = 0; x <= f.GridSize; ++x)
        for (int32_t y = 0; y <= f.GridSize; ++y) {
            GridCell& c = f.Cell(x, y);
            c.MoveMark = c.AttackMark = c.AreaMark = 0;
        }
    w->CursorMode = 2;
}

}  // namespace qc
