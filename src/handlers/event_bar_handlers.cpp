/*
 * Stores the values of the control bar's event messages and logs the boss notices. One dispatcher,
 * HandleEventBarMessage, first answers the sub-codes whose data lives outside the bar (own role,
 * command form, message log, maze flags, contest mode). The rest need a control form and are
 * dropped without one. They write into its shared Counters, where four lists of marked pairs are
 * filled through MarkOrAdd, and where TickNow stamps give the timed text and the countdown their
 * starting moments.
 */
#include "handlers/event_bar_handlers.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/maze_areas.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/contest_fields.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using MarkList = std::array<std::array<uint8_t, 3>, 15>;  // (d, f, flag)

// Indexes into Counters.SlotBlocks. Sub-code 124 empties A, B and C together; D belongs to the
// boss marks of 134 and 137 and is emptied by those two and by 135.
enum : size_t { kListA = 0, kListB = 1, kListC = 2, kListD = 3 };

// When an entry holds d and f its flag is set; otherwise the first empty entry takes the
// pair; with none free the pair is dropped.
void MarkOrAdd(MarkList& list, uint8_t d, uint8_t f) {
    // The whole list is searched for the pair before a free entry is taken: 126 can leave a hole
    // in front of a stored pair, and a single pass would then store that pair twice.
    for (auto& e : list)
        if (e[0] == d && e[1] == f) {
            e[2] = 1;
            return;
        }
    for (auto& e : list)
        if (e[0] == 0 && e[1] == 0) {
            e = {d, f, 1};
            return;
        }
}

// There is one timed text, so a new banner replaces the running one and starts its two seconds
// afresh.
void BarBanner(EventCounters& c, const ByteString& text) {
    c.TimedText = text;
    c.TimedTextSeconds = 2;
    c.TimedTextStart = TickNow();
}

// Each message replaces list D as a whole. The countdown is switched off first and on again only
// by a pair, so an empty payload leaves no marks and mode 0; with pairs, 134 gives mode and second
// 1, 137 gives 2.
void BarBossMarks(EventCounters& c, uint8_t sub, PayloadReader& r) {
    c.SlotBlocks[kListD] = {};
    c.CountdownMode = 0;
    while (!r.AtEnd()) {
        const uint8_t d = r.Byte();
        const uint8_t f = r.Byte();
        MarkOrAdd(c.SlotBlocks[kListD], d, f);
        c.CountdownMode = c.CountdownSecond = sub == 134 ? 1 : 2;
        c.CountdownTick = TickNow();
    }
}

// Records of ten bytes: art, level, value. An art already listed is updated in its own line,
// otherwise the first line with Active 0 takes it.
void BarArtSlots(EventCounters& c, PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t art = r.Int32();
        const uint16_t level = r.UInt16();
        const int32_t value = r.Int32();
        EventCounters::SkillLine* slot = nullptr;
        for (auto& s : c.SkillLines)
            if (s.Active == art) slot = &s;
        if (!slot)
            for (auto& s : c.SkillLines)
                if (!slot && s.Active == 0) slot = &s;
        // With all lines taken the record is dropped, but its bytes are already read, so the next
        // record still starts at the right place.
        if (!slot) continue;
        slot->Active = art;
        slot->Level = level;
        slot->Proficiency = value;
        // Without the art manager the name stays empty; without an own role the lookup uses
        // character id 0.
        slot->Name = KFManager() ? KFManager()->GetArtName(art, OwnRole() ? OwnRole()->CharacterId : 0) : ByteString();
    }
}

// Read as the message protocol reads: missing fields are zero.
void KillRanking(const ByteString& payload) {
    PayloadReader m(payload, ByteReader::Mode::Lenient);
    const uint8_t n = m.Byte();
    // If the count promises more entries than the payload holds, the lenient reader yields place 0
    // and the check below throws; entries stored before that remain.
    for (int i = 0; i < n; ++i) {
        const uint8_t place = m.Byte();
        const int32_t value = m.Int32();
        const ByteString name = m.WordString();
        if (place < 1 || place > 5) throw RangeError("kill ranking place " + std::to_string(place));
        // The value is stored in 16 bits, so 65536 would turn into 0 without this check.
        if (value < 0 || value > 65535) throw RangeError("kill ranking value " + std::to_string(value));
        if (OwnRole()) OwnRole()->KillRanking[place] = {static_cast<uint16_t>(value), name};
    }
}

void BossNotice(ClientContext& ctx, uint8_t sub) {
    const char* text = nullptr;
    switch (sub) {
        case 142: text = "玄武施展气疗术"; break;
        case 143: text = "朱雀施展重生术"; break;
        case 144: text = "白虎施展狂怒吼"; break;
        case 145: text = "青龙施展金钟铁甲"; break;
        case 146: text = "麒麟施展定身术"; break;
        case 147: text = "风怪无敌开始"; break;
        case 148: text = "风怪无敌时间结束"; break;
        case 181: text = "成昆无敌开始"; break;
        case 182: text = "成昆无敌时间结束"; break;
        default: return;
    }
    ctx.MessageLog().AddNote(text, 1);
}

}  // namespace

