/*
 * Checks the player directory, a table of fixed capacity whose places are found by id or name, and
 * the player records it holds. A player keeps its place until removed; holes are filled lowest
 * first, and Top stays one past the highest held place. Removal is announced through the message
 * log of the current context, so the test that checks this installs one first. Other tests feed
 * raw message bytes to the readers, which take text from the front, and then look at the fields.
 * Sect, organisation and title changes run over the whole table at the end.
 */
#include "world/qo_playermanager.h"

#include <gtest/gtest.h>

#include "core/client_context.h"
#include "base/errors.h"

namespace qc {
namespace {

// Keeps only the friend announcements, as pairs of id and kind; notes and chat lines are
// discarded.
struct FriendLog final : MessageLogService {
    std::vector<std::pair<int32_t, uint8_t>> announced;
    void AddNote(const ByteString&, uint8_t) override {}
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AnnounceFriendOnline(int32_t id, uint8_t kind) override { announced.emplace_back(id, kind); }
};

TEST(PlayerManager, PlacesReuseHolesAndTopShrinksPastTrailingHoles) {
    Tqo_PlayerManager m;
    EXPECT_EQ(m.AddPlayer(10), 0);
    EXPECT_EQ(m.AddPlayer(11), 1);
    EXPECT_EQ(m.AddPlayer(12), 2);
    EXPECT_EQ(m.AddPlayer(13), 3);
    m.RemovePlayer(11);
    // Count falls with each removal, but Top stays 4 because place 3 is still held.
    EXPECT_EQ(m.Count, 3);
    EXPECT_EQ(m.Top, 4);
    EXPECT_EQ(m.GetPlayer(1), nullptr);  // a hole
    EXPECT_EQ(m.AddPlayer(14), 1);       // lowest hole reused
    EXPECT_EQ(m.AddPlayer(15), 4);       // no holes: appended at Top
    m.RemovePlayer(12);
    m.RemovePlayer(14);
    m.RemovePlayer(15);                  // the highest place: place 3 is still held
    EXPECT_EQ(m.Top, 4);
    m.RemovePlayer(13);
    EXPECT_EQ(m.Top, 1);                 // places 3, 2, 1 are all holes now
    m.RemovePlayer(10);
    EXPECT_EQ(m.Top, 0);
    EXPECT_EQ(m.Count, 0);
    m.RemovePlayer(99);  // unknown: nothing
    EXPECT_EQ(m.GetPlayer(0), nullptr);
    EXPECT_EQ(m.GetPlayer(-1), nullptr);
}

TEST(PlayerManager, RemovalAnnouncesOfflineAndFullTableRefuses) {
    ClientContext ctx;
    FriendLog log;
    ctx.messageLog.Set(&log);
    // The manager is given no context of its own, so ctx has to be made the current one for the
    // announcement to reach log.
    ScopedContext scoped(ctx);
    Tqo_PlayerManager m;
    // Ids start at 1 and places at 0, so id 7 sits in place 6, the one reused below.
    for (int32_t i = 0; i < Tqo_PlayerManager::kCapacity; ++i) ASSERT_EQ(m.AddPlayer(i + 1), i);
    EXPECT_EQ(m.AddPlayer(5000), -1);
    EXPECT_EQ(m.Count, Tqo_PlayerManager::kCapacity);
    m.RemovePlayer(7);
    EXPECT_EQ(log.announced, (std::vector<std::pair<int32_t, uint8_t>>{{7, 2}}));
    EXPECT_EQ(m.AddPlayer(5000), 6);
    // The table is full again, yet a known id is found without needing a free place.
    EXPECT_EQ(m.IndexOrAdd(5000), 6);
}

TEST(PlayerManager, LookupsByIdAndCaseFreeName) {
    Tqo_PlayerManager m;
    m.GetPlayer(m.AddPlayer(1))->SetName("ABC");
    m.GetPlayer(m.AddPlayer(2))->SetName("\xd5\xc5\xc8\xfd");
    EXPECT_EQ(m.IndexOfName("abc"), 0);
    EXPECT_EQ(m.IndexOfName("\xd5\xc5\xc8\xfd"), 1);
    // 0xF5 is 0xD5 plus 0x20, the same step as from "A" to "a". Folding case on every byte would
    // wrongly match these two names.
    EXPECT_EQ(m.IndexOfName("\xf5\xc5\xc8\xfd"), -1);  // GBK bytes compare as they are
    EXPECT_EQ(m.IndexOfId(2), 1);
    EXPECT_EQ(m.IndexOfId(3), -1);
    EXPECT_EQ(m.GetPlayer(m.Top), nullptr);
}

TEST(PlayerManager, ReadsRecordsSanitisingTheNameAndKeepsFieldsBeforeACut) {
    Tqo_PlayerManager m;
    const int32_t at = m.AddPlayer(42);
    // name "a b\xA1\x40", nickname "nick", figures 3 and 0x83, sect 7, org 9, party -2, then the next record
    ByteString text = ByteString("\x05" "a b\xA1\x40" "\x04" "nick" "\x03\x83\x07\x00\x09\x00\xfe\xff", 19) + "next";
    m.ReadRecordAt(at, text);
    const Tqo_Player& p = *m.GetPlayer(at);
    // Sanitising works byte for byte and keeps the length of five: the blank becomes "$", and the
    // pair A1 40 becomes "!&".
    EXPECT_EQ(p.Name, "a$b!&");
    EXPECT_EQ(p.Nickname, "nick");
    EXPECT_EQ(p.BaseFigure, 3);
    EXPECT_EQ(p.ShownFigure, 0x83);
    EXPECT_EQ(p.FactionId, 7);
    EXPECT_EQ(p.OrgId, 9);
    // The party id is signed: bytes FE FF, low byte first, give -2.
    EXPECT_EQ(p.PartyId, -2);
    EXPECT_EQ(text, "next");

    // The seventh byte is the literal's own closing zero. It is read as the shown figure, and the
    // text then ends where the sect id should start.
    ByteString cut = ByteString("\x02" "xy" "\x01" "n" "\x05", 7);
    Tqo_Player q(1);
    EXPECT_THROW(q.ReadFromMessage(cut), RangeError);
    EXPECT_EQ(q.Name, "xy");
    EXPECT_EQ(q.Nickname, "n");
    EXPECT_EQ(q.BaseFigure, 5);

    ByteString untouched = "abc";
    m.ReadRecordAt(5, untouched);  // an empty place leaves the text alone
    EXPECT_EQ(untouched, "abc");
}

TEST(PlayerManager, NamesAreCutAndDisplayedWithTheVisibleBlank) {
    Tqo_Player p(1);
    p.SetName("x\xA1\x40y");  // SetName does not sanitise
    // Only the displayed name changes: the wide blank A1 40 is shown as A1 B7, while the single
    // bytes around it stay.
    EXPECT_EQ(p.GetDisplayName(), "x\xA1\xB7y");
    p.SetName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(p.Name, "abcdefghijklmnop");
    p.SetName("ab\xA1");
    // A name that ends in half of a two-byte character is displayed as empty.
    EXPECT_EQ(p.GetDisplayName(), "");
    p.SetOrgName(ByteString(30, 'o'));
    EXPECT_EQ(p.OrgName.size(), 20u);
}

TEST(PlayerManager, SectAndOrganisationChanges) {
    Tqo_PlayerManager m;
    for (int32_t id = 1; id <= 3; ++id) {
        Tqo_Player& p = *m.GetPlayer(m.AddPlayer(id));
        p.FactionId = id == 3 ? 8 : 5;
        p.SetFactionName("sect");
        p.OrgId = 20;
    }
    // The first argument picks one player, the second a sect, and 0 leaves that choice out.
    m.ClearFaction(0, 5);  // only the sect's members
    EXPECT_EQ(m.Find(1)->FactionId, 0);
    EXPECT_EQ(m.Find(2)->FactionName, "");
    EXPECT_EQ(m.Find(3)->FactionId, 8);
    m.ClearFaction(3, 0);  // only the one player
    EXPECT_EQ(m.Find(3)->FactionId, 0);

    m.ReplaceOrganisation(20, 21);
    EXPECT_EQ(m.Find(2)->OrgId, 21);
    m.ClearOrganisation(21);
    EXPECT_EQ(m.Find(1)->OrgId, 0);

    // two bytes skipped, then 13-byte records; an unknown id is skipped, a short tail ignored
    ByteString titles = ByteString("\x00\x00", 2) + ByteString("\x02\x00\x00\x00\x03" "abc" "\0\0\0\0\0", 13) +
                        ByteString("\x63\x00\x00\x00\x02" "zz" "\0\0\0\0\0\0", 13) + "tail";
    // A record is a four-byte id, a length byte and eight bytes of text. Id 2 gets "abc", 0x63 is
    // the unknown 99, and the four bytes of "tail" are too few for a record.
    m.ReadFactionTitles(titles);
    EXPECT_EQ(m.Find(2)->FactionTitle, "abc");

    // Id 77 is not in the directory and is passed over.
    m.MarkTitled({1, 77});
    EXPECT_EQ(m.Find(1)->Titled, 1);
    m.UnmarkTitled({1});
    EXPECT_EQ(m.Find(1)->Titled, 0);
}

}  // namespace
}  // namespace qc
