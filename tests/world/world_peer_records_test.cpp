// The test peer's builders of the records about characters in view
// (tests/peer/world_records.py), written from the records' field tables independently of
// the client, dispatched through the client's handlers of codes 48, 97, 7 and 64.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "engine/util/keys.h"
#include "net/qo_comm.h"
#include "platform/socket.h"
#include "world/world_fixture.h"
#include "world/world_handlers.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

// Runs the builder once on several script lines; gives each line's message code and
// payload bytes, in order.
std::vector<std::pair<int, ByteString>> Build(const std::vector<std::string>& lines) {
    std::string command = std::string("python3 '") + qc::test::SourceDir().string() + "/tests/peer/world_records.py'";
    for (size_t i = 0; i < lines.size(); ++i) command += (i ? " '|' " : " ") + lines[i];
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::pair<int, ByteString>> out;
    if (!pipe) return out;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, n);
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        ByteString bytes;
        for (size_t i = space + 1; i + 1 < line.size(); i += 2) {
            bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        }
        out.emplace_back(std::stoi(line.substr(0, space)), bytes);
    }
    return out;
}

class WorldPeerRecordsTest : public WorldTest {
protected:
    WorldPeerRecordsTest() {
        RegisterWorldHandlers(context.Messages());
        Commute() = &comm;
    }
    ~WorldPeerRecordsTest() override { Commute() = savedCommute; }
    // Builds every line of the test at once (one interpreter start).
    void Prepare(const std::vector<std::string>& lines) {
        built_.clear();
        const auto records = Build(lines);
        ASSERT_EQ(records.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) built_.emplace_back(lines[i], records[i]);
    }
    void Send(const std::string& line) {
        for (const auto& [text, record] : built_) {
            if (text != line) continue;
            context.Messages().Dispatch(context, static_cast<uint8_t>(record.first), record.second);
            return;
        }
        FAIL() << "not prepared: " << line;
    }
    size_t Queued() const { return comm.NormalQueue.size() + comm.PriorityQueue.size(); }

    std::vector<std::pair<std::string, std::pair<int, ByteString>>> built_;
    Tqo_Commute* savedCommute = Commute();
    Tqo_Commute comm{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
};

TEST_F(WorldPeerRecordsTest, RefreshAddsOrUpdatesWithoutTheTransformRule) {
    Prepare({"refresh 20 3345 300 200 Ann 2 30", "refresh 21 7 40 50 Bo 3"});
    Tqo_Man& ann = MakeMan(20, 7, 1, 1);
    Send("refresh 20 3345 300 200 Ann 2 30");
    EXPECT_EQ(&ann, men->Find(20));
    EXPECT_EQ(ann.X, 300);
    EXPECT_EQ(ann.Y, 200);
    EXPECT_EQ(ann.MapId, 3345);
    EXPECT_EQ(ann.Transformed, 0);
    EXPECT_EQ(ann.GetName(), "Ann");
    EXPECT_EQ(ann.GetFigure(), 2);
    EXPECT_EQ(ann.StepTime, 30 * 14 - 20);
    Send("refresh 21 7 40 50 Bo 3");  // not in view: added
    ASSERT_NE(men->Find(21), nullptr);
    EXPECT_EQ(men->Find(21)->GetName(), "Bo");
    EXPECT_EQ(men->Count, 2);
}

TEST_F(WorldPeerRecordsTest, FiguresAppearReadTheShortRecordAndHideArrivingCarts) {
    Prepare({"figures 20 8 310 220 2", "figures 30 8 10 20 20 43005", "figures 31 8 10 20 20 43011", "figures 32 3345 10 20"});
    Tqo_Man& ann = MakeMan(20, 7, 1, 1);
    players->Find(20)->SetName("Ann");
    Send("figures 20 8 310 220 2");
    EXPECT_EQ(ann.X, 310);
    EXPECT_EQ(ann.Y, 220);
    EXPECT_EQ(ann.MapId, 8);
    EXPECT_EQ(ann.StepTime, 20);
    EXPECT_EQ(ann.GetName(), "Ann");  // the short record holds no names
    EXPECT_EQ(ann.HiddenAfterAppear, 0);

    // A new character with a cart of the listed kinds stays hidden for a moment; another
    // cart kind does not.
    Send("figures 30 8 10 20 20 43005");
    ASSERT_NE(men->Find(30), nullptr);
    EXPECT_EQ(men->Find(30)->HiddenAfterAppear, 1);
    EXPECT_EQ(men->Find(30)->HiddenSince, now);
    Send("figures 31 8 10 20 20 43011");
    ASSERT_NE(men->Find(31), nullptr);
    EXPECT_EQ(men->Find(31)->HiddenAfterAppear, 0);
    Send("figures 32 3345 10 20");
    EXPECT_EQ(men->Find(32)->Transformed, 1);
}

TEST_F(WorldPeerRecordsTest, PlacementsPlaceAndTheProbeIsAnsweredOnce) {
    Prepare({"place 20 140 160 2", "placeprobe", "place 1 620 640 4", "place 99 1 1 1"});
    MakeOwn(1, 7, 500, 500);
    Tqo_Man& ann = MakeMan(20, 7, 100, 100);
    ann.WalkTo(300, 300);
    Send("place 20 140 160 2");
    EXPECT_EQ(ann.X, 140);
    EXPECT_EQ(ann.Y, 160);
    EXPECT_EQ(ann.Direction, 2);
    EXPECT_EQ(ann.Motion, 0);
    EXPECT_EQ(Queued(), 0u);

    Send("placeprobe");
    ASSERT_EQ(Queued(), 1u);
    const ByteString reply = comm.NormalQueue.empty() ? comm.PriorityQueue.front() : comm.NormalQueue.front();
    EXPECT_EQ(reply, Keys().Bytes("place_probe_reply_hex"));

    // The own id: the avatar is placed and the camera follows the new point.
    Send("place 1 620 640 4");
    EXPECT_EQ(men->OwnAvatar()->X, 620);
    EXPECT_EQ(camera->FollowX, 620);
    EXPECT_EQ(camera->FollowY, 640);
    Send("place 99 1 1 1");  // not in view: nothing
    EXPECT_EQ(men->Find(99), nullptr);
}

TEST_F(WorldPeerRecordsTest, PlayerRecordsAddOrUpdateAndAFullDirectoryStillReadsThem) {
    Prepare({"players 20:Ann:2 21:Bo:3", "players 20:Anna:4", "players 90:Cy:2 21:Dee:3"});
    Send("players 20:Ann:2 21:Bo:3");
    ASSERT_NE(players->Find(20), nullptr);
    EXPECT_EQ(players->Find(20)->Name, "Ann");
    EXPECT_EQ(players->Find(21)->Name, "Bo");
    EXPECT_EQ(players->Find(21)->ShownFigure, 3);
    const int32_t count = players->Count;
    Send("players 20:Anna:4");
    EXPECT_EQ(players->Count, count);  // the same id updates its record
    EXPECT_EQ(players->Find(20)->Name, "Anna");

    // With every place taken, a new player is read past and the next record still lands.
    for (int32_t id = 1000; players->Count < Tqo_PlayerManager::kCapacity; ++id) players->AddPlayer(id);
    Send("players 90:Cy:2 21:Dee:3");
    EXPECT_EQ(players->Find(90), nullptr);
    EXPECT_EQ(players->Find(21)->Name, "Dee");
}

}  // namespace
}  // namespace qc::test
