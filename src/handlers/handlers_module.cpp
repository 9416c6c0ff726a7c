/*
 * Joins the feature handlers to the client: RegisterMessages passes one shared registry through
 * every handler group, and Install sets up the links that are not messages.
 */
#include "handlers/handlers_module.h"

#include "handlers/colour_ball_handlers.h"
#include "handlers/feature_message_handlers.h"
#include "handlers/horse_handlers.h"
#include "handlers/master_handlers.h"
#include "handlers/record_handlers.h"
#include "handlers/table_quiz_handlers.h"
#include "handlers/notice_board_handlers.h"
#include "handlers/org_merge_handlers.h"
#include "handlers/personal_handlers.h"
#include "handlers/poison_expel_handlers.h"
#include "handlers/practice_rest_handlers.h"
#include "handlers/place_memory_handlers.h"
#include "handlers/prison_handlers.h"
#include "handlers/qo_rankunion.h"
#include "handlers/safe_box_handlers.h"
#include "handlers/service_line_handlers.h"
#include "handlers/stage_notice_handlers.h"
#include "handlers/npc_map_handlers.h"
#include "handlers/training_handlers.h"
#include "handlers/status_handlers.h"

namespace qc {

// A new handler group takes effect only once it is called here. The feature group comes first and
// declares codes 172, 184, 187, 188 and 189 as split; later groups fill in sub-codes, as the horse
// group does for 172, leaving out 1, 51 and 52.
void HandlersModule::RegisterMessages(MessageRegistry& messages) {
    RegisterFeatureMessageHandlers(messages);
    RegisterTrainingHandlers(messages);
    RegisterNoticeBoardHandlers(messages);
    RegisterNpcMapHandlers(messages);
    RegisterStatusHandlers(messages);
    RegisterPoisonExpelHandlers(messages);
    RegisterPracticeRestHandlers(messages);
    RegisterPersonalHandlers(messages);
    RegisterPrisonHandlers(messages);
    RegisterMasterHandlers(messages);
    RegisterRecordHandlers(messages);
    RegisterTableQuizHandlers(messages);
    // Besides its messages this call also sets the shark record link.
    RegisterHorseHandlers(messages);
    RegisterServiceLineHandlers(messages);
    RegisterSafeBoxHandlers(messages);
    RegisterPlaceMemoryHandlers(messages);
    RegisterColourBallHandlers(messages);
    RegisterOrgMergeHandlers(messages);
    RegisterStageNoticeHandlers(messages);
}

// The context is unnamed because neither link needs it.
void HandlersModule::Install(ClientContext&) {
    InstallMasterCommandLinks();
    InstallRankStatueLink();
}

}  // namespace qc
