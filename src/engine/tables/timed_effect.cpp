/*
 * Runs timed effects in a fixed set of numbered slots, checks the online-time conditions of an
 * effect record and keeps groups of recover condition codes. Add places an effect in a slot; Tick,
 * called repeatedly, takes time off each occupied slot through Elapse, which hands an expired
 * effect back to Remove. An effect id of 0 marks a free slot throughout. The managers, the role's
 * flag word and the scratch slot are shared state reached through accessor functions, and the
 * pointers among them start as null.
 */
#include "engine/tables/timed_effect.h"

#include <algorithm>
#include <limits>

#include "base/errors.h"
#include "base/single_state.h"
#include "platform/clock.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTablesTimedEffectInstances {
    TEffectManager* EffectManager = nullptr;
    TEffectSpecial_RecoverConditionManager* RecoverConditions = nullptr;
    uint32_t* RoleEffectFlags = nullptr;
    // Slot number 0 lies outside the manager's range of 1 to kMaxSlots.
    TEffectOperator EffectScratch{0};
};

TEffectManager*& EffectManager() { return Instance<EngineTablesTimedEffectInstances>().EffectManager; }
TEffectSpecial_RecoverConditionManager*& RecoverConditions() { return Instance<EngineTablesTimedEffectInstances>().RecoverConditions; }
uint32_t*& RoleEffectFlags() { return Instance<EngineTablesTimedEffectInstances>().RoleEffectFlags; }
TEffectOperator& EffectScratch() { return Instance<EngineTablesTimedEffectInstances>().EffectScratch; }
// While this is null, condition messages are dropped and the checks still give their results.
void (*EffectNoteSink)(const ByteString& text) = nullptr;

LinksSlot<OnlineTimeLinks>& OnlineTimeSlot() {
    static LinksSlot<OnlineTimeLinks> slot;
    return slot;
}


// ---- TEffectOperator ---------------------------------------------------------------

TEffectOperator::TEffectOperator(int32_t slotNo, TEffectManager* owner) : slotNo_(slotNo), owner_(owner) { Reset(); }

// Only the contents are cleared; the slot number and owner stay, since they belong to the slot and
// not to the effect.
void TEffectOperator::Reset() {
    record_ = nullptr;
    inUse_ = 0;
    state_ = EffectSlotData{};
}

void TEffectOperator::Set(int32_t effectId, uint8_t slotFlag, int64_t remainingMs, int32_t valueA, int32_t valueB,
                          int32_t param1, int32_t param2, int32_t param3, const EffectRd* record) {
    state_.EffectId = effectId;
    state_.SlotFlag = slotFlag;
    state_.RemainingMs = remainingMs;
    state_.ValueA = valueA;
    state_.ValueB = valueB;
    state_.Param1 = param1;
    state_.Param2 = param2;
    state_.Param3 = param3;
    // A record passed in wins over the table lookup. The result can still be null, which is why
    // FindByKind tests it.
    record_ = record ? record : (EffectTable() ? EffectTable()->FindEffect(effectId) : nullptr);
    inUse_ = 1;
}

void TEffectOperator::Elapse(int64_t ms) {
    if (state_.EffectId == 0) return;
    // A remaining time so far below zero that the subtraction would leave 64 bits has run
    // out all the same.
    if (ms > 0 && state_.RemainingMs < std::numeric_limits<int64_t>::min() + ms) state_.RemainingMs = 0;
    else state_.RemainingMs -= ms;
    // Exactly 0 counts as run out: 300 ms left minus 500 gives -200 and ends the effect, and so
    // does 500 minus 500. Remove searches by id, which finds this very slot because Add never
    // stores one id twice.
    if (state_.RemainingMs <= 0) {
        // The slot's own table frees it (the scratch slot has none and just runs out).
        if (owner_) owner_->Remove(state_.EffectId);
        else Reset();
    }
}

// ---- TEffectManager ----------------------------------------------------------------

TEffectManager::TEffectManager() {
    // Slots are numbered from 1, so element 0 gets no operator and the loops here start at 1. The
    // operators must exist before Clear, which resets every one.
    for (int32_t i = 1; i <= kMaxSlots; ++i) slots_[static_cast<std::size_t>(i)] = std::make_unique<TEffectOperator>(i, this);
    Clear();
}

void TEffectManager::Clear() {
    count_ = 0;
    for (int32_t i = 1; i <= kMaxSlots; ++i) slots_[static_cast<std::size_t>(i)]->Reset();
}

