/*
 * Turns the counter fields of the control bar, and values fetched through a replaceable source,
 * into lists of positioned texts, and draws such lists. EventCounterTexts covers the timed map
 * event and BattleCounterTexts the running battle; both only build a list, and DrawCounterTexts
 * puts it on the screen. The default source answers from the own character and the kill board, or
 * with zeros and empty entries. The counters are passed to the battle part as changeable, because
 * battle 1713300 resets its timed text and countdown while its list is built.
 */
#include "windows/qo_controlform_counters.h"

#include <algorithm>
#include <utility>

#include "base/single_state.h"
#include "engine/texts/code_tables.h"
#include "engine/texts/game_texts.h"
#include "ui/qo_element.h"
#include "world/qo_role.h"

namespace qc {

namespace {

BarCounterSource& LoggingSource() {
    static BarCounterSource source;
    return source;
}

}  // namespace

// The pointer starts at the default object, so readers use it without a null check; whoever
// replaces it must keep it non-null.
struct WindowsCounterInstances {
    BarCounterSource* Source = &LoggingSource();
};

// Returns the pointer itself by reference, so a source is installed by plain assignment. Nothing
// here deletes the installed object: its owner keeps it alive while it is in use.
BarCounterSource*& BarCounterSources() { return Instance<WindowsCounterInstances>().Source; }

int32_t BarCounterSource::OwnKillValue() { return OwnRole() ? OwnRole()->KillValue : 0; }
// List 1 is the own character's kill ranking; list 2 (with the own value in entry 0) is
// the kill-score board of battle kind 25.
std::array<BarCounterSource::RankEntry, 6> BarCounterSource::KillRanking(int32_t list) {
    // Every list number except 1 is answered by the kill board, not just 2.
    if (list != 1) return KillBoardSlot().Get().Players();
    std::array<RankEntry, 6> out{};
    if (!OwnRole()) return out;
    // Starts at 1 because entry 0 stays empty for this list; the own value is fetched through
    // OwnKillValue instead.
    for (size_t i = 1; i < out.size(); ++i) out[i] = {OwnRole()->KillRanking[i].Name, OwnRole()->KillRanking[i].Value};
    return out;
}
std::array<BarCounterSource::SectEntry, 5> BarCounterSource::SectRanking() { return KillBoardSlot().Get().Sects(); }

// One slot shared by the whole program, made at the first call.
LinksSlot<KillBoardLinks>& KillBoardSlot() {
    static LinksSlot<KillBoardLinks> slot;
    return slot;
}
// The battle module's source gives the battle's own counters; without it no battle runs
// and they stay 0.
int32_t BarCounterSource::ModeKillCount() { return 0; }
int32_t BarCounterSource::EscortedCount() { return 0; }
int32_t BarCounterSource::EscortKilledCount() { return 0; }
std::array<int32_t, 3> BarCounterSource::CampScores() { return {}; }
// Read for three displays: battles 1736404 and 1736603 and battle kind 29.
int32_t BarCounterSource::CollectionCount() { return 0; }
// Entries with `used` false make battle kind 28 show the "none" label in all three rows.
std::array<BarCounterSource::TopEntry, 3> BarCounterSource::TopThree() { return {}; }
int32_t BarCounterSource::TopThreeOwnValue() { return 0; }
// The verse characters of battle 211400 come from a table the client does not have: the
// verse slots show nothing.
ByteString BarCounterSource::VerseCharacter(int32_t) { return {}; }

namespace {

// Colours are 16-bit values with 5 bits red, 6 green and 5 blue: 0xFFE0 is full red and full
// green, which gives yellow.
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kOrange = 0xFC00;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kCyan = 0x07FF;
constexpr int32_t kSmall = 0, kLarge = 2;
constexpr int32_t kPlain = 0, kBold = 1;

// These tables are read by position: event names by EventKind - 1 and score targets by ScoreGrade
// (four entries each), camp names in the order of CampScores. Reordering a table changes what the
// bar says.
const auto kEventNames = TextPointers(MonsterKindNames);
const auto kScoreTargets = TextPointers(TitleThresholds);
const auto kCampNames = TextPointers(SectAllianceNames);
const auto kPlaceLabels = TextPointers(PlaceLabels);  // first to third, own, none

CounterText Large(ByteString text, uint16_t colour, int32_t x, int32_t y, int32_t width = 400) {
    return {std::move(text), kLarge, kPlain, colour, x, y, width};
}
CounterText Small(ByteString text, uint16_t colour, int32_t x, int32_t y) {
    return {std::move(text), kSmall, kPlain, colour, x, y, 400};
}
CounterText Bold(ByteString text, uint16_t colour, int32_t x, int32_t y) {
    return {std::move(text), kSmall, kBold, colour, x, y, 400};
}

// Place 2 with value 30 gives "2. name: 30".
ByteString Ranked(int32_t place, const ByteString& name, int32_t value) {
    return IntToStr(place) + ". " + name + ": " + IntToStr(value);
}

// The kill value and the ranking under it (battle kinds 5 and 25).
void KillRanking(std::vector<CounterText>& out, const std::array<BarCounterSource::RankEntry, 6>& list, int32_t ownValue,
                 int32_t rankX) {
    // The own value is drawn even when it is 0, unlike the ranking entries below.
    out.push_back(Bold("人斩值:" + IntToStr(ownValue), kYellow, 700, 14));
    for (int32_t j = 1; j <= 5; ++j) {
        const auto& e = list[static_cast<size_t>(j)];
        // The row follows from the place, so a skipped entry leaves its line blank instead of
        // moving the others up: place 3 is at 200 + 42 = 242 with or without place 2.
        if (e.value != 0) out.push_back(Bold(Ranked(j, e.name, e.value), kYellow, rankX, 200 + 14 * j));
    }
}

// Whole seconds since `since` (the countdowns' numbers).
int64_t SecondsSince(uint32_t now, uint32_t since) { return static_cast<uint32_t>(now - since) / 1000; }

void Kind14(std::vector<CounterText>& out, EventCounters& c, int32_t id, uint32_t now, BarCounterSource& s) {
    switch (id) {
    case 211200: out.push_back(Large("累积击杀的NPC数量:" + IntToStr(c.KilledNpcCount), kOrange, 460, 14)); break;
    case 211400: {
        // A grade above 3 has no target; the check keeps the index inside the table and the line
        // then ends after "≥".
        const ByteString target = c.ScoreGrade < 4 ? kScoreTargets[c.ScoreGrade] : "";
        out.push_back(Large("累积分数:" + IntToStr(c.Score) + " " + "≥" + target, kOrange, 460, 14));
        if (c.VerseShown == 1 && c.VerseIndex != 0) {
            for (int32_t j = 1; j <= 15; ++j) {
                const auto& slot = c.SlotBlocks[1][static_cast<size_t>(j - 1)];
                // A slot shows a character only when its flag is 1 and both of its values are
                // non-zero.
                if (slot[2] != 1 || slot[0] == 0 || slot[1] == 0) continue;
                // The index is 0-based and moves on by 8 per verse: verse 1, slot 1 asks for 8 + 1
                // - 9 = 0, and verse 2, slot 1 for 8. Slots are 40 pixels apart, from x 200 to x
                // 760.
                out.push_back(Large(s.VerseCharacter(c.VerseIndex * 8 + j - 9), kOrange, 160 + 40 * j, 160));
            }
        }
        // The number counts up from 0 and disappears once 13 whole seconds have passed.
        // SecondsSince subtracts unsigned ticks, so it stays right when the tick counter wraps.
        const int64_t seconds = SecondsSince(now, c.VerseTick);
        if (c.VerseDone == 0 && seconds <= 12) out.push_back(Large(IntToStr(seconds), kRed, 430, 240, 200));
        break;
    }
    case 251200:
    case 251301: out.push_back(Small("击杀数量:" + IntToStr(s.ModeKillCount()), kRed, 580, 14)); break;
    case 1713300: {
        if (!c.TimedText.empty()) {
            // The end time is computed in 64 bits so that the sum cannot overflow, and a negative
            // duration counts as 0. With start 5000 and 3 seconds the text shows while `now` is
            // below 8000.
            if (now < static_cast<uint64_t>(c.TimedTextStart) + 1000ull * static_cast<uint64_t>(std::max(c.TimedTextSeconds, 0))) {
                out.push_back(Large(c.TimedText, kOrange, 255, 14));
            } else {
                // The empty text marks the display as finished, so later frames skip this block.
                c.TimedText.clear();
                c.TimedTextSeconds = 0;
                c.TimedTextStart = 0;
            }
        }
        // Needs both mode 2 and a non-zero start tick; a tick of 0 means that no countdown runs.
        if (c.CountdownMode == 2 && c.CountdownTick != 0) {
            const int64_t seconds = SecondsSince(now, c.CountdownTick);
            out.push_back(Large(IntToStr(seconds), kRed, 430, 240, 200));
            // The number is added before this check, so the first frame at 11 seconds or more
            // still shows it. The reset then ends the countdown for the next frame.
            if (seconds > 10) {
                c.CountdownTick = 0;
                c.SlotBlocks[3] = {};
                c.CountdownMode = 0;
            }
        }
        break;
    }
    case 1713400:
        out.push_back(Large("成功护送:" + IntToStr(s.EscortedCount()) + "位村民逃离", kOrange, 260, 14));
        out.push_back(Small("「被杀死村民数量」:" + IntToStr(s.EscortKilledCount()), kRed, 580, 14));
        break;
    case 1736404: out.push_back(Bold("歼敌数:" + IntToStr(s.CollectionCount()), kYellow, 700, 14)); break;
    case 1736603: out.push_back(Bold("目前捡取火把:" + IntToStr(s.CollectionCount()) + "/30", kYellow, 634, 14)); break;
    default: break;
    }
}

}  // namespace

std::vector<CounterText> EventCounterTexts(const EventCounters& c, uint8_t logMode, bool immortalChannel,
                                           int32_t npcCount) {
    std::vector<CounterText> out;
    // Leaves before the name table is indexed, since kind 0 would read entry -1.
    if (c.EventKind < 1 || c.EventKind > 4) return out;
    const ByteString text = "剩余" + ByteString(kEventNames[c.EventKind - 1]) + "：" + IntToStr(c.EventRemaining);
    if (c.EventKind == 4) {
        // The ghosts' counter stays after the event stopped, until another kind comes.
        out.push_back(Large(text, kOrange, 570, 540, 200));
        if (immortalChannel) out.push_back(Large(IntToStr(npcCount), kOrange, 570, 560, 200));
    } else if (c.EventRunning != 0) {
        // Sits 40 pixels higher while the second message window is shown (`logMode` 0).
        out.push_back(Large(text, kOrange, 570, logMode == 0 ? 500 : 540, 200));
    }
    return out;
}

// Kinds without a case give an empty list. The texts of battle 1713300 expire only when this runs
// for that battle, as no timer clears them.
std::vector<CounterText> BattleCounterTexts(EventCounters& c, int32_t kind, int32_t battleId, uint32_t now,
                                            BarCounterSource& s, int32_t birdToggleTop) {
    std::vector<CounterText> out;
    switch (kind) {
    case 5:
        // Of kind 5 only battles 9606 to 9613 have the ranking.
        if (battleId >= 9606 && battleId <= 9613) KillRanking(out, s.KillRanking(1), s.OwnKillValue(), 600);
        break;
    case 14: Kind14(out, c, battleId, now, s); break;
    case 23:
    case 31: {
        const std::array<int32_t, 3> scores = s.CampScores();
        // x position and colour of each camp, in the same order as the scores and names.
        const std::array<std::pair<int32_t, uint16_t>, 3> places{{{120, kYellow}, {350, kOrange}, {580, kCyan}}};
        for (size_t i = 0; i < 3; ++i)
            out.push_back(Bold(ByteString(kCampNames[i]) + ":" + IntToStr(scores[i]), places[i].second, places[i].first, 14));
        break;
    }
    case 25: {
        const auto list = s.KillRanking(2);
        // Entry 0 of the board's list carries the own value, so no separate query is needed.
        KillRanking(out, list, list[0].value, 650);
        const auto sects = s.SectRanking();
        for (int32_t j = 1; j <= 5; ++j) {
            const auto& e = sects[static_cast<size_t>(j - 1)];
            const ByteString name = SectNameOfCode(e.sectId);
            // The sect rows start at 364, below the last player row at 270. A sect code without a
            // name is left out like a zero value.
            if (e.value != 0 && !name.empty()) out.push_back(Bold(Ranked(j, name, e.value), kYellow, 650, 350 + 14 * j));
        }
        break;
    }
    case 26: {
        constexpr std::array<std::array<int32_t, 4>, 3> places{{{6, 10, 156, 246}, {6, 420, 566, 656}, {22, 10, 156, 246}}};
        for (size_t i = 0; i < 3; ++i) {
            const EventCounters::SkillLine& line = c.SkillLines[i];
            if (line.Active <= 0) continue;
            const int32_t y = places[i][0];
            out.push_back(Bold(line.Name, kYellow, places[i][1], y));
            out.push_back(Bold("等级:" + IntToStr(line.Level), kYellow, places[i][2], y));
            out.push_back(Bold("熟练度:" + IntToStr(line.Proficiency), kYellow, places[i][3], y));
        }
        break;
    }
    case 28:
        if (battleId >= 1739000 && battleId <= 1739600) {
            const auto top = s.TopThree();
            for (int32_t j = 1; j <= 3; ++j) {
                const auto& e = top[static_cast<size_t>(j - 1)];
                const ByteString text = ByteString(kPlaceLabels[j - 1]) +
                                        (e.used ? e.name + "(" + IntToStr(e.value) + ")" : ByteString(kPlaceLabels[4]));
                // Rows fall at y 5, 21 and 37, and the own value at 53 continues the same step of
                // 16.
                out.push_back(Bold(text, kYellow, 10, 16 * j - 11));
            }
            out.push_back(Bold(kPlaceLabels[3] + IntToStr(s.TopThreeOwnValue()), kYellow, 10, 53));
        }
        break;
    // The toggle's Top is in bar coordinates, so the text moves with it: a Top of -50 gives y 500.
    case 29: out.push_back(Large("剩余圣诞树:" + IntToStr(s.CollectionCount()), kOrange, 596, birdToggleTop + 550)); break;
    default: break;
    }
    return out;
}

// EventRunning is not looked at, so this stays true on these maps after the event stopped, until
// EventKind changes. Map 3306 is not among them.
bool IsInEventMaps(const EventCounters& c, int32_t ownMapId) {
    return c.EventKind == 4 && ((ownMapId >= 3301 && ownMapId <= 3305) || ownMapId == 3307);
}

void DrawCounterTexts(const std::vector<CounterText>& texts) {
    for (const CounterText& t : texts) DrawSizedText(t.size, t.x, t.y, t.style, t.colour, 0, t.width, 15, t.text, true);
}

}  // namespace qc
