// The real program, headless against the test peer, through login, the game entry, the
// map entry and its ready message; then the builder-call switch makes it call a list of
// the message builders from a table file, and the peer packs each call from its own
// message table and compares. Every record on the way is checked by the peer's table
// (layout, header form, sequence value and check byte).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// One line per call: row name, sub-code where the row has several, the field values.
// The first (a world-channel line) is one the client sends on no other occasion: the
// peer's comparison starts with it. Codes are unique per line.
const char* const kCallTableLines[] = {
    "ChatChannelSay 1 h:00 h:68656c6c6f",
    "WhisperSay 70000 h:010102030405 h:6869",
    "ChatNearbySay h:00 h:686579",
    "ScenePositionReport 1 300 200 3",
    "NpcServiceRequest 12",
    "ItemUseRequest 500 3 4 1 0",
    "GroundItemPickUp 10 20 1 300 4",
    "NicknameChange h:6e69636b",
    "EquipItemRequest 2 3001 7 1",
    "UnequipItemRequest 3",
    "ServerValueEcho 123456",
    "SkillWorkRequest 40 2 300 5",
    "TradeMoneySet 1 5000",
    "BankMoney 0 1200",
    "BankItem 1 3001 5 2 7",
    "FriendAddRequest 4444",
    "PartyInviteReply 1 20",
    "ActionRequest 20 1 2 3 4 5 1 600 700 0 9",
    "PointsRequest 2 77",
    "ShopBuyRequest 1 3001 2 5 3 900",
    "AuctionBidPlace 3 4000",
    "WorkItemRequest 3002 1 2",
    "BodyguardGiveItems h:0102030405",
    "BankPoints 1 250",
    "OrgRankSet 20 2 h:6b696e67",
    "SceneRequest87 1",
    "WorkStart 1 2 3 400 500 6",
    "WorkDetail 7 8 900 1000 2",
    "SceneChangeRequest 1 320 240 2",
    "PowerUse 5 3",
    "SceneRequest110 2 7",
    "LotteryBuy 1 2 3",
    "OrgBid 2 1 1",
    "HqCraftRequest 3 17",
    "PetBuy 7 3",
    "LandBuy 1 7 3",
    "OrgMergeAccept 5 7 h:7077",
    "OrgMailAllRequest",
    "MonthlyFeeConvert 2",
    "FlowerGive 37001 4444",
    "IntroducerSet 16 1234567",
    "Code140Request",
};

struct CallRun {
    std::string output;
    std::vector<PeerEvent> events;
};

// The game entry's hex without an attribute block: clock, no items, the nine equipment
// places and the avatar's block, all zero.
std::string ShortEntry() { return std::string(static_cast<size_t>(4 + 47 + 50) * 2, '0'); }

// Runs the client with `clientTable` while the peer compares with `peerTable`; `entry` is
// the game entry's payload as hex.
CallRun RunCalls(const std::string& clientTable, const std::string& peerTable, const std::string& entry = ShortEntry()) {
    TempDir dir;
    std::string error;
    EXPECT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    EXPECT_TRUE(platform::WriteFileReplacing(dir.path() / "client_calls.txt", clientTable));
    EXPECT_TRUE(platform::WriteFileReplacing(dir.path() / "peer_calls.txt", peerTable));
    PeerProcess peer({"--accept", "--role-id", "4321", "--call-table", (dir.path() / "peer_calls.txt").string()},
                     "expect 25 5000\nsend 30 " + entry +
                         "\nwait 100\nentermap 1 300 200 4\nexpect 114 5000\nwait 4000\n");
    const std::string command =
        "cd " + Quote(dir.path().string()) + " && env QCLIENT_HEADLESS=1 QCLIENT_AUTOLOGIN=1 QCLIENT_MAX_TICKS=450 " +
        "QCLIENT_CALL_TABLE=" + Quote((dir.path() / "client_calls.txt").string() + "@150") + " " +
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " +
        std::to_string(peer.Port()) + " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
        Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    CallRun run;
    run.output = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.output;
    run.events = peer.Events();
    return run;
}

TEST(BuilderCallTableEndToEnd, EveryCalledBuilderPacksAsThePeerDoesAndADifferenceIsReported) {
    std::string client, peer;
    for (const char* line : kCallTableLines) {
        client += std::string(line) + "\n";
        // The peer expects another friend id than the client sends (FriendAddRequest, 37).
        peer += std::string(line) == "FriendAddRequest 4444" ? "FriendAddRequest 4445\n" : std::string(line) + "\n";
    }
    const CallRun run = RunCalls(client, peer);
    std::map<std::string, int> count;
    std::vector<int> mismatched;
    bool mapReadyAnswered = false;
    for (const PeerEvent& e : run.events) {
        ++count[e.event];
        if (e.event == "call_mismatch") mismatched.push_back(e.code);
        // From login to the game stage and after the map-ready message: every record
        // passes the peer's table (layout, header form, sequence value, check byte).
        EXPECT_NE(e.event, "catalogue_mismatch") << "code " << e.code;
        if (e.event == "record" && e.code == 114) mapReadyAnswered = true;
    }
    EXPECT_TRUE(mapReadyAnswered);
    const int lines = static_cast<int>(std::size(kCallTableLines));
    EXPECT_EQ(count["call_ok"], lines - 1) << run.output;
    EXPECT_EQ(mismatched, std::vector<int>{37});
    EXPECT_EQ(count["call_table_done"], 1);
    EXPECT_EQ(count["call_table_bad"], 0);
}

// The game entry's full attribute block carries the own character's 8-byte value at its
// offset 882, whose high four bytes check bytes 0, 2, 3 and 4 take in: with a value whose
// high bytes are not 0 every called builder's check byte still matches the peer's, which
// takes the value from the entry it sent.
TEST(BuilderCallTableEndToEnd, TheGameEntrysCheckValueFeedsTheCheckBytes) {
    std::string client;
    for (const char* line : kCallTableLines) client += std::string(line) + "\n";
    std::string block(901 * 2, '0');
    block.replace(882 * 2, 16, "0000000007316b95");  // high bytes 0x07, 0x31, 0x6b, 0x95
    const CallRun run = RunCalls(client, client, ShortEntry() + block);
    std::map<std::string, int> count;
    for (const PeerEvent& e : run.events) {
        ++count[e.event];
        EXPECT_NE(e.event, "catalogue_mismatch") << "code " << e.code;
        EXPECT_NE(e.event, "call_mismatch") << "code " << e.code;
    }
    EXPECT_EQ(count["call_ok"], static_cast<int>(std::size(kCallTableLines))) << run.output;
}

// A line the client cannot call ends the run with the line named.
TEST(BuilderCallTableEndToEnd, AnUnknownLineIsRefusedByName) {
    const CallRun run = RunCalls("NpcServiceRequest 12\nNoSuchMessage 1\n", "NpcServiceRequest 12\n");
    EXPECT_NE(run.output.find("line 2 (NoSuchMessage)"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qc::test
