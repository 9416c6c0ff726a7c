// Through the composition root: the top-ten message (57) fills the ranking board, short
// lists leave empty labels without hint, a second message while the board is open is
// ignored and kinds without a ranking open nothing; the map event's ranking menu opens
// through the scene's window table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/scene_npc_service_rules.h"
#include "support/bytes.h"
#include "support/test_client.h"
#include "ui/qo_label.h"
#include "windows/mav_billboard.h"
#include "windows/mav_tenboard.h"

namespace qc::test {
namespace {

// Each test drives a real client through its message dispatcher or the scene's window table, then
// reads the resulting window through its global accessor. The windows outlive the call that opened
// them, so the fixture deletes both after each test; deleting a null pointer does nothing, so
// tests that open neither need no special case.
class RankingBoardWireTest : public ::testing::Test {
protected:
    ~RankingBoardWireTest() override {
        delete Mav_Billboard();
        delete Mav_TenBoard();
    }
    void Dispatch(uint8_t code, const std::string& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // One list entry: a length byte, the name, then the score as eight bytes, lowest first. The
    // score -5 goes out as FB followed by seven FF bytes. The length byte limits names to 255
    // bytes.
    static ByteString Entry(const std::string& name, int64_t score) {
        ByteString s = B(static_cast<uint8_t>(name.size())) + name;
        for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(static_cast<uint64_t>(score) >> (8 * i)));
        return s;
    }

    TestClient client_;
};

TEST_F(RankingBoardWireTest, TheTopTenMessageFillsTheBoardAndASecondIsIgnored) {
    // Covers a score beyond 32 bits, a zero, which leaves the hint empty, and a negative one,
    // which is still shown.
    Dispatch(57, B({39}) + Entry("Ann", 1234567890123) + Entry("Bo", 0) + Entry("Cy", -5));
    TMav_TenBoard* board = Mav_TenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->BoardName, "十大金头脑");
    const std::vector<std::pair<std::string, std::string>> shown = {{"Ann", "1234567890123"}, {"Bo", ""}, {"Cy", "-5"}};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Places 3 to 9 have no entry and are compared with two empty strings.
        const auto [name, hint] = i < shown.size() ? shown[i] : std::pair<std::string, std::string>{};
        EXPECT_EQ(board->NameLabels[i]->Caption, name);
        EXPECT_EQ(board->NameLabels[i]->Hint, hint);
    }
    EXPECT_EQ(board->NameLabels[5]->Left, 297);
    EXPECT_EQ(board->NameLabels[9]->Top, 244);
    EXPECT_TRUE(npc_service::WindowExists("TMav_TenBoard"));

    // The same pointer, title and first name show that the open board is neither replaced nor
    // refilled.
    Dispatch(57, B({1}) + Entry("Di", 9));
    EXPECT_EQ(Mav_TenBoard(), board);
    EXPECT_EQ(board->BoardName, "十大金头脑");
    EXPECT_EQ(board->NameLabels[0]->Caption, "Ann");
}

TEST_F(RankingBoardWireTest, KindsWithoutARankingOpenNoBoard) {
    // Each message carries a complete entry, so only the kind can keep the board closed.
    for (int kind : {0, 38, 41, 200}) {
        Dispatch(57, B({kind}) + Entry("Ann", 1));
        EXPECT_EQ(Mav_TenBoard(), nullptr) << kind;
    }
}

TEST_F(RankingBoardWireTest, TheMapEventOpensTheMenuOfItsGroup) {
    EXPECT_FALSE(npc_service::WindowExists("TMav_billboard"));
    // The single argument 2 arrives as the board's group.
    EXPECT_TRUE(npc_service::OpenWindow("list pop-up", "TMav_billboard", "ShowBoard", {2}));
    ASSERT_NE(Mav_Billboard(), nullptr);
    EXPECT_EQ(Mav_Billboard()->BoardGroup, 2);
    EXPECT_TRUE(npc_service::WindowExists("TMav_billboard"));
}

}  // namespace
}  // namespace qc::test
