/*
 * Decodes the payload of one message, chosen by its sub-code, and applies it at once: as log
 * notes, stored values, marks on characters, windows opened by name or a request sent back.
 * HandleRewardServiceMessage is the way in; a case reads its few fields in place or hands the same
 * reader to a helper, so the order of the reads is the record's layout. Values checked as out of
 * range throw RangeError, while an absent role, manager or sender makes the handler pass over that
 * step. The helpers that loop over records apply each one as they go, so a throw midway keeps the
 * effect of the earlier ones.
 */
#include "handlers/reward_service_handlers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/qo_element.h"
#include "world/qo_role.h"
#include "scene/scene_npc_services.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

void RewardNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }
// A note of a record whose notes all arrive at `now`.
void RewardNoteAt(ClientContext& c, const ByteString& text, uint32_t now) { c.MessageLog().AddNoteAt(text, 0, now); }

// Returns its argument, so a field can be read and checked in one expression, before anything is
// stored or noted.
int32_t NotNegative(int32_t v) {
    if (v < 0) throw RangeError("negative reward value");
    return v;
}

// 44: money, bank money, then (item id, count) records.
void ContestReward(ClientContext& c, PayloadReader& r) {
    // Both amounts are checked before the first note, so a negative one leaves the log untouched.
    // The money note appears even for 0, the bank note only for another value.
    const int32_t money = NotNegative(r.Int32());
    const int32_t bank = NotNegative(r.Int32());
    // Up to 21,842 items in one record, each its own note: they all arrive at the one tick
    // (read once), every line is built in the one buffer, and an entry like the one before
    // it (a record may repeat one item thousands of times) gives the same line again
    // without its being built anew.
    const uint32_t now = UiTick();
    RewardNoteAt(c, "获得奖励金: " + std::to_string(money), now);
    if (bank != 0) RewardNoteAt(c, "钱庄获得奖励金: " + std::to_string(bank), now);
    constexpr std::string_view kGot = "获得: ";
    ByteString line;
    line.reserve(kGot.size() + 64 + 16);
    // Tells "no line yet" from a real match: a first entry with id 0 and count 0 would otherwise
    // equal the starting values, skip the record check and log an empty line.
    bool built = false;
    uint16_t builtId = 0;
    uint8_t builtCount = 0;
    while (!r.AtEnd()) {
        const uint16_t id = r.UInt16();
        const uint8_t count = r.Byte();
        if (!built || id != builtId || count != builtCount) {
            if (ItemIndexOfId(id) == 0) throw RangeError("reward item without a record");
            const auto& name = ItemRecordOfId(id).Name;
            line.assign(kGot);
            // The name is a length with a fixed array; the smaller of the two bounds the copy,
            // whatever the length says.
            line.append(name.Bytes.data(), std::min<size_t>(name.Length, name.Bytes.size()));
            // The cut comes before the mark and the count are added, so a long name never costs
            // the note its number.
            if (line.size() > 70) line.resize(70);
            line.append(PunctuationMarks[5]);
            // A byte has at most three digits (255), so the buffer always suffices and the
            // conversion cannot fail.
            char digits[4];
            const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
            line.append(digits, end);
            line.append("个");
            built = true, builtId = id, builtCount = count;
        }
        RewardNoteAt(c, line, now);
    }
}

// N comes from the table passed in, so each caller's valid range follows its own texts. Results
// count from 1: 1 picks the first text, N the last, and 0 or N + 1 throws.
template <std::size_t N>
void ResultNote(ClientContext& c, PayloadReader& r, const TextArray<N>& texts) {
    const uint8_t result = r.Byte();
    if (result < 1 || result > N) throw RangeError("card market result out of range");
    RewardNote(c, ByteString(texts[result - 1]));
}

// A fixed-size record; one cut short by the end of the payload is completed with zero bytes.
ByteString ZeroCompleted(PayloadReader& r, std::size_t size) {
    // Asks for no more than is left. With 12 bytes remaining and a size of 20, it reads 12 and
    // adds 8 zeros; the reader is then at its end, which stops a caller's loop.
    ByteString rec = r.Bytes(std::min(r.Remaining(), size));
    rec.resize(size, '\0');
    return rec;
}

