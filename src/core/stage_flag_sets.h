// The stage controller's flag sets: yes/no facts and a few keyed values that the server
// keeps about the account and the character and that the client reads only to decide
// what to offer (owned cards, claimed card-set rewards, forty server flags, five keyed
// entries and the characters whose faction title is hidden). The client context holds
// them for the whole run; only the messages that write them change them.
//
// Bit layout of the three flag sets (also that of the server's raw copies): flag n lies
// in byte (n - 1) / 8 at bit n % 8, so flag 8 is bit 0 of byte 0 and flag 9 bit 1 of
// byte 1. Flag 0 is outside every set (range error); a number above a set's size tests
// false and sets nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qc {

// With `on`: 1 << bit; without: the complement within a byte.
uint8_t FlagMask(bool on, int bit);

class StageFlagSets {
public:
    static constexpr int kServerFlags = 40;
    static constexpr int kCardFlags = 6400;
    static constexpr int kRewardFlags = 400;
    static constexpr int kEntries = 5;
    static constexpr int kHiddenTitles = 200;

    struct Entry {
        uint8_t kind = 0;
        uint16_t value = 0;
    };

    bool TestServerFlag(int flag) const { return Test(server_.data(), kServerFlags, flag); }
    void SetServerFlag(int flag, bool on) { Set(server_.data(), kServerFlags, flag, on); }
    bool TestCardFlag(int flag) const { return Test(cards_.data(), kCardFlags, flag); }
    void SetCardFlag(int flag, bool on) { Set(cards_.data(), kCardFlags, flag, on); }
    bool TestCardSetRewardFlag(int flag) const { return Test(rewards_.data(), kRewardFlags, flag); }
    void SetCardSetRewardFlag(int flag, bool on) { Set(rewards_.data(), kRewardFlags, flag, on); }

    // Raw copies from the server; each takes exactly its set's size (range error otherwise).
    void ReplaceServerFlags(std::string_view raw);
    void ReplaceCardFlags(std::string_view raw);
    void ReplaceCardSetRewardFlags(std::string_view raw);
    // Clears bit positions 1 to 32 of the server flags (position p: bit p % 8 of byte
    // p / 8): flags 1-7, 9-32 and 40 go, flag 8 and flags 33-39 stay.
    void ClearServerFlagRun();

    // The five entries from 15 raw bytes (kind byte, LE16 value each).
    void ReplaceEntries(std::string_view raw);
    // Entry `number` (1-5); false, and nothing changed, for any other number.
    bool SetEntry(int number, uint8_t kind, uint16_t value);
    // The first of entries 1-5 with the kind; a zero entry when none has it.
    Entry FindServerEntry(uint8_t kind) const;

    // Appends an id; a 201st raises a range error and leaves the 200 there.
    void AppendHiddenTitle(int32_t characterId);
    bool IsTitleHidden(int32_t characterId) const;
    int HiddenTitleCount() const { return hiddenCount_; }

    const std::array<uint8_t, 5>& ServerFlagBytes() const { return server_; }

    // The waiting-for-answer flag: set by a feature that opens a countdown question a later
    // server answer may close (a sent duel or spar invitation, the duel-ticket question);
    // the answer presses its Cancel and clears it. While it is set the own character does
    // not walk.
    bool CountdownQuestionPending = false;
    // The seven bytes a prepared list (kind 57) leaves with the stage.
    std::array<uint8_t, 7> ListArea{};
    // The two reduced-cost flags the server switches (contest message 47): while either is
    // set a battle art costs a tenth of its inner force.
    bool ReducedCostFlag1 = false, ReducedCostFlag2 = false;
    bool ReducedCost() const { return ReducedCostFlag1 || ReducedCostFlag2; }

private:
    static bool Test(const uint8_t* set, int size, int flag);
    static void Set(uint8_t* set, int size, int flag, bool on);

    std::array<uint8_t, 5> server_{};
    std::array<uint8_t, 800> cards_{};
    std::array<uint8_t, 50> rewards_{};
    std::array<Entry, kEntries> entries_{};
    std::array<int32_t, kHiddenTitles> hidden_{};
    int hiddenCount_ = 0;
};

}  // namespace qc
