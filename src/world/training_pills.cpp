/*
 * Finds the wanted pill on the shortcut bar, reports its use, starts its timer and takes it from
 * the slot; when no page holds it, the automatic use is switched off instead.
 */
#include "world/training_pills.h"

#include "base/errors.h"
#include "core/client_context.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Two hours. The timer's start is in days but its duration in seconds, so comparing them needs a
// conversion: 7200 seconds are 1/12 day.
constexpr int32_t kPillSeconds = 7200;
constexpr int kBarPages = 50;

int TpSlotOf(const Tqo_Role& role, uint16_t item) {
    for (int slot = 0; slot < static_cast<int>(role.QuickSlots.size()); ++slot)
        if (static_cast<uint16_t>(role.QuickSlots[static_cast<size_t>(slot)].ItemId) == item) return slot;
    return -1;
}

}  // namespace

void AutoUseTrainingPill(Tqo_Role& role, int32_t pill, double nowDays) {
    // Checked before anything changes, since pill also serves directly as the index into
    // PillTimers.
    if (pill != 1 && pill != 2) throw RangeError("training pill " + std::to_string(pill));
    const uint16_t item = pill == 1 ? 28203 : 28204;
    uint8_t& autoUse = pill == 1 ? role.TrainingPill28203 : role.TrainingPill28204;
    Tqo_Role::PillTimer& timer = role.PillTimers[static_cast<size_t>(pill)];
    auto note = [](const char* text) { Context().MessageLog().AddNote(text, 0); };

    // Each page's eight slots are looked at before the bar turns, once around at most.
    int slot = TpSlotOf(role, item);
    // The starting page plus at most 49 turns make 50 pages; the bar stays on the page where the
    // pill was found.
    for (int turned = 1; slot < 0 && turned < kBarPages; ++turned) {
        role.NextShortcutPage();
        slot = TpSlotOf(role, item);
    }
    if (slot < 0) {
        autoUse = 0;
        note(pill == 1 ? "停止,自动使用「练功丹」" : "停止,自动使用「内力练功丹」");
        return;
    }
    const TQuickSlot& q = role.QuickSlots[static_cast<size_t>(slot)];
    if (MsgSender()) SendItemUse(*MsgSender(), item, q.Variant, q.Durability, 1, 0);
    timer.Start = nowDays;
    timer.Duration = kPillSeconds;
    timer.Active = true;
    note(pill == 1 ? "「练功丹」药效开始" : "「内力练功丹」药效开始");
    role.TakeFromQuickSlot(slot);
}

}  // namespace qc
