// Characters coming into view (code 2), walking (code 6, with the server's probe) and
// leaving it (code 98), through the message registry.
#include "world/world_handlers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/util/keys.h"
#include "net/qo_comm.h"
#include "platform/socket.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

void PutU16(ByteString& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
void PutI32(ByteString& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}
void PutText(ByteString& b, size_t at, const ByteString& text) {
    b[at] = static_cast<char>(text.size());
    b.replace(at + 1, text.size(), text);
}

// One record of code 2: id, map, then the 90-byte appearance record.
ByteString AppearRecord(int32_t id, uint16_t map, uint16_t x, uint16_t y, const ByteString& name, uint8_t speed) {
    ByteString r(90, '\0');
    PutU16(r, 0, x);
    PutU16(r, 2, y);
    r[4] = 3;  // direction
    PutText(r, 5, name);
    r[46] = 9;  // shown figure
    r[89] = static_cast<char>(speed);
    ByteString out;
    PutI32(out, id);
    out.push_back(static_cast<char>(map & 0xFF));
    out.push_back(static_cast<char>(map >> 8));
    return out + r;
}

ByteString WalkRecord(int32_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    ByteString out;
    PutI32(out, id);
    ByteString rest(8, '\0');
    PutU16(rest, 0, x1);
    PutU16(rest, 2, y1);
    PutU16(rest, 4, x2);
    PutU16(rest, 6, y2);
    return out + rest;
}

class WorldHandlersTest : public WorldTest {
protected:
    WorldHandlersTest() {
        RegisterWorldHandlers(context.Messages());
        Commute() = &comm;
    }
    ~WorldHandlersTest() override { Commute() = savedCommute; }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }

    Tqo_Commute* savedCommute = Commute();
    Tqo_Commute comm{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
};

TEST_F(WorldHandlersTest, CharactersAppearAddsOrUpdatesAndACutRecordKeepsTheOnesBefore) {
    Send(2, AppearRecord(20, 7, 300, 200, "Ann", 20) + AppearRecord(21, 3345, 100, 50, "Bo", 10));
    Tqo_Man* ann = men->Find(20);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->X, 300);
    EXPECT_EQ(ann->Y, 200);
    EXPECT_EQ(ann->MapId, 7);
    EXPECT_EQ(ann->GetName(), "Ann");
    EXPECT_EQ(ann->GetFigure(), 9);
    EXPECT_EQ(ann->StepTime, 260);
    Tqo_Man* bo = men->Find(21);
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->Transformed, 1);
    EXPECT_EQ(bo->TransformSprite, 10102);

    // The same id again updates its record: no second character.
    Send(2, AppearRecord(20, 7, 310, 210, "Ann", 20));
    EXPECT_EQ(men->Count, 2);
    EXPECT_EQ(men->Find(20)->X, 310);

    // A message cut inside its second record: the first applies, the second adds nothing.
    const ByteString two = AppearRecord(30, 7, 1, 2, "C", 5) + AppearRecord(31, 7, 3, 4, "D", 5);
    Send(2, two.substr(0, two.size() - 10));
    EXPECT_NE(men->Find(30), nullptr);
    EXPECT_EQ(men->Find(31), nullptr);
    EXPECT_EQ(players->Find(31), nullptr);
}

TEST_F(WorldHandlersTest, CharactersWalkAnswersTheProbeOnceAndStillMovesTheOthers) {
    MakeOwn(1, 7, 500, 500);
    Tqo_Man& walker = MakeMan(20, 7, 100, 100);
    const KeySettings& keys = Keys();
    const uint16_t px = static_cast<uint16_t>(keys.Constant("walk_probe_x1", 2));
    const uint16_t py = static_cast<uint16_t>(keys.Constant("walk_probe_y1", 2));
    Send(6, WalkRecord(20, 300, 200, 500, 150) + WalkRecord(99, px, py, 0, 0) + WalkRecord(1, 10, 10, 20, 20) +
                WalkRecord(55, 1, 1, 2, 2));
    ASSERT_EQ(comm.NormalQueue.size() + comm.PriorityQueue.size(), 1u);
    const ByteString reply = comm.NormalQueue.empty() ? comm.PriorityQueue.front() : comm.NormalQueue.front();
    EXPECT_EQ(reply, keys.Bytes("walk_probe_reply_hex"));
    EXPECT_EQ(walker.X, 200);  // the midpoint of (100, 100) and (300, 200)
    EXPECT_EQ(walker.Y, 150);
    EXPECT_EQ(walker.TargetX, 500);
    EXPECT_EQ(walker.Motion, 1);
    EXPECT_EQ(men->OwnAvatar()->Motion, 0);  // the own id's record is ignored
    EXPECT_EQ(men->Find(55), nullptr);       // not in view: not added
}

// Code 64 of the longest length, thousands of player records back to back (each id, name,
// nickname, figures, sect, organisation and party), the last one cut: every whole record
// is stored as it reads, and the cut one keeps the fields before its cut.
TEST_F(WorldHandlersTest, LongestPlayerRecordsMessageStoresEveryRecord) {
    ByteString records;
    int32_t id = 5000;
    // 25 bytes a record: 2,621 players, within the directory's 2,800.
    while (records.size() + 25 + 11 <= 65535) {
        PutI32(records, id);
        const ByteString name = "player" + std::to_string(id);
        records += static_cast<char>(name.size()) + name + ByteString("\x01n\x03\x04", 4);
        records += ByteString{static_cast<char>(id & 0xFF), 0, 9, 0, static_cast<char>(0xfe), static_cast<char>(0xff)};
        ++id;
    }
    PutI32(records, id);
    records += ByteString("\x02zz\x01m\x05", 7);  // cut after the first figure
    Send(64, records);
    const int32_t last = id;
    for (int32_t at : {5000, 5001, 5000 + (last - 5000) / 2, last - 1}) {
        const Tqo_Player* p = players->Find(at);
        ASSERT_NE(p, nullptr) << at;
        EXPECT_EQ(p->Name, "player" + std::to_string(at)) << at;
        EXPECT_EQ(p->Nickname, "n");
        EXPECT_EQ(p->BaseFigure, 3);
        EXPECT_EQ(p->FactionId, at & 0xFF);
        EXPECT_EQ(p->OrgId, 9);
        EXPECT_EQ(p->PartyId, -2);
    }
    const Tqo_Player* cut = players->Find(last);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Name, "zz");
    EXPECT_EQ(cut->BaseFigure, 5);
}

TEST_F(WorldHandlersTest, CharacterLeavesViewRemovesItButKeepsThePlayerRecord) {
    MakeMan(20, 7, 100, 100);
    MakeMan(21, 7, 120, 100);
    ByteString leave;
    PutI32(leave, 20);
    Send(98, leave);
    EXPECT_EQ(men->Find(20), nullptr);
    EXPECT_NE(men->Find(21), nullptr);
    EXPECT_NE(players->Find(20), nullptr);
    ByteString unknown;
    PutI32(unknown, 777);
    Send(98, unknown);  // not in view: nothing
    EXPECT_EQ(men->Count, 1);
}

}  // namespace
}  // namespace qc::test
