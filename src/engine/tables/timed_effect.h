// Timed item effects: the table of the effects that the server has given the own
// character (at most 50), counted down once a second, with the online-time conditions
// of their records; and the fixed recover-condition groups.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tables/effect_table.h"
#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

// The 37-byte state of one running effect.
struct EffectSlotData {
    int64_t RemainingMs = 0;
    int32_t ValueA = 0;
    int32_t ValueB = 0;
    int32_t EffectId = 0;  // 0 marks a free slot
    int32_t Reserved = 0;
    uint8_t SlotFlag = 0;
    int32_t Param1 = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;
};

class TEffectManager;

class TEffectOperator {
public:
    // `owner` is the table the slot belongs to (null for the free-standing scratch slot).
    explicit TEffectOperator(int32_t slotNo, TEffectManager* owner = nullptr);

    void Reset();
    // Stores the values; a null record is looked up in EffectTable (and may stay null).
    void Set(int32_t effectId, uint8_t slotFlag, int64_t remainingMs, int32_t valueA, int32_t valueB, int32_t param1,
             int32_t param2, int32_t param3, const EffectRd* record);
    // Takes `ms` off the remaining time; an effect that runs out is removed from its table.
    void Elapse(int64_t ms);

    int32_t GetEffectId() const { return state_.EffectId; }
    int32_t GetSlotNo() const { return slotNo_; }
    const EffectRd* GetEffectRecord() const { return record_; }
    void GetState(EffectSlotData& out) const { out = state_; }
    const EffectSlotData& State() const { return state_; }
    uint8_t InUse() const { return inUse_; }

private:
    int32_t slotNo_;
    TEffectManager* owner_;
    const EffectRd* record_ = nullptr;
    EffectSlotData state_;
    uint8_t inUse_ = 0;
};

class TEffectManager : public TEffectBasicManager {
public:
    static constexpr int32_t kMaxSlots = 50;
    static constexpr int64_t kTickMs = 1000;

    TEffectManager();

    void Clear();
    // The slot number used, 0 for effect id 0 or a full table.
    int32_t Add(int32_t effectId, uint8_t slotFlag, int64_t remainingMs, int32_t valueA, int32_t valueB,
                int32_t param1, int32_t param2, int32_t param3, const EffectRd* record = nullptr);
    bool Remove(int32_t effectId);
    TEffectOperator* FindById(int32_t effectId);
    TEffectOperator* FindByKind(int32_t kind);
    int32_t GetCount() const { return count_; }
    // The slot for 1..50, null otherwise.
    TEffectOperator* GetSlot(int32_t index);
    // Once per frame: at most once a second, takes one second off every running effect.
    // The interval is measured on the monotonic clock.
    void Tick();

    bool CheckConditions(const EffectRd* record);
    bool CheckCondition(int32_t kind, int32_t value);
    void ShowConditionMessage(uint8_t kind, int32_t hours);

    static void SetEffectFlags(int32_t which, uint32_t flags);
    static bool TestEffectFlag(int32_t which, uint8_t bit);

private:
    std::array<std::unique_ptr<TEffectOperator>, kMaxSlots + 1> slots_;  // index 0 unused
    int32_t count_ = 0;
    bool ticked_ = false;
    uint64_t lastTickMs_ = 0;
};

// The online time the server reports (48 units make an hour). The scene module installs
// the stage session's counter; the default (a test double) counts it as 0.
class OnlineTimeLinks {
public:
    virtual ~OnlineTimeLinks() = default;
    virtual int32_t OnlineTime() {
        return 0;
    }
};
LinksSlot<OnlineTimeLinks>& OnlineTimeSlot();
// The online time through the links in use.
inline int32_t OnlineTime() { return OnlineTimeSlot().Get().OnlineTime(); }
// The own character's effect-flag word. The own character points this at its word while
// it exists; null means there is no own character (flags are then neither stored nor set).
uint32_t*& RoleEffectFlags();
// Where the condition messages go (text, colour kind 0). The message log
// (windows/qo_noteform.cpp) installs its note line here; null drops them.
extern void (*EffectNoteSink)(const ByteString& text);

bool OnlineTimeAtLeast(int32_t hours);
bool OnlineTimeAtMost(int32_t hours);

struct RecoverConditionRd {
    uint16_t Group = 0;
    std::vector<int32_t> Codes;
    uint8_t CodeCount() const { return static_cast<uint8_t>(Codes.size()); }
};

class TEffectSpecial_RecoverConditionManager {
public:
    void Fill();
    void AddCondition(int32_t group, int32_t code);
    const RecoverConditionRd* FindCondition(int32_t group, int32_t code) const;
    const std::vector<RecoverConditionRd>& Entries() const { return entries_; }

private:
    std::vector<RecoverConditionRd> entries_;
};

TEffectManager*& EffectManager();
TEffectSpecial_RecoverConditionManager*& RecoverConditions();
// The free-standing slot (number 0, no table) into which the item-use handler loads the
// effect of an item it is about to use; it lives as long as the program.
TEffectOperator& EffectScratch();

}  // namespace qc
