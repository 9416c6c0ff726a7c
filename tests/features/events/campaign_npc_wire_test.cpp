// Through the composition root: an NPC click on the campaign server's maps in cross-server
// play opens the campaign list or the tournament query, or asks the server on map 15049,
// in place of the NPC's talk; and 50/66 turns on cross-server play and clears the own
// advanced-skill record.
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "features/events/campaign_history.h"
#include "features/events/campaign_windows.h"
#include "features/events/query_popup.h"
#include "features/skills/zil_highlevelskill.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/npc_routing.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// Fixture for a client whose own avatar (id 5) stands on map 15044 in cross-server play, with a
// player manager and a link that belong to the test. The scoped globals put both into the global
// slots, so a click or a dispatched message reaches them and the sent bytes can be read back.
class CampaignNpcWireTest : public ::testing::Test {
protected:
    CampaignNpcWireTest() : npcs_(client_.Context().Module<WorldModule>().CreateNpcManager()) {
        men_.OwnAvatarId = 5;
        men_.GetMan(men_.AddMan(5))->MapId = 15044;
        capture_.comm.CrossServerLink = 1;
    }
    // This body runs before the members are destroyed, so the windows close while the scoped
    // globals and the client are still in place. A window a test never opened is null, hence the
    // checks.
    ~CampaignNpcWireTest() override {
        if (WCGForm() != nullptr) WCGForm()->Close();
        if (WCGHistoryForm() != nullptr) WCGHistoryForm()->Close();
        if (QueryPopup() != nullptr) QueryPopup()->Close();
        client_.Context().Module<WorldModule>().FreeNpcManager();
    }
    // Top + 1 gives each added NPC a number above the manager's current Top; `id` is the NPC
    // number the click is routed by.
    Tqo_NPC& Npc(uint16_t id) {
        Tqo_NPC& n = *npcs_.At(npcs_.AddNpc(static_cast<int32_t>(npcs_.Top) + 1, id, "n"));
        n.Shown = 1;
        return n;
    }

    // Member order matters: npcs_ is taken from client_, and each scoped global ends before the
    // object it points to is destroyed.
    TestClient client_;
    Tqo_NPCManager& npcs_;
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commScope_{Commute(), &capture_.comm};
};

TEST_F(CampaignNpcWireTest, TheCampaignServersNpcsOpenTheListOrTheQuery) {
    struct Case {
        const char* what;
        uint8_t crossServer;
        uint16_t map, npc;
        bool historyOpen;
        bool list, query;
        size_t sent;  // 49/97 messages
    };
    // Each case after the first three changes one condition of the first: the rankings window
    // open, the map, or the cross-server flag.
    for (const Case c : {Case{"list NPC", 1, 15044, 41246, false, true, false, 0},
                         Case{"tournament NPC", 1, 15044, 41247, false, false, true, 0},
                         Case{"another NPC", 1, 15044, 41248, false, false, false, 0},
                         Case{"rankings open", 1, 15044, 41246, true, false, false, 0},
                         Case{"map 15049", 1, 15049, 41246, false, false, false, 1},
                         Case{"home server", 0, 15044, 41246, false, false, false, 0},
                         Case{"another map", 1, 9001, 41246, false, false, false, 0}}) {
        capture_.comm.CrossServerLink = c.crossServer;
        men_.OwnAvatar()->MapId = c.map;
        if (c.historyOpen) CreateCampaignHistory();
        // The press counts as handled in all the cases, also where no window opens and nothing is
        // sent.
        ASSERT_TRUE(PressNpc(&Npc(c.npc))) << c.what;
        EXPECT_EQ(WCGForm() != nullptr && WCGForm()->Visible, c.list) << c.what;
        const bool query = QueryPopup() != nullptr && QueryPopup()->Visible;
        EXPECT_EQ(query, c.query) << c.what;
        if (c.query) {
            EXPECT_EQ(QueryPopup()->Kind, 255);
            EXPECT_EQ(QueryPopup()->LineCount, 5);
        }
        const std::vector<ByteString> sent = capture_.Drain();
        EXPECT_EQ(sent.size(), c.sent) << c.what;
        if (c.sent != 0) {
            EXPECT_EQ(sent[0], B({49, 97}));
        }
        // Leftover windows or NPCs would carry into the next case, whose checks expect only its
        // own click's result.
        if (WCGForm() != nullptr) WCGForm()->Close();
        if (WCGHistoryForm() != nullptr) WCGHistoryForm()->Close();
        if (QueryPopup() != nullptr) QueryPopup()->Close();
        npcs_.Clear();
    }
}

TEST_F(CampaignNpcWireTest, CrossServerPlayClearsTheAdvancedSkillRecord) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    // Each field starts at a value other than the one expected below, so the test passes only if
    // the message resets it. WorkState goes to 1, not 0.
    skill.WorkState = 0;
    skill.DoublingKind = 3;
    skill.PorterTarget = 1;
    skill.WorkProgress = 40;
    skill.RestoreList.resize(2);
    // The fixture starts in cross-server play; it is turned off here so that the message is seen
    // to turn it on.
    capture_.comm.CrossServerLink = 0;
    client_.Context().Messages().Dispatch(client_.Context(), 50, B(66));
    EXPECT_EQ(capture_.comm.CrossServerLink, 1);
    ASSERT_EQ(HighLevelSkill(), &skill);  // the same record, its values as made
    EXPECT_EQ(skill.WorkState, 1);
    EXPECT_EQ(skill.DoublingKind, 0);
    EXPECT_EQ(skill.PorterTarget, 0);
    EXPECT_EQ(skill.WorkProgress, 0);
    EXPECT_TRUE(skill.RestoreList.empty());
}

}  // namespace
}  // namespace qc::test
