// The test peer's builders of the own character's records (tests/peer/role_records.py),
// written from the record's field table independently of the client's readers, read back
// by the client: each named field lands where the reader stores it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/test_paths.h"
#include "world/own_role_service.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Runs the builder with fixed arguments and returns the payload bytes it prints as hex.
std::string Build(const std::string& args) {
    // The path is quoted for the shell, so it may hold spaces; args goes in unquoted, so each
    // space in it separates two arguments of the script.
    const std::string command =
        std::string("python3 '") + qc::test::SourceDir().string() + "/tests/peer/role_records.py' " + args;
    // pclose is the deleter, so the pipe is closed on every way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string hex;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) hex.append(buffer, n);
    std::string bytes;
    // Two hex digits make one byte: "7b0a" gives 0x7b and 0x0a. The bound i + 1 leaves out a lone
    // last character, and a newline at the start of a pair ends the payload.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == '\n') break;
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Puts two test items, 3001 and 3002, into the global item table for the length of one test and
// makes role_ the own role that the client's readers fill.
class RolePeerRecordsTest : public ::testing::Test {
protected:
    RolePeerRecordsTest() {
        context_.Context().ownCharacter.Own(std::make_unique<RoleCharacterService>());
        for (uint16_t id : {3001, 3002}) {
            // The index entry and the table record are saved before they are overwritten, because
            // both tables are global and outlive the test; the destructor puts them back.
            saved_[id - 3001] = ItemIdIndex()[id];
            savedRecords_[id - 3001] = ItemTable()[29100 + id - 3001];
            ItemTable()[29100 + id - 3001] = ItemRd{};
            ItemTable()[29100 + id - 3001].Id = id;
            ItemTable()[29100 + id - 3001].Kind = 5;
            // The index leads from an item id to its table place: 3001 to 29100, 3002 to 29101.
            ItemIdIndex()[id] = static_cast<uint16_t>(29100 + id - 3001);
        }
    }
    ~RolePeerRecordsTest() override {
        for (uint16_t id : {3001, 3002}) {
            ItemIdIndex()[id] = saved_[id - 3001];
            ItemTable()[29100 + id - 3001] = savedRecords_[id - 3001];
        }
    }

    uint16_t saved_[2]{};
    ItemRd savedRecords_[2]{};
    test::TestClient context_;
    Tqo_Role role_;
    // Declared after role_ and so destroyed before it: the scope ends while the role it refers to
    // still exists.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    test::SentCapture sent_;
};

TEST_F(RolePeerRecordsTest, GameEntryFieldsLandInTheRecord) {
    const std::string payload = Build(
        "entry --clock 96 --item 3001,5,40 --item 3002,7,50 --equip 6=3002,7,50 "
        "--set Attr69=-10 --set Attr80=-2000 --set Money=4000000000 --set SectId=15 --set Attr73=37 "
        "--set Status27=9 --set ArtId20=9001 --set ArtLevel20=3 --set TrainedExp10=-7 --set Attr372=5 "
        "--set GameMaster=1 --set MartialArtCount=21");
    // int32 clock, item list, equipment, the avatar's 50-byte block, the attribute block.
    ASSERT_EQ(payload.size(), 4u + 2 + 10 + 45 + 50 + 901);
    const size_t blockAt = 4 + 2 + 10 + 45;
    // LoadOwnRole gets the payload without the clock and the avatar block: bytes 4 to 60, then
    // everything from byte 111 on, 57 + 901 = 958 bytes.
    const std::string record = payload.substr(4, blockAt - 4) + payload.substr(blockAt + 50);
    Context().OwnCharacter().LoadOwnRole(record);
    EXPECT_EQ(role_.Attr69, -10);
    EXPECT_EQ(role_.Attr80, -2000);
    // 4000000000 does not fit a signed 32-bit value, so this also shows that the amount is read as
    // unsigned.
    EXPECT_EQ(role_.Money, 4000000000u);
    EXPECT_EQ(role_.GetFactionId(), 15);
    EXPECT_EQ(role_.Attr73, 37);
    EXPECT_EQ(role_.StatusSlots[27], 9);
    EXPECT_EQ(role_.MartialArts[20].ArtId, 9001);
    EXPECT_EQ(role_.MartialArts[20].Level, 3);
    EXPECT_EQ(role_.TrainedSkills[10].Experience, -7);
    EXPECT_EQ(role_.Attr372, 5);
    EXPECT_TRUE(Context().OwnCharacter().IsGameMaster());
    // The lookup goes by art id, not by place: 9001 lies at index 20, the last one that
    // MartialArtCount=21 covers.
    EXPECT_EQ(role_.GetMartialArtLevel(9001), 3);
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 3002);
    // Two items were sent, but bag 1 counts one, with the variant 5 given for 3001; 3002 is found
    // in equipment slot 6.
    EXPECT_EQ(role_.Bag(1).Count, 1);
    EXPECT_EQ(role_.Bag(1).Places[0].Variant, 5);
}

TEST_F(RolePeerRecordsTest, ValueRecordsOfTheBuilders) {
    // Attribute 60 arrives in Money; 4294967295 is the largest value of 32 bits.
    context_.Context().Messages().Dispatch(context_.Context(), 123, Build("attrs 30=5 69=-10 60=4294967295"));
    EXPECT_EQ(role_.Attr30, 5);
    EXPECT_EQ(role_.Attr69, -10);
    EXPECT_EQ(role_.Money, 4294967295u);
    // An indexed value names a group and a place in it: 62,27 is StatusSlots[27] and 85,14 is
    // EquippedArts[14].
    context_.Context().Messages().Dispatch(context_.Context(), 114, Build("indexed 62,27=-3 85,14=900"));
    EXPECT_EQ(role_.StatusSlots[27], -3);
    EXPECT_EQ(role_.EquippedArts[14], 900);
    context_.Context().Messages().Dispatch(context_.Context(), 118, Build("table 100,0,3=0 181,0,5=0 190,0,3=0"));
    // Each of the three table entries queues one message, in the order of the entries. Nothing
    // empties the queue earlier in the test, so the count also shows that messages 123 and 114
    // queued nothing here.
    ASSERT_EQ(sent_.comm.NormalQueue.size(), 3u);
    EXPECT_EQ(sent_.comm.NormalQueue[0], ByteString("\x2d\x03"));
    EXPECT_EQ(sent_.comm.NormalQueue[1], ByteString("\x96\xca"));
    EXPECT_EQ(sent_.comm.NormalQueue[2], ByteString("\x31\x0c\x06"));

    // ReadAttributeRecord takes the attribute block alone, so the first 50 bytes of the update are
    // cut off.
    role_.ReadAttributeRecord(Build("update --set Money=77 --set Status21=4").substr(50));
    EXPECT_EQ(role_.Money, 77u);
    EXPECT_EQ(role_.StatusSlots[21], 4);
}

}  // namespace
}  // namespace qc
