/*
 * Stores the stage's flag sets, keyed entries and hidden-title ids in fixed arrays, and holds two
 * separate flag bytes that callers change through references. Single flags go through Test and
 * Set, which share one numbering and use FlagMask for the bit. The raw copies bypass that
 * numbering and overwrite a whole set, after a size check, so a copy of the wrong length changes
 * nothing. Entries and hidden titles are searched from the front.
 */
#include "core/stage_flag_sets.h"

#include <string>

#include "base/byte_io.h"
#include "core/hq_toggle_flag.h"
#include "core/tool_use_flag.h"
#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppStageFlagSetsInstances {
    uint8_t ToolUseFlag = 0;
    uint8_t HqToggleFlag = 0;
};

uint8_t& ToolUseFlag() { return Instance<AppStageFlagSetsInstances>().ToolUseFlag; }
uint8_t& HqToggleFlag() { return Instance<AppStageFlagSetsInstances>().HqToggleFlag; }

// For bit 3 this gives 0x08 when on, to test or set with, and 0xF7 when off, to clear with.
// Masking by 7 keeps the shift within a byte.
uint8_t FlagMask(bool on, int bit) {
    const auto mask = static_cast<uint8_t>(1u << (bit & 7));
    return on ? mask : static_cast<uint8_t>(~mask);
}

bool StageFlagSets::Test(const uint8_t* set, int size, int flag) {
    // Zero has to stop here: (0 - 1) / 8 rounds to 0, so it would pass for flag 8, and numbers
    // from -7 down would index before the array.
    if (flag <= 0) throw RangeError("flag " + std::to_string(flag) + " outside its set");
    if (flag > size) return false;
    // Flag 40 gives byte 39 / 8 = 4 and bit 40 % 8 = 0, the last byte of the server set.
    return (set[(flag - 1) / 8] & FlagMask(true, flag % 8)) != 0;
}

void StageFlagSets::Set(uint8_t* set, int size, int flag, bool on) {
    if (flag <= 0) throw RangeError("flag " + std::to_string(flag) + " outside its set");
    if (flag > size) return;
    uint8_t& b = set[(flag - 1) / 8];
    b = on ? static_cast<uint8_t>(b | FlagMask(true, flag % 8)) : static_cast<uint8_t>(b & FlagMask(false, flag % 8));
}

namespace {

template <size_t N>
void CopyRawFlags(std::array<uint8_t, N>& set, std::string_view raw) {
    if (raw.size() != N) throw RangeError("flag copy of " + std::to_string(raw.size()) + " bytes");
    for (size_t i = 0; i < N; ++i) set[i] = static_cast<uint8_t>(raw[i]);
}

}  // namespace

void StageFlagSets::ReplaceServerFlags(std::string_view raw) { CopyRawFlags(server_, raw); }
void StageFlagSets::ReplaceCardFlags(std::string_view raw) { CopyRawFlags(cards_, raw); }
void StageFlagSets::ReplaceCardSetRewardFlags(std::string_view raw) { CopyRawFlags(rewards_, raw); }

void StageFlagSets::ClearServerFlagRun() {
    // The byte is p / 8 here, not (p - 1) / 8 as in Test, so p = 8 clears flag 16 and p = 32
    // clears flag 40. The highest index is 4, still inside the five bytes.
    for (int p = 1; p <= 32; ++p) server_[p / 8] &= FlagMask(false, p % 8);
}

void StageFlagSets::ReplaceEntries(std::string_view raw) {
    if (raw.size() != 15) throw RangeError("server entries of " + std::to_string(raw.size()) + " bytes");
    for (int i = 0; i < kEntries; ++i) {
        entries_[i].kind = static_cast<uint8_t>(raw[i * 3]);
        // Each entry takes three bytes, the value low byte first: 07 34 12 reads as kind 7, value
        // 0x1234.
        entries_[i].value = LoadLE16(raw.data() + i * 3 + 1);
    }
}

bool StageFlagSets::SetEntry(int number, uint8_t kind, uint16_t value) {
    if (number < 1 || number > kEntries) return false;
    entries_[number - 1] = Entry{kind, value};
    return true;
}

StageFlagSets::Entry StageFlagSets::FindServerEntry(uint8_t kind) const {
    for (const Entry& e : entries_) {
        if (e.kind == kind) return e;
    }
    // A miss has kind 0, so callers looking for another kind can tell it from a found entry whose
    // value is 0.
    return {};
}

void StageFlagSets::AppendHiddenTitle(int32_t characterId) {
    // Checked before the write, so the count never passes the array's end. Ids are not compared
    // with those already listed, so a repeated one takes another place.
    if (hiddenCount_ >= kHiddenTitles) throw RangeError("hidden-title list full");
    hidden_[hiddenCount_++] = characterId;
}

bool StageFlagSets::IsTitleHidden(int32_t characterId) const {
    for (int i = 0; i < hiddenCount_; ++i) {
        if (hidden_[i] == characterId) return true;
    }
    return false;
}

}  // namespace qc
