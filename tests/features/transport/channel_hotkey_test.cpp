// The channel-switch settings as the command panel opens them.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/game_set.h"
#include "features/transport/mav_channelhotkey.h"
#include "scene/scene_npc_services.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

TEST(ChannelHotKey, TogglesOnlyTheWorkingCopyUntilOkAndClicksReachFivePixelsAbove) {
    test::TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    const int first = 29;  // the chat bar's channel-switch bytes
    for (int i = 0; i < 8; ++i) settings.Options[static_cast<size_t>(first + i)] = 1;

    NpcWindows().Open("transport", "TMav_ChannelHotKey", NpcWindowCall{"ShowSettings", {}, {}, {}});
    TMav_ChannelHotKey* w = ChannelHotKeyWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    // Item 3 (column 1, row 1): text at (130, 70); its click rectangle starts 5 px higher.
    struct Case {
        const char* name;
        int32_t dy;
        int32_t item;
    };
    for (const Case c : {Case{"5 px above the text", -5, 3}, Case{"on the text", 0, 3},
                         Case{"12 px below the text top", 12, -1}, Case{"in the lowest 5 px", 15, 5}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w->ClickedItem(w->Left + 140, w->Top + 70 + c.dy), c.item);
    }
    w->MouseDown(0, w->Left + 140, w->Top + 66);
    EXPECT_EQ(w->ChannelFlags[3], 0);
    // Cancel: the settings stay, and the next opening shows them again.
    NpcWindows().Open("transport", "TMav_ChannelHotKey", NpcWindowCall{"ShowSettings", {}, {}, {}});
    EXPECT_EQ(ChannelHotKeyWindow(), w);
    EXPECT_EQ(w->ChannelFlags[3], 1);
    w->MouseDown(0, w->Left + 140, w->Top + 66);
    w->SaveFlags();
    EXPECT_EQ(settings.Options[static_cast<size_t>(first + 3)], 0);
    EXPECT_EQ(settings.Options[static_cast<size_t>(first + 2)], 1);
    handler.RemoveForm(w);
    delete w;
}

}  // namespace
}  // namespace qc
