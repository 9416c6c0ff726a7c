/*
 * Keeps the client's model of the player's own portable stall in step with the server and passes
 * on what the server says about other stalls. Both message forms share one switch: each handler
 * reads the sub-code, deals with the codes only it has and hands on the rest under their B
 * numbers. The goods array in TStallState is what the stall windows are filled from, and changes
 * of count go on to open windows through UpdateOwnStallRow. The own role's bags change here too,
 * when an answer arrives. Price changes wait in a queue for each variant until their answer comes.
 */
#include "features/economy/stall_ctrl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "features/economy/economy_items.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_price_form.h"
#include "features/economy/stall_trade_form.h"
#include "world/ground_items.h"
#include "world/mav_itemnpc.h"
#include "windows/control_bar_link.h"
#include "world/own_points.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyStallCtrlInstances {
    TStallState StallState;
};

// The state belongs to the context in use, so it is looked up on each call instead of being kept
// in a global.
TStallState& StallState() { return Instance<FeaturesEconomyStallCtrlInstances>().StallState; }

namespace {

void StallNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Leaves the price fields at zero, so goods newly placed from such a record count as unpriced
// until a price answer or the price list sets them.
TStallGoods StallRecord(int16_t id, int16_t variant, uint8_t itemByte, uint16_t count) {
    TStallGoods g;
    g.ItemId = id;
    g.Variant = variant;
    g.ItemByte = itemByte;
    g.Count = count;
    return g;
}

// Stall records carry ids as signed 16-bit numbers, while the item lookups take unsigned ones. Id
// 58276 arrives as -7260, and the cast turns it back into 58276.
uint8_t StallInitialByte(int16_t id) { return InitialItemByte(static_cast<uint16_t>(id)); }
ByteString StallItemName(int16_t id) { return EconomyItemName(static_cast<uint16_t>(id)); }

}  // namespace

// Field order and widths must stay the mirror of ReadStallGoods: 2 + 2 + 1 + 2 + 2 + 2 + 4 = 15
// bytes.
ByteString PackStallGoods(const TStallGoods& g) {
    ByteWriter w;
    w.Int16(g.ItemId);
    w.Int16(g.Variant);
    w.Byte(g.ItemByte);
    w.UInt16(g.Count);
    w.Int16(g.PriceItemId);
    w.UInt16(g.PriceItemCount);
    w.Int32(g.Money);
    return w.Take();
}

TStallGoods ReadStallGoods(PayloadReader& r) {
    // Tested before the first read, so a short record throws without using up any of its bytes.
    if (r.Remaining() < 15) throw ReadError();
    TStallGoods g;
    g.ItemId = r.Int16();
    g.Variant = r.Int16();
    g.ItemByte = r.Byte();
    g.Count = r.UInt16();
    g.PriceItemId = r.Int16();
    g.PriceItemCount = r.UInt16();
    g.Money = r.Int32();
    return g;
}

// ---- pending prices ---------------------------------------------------------------------

int32_t TPendingStallPrices::Find(int16_t itemId, int16_t variant) const {
    // Add appends at the end, so the first match from the front is the oldest change of these
    // goods.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].ItemId == itemId && entries_[i].Variant == variant) return static_cast<int32_t>(i);
    return -1;
}

// Removes one entry, not all that match. With prices of 5 and then 8 queued for the same goods,
// the first answer uses and drops the 5, and the second answer then finds the 8. No match changes
// nothing.
void TPendingStallPrices::Drop(int16_t itemId, int16_t variant) {
    const int32_t i = Find(itemId, variant);
    if (i >= 0) entries_.erase(entries_.begin() + i);
}

// The pointer leads into the vector, so it must not be used after the next Add, Drop or Clear.
const TPendingStallPrice* TPendingStallPrices::First(int16_t itemId, int16_t variant) const {
    const int32_t i = Find(itemId, variant);
    return i >= 0 ? &entries_[static_cast<size_t>(i)] : nullptr;
}

// ---- goods ----------------------------------------------------------------------------

