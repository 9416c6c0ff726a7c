/*
 * Picks the level and progress texts for the skill in work, draws them, and decides when the
 * repeating reminders are due. SkillLineEntries turns the role's work kind into an entry and,
 * given a reading, can add one for a recent gain and one for running work; DrawSkillLine paints
 * that list. The table helpers check the index themselves, so a slot of zero can be passed on as
 * minus one. The reading and the timer belong to the caller and are changed here.
 */
#include "windows/qo_noteform_skill_line.h"

#include <cstdio>

#include "engine/util/stopwatch.h"
#include "ui/qo_element.h"
#include "world/qo_role.h"

namespace qc {

// The base class stands for having no record: the argument stays untouched, so the result must be
// tested before the reading is used.
bool AdvancedSkillLinks::Read(AdvancedSkillReading&) {
    return false;
}
void AdvancedSkillLinks::ClearGainIndicator() {}
void AdvancedSkillLinks::ClearState() {
}

LinksSlot<AdvancedSkillLinks>& AdvancedSkillSlot() {
    static LinksSlot<AdvancedSkillLinks> slot;
    return slot;
}

int32_t SkillSlotOfCode(uint16_t code) {
    static constexpr int32_t kSlots[] = {5, 6, 7, 8, 2, 3, 4, 0, 9, 1, 10};
    if (code < 63182 || code > 63511) return 0;
    // The blocks repeat every 110 codes: 63300 is offset 118, 8 after the remainder, so block 0
    // and slot 5. A code out of range gives 0, which is also the slot of block 7.
    return kSlots[(code - 63182) % 110 / 10];
}

namespace {

ByteString Level(int32_t level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", level);
    return buf;
}

// Experience x 100 over (level + 4)^2 x 10, in 64 bits: the product passes 32 bits from
// an experience of 21,474,837 on.
ByteString Percentage(int32_t level, int32_t experience) {
    const int64_t base = (static_cast<int64_t>(level) + 4) * (level + 4) * 10;
    // The division drops the fraction: level 6 has a base of 1000, so experience 250 and 259 both
    // show 25%.
    return IntToStr(static_cast<int64_t>(experience) * 100 / base) + "%";
}

// The table entries; an index past its table draws nothing.
void Basic(std::vector<SkillLineEntry>& out, const Tqo_Role& role, int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(role.TrainedSkills.size())) return;
    const TTrainedSkill& s = role.TrainedSkills[static_cast<size_t>(i)];
    out.push_back({Level(s.Level), IntToStr(s.Experience)});
}
void Third(std::vector<SkillLineEntry>& out, const Tqo_Role& role, int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(role.ThirdSkills.size())) return;
    const TTrainedSkill& s = role.ThirdSkills[static_cast<size_t>(i)];
    out.push_back({Level(s.Level), IntToStr(s.Experience)});
}
void Advanced(std::vector<SkillLineEntry>& out, const Tqo_Role& role, int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(role.AdvancedSkills.size())) return;
    const TAdvancedSkill& s = role.AdvancedSkills[static_cast<size_t>(i)];
    out.push_back({Level(s.Level), Percentage(s.Level, s.Value)});
}

constexpr uint32_t kIndicatorMs = 10000;
constexpr uint32_t kReminderMs = 60000;

}  // namespace

std::vector<SkillLineEntry> SkillLineEntries(const Tqo_Role& role, AdvancedSkillReading* advanced, uint32_t now,
                                             bool& indicatorExpired) {
    std::vector<SkillLineEntry> out;
    indicatorExpired = false;
    const int32_t k = role.WorkSkillKind;
    if (k >= 201) {
        Third(out, role, k - 201);
    } else if (k >= 100) {
        // Work kinds count from 100, so 105 is index 5, while gainSlot and workSlot count from
        // one, so 5 is index 4.
        Advanced(out, role, k % 100);
    } else if (k >= 1) {
        Basic(out, role, k - 1);
    }
    if (advanced == nullptr) return out;
    if (advanced->gainSlot != 0) {
        // Unsigned subtraction keeps the age right when the tick wraps: now 500 and gainTick
        // 4294967000 give 796.
        if (static_cast<uint32_t>(now - advanced->gainTick) <= kIndicatorMs) {
            Advanced(out, role, advanced->gainSlot - 1);
        } else {
            advanced->gainSlot = 0;
            indicatorExpired = true;
        }
    }
    if (advanced->workProgress != 0) {
        switch (advanced->workKind) {
        case 0: Advanced(out, role, advanced->workSlot - 1); break;
        case 1: out.push_back({Level(role.WorkLevel), IntToStr(role.WorkExperience)}); break;
        case 2:
            if (advanced->workCode != 0) {
                Third(out, role, SkillSlotOfCode(advanced->workCode));
            } else {
                Basic(out, role, advanced->workTableIndex);
            }
            break;
        default: break;
        }
    }
    return out;
}

void DrawSkillLine(const std::vector<SkillLineEntry>& entries, int32_t left, bool compactPanel) {
    const int32_t y = compactPanel ? 538 : 428;
    for (const SkillLineEntry& e : entries) {
        DrawSizedText(0, left + 60, y, 0, 0xFFFF, 0x001F, 100, 20, "Lv   /", true);
        DrawSizedText(0, left + 76, y, 0, 0xFFE0, 0x001F, 200, 20, e.level, true);
        DrawSizedText(0, left + 128, y, 0, 0x07E0, 0x001F, 200, 20, e.value, true);
    }
}

std::vector<ByteString> DueReminders(bool quickSpending, uint8_t doubling, TvyTime& timer) {
    std::vector<ByteString> due;
    if (!quickSpending && doubling == 0) return due;
    timer.BeginInterval();
    if (!timer.IsElapsed(kReminderMs)) return due;
    if (quickSpending) due.push_back("你现在是快速消点状态下.....");
    // A doubling above 4 still runs the timer but adds no text, so the list can be empty after a
    // full minute.
    if (doubling >= 1 && doubling <= 4) due.push_back("你现在是熟练度加倍加成状态下.....");
    return due;
}

}  // namespace qc
