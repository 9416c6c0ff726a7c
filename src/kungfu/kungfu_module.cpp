#include "kungfu/kungfu_module.h"

#include "kungfu/kungfu_cursor_actions.h"
#include "kungfu/study_handlers.h"
#include "kungfu/vy_kfmanager.h"
#include "ui/cursor_actions.h"
#include "world/man_move_animation.h"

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

}  // namespace

void KungfuModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStudyHandlers(messages);
}

void KungfuModule::Install(ClientContext&) {
    RegisterKungfuCursorActions(CursorActionTable());
    static CatalogueMoveAnimations moveAnimations;
    MoveAnimationSlot().Set(&moveAnimations);
}

}  // namespace qc
