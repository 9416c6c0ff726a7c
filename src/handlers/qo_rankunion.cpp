#include "handlers/qo_rankunion.h"

#include <cstdint>

#include "base/byte_io.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/statue_title_link.h"
#include "world/npc_lookups.h"
#include "world/npcs.h"
#include "world/sect_gang_tables.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct HandlersQoRankunionInstances {
    Tqo_RankUnion* RankUnion = nullptr;
};

Tqo_RankUnion*& RankUnion() { return Instance<HandlersQoRankunionInstances>().RankUnion; }

namespace {

// The ranking statues draw the record's organisation and holder.
class RankUnionStatueRanking final : public StatueRankingLink {
public:
    StatueRanking Ranking() override {
        const Tqo_RankUnion* record = RankUnion();
        if (record == nullptr) return {};
        return {record->OrganisationName, record->Name, record->RankValue};
    }
};

struct HandlersRankStatueInstances {
    RankUnionStatueRanking Ranking;
};

}  // namespace

void InstallRankStatueLink() { StatueRankingRecord().Set(&Instance<HandlersRankStatueInstances>().Ranking); }

void Tqo_RankUnion::ReadFromMessage(const ByteString& payload) {
    ByteReader r(payload, ByteReader::Mode::Lenient);
    OrgId = r.Int32();
    if (OrgId <= 0) {
        RankValue = 0;
        Kind = 0;
        Name.clear();
        OrganisationName.clear();
    } else {
        RankValue = r.Int32();
        Kind = r.Byte();
        Name = CutGbk(r.WordString(), 16);
        const Tqo_Organization* org = OrgManager() && OrgId <= INT16_MAX
                                          ? OrgManager()->Find(static_cast<int16_t>(OrgId))
                                          : nullptr;
        OrganisationName = RankValue != 0 && org ? org->Name : ByteString();
    }
    // The title statue follows the kind (the NPC table's rule), remembering its figure.
    int32_t remembered = StatueFigure;
    if (NpcManager() != nullptr) UpdateRankStatue(*NpcManager(), Kind, remembered);
    else remembered = Kind == 1 ? 41387 : Kind == 2 ? 41390 : 0;
    StatueFigure = static_cast<uint16_t>(remembered);
}

}  // namespace qc
