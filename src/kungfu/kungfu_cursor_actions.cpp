#include "kungfu/kungfu_cursor_actions.h"

#include <cstdint>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/services/windows_service.h"
#include "net/out_code_152.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "ui/cursor_actions.h"

namespace qc {
namespace {

// A skill command's action: when its time is up the server is told (148, no value).
class SkillCommandAction final : public CursorAction {
public:
    explicit SkillCommandAction(uint8_t subCode) : subCode_(subCode) {}
    void Finish(Tqo_Cursor&) override {
        Required(MsgSender());
        SendCommonRequest(*MsgSender(), subCode_, 0, {}, 0);
    }

private:
    uint8_t subCode_;
};

// The end of the joint practice's busy cursor (78): the server is told the command
// panel's pending value, the partner whose invitation started it (148/3), which is then
// cleared.
class JointPracticeEndAction final : public CursorAction {
public:
    void Finish(Tqo_Cursor&) override {
        Required(MsgSender());
        WindowsService& windows = Context().Windows();
        SendCommonRequest(*MsgSender(), 3, windows.TalkTarget(), {}, 0);
        windows.SetTalkTarget(0);
    }
};

// The end of a practice session: the server is told without payload (152/6).
class PracticeEndAction final : public CursorAction {
public:
    void Finish(Tqo_Cursor&) override {
        Required(MsgSender());
        SendMiscRequest(*MsgSender(), 6, {});
    }
};

}  // namespace

void RegisterKungfuCursorActions(CursorActions& actions) {
    static SkillCommandAction seal{11}, action41{22}, action60{7}, action66{5};
    static PracticeEndAction practice;
    static JointPracticeEndAction jointPractice;
    actions.Register(78, jointPractice);
    actions.Register(40, seal);
    actions.Register(41, action41);
    actions.Register(60, action60);
    actions.Register(66, action66);
    for (int32_t c : {47, 65, 67}) actions.Register(c, practice);
}

}  // namespace qc