int32_t TStallState::IndexOfGoods(int16_t itemId, int16_t variant) const {
    // Id 0 marks a free place. Without this test a search for id 0 could match an empty place and
    // treat it as goods.
    if (itemId == 0) return -1;
    // Goods are not moved up when a place is freed, so there can be gaps and the search has to
    // cover all the places.
    for (int32_t i = 0; i < kPlaces; ++i) {
        const TStallGoods& g = Goods[static_cast<size_t>(i)];
        if (g.ItemId == itemId && g.Variant == variant) return i;
    }
    return -1;
}

int32_t TStallState::CountGoods() const {
    int32_t n = 0;
    for (const TStallGoods& g : Goods) n += g.ItemId != 0 ? 1 : 0;
    return n;
}

// Counts kinds of goods, not pieces. The stall window refuses to set up a stall while this is 0.
int32_t TStallState::CountPricedGoods() const {
    int32_t n = 0;
    for (const TStallGoods& g : Goods) n += g.ItemId != 0 && g.HasPrice() ? 1 : 0;
    return n;
}

// Adds pieces to a kind already on the stall, or puts a new kind in the first free place. A known
// kind keeps its item byte and price and only its count grows; a new kind takes over the whole
// record, with any price in it. For example, 990 pieces plus 20 would be 1010, so the count stops
// at 1000 and the note is made.
void TStallState::AddGoods(const TStallGoods& record, NotesOnce* once) {
    if (record.ItemId == 0) return;
    // True when the note is to be made (always without a list's `once`).
    const auto first = [once](bool NotesOnce::* seen) {
        if (once == nullptr) return true;
        // The pointer to member lets one lambda serve both flags. The flag is set on the first
        // request, so later records of the same list stay silent.
        const bool made = once->*seen;
        once->*seen = true;
        return !made;
    };
    TStallGoods* goods = nullptr;
    const int32_t at = IndexOfGoods(record.ItemId, record.Variant);
    if (at >= 0) {
        goods = &Goods[static_cast<size_t>(at)];
        // Added in 32 bits because the count from the server may be large: 1000 + 65000 is 66000,
        // which in 16 bits would wrap to 464 and slip under the limit.
        const uint32_t sum = uint32_t{goods->Count} + record.Count;
        if (sum > kMaxCount) {
            goods->Count = kMaxCount;
            if (first(&NotesOnce::countFull)) StallNote("再也放不下这样物品");
        } else {
            goods->Count = static_cast<uint16_t>(sum);
        }
    } else {
        for (TStallGoods& g : Goods) {
            if (g.ItemId == 0) {
                goods = &g;
                break;
            }
        }
        // Nothing was stored, so this returns before the row update.
        if (goods == nullptr) {
            if (first(&NotesOnce::kindsFull)) StallNote("随身摊内的物品种类已达上限");
            return;
        }
        *goods = record;
        // A new kind is held to the same limit, but without a note.
        if (goods->Count > kMaxCount) goods->Count = kMaxCount;
    }
    // The window returns pieces to its bag grid only when a row shrinks, so true has no effect on
    // a row that has grown.
    UpdateOwnStallRow(*goods, true);
}

// Takes off at most what is there and frees the place when it is empty. giveBack tells the windows
// whether the pieces return to their bag grid (taken back) or are gone (sold).
void TStallState::RemoveGoods(int16_t itemId, int16_t variant, bool giveBack, uint16_t count) {
    const int32_t at = IndexOfGoods(itemId, variant);
    if (at < 0) return;
    TStallGoods& g = Goods[static_cast<size_t>(at)];
    // Comparing first keeps the unsigned count from wrapping: removing 8 of 5 gives 0.
    g.Count = count >= g.Count ? 0 : static_cast<uint16_t>(g.Count - count);
    // The windows find their row by item id and variant, so they must be told while the id is
    // still set. Clearing the id first would leave the emptied row standing.
    UpdateOwnStallRow(g, giveBack);
    if (g.Count == 0) g.ItemId = 0;
}

