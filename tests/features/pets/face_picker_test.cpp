// The face and figure pickers: arrows over the ranges of the value's sex with the skipped
// figures, the sliders' ends, the merchant and third-rebirth ranges, and what OK and
// cancel send or undo.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/face_picker.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FacePickerFixture : ::testing::Test {
    // The own avatar (id 7) with its base figure.
    void Avatar(uint8_t baseFigure) {
        players.GetPlayer(players.AddPlayer(7))->BaseFigure = baseFigure;
        men.AddMan(7);
        men.OwnAvatarId = 7;
    }
    static void SlideToRightEnd(Tzv_FaceOffForm& w, Tzv_FaceOffForm::LookRow& row) {
        row.Thumb->Left = row.ThumbRight;
        w.ThumbMoved(row);
    }

    test::TestClient client;
    test::SentCapture capture;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(FacePickerFixture, ArrowsAndSlidersKeepToTheRange) {
    Tzv_FaceOffForm w;
    w.ShowPicker(128, 4, 1);
    EXPECT_FALSE(w.Face.Previous->Enabled);
    EXPECT_TRUE(w.Face.Next->Enabled);
    // A male figure skips 5 both ways.
    std::vector<int32_t> figures;
    for (void (Tzv_FaceOffForm::*step)() : {&Tzv_FaceOffForm::FigureUp, &Tzv_FaceOffForm::FigureUp,
                                            &Tzv_FaceOffForm::FigureDown, &Tzv_FaceOffForm::FigureDown}) {
        (w.*step)();
        figures.push_back(w.Figure.Value);
    }
    EXPECT_EQ(figures, (std::vector<int32_t>{6, 7, 6, 4}));
    // The female face slid to its end is the top face, and the next arrow goes off.
    SlideToRightEnd(w, w.Face);
    EXPECT_EQ(w.Face.Value, 132);
    EXPECT_FALSE(w.Face.Next->Enabled);
    // Stepping to the bottom disables the previous arrow; the thumb goes back to the left.
    w.ShowPicker(2, 8, 1);
    w.FaceDown();
    EXPECT_EQ(w.Face.Value, 1);
    EXPECT_FALSE(w.Face.Previous->Enabled);
    EXPECT_EQ(w.Face.Thumb->Left, w.Face.ThumbLeft);
    EXPECT_FALSE(w.Figure.Next->Enabled);
}

TEST_F(FacePickerFixture, MerchantRangesAndPortraits) {
    Avatar(12);
    Tzv_FaceOffForm w;
    EXPECT_TRUE(w.Merchant);
    w.ShowPicker(11, 11, 1);
    EXPECT_FALSE(w.Face.Previous->Enabled);
    SlideToRightEnd(w, w.Face);
    EXPECT_EQ(w.Face.Value, 14);
    struct Case {
        int32_t face, kind, number;
    };
    for (const Case& c : std::vector<Case>{{11, 0, 1}, {12, 0, 3}, {14, 0, 6}, {138, 1, 1}, {145, 1, 10}}) {
        w.Face.Value = c.face;
        int32_t kind = 0, group = 0, number = 0;
        w.Portrait(kind, group, number);
        EXPECT_EQ(kind, c.kind) << c.face;
        EXPECT_EQ(group, 4) << c.face;
        EXPECT_EQ(number, c.number) << c.face;
    }
}

TEST_F(FacePickerFixture, ThirdRebirthFiguresAndItsCancel) {
    role.ThirdRebirthFlag = 1;
    Tzv_FaceOffForm w;
    w.ShowPicker(3, 22, 3);
    EXPECT_EQ(w.Figure.Value, 1);
    while (w.Figure.Value < 11) w.FigureUp();
    w.Confirm();
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 3), ByteString("\x91\x16\x03"));
    EXPECT_EQ(sent[0].back(), '\x01');  // mode 3 goes out as 1
    EXPECT_EQ(role.ThirdRebirthFlag, 1);
    // Cancelled after the third-rebirth choice: the flag is cleared, nothing sent.
    Tzv_FaceOffForm again;
    again.ShowPicker(3, 1, 3);
    again.Cancel();
    EXPECT_EQ(role.ThirdRebirthFlag, 0);
    EXPECT_EQ(again.Mode, 1);
    EXPECT_TRUE(capture.Drain().empty());
}

// A merchant keeps the merchant ranges after the third rebirth, and its figures go out as
// they are: 12 is a merchant figure, not the rebirth figure 23.
TEST_F(FacePickerFixture, AMerchantsFiguresAreNotTakenForRebirthFigures) {
    Avatar(12);
    role.ThirdRebirthFlag = 1;
    Tzv_FaceOffForm w;
    ASSERT_TRUE(w.Merchant);
    w.ShowPicker(11, 12, 1);
    EXPECT_EQ(w.Figure.Value, 12);
    EXPECT_EQ(w.FigureSent(), 12);
    SlideToRightEnd(w, w.Figure);
    EXPECT_EQ(w.Figure.Value, 18);
    w.Figure.Value = 13;
    w.Confirm();
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 3), ByteString("\x91\x0D\x0B"));
}

TEST_F(FacePickerFixture, ChildPickerSendsModeTwo) {
    role.ThirdRebirthFlag = 1;  // no rebirth ranges for a child
    TUvo_FaceOffForm w;
    w.ShowPicker(1, 8, 0);
    EXPECT_FALSE(w.Figure.Next->Enabled);
    w.Confirm();
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 3), ByteString("\x91\x08\x01"));
    EXPECT_EQ(sent[0].back(), '\x02');
}

}  // namespace
}  // namespace qc
