#include "windows/command_common.h"

#include "core/client_context.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "windows/command_party.h"
#include "windows/qo_itemform.h"
#include "world/qo_manmanager.h"

namespace qc {

int32_t CurrentSceneNumber() { return SceneCtrl() != nullptr ? SceneCtrl()->CurrentMapId : 0; }

Tqo_Man* CommandOwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }

void CommandNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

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

// The practice cursor (45): when its time is up the open practice window, not yet done,
// is pressed for the player.
class PracticeCursorAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor&) override { return false; }
    void Finish(Tqo_Cursor&) override { Context().SmallGames().PressPracticeWindow(); }
};

// The end of a timed action on the arrow (0): the open practice window is pressed for the
// player; on the training cursor (15): the inventory goes out of the way.
class TimedEndAction final : public CursorAction {
public:
    explicit TimedEndAction(int32_t cursor) : cursor_(cursor) {}
    void Finish(Tqo_Cursor& cursor) override {
        if (cursor_ == 15) {
            if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
        } else if (cursor.CursorKind == 0) {
            Context().SmallGames().PressPracticeWindow();
        }
    }

private:
    int32_t cursor_;
};
}  // namespace

void RegisterArmedPickCursorActions(CursorActions& actions) {
    static ArmedPickAction armed;
    actions.Register(6, armed);
    actions.Register(7, armed);
    static PracticeCursorAction practice;
    actions.Register(45, practice);
    static TimedEndAction arrow(0), training(15);
    actions.Register(0, arrow);
    actions.Register(15, training);
}

}  // namespace qc
