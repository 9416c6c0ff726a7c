// The training and skill-use results and the small game-screen messages: the own
// character's values and arts, the notes each writes, and what is sent back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/tool_use_flag.h"
#include "handlers/training_handlers.h"
#include "core/services/data_checksum_service.h"
#include "core/services/windows_service.h"
#include "core/services/world_service.h"
#include "base/globals.h"
#include "handlers/notice_board_handlers.h"
#include "handlers/npc_map_handlers.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_controlform.h"
#include "windows/qo_talkform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Every payload in these tests is assembled from this: the lowest `width` bytes of the value,
// least significant first, so TnLe(300, 2) gives 0x2C 0x01. The unsigned cast makes negatives come
// out as two's complement (-3 in two bytes is 0xFD 0xFF). A value too wide for its field silently
// loses its high bytes, and a width above 8 would shift past the 64 bits.
std::string TnLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// Answers name lookups from a map that starts empty, so a player is unknown until a test adds the
// id. A miss returns false and leaves `name` untouched.
class TrainingNames : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    bool PlayerName(int32_t id, ByteString& name) override {
        const auto it = names.find(id);
        if (it == names.end()) return false;
        name = it->second;
        return true;
    }
    std::map<int32_t, ByteString> names;
};

// The mode is both recorded and put in the result, so a test can check which mode was asked for
// and that this very answer was sent back.
class TrainingChecksums : public DataChecksumService {
public:
    std::optional<ByteString> ChecksumDataFiles(int mode) override {
        modes.push_back(mode);
        return ByteString("sum") + std::to_string(mode);
    }
    std::vector<int> modes;
};


// Member order matters here: members are destroyed in reverse, so the note recorder, names and
// checksums outlive the client that was given their addresses, and each ScopedGlobal goes before
// the object it points at.
class TrainingNoticeTest : public ::testing::Test {
protected:
    TrainingNoticeTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().world.Set(&names_);
        client_.Context().dataChecksum.Set(&sums_);
        role_.SetCharacterId(5000);
        // The one item these tests add to the table; its name is what the intimidation note shows.
        items_.Add(11001, 0, "剑");
    }
    void Dispatch(uint8_t code, const std::string& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    const std::vector<ByteString>& Notes() const { return notes_.notes; }

    ItemTableScope items_{29500};
    NoteRecorder notes_;
    TrainingNames names_;
    TrainingChecksums sums_;
    TestClient client_;
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(TrainingNoticeTest, BasicValuesAndArtUpdates) {
    // The second field is four bytes wide, and 70000 does not fit in 16 bits, so a handler reading
    // it as a word would fail here.
    Dispatch(99, TnLe(300, 2) + TnLe(70000, 4) + TnLe(120, 2) + TnLe(1, 1));
    EXPECT_EQ(role_.JingMax, 300);
    EXPECT_EQ(role_.QiMax, 70000);
    EXPECT_EQ(role_.ShenMax, 120);
    EXPECT_EQ(OwnTraining().RecommendRight, 1);

    Dispatch(128, TnLe(1203, 2) + TnLe(4, 2) + TnLe(90, 4));
    Dispatch(128, TnLe(1204, 2) + TnLe(0, 2) + TnLe(0, 4));  // nothing learned, nothing changed
    // The same art id again must update the entry in place: level 4 becomes 5 and the count stays
    // 1.
    Dispatch(128, TnLe(1203, 2) + TnLe(5, 2) + TnLe(95, 4));
    EXPECT_EQ(role_.MartialArts[0].ArtId, 1203);
    EXPECT_EQ(role_.MartialArts[0].Level, 5);
    EXPECT_EQ(role_.MartialArts[0].Experience, 95);
    EXPECT_EQ(role_.MartialArts[1].ArtId, 0);
    EXPECT_EQ(role_.MartialArtCount, 1);
    // Level and proficiency 0 for a learned art forget it, placed or not.
    role_.EquippedArts[2] = 1203;
    Dispatch(128, TnLe(1203, 2) + TnLe(0, 2) + TnLe(0, 4));
    EXPECT_EQ(role_.MartialArtCount, 0);
    EXPECT_EQ(role_.MartialArts[0].ArtId, 0);
    EXPECT_EQ(role_.EquippedArts[2], 0);
}

TEST_F(TrainingNoticeTest, StudyGoesToTheLearnWindowWhileItIsOpen) {
    TMav_StudyWugon learn;
    {
        // The window stores the points and jing; a skill it neither lists nor offers
        // stays as it was, and nothing is noted.
        ScopedGlobal<TMav_StudyWugon*> open{Mav_StudyWugon(), &learn};
        // The fields are skill id, level, proficiency, study points and jing. Skill 8003 is held
        // at index 2, as 8005 is at index 4 in a later test.
        Dispatch(104, TnLe(8003, 2) + TnLe(2, 2) + TnLe(40, 4) + TnLe(39, 2) + TnLe(54, 2));
        EXPECT_EQ(role_.Skills[2].Level, 0);
        EXPECT_EQ(role_.StudyPoints, 39);
        EXPECT_TRUE(learn.Ready);
        EXPECT_TRUE(Notes().empty());
        // Cleared so that the 39 expected below can only come from the second message, sent with
        // the window closed.
        role_.StudyPoints = 0;
    }
    Dispatch(104, TnLe(8003, 2) + TnLe(2, 2) + TnLe(40, 4) + TnLe(39, 2) + TnLe(54, 2));
    EXPECT_EQ(role_.Skills[2].Level, 2);
    EXPECT_EQ(role_.StudyPoints, 39);
    EXPECT_EQ(role_.Jing, 54);
}

TEST_F(TrainingNoticeTest, SkillUseNotesOnlyTheValuesThatChanged) {
    role_.Jing = 10;
    role_.Qi = 20;
    role_.Shen = 30;
    // The message carries no art id; its level and proficiency go to the learned art whose id
    // matches this one.
    OwnTraining().ArtInUse = 1203;
    role_.MartialArts[0] = {0, 3, 50, 1203};
    // Jing, qi and shen equal the values already held, so the single note is the art's. The last
    // two fields are proficiency 60, then level 4; neili changes to 777 without a note of its own.
    Dispatch(143, TnLe(10, 2) + TnLe(20, 4) + TnLe(30, 2) + TnLe(777, 4) + TnLe(60, 4) + TnLe(4, 2));
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_NE(Notes()[0].find("等级4熟练度60"), ByteString::npos);
    EXPECT_EQ(role_.Neili, 777);
    EXPECT_EQ(role_.MartialArts[0].Level, 4);

    notes_.notes.clear();
    OwnTraining().ArtInUse = 999;  // not learned: the values only
    // Jing goes from 10 to 11 and shen from 30 to 33 while qi stays 20, hence two notes. With no
    // learned art matching, the level 1 sent here must not overwrite the 4.
    Dispatch(143, TnLe(11, 2) + TnLe(20, 4) + TnLe(33, 2) + TnLe(0, 4) + TnLe(1, 4) + TnLe(1, 2));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"施展结果  精回复到11", "施展结果  神回复到33"}));
    EXPECT_EQ(role_.Shen, 33);
    EXPECT_EQ(role_.MartialArts[0].Level, 4);
}

