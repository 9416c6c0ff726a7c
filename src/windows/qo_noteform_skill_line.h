// The message log's skill progress line (the level and the experience or percentage of
// the life skill in work) and its two reminders that repeat once a minute (the quick
// point spending and the doubled proficiency). The skill tables are the own character's;
// the gain indicator, the advanced work and the doubling state are the advanced-skill
// record's, read through `AdvancedSkillSlot`, which the life skills install.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class Tqo_Role;
class TvyTime;

// What the log reads of the advanced-skill record.
struct AdvancedSkillReading {
    uint8_t gainSlot = 0;  // the gain indicator: a slot 1-16, 0 none
    uint32_t gainTick = 0;
    int32_t workProgress = 0;  // not 0 while advanced work runs
    uint8_t workSlot = 0;
    uint8_t workKind = 0;
    uint16_t workCode = 0;
    uint8_t workTableIndex = 0;
    uint8_t doubling = 0;  // the doubled proficiency, 0 off, 1-4 on
};

class AdvancedSkillLinks {
public:
    virtual ~AdvancedSkillLinks() = default;
    // The record's values; false while there is no record.
    virtual bool Read(AdvancedSkillReading& out);
    virtual void ClearGainIndicator();
    // Back to the state the record starts with (the move to the campaign server clears it).
    virtual void ClearState();
};
LinksSlot<AdvancedSkillLinks>& AdvancedSkillSlot();

// The third-tier slot (0-10) of a work code: codes 63182-63511 in blocks of ten.
int32_t SkillSlotOfCode(uint16_t code);

// One level and value of the line ("%3s" level; experience, or percentage with "%").
struct SkillLineEntry {
    ByteString level;
    ByteString value;
    bool operator==(const SkillLineEntry&) const = default;
};

// The entries the line draws at game tick `now`, one per case that applies, each over the
// one before. `advanced` is null without a record; an indicator older than 10,000 ms is
// cleared in it (and `indicatorExpired` set).
std::vector<SkillLineEntry> SkillLineEntries(const Tqo_Role& role, AdvancedSkillReading* advanced, uint32_t now,
                                             bool& indicatorExpired);
// Draws the entries at the log's left edge (y 428, or 538 under a compact gauge panel).
void DrawSkillLine(const std::vector<SkillLineEntry>& entries, int32_t left, bool compactPanel);

// The reminders due this frame: while the quick point spending or the doubled
// proficiency is on, `timer` runs intervals of a minute; at each one's end the
// point-spending reminder, then the proficiency one.
std::vector<ByteString> DueReminders(bool quickSpending, uint8_t doubling, TvyTime& timer);

}  // namespace qc
