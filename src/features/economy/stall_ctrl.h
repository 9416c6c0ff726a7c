// The portable stall's shared model: the goods on the own stall (50 places of at most 1000
// pieces each), the pending price lists of the two stall variants, the five hawking lines,
// the b variant's commerce level and the k variant's takings and terms; and the stall
// messages of server code 189 (b sub-codes 21-33, k sub-codes 41-60) that keep them in
// step with the server.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
using PayloadReader = ByteReader;
class ClientContext;

// The 15-byte stall goods record.
struct TStallGoods {
    int16_t ItemId = 0;  // 0 = no goods
    int16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint16_t Count = 0;  // at most 1000
    int16_t PriceItemId = 0;
    uint16_t PriceItemCount = 0;
    int32_t Money = 0;
    bool HasPrice() const { return PriceItemId != 0 || PriceItemCount != 0 || Money != 0; }
};

// 15 bytes little-endian in field order, and back (ReadError when fewer than 15 remain).
ByteString PackStallGoods(const TStallGoods& g);
TStallGoods ReadStallGoods(PayloadReader& r);

struct TPendingStallPrice {
    int16_t ItemId = 0;
    int16_t Variant = 0;
    int16_t PriceItemId = 0;
    uint16_t PriceItemCount = 0;
    int32_t Money = 0;
};

// The pending price changes of one variant: each goods' changes queue up in the order they
// were sent and each answer takes the oldest.
class TPendingStallPrices {
public:
    void Add(const TPendingStallPrice& p) { entries_.push_back(p); }
    int32_t Find(int16_t itemId, int16_t variant) const;
    void Drop(int16_t itemId, int16_t variant);
    const TPendingStallPrice* First(int16_t itemId, int16_t variant) const;
    size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<TPendingStallPrice> entries_;
};

enum class StallVariant : uint8_t { B, K };

struct TStallState {
    static constexpr int kPlaces = 50;
    static constexpr uint16_t kMaxCount = 1000;
    std::array<TStallGoods, kPlaces> Goods{};
    TPendingStallPrices PendingB, PendingK;
    std::array<ByteString, 5> HawkLines;  // lines 1..5 at [0..4], at most 20 bytes
    int32_t HawkLineCount = 0;
    // k variant.
    // (Its two term timers are the control bar's, StallTimersOfControlBar.)
    int32_t Takings = 0;
    uint8_t OwnKStallStanding = 0;

    int32_t IndexOfGoods(int16_t itemId, int16_t variant) const;
    int32_t CountGoods() const;
    int32_t CountPricedGoods() const;
    // The notes that a goods list of thousands of records would repeat for each one: made
    // once per list (a list takes a `NotesOnce` of its own).
    struct NotesOnce {
        bool countFull = false;
        bool kindsFull = false;
    };
    void AddGoods(const TStallGoods& record, NotesOnce* once = nullptr);
    void RemoveGoods(int16_t itemId, int16_t variant, bool giveBack, uint16_t count);
    void SetGoodsPrice(const TStallGoods& record);
    void ApplyPendingPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending);
    TPendingStallPrices& Pending(StallVariant v) { return v == StallVariant::B ? PendingB : PendingK; }
    // Seconds of the first term left at `now` (the term itself while frozen).
    static int32_t FirstTermLeft(uint32_t now);
};

TStallState& StallState();

// The priced kinds of goods a b stall may hold at a commerce level (1-9: 1 ... 90-100: 10).
int32_t StallPriceKindLimit(int32_t level);
// Days of a term message as whole seconds; false for a value that is not finite or does
// not fit (the term is then left as it was).
bool StallTermSeconds(double days, int32_t& seconds);

// Code 189, b sub-codes 21-33 and k sub-codes 41-60 (the reader starts at the sub-code).
void HandleStallMessageB(ClientContext& context, PayloadReader& r);
void HandleStallMessageK(ClientContext& context, PayloadReader& r);

}  // namespace qc
