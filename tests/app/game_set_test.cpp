// The per-role settings object: defaults, what it tells the server, the item rules, and
// its files under prlfile.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "app/main_window.h"
#include "app/money_buttons.h"
#include "app/prlfile.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "base/globals.h"
#include "platform/files.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/note_recorder.h"
#include "ui/qo_button.h"
#include "windows/qo_monthcardform.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// One queued message cut in two: its first byte is the code, the rest the payload.
struct Sent {
    uint8_t code;
    ByteString payload;
};

// The player directory, the own character, the control bar and the message log as far
// as the settings use them.
class FakeWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    // Gives the id of the first entry with exactly this name. No match gives nullopt, which stands
    // for a player the directory does not know, so a test sets up known players by filling ids.
    std::optional<int32_t> PlayerIdOfName(const ByteString& name) override {
        for (const auto& [n, id] : ids)
            if (n == name) return id;
        return std::nullopt;
    }
    std::vector<std::pair<ByteString, int32_t>> ids;
};

class FakeOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    bool WaistPackHasItems() override { return waistPack; }
    // An id of 0 means the test has set none, and the base class's own answer is used.
    int32_t OwnId() override { return id != 0 ? id : OwnCharacterService::OwnId(); }
    bool waistPack = false;
    int32_t id = 0;
};

class FakeBar final : public ControlBarService {
public:
    void SetCommandSlot(int, int16_t) override {}
    void SetChatSelector(uint8_t, const ByteString&) override {}
    std::optional<uint8_t> ChatSelector() override { return std::nullopt; }
    std::optional<std::array<uint8_t, 4>> Layout() override { return std::nullopt; }
    // Keeps what the settings hand to the bar, so a test can check that loading a layout also
    // applied it. It stays all zero until then.
    void ApplyLayout(const std::array<uint8_t, 4>& saved) override { applied = saved; }
    std::array<uint8_t, 4> applied{};
};

using FakeLog = NoteRecorder;

// The settings object under test with its surroundings replaced: its messages go through sender_
// into comm_, where they wait in NormalQueue, and its services are the fakes set in the client's
// context. The member order matters: sender_ takes the address of comm_, and sink_ writes into
// log_, so each must come after what it uses and be destroyed before it.
class GameSetTest : public ::testing::Test {
protected:
    // Each root is first given its own present value, which changes nothing; the scopes hold the
    // roots across the SetDataRoots call in the body. The prlfile folder has to exist before a
    // test writes into it.
    GameSetTest()
        : dataScope_(DataRoot(), DataRoot()), clientScope_(ClientRoot(), ClientRoot()),
          sink_([this](LogLevel, std::string_view line) { log_.emplace_back(line); }) {
        fs::create_directories(dir_.path() / "share" / "prlfile");
        SetDataRoots(dir_.path() / "share", dir_.path() / "maina");
        // The same id as in RoleFile(). The role file's path is passed in by the tests, while the
        // side files are looked up by this id.
        set_.RoleId = 1234;
        MsgSender() = &sender_;
        client_.Context().world.Set(&world_);
        client_.Context().ownCharacter.Set(&own_);
        client_.Context().controlBar.Set(&bar_);
        client_.Context().messageLog.Set(&notes_);
    }

    // The messages the settings sent, in order.
    std::vector<Sent> Sends() const {
        // Copies the queue without emptying it, so a second load adds to what the first one sent.
        // A test that wants to see the messages of one load clears NormalQueue before it.
        std::vector<Sent> sent;
        for (const auto& m : comm_.NormalQueue) sent.push_back({static_cast<uint8_t>(m[0]), m.substr(1)});
        return sent;
    }

