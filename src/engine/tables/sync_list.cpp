#include "engine/tables/sync_list.h"

#include <algorithm>

#include "base/net_message.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTablesSyncListInstances {
    std::vector<PrizeRd> PrizeList;
    std::vector<TLix_Bracket> Catalogue;
    std::vector<TLix_Bulletin> BulletinList;
    TRole_SyncInfo OwnSyncInfo;
};

std::vector<PrizeRd>& PrizeList() { return Instance<EngineTablesSyncListInstances>().PrizeList; }
std::vector<TLix_Bracket>& Catalogue() { return Instance<EngineTablesSyncListInstances>().Catalogue; }
std::vector<TLix_Bulletin>& BulletinList() { return Instance<EngineTablesSyncListInstances>().BulletinList; }
TRole_SyncInfo& OwnSyncInfo() { return Instance<EngineTablesSyncListInstances>().OwnSyncInfo; }

int32_t PrizeListCount() { return static_cast<int32_t>(PrizeList().size()); }

namespace {

// Bytes left in the reader's payload.
std::size_t Remaining(const TNetCommon_Read& r) {
    const std::size_t used = static_cast<std::size_t>(r.Position() - 1);
    return r.Buffer().size() > used ? r.Buffer().size() - used : 0;
}

// A count bounded by the elements that the rest of the payload can hold, each at least
// `minBytes` long. Elements the message does not carry at all are never made; a message
// that merely ends early still gives zero entries for the elements it announced and
// could have held.
std::size_t Bounded(std::size_t count, const TNetCommon_Read& r, std::size_t minBytes) {
    return std::min(count, Remaining(r) / minBytes);
}

ByteString Cut(ByteString s) {
    if (s.size() > TRole_SyncInfo::kNameMax) s.resize(TRole_SyncInfo::kNameMax);
    return s;
}

void BuildRequest(uint8_t which, ByteString& message) {
    TNetCommon_Write& w = *NetWriter();
    w.Clear();
    w.WriteChar(193);
    w.WriteByte(6);
    w.WriteByte(which);
    message = w.GetBuffer();
}

}  // namespace

void TRole_SyncInfo::ReadPrizeList(const ByteString& payload) {
    if (payload.empty()) return;
    TNetCommon_Read& r = *NetReader();
    r.SetBuffer(payload, 1);
    // At most 65,535 small records: the design's zero-filled records for a short message
    // are kept.
    std::vector<PrizeRd> list(r.ReadWord());
    for (PrizeRd& p : list) {
        p.PrizeItemId = r.ReadWord();
        p.PrizePoints = r.ReadWord();
    }
    PrizeList() = std::move(list);
    PrizeListReady = 1;
}

void TRole_SyncInfo::ReadCatalogue(const ByteString& payload) {
    if (payload.empty()) return;
    TNetCommon_Read& r = *NetReader();
    r.SetBuffer(payload, 1);
    // Every count is bounded by what the rest of the payload can hold (a bracket or a
    // series needs at least a 2-byte name length and a 2-byte count, goods 4 bytes), so a
    // short message makes no zero-filled records and a hostile count no huge allocation.
    // The mall keeps counts in bytes: at most 255 series per bracket and 255 goods per
    // series are kept; the ones beyond are read past, so the records after them stay in
    // step with the message.
    constexpr std::size_t kKept = 255;
    std::vector<TLix_Bracket> tabs;
    const std::size_t tabCount = r.ReadByte();
    for (std::size_t t = 0; t < tabCount && Remaining(r) >= 4; ++t) {
        TLix_Bracket tab;
        tab.BracketName = Cut(r.ReadString());
        const std::size_t seriesCount = r.ReadWord();
        for (std::size_t s = 0; s < seriesCount && Remaining(r) >= 4; ++s) {
            TLix_Series series;
            series.SeriesName = Cut(r.ReadString());
            const std::size_t goodsCount = Bounded(r.ReadWord(), r, 4);
            series.GoodsList.resize(std::min(goodsCount, kKept));
            for (std::size_t g = 0; g < goodsCount; ++g) {
                TLix_Goods goods;
                goods.GoodsItemId = r.ReadWord();
                goods.GoodsPrice = r.ReadWord();
                if (g < kKept) series.GoodsList[g] = goods;
            }
            if (tab.SeriesList.size() < kKept) tab.SeriesList.push_back(std::move(series));
        }
        tabs.push_back(std::move(tab));
    }
    Catalogue() = std::move(tabs);
    CatalogueReady = 1;
}

void TRole_SyncInfo::BuildPrizeListRequest(ByteString& message) { BuildRequest(1, message); }
void TRole_SyncInfo::BuildCatalogueRequest(ByteString& message) { BuildRequest(2, message); }

}  // namespace qc
