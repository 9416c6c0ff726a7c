#include "kungfu/kungfu_module.h"

#include <cmath>
#include <limits>

#include "kungfu/kungfu_cursor_actions.h"
#include "kungfu/study_handlers.h"
#include "kungfu/vy_kfmanager.h"
#include "ui/cursor_actions.h"
#include "world/man_move_animation.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

// The move animations that items and the server start on characters of the map.
class CatalogueMoveAnimations final : public MoveAnimationLinks {
public:
    void DrawMoveAnimation(int32_t moveId, int32_t owner, int32_t x, int32_t y, Tqo_PlainPic& target) override {
        TVy_KFManager* kf = KFManager();
        if (kf == nullptr) return;
        // The map's moves play at full speed, one frame step of 10.
        kf->SpeedFactor = 10;
        kf->FrameStep = 10;
        int32_t code = 0;
        const int32_t slot = kf->StartMoveAnimation(moveId, code, owner, 0);
        kf->StepMoveAnimationOn(target, x, y, slot);
    }
};

// The kind value of a light-body art, for its flight range: the real at byte 28 of the
// art's attribute record, to the nearest integer. An art without a record (or the
// catalogue without its table) has no kind, which gives no range.
class CatalogueFlightArtKinds final : public FlightArtKinds {
public:
    int32_t ArtKind(int32_t artId) override {
        const TVy_KFManager* kf = KFManager();
        const KFAtrRecord* a = kf != nullptr ? kf->AttributeAt(kf->FindArtIndex(artId)) : nullptr;
        if (a == nullptr) return -1;
        const double kind = std::nearbyint(static_cast<double>(a->A));
        if (!(kind >= std::numeric_limits<int32_t>::min() && kind <= std::numeric_limits<int32_t>::max())) return -1;
        return static_cast<int32_t>(kind);
    }
};

}  // namespace

void KungfuModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStudyHandlers(messages);
}

void KungfuModule::Install(ClientContext&) {
    RegisterKungfuCursorActions(CursorActionTable());
    static CatalogueMoveAnimations moveAnimations;
    MoveAnimationSlot().Set(&moveAnimations);
    static CatalogueFlightArtKinds flightKinds;
    FlightArtKindSource() = &flightKinds;
}

}  // namespace qc