    fs::path Prl(const std::string& name) const { return *PrlPath(name); }
    fs::path RoleFile() const { return Prl(RoleFileName(1234)); }
    static std::string Bytes(std::initializer_list<int> v) {
        std::string s;
        for (int b : v) s.push_back(static_cast<char>(b));
        return s;
    }
    // ASSERT_TRUE leaves just this helper: a failed write marks the test as failed, but the test's
    // body runs on.
    void Write(const fs::path& p, const std::string& bytes) { ASSERT_TRUE(platform::WriteFileReplacing(p, bytes)); }
    // The text "<missing>" tells an absent file from an empty one, and its 9 bytes fail the size
    // checks too.
    std::string Read(const fs::path& p) { return platform::ReadWholeFile(p).value_or("<missing>"); }

    TestClient client_;
    FakeWorld world_;
    FakeOwn own_;
    FakeBar bar_;
    FakeLog notes_;
    Tqo_Commute comm_{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender_{&comm_};
    TempDir dir_;
    ScopedGlobal<std::string> dataScope_;
    ScopedGlobal<std::string> clientScope_;
    std::vector<std::string> log_;
    ScopedLogSink sink_;
    Tqo_GameSet set_;
};

// No role file has been written at this point, so the load falls back to the defaults and still
// sends both option messages.
TEST_F(GameSetTest, NewRoleGetsTheDefaultsAndTellsTheServer) {
    set_.LoadFromFile(RoleFile());
    EXPECT_FALSE(set_.MusicOn);
    EXPECT_EQ(set_.Options[0], 0);
    for (int n = 1; n <= 13; ++n) EXPECT_EQ(set_.Options[n], (n == 8 || n == 10) ? 0 : 1) << n;
    EXPECT_EQ(set_.ChatSelectorValue, 2);
    EXPECT_EQ(set_.ChatSelectorCaption, ByteString("轻声细语"));
    EXPECT_EQ(set_.CommandPages[0][0], 1000);
    EXPECT_EQ(set_.CommandPages[1][2], 2007);
    EXPECT_EQ(set_.CommandPages[1][3], -1);
    EXPECT_EQ(set_.ChannelColours[8], 0xF816);
    ASSERT_EQ(Sends().size(), 2u);
    EXPECT_EQ(Sends()[0].code, 42);
    // Pairs of position and value for 1 to 13. Positions 8 and 10 are off and go out as 0;
    // position 9 goes out as 2 although Options[9] holds 1.
    EXPECT_EQ(Sends()[0].payload, Bytes({1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 0, 9, 2, 10, 0, 11, 1, 12, 1, 13, 1}));
    EXPECT_EQ(Sends()[1].code, 36);
    // Pairs in the fixed order; 1 on, 2 off; option 14 is position 81 inverted.
    EXPECT_EQ(Sends()[1].payload, Bytes({7, 1, 6, 1, 3, 1, 4, 1, 8, 1, 10, 1, 11, 1, 12, 2, 13, 1, 14, 2, 15, 2, 16, 1}));
}

TEST_F(GameSetTest, SaveAndLoadGiveBackTheSameSettings) {
    set_.SetDefaults();
    for (int p = 1; p < Tqo_GameSet::kOptionCount; ++p) {
        // 7p is odd exactly when p is, so odd positions become 1 and even ones 0 (17 gives 119,
        // hence 1). Neighbouring values differ, and a value read back one place off shows.
        // Positions 14, 15 and 59 keep their defaults and are left out of the comparison below.
        if (p != 14 && p != 15 && p != 59) set_.Options[p] = static_cast<uint8_t>((p * 7) % 2);
    }
    // Positions 1-13 are the server's copy of the channel switches 16-28.
    for (int n = 1; n <= 13; ++n) set_.Options[n] = set_.Options[Tqo_GameSet::kChannelPosition[n - 1]];
    // Both are switched on so that the 0 expected after the load proves they did not come back
    // from the file.
    set_.Options[87] = 1;
    set_.Options[80] = 1;
    set_.CommandPage = 4;
    // The two ends of the signed 16-bit range, the widest values a shortcut may have; beyond them
    // the loader falls back to the defaults.
    set_.CommandPages[3][5] = -32768;
    set_.CommandPages[8][7] = 32767;
    set_.ChannelColours[3] = 0x1234;
    set_.KeepSwitches[599] = 1;
    set_.KeepSwitches[0] = 1;
    set_.SaveToFile(RoleFile());
    EXPECT_EQ(Read(RoleFile()).size(), 1092u);

    // A fresh object, so that equal values can come from the files and not from memory.
    Tqo_GameSet loaded;
    loaded.RoleId = 1234;
    loaded.LoadFromFile(RoleFile());
    for (int p = 0; p < Tqo_GameSet::kOptionCount; ++p) {
        if (p == 14 || p == 15 || p == 59) continue;
        if (p == 87 || p == 80) {
            EXPECT_EQ(loaded.Options[p], 0) << p;  // never kept / from the stage controller
        } else {
            EXPECT_EQ(loaded.Options[p], set_.Options[p]) << p;
        }
    }
    EXPECT_EQ(loaded.CommandPage, 4);
    EXPECT_EQ(loaded.CommandPages, set_.CommandPages);
    EXPECT_EQ(loaded.ChannelColours, set_.ChannelColours);
    EXPECT_EQ(loaded.KeepSwitches, set_.KeepSwitches);
    // A used keep switch takes its item out of the usable list.
    EXPECT_EQ(loaded.UsableItems.size(), 142u);
}

// BuildRoleRecord gives the record without the keep switches that SaveToFile adds. The switches
// are set after the file is written, so finding them still on shows that a file without them
// leaves those in memory alone; with all of them on, no item is usable.
TEST_F(GameSetTest, RoleFileOfOnlyTheRecordKeepsTheKeepSwitches) {
    set_.SetDefaults();
    Write(RoleFile(), set_.BuildRoleRecord());
    set_.KeepSwitches.fill(1);
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.KeepSwitches[0], 1);
    EXPECT_EQ(set_.KeepSwitches[599], 1);
    EXPECT_TRUE(set_.UsableItems.empty());
}

