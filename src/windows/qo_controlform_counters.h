// The control bar's event and battle counters: short status lines over the game screen
// while a timed map event or a special battle runs (monsters left, kill values and
// rankings, scores, escorts, collected items, skill levels). The server-message handlers
// write the fields; the bar only draws them, once per frame. The values other parts keep
// (the own kill rankings, the battle-mode controller's counters, the top three of a
// ranked battle) are read through `BarCounterSources`, which logs `not built` until their
// owners install theirs; the kill-score board of battle kind 25 through `KillBoardSlot`.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/links.h"

#include "base/bytestring.h"

namespace qc {

// The counter fields of the control bar (all zero when the bar is made).
struct EventCounters {
    uint8_t EventRunning = 0;
    uint8_t EventKind = 0;  // 1 bandits, 2 monsters, 3 golden pig, 4 ghosts
    uint16_t EventRemaining = 0;
    ByteString TimedText;
    int32_t TimedTextSeconds = 0;
    uint32_t TimedTextStart = 0;
    uint16_t KilledNpcCount = 0;
    uint16_t Score = 0;
    uint8_t ScoreGrade = 0;  // 0..3
    uint8_t VerseShown = 0;
    uint8_t VerseIndex = 0;
    // Slot data of the handlers: 4 blocks of 15 slots of 3 bytes. The second block holds
    // the verse slots (two values and a shown flag 1), the fourth is cleared when the
    // countdown of battle 1713300 ends.
    std::array<std::array<std::array<uint8_t, 3>, 15>, 4> SlotBlocks{};
    uint32_t VerseTick = 0;
    uint8_t VerseDone = 0;
    uint8_t CountdownMode = 0;  // 2 while the countdown of battle 1713300 runs
    uint32_t CountdownTick = 0;
    struct SkillLine {
        int32_t Active = 0;
        uint16_t Level = 0;
        int32_t Proficiency = 0;
        ByteString Name;
    };
    std::array<SkillLine, 3> SkillLines{};
    // The timed map event's phase and second byte.
    uint8_t EventPhase = 0;
    uint8_t EventSecondByte = 0;
    // The bar's flags 1-18 ([0] unused), its three event values, event byte and yes/no
    // bytes (its further event byte is the contest mode, ControlBarContest().Mode). The
    // second event value is what item 29017 and the feeding prompt wait for.
    std::array<uint8_t, 19> BarFlags{};
    std::array<int32_t, 3> BarValues{};
    uint8_t BarEventByte = 0;
    uint8_t BarYes1 = 0, BarYes2 = 0;
    // The mark game's counter (its mode is VerseShown, its running flag VerseDone, its
    // picture set VerseIndex and its time stamp VerseTick); list D's second byte.
    int32_t MarkCounter = 0;
    uint8_t CountdownSecond = 0;
    // The team contest's stage (1-7) and its mark sets: A 1-22, B 1-20 with an any-mark
    // flag ([0] unused).
    uint8_t KingStage = 0;
    std::array<uint8_t, 23> KingMarksA{};
    std::array<uint8_t, 21> KingMarksB{};
    uint8_t KingAnyMark = 0;
};

// One text the counters draw: size 0 the 8 x 15 font, 2 the 12 x 24 font; style 1 bold.
struct CounterText {
    ByteString text;
    int32_t size = 0;
    int32_t style = 0;
    uint16_t colour = 0;
    int32_t x = 0, y = 0;
    int32_t width = 400;
    bool operator==(const CounterText&) const = default;
};

// The values of other parts that the battle counters show.
class BarCounterSource {
public:
    virtual ~BarCounterSource() = default;
    struct RankEntry {
        ByteString name;
        int32_t value = 0;
    };
    // The own kill value ("人斩值").
    virtual int32_t OwnKillValue();
    // A kill ranking (list 1 or 2): entry 0 the own value, entries 1..5 the ranking.
    virtual std::array<RankEntry, 6> KillRanking(int32_t list);
    // The sect ranking of battle kind 25: (sect id, value) for five sects.
    struct SectEntry {
        int32_t sectId = 0;
        int32_t value = 0;
    };
    virtual std::array<SectEntry, 5> SectRanking();
    // The battle-mode controller's counters.
    virtual int32_t ModeKillCount();
    virtual int32_t EscortedCount();
    virtual int32_t EscortKilledCount();
    virtual std::array<int32_t, 3> CampScores();
    virtual int32_t CollectionCount();
    // The top three of battle kind 28 and the own value.
    struct TopEntry {
        bool used = false;
        ByteString name;
        int32_t value = 0;
    };
    virtual std::array<TopEntry, 3> TopThree();
    virtual int32_t TopThreeOwnValue();
    // The verse character `index` of battle 211400's verse table.
    virtual ByteString VerseCharacter(int32_t index);
};

// The source in use (never null: the one that logs until an owner installs its own).
BarCounterSource*& BarCounterSources();

// The kill-score board of battle kind 25 (the own score in entry 0 and the player places
// 1-5; the sect places 1-5), kept by the owner of its messages. The defaults are empty.
class KillBoardLinks {
public:
    virtual ~KillBoardLinks() = default;
    virtual std::array<BarCounterSource::RankEntry, 6> Players() { return {}; }
    virtual std::array<BarCounterSource::SectEntry, 5> Sects() { return {}; }
};
LinksSlot<KillBoardLinks>& KillBoardSlot();

// The event counter over the bar. `logMode` is the bar's second-log state; the NPC count
// shows under the ghosts' counter for a character with the immortals' channel.
std::vector<CounterText> EventCounterTexts(const EventCounters& c, uint8_t logMode, bool immortalChannel,
                                           int32_t npcCount);
// The counters of the running battle of `kind` and `battleId` at game tick `now`; the
// timed text and the countdown of battle 1713300 clear themselves when they run out.
// `birdToggleTop` places the count of kind 29.
std::vector<CounterText> BattleCounterTexts(EventCounters& c, int32_t kind, int32_t battleId, uint32_t now,
                                            BarCounterSource& source, int32_t birdToggleTop);
// Whether the ghosts' event (kind 4) runs on the own map: 3301-3305 and 3307.
bool IsInEventMaps(const EventCounters& c, int32_t ownMapId);

void DrawCounterTexts(const std::vector<CounterText>& texts);

}  // namespace qc
