/*
 * Counts three kinds of conversion item in the player's bag and, if there is one, asks before
 * sending the conversion request. The answer runs as a static function and touches the instance
 * only if one still exists.
 */
#include "features/sea/clr_learnpt.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSeaClrLearnptInstances {
    TClrLearnPt* Instance = nullptr;
};

TClrLearnPt*& ClrLearnPt() { return Instance<FeaturesSeaClrLearnptInstances>().Instance; }

void OpenClrLearnPt() {
    if (ClrLearnPt() != nullptr) return;
    ClrLearnPt() = new TClrLearnPt();
    ClrLearnPt()->Check();
}

void CloseClrLearnPt() {
    delete ClrLearnPt();
    ClrLearnPt() = nullptr;
}

void TClrLearnPt::Check() {
    if (OwnRole() != nullptr) {
        const TRoleBag& bag = OwnRole()->Bag(3);
        // Length is bounded by kPlaces so that the loop cannot run past the array.
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const uint16_t id = bag.Places[size_t(i)].Id();
            // The counts are added to without a reset, which relies on OpenClrLearnPt running
            // Check once on a new instance.
            Count58182 += id == 58182 ? 1 : 0;
            Count58265 += id == 58265 ? 1 : 0;
            Count63524 += id == 63524 ? 1 : 0;
        }
    }
    if (Count58182 > 0 || Count58265 > 0 || Count63524 > 0) {
        Context().Questions().AskOkCancel(0, "确定要转换?", [](bool ok, int32_t) { Answered(ok); });
        return;
    }
    Context().MessageLog().AddNote("未持有该道具", 0);
}

void TClrLearnPt::Answered(bool ok) {
    if (!ok) return Context().MessageLog().AddNote("取消转换", 0);
    if (MsgSender() != nullptr) SendConvertRequest(*MsgSender(), 1, {});
    Context().MessageLog().AddNote("开始转换", 0);
    if (ClrLearnPt() != nullptr) ClrLearnPt()->Started = true;
}

}  // namespace qc
