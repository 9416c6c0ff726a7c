// The logistics centre as the player works it in the running client: the portable
// logistics item opens its menu, a line pressed with the mouse asks the server, the
// server's answer (188) comes back through the registry, and the list pop-up, the count
// prompt and the question are worked with the mouse and the keys through the menu
// handler. The dialogs' buttons take their hit areas from their pictures, which the
// fixture's data folder holds before the user-interface core is made.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "features/sects/mav_textinputform.h"
#include "features/housing/logistics_handlers.h"
#include "features/skills/zil_viforms.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/menu_picture_root.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/item_feature_windows.h"
#include "windows/item_id_families.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr uint16_t kLogisticsPortableItem = 58519;
constexpr int32_t kLogisticsOwnId = 9;

class LogisticsWires : public ::testing::Test {
protected:
    LogisticsWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        // The dialogs' OK and Cancel buttons, found by the mouse through their pictures.
        root_.Load({{"yes001", OpaqueButtonFrames(48, 20)},
                    {"yes002", OpaqueButtonFrames(48, 20)},
                    {"ivt005", OpaqueButtonFrames(17, 20)}});
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Logistics() = LogisticsTables{};
    }
    ~LogisticsWires() override {
        if (Mav_Form() != nullptr && Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
        Logistics() = LogisticsTables{};
        ClearTickNow();
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    std::vector<ByteString> Sent() {
        std::vector<ByteString> s = sent_.Normal();
        sent_.Clear();
        return s;
    }
    // One main-loop tick of the windows: 20 ms on, the queues worked off, the hover, then
    // every window drawn.
    void Frame() {
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        MenuHandler()->ProcessQueues();
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
    }
    // A press and release of mouse button `button` at (x, y) once the mouse rests there,
    // a while after the last press, then the frames till a button's pressed look ends.
    void ClickAt(int32_t x, int32_t y, int32_t button = 0) {
        clock_.AdvanceMs(300);
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        Frame();
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
        for (int i = 0; i < 20; ++i) Frame();
    }
    void Click(const Tqo_GrBasic& e) {
        const TPoint p = e.ScreenPos();
        ClickAt(p.X + e.Width / 2, p.Y + e.Height / 2);
    }
    // The player uses the portable logistics item and presses menu line `line` (0-based).
    void PressMenuLine(int32_t line) {
        clock_.AdvanceMs(1001);
        SetTickNow(ElapsedMs());
        ASSERT_TRUE(UseFeatureWindowItem(IdFamilyUse{3, 0, kLogisticsPortableItem, 0, 0, 0}));
        Frame();
        ASSERT_NE(VIExpress(), nullptr);
        ASSERT_TRUE(VIExpress()->Visible);
        const int32_t x = VIExpress()->Left + 81, y = VIExpress()->Top + 100 + 28 * line + 6;
        ASSERT_EQ(VIExpress()->LineAt(x, y), line);
        ClickAt(x, y);
        EXPECT_EQ(VIExpress(), nullptr);
    }
    // A click of mouse button `button` on line `line` (0-based) of the open pop-up.
    void ClickLine(int32_t line, int32_t button) {
        const TMav_Form& f = *Mav_Form();
        for (int32_t y = f.Top; y < f.Top + f.Height; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width; ++x)
                if (f.LineAt(x, y) == line) return ClickAt(x, y, button);
        FAIL() << "no point of line " << line;
    }
    void RightClickLine(int32_t line) { ClickLine(line, 1); }
    static void Type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) MenuHandler()->KeyPress(static_cast<uint8_t>(*c));
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    MenuPictureRoot root_;
    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
};

// The menu's first line asks for the bank's items (158/42); the server's list (188/48)
// opens the pop-up, and a right click on a line asks for the count. The typed count, OK
// and the question's OK store the line's item with the count (158/41: item, word, count)
// when the player holds more than 9,999 in money, and the list is modal again; with 9,999
// the player is told and nothing goes out. The server's success (188/47) lowers the line.
TEST_F(LogisticsWires, ABankItemRightClickedInTheLogisticsListIsStoredWithTheTypedCount) {
    items_.Add(700, 1, "Herb");
    items_.Add(701, 1, "Root");
    const struct {
        uint32_t money;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        const char* lowered;  // line 2 after the server's success, or none
    } cases[] = {
        {10000, {B({158, 41}) + U16(701) + U16(5) + U16(4)}, {"已成功把指定的物品放入物流中心"}, "x 5"},
        {9999, {}, {"金钱不够 交易失败"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        role_.Money = c.money;
        PressMenuLine(0);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 42})});
        Server(188, B({48}) + U16(2) + U16(700) + U16(0) + U16(3) + U16(701) + U16(5) + U16(9));
        Frame();
        ASSERT_NE(Mav_Form(), nullptr);
        TMav_Form& list = *Mav_Form();
        ASSERT_TRUE(list.ListShown());
        EXPECT_EQ(list.Title, ByteString("请选择欲存放物品"));

        RightClickLine(1);
        ASSERT_NE(TextInputForm(), nullptr);
        Tqo_TextInputForm& prompt = *TextInputForm();
        ASSERT_TRUE(prompt.Visible);
        EXPECT_EQ(prompt.Caption, ByteString("您将存入Root  请输入数量 1..9"));
        Type("4");
        Click(*prompt.OkButton);
        ASSERT_NE(OKCancelForm(), nullptr);
        Tqo_OKCancelForm& question = *OKCancelForm();
        ASSERT_TRUE(question.Visible);
        EXPECT_EQ(question.QuestionText, ByteString("Root请问您愿意储存吗"));
        EXPECT_TRUE(Sent().empty());
        Click(*question.OkButton);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_FALSE(question.Visible);
        ASSERT_TRUE(list.ListShown());
        EXPECT_EQ(MenuHandler()->ModalWindow, &list);
        if (c.lowered != nullptr) {
            Notes();
            Server(188, B({47, 1}));
            EXPECT_EQ(list.Lines[1], ByteString("Root") + ByteString(20, ' ') + c.lowered);
        }
        EXPECT_EQ(Notes(), c.notes);
        list.ClosePopup();
        Frame();
    }
}