// Only the three price fields are taken from the record; its count and item byte are ignored.
// Goods that are not on the stall give a note and change nothing.
void TStallState::SetGoodsPrice(const TStallGoods& record) {
    const int32_t at = IndexOfGoods(record.ItemId, record.Variant);
    if (at < 0) return StallNote("随身摊内无此样物品");
    TStallGoods& g = Goods[static_cast<size_t>(at)];
    g.PriceItemId = record.PriceItemId;
    g.PriceItemCount = record.PriceItemCount;
    g.Money = record.Money;
}

// Copies the oldest pending price but leaves it in the queue, because the windows still read it
// afterwards; the caller drops it. Without such goods or without a pending entry it does nothing.
void TStallState::ApplyPendingPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending) {
    const int32_t at = IndexOfGoods(itemId, variant);
    const TPendingStallPrice* p = pending.First(itemId, variant);
    if (at < 0 || p == nullptr) return;
    TStallGoods& g = Goods[static_cast<size_t>(at)];
    g.PriceItemId = p->PriceItemId;
    g.PriceItemCount = p->PriceItemCount;
    g.Money = p->Money;
}

int32_t TStallState::FirstTermLeft(uint32_t now) { return StallTimersOfControlBar().First.LeftAt(now); }

// Each ten levels add one kind: level 9 gives 1, level 10 gives 2 and level 89 gives 9. The top
// band has its own line because the formula would give 11 for level 100. Levels outside 1 to 100
// give 0.
int32_t StallPriceKindLimit(int32_t level) {
    if (level >= 1 && level <= 89) return level / 10 + 1;
    if (level >= 90 && level <= 100) return 10;
    return 0;
}

