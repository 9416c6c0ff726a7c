// The user-interface core: created once, in its order (the framework's cursor and menu
// handler, then the composition root's core windows), with the game-master prompts on
// first use.
#include <gtest/gtest.h>

#include <type_traits>

#include "base/globals.h"
#include "features/pets/zv_textinputform.h"
#include "games/lix_selectform.h"
#include "root/services_root.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/list_confession.h"
#include "windows/mav_form.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

// The object as a registered window, or null while its class is no window element yet.
template <typename T>
Tqo_GrBasic* AsWindow(T* p) {
    if constexpr (std::is_base_of_v<Tqo_GrBasic, T>) return p;
    return nullptr;
}

// The menu handler's window list, bottom first.
std::vector<Tqo_GrBasic*> ListedWindows() {
    std::vector<Tqo_GrBasic*> out;
    for (int32_t i = 0; i < MenuHandler()->Windows.Count(); ++i)
        out.push_back(static_cast<Tqo_GrBasic*>(MenuHandler()->Windows.Items(i)));
    return out;
}

class UiCoreTest : public ::testing::Test {
protected:
    ~UiCoreTest() override { FreeUiCore(FreeCoreWindows); }

    ScopedGlobal<Tqo_Cursor*> c_{GameCursor(), nullptr};
    ScopedGlobal<Tqo_MessageForm*> m_{MessageForm(), nullptr};
    ScopedGlobal<Tqo_MenuHandler*> h_{MenuHandler(), nullptr};
    ScopedGlobal<Tqo_TextInputForm*> t_{TextInputForm(), nullptr};
    ScopedGlobal<Tqo_OKCancelForm*> q_{OKCancelForm(), nullptr};
    ScopedGlobal<TMav_Form*> l_{Mav_Form(), nullptr};
    ScopedGlobal<TMav_OKCancelForm*> cq_{Mav_OKCancelForm(), nullptr};
    ScopedGlobal<Tzv_TextInputForm*> z_{Zv_TextInputForm(), nullptr};
    ScopedGlobal<TLix_SelectForm*> s_{Lix_SelectForm(), nullptr};
    ScopedGlobal<std::array<Tqo_TextInputForm*, 3>> g_{GmPrompts(), {}};
};

TEST_F(UiCoreTest, CreatesEverythingOnceInItsOrder) {
    ASSERT_TRUE(CreateUiCore({}, CreateCoreWindows));
    ASSERT_NE(GameCursor(), nullptr);
    ASSERT_NE(MenuHandler(), nullptr);
    // Bottom to top: message box, text prompt, question, the list pop-up's note pop-up,
    // the list pop-up, countdown question, name prompt, selection window (objects whose
    // class is no window yet are not in the list).
    std::vector<Tqo_GrBasic*> expected;
    for (Tqo_GrBasic* w : {AsWindow(MessageForm()), AsWindow(TextInputForm()), AsWindow(OKCancelForm()),
                           static_cast<Tqo_GrBasic*>(Mav_Form()->NotePopup), AsWindow(Mav_Form()),
                           AsWindow(Mav_OKCancelForm()), AsWindow(Zv_TextInputForm()), AsWindow(Lix_SelectForm())})
        if (w != nullptr) expected.push_back(w);
    EXPECT_EQ(ListedWindows(), expected);
    for (Tqo_GrBasic* w : ListedWindows()) EXPECT_FALSE(w->Visible);
    EXPECT_EQ(GmPrompts()[0], nullptr);  // no game-master prompt before it is used

    Tqo_MenuHandler* const handler = MenuHandler();
    Tqo_Cursor* const cursor = GameCursor();
    EXPECT_FALSE(CreateUiCore({}, CreateCoreWindows));  // a second surface initialisation
    EXPECT_EQ(MenuHandler(), handler);
    EXPECT_EQ(GameCursor(), cursor);
    EXPECT_EQ(ListedWindows(), expected);
}

TEST_F(UiCoreTest, GameMasterPromptsAreCreatedTogetherOnFirstUse) {
    ASSERT_TRUE(CreateUiCore({}, CreateCoreWindows));
    EXPECT_EQ(GmPrompt(3), nullptr);
    Tqo_TextInputForm* second = GmPrompt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(GmPrompts()[0], nullptr);
    EXPECT_NE(GmPrompts()[2], nullptr);
    EXPECT_EQ(GmPrompt(1), second);  // not created again
    FreeUiCore(FreeCoreWindows);
    EXPECT_EQ(GmPrompts()[1], nullptr);
    EXPECT_EQ(MenuHandler(), nullptr);
    EXPECT_EQ(GameCursor(), nullptr);
    EXPECT_FALSE(UiCoreCreated());
}

}  // namespace
}  // namespace qc::test
