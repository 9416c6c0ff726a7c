#include "handlers/feature_message_handlers.h"

#include "core/client_context.h"
#include "base/not_built.h"
#include "handlers/contest_handlers.h"
#include "net/msg_registry.h"

namespace qc {

void RegisterFeatureMessageHandlers(MessageRegistry& m) {
    // 175: the prison messages; 3 (the jailbreak answer) is built (prison_handlers.cpp).
    // Split codes whose sub-codes are these handlers' until a subsystem registers its
    // part. 184/32..42 are the table-game lobby's (registered with the sects' windows).
    m.DeclareSplit(184, "HandleRecordAndTableGameMessage");
    // 187 and 188's land, house and service sub-codes are the housing's; 188/82-90 (the
    // fortress battle) the sea's.
    m.DeclareSplit(187, "HandleHouseMessage");
    // 188/93 (points offered in a safe trade) and the stalls' parts of 189 (21-33, 41-60)
    // are the economy's; 188/61 (the roadside encounters) opens the transport's talk;
    // 188/54-60, 62-66 and 96 (practice, owls, servants, states) are the life skills'.
    m.DeclareSplit(188, "HandleLandAndServiceMessage");
    // 189's life-skill, service and small event sub-codes are the life skills' table
    // (features/skills/life_messages.cpp); the stalls' parts are the economy's.
    m.DeclareSplit(189, "HandleExchangeAndQuizMessage");
    // 194 (the sea headquarters' layout) is the sea's, by its sub-codes.
    // Parts of code 151 by its first payload byte (each handler gets the whole payload,
    // that byte included); 1 to 10 is the stage controller's, 0 and 51 to 255 are
    // ignored; 11 to 30 (colour-ball cards) are colour_ball_handlers.cpp's.
    // 31 to 50 are the number lottery's (registered with its windows).

    // The sub-codes that the stage controller's first-level handlers pass on; the other
    // sub-codes of these codes are registered with the stage controller's handlers.
    // Code 169: all but 1 and 2, with the sub-code (the contest handler removes it); 46
    // (the tournament's story scenes) is the talk window's; 47 and 51-54 (holy beasts and
    // the battle discount flags) are the life skills'; the battle registers the sub-codes
    // of its fighters and grid.
    for (int first = 0; first < 256;) {
        auto own = [](int s) { return s != 1 && s != 2 && s != 46 && s != 47 && (s < 51 || s > 54) &&
                              !IsContestSubCodeOfBattle(static_cast<uint8_t>(s)); };
        if (!own(first)) {
            ++first;
            continue;
        }
        int last = first;
        while (last < 255 && own(last + 1)) ++last;
        m.Register(169, static_cast<uint8_t>(first), static_cast<uint8_t>(last), "HandleContestMessage",
                   HandleContestMessage);
        first = last + 1;
    }
    // Code 172: all but 1 (the player inspection), the whole payload; 51 (the coins offered
    // in a safe trade) is the economy's, 52 (featured goods) the mall's.
    m.DeclareSplit(172, "Tqo_StageCtrl.HandleHorseMessage");
    // Code 173 sub-codes 11-17 (organisation merging and the rank list) are
    // org_merge_handlers.cpp's.
    // Code 185: 12..30 (master and apprentice) are master_handlers.cpp's, 31..33 and 48
    // (remembered places) place_memory_handlers.cpp's, 34..40 (the safe-deposit box)
    // safe_box_handlers.cpp's.
    // Code 190: the inlay result is stage_notice_handlers.cpp's (the lifelong NPC sect the
    // personal answers', the end of timed buffs the skills module's).
}

}  // namespace qc