TEST_F(GameSetTest, BadRoleFilesFallBackOrChangeNothing) {
    set_.SetDefaults();
    ByteString record = set_.BuildRoleRecord();
    // Page number outside 1..9: defaults, and the options are still sent.
    record[133] = 10;
    // Byte 53 holds position 60, whose default is 1. Reading 1 after the load therefore means that
    // the whole record was dropped, not just the bad page number.
    record[53] = 0;  // position 60 off in the file
    Write(RoleFile(), record);
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.Options[60], 1);
    EXPECT_EQ(Sends().size(), 2u);

    // A shortcut value outside 16 bits: defaults.
    record = set_.BuildRoleRecord();
    // The fourth byte of the little-endian value at 136 is its highest, so a 1 there makes the
    // value at least 16,777,216, far above 32,767. The record was built again first, which makes
    // the page number valid and leaves this as the one bad value.
    record[136 + 3] = 0x01;
    record[53] = 0;
    Write(RoleFile(), record);
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.Options[60], 1);

    // A file shorter than the record: settings unchanged, nothing sent.
    comm_.NormalQueue.clear();
    // The opposite of the default: had the short file led to the defaults, the option would be
    // back at 1.
    set_.Options[60] = 0;
    Write(RoleFile(), record.substr(0, 100));
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.Options[60], 0);
    EXPECT_TRUE(Sends().empty());
}

TEST_F(GameSetTest, ChatSelectorComesFromTheFileUnlessTheLinkIsResuming) {
    set_.SetDefaults();
    ByteString record = set_.BuildRoleRecord();
    // Byte 2 of the record is the chat selector.
    record[2] = 5;
    Write(RoleFile(), record);
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.ChatSelectorValue, 5);
    EXPECT_EQ(set_.ChatSelectorCaption, ByteString("队伍交谈"));
    // With the switch on, the same file's 5 is passed over and the selector becomes 0. The scope
    // lasts to the end of the test.
    ScopedGlobal<bool> resumeOn(ConnectionResumeSwitch(), true);
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.ChatSelectorValue, 0);
    EXPECT_EQ(set_.ChatSelectorCaption, ByteString("千里传音"));
    EXPECT_EQ(ChatSelectorCaption(7), ByteString());
}

