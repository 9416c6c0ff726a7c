#include "windows/command_common.h"

#include "core/client_context.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "windows/command_panel_fields.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "windows/command_party.h"
#include "windows/qo_itemform.h"
#include "world/qo_manmanager.h"

namespace qc {

int32_t CurrentSceneNumber() { return SceneCtrl() != nullptr ? SceneCtrl()->CurrentMapId : 0; }

Tqo_Man* CommandOwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }

void CommandNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

void SendCommandMessage(uint8_t code, const ByteString& payload) {
    if (MsgSender() != nullptr) MsgSender()->SendWithCode(code, payload);
}

void ArmCommandPick(int32_t cursor, Tqo_Cursor::PickCallback pick) {
    if (GameCursor() == nullptr) return;
    GameCursor()->SetCursor(cursor);
    GameCursor()->BeginPick(std::move(pick));
}

Tqo_Man* CharacterUnderMouse() {
    if (MenuHandler() == nullptr) return nullptr;
    return CharacterAt(MenuHandler()->MouseX, MenuHandler()->MouseY);
}

namespace {
class ArmedPickAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor&) override { return false; }
};

// The character pick (6): cancelling it brings back the boarding-invitation window that
// the pick hid, when that window is open.
class CharacterPickAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor&) override { return false; }
    void PickCancel(Tqo_Cursor&) override { Context().Sea().ShowBoardingInvitation(); }
};

// The end of a timed action on the arrow (0) and on the drilling cursor (45): the open
// practice window is pressed for the player (on the arrow only for cursor kind 0); on the
// training cursor (15): the inventory goes out of the way; on the joint practice cursor
// (78): the server is told with the panel's pending value, which is then cleared.
class TimedEndAction final : public CursorAction {
public:
    explicit TimedEndAction(int32_t cursor) : cursor_(cursor) {}
    bool Pick(Tqo_Cursor&) override { return false; }
    void Finish(Tqo_Cursor& cursor) override {
        switch (cursor_) {
            case 15:
                if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
                break;
            case 45: Context().SmallGames().PressPracticeWindow(); break;
            case 78:
                if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 3, CommandPanel().TalkTarget, {}, 0);
                CommandPanel().TalkTarget = 0;
                break;
            default:
                if (cursor.CursorKind == 0) Context().SmallGames().PressPracticeWindow();
                break;
        }
    }

private:
    int32_t cursor_;
};
}  // namespace

void RegisterArmedPickCursorActions(CursorActions& actions) {
    static ArmedPickAction armed;
    static CharacterPickAction characterPick;
    actions.Register(6, characterPick);
    actions.Register(7, armed);
    static TimedEndAction arrow(0), training(15), drilling(45), jointPractice(78);
    actions.Register(0, arrow);
    actions.Register(15, training);
    actions.Register(45, drilling);
    actions.Register(78, jointPractice);
}

}  // namespace qc
