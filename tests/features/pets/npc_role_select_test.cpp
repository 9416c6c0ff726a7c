// The team tournament's role selection, opened by the real contest handler: what each
// click reports, the pages, the refused healer roles of a contest of one, and the
// countdown that closes the window.
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/npc_role_select.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

using test::B;

ByteString RoleSlot(int32_t id, uint8_t role) {
    ByteString s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
    return s + static_cast<char>(role);
}

struct RoleSelectFixture : ::testing::Test {
    RoleSelectFixture() {
        client.Context().messageLog.Set(&log);
        SetTickNow(start);
    }
    ~RoleSelectFixture() override {
        handler.ProcessQueues();
        ClearTickNow();
    }
    void Reply(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 169, payload); }
    void Click(int32_t rx, int32_t ry) { SelectNpcRoleForm()->MouseDown(0, 100 + rx, 60 + ry); }

    const uint32_t start = 50000;
    test::TestClient client;
    test::NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
};

TEST_F(RoleSelectFixture, ClicksReportTheChoiceAndTurnThePages) {
    Reply(B(21) + RoleSlot(7, 0) + RoleSlot(8, 0));
    ASSERT_NE(SelectNpcRoleForm(), nullptr);
    Tuvo_SelectNpcRole& w = *SelectNpcRoleForm();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(handler.ModalWindow, &w);
    EXPECT_EQ(w.Individual, 0);
    Click(10, 10);  // before any choice: role 0
    Click(84, 80 + 25 * 4 - 9);  // the bottom edge of row 3 lies outside it: still role 0
    Click(84, 80 + 25 * 3 + 4);  // row 3 of page 1
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({155, 15, 0}), B({155, 15, 0}), B({155, 15, 3})}));
    struct Case {
        uint8_t page;
        int32_t arrowY;
        uint8_t shown;
    };
    // The arrows' boxes end before their right and bottom edges (y 345 and 105).
    for (const Case& c : {Case{4, 325, 1}, Case{1, 85, 4}, Case{2, 325, 3}, Case{3, 85, 2}, Case{2, 345, 2},
                          Case{2, 105, 2}}) {
        w.Page = c.page;
        Click(545, c.arrowY);
        EXPECT_EQ(w.Page, c.shown) << int(c.page);
    }
    // The chosen role stays chosen on another page; a further message keeps the window.
    EXPECT_EQ(w.Chosen, 3);
    Reply(B(21) + RoleSlot(7, 3));
    EXPECT_EQ(SelectNpcRoleForm(), &w);
    EXPECT_EQ(w.Slots[0][1], 3);
    // A role the server refused is noted by its name.
    Reply(B({23, 35}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"选择 平一指失败,已有人使用"});
}

TEST_F(RoleSelectFixture, ContestOfOneRefusesHealersLocally) {
    Reply(B(21) + RoleSlot(7, 0) + RoleSlot(0, 0));
    Tuvo_SelectNpcRole& w = *SelectNpcRoleForm();
    EXPECT_EQ(w.Individual, 1);
    w.Page = 4;
    Click(84, 80 + 25 * 8 + 4);  // role 35
    Click(10, 10);
    EXPECT_EQ(w.Chosen, 35);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"个人赛不能使用此角色", "个人赛不能使用此角色"}));
    Click(84, 80 + 25 * 6 + 4);  // role 33 is allowed
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 15, 33})});
}

TEST_F(RoleSelectFixture, CountdownClosesOnceAfterItsLastSecond) {
    Reply(B(21) + RoleSlot(7, 0));
    Tuvo_SelectNpcRole& w = *SelectNpcRoleForm();
    EXPECT_EQ(w.RemainingSeconds(start), 45);
    EXPECT_EQ(w.RemainingSeconds(start + 44999), 1);
    EXPECT_EQ(w.RemainingSeconds(start + 45000), 0);
    SetTickNow(start + 45999);
    w.Draw(handler);
    EXPECT_EQ(SelectNpcRoleForm(), &w);
    EXPECT_TRUE(capture.Drain().empty());
    SetTickNow(start + 46000);
    w.Draw(handler);
    EXPECT_EQ(SelectNpcRoleForm(), nullptr);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 19})});
    handler.ProcessQueues();
    // The next list opens a fresh selection.
    Reply(B(21) + RoleSlot(7, 0));
    ASSERT_NE(SelectNpcRoleForm(), nullptr);
    EXPECT_EQ(SelectNpcRoleForm()->Page, 1);
    EXPECT_EQ(SelectNpcRoleForm()->Chosen, 0);
}

}  // namespace
}  // namespace qc
