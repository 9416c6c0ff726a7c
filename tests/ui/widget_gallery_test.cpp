// The gallery with one of each feature widget, driven as a player would (the windows
// module adds it to the window classes, so the all-windows test draws it too).
#include <gtest/gtest.h>

#include "ui/widget_gallery.h"
#include "widget_fixture.h"

namespace qc {
namespace {

class GalleryTest : public test::WidgetTest {
protected:
    platform::Surface screen_{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal_{UiSurface(), &screen_};
};

TEST_F(GalleryTest, ThumbDragTrackHoldAndTypingOnTheGallery) {
    auto* g = new TWidgetGallery();
    Show(*g);
    // Drag the skinned bar's thumb to the bottom: the last page is shown.
    TMav_ScrollBar& bar = *g->Bar;
    const int32_t tx = bar.Thumb->Left + 5, ty = bar.Thumb->Top + 5;
    MoveTo(tx, ty);
    ASSERT_EQ(handler_.Hovered, bar.Thumb);
    handler_.MouseDown(0, 0, tx, ty);
    handler_.MouseMove(0, tx, 400);
    EXPECT_EQ(bar.FirstRow, 40 - bar.RowsPerPage);
    handler_.MouseUp(0, 0, tx, 400);
    EXPECT_EQ(bar.Thumb->Top, bar.Thumb->MaxPos);
    // Type into the prompt memo past its line end: the line splits.
    TMav_Memo& memo = *g->PromptMemo;
    memo.Lines = {""};
    memo.LineIndex = 0;
    memo.SetText("");
    handler_.SetFocus(&memo);
    Type(std::string(31, 'x'));
    EXPECT_EQ(memo.Lines, (std::vector<std::string>{std::string(29, 'x'), "xx"}));
    handler_.FreeLater(g);
    handler_.ProcessQueues();
    EXPECT_TRUE(handler_.Windows.Count() == 0);
}

}  // namespace
}  // namespace qc