TEST_F(GameSetTest, KillLogsKeepTheNewestFiftyAndLoadInOrder) {
    set_.SetDefaults();
    for (int i = 1; i <= 60; ++i) set_.DeathLog.push_back("kill " + std::to_string(i));
    set_.SaveToFile(RoleFile());
    const std::string file = Read(Prl(DeathLogName(1234)));
    // A 2-byte count, then 256 bytes for each entry: 2 + 50 * 256 = 12,802.
    ASSERT_EQ(file.size(), 2u + 50 * 256);
    EXPECT_EQ(static_cast<uint8_t>(file[0]), 50);
    // Bytes 0 and 1 are the count and byte 2 the entry's length, so the text starts at 3.
    EXPECT_EQ(file.substr(3, 7), "kill 60");  // newest first in the file

    Tqo_GameSet loaded;
    // Without the id the kill log, whose name is built from it, would not be found.
    loaded.RoleId = 1234;
    loaded.LoadFromFile(RoleFile());
    ASSERT_EQ(loaded.DeathLog.size(), 50u);
    // Of 60 entries the last 50 are kept, 11 to 60. The file has them newest first, and the load
    // turns them round, so the oldest is in front again.
    EXPECT_EQ(loaded.DeathLog.front(), "kill 11");
    EXPECT_EQ(loaded.DeathLog.back(), "kill 60");

    // Saving with an empty log deletes its file.
    loaded.DeathLog.clear();
    loaded.SaveToFile(RoleFile());
    EXPECT_FALSE(platform::FileExists(Prl(DeathLogName(1234))));
}

TEST_F(GameSetTest, KillLogShorterThanItsCountEndsTheLoadWithoutCrash) {
    // The count says 5 entries, which would take 2 + 5 * 256 = 1,282 bytes, but the file has 6.
    Write(Prl(DeathLogName(1234)), Bytes({5, 0, 3, 'a', 'b', 'c'}));
    // A complete music choice of 22 bytes: the switch, the length 3, the name and its padding. The
    // literal is split because a, b and c are hex digits: written in one piece, "\x03abc" would be
    // read as a single escape.
    Write(Prl(MusicChoiceName(1234)), std::string("\x01\x03" "abc", 5) + std::string(17, '\0'));
    set_.LoadFromFile(RoleFile());
    EXPECT_TRUE(set_.DeathLog.empty());
    EXPECT_EQ(set_.CustomMusicOn, 0);  // the load ended before the music choice
}

TEST_F(GameSetTest, ListsAreReadFromTheirFilesAndNotAppendedTwice) {
    ASSERT_TRUE(WriteBlockListFile(1234, {77, 88}, {"bad", "worse"}));
    ASSERT_TRUE(WriteFriendListFile(1234, {"ab", "cd"}, {"pal", "old"}, {400, 200}));
    // The directory gives old the id 250 where the file has 200, and old is dropped. The name pal
    // is not in the directory and keeps its stored 400.
    world_.ids = {{"old", 250}};
    set_.LoadFromFile(RoleFile());
    set_.LoadFromFile(RoleFile());  // the game stage entered again in the same run
    EXPECT_EQ(set_.BlockIds, (std::vector<ByteString>{"77", "88"}));
    EXPECT_EQ(set_.FriendNames, (std::vector<ByteString>{"pal"}));
    EXPECT_EQ(set_.FriendTags, (std::vector<ByteString>{"ab"}));
    EXPECT_EQ(set_.FriendIds, (std::vector<ByteString>{"400"}));
}

// A friend's name is kept as the chat shows names: a blank becomes its escape symbol.
TEST_F(GameSetTest, FriendNamesPassThroughTheChatNamesFilter) {
    ASSERT_TRUE(WriteFriendListFile(1234, {"ab"}, {"p l"}, {400}));
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.FriendNames, (std::vector<ByteString>{"p$l"}));
}

