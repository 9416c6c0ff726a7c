// The pet-trade pick: a player without a Q-treasure, or with an empty pet record, gets the
// invitation (151/21 with the id) and the cursor action ends; a player with one is refused
// with a note; an NPC asks for a player; busy or unknown characters end the pick quietly.
// The records are attached here because no server record makes an empty one (a follower
// of kind 0 takes the pet away); the running client's path is the command wires' test.
#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/menu_fields.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/world_fixture.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

class PetTradePickTest : public WorldTest {
protected:
    PetTradePickTest() {
        context.messageLog.Set(&log);
        npcs = &context.AddModule<WorldModule>().CreateNpcManager();
        MakeOwn(5000, 10, 100, 300);
    }
    // The click lands on the figure of a character standing at (400, 300).
    void PickAt(int32_t x, int32_t y) {
        handler.MouseX = x;
        handler.MouseY = y;
        cursor.SetCursor(6);
        cursor.SetActionMode(true);
        PetTradePick();
    }

    NoteRecorder log;
    SentCapture sent;
    Tqo_NPCManager* npcs = nullptr;
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
};

TEST_F(PetTradePickTest, APlayerWithoutAQTreasureIsInvited) {
    MakeMan(6000, 10, 400, 300);
    PickAt(400, 260);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({151, 21}) + I32(6000)});
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(cursor.CursorNumber, 0);
}

TEST_F(PetTradePickTest, AnEmptyPetRecordStillInvitesAndACarriedOneIsRefused) {
    Tqo_Man& empty = MakeMan(6000, 10, 400, 300);
    empty.AttachPet(0, "");
    PickAt(400, 260);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({151, 21}) + I32(6000)});
    empty.Pet->Kind = 52001;
    PickAt(400, 260);
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"无法与身上已有Q宝的玩家进行交易"});
    EXPECT_EQ(cursor.CursorNumber, 0);
}

TEST_F(PetTradePickTest, AnNpcAsksForAPlayerAndEmptyGroundDoesNothing) {
    Tqo_NPC* npc = npcs->At(npcs->AddNpc(3, 20001, ""));
    handler.Hovered = npc;
    PickAt(5, 5);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"欲进行Q宝交易请点选玩家"});
    handler.Hovered = nullptr;
    log.notes.clear();
    PickAt(5, 5);
    EXPECT_TRUE(log.notes.empty());
    EXPECT_TRUE(sent.Drain().empty());
}

}  // namespace
}  // namespace qc::test
