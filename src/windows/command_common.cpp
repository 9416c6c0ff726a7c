#include "windows/command_common.h"

#include "core/client_context.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "windows/command_party.h"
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
}  // namespace

void RegisterArmedPickCursorActions(CursorActions& actions) {
    static ArmedPickAction armed;
    actions.Register(6, armed);
    actions.Register(7, armed);
    actions.Register(45, armed);
}

}  // namespace qc