// A friend record whose name's length byte says more than its 16 bytes is skipped, not
// cut; the records after it still count.
TEST_F(GameSetTest, FriendRecordWithAnOverlongNameIsSkipped) {
    // Builds one 45-byte friend record: tag length and tag (3), name length and 16-byte name field
    // (17), id (4) and 21 zero bytes. The name length is passed apart from the name so that the
    // two can disagree.
    auto record = [](uint8_t nameLength, const std::string& name, int32_t id) {
        std::string r = std::string("\x02", 1) + "ab";
        r += static_cast<char>(nameLength);
        r += name;
        // The name may have at most 16 bytes: the subtraction is unsigned and would wrap round for
        // a longer one.
        r.append(16 - name.size(), '\0');
        // Lowest byte first: 401 becomes 91 01 00 00 in hex.
        for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF));
        r.append(21, '\0');
        return r;
    };
    // The first record claims 17 bytes for a field of 16. To find pals, the reader must still step
    // over that record's full 45 bytes.
    Write(Prl(FriendListName(1234)),
          Bytes({2, 0}) + record(17, "abcdefghijklmnop", 401) + record(4, "pals", 402));
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.FriendNames, (std::vector<ByteString>{"pals"}));
    EXPECT_EQ(set_.FriendIds, (std::vector<ByteString>{"402"}));
    EXPECT_EQ(set_.FriendTags, (std::vector<ByteString>{"ab"}));
}

TEST_F(GameSetTest, TextFormsOfTheLists) {
    // A block line counts up to its first star, so "34*x*y" gives 34; the line without a star and
    // the blank one are dropped.
    Write(Prl(BlockListTextName(1234)), "12*bad\r\nnostar\r\n\r\n34*x*y\r\n");
    // Blanks around a name are trimmed. The last name has 20 characters, more than the 16 a name
    // can have, and is dropped; low is dropped with its id 250, while a name the directory does
    // not know stays with id 0. The text has no tags, so each friend gets "__".
    Write(Prl(FriendListTextName(1234)), "  pal \r\nlow\r\nunknown\r\nthisnameiswaytoolong\r\n");
    world_.ids = {{"pal", 500}, {"low", 250}};
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.BlockIds, (std::vector<ByteString>{"12", "34"}));
    EXPECT_EQ(set_.FriendNames, (std::vector<ByteString>{"pal", "unknown"}));
    EXPECT_EQ(set_.FriendIds, (std::vector<ByteString>{"500", "0"}));
    EXPECT_EQ(set_.FriendTags, (std::vector<ByteString>{"__", "__"}));
}

TEST_F(GameSetTest, BlockListShorterThanItsCountKeepsWhatIsThere) {
    // The count says 3, but there is one whole record of 21 bytes: the id 7 in 4 bytes, the length
    // 1 and a 16-byte name. Unlike the kill log, a block list that is cut short keeps the records
    // read before the end.
    Write(Prl(BlockListName(1234)), Bytes({3, 0, 7, 0, 0, 0, 1, 'a'}) + std::string(15, '\0'));
    set_.LoadFromFile(RoleFile());
    EXPECT_EQ(set_.BlockIds, (std::vector<ByteString>{"7"}));
}

TEST_F(GameSetTest, SideFilesRoundTrip) {
    set_.SetDefaults();
    set_.CustomMusicOn = 1;
    set_.CustomMusicName = "SCENE3";
    set_.LayoutBytes = {1, 0, 1, 2};
    set_.TextList = {"line one", "line two"};
    set_.SaveToFile(RoleFile());
    EXPECT_EQ(Read(Prl(MusicChoiceName(1234))).size(), 22u);
    EXPECT_EQ(Read(Prl(ControlBarLayoutName(1234))), Bytes({1, 0, 1, 2}));

    Tqo_GameSet loaded;
    loaded.RoleId = 1234;
    loaded.LoadFromFile(RoleFile());
    // The layout is checked at the bar, since loading has to apply it and not just read it.
    const std::array<uint8_t, 4>& applied = bar_.applied;
    EXPECT_EQ(loaded.CustomMusicOn, 1);
    EXPECT_EQ(loaded.CustomMusicName, "SCENE3");
    EXPECT_EQ(applied, (std::array<uint8_t, 4>{1, 0, 1, 2}));
    EXPECT_EQ(loaded.TextList, set_.TextList);
}