TEST_F(TrainingNoticeTest, InnerForceScriptureToolAndIntimidation) {
    Dispatch(111, TnLe(5, 4) + TnLe(400, 4) + TnLe(900, 4));
    // The two bytes at the end are optional: the message above leaves them out, and here they are
    // read as signed.
    Dispatch(111, TnLe(5, 4) + TnLe(410, 4) + TnLe(900, 4) + TnLe(-3, 2));
    EXPECT_EQ(role_.StatusSlots[4], -3);
    EXPECT_EQ(role_.NeiliMax, 900);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"内力:400", "内力:410"}));

    notes_.notes.clear();
    Dispatch(112, TnLe(7, 2) + TnLe(8, 2) + TnLe(2501, 2) + TnLe(3, 2) + TnLe(44, 4));
    // Updates the skill but writes no note, so the three messages together leave only the note for
    // 2501.
    Dispatch(112, TnLe(7, 2) + TnLe(8, 2) + TnLe(8005, 2) + TnLe(6, 2) + TnLe(45, 4));
    Dispatch(112, TnLe(7, 2) + TnLe(8, 2) + TnLe(1999, 2) + TnLe(6, 2) + TnLe(45, 4));  // not learned
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"修练玉女心经等级：3，熟练度：44"}));
    EXPECT_EQ(role_.Skills[4].Level, 6);
    EXPECT_EQ(role_.StudyPoints, 7);

    notes_.notes.clear();
    ToolUseFlag() = 1;
    Dispatch(106, TnLe(1, 2) + TnLe(0, 2) + TnLe(0, 1) + TnLe(1, 1));
    EXPECT_EQ(ToolUseFlag(), 0);
    Dispatch(106, TnLe(1, 2) + TnLe(0, 2) + TnLe(0, 1) + TnLe(2, 1));
    EXPECT_EQ(ToolUseFlag(), 1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"使用工具失败"}));
    // The flag is global and outlives the fixture, so it is put back for later tests.
    ToolUseFlag() = 0;

    notes_.notes.clear();
    Dispatch(127, TnLe(1, 1) + TnLe(40, 2) + TnLe(41, 2));  // exactly five bytes: no success note
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(role_.Shen, 41);
    // After the first five bytes come five-byte item records, starting with the item id. The first
    // adds one 11001 to the bags and is named in a note; 29999, which the fixture never adds, gets
    // none.
    Dispatch(127, TnLe(1, 1) + TnLe(40, 2) + TnLe(41, 2) + TnLe(11001, 2) + TnLe(0, 2) + TnLe(9, 1) + TnLe(29999, 2) + TnLe(0, 2) +
                      TnLe(9, 1));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"威吓成功", "已获得剑"}));
    EXPECT_EQ(role_.CountItem(11001), 1);
    notes_.notes.clear();
    Dispatch(127, TnLe(0, 1));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"威吓失败"}));
}

