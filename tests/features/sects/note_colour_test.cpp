// The chat colour windows as the message log's pop-up opens them.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/game_set.h"
#include "features/sects/mav_setnotecolor.h"
#include "scene/scene_npc_services.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"

namespace qc {
namespace {

// Opens the colour list through the window registry and works it with simulated presses. A press
// on a row opens a picker for that channel, which edits its own copy of the colour; OK writes it
// to the settings, while cancelling leaves them as they were. The handler's queues run after each
// closing, before the next step relies on it.
TEST(NoteColour, ResetPickTypeAndCancel) {
    test::TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};

    NpcWindows().Open("sects", "TMav_SetNoteColor", NpcWindowCall{"Open", {}, {}, {}});
    TMav_SetNoteColor* list = NoteColorWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Visible);
    list->MouseDown(0, list->Left + 250, list->Top + 60);  // "重设"
    EXPECT_EQ(settings.ChannelColours[5], 0xF01F);
    EXPECT_EQ(settings.ChannelColours[0], 0x07FE);
    // "队伍交谈" is row 5.
    list->MouseDown(0, list->Left + 150, list->Top + 72 + 20 * 5 + 5);
    TMav_SelectColor* picker = SelectColorWindow();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Channel, 5);
    // The colour packs red, green and blue as 5, 6 and 5 bits: 0xF01F splits into 30, 0 and 31.
    EXPECT_EQ(picker->RedEditor->Text, "30");
    EXPECT_EQ(picker->GreenEditor->Text, "0");
    EXPECT_EQ(picker->BlueEditor->Text, "31");

    struct Case {
        const char *red, *green, *blue;
        uint16_t colour;
        const char* redAfter;
    };
    for (const Case c : {Case{"40", "0", "31", 0xF01F, ""}, Case{"31", "12", "0", 0xF980, "31"},
                         Case{"x1", "12", "0", 0x0180, "x1"}}) {
        SCOPED_TRACE(c.red);
        picker->ShowComponents();
        picker->Colour = 0xF01F;
        picker->ShowComponents();
        picker->RedEditor->SetText(c.red);
        picker->GreenEditor->SetText(c.green);
        picker->BlueEditor->SetText(c.blue);
        // Draw comes before the check because the texts must have become a colour: 31 << 11 plus
        // 12 << 5 gives 0xF980. Red 40 exceeds five bits, so its text is emptied and the colour
        // stays; "x1" keeps its text but counts as 0, giving 0x0180.
        picker->Draw(handler);
        EXPECT_EQ(picker->Colour, c.colour);
        EXPECT_EQ(picker->RedEditor->Text, c.redAfter);
    }
    picker->CancelButton->OnClick();
    EXPECT_EQ(settings.ChannelColours[5], 0xF01F);
    EXPECT_EQ(SelectColorWindow(), nullptr);
    handler.ProcessQueues();
    list->MouseDown(0, list->Left + 150, list->Top + 72 + 20 * 5 + 5);
    SelectColorWindow()->Colour = 0xF980;
    SelectColorWindow()->OkClick();
    EXPECT_EQ(settings.ChannelColours[5], 0xF980);
    list->Close();
    handler.ProcessQueues();
    EXPECT_EQ(NoteColorWindow(), nullptr);
}

}  // namespace
}  // namespace qc