bool StallTermSeconds(double days, int32_t& seconds) {
    // Must come before the range test: a NaN compares false with both limits and would reach the
    // cast, which is undefined for it.
    if (!std::isfinite(days)) return false;
    // Fractions of a second are cut off. 1.5 days give 129600 seconds, while 24856 days give
    // 2147558400, which is over the 32-bit limit and is refused.
    const double s = std::trunc(days * 86400.0);
    if (s < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        s > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return false;
    seconds = static_cast<int32_t>(s);
    return true;
}

// ---- server messages ------------------------------------------------------------------

namespace {

// The sub-codes of both variants, by their b number (k numbers are b + 20).
void StallMessage(StallVariant variant, uint8_t code, PayloadReader& r) {
    // Both variants work on this one state. They differ in their pending queue, in the layout of a
    // sign record and in a few conditions.
    TStallState& s = StallState();
    switch (code) {
    case 21: {  // goods list
        TStallState::NotesOnce once;
        // A record is 7 bytes, so the loop runs while a whole one remains and leaves a shorter
        // tail unread.
        while (r.Remaining() > 6) {
            const int16_t id = r.Int16();
            const int16_t v = r.Int16();
            const uint16_t count = r.UInt16();
            // Read only to keep step with the record. The goods get the item's initial byte
            // instead.
            r.Byte();
            s.AddGoods(StallRecord(id, v, StallInitialByte(id), count), &once);
        }
        break;
    }
    case 22: {  // put result
        const int16_t id = r.Int16();
        const int16_t v = r.Int16();
        const uint8_t itemByte = r.Byte();
        const uint16_t count = r.UInt16();
        s.AddGoods(StallRecord(id, v, itemByte, count));
        // The stall side is changed first and does not depend on there being an own role.
        if (OwnRole()) RoleRemoveItems(*OwnRole(), static_cast<uint16_t>(id), v, count, 0, itemByte);
        StallNote("已将" + std::to_string(count) + "个" + StallItemName(id) + "放入随身摊");
        break;
    }
    case 23: {  // take result
        const int16_t id = r.Int16();
        const int16_t v = r.Int16();
        const uint8_t itemByte = r.Byte();
        const uint16_t count = r.UInt16();
        for (uint16_t i = 0; i < count && OwnRole(); ++i) {
            if (!RoleAddItem(*OwnRole(), static_cast<uint16_t>(id), v, itemByte, 0)) break;
        }
        StallNote("已将" + std::to_string(count) + "个" + StallItemName(id) + "放入身上");
        // giveBack is true because these pieces return to the player, so an open stall window adds
        // them to its bag grid.
        s.RemoveGoods(id, v, true, count);
        break;
    }
    case 24: {  // price result
        const int16_t id = r.Int16();
        const int16_t v = r.Int16();
        const uint8_t result = r.Byte();
        TPendingStallPrices& pending = s.Pending(variant);
        if (result == 1) {
            StallNote("变更价格成功");
            // This call and the two refreshes all read the oldest pending entry, so it has to stay
            // in the queue until they are done.
            s.ApplyPendingPrice(id, v, pending);
            RefreshOwnStallRowPrice(id, v, pending);
            RefreshStallPriceListRow(variant, id, v, pending);
        } else if (result == 2) {
            StallNote("变更价格失败");
        }
        // A refused change is dropped as well; otherwise the next answer for the same goods would
        // be matched with the refused price. Any other result value leaves the queue alone.
        if (result == 1 || result == 2) pending.Drop(id, v);
        break;
    }
    case 25: {  // hawking-line result
        const uint8_t line = r.Byte();
        const uint8_t result = r.Byte();
        ByteString text = "设定第" + std::to_string(line) + "句对话";
        if (result == 1) text += "成功";
        else if (result == 2) text += "失败";
        StallNote(text);
        break;
    }
    case 26: {  // stall signs
        const int32_t own = Context().OwnCharacter().OwnId();
        while (r.Remaining() > 9) {
            const int32_t owner = r.Int32();
            if (owner < 0) throw RangeError("stall owner id with its top bit set");
            int32_t x = 0, y = 0;
            // Only the K form sends a place of its own. A B sign takes its place from the owner's
            // avatar further down.
            if (variant == StallVariant::K) {
                x = r.Int32();
                y = r.Int32();
            }
            const uint8_t style = r.Byte();
            const uint8_t value = r.Byte();  // kept in the sign as it comes
            std::vector<StallGoodsUnit> goods(r.Byte());
            for (auto& g : goods) {
                g.Place = r.Byte();
                g.ItemId = r.UInt16();
            }
            std::array<ByteString, 5> lines{};
            const uint8_t lineCount = r.Byte();
            // Lines past the fifth are still read, though not kept, so that the reader stands at
            // the right byte for what follows. The count is checked later.
            for (uint8_t i = 0; i < lineCount; ++i) {
                ByteString line = r.Bytes(r.Byte());
                if (i < lines.size()) lines[i] = std::move(line);
            }
            if (variant == StallVariant::K) {
                ByteString title = r.Bytes(r.Byte());
                TMav_ItemNpcManager& signs = EnsureItemNpcManager();
                signs.LoadKindPictures(item_npc_kind::kStallSign);
                // A sign kind without a colour, a sixth line or a place off the 16-bit map
                // ends the message here; the signs placed before stay.
                if (style < 1 || style > 10) throw RangeError("stall sign kind");
                signs.Staged.Colour = TMav_ItemNpcManager::StallColour(style);
                if (lineCount > lines.size()) throw RangeError("a sixth hawking line");
                // Colour, lines and title are no arguments of OpenStallSign2; they are left in
                // Staged before the call. With a line count of 0 the earlier texts stay there and
                // only the count says that there are none.
                signs.Staged.LineCount = lineCount;
                if (lineCount > 0) {
                    signs.Staged.Lines = {};
                    for (uint8_t i = 0; i < lineCount; ++i) signs.Staged.Lines[i] = lines[i].substr(0, 50);
                }
                signs.Staged.OwnerName = std::move(title);
                if (x < 0 || x > 65535 || y < 0 || y > 65535) throw RangeError("stall sign place");
                signs.OpenStallSign2(owner, x, goods, value, style, y);
                // Seeing the own sign in a list also marks the own K stall as standing, besides
                // sub-code 56.
                if (owner == own) s.OwnKStallStanding = 1;
                continue;
            }
            // The first form stands at its owner, who must be in view.
            Tqo_Man* man = ManManager() ? ManManager()->Find(owner) : nullptr;
            // The record has been read to its end by now, so skipping it leaves the reader at the
            // next one.
            if (!man) continue;
            TMav_ItemNpcManager& signs = EnsureItemNpcManager();
            signs.LoadKindPictures(item_npc_kind::kStallSign);
            signs.OpenStallSign(owner, man->GetX(), goods, value, style, man->GetY());
            // The owner keeps the stall's point, colour and lines for its hawking. A style
            // without a colour or more lines than the five it has end the message here.
            man->HawkX = man->GetX();
            man->HawkY = man->GetY();
            if (style < 1 || style > 10) throw RangeError();
            man->HawkColour = TMav_ItemNpcManager::StallColour(style);
            if (lineCount > lines.size()) throw RangeError();
            if (lineCount > 0) {
                man->HawkTexts = {};
                // B lines are cut to 20 bytes, K lines above to 50.
                for (uint8_t i = 0; i < lineCount; ++i) man->HawkTexts[i] = lines[i].substr(0, 20);
            }
            man->HawkCount = lineCount;
        }
        break;
    }
    case 27: {  // stall signs removed
        const int32_t own = Context().OwnCharacter().OwnId();
        while (r.Remaining() >= 4) {
            const int32_t owner = r.Int32();
            // Without the world-object manager the first form's message does nothing; the
            // second form's still ends the own stall's standing.
            if (owner == own && (variant == StallVariant::K || ItemNpcManager())) s.OwnKStallStanding = 0;
            if (ItemNpcManager()) ItemNpcManager()->RemoveStallSign(owner);
        }
        break;
    }
    case 28: {  // another stall's goods offered
        // A short offer is dropped quietly here instead of throwing during the reads.
        if (r.Remaining() < 14) break;
        TStallGoods offer;
        offer.ItemId = r.Int16();
        offer.Variant = r.Int16();
        offer.Count = r.UInt16();
        offer.PriceItemId = r.Int16();
        offer.PriceItemCount = r.UInt16();
        offer.Money = r.Int32();
        // The 14 bytes hold no item byte, so the item's initial one stands in.
        offer.ItemByte = StallInitialByte(offer.ItemId);
        ShowStallOffer(variant, offer);
        break;
    }
    case 29: {  // sale answer
        const uint8_t side = r.Byte();
        const int16_t id = r.Int16();
        const int16_t v = r.Int16();
        const uint16_t number = r.UInt16();
        // Side 1 means pieces of the own stall were sold; side 2 answers a purchase by this
        // player, where a number of 0 means that it failed.
        if (side == 1 && number > 0) {
            const int32_t at = s.IndexOfGoods(id, v);
            if (at < 0) break;
            // Copied before the removal changes the place, since the price is needed afterwards.
            const TStallGoods sold = s.Goods[static_cast<size_t>(at)];
            // giveBack is false because the pieces went to a buyer and must not show up again in
            // the bag grid.
            s.RemoveGoods(id, v, false, number);
            if (sold.PriceItemId != 0 && sold.PriceItemCount != 0) {
                // Goods priced in another item bring that item onto the stall: 3 sold at 4 pieces
                // each add 12. The product of two 16-bit numbers fits 32 bits, and it is limited
                // before being narrowed so that it cannot wrap. AddGoods then applies its own
                // limit of 1000.
                const uint32_t pieces = uint32_t{number} * sold.PriceItemCount;
                s.AddGoods(StallRecord(sold.PriceItemId, 0, StallInitialByte(sold.PriceItemId),
                                       static_cast<uint16_t>(std::min<uint32_t>(pieces, 0xFFFF))));
            }
        } else if (side == 2) {
            if (number == 0) {
                StallNote("购买失败");
                break;
            }
            for (uint16_t i = 0; i < number && OwnRole(); ++i) {
                if (!RoleAddItem(*OwnRole(), static_cast<uint16_t>(id), v, StallInitialByte(id), 0)) break;
            }
            StallNote("购买" + std::to_string(number) + "个" + StallItemName(id) + "成功");
        }
        break;
    }
    case 30: {  // displayed good removed
        const int32_t owner = r.Int32();
        const uint8_t place = r.Byte();
        if (GdItemManager()) GdItemManager()->RemoveItems(owner, place);
        break;
    }
    case 31: {  // hawking lines
        int32_t count = 0;
        while (r.Remaining() > 2) {
            const uint8_t line = r.Byte();
            ByteString text = r.Bytes(r.Byte());
            // Only lines 1 to 5 exist: another number ends the message; the lines stored
            // before it stay and the count is left as it was (the same for both forms).
            if (line < 1 || line > 5) throw RangeError();
            // Keeps the stored line within the 20 bytes that HawkLines promises.
            if (text.size() > 20) text.resize(20);
            s.HawkLines[static_cast<size_t>(line - 1)] = text;
            ++count;
        }
        // The count is that of the records read, not the highest line number, and it is stored
        // only after the whole message has been read.
        s.HawkLineCount = count;
        break;
    }
    case 32:  // price list
        // A price record is 12 bytes and has neither count nor item byte. It can only price goods
        // that are already on the stall.
        while (r.Remaining() > 11) {
            TStallGoods g;
            g.ItemId = r.Int16();
            g.Variant = r.Int16();
            g.PriceItemId = r.Int16();
            g.PriceItemCount = r.UInt16();
            g.Money = r.Int32();
            s.SetGoodsPrice(g);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void HandleStallMessageB(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    // The one sub-code without a K counterpart, so it is handled before the shared range.
    if (sub == 33) {
        const uint16_t level = r.UInt16();
        const int32_t proficiency = r.Int32();
        OwnPoints().CommerceLevel = level;
        OwnPoints().CommerceExp = proficiency;
        return;
    }
    if (sub >= 21 && sub <= 32) StallMessage(StallVariant::B, sub, r);
}

void HandleStallMessageK(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    TStallState& s = StallState();
    ControlBarStallTimers& t = StallTimersOfControlBar();
    const uint32_t now = TickNow();
    switch (sub) {
    case 53:
        s.Takings = r.Int32();
        return;
    case 54:
    case 55: {
        // The eight bytes are the bit pattern of a double. A plain conversion would turn the
        // pattern into a huge number instead.
        const double days = std::bit_cast<double>(r.Int64());
        int32_t seconds = 0;
        if (!StallTermSeconds(days, seconds)) {
            LogWarning("stall term out of range: dropped", "economy");
            return;
        }
        // A term counts from the moment its message arrives, so Start is set together with
        // Seconds.
        if (sub == 54) {
            t.First.Seconds = seconds;
            t.First.Start = now;
            // Without item 23062 in the bags the first timer keeps its earlier state, although its
            // term has been renewed. The second timer is set to state 2 each time.
            if (OwnRole() && OwnRole()->CountItem(23062) > 0) t.First.State = 1;
        } else {
            t.Second.Seconds = seconds;
            t.Second.Start = now;
            t.Second.State = 2;
        }
        return;
    }
    case 56:
        s.OwnKStallStanding = 1;
        return;
    case 57:
        t.First.State = r.Byte();
        // Only state 2 restarts the clock; other states leave Start as it was.
        if (t.First.State == 2) t.First.Start = now;
        return;
    case 58:
        t.Second.State = 1;
        return;
    default:
        // K numbers lie 20 above the B numbers, so 46 is handled as 26. Sub-codes outside both
        // ranges are ignored.
        if (sub >= 41 && sub <= 52) StallMessage(StallVariant::K, static_cast<uint8_t>(sub - 20), r);
        return;
    }
}

}  // namespace qc
