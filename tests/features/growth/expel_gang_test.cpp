// The gang expulsion prompt: a name the directory does not hold goes out as text and is
// kept for the server's answer; a known player is checked against the own gang and its
// officers first; the list link asks for the member list.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/growth/uvo_expelgang.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// Fills a small world in which the own role belongs to gang 12 and three players are in the
// directory, then drives the expulsion prompt as a user would. Typed opens the prompt and writes a
// name; the tests then call Confirm or click, read the sent bytes from the capture and the
// refusals from the note log. Closing finishes in the menu handler's queues, so the tests run
// ProcessQueues before they look at whether the window still exists.
struct ExpelFixture : ::testing::Test {
    ExpelFixture() {
        client.Context().messageLog.Set(&log);
        role.SetOrgId(12);
        auto add = [this](int32_t id, const char* name, uint16_t org) {
            players.GetPlayer(players.AddPlayer(id))->Name = name;
            players.Find(id)->OrgId = org;
        };
        add(501, "Member", 12);
        add(502, "Officer", 12);
        add(503, "Outsider", 40);
        // Player 502 shares the own gang with 501, so this officer entry alone makes the two cases
        // differ.
        orgs.FindOrAdd(12)->Officers[3].Id = 502;
    }
    ~ExpelFixture() override {
        if (ExpelGangWindow() != nullptr) ExpelGangWindow()->Close();
        handler.ProcessQueues();
        client.Context().messageLog.Set(nullptr);
    }
    TUvo_ExpelGang& Typed(const char* name) {
        OpenExpelGang();
        ExpelGangWindow()->NameEditor->SetText(name);
        return *ExpelGangWindow();
    }

    TestClient client;
    NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
};

TEST_F(ExpelFixture, KnownPlayersAreCheckedAndUnknownNamesGoOutAsText) {
    struct Case {
        const char* name;
        std::vector<ByteString> sent;
        const char* note;
        bool staysOpen;
    };
    // A known player goes out by id with no name: 501 is 0x01F5, low byte first. An unknown name
    // has a zero id and then the text, 5 + 8 = 13 bytes; the length is given because the literal
    // holds zero bytes.
    const Case cases[] = {
        {"member", {B({80, 0xF5, 0x01, 0, 0})}, nullptr, false},  // the directory ignores case
        {"Officer", {}, "此人不是帮众", true},
        {"Outsider", {}, "此人不是帮内人", true},
        {"Stranger", {ByteString("\x50\0\0\0\0Stranger", 13)}, nullptr, false},
        {"", {}, nullptr, false},
    };
    // A refused case leaves its window open, so the next pass opens the prompt while one already
    // exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.notes.clear();
        TUvo_ExpelGang& w = Typed(c.name);
        w.Confirm();
        handler.ProcessQueues();
        EXPECT_EQ(capture.Drain(), c.sent);
        if (c.note != nullptr) EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        else EXPECT_TRUE(log.notes.empty());
        EXPECT_EQ(ExpelGangWindow() != nullptr, c.staysOpen);
    }
    // The empty name runs after "Stranger" and must leave the kept name as it was.
    EXPECT_EQ(orgs.ChosenMemberName, "Stranger");
}

TEST_F(ExpelFixture, TheListLinkAsksForTheMemberListAndCloses) {
    TUvo_ExpelGang& w = Typed("");
    EXPECT_FALSE(scene.ExpelListPending) << "creating the prompt clears the flag";
    // This point misses the link, so nothing is sent; (400, 355) hits it.
    w.MouseDown(0, 300, 300);
    EXPECT_TRUE(capture.Drain().empty());
    w.MouseDown(0, 400, 355);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({79, 7})});
    EXPECT_TRUE(scene.ExpelListPending);
    handler.ProcessQueues();
    EXPECT_EQ(ExpelGangWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
