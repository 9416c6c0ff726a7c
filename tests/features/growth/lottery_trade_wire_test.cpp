// The lottery-character trade window as the player meets it: the partner's answer through
// the registry opens it, and the money caption, the confirm picture and the trade picture
// take the player's presses through the menu handler; the partner's confirmation shows on
// the partner's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "base/game_tick.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/growth/lottery_windows.h"
#include "platform/clock.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/b_widgets.h"
#include "ui/menu_handler.h"
#include "ui/qo_label.h"
#include "ui/ui_core.h"
#include "windows/colour_ball_link.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_textinputform.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kPartner = 77;

// Two opaque 70 x 30 frames side by side.
std::string TwoFrames() { return RawPicture12(140, 30, std::vector<uint16_t>(140 * 30, 0x1234)); }

class LotteryTradeWireTest : public ::testing::Test {
protected:
    LotteryTradeWireTest() {
        std::filesystem::create_directories(dir_.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", {{"clrball1", TwoFrames()},
                                                                   {"clrball2", TwoFrames()},
                                                                   {"clrball6", TwoFrames()},
                                                                   {"clrball7", TwoFrames()}}));
        SetDataRoots(dir_.path(), dir_.path());
        db_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db_->ApplyVideoMemoryClass(2);
        PictureDB() = db_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        clock_.SetMs(100000);
        SetElapsedStart();
        men_.AddMan(kPartner);
        role_.Money = 100;
    }
    ~LotteryTradeWireTest() override {
        if (ChangeWordForm() != nullptr) ChangeWordForm()->Close();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Record(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 151, payload); }
    void Press(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    // Types the number and presses Enter; the prompt goes with its OK button's pressed look.
    void Answer(const std::string& digits) {
        for (char c : digits) MenuHandler()->KeyPress(static_cast<uint8_t>(c));
        uint16_t enter = 13;
        MenuHandler()->KeyDown(enter, 0);
        clock_.AdvanceMs(300);
        MenuHandler()->DrawAll();
        MenuHandler()->ProcessQueues();
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<Tqo_CachePicDB*> pictures_{PictureDB(), nullptr};
    std::unique_ptr<Tqo_CachePicDB> db_;
    NoteRecorder notes_;
    TestClient client_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks hooks_{stage_};
    ScopedGlobal<uint8_t> tradeFlag_{ColourBallTradeFlag(), 0};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

// The window stands at (150, 50) without a frame.
constexpr int32_t kMoneyX = 150 + 48 + 10, kMoneyY = 50 + 284 + 10;
constexpr int32_t kConfirmX = 150 + 50 + 10, kTradeX = 150 + 140 + 10, kButtonY = 50 + 332 + 10;

TEST_F(LotteryTradeWireTest, TheMoneyCaptionAndTheTwoPicturesTakeTheOwnSidesPresses) {
    // The partner agreed: the window opens and the cards are asked for.
    Record(B({16}) + I32(kPartner) + B({1}));
    ASSERT_NE(ChangeWordForm(), nullptr);
    TB_ChangeWordForm& w = *ChangeWordForm();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({162, 1})}));
    Record(B({11, 1}) + U16(5));
    EXPECT_TRUE(w.Visible);

    // The money caption asks for the money, within what the own character carries.
    Press(kMoneyX, kMoneyY);
    ASSERT_EQ(MenuHandler()->ModalWindow, TextInputForm());
    EXPECT_EQ(TextInputForm()->Caption, "请输入金钱(0~100)");
    Answer("40");
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({162, 11}) + I32(40)}));
    EXPECT_EQ(w.Money[0], "40");
    EXPECT_FALSE(TextInputForm()->Visible);

    // The trade picture waits for the confirmation; the confirm picture freezes the offer.
    Press(kTradeX, kButtonY);
    EXPECT_TRUE(sent_.Drain().empty());
    Press(kConfirmX, kButtonY);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({162, 7})}));
    EXPECT_FALSE(w.MoneyCaptions[0]->Enabled);
    Press(kMoneyX, kMoneyY);
    EXPECT_NE(MenuHandler()->ModalWindow, TextInputForm());
    Press(kConfirmX, kButtonY);
    EXPECT_TRUE(sent_.Drain().empty());
    Press(kTradeX, kButtonY);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({162, 8})}));
    MenuHandler()->DrawAll();
    EXPECT_EQ(w.ConfirmButtons[0]->SourceRect, (platform::Rect{70, 0, 140, 30}));
    EXPECT_EQ(w.TradeButtons[0]->SourceRect, (platform::Rect{70, 0, 140, 30}));

    // The partner's side takes no presses; its confirmation shows its pressed frame.
    Press(kConfirmX + 226, kButtonY);
    Press(kMoneyX + 226, kMoneyY);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(w.ConfirmButtons[1]->SourceRect, (platform::Rect{0, 0, 70, 30}));
    Record(B({20}) + I32(kPartner));
    MenuHandler()->DrawAll();
    EXPECT_EQ(w.ConfirmButtons[1]->SourceRect, (platform::Rect{70, 0, 140, 30}));
}

}  // namespace
}  // namespace qc::test