// The order of the tests matters: whatever stands above the ControlForm test works without the
// bar, whatever stands below is lost while it is missing.
void HandleEventBarMessage(ClientContext& context, uint8_t sub, PayloadReader& r) {
    if (sub == 204) {
        const uint16_t v = r.UInt16();
        if (OwnRole()) OwnRole()->KillValue = v;
        return;
    }
    if (sub == 214) return KillRanking(r.Rest());
    if (sub == 116) {
        const uint16_t a = r.UInt16(), b = r.UInt16(), c = r.UInt16();
        if (CommandForm()) CommandForm()->EventWords = {a, b, c};
        return;
    }
    if ((sub >= 142 && sub <= 148) || sub == 181 || sub == 182) return BossNotice(context, sub);
    // The opened maze areas: every byte 1-18 opens its area, the rest are skipped. They
    // are kept whether or not the control bar exists (the maze map and the map events
    // read them).
    if (sub == 98) {
        std::array<uint8_t, 18>& flags = MazeAreaFlags();
        // The message carries the full set, so areas it does not name are closed again; a byte 3
        // sets flags[2].
        flags = {};
        while (!r.AtEnd())
            if (const uint8_t n = r.Byte(); n >= 1 && n <= 18) flags[n - 1] = 1;
        return;
    }
    // The bar's further event byte is its contest mode: the contest games send their
    // result back only while it is 3. Kept beside the bar like the values of 180.
    if (sub == 117) {
        ControlBarContest().Mode = r.Byte();
        return;
    }
    if (!ControlForm()) return;
    EventCounters& c = ControlForm()->Counters;
    switch (sub) {
        case 110: {
            // Only the third value is a count that may not be negative.
            const int32_t a = r.Int32(), b = r.Int32(), v = r.Int32();
            // Thrown before anything is stored, so a refused message leaves the bar's old values
            // in place.
            if (v < 0) throw RangeError("a negative event value");
            const uint8_t d = r.Byte(), e = r.Byte(), f = r.Byte();
            c.BarValues = {a, b, v};
            c.BarEventByte = d;
            c.BarYes1 = e == 1;
            c.BarYes2 = f == 1;
            return;
        }
        case 111: {
            const uint8_t e = r.Byte(), f = r.Byte();
            c.BarYes1 = e == 1;
            c.BarYes2 = f == 1;
            return;
        }
        case 121: c.KilledNpcCount = r.Byte(); return;
        case 122: c.ScoreGrade = r.Byte(); return;
        case 123: c.Score = r.UInt16(); return;
        case 124:
            c.VerseDone = 0;
            c.SlotBlocks[kListA] = c.SlotBlocks[kListB] = c.SlotBlocks[kListC] = {};
            c.VerseShown = r.Byte();
            // Only the value 1 starts a verse with a fresh index and mark counter; other values
            // leave those two as they were.
            if (c.VerseShown == 1) {
                c.VerseDone = 1;
                c.MarkCounter = 0;
                c.VerseIndex = static_cast<uint8_t>(1 + Random().Next(20));
            }
            return;
        case 125:
            while (!r.AtEnd()) {
                const uint8_t d = r.Byte();
                // The first byte is read into a local beforehand because C++ does not fix the
                // order in which arguments are evaluated; two reads in one call could swap the
                // pair.
                MarkOrAdd(c.SlotBlocks[kListA], d, r.Byte());
            }
            return;
        case 126: {
            const uint8_t d = r.Byte(), f = r.Byte();
            for (auto& e : c.SlotBlocks[kListA])
                if (e[0] == d && e[1] == f) {
                    // Emptied in place, so the next new pair can reuse the entry. One match is
                    // enough, since MarkOrAdd does not store a pair twice.
                    e = {};
                    break;
                }
            return;
        }
        case 127: {
            c.SlotBlocks[kListA] = c.SlotBlocks[kListC] = {};
            const uint8_t d = r.Byte();
            return MarkOrAdd(c.SlotBlocks[kListB], d, r.Byte());
        }
        case 128: {
            const uint8_t d = r.Byte();
            return MarkOrAdd(c.SlotBlocks[kListC], d, r.Byte());
        }
        case 129:
            c.SlotBlocks[kListB] = {};
            c.VerseTick = TickNow();
            c.VerseDone = 0;
            return;
        case 133: return BarBanner(c, "「川岛次郎施展『分身术法』」");
        case 135:
            c.SlotBlocks[kListD] = {};
            c.CountdownMode = 0;
            return BarBanner(c, "「川岛次郎施展『晴月闪』」");
        case 136: return BarBanner(c, "「荒冢 牙施展『御鬼术』」");
        case 140: return BarBanner(c, "「荒冢 牙施展『血走』」");
        case 141: return BarBanner(c, "「荒冢 牙施展『吸魂术』」");
        case 134:
        case 137: return BarBossMarks(c, sub, r);
        // Restarts the countdown's clock only; its mode and second stay as 134 or 137 set them.
        case 138: c.CountdownTick = TickNow(); return;
        case 194: return BarArtSlots(c, r);
        default: return;
    }
}

}  // namespace qc