// 105: the card market's list, 37-byte records: a card name and nine values.
void CardMarketList(PayloadReader& r) {
    NpcWindowCall call{"ShowCards", {}, {}, {}};
    // 4+2+2+4+2+2+2+1+17+1 = 37 bytes. The division rounds down, so a shorter rest stays unread;
    // with no whole record the window still opens, with an empty list.
    const std::size_t count = r.Remaining() / 37;
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t a = r.Int32();
        const uint16_t b = r.UInt16(), cValue = r.UInt16();
        const int32_t d = r.Int32();
        const uint16_t e = r.UInt16(), f = r.UInt16(), g = r.UInt16();
        const uint8_t h = r.Byte();
        const ByteString field = r.Bytes(17);
        // The field's first byte is the text's length, held to the 16 bytes behind it: a length of
        // 200 gives 16.
        const auto length = std::min<std::size_t>(static_cast<uint8_t>(field[0]), 16);
        const uint8_t last = r.Byte();
        call.lines.push_back(field.substr(1, length));
        // The values lie flat, nine to a card in this order, so those of lines[i] start at
        // values[9 * i].
        call.values.insert(call.values.end(), {a, b, cValue, d, e, f, g, h, last});
    }
    NpcWindows().Open("growth", "Tuvo_MonthCard_info_type", call);
}

// 209: inlay-stone records; a listed key is replaced in place, a new one appended.
void InlayStoneRecords(PayloadReader& r) {
    const std::size_t count = r.Remaining() / 47;
    for (std::size_t i = 0; i < count; ++i) {
        InlayStoneRd rec;
        rec.Key = r.UInt16();
        const ByteString data = r.Bytes(rec.Data.size());
        std::copy(data.begin(), data.end(), rec.Data.begin());
        // The place found counts from 1, so 1 means slot 0 and anything not above 0 means the key
        // is not listed.
        const int32_t at = FindInlayStoneRecord(rec.Key);
        if (at > 0) {
            InlayStoneList()[static_cast<std::size_t>(at - 1)] = rec;
            continue;
        }
        // Only an append meets this limit; a full list still takes replacements.
        if (InlayStoneCount() >= kInlayStoneListSize) throw RangeError("inlay-stone record beyond 500");
        InlayStoneList()[InlayStoneCount()] = rec;
        ++InlayStoneCount();
    }
}

// Holds this file's state under a type of its own, by which PlayerTitles fetches it. The type is
// local to this file, so other code reaches the titles through that function.
struct HandlersRewardServiceInstances {
    PlayerTitleTexts Titles;
};

// 115: the server asks for a fixed action request, unless a battle is running.
void AutoActionRequest(ClientContext& c) {
    // Nothing is queued: a request that arrives during a battle or without a sender is dropped.
    if (c.Battle().FightRecord() != nullptr || MsgSender() == nullptr) return;
    // Request kind 1, option A 1, option B 0, place kind 3, side flag 2 set, place value
    // 17503; no target, seed, hunter value or effect index.
    ActionValues v;
    v.p2 = 1, v.p3 = 1, v.p4 = 0, v.p5 = 3, v.p6 = 0, v.p7 = 1;
    v.p8 = 17503;
    SendAction(*MsgSender(), v);
}

// 193: 20-byte records of a player id and a title (a short text of at most 15 bytes).
void ReadPlayerTitles(PayloadReader& r) {
    while (!r.AtEnd()) {
        // Layout: 4 bytes of id, 1 of length, 15 of text. The whole record is taken before the
        // player is looked up, so skipping an unknown one leaves the reader at the next record,
        // and the padding keeps the fixed offsets valid.
        const ByteString rec = ZeroCompleted(r, 20);
        const auto id = static_cast<int32_t>(LoadLE32(rec.data()));
        if (PlayerManager() == nullptr || PlayerManager()->Find(id) == nullptr) continue;
        const auto length = std::min<std::size_t>(static_cast<uint8_t>(rec[4]), 15);
        PlayerTitleTexts& titles = PlayerTitles();
        titles.ById[id] = rec.substr(5, length);
        // A copy of the title just stored; records of unknown players leave it as it was.
        titles.Last = titles.ById[id];
    }
}

const auto kZodiacTexts = TextPointers(ZodiacTreasureNames);

}  // namespace

PlayerTitleTexts& PlayerTitles() { return Instance<HandlersRewardServiceInstances>().Titles; }

ByteString FormatRemainingDuration(int64_t seconds) {
    // 93784 seconds give 1, 2, 3 and 4; 3605 give 0, 1, 0 and 5, of which only hours and seconds
    // are written. Days are not wrapped, so they take up whatever is left.
    const int64_t parts[4] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    ByteString text;
    for (int i = 0; i < 4; ++i)
        if (parts[i] != 0) text += std::to_string(parts[i]) + ByteString(DurationUnits[i]);
    return text.empty() ? ByteString(DurationUnits[4]) : text;
}

