// The martial-art record window: which records show, what goes back to the server, and
// the scrolling of a long list.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_recordwugon.h"
#include "kungfu/vy_kfmanager.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Sends martial-art records to the client as message 184/5 and checks the window they open. Each
// record is four bytes, the id and then the level, low byte first. Arts the role knows become rows
// in the order of the message, and the ids of unknown ones go back to the server together. An
// empty list gives a note and no window, but a list of unknown arts still opens one without rows.
ByteString RecordEntry(uint16_t id, uint16_t level) {
    return ByteString{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(level & 0xFF),
                      static_cast<char>(level >> 8)};
}

struct RecordWugonFixture : ::testing::Test {
    RecordWugonFixture() { client.Context().messageLog.Set(&log); }
    ~RecordWugonFixture() override {
        if (RecordWugonWindow()) RecordWugonWindow()->CloseForm();
        handler.ProcessQueues();
    }
    void Know(std::initializer_list<uint16_t> ids) {
        // Fills the role's places from the first; places past the list keep what they held.
        size_t i = 0;
        for (const uint16_t id : ids) role.MartialArts[i++].ArtId = id;
    }
    void Dispatch(const ByteString& payload) {
        // ByteString(1, 5) is one byte of value 5, the sub-code, and not the two bytes 1 and 5.
        client.Context().Messages().Dispatch(client.Context(), 184, ByteString(1, 5) + payload);
    }

    test::TestClient client;
    test::NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(RecordWugonFixture, KnownArtsShowAndUnknownOnesGoBack) {
    Dispatch({});
    EXPECT_EQ(RecordWugonWindow(), nullptr);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"目前没有任何武功记录"});

    Know({1335, 1203});
    Dispatch(RecordEntry(1335, 9) + RecordEntry(4321, 2) + RecordEntry(1203, 125));
    ASSERT_NE(RecordWugonWindow(), nullptr);
    EXPECT_EQ(RecordWugonWindow()->ArtLevels, (std::vector<int32_t>{9, 125}));
    EXPECT_EQ(RecordWugonWindow()->ShownCount, 2);
    // Only the id goes back, without its level, so the entry is cut to two bytes: 4321 is 0x10E1,
    // sent as E1 10.
    const std::vector<ByteString> asked = {ByteString("\x98\xB5", 2) + RecordEntry(4321, 0).substr(0, 2)};
    EXPECT_EQ(capture.Drain(), asked);
}

// The rows show the catalogue's names; a press on a row selects its line, a press beside
// the rows changes nothing.
TEST_F(RecordWugonFixture, RowsNameTheArtsAndAPressSelectsItsRow) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    catalogue.Names.push_back({1335, "Alpha"});
    catalogue.Names.push_back({1203, "Beta"});
    Know({1335, 1203});
    Dispatch(RecordEntry(1203, 3) + RecordEntry(1335, 9));
    ASSERT_NE(RecordWugonWindow(), nullptr);
    TMav_RecordWugon& w = *RecordWugonWindow();
    // The message named 1203 first, so its order wins over that of the role and the catalogue.
    EXPECT_EQ(w.ArtNames, (std::vector<ByteString>{"Beta", "Alpha"}));
    EXPECT_EQ(handler.ModalWindow, &w);
    // Row r's rectangle: (left + 15, top + 70 + 21 r) to (left + 224, + 16).
    w.MouseDown(0, w.Left + 20, w.Top + 70 + 21 + 15);
    EXPECT_EQ(w.SelectedRow, 1);
    // 230 lies past the right edge at 224. The next press, 17 down, falls in the gap between row
    // 0, which is 16 high, and row 1, which starts at 21.
    w.MouseDown(0, w.Left + 230, w.Top + 70 + 5);
    w.MouseDown(0, w.Left + 20, w.Top + 70 + 17);
    EXPECT_EQ(w.SelectedRow, 1);
    w.MouseDown(0, w.Left + 15, w.Top + 70);
    EXPECT_EQ(w.SelectedRow, 0);
}

TEST_F(RecordWugonFixture, NothingKnownSendsEveryIdAndALongListScrollsToItsEnd) {
    Dispatch(RecordEntry(1001, 1) + RecordEntry(1002, 1));
    ASSERT_NE(RecordWugonWindow(), nullptr);
    EXPECT_TRUE(RecordWugonWindow()->ArtNames.empty());
    // Ids 1001 and 1002 are 0x03E9 and 0x03EA, sent in one message.
    const std::vector<ByteString> asked = {ByteString("\x98\xB5\xE9\x03\xEA\x03", 6)};
    EXPECT_EQ(capture.Drain(), asked);
    RecordWugonWindow()->CloseForm();
    handler.ProcessQueues();

    ByteString fourteen;
    for (uint16_t i = 0; i < 14; ++i) {
        // The role learns each art as its record is made, so nothing has to go back.
        role.MartialArts[i].ArtId = static_cast<uint16_t>(1100 + i);
        fourteen += RecordEntry(static_cast<uint16_t>(1100 + i), i);
    }
    Dispatch(fourteen);
    TMav_RecordWugon& w = *RecordWugonWindow();
    EXPECT_EQ(w.ShownCount, 10);
    EXPECT_TRUE(capture.Drain().empty());
    // Ten steps are more than needed: 14 records less 10 shown rows stop the scrolling at 4.
    for (int i = 0; i < 10; ++i) w.ScrollDown();
    EXPECT_EQ(w.ScrollPos, 4);
}

}  // namespace
}  // namespace qc