// Returns the slot number used, or 0 when the id is 0 or no slot is left. An effect already
// running is overwritten in place, so its time restarts instead of adding up.
int32_t TEffectManager::Add(int32_t effectId, uint8_t slotFlag, int64_t remainingMs, int32_t valueA, int32_t valueB,
                            int32_t param1, int32_t param2, int32_t param3, const EffectRd* record) {
    if (effectId == 0) return 0;
    auto put = [&](TEffectOperator& s) {
        s.Reset();
        s.Set(effectId, slotFlag, remainingMs, valueA, valueB, param1, param2, param3, record);
        return s.GetSlotNo();
    };
    if (TEffectOperator* s = FindById(effectId)) return put(*s);
    // Freed slots are reused before the range grows. With ids 7, 9 and 12 in slots 1 to 3,
    // removing 9 and adding 15 puts 15 in slot 2 and leaves count_ at 3.
    for (int32_t i = 1; i <= count_; ++i) {
        TEffectOperator& s = *slots_[static_cast<std::size_t>(i)];
        if (s.GetEffectId() == 0) return put(s);
    }
    if (count_ >= kMaxSlots) return 0;
    ++count_;
    return put(*slots_[static_cast<std::size_t>(count_)]);
}

bool TEffectManager::Remove(int32_t effectId) {
    TEffectOperator* s = FindById(effectId);
    if (!s) return false;
    // count_ stays as it is and nothing moves up, so the other effects keep their slot numbers and
    // Tick can go on with its loop while an effect is removed. Thus count_ is the highest slot
    // used since Clear, not the number of running effects.
    s->Reset();
    return true;
}

TEffectOperator* TEffectManager::FindById(int32_t effectId) {
    if (effectId == 0) return nullptr;
    for (int32_t i = 1; i <= count_; ++i) {
        TEffectOperator* s = slots_[static_cast<std::size_t>(i)].get();
        if (s->GetEffectId() == effectId) return s;
    }
    return nullptr;
}

TEffectOperator* TEffectManager::FindByKind(int32_t kind) {
    if (kind == 0) return nullptr;
    for (int32_t i = 1; i <= count_; ++i) {
        TEffectOperator* s = slots_[static_cast<std::size_t>(i)].get();
        // Slots with a negative id or without a record are passed over. When several effects share
        // the kind, the lowest slot wins.
        if (s->GetEffectId() > 0 && s->GetEffectRecord() && s->GetEffectRecord()->EffectKind == kind) return s;
    }
    return nullptr;
}

TEffectOperator* TEffectManager::GetSlot(int32_t index) {
    // The limit is kMaxSlots and not count_, so the result may be a free slot.
    if (index < 1 || index > kMaxSlots) return nullptr;
    return slots_[static_cast<std::size_t>(index)].get();
}

void TEffectManager::Tick() {
    if (count_ <= 0) return;
    const uint64_t now = platform::CurrentClock().MonotonicMs();
    // The first call always takes a step. The test for an earlier clock value comes first because
    // the unsigned difference would otherwise wrap to a huge number and pass as elapsed time.
    if (ticked_ && (now < lastTickMs_ || now - lastTickMs_ < static_cast<uint64_t>(kTickMs))) return;
    ticked_ = true;
    lastTickMs_ = now;
    for (int32_t i = 1; i <= count_; ++i) {
        TEffectOperator& s = *slots_[static_cast<std::size_t>(i)];
        // Each accepted call takes off exactly one kTickMs, however long the gap since the last
        // one.
        if (s.GetEffectId() != 0) s.Elapse(kTickMs);
    }
}

// All conditions in the record's first slot list must hold. A missing record or an empty list
// passes, and the first failure ends the check, so at most one message is shown.
bool TEffectManager::CheckConditions(const EffectRd* record) {
    if (!record || record->SlotCount[0] <= 0) return true;
    const int32_t n = std::min(record->SlotCount[0], 8);
    for (int32_t i = 0; i < n; ++i) {
        const EffectSlot& s = record->Slots[0][static_cast<std::size_t>(i)];
        if (!CheckCondition(s.Kind, s.Value)) return false;
    }
    return true;
}

