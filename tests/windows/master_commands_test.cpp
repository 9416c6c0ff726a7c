// The person finder (item 48021): a name online asks the server where that player is with
// the finder's item byte and uses up that finder; a name not online is only noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "windows/command_panel_fields.h"
#include "windows/master_commands.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Puts one known player (4242, "Ann") in the player manager and item byte 7 in the command panel,
// as if the finder with that byte had just been used. The test fills bag 3, calls
// FindPersonByName, then reads back the requests, the notes and the finders still carried.
class PersonFinderTest : public ::testing::Test {
protected:
    PersonFinderTest() {
        context_.messageLog.Set(&notes_);
        items_.Add(kPersonFinderItem, 18);  // a kind carried in bag 3
        players_.GetPlayer(players_.AddPlayer(4242))->Name = "Ann";
        CommandPanel().RememberedItemByte = 7;
    }
    // Length is raised to reach the place and Count grows by one per call, so the place has to be
    // empty beforehand or the piece would be counted twice.
    void PutFinder(int place, uint8_t itemByte) {
        TRoleBag& b = role_.Bag(3);
        TRoleItem& e = b.Places[static_cast<size_t>(place)];
        e.ItemId = static_cast<int16_t>(kPersonFinderItem);
        e.Durability = itemByte;
        b.Length = std::max(b.Length, place + 1);
        ++b.Count;
    }
    // The item bytes of the finders still carried.
    std::vector<int> Finders() const {
        std::vector<int> bytes;
        const TRoleBag& b = role_.Bag(3);
        for (int i = 0; i < b.Length; ++i) {
            const TRoleItem& e = b.Places[static_cast<size_t>(i)];
            // ItemId is a signed 16-bit field, so 48021 is stored as -17515; without the cast back
            // to unsigned the comparison would not match.
            if (static_cast<uint16_t>(e.ItemId) == kPersonFinderItem) bytes.push_back(e.Durability);
        }
        return bytes;
    }

    ClientContext context_;
    ScopedContext useContext_{context_};
    ItemTableScope items_{29500};
    NoteRecorder notes_;
    SentCapture sent_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    ScopedGlobal<CommandPanelFields> panel_{CommandPanel(), CommandPanelFields{}};
};

TEST_F(PersonFinderTest, ANameAnswersAsItsPlayerIsOnlineOrNot) {
    struct Case {
        const char* name;
        bool confirmed;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        std::vector<int> findersLeft;
    } cases[] = {
        {"Ann", true, {B({163, 14}) + I32(4242) + B({7})}, {}, {9}},
        {"Bob", true, {}, {"此人目前不在线上"}, {7, 9}},
        {"Ann", false, {}, {}, {7, 9}},
    };
    // In the first row both finders are carried, yet the one with the remembered byte 7 is used up
    // and 9 stays. An unknown name or a cancel leaves both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(c.confirmed ? " confirmed" : " cancelled"));
        // The bag is rebuilt for each row because a successful search removes a finder.
        role_.Bag(3) = TRoleBag{};
        PutFinder(0, 7);
        PutFinder(1, 9);
        notes_.notes.clear();
        FindPersonByName(c.confirmed, c.name);
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        EXPECT_EQ(Finders(), c.findersLeft);
    }
}

}  // namespace
}  // namespace qc::test