TEST_F(TrainingNoticeTest, TopTenBoardEntriesRunOutAsEmpty) {
    // Each entry is a length byte, the name and an eight-byte value. The last case uses a value
    // beyond 32 bits and stops right after "Bo", so the second entry keeps its name with value 0.
    const struct {
        std::string payload;
        size_t named;
        int64_t firstValue;
    } cases[] = {
        {TnLe(3, 1), 0, 0},
        {TnLe(3, 1) + TnLe(3, 1) + "Ann", 1, 0},                        // ends after a name
        {TnLe(3, 1) + TnLe(3, 1) + "Ann" + TnLe(5000000000LL, 8) + TnLe(2, 1) + "Bo", 2, 5000000000LL},
    };
    for (const auto& c : cases) {
        PayloadReader r(c.payload);
        const TopTenBoard b = ReadTopTenBoard(r);
        EXPECT_EQ(b.Kind, 3);
        EXPECT_EQ(b.Entries[0].Value, c.firstValue);
        // Compares two booleans: entries below `named` must have a name and the rest must be
        // empty.
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(b.Entries[i].Name.empty(), i >= c.named) << i;
        for (size_t i = 1; i < 10; ++i) EXPECT_EQ(b.Entries[i].Value, 0) << i;
    }
}

TEST_F(TrainingNoticeTest, MentorCounterAndNote) {
    // 5000 is the own character's id, set in the fixture. As the first id it moves the counter to
    // -1 even though neither name can be found.
    Dispatch(145, TnLe(5000, 4) + TnLe(7, 4));  // players unknown: counter only
    EXPECT_EQ(OwnTraining().MentorRecommendations, -1);
    EXPECT_TRUE(Notes().empty());
    names_.names = {{7, "Ann"}, {8, "Bo"}};
    Dispatch(145, TnLe(7, 4) + TnLe(8, 4));
    // Naming oneself changes neither the counter nor the notes.
    Dispatch(145, TnLe(5000, 4) + TnLe(5000, 4));
    EXPECT_EQ(OwnTraining().MentorRecommendations, -1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Ann推荐Bo为优良导师"}));
}

TEST_F(TrainingNoticeTest, OrganisationMailQuoteAndChecksumRequest) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    // An empty payload is ignored: the three notes expected below come from the three messages
    // after it.
    Dispatch(152, "");
    // The first byte picks the case: 1 quotes the cost and sets MailBusy to 3, 2 reports too
    // little money and clears it, and 3 gives the number of people reached.
    Dispatch(152, TnLe(1, 1) + TnLe(300, 4));
    EXPECT_EQ(bar.Bird->MailBusy, 3);
    Dispatch(152, TnLe(2, 1) + TnLe(300, 4));
    EXPECT_EQ(bar.Bird->MailBusy, 0);
    Dispatch(152, TnLe(3, 1) + TnLe(12, 4));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"寄信给全组织人员，共需花费：300", "组织里的钱不够，需花费：300",
                                                "已经成功寄给12人"}));

    // The byte sent is the checksum mode. The reply must start with code 116 and carry the text
    // the stub made for that mode.
    Dispatch(142, TnLe(1, 1));
    const auto sent = capture_.Normal();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 116);
    EXPECT_NE(sent[0].find("sum1"), ByteString::npos);
    EXPECT_EQ(sums_.modes, (std::vector<int>{1}));
}

// At most ten markers are kept, whole records only; the dialogue takes its text line.
TEST_F(TrainingNoticeTest, MapMarkersAndTheDialogueLine) {
    std::string thirteen;
    for (int i = 0; i < 13; ++i) thirteen += TnLe(i, 2) + TnLe(100 + i, 2) + TnLe(200 + i, 2);
    // Thirteen six-byte records and one stray byte: the count stops at ten, and the last marker
    // kept is number 9, whose third word is 200 + 9 = 209.
    Dispatch(149, thirteen + "x");
    EXPECT_EQ(MapMarkers().Count, 10);
    EXPECT_EQ(MapMarkers().Markers[9][2], 209);
    // A new message replaces the earlier markers instead of adding to them, and the three bytes
    // left over are too few for a second record.
    Dispatch(149, TnLe(5, 2) + TnLe(6, 2) + TnLe(7, 2) + "abc");
    EXPECT_EQ(MapMarkers().Count, 1);
    EXPECT_EQ(MapMarkers().Markers[0][1], 6);

    Tqo_TalkForm talk;
    ScopedGlobal<Tqo_TalkForm*> talkScope{TalkForm(), &talk};
    Dispatch(94, "客官里面请");
    EXPECT_EQ(talk.FirstPageText(), "客官里面请");
}

}  // namespace
}  // namespace qc::test
