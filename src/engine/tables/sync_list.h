// Lists the server sends the own character on request and that stay in memory once they
// have arrived: the practice-point prize list and the item-mall catalogue. The counts in
// these messages are bounded by the bytes actually present, so a hostile message cannot
// make the client allocate more than its own size allows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct PrizeRd {
    uint16_t PrizeItemId = 0;
    uint16_t PrizePoints = 0;
};

// One goods record (17 bytes in the mall's layout): item, price and 13 bytes that the
// item mall fills (the first of them marks goods with a purchase limit).
struct TLix_Goods {
    uint16_t GoodsItemId = 0;
    uint16_t GoodsPrice = 0;
    std::array<uint8_t, 13> Extra{};
};

struct TLix_Series {
    ByteString SeriesName;  // at most 30 bytes
    std::vector<TLix_Goods> GoodsList;
};

struct TLix_Bracket {
    ByteString BracketName;  // at most 30 bytes
    std::vector<TLix_Series> SeriesList;
};

// A bulletin of the item mall: a 61-byte text part and its 40-byte entries.
struct TLix_Bulletin {
    std::array<uint8_t, 61> Text{};
    std::vector<std::array<uint8_t, 40>> Entries;
};

std::vector<PrizeRd>& PrizeList();
std::vector<TLix_Bracket>& Catalogue();
std::vector<TLix_Bulletin>& BulletinList();

int32_t PrizeListCount();

class TRole_SyncInfo {
public:
    static constexpr std::size_t kNameMax = 30;

    uint8_t PrizeListReady = 0;
    uint8_t CatalogueReady = 0;

    void ResetMarks() {
        PrizeListReady = 0;
        CatalogueReady = 0;
    }
    // Replace the list from the payload (after the code and sub-codes) and set the mark;
    // an empty payload changes nothing.
    void ReadPrizeList(const ByteString& payload);
    void ReadCatalogue(const ByteString& payload);
    // The three-byte requests 193/6/1 and 193/6/2.
    static void BuildPrizeListRequest(ByteString& message);
    static void BuildCatalogueRequest(ByteString& message);
};

// The own character's object: the own character clears its marks when it is created, and
// the marks then say which lists have arrived for it (the command panel asks for a list
// only while its mark is clear).
TRole_SyncInfo& OwnSyncInfo();

}  // namespace qc