TEST_F(GameSetTest, AFailedRoleFileWriteIsLoggedAndKeepsTheSavedFile) {
    set_.SetDefaults();
    set_.SaveToFile(RoleFile());
    const std::string before = Read(RoleFile());
    // The role file's folder turns into something that cannot be written into.
    const fs::path blocked = dir_.path() / "share" / "prlfile" / "blocked";
    fs::create_directories(blocked);
    // Makes the settings differ from the saved file, so that a write to the old place would show
    // in the comparison.
    set_.Options[60] = 0;
    // No folder named sub was made under blocked, so this write has nowhere to go.
    set_.SaveToFile(blocked / "sub" / "role.prl");
    EXPECT_EQ(Read(RoleFile()), before);
    bool logged = false;
    for (const auto& l : log_) logged |= l.find("cannot write role file") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(GameSetTest, UnmovableItems) {
    EXPECT_TRUE(set_.IsUnmovableItem(false, 28019));
    EXPECT_TRUE(set_.IsUnmovableItem(false, 45022));
    EXPECT_FALSE(set_.IsUnmovableItem(false, 11001));
    // The waist pack only while it holds something, with the note.
    bool& holds = own_.waistPack;
    holds = true;
    const std::vector<ByteString>& notes = notes_.notes;
    EXPECT_TRUE(set_.IsUnmovableItem(false, 40943));
    // An ASSERT, because notes[0] below must not be read from an empty list. The count also shows
    // that the two fixed ids refused above left no note.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "请先卸下霹雳腰包上的东西");
    holds = false;
    EXPECT_FALSE(set_.IsUnmovableItem(false, 40943));
}

TEST_F(GameSetTest, UnmovableByKindUsesTheItemTable) {
    ScopedGlobal<uint16_t> countScope(ItemCount(), ItemCount());
    const uint16_t saved = ItemIdIndex()[23456];
    const ItemRd savedRd = ItemTable()[5];
    ItemTable()[5].Id = 23456;
    ItemTable()[5].TradeClass = 9;
    // The lookup goes from the id through ItemIdIndex to the row in ItemTable, so both must be
    // set: id 23456 leads to row 5. Its trade class counts just when the first argument is true; 9
    // then blocks the move and 3 does not.
    ItemIdIndex()[23456] = 5;
    EXPECT_FALSE(set_.IsUnmovableItem(false, 23456));
    EXPECT_TRUE(set_.IsUnmovableItem(true, 23456));
    ItemTable()[5].TradeClass = 3;
    EXPECT_FALSE(set_.IsUnmovableItem(true, 23456));
    // The checks above are EXPECTs, so a failing one still reaches these lines and the shared
    // tables are put back for later tests.
    ItemTable()[5] = savedRd;
    ItemIdIndex()[23456] = saved;
}

TEST_F(GameSetTest, ListItemsComeFromTheFixedSetByTradeClass) {
    // A table of only these records (the whole table is put back afterwards).
    auto saved = std::make_unique<std::array<ItemRd, kItemTableSize>>(ItemTable());
    ItemTable().fill(ItemRd{});
    ItemTable()[7].Id = 11001;
    ItemTable()[7].TradeClass = 2;
    ItemTable()[8].Id = 11001;
    ItemTable()[8].TradeClass = 1;
    ItemTable()[9].Id = 99;  // not in the set
    ItemTable()[9].TradeClass = 1;
    ItemTable()[10].Id = 55048;
    ItemTable()[10].TradeClass = 3;  // in the set, wrong class
    std::vector<uint16_t> list{5};
    set_.CollectListItems(list);
    // Put back before the ASSERT below, which would leave the test early and the table changed.
    ItemTable() = *saved;
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], 5);  // appended to what the caller had
    // Two records share the id 11001, with trade classes 2 and 1. Each matching record adds an
    // entry, so the id comes twice.
    EXPECT_EQ(std::count(list.begin(), list.end(), 11001), 2);
    EXPECT_EQ(std::count(list.begin(), list.end(), 99), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), 55048), 0);
}

