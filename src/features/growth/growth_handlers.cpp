#include "features/growth/growth_handlers.h"

#include "base/not_built.h"
#include "features/growth/item_effect_handler.h"
#include "features/growth/list_builder.h"
#include "features/growth/notice_table.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"

namespace qc {
namespace {

// Code 173 sub-code 16: while the scene controller waits for a rank list of its own (to
// choose a member to expel), the list builder's kind 14 takes the payload after the
// sub-code and the flag is cleared; otherwise it is the organisation rank list.
void RouteOrganisationRankList(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (SceneCtrl() && SceneCtrl()->RankListPending) {
        SceneCtrl()->RankListPending = false;
        BuildListPopup(14, r.Rest());
        return;
    }
    LogNotBuilt("handlers", "ShowOrganisationRankList");
}

}  // namespace

void RegisterGrowthHandlers(MessageRegistry& m) {
    // The notice table is filled once at start-up, before the first message arrives.
    InitNoticeTable();
    m.Register(93, "HandleItemEffectMessage",
               static_cast<void (*)(ClientContext&, PayloadReader&)>(HandleItemEffectMessage));
    m.Register(173, 16, 16, "Tqo_StageCtrl.ShowOrganisationRankList", RouteOrganisationRankList);
}

}  // namespace qc
