// Through the composition root: a dissolved or absorbed organisation leaves the list and
// its players, the merge question is asked only with the merge option on and its answers
// go out as 79/5 (with the typed password) or 79/6, and the rank list is ordered by the
// rank's first digit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/game_set.h"
#include "handlers/org_merge_handlers.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

struct OrgPrompts final : TextPromptService {
    std::vector<ByteString> captions;
    std::vector<Answer> answers;
    bool Prompt(uint8_t, const ByteString& caption, Answer answer, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        answers.push_back(std::move(answer));
        return true;
    }
};

ByteString OrgText(const char* s) { return ByteString(s); }

class OrganisationWireTest : public ::testing::Test {
protected:
    OrganisationWireTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        client_.Context().textPrompt.Set(&prompts_);
        Player(10, "Lee", 7);
        Player(11, "Mo", 7);
        Player(12, "Zed", 8);
        orgs_.FindOrAdd(7)->Name = "Red";
        orgs_.FindOrAdd(8)->Name = "Blue";
    }
    void Player(int32_t id, const char* name, uint16_t org) {
        Tqo_Player* p = players_.GetPlayer(players_.AddPlayer(id));
        p->Name = name;
        p->OrgId = org;
    }
    uint16_t OrgOf(int32_t id) { return players_.Find(id)->OrgId; }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    NoteRecorder notes_;
    QuestionRecorder questions_;
    OrgPrompts prompts_;
    TestClient client_;
    SentCapture capture_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_OrgManager orgs_;
    ScopedGlobal<Tqo_OrgManager*> orgsScope_{OrgManager(), &orgs_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
};

TEST_F(OrganisationWireTest, DissolvedAndAbsorbedOrganisationsLeaveTheirPlayers) {
    Send(133, I32(10) + U16(7) + "Red");
    EXPECT_EQ(orgs_.Find(7), nullptr);
    EXPECT_EQ(OrgOf(10), 0);
    EXPECT_EQ(OrgOf(11), 0);
    EXPECT_EQ(OrgOf(12), 8);
    // A merge into Blue of an organisation the client does not hold: named empty.
    players_.Find(10)->OrgId = 9;
    Send(173, B(17) + U16(8) + U16(9));
    EXPECT_EQ(OrgOf(10), 8);
    Send(173, B(17) + U16(99) + U16(8));
    EXPECT_EQ(orgs_.Find(8), nullptr);
    EXPECT_EQ(OrgOf(12), 99);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{OrgText("Lee解散了Red组织"), OrgText("Blue组织合并了组织"),
                                                     OrgText("组织合并了Blue组织")}));
    // A freed place takes the next organisation.
    EXPECT_NE(orgs_.FindOrAdd(20), nullptr);
}

TEST_F(OrganisationWireTest, MergeQuestionNeedsTheOptionAndSendsThePassword) {
    Send(173, B(11) + U16(30) + I32(12) + "Blue");
    EXPECT_TRUE(questions_.texts.empty());  // option off: no trace
    questions_.answers.clear();
    set_.Options[73] = 1;
    Send(173, B(11) + U16(30) + I32(12) + "Blue");
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], "Blue组织(人数:30人)的帮主Zed询问你是否愿意合并组织?(合并后你的组织会消失!!!)");
    questions_.answers[0](true, 0);
    ASSERT_EQ(prompts_.captions, std::vector<ByteString>{"欲合并组织请输入密码"});
    prompts_.answers[0](true, "pw密码");
    prompts_.answers[0](false, "");
    questions_.answers[0](false, 0);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({79, 5}) + I32(12) + "pw密码", B({79, 6}) + I32(12),
                                                         B({79, 6}) + I32(12)}));
}

TEST_F(OrganisationWireTest, MergeNotesAndRankLinesByTheFirstDigit) {
    Send(173, B(12) + U16(5) + "Blue");
    Send(173, B(13));
    Send(173, B(14));
    Send(173, B(15) + "Blue");
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"你的组织与Blue(人数:5人)组织合并", "双方组织合并后的人数超过最大上限,合并失败!",
                                                     "对方帮主不在线上,无法合并组织", "Blue组织拒绝与你们合并"}));
    // Ranks 3, 1, 12 list as 1, 12, 3 (only the first digit counts); a name running past
    // the end keeps what is there.
    const ByteString entries = B(3) + B(2) + "Ab" + B(1) + B(2) + "De" + B(12) + B(5) + "C";
    PayloadReader r(entries);
    EXPECT_EQ(OrganisationRankLines(r), (std::vector<ByteString>{"第1位阶  De", "第12位阶  C", "第3位阶  Ab"}));
}

// The order the list has always had: each line in turn exchanged with every later line
// whose first digit is smaller than the one it holds at that moment.
std::vector<ByteString> ExchangedPairByPair(std::vector<ByteString> lines) {
    const auto digit = [](const ByteString& line) { return line.size() > 2 ? static_cast<unsigned char>(line[2]) : 0; };
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (digit(lines[j]) < digit(lines[i])) std::swap(lines[i], lines[j]);
    return lines;
}

TEST_F(OrganisationWireTest, RankLinesKeepThePairByPairOrderOnLongLists) {
    // Lists of ranks drawn from a few digits or from all of them, each name telling the
    // entry apart, so any line out of its place shows.
    struct Case {
        size_t lines;
        uint32_t seed;
        uint8_t rankRange;
    };
    for (const Case c : {Case{0, 1, 255}, Case{1, 2, 255}, Case{2, 3, 20}, Case{50, 4, 3}, Case{400, 5, 255},
                         Case{900, 6, 12}, Case{1500, 7, 100}, Case{2000, 8, 2}}) {
        std::mt19937 rng(c.seed);
        ByteString entries;
        std::vector<ByteString> plain;
        for (size_t n = 0; n < c.lines; ++n) {
            const auto rank = static_cast<uint8_t>(rng() % (c.rankRange + 1u));
            const ByteString name = "n" + std::to_string(n);
            entries += B(rank) + B(static_cast<uint8_t>(name.size())) + name;
            plain.push_back("第" + std::to_string(rank) + "位阶" + "  " + name);
        }
        PayloadReader r(entries);
        EXPECT_EQ(OrganisationRankLines(r), ExchangedPairByPair(plain)) << c.lines << " lines, seed " << c.seed;
    }
}

TEST_F(OrganisationWireTest, MaximalRankListIsShownInDigitOrder) {
    // 32,767 entries of two bytes (a rank and an empty name) fill the longest record.
    ByteString entries;
    std::mt19937 rng(9);
    while (entries.size() + 2 <= 65534) entries += B(static_cast<uint8_t>(rng())) + B(0);
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(173, B(16) + entries);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped);
    PayloadReader r(entries);
    const std::vector<ByteString> lines = OrganisationRankLines(r);
    ASSERT_EQ(lines.size(), entries.size() / 2);
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_LE(lines[i - 1][2], lines[i][2]) << i;
}

}  // namespace
}  // namespace qc::test