bool TEffectManager::CheckCondition(int32_t kind, int32_t value) {
    switch (kind) {
        // A listed condition of kind 0 fails the whole check without a message, whereas kinds not
        // handled here pass.
        case 0:
            return false;
        case 27:
            // A value of 0 or less sets no limit and passes before the online time is looked at.
            if (value <= 0 || OnlineTimeAtLeast(value)) return true;
            ShowConditionMessage(27, value);
            return false;
        case 28:
            if (value <= 0 || OnlineTimeAtMost(value)) return true;
            ShowConditionMessage(28, value);
            return false;
        default:
            return true;
    }
}

void TEffectManager::ShowConditionMessage(uint8_t kind, int32_t hours) {
    ByteString text;
    if (kind == 27) text = hours > 0 ? "上线时间不足，需要" + IntToStr(hours) + "小时" : ByteString("上线时间不足");
    else if (kind == 28) text = hours > 0 ? "上线时间高于" + IntToStr(hours) + "小时,不可使用" : ByteString("上线时间过高");
    else return;
    if (EffectNoteSink != nullptr) EffectNoteSink(text);
}

void TEffectManager::SetEffectFlags(int32_t which, uint32_t flags) {
    // Only the lowest bit of which counts: 1 and 3 write, 2 does nothing. The whole flag word is
    // replaced, not combined with the old one.
    if ((which & 1) && RoleEffectFlags()) *RoleEffectFlags() = flags;
}

bool TEffectManager::TestEffectFlag(int32_t which, uint8_t bit) {
    // A shift by 32 or more is undefined for a 32-bit value, so higher bit numbers give false.
    if (!(which & 1) || !RoleEffectFlags() || bit > 31) return false;
    return ((*RoleEffectFlags() >> bit) & 1u) != 0;
}

// The limit is scaled by 48 before the comparison, so 2 hours is compared with 96. An online time
// of exactly 96 satisfies both this test and OnlineTimeAtMost(2).
bool OnlineTimeAtLeast(int32_t hours) { return OnlineTime() >= CheckedMul<int32_t>(hours, 48); }
bool OnlineTimeAtMost(int32_t hours) { return CheckedMul<int32_t>(hours, 48) >= OnlineTime(); }

// ---- recover conditions ------------------------------------------------------------

void TEffectSpecial_RecoverConditionManager::Fill() {
    static constexpr int32_t kGroup1[] = {5, 15, 8, 2, 6, 3, 10, 26};
    static constexpr int32_t kGroup2[] = {7, 21, 22, 15};
    static constexpr int32_t kGroup3[] = {11, 12, 16, 14, 19, 13};
    // Code 15 stands in groups 1 and 2, which works because duplicates are looked for within one
    // group only. Calling Fill again adds nothing.
    for (int32_t c : kGroup1) AddCondition(1, c);
    for (int32_t c : kGroup2) AddCondition(2, c);
    for (int32_t c : kGroup3) AddCondition(3, c);
}

void TEffectSpecial_RecoverConditionManager::AddCondition(int32_t group, int32_t code) {
    if (group <= 0) return;
    // Group is stored in 16 bits, so 65,536 would otherwise become 0.
    if (group > 65535) throw RangeError();
    RecoverConditionRd* entry = nullptr;
    for (RecoverConditionRd& e : entries_) {
        if (e.Group == group) { entry = &e; break; }
    }
    if (!entry) {
        entries_.push_back(RecoverConditionRd{static_cast<uint16_t>(group), {}});
        entry = &entries_.back();
    }
    // Tested before the size limit, so adding a code that is already present returns quietly even
    // when the list is full.
    for (int32_t c : entry->Codes) {
        if (c == code) return;
    }
    // The count is a byte: a list never grows past 255 codes.
    if (entry->Codes.size() >= 255) throw RangeError();
    entry->Codes.push_back(code);
}

// Code 0 asks for the group itself, any other code for the group's entry that lists it. After
// Fill, group 2 with code 21 or code 0 gives the entry of group 2, while group 3 with code 15
// gives null.
const RecoverConditionRd* TEffectSpecial_RecoverConditionManager::FindCondition(int32_t group, int32_t code) const {
    if (group <= 0 || entries_.empty()) return nullptr;
    const RecoverConditionRd* last = nullptr;
    for (const RecoverConditionRd& e : entries_) {
        if (e.Group != group) continue;
        if (code == 0) {
            last = &e;
            continue;
        }
        if (e.Codes.empty()) return nullptr;
        for (int32_t c : e.Codes) {
            if (c == code) return &e;
        }
    }
    return code == 0 ? last : nullptr;
}

}  // namespace qc