// The menu's second and third lines ask for the users (158/47) to grant or withdraw; the
// server's user list (188/53) opens the name prompt. A name picked from its look-up list
// with the mouse (granting offers the friends, withdrawing the users granted so far) and
// OK go out with the line's mode (158/43: 1 grant, 2 withdraw, then the name), and the
// server's success (188/49) tells which was done. The own name typed is refused.
TEST_F(LogisticsWires, AUserNamePickedInTheLogisticsNamePromptIsAuthorisedOrWithdrawn) {
    role_.CharacterId = kLogisticsOwnId;
    players_.GetPlayer(players_.IndexOrAdd(kLogisticsOwnId))->SetName("Me");
    settings_.FriendNames = {"Fay", "Gus"};
    const ByteString users = B(3) + "Ann" + B(2) + "Bo";
    const struct {
        const char* what;
        int32_t line;
        const char* typed;  // typed into the prompt; null: the look-up's second line picked
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"a friend granted", 1, nullptr, {B({158, 43, 1}) + "Gus"}, {"已成功授权物流中心使用人员"}},
        {"a user withdrawn", 2, nullptr, {B({158, 43, 2}) + "Bo"}, {"已成功取消授权物流中心使用人员"}},
        {"the own name", 1, "Me", {}, {"不能授权给自己"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PressMenuLine(c.line);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 47})});
        Server(188, B({53}) + users);
        Frame();
        ASSERT_NE(SharedTextPrompt(), nullptr);
        TMav_TextInputForm& prompt = *SharedTextPrompt();
        ASSERT_TRUE(prompt.Visible);
        if (c.typed != nullptr) {
            Type(c.typed);
        } else {
            // The editor lies over the button's left part: the arrow is pressed at its right.
            const TPoint arrow = prompt.LookUpButton->ScreenPos();
            ClickAt(arrow.X + 14, arrow.Y + 10);
            ASSERT_TRUE(prompt.Pop->Visible);
            ClickAt(prompt.Pop->Left + 60, prompt.Pop->Top + 22 + 20 + 8);
        }
        Click(*prompt.OkButton);
        EXPECT_EQ(SharedTextPrompt(), nullptr);
        EXPECT_EQ(Sent(), c.sent);
        if (!c.sent.empty()) Server(188, B({49, 1}));
        EXPECT_EQ(Notes(), c.notes);
    }
}

// The menu's fourth line asks who authorised the player (158/44); the server's list
// (188/50) opens the players' names, and a name clicked offers its two actions. The first
// asks for that player's centre by name (158/45); its contents (188/51) are taken like the
// bank's items: a right click, the typed count and the question's OK send the player's id,
// the line's item and the count (158/46). The second action removes the authoriser
// (158/73).
TEST_F(LogisticsWires, AnAuthorisersCentreIsAskedForByNameAndItsItemTakenWithTheTypedCount) {
    items_.Add(700, 1, "Herb");
    role_.Money = 20000;
    const ByteString ann = B(3) + "Ann" + ByteString(13, '\0');
    const ByteString bo = B(2) + "Bo" + ByteString(14, '\0');
    for (const int32_t action : {1, 2}) {
        SCOPED_TRACE(action);
        PressMenuLine(3);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 44})});
        Server(188, B({50}) + U16(2) + ann + bo);
        Frame();
        ASSERT_NE(Mav_Form(), nullptr);
        ASSERT_TRUE(Mav_Form()->ListShown());
        EXPECT_EQ(Mav_Form()->Title, ByteString("玩家名单"));
        EXPECT_EQ(Mav_Form()->Lines, (std::vector<ByteString>{"Ann", "Bo"}));
        ClickLine(1, 0);
        ASSERT_TRUE(Mav_Form()->ListShown());
        EXPECT_EQ(Mav_Form()->Title, ByteString("请选择"));
        EXPECT_EQ(Mav_Form()->Lines, (std::vector<ByteString>{"领取物品", "删除授权人"}));
        EXPECT_TRUE(Sent().empty());
        ClickLine(action - 1, 0);
        if (action == 2) {
            EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 73}) + "Bo"});
            continue;
        }
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 45}) + "Bo"});
        Server(188, B({51}) + I32(0x01020304) + B(2) + "Bo" + U16(1) + U16(700) + U16(6) + U16(8));
        Frame();
        ASSERT_TRUE(Mav_Form()->ListShown());
        EXPECT_EQ(Mav_Form()->Title, ByteString("请选择欲提领物品"));
        RightClickLine(0);
        ASSERT_TRUE(TextInputForm()->Visible);
        Type("8");
        Click(*TextInputForm()->OkButton);
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Herb请问您愿意储存吗"));
        Click(*OKCancelForm()->OkButton);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 46}) + I32(0x01020304) + U16(700) + U16(6) + U16(8)});
        Server(188, B({52, 1}));
        EXPECT_EQ(Mav_Form()->Lines[0], ByteString("Herb") + ByteString(20, ' ') + "x 0");
        EXPECT_EQ(Notes(), std::vector<ByteString>{"已成功把物品放入钱庄"});
        Mav_Form()->ClosePopup();
        Frame();
    }
}

}  // namespace
}  // namespace qc::test