TEST_F(GameSetTest, UsableItemsFollowTheKeepSwitches) {
    set_.BuildUsableItemList();
    EXPECT_EQ(set_.UsableItems.size(), 143u);
    int offset = -1;
    ASSERT_TRUE(Tqo_GameSet::KeepSwitchPlace(59634, offset));
    EXPECT_EQ(offset, 400 + 7);  // array G, entry 8
    set_.KeepSwitches[static_cast<size_t>(offset)] = 1;
    // Turning a switch on does not change the list by itself; it has to be built again.
    set_.BuildUsableItemList();
    EXPECT_EQ(set_.UsableItems.size(), 142u);
    EXPECT_EQ(std::count(set_.UsableItems.begin(), set_.UsableItems.end(), 59634), 0);
}

TEST_F(GameSetTest, MoneyButtonsKeepTheirPlacesPerCharacter) {
    // The buttons' file is named after the own character, so this id must match the one in the
    // file name below.
    own_.id = 1234;
    EXPECT_EQ(MoneyButtonFileName(1234), "prlfile\\MoneyBtn1234.prl");
    const fs::path file = Prl(MoneyButtonFileName(1234));
    // The cast to unsigned makes the shifts well defined for negative places: -5 gives FB FF FF
    // FF.
    auto le32 = [](int32_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        return out;
    };
    // Without a file the default places are written.
    CreateMoneyButtons();
    // Left and top of each button in turn, 16 bytes in all: (660, 5) and (710, 5).
    EXPECT_EQ(Read(file), le32(660) + le32(5) + le32(710) + le32(5));
    FreeMoneyButtons();
    // A negative place becomes 0; a cut second record leaves the second button alone.
    Write(file, le32(-5) + le32(40) + le32(300));
    // The file has 12 bytes: a whole first record and just the left of the second. That lone 300
    // is not taken, and the second button stays at its default 710.
    CreateMoneyButtons();
    std::array<Tqo_DragButton*, 2>& buttons = MoneyButtons();
    EXPECT_EQ(buttons[0]->Left, 0);
    EXPECT_EQ(buttons[0]->Top, 40);
    EXPECT_EQ(buttons[1]->Left, 710);
    // A drop writes both places.
    buttons[1]->Left = 500;
    buttons[1]->OnDrop(buttons[1], nullptr);
    // The first button is written as it now stands, with 0 in place of the -5 that was read; the
    // second has its new left and the default top.
    EXPECT_EQ(Read(file), le32(0) + le32(40) + le32(500) + le32(5));
    // The card button opens the play-time card window.
    MoneyButtonClick(1);
    ASSERT_NE(MonthCardForm(), nullptr);
    EXPECT_TRUE(MonthCardForm()->Visible);
    FreeMonthCardWindows();
    FreeMoneyButtons();
    EXPECT_EQ(MoneyButtons()[0], nullptr);
}

TEST(GameSetNames, PrlfileNamesUseTheirFormats) {
    EXPECT_EQ(RoleFileName(42), "prlfile\\vk30000000042.prl");
    // The friend list's number is padded to one digit more than the block list's, while the music
    // and menu names take the id without padding. A changed width would make a player's existing
    // files impossible to find.
    EXPECT_EQ(FriendListName(42), "prlfile\\qv00000000042.frd");
    EXPECT_EQ(BlockListName(42), "prlfile\\qv0000000042.stp");
    EXPECT_EQ(MusicChoiceName(42), "prlfile\\music42.set");
    EXPECT_EQ(ControlBarLayoutName(42), "prlfile\\Menu42.set");
    EXPECT_EQ(WithoutPrlFolder(BlockListName(42)), "qv0000000042.stp");
}

}  // namespace
}  // namespace qc::test
