// Recorded server streams with the real stage controller: what the tick dispatches is
// recorded with its game tick, and a recorded login stream replayed through the registry
// takes the client into the game stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qo_loginform.h"
#include "net/record_replay.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "stage_fixture.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

std::string Le32(int64_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// An accepted login with a token that is none of the special ones: the role's name
// "hero", seven role bytes and its id.
std::string AcceptedLogin(int32_t id) {
    return std::string("\x01\x11\x22\x33\x44\x0c", 6) + "ANYOTHERTOKN" + std::string("\x04hero", 5) +
           std::string("\x01\x02\x03\x04\x05\x06\x07", 7) + Le32(id);
}

// The game entry: game clock, then the character record (n = 1, then 50 bytes up to the
// 50-byte entry block, then the rest).
std::string GameEntry() {
    return Le32(43) + std::string("\x01\x00", 2) + std::string(50, 'r') + std::string(50, 'B') + "end";
}

class StageReplayTest : public StageFixture {
protected:
    TempDir dir_;
};

TEST_F(StageReplayTest, RecordingKeepsEveryDispatchedRecordWithItsTick) {
    CreateConnected();
    const auto file = dir_.path() / "login.rec";
    ASSERT_TRUE(StartRecording(Messages(), file));
    Feed(3, "");
    Feed(12, "ignored too");
    stage_->StageTick();
    clock_.AdvanceMs(40);
    Feed(1, std::string("\x00\x08", 2));
    stage_->StageTick();

    const std::vector<RecordedRecord> records = ReadStreamFile(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].code, 3);
    EXPECT_EQ(records[1].code, 12);
    EXPECT_EQ(records[1].payload, "ignored too");
    EXPECT_EQ(records[2].code, 1);
    EXPECT_EQ(records[2].payload, std::string("\x00\x08", 2));
    EXPECT_EQ(records[0].tick, records[1].tick);
    EXPECT_EQ(records[2].tick - records[0].tick, 40u);
    // Only the owner may read what the server sent.
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(StageReplayTest, ReplayedLoginStreamEntersTheGame) {
    const auto file = dir_.path() / "login.rec";
    ASSERT_TRUE(platform::WriteFileReplacing(
        file, EncodeStream({{1000, 1, AcceptedLogin(4242)}, {1020, 3, ""}, {1060, 30, GameEntry()}})));

    CreateConnected();
    Commute()->NormalQueue.clear();
    // The stream's character record is a stand-in: the own character only keeps it.
    struct Own final : OwnCharacterService {
        void ApplyEnterInfo(const ByteString&) override {}
        void LoadOwnRole(const ByteString& r) override { role = r; }
        int32_t MapId() override { return 0; }
        ByteString role;
    } own;
    Services().ownCharacter.Set(&own);
    std::vector<uint32_t> ticks;
    ReplayStream(Messages(), Services(), ReadStreamFile(file), [&](uint32_t tick) { ticks.push_back(tick); });

    EXPECT_EQ(ticks, (std::vector<uint32_t>{1000, 1020, 1060}));
    EXPECT_EQ(Dropped(), 0u);
    EXPECT_EQ(stage_->CurrentStage, Tqo_StageCtrl::kGame);
    EXPECT_EQ(stage_->OwnCharacterId, 4242);
    EXPECT_EQ(stage_->RoleName, "hero");
    EXPECT_EQ(stage_->RoleCount, 1);
    EXPECT_EQ(stage_->LoginWaitFlag, 0);
    EXPECT_EQ(Messages().PreviousCode(), 30);
    ASSERT_NE(SceneCtrl(), nullptr);
    EXPECT_EQ(SceneCtrl()->Calendar, 40);
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{24, 25}));  // the client-check report, then the game-entry request
    EXPECT_EQ(LoginForm(), nullptr);
}

}  // namespace
}  // namespace qc::test
