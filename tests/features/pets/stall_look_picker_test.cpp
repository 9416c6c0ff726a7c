// The second stall's carpet and role-style picker: arrows at the ends of their ranges,
// the sliders, and the look it asks for.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/zv_faceoffform.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

using test::B;

struct StallLookFixture : ::testing::Test {
    StallLookFixture() {
        NpcWindows().Open("pets", "TUvo_FaceOffForm2", NpcWindowCall{"ShowPicker", {1, 1}, {}, {}});
        form = Uvo_FaceOffForm2();
    }
    test::TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    TUvo_FaceOffForm2* form = nullptr;
};

TEST_F(StallLookFixture, ArrowsSlidersAndTheLookSent) {
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(handler.ModalWindow, form);
    EXPECT_FALSE(form->Carpet.Previous->Enabled);
    EXPECT_TRUE(form->Carpet.Next->Enabled);
    form->Step(form->Carpet, -1);  // at the bottom: nothing
    EXPECT_EQ(form->Carpet.Value, 1);
    form->Step(form->Carpet, 1);
    EXPECT_EQ(form->Carpet.Value, 2);
    EXPECT_TRUE(form->Carpet.Previous->Enabled);
    EXPECT_EQ(form->Carpet.Thumb->Left, 87 + 51 * 1 / 9);
    // The style slider dragged to its right end gives the top style.
    form->Style.Thumb->Left = form->Style.ThumbRight;
    form->ThumbMoved(form->Style);
    EXPECT_EQ(form->Style.Value, 16);
    EXPECT_FALSE(form->Style.Next->Enabled);
    form->Step(form->Style, 1);
    EXPECT_EQ(form->Style.Value, 16);
    form->Confirm();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({160, 45, 2, 16})});
    EXPECT_EQ(handler.ModalWindow, nullptr);
}

// The preview shows the role style as its figure and cycles without the random step.
TEST_F(StallLookFixture, ThePreviewShowsTheStylesFigureAndCyclesItsActions) {
    ASSERT_NE(form, nullptr);
    for (const auto& [style, figure] : std::vector<std::pair<int32_t, int32_t>>{{1, 11}, {8, 18}, {9, 138}, {16, 145}}) {
        form->Style.Value = style;
        EXPECT_EQ(form->PreviewFigure(), figure) << style;
    }
    form->LastStep = 1000;
    form->StepPreview(1100);  // not more than 100 ms
    EXPECT_EQ(form->StepCounter, 0);
    std::vector<int32_t> actions;
    uint32_t now = 1000;
    for (int i = 0; i < 21; ++i) {
        now += 101;
        form->StepPreview(now);
        if (form->StepCounter == 0) actions.push_back(form->PreviewAction);
    }
    EXPECT_EQ(actions, (std::vector<int32_t>{4, 3, 2}));
}

}  // namespace
}  // namespace qc
