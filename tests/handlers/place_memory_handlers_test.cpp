// 185/31-33: the place-memory result notes, the teleport offer's question (with the place
// name of its map) and the bytes its answer sends, and a martial-art display on a character
// that is not visible.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class PlaceMemoryTest : public ::testing::Test {
protected:
    PlaceMemoryTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 185, B(sub) + rest);
    }

    NoteRecorder notes_;
    QuestionRecorder questions_;
    TestClient client_;
    SentCapture capture_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(PlaceMemoryTest, ResultsAndTeleportOffer) {
    for (uint8_t result : {1, 2, 3}) Send(31, B(result));
    // Six bytes with map 0 note that nothing is remembered; five bytes do nothing.
    Send(32, U16(0) + U16(1) + U16(2));
    Send(32, U16(0) + U16(1) + B(2));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"已成功记忆这个地点", "无法记忆这个地点", "无记忆任何点"}));
    EXPECT_TRUE(questions_.texts.empty());

    // A map without a place name asks for the last remembered point.
    Send(32, U16(65000) + U16(1) + U16(2));
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], "确定要传送到上一个记忆点吗？");
    const auto answer = questions_.answers[0];
    answer(true, 2);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x22, 2})}));
    // With a pending slot OK sends it; Cancel clears it and sends nothing.
    role_.PendingTeleportSlot = 3;
    answer(true, 2);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x22, 0, 3})}));
    answer(false, 2);
    EXPECT_EQ(role_.PendingTeleportSlot, 0);
    EXPECT_TRUE(capture_.Drain().empty());
}

// The question quotes the place name of the remembered map; the field and region maps
// are named by the world map's region names, every one of them.
TEST_F(PlaceMemoryTest, TheTeleportQuestionNamesTheRegionMapsByTheirRegionNames) {
    const std::pair<uint16_t, const char*> cases[] = {
        {1000, "野外"}, {8000, "野外"}, {9000, "大漠"}, {9851, "艋□"}, {9852, "赤嵌"}, {9151, "东北"},
        {9501, "农田"}, {9529, "农田"}, {9350, "西伯利亚"}, {9351, "云南"}, {9352, "新疆"}, {9353, "外国市集"},
        {9354, "苗族市集"}, {9355, "回族市集"}, {1100, "高昌"},
    };
    for (const auto& [map, place] : cases) {
        questions_.texts.clear();
        Send(32, U16(map) + U16(1) + U16(2));
        ASSERT_EQ(questions_.texts.size(), 1u) << map;
        EXPECT_EQ(questions_.texts[0], "确定要传送到〈" + ByteString(place) + "〉") << map;
    }
}

// The offer quotes the map's place name, as the player reads it.
TEST_F(PlaceMemoryTest, TeleportOfferQuotesThePlaceName) {
    const std::pair<uint16_t, const char*> cases[] = {
        {2, "监狱"}, {98, "监狱"}, {109, "渡轮"}, {152, "渡轮"}, {8201, "菜园"}, {8208, "斗鱼场"}, {1, "擂台"},
    };
    for (const auto& [map, place] : cases) {
        Send(32, U16(map) + U16(1) + U16(2));
        ASSERT_FALSE(questions_.texts.empty()) << map;
        EXPECT_EQ(questions_.texts.back(), "确定要传送到〈" + ByteString(place) + "〉") << map;
    }
    EXPECT_EQ(questions_.texts.size(), std::size(cases));
}

TEST_F(PlaceMemoryTest, ArtShowNeedsExactlyFiveBytesAndAVisibleCharacter) {
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(33, I32(77) + B(1));        // not visible: nothing
    Send(33, I32(77) + B({1, 0}));   // six bytes: ignored
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped);
    Send(33, U16(1) + U16(0x8000) + B(1));  // an id with its top bit set
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
    // Without the result byte the record is dropped.
    Send(31, {});
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 2);
}

}  // namespace
}  // namespace qc::test