// True means the sub-code belongs here, even when the message had no effect; false comes only from
// the default case, with nothing read.
bool HandleRewardServiceMessage(ClientContext& c, uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 44: ContestReward(c, r); return true;
        case 206: {
            // 1000 gives 5100 seconds, shown as 1 hour and 25 minutes. The product is formed as a
            // double, so a large count cannot overflow 32 bits.
            const int32_t n = r.Int32();
            // n x 5.1 seconds, to the nearest whole second (halves to even).
            const auto seconds = static_cast<int64_t>(std::nearbyint(static_cast<double>(n) * 5.1));
            RewardNote(c, "剩余有效时间 " + FormatRemainingDuration(seconds));
            return true;
        }
        case 106:
            ResultNote(c, r, CardSaleNotes);
            return true;
        case 107: ResultNote(c, r, CardCancelNotes); return true;
        case 108: ResultNote(c, r, CardBuyNotes); return true;
        case 56:
            if (MsgSender() != nullptr) SendItemDrop(*MsgSender(), 0, 0, 0, 0, 0);
            return true;
        case 105: CardMarketList(r); return true;
        case 120:
            if (OwnRole() != nullptr) OwnRole()->Unequip(3);
            return true;
        case 115: AutoActionRequest(c); return true;
        case 193: ReadPlayerTitles(r); return true;
        case 195:
            if (Commute() != nullptr) Commute()->EventModeFlag = 1;
            return true;
        case 59: StoredValues().Word128 = r.UInt16(); return true;
        case 192: StoredValues().Word126 = r.UInt16(); return true;
        case 94: {
            // All three are read before any is stored, so a read that throws leaves the old set
            // whole.
            const uint16_t ring = r.UInt16();
            const uint16_t word = r.UInt16();
            const uint8_t byte = r.Byte();
            ServerStoredValues& v = StoredValues();
            v.RingItem = ring, v.RingWord = word, v.RingByte = byte;
            return true;
        }
        case 150: {
            // As with the ring values, a negative amount throws before anything is stored.
            const int32_t a = NotNegative(r.Int32());
            const uint8_t byte = r.Byte();
            const int32_t b = NotNegative(r.Int32());
            ServerStoredValues& v = StoredValues();
            v.Value150A = a, v.Byte150 = byte, v.Value150B = b;
            return true;
        }
        case 186: {
            // The size is that of the stored array, so the copy fills it exactly; a short payload
            // clears the tail rather than leaving old bytes there.
            const ByteString rec = ZeroCompleted(r, StoredValues().StageRecords.size());
            std::copy(rec.begin(), rec.end(), StoredValues().StageRecords.begin());
            return true;
        }
        case 109: case 187: case 188: {
            // Head marks 1-3 are the companion, the side companion and the head icon.
            while (!r.AtEnd()) {
                // Id and value are both read before the lookup, so passing over an absent
                // character keeps the five-byte entries in step.
                const int32_t id = r.Int32();
                const uint8_t value = r.Byte();
                Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
                if (man == nullptr || !man->Extras) continue;
                TManExtras& e = *man->Extras;
                (sub == 109 ? e.CompanionKind : sub == 187 ? e.SideCompanionKind : e.HeadIconKind) = value;
            }
            return true;
        }
        case 209: InlayStoneRecords(r); return true;
        case 210: {
            const uint8_t a = r.Byte();
            const uint8_t b = r.Byte();
            // The result goes only to a window that already exists; otherwise it is dropped.
            if (NpcWindows().Exists("TLix_Inlay")) NpcWindows().Open("games", "TLix_Inlay", {"ShowInlayResult", {a, b}, {}, {}});
            return true;
        }
        case 211:
            NpcWindows().Open("games", "TLix_GushItemMrg", {"LoadGushItems", {2}, r.Rest(), {}});
            return true;
        case 212: {
            const uint8_t op = r.Byte();
            if (op == 2) {
                const uint8_t sign = r.Byte();
                // A sign outside 1-12 ends here, before the chat line and the window.
                if (sign < 1 || sign > 12) return true;
                c.MessageLog().AddSecondChatLine("元宵生肖猜猜乐开奖了！", 24);
                NpcWindows().Open("games", "TLix_BallForm", NpcWindowCall{"Start", {sign}, {}, {}});
                return true;
            }
            if (op == 3) {
                Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
                if (own != nullptr && own->Extras) own->Extras->ZodiacPrizeMark = 1;
                return true;
            }
            if (op != 1) return true;
            const uint8_t z = r.Byte();
            // 0 notes the failure, 1-12 name a sign (3 takes entry 2 of the table), and a higher
            // value gives no note.
            if (z == 0) RewardNote(c, "签注失败或没有签注");
            if (z >= 1 && z <= 12) RewardNote(c, ByteString("签注:") + kZodiacTexts[z - 1]);
            return true;
        }
        default: return false;
    }
}

}  // namespace qc
