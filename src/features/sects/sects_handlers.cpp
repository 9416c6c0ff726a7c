#include "features/sects/sects_handlers.h"

#include "features/sects/mav_casino.h"
#include "features/sects/mav_letcashgift.h"

#include "core/client_context.h"
#include "base/errors.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_myfactionmember.h"
#include "net/msg_registry.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

// 191/7: the sect status; in merge mode the command window judges the merge.
void HandleSectStatus(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const ByteString rest = r.Rest();
    if (MyFactionForm() && MyFactionForm()->MergeMode) {
        SectStatusBlock s;
        if (!ReadSectStatus(rest, s)) throw RangeError("short sect status block");
        MyFactionForm()->StatusCopy = rest.substr(0, SectStatusBlock::kSize);
        if (s.mergeState == 0) {
            c.MessageLog().AddNote("无并派状态", 0);
            return;
        }
        if (MergeVotesReachHalf(s.mergeVotes, s.members)) {
            // The merge request is 158/61 without fields, the bytes of that builder.
            if (MsgSender()) SendCommandRightAck(*MsgSender());
            c.MessageLog().AddNote("并派审核中...", 0);
        } else {
            c.MessageLog().AddNote("同意票未达半数 无法并派", 0);
        }
        MyFactionForm()->Close();
        return;
    }
    OpenSectStatusWindow(rest);
}

// 191/36: the own trainee and has-founded flags.
void HandleSectFlags(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t trainee = r.Byte();
    const uint8_t founded = r.Byte();
    if (FactionManager() == nullptr) return;
    FactionManager()->Trainee = trainee;
    FactionManager()->HasFounded = founded;
}

}  // namespace

void RegisterSectsHandlers(MessageRegistry& m) {
    m.Register(191, 7, 7, "Tqo_StageCtrl.SectStatusMessage", HandleSectStatus);
    m.Register(191, 36, 36, "Tqo_StageCtrl.SectFlags", HandleSectFlags, RecordShape{3});
    // The table lobby: what each sub-code reads before it acts, the sub-code byte counted
    // (none: what there is, or the lobby reads it).
    struct Row {
        uint8_t first, last;
        RecordShape shape;
    };
    static constexpr Row kLobby[] = {
        {32, 32, {}}, {33, 33, RecordShape{8}}, {34, 34, {}}, {35, 36, RecordShape{2}},
        {37, 37, {}}, {38, 38, RecordShape{7}}, {39, 42, {}},
    };
    for (const Row& row : kLobby)
        m.Register(184, row.first, row.last, "TMav_Casino.HandleMessage",
                   [](ClientContext&, PayloadReader& r) { HandleTableGameMessage(r); }, row.shape);
    // 184/4: a shower of money gifts, the mode byte and the gifts' entries.
    m.Register(184, 4, 4, "TMav_LetCashGift.Start", [](ClientContext&, PayloadReader& r) {
        r.Byte();  // the sub-code
        const uint8_t mode = r.Byte();
        StartCashGifts(mode, r.Rest());
    }, RecordShape{2});
}

}  // namespace qc
