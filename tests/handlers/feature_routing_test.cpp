// The routing of feature messages (by code and sub-code), the stage controller's flag
// sets against an independent bit function, and the contest handler of code 169.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/stage_flag_sets.h"
#include "base/diag.h"
#include "base/globals.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "handlers/contest_handlers.h"
#include "scene/qo_scenectrl.h"
#include "support/fake_battle.h"
#include "support/log_lines.h"
#include "support/peer_process.h"
#include "support/test_client.h"
#include "support/note_recorder.h"
#include "windows/item_shared_lists.h"

namespace qc::test {
namespace {

using RoutingKind = MessageRegistry::Kind;

using RoutingNotes = NoteRecorder;

// Records the sub-codes the router hands on and leaves the payload unread. They are widened to int
// so that a test can compare the list directly with a vector of the ints it sent.
class RoutingFeatures final : public FeatureMessageService {
public:
    void HandleSectSkillCharge(uint8_t subCode, PayloadReader&) override { charges.push_back(subCode); }
    std::vector<int> charges;
};

// A battle whose only scripted answer is whether one is running. A test flips the flag between
// messages without building any fighters or grid.
class RoutingBattle final : public FakeBattle {
public:
    bool InBattle() override { return inBattle; }
    bool inBattle = false;
};

// Takes ints so that values above 127 can be written plainly, since each is cut to one byte: 0xFF
// becomes the byte FF. Zeros are kept as data because the string grows by push_back, not from a C
// string.
ByteString RoutingBytes(std::initializer_list<int> v) {
    ByteString s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

// Reads two digits per byte, so "0A80" gives the bytes 0A and 80. A last character without a
// partner, such as a line end after tool output, is ignored. A pair with no hex digit in it makes
// std::stoi throw, which fails the test.
ByteString RoutingHex(const std::string& hex) {
    ByteString s;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) s.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return s;
}

class FeatureRoutingTest : public ::testing::Test {
protected:
    // The context is given the addresses of the fixture's own recorders, so what a handler notes,
    // charges or asks about a battle can be read back from the members below. The reset of the
    // not-built log comes first, so that each test starts its counts of such lines afresh.
    FeatureRoutingTest() {
        ResetNotBuiltLog();
        client_.Context().messageLog.Set(&notes_);
        client_.Context().featureMessages.Set(&features_);
        client_.Context().battle.Set(&battle_);
    }
    // Goes through the registry's dispatch, not straight to a handler, so routing, reading and the
    // count of dropped records all take part. For the codes split by sub-code, the first payload
    // byte is the sub-code.
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    MessageRegistry& Messages() { return client_.Context().Messages(); }
    StageFlagSets& Flags() { return client_.Context().StageFlags(); }

    TestClient client_;
    RoutingNotes notes_;
    RoutingFeatures features_;
    RoutingBattle battle_;
};

TEST_F(FeatureRoutingTest, CodesAndSubCodesReachTheirHandlers) {
    // One row asks the registry for a name and sends nothing, so no handler runs. Many rows sit on
    // both sides of a border between owners: 173/10 and 173/11, 173/16 to 173/18, or 185/11 and
    // 185/12.
    struct Case {
        int code, firstByte;
        const char* name;  // null: ignored
    };
    const Case cases[] = {
        {151, 0, nullptr},
        {151, 11, "HandleColourBallCardMessage"},
        {151, 50, "HandleNumberLotteryMessage"},
        {151, 51, nullptr},
        {151, 255, nullptr},
        {169, 0, "HandleContestMessage"},
        {169, 1, "Tqo_StageCtrl.HandleRaceSignUp"},
        {169, 2, "Tqo_StageCtrl.HandleRaceSignUp"},
        {169, 3, "HandleContestMessage"},
        {169, 255, "HandleContestMessage"},
        {172, 0, "Tqo_StageCtrl.HandleHorseMessage"},
        {172, 1, "Tqo_StageCtrl.HandlePlayerInspection"},
        {172, 2, "HorseShown"},
        {172, 28, "SharkRaceMessage"},
        {172, 53, "SharkItemGiven"},
        {172, 45, "Tqo_StageCtrl.HandleHorseMessage"},
        {173, 10, "Tqo_StageCtrl.OnOrganisationWar"},
        {173, 11, "Tqo_StageCtrl.HandleOrganisationMerge"},
        {173, 16, "Tqo_StageCtrl.ShowOrganisationRankList"},
        {173, 17, "Tqo_StageCtrl.HandleOrganisationMerge"},
        {173, 18, "Tqo_StageCtrl.OnOrganisationWar"},
        {181, 35, "Tqo_RankUnion.ReadFromMessage"},
        {181, 36, "Tqo_StageCtrl.OnMiscEvents"},
        {185, 11, "TMav_CartManager.HandleMessage"},
        {184, 31, "CampfireResult"},
        {184, 32, "TMav_Casino.HandleMessage"},
        {184, 42, "TMav_Casino.HandleMessage"},
        {184, 43, "TableChips"},
        {184, 96, "QuizStart"},
        {184, 183, "QuizAnswerResult2"},
        {184, 9, "MartialPracticeResult"},
        {184, 152, "MedicineBoxAdded"},
        {184, 155, "RecordAndTableGame.Unused"},
        {184, 255, "RecordAndTableGame.Unused"},
        {184, 210, "ItemCursorCheck"},
        {185, 12, "TeachableArtList"},
        {185, 30, "StudyResult"},
        {185, 34, "HandleSafeBoxRentOffer"},
        {185, 31, "Tqo_StageCtrl.PlaceMemoryResult"},
        {185, 40, "HandlePorterStorageOpen"},
        {185, 48, "Tqo_StageCtrl.MovementArtMenu"},
        {185, 42, "Tqo_StageCtrl.HandleServerObject"},
        {185, 49, "Tqo_StageCtrl.OnGroup185"},
        {190, 20, "Tqo_StageCtrl.SetLifelongNpcSect"},
        {190, 24, "Tqo_StageCtrl.EndTimedBuff"},
        {190, 50, "Tqo_StageCtrl.ShowInlayResult"},
        {190, 52, "Tqo_StageCtrl.SetLifelongNpcSect"},
        {190, 18, "MatchRestriction"},
        {190, 22, "GunBroken"},
        {190, 23, "LoanAndKiteNotice"},
        {175, 0, "Tqo_StageCtrl.HandlePrisonMessage"},
        {175, 6, "Tqo_StageCtrl.HandlePrisonMessage"},
        {190, 53, "Tqo_StageCtrl.OnPersonal"},
    };
    for (const Case& c : cases) {
        const auto code = static_cast<uint8_t>(c.code);
        EXPECT_EQ(Messages().KindOf(code), RoutingKind::Split) << c.code;
        if (c.name) {
            EXPECT_STREQ(Messages().NameOf(code, c.firstByte), c.name) << c.code << "/" << c.firstByte;
        } else {
            // An ignored part still belongs to a Split code, so the kind checked above stays Split
            // and only the null name tells that nothing handles this sub-code.
            EXPECT_EQ(Messages().NameOf(code, c.firstByte), nullptr) << c.code << "/" << c.firstByte;
        }
    }
    // Code 183 is one handler that picks its member by the sub-code itself.
    EXPECT_EQ(Messages().KindOf(183), RoutingKind::Handled);
    // Asked without a first byte, because a code of kind Handled has one name for all its
    // sub-codes.
    EXPECT_STREQ(Messages().NameOf(183), "HandleMercenaryAndPetMessage");
    // Every sub-code of the split codes is taken by one side or the other (151 aside).
    for (int code : {169, 172, 173, 181, 175, 185, 190}) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end. Code 184 is absent from the list since EverySubCodeOf184HasItsMember walks its 256
        // sub-codes.
        for (int b = 0; b < 256; ++b) {
            EXPECT_NE(Messages().NameOf(static_cast<uint8_t>(code), b), nullptr) << code << "/" << b;
        }
    }
}

TEST_F(FeatureRoutingTest, EverySubCodeOf169ReachesItsOwner) {
    // The battle's fighter and grid reports are its own parts; 1 and 2 are the stage
    // controller's, 47 and 51-54 the life skills'; every other sub-code goes to the
    // contest handler.
    const std::set<int> fighters = {27, 28, 29, 30, 31, 40, 41, 42, 43, 45, 118, 119, 191, 196, 197};
    // This set, the fighters and the life skills share no number, so the order of the branches
    // below does not decide any result. A sub-code moved to another owner must leave its old set
    // as well as enter the new one.
    const std::set<int> grid = {25, 26, 32, 48, 49, 55, 57, 58, 60, 70, 72, 73, 75,
                                130, 131, 132, 152, 189, 190, 200, 201, 202, 207};
    // The holy beasts and the battle discount flags are the life skills'.
    const std::map<int, std::string> lifeSkills = {{47, "ContestMessage.StageFlags112"},
                                                   {51, "ContestMessage.HolyBeastStages"},
                                                   {52, "ContestMessage.SkillMasterRefused"},
                                                   {53, "ContestMessage.HolyBeastFeedTotal"},
                                                   {54, "ContestMessage.HolyBeastFeedResult"}};
    // The last branch also takes sub-codes the contest handler does nothing with: 50 is routed to
    // HandleContestMessage although ContestMemberName(50) is null. Routing and the contest table
    // are therefore two separate checks. The name is asserted non-null before it becomes a
    // std::string, which may not be built from null.
    for (int s = 0; s < 256; ++s) {
        const char* name = Messages().NameOf(169, s);
        ASSERT_NE(name, nullptr) << s;
        const std::string got = name;
        if (fighters.count(s)) {
            EXPECT_EQ(got, "HandleFighterUpdate") << s;
        } else if (grid.count(s)) {
            EXPECT_EQ(got, "HandleBattleGridMessage") << s;
        } else if (s == 1 || s == 2) {
            EXPECT_EQ(got, "Tqo_StageCtrl.HandleRaceSignUp") << s;
        } else if (s == 46) {
            EXPECT_EQ(got, "ContestMessage.StoryScene") << s;
        } else if (lifeSkills.count(s)) {
            EXPECT_EQ(got, lifeSkills.at(s)) << s;
        } else {
            EXPECT_EQ(got, "HandleContestMessage") << s;
        }
    }
}

// Code 199: the customer service's line goes to the chat history, spoken by its agent.
TEST_F(FeatureRoutingTest, CustomerServiceLineNamesItsAgent) {
    // Keeps the text, kind and speaker of each chat line and leaves out the bool. It derives from
    // NoteRecorder so that the rest of the message log goes on working while it stands in for
    // notes_.
    struct ChatLines : NoteRecorder {
        void AddChatLineFrom(const ByteString& text, uint8_t kind, bool, int32_t speaker) override {
            lines.push_back({text, kind, speaker});
        }
        struct Line {
            ByteString text;
            uint8_t kind;
            int32_t speaker;
        };
        std::vector<Line> lines;
    } chat;
    client_.Context().messageLog.Set(&chat);
    // After the code's first byte, 9, come a four-byte little-endian speaker id and then the text.
    // Id 0 is shown as 系统, and the next message's bytes 12, 0, 0, 0 give speaker 12, whose line
    // reads "12: ok".
    Send(199, RoutingBytes({9, 0, 0, 0, 0, 'h', 'i'}));
    Send(199, RoutingBytes({9, 12, 0, 0, 0, 'o', 'k'}));
    Send(199, RoutingBytes({9, 12, 0}));  // cut short: dropped
    ASSERT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.lines[0].text, ByteString("<客>系统: hi"));
    EXPECT_EQ(chat.lines[0].kind, 7);
    EXPECT_EQ(chat.lines[1].text, ByteString("<客>12: ok"));
    EXPECT_EQ(chat.lines[1].speaker, 12);
    // The recorder is local to this test body while client_ lives until the fixture is destroyed,
    // so the context is pointed back at a member before the local one goes.
    client_.Context().messageLog.Set(&notes_);
}

TEST_F(FeatureRoutingTest, Code151OutsideItsPartsDoesNothing) {
    LogLines log;
    // 51 is the first number after the lottery's 50, and 255 the last a byte can hold. The zero
    // drop count below separates being ignored from being read and failing, which would count a
    // dropped record.
    for (int first : {0, 51, 60, 255}) Send(151, RoutingBytes({first, 1, 2, 3}));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Messages().DroppedRecords(), 0u);
}

// The codes the dispatcher ignores have no handler at all; the codes it hands to the
// feature handlers have theirs.
TEST_F(FeatureRoutingTest, TheIgnoredCodesHaveNoHandler) {
    // Only "not ignored" is asked, because the list mixes kinds: 183 is Handled as a whole, while
    // 151, 175 and 184 are Split.
    for (int code : {133, 151, 158, 175, 183, 184, 187, 188, 189, 194, 199})
        EXPECT_NE(Messages().KindOf(static_cast<uint8_t>(code)), RoutingKind::Ignored) << code;
    std::vector<int> ignored = {0, 12, 14, 15, 18, 25, 59, 65, 160, 163, 192, 193, 195, 196, 197, 254};
    for (int code = 200; code <= 208; ++code) ignored.push_back(code);
    for (int code : ignored) {
        EXPECT_EQ(Messages().KindOf(static_cast<uint8_t>(code)), RoutingKind::Ignored) << code;
        EXPECT_EQ(Messages().NameOf(static_cast<uint8_t>(code)), nullptr) << code;
    }
}

// Code 184: every sub-code the family lists reaches its member by the member's name, and
// every other sub-code has the family's part that does nothing; none is left pending.
TEST_F(FeatureRoutingTest, EverySubCodeOf184HasItsMember) {
    // Where one member owns a run of sub-codes, mostly its first and last are listed, such as 51
    // and 65 or 186 and 197. A number in neither this map nor the unused set, such as 52, is
    // checked only for being Handled and having a name.
    const std::map<int, std::string> members = {
        {1, "SkyLanternShown"},     {3, "ItemVariantChanged"},  {4, "TMav_LetCashGift.Start"},
        {5, "MartialRecordList"},   {11, "TreasureLocation"},   {13, "IntroducerRewards"},
        {16, "EunuchDone"},         {17, "WaistPackContents"},  {20, "WorldObjectsShown"},
        {21, "WorldObjectShown"},   {22, "WorldObjectSpent"},   {23, "WorldObjectState"},
        {24, "WorldObjectPicture"}, {25, "WorldObjectRemoved"}, {26, "GrillContents"},
        {31, "CampfireResult"},     {32, "TMav_Casino.HandleMessage"},
        {43, "TableChips"},         {51, "TUVO_Mj.HandleMessage"}, {65, "TUVO_Mj.HandleMessage"},
        {70, "Tzil_ChessMan.HandleMessage"}, {78, "Tzil_ChessMan.HandleMessage"},
        {90, "SandCastleObject"},   {95, "SandCastleObject"},   {96, "QuizStart"},
        {99, "EventPlantResult"},   {100, "TB_GoGame.HandleMessage"}, {106, "TB_GoGame.HandleMessage"},
        {110, "TB_GoBang.HandleMessage"}, {114, "TB_GoBang.HandleMessage"}, {150, "TransformShown"},
        {154, "MedicineBoxTaken"},  {160, "SnowballThrown"},    {161, "SnowballHit"},
        {164, "SnowWeather"},       {170, "QuickPointEnded"},   {173, "BattleGainShown"},
        {174, "QuizStart5"},        {176, "EventRandomEnded"},  {177, "StorageBagOpened"},
        {181, "ChildTransformShown"}, {182, "QuizStart6"},      {184, "QuizStart7"},
        {185, "QuizAnswerResult2"}, {186, "TLix_ChessMJ.HandleMessage"}, {197, "TLix_ChessMJ.HandleMessage"},
        {199, "TLix_Poker.HandleMessage"}, {206, "TLix_Poker.HandleMessage"}, {210, "ItemCursorCheck"},
    };
    std::set<int> unused = {0, 12, 14, 15, 211, 255};
    // Both ends of each pair belong to the run, so {44, 50} adds the seven numbers 44 to 50. A
    // sub-code that gains a member has to be taken out of these runs, or the loop below still
    // expects the unused name for it.
    for (const auto& [first, last] : std::vector<std::pair<int, int>>{
             {44, 50}, {66, 69}, {79, 89}, {107, 109}, {115, 149}, {155, 159}, {165, 169}, {207, 209}})
        for (int s = first; s <= last; ++s) unused.insert(s);
    for (int s = 0; s < 256; ++s) {
        EXPECT_EQ(Messages().PartKind(184, static_cast<uint8_t>(s)), RoutingKind::Handled) << s;
        const char* name = Messages().NameOf(184, s);
        ASSERT_NE(name, nullptr) << s;
        if (members.count(s)) {
            EXPECT_EQ(std::string(name), members.at(s)) << s;
        }
        if (unused.count(s)) {
            EXPECT_STREQ(name, "RecordAndTableGame.Unused") << s;
        }
    }
    // 34 lies inside the lobby's range, which ignores it.
    EXPECT_STREQ(Messages().NameOf(184, 34), "TMav_Casino.HandleMessage");
    LogLines log;
    // One number from each unused run, some single ones and the lobby's 34 are really dispatched,
    // with five bytes behind them. Names alone would not show that the handlers leave no note,
    // drop or not-built line.
    for (int s : {0, 12, 34, 44, 66, 79, 107, 115, 155, 165, 207, 211, 255}) Send(184, RoutingBytes({s, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Messages().DroppedRecords(), 0u);
    EXPECT_EQ(log.Count("not built"), 0);
    EXPECT_TRUE(notes_.notes.empty());
}

TEST_F(FeatureRoutingTest, Code50ReachesTheSectSkillChargeOnlyInBattleOrFor10And11) {
    struct Case {
        bool inBattle;
        int sub;
        bool reaches;
    };
    // Out of battle 3 and 5 are held back and 10 and 11 pass. In battle the rows test both edges
    // of the range that passes: 3 and 9 reach the service, 2 and 12 do not.
    const Case cases[] = {{false, 5, false}, {false, 3, false}, {false, 10, true}, {false, 11, true},
                          {true, 3, true},   {true, 9, true},   {true, 2, false},  {true, 12, false}};
    for (const Case& c : cases) {
        // The recorder outlives the loop round, so it is emptied to judge each case by its own
        // message. The comparison below is true for exactly one charge with this sub-code, so a
        // double delivery fails a row that expects one.
        features_.charges.clear();
        battle_.inBattle = c.inBattle;
        Send(50, RoutingBytes({c.sub, 1, 0, 0, 0}));
        EXPECT_EQ(features_.charges == std::vector<int>{c.sub}, c.reaches) << c.inBattle << " " << c.sub;
    }
}

// ---- flag sets -------------------------------------------------------------------------

ByteString RoutingPythonFlags(int size, const std::vector<int>& flags) {
    // The arguments are the size in bytes followed by the flag numbers: size 5 with flags 16 and
    // 17 runs "flags 5 16 17". The expected bytes come from a separate Python process, so an error
    // in the C++ bit arithmetic cannot cancel itself out.
    std::string args = std::to_string(size);
    for (int f : flags) args += " " + std::to_string(f);
    return RoutingHex(RunPeerTool("feature_records.py", "flags " + args));
}

// Turns a flag array of whatever size into a ByteString, the type RoutingPythonFlags returns, so
// the two can be compared whole.
template <size_t N>
ByteString RoutingFlagSetBytes(const std::array<uint8_t, N>& a) {
    return ByteString(a.begin(), a.end());
}

TEST(StageFlagSets, MatchAnIndependentBitFunction) {
    // The numbers crowd the byte borders, where an off-by-one shows: 8 and 9, 16 and 17, 24 and
    // 25. Flag 40 is the last that five bytes hold, and the final set fills one whole byte.
    const std::vector<std::vector<int>> sets = {{8}, {9}, {1, 7}, {16, 17, 24, 25, 33, 40}, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (const auto& flags : sets) {
        StageFlagSets f;
        for (int n : flags) f.SetServerFlag(n, true);
        EXPECT_EQ(RoutingFlagSetBytes(f.ServerFlagBytes()), RoutingPythonFlags(5, flags)) << flags.size();
        for (int n = 1; n <= 40; ++n) {
            EXPECT_EQ(f.TestServerFlag(n), std::count(flags.begin(), flags.end(), n) == 1) << n;
        }
    }
    // Card flags and reward flags use the same layout over their sizes.
    StageFlagSets f;
    // 800 bytes hold 800 * 8 = 6400 flags, so 6400 is the last one. Asking for 6401 below gives
    // false instead of throwing.
    ByteString raw = RoutingPythonFlags(800, {1, 16, 17, 6400});
    f.ReplaceCardFlags(raw);
    EXPECT_TRUE(f.TestCardFlag(16) && f.TestCardFlag(17) && f.TestCardFlag(6400) && f.TestCardFlag(1));
    EXPECT_FALSE(f.TestCardFlag(15) || f.TestCardFlag(6399) || f.TestCardFlag(6401));
}

TEST(StageFlagSets, RawCopiesRunClearsAndBounds) {
    StageFlagSets f;
    // The value 1 in the first byte is flag 8, not flag 1: the lowest bit of a byte belongs to its
    // highest-numbered flag.
    f.ReplaceServerFlags(RoutingBytes({1, 0, 0, 0, 0}));
    EXPECT_TRUE(f.TestServerFlag(8));
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(f.TestServerFlag(n)) << n;

    // With all forty flags raised first, whatever is still set afterwards is what the clear
    // spares: flag 8 and flags 33 to 39. Flag 40 goes, though it shares the last byte with them.
    for (int n = 1; n <= 40; ++n) f.SetServerFlag(n, true);
    f.ClearServerFlagRun();
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(f.TestServerFlag(n), n == 8 || (n >= 33 && n <= 39)) << n;
    }

    // The two ends of the range behave differently. A number past the last flag reads as false and
    // writing it changes nothing, while 0 throws RangeError. A raw copy of four bytes where the
    // set has five throws as well.
    const auto before = f.ServerFlagBytes();
    EXPECT_FALSE(f.TestServerFlag(41));
    f.SetServerFlag(41, true);
    EXPECT_EQ(f.ServerFlagBytes(), before);
    EXPECT_THROW(f.TestServerFlag(0), RangeError);
    EXPECT_THROW(f.SetCardFlag(0, true), RangeError);
    EXPECT_THROW(f.ReplaceServerFlags(RoutingBytes({1, 2, 3, 4})), RangeError);
    // With true the mask is the bit alone, 1 for bit 0. With false it is every other bit of the
    // byte, 255 - 128 = 127 for bit 7.
    EXPECT_EQ(FlagMask(true, 0), 1);
    EXPECT_EQ(FlagMask(false, 7), 127);
}

TEST(StageFlagSets, EntriesAndHiddenTitles) {
    StageFlagSets f;
    // Five entries of three bytes, a kind and a little-endian value: (3, 1), (5, 7), (5, 9) and
    // two empty ones. Kind 5 stands twice, and the search stops at entry 2 with value 7. A kind
    // that is not there gives value 0.
    f.ReplaceEntries(RoutingBytes({3, 1, 0, 5, 7, 0, 5, 9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.FindServerEntry(5).value, 7);  // the lower-numbered of two
    EXPECT_EQ(f.FindServerEntry(4).value, 0);
    // The arguments are entry number, kind and value. Entries run from 1 to 5, so 0 and 6 are
    // refused by the return value and not by an exception.
    EXPECT_FALSE(f.SetEntry(0, 4, 1));
    EXPECT_FALSE(f.SetEntry(6, 4, 1));
    EXPECT_TRUE(f.SetEntry(5, 4, 1));
    EXPECT_EQ(f.FindServerEntry(4).value, 1);

    // Fills the list to its limit of 200. The next append throws and leaves the count as it was,
    // so title 201 is not hidden.
    for (int i = 1; i <= 200; ++i) f.AppendHiddenTitle(i);
    EXPECT_THROW(f.AppendHiddenTitle(201), RangeError);
    EXPECT_EQ(f.HiddenTitleCount(), 200);
    EXPECT_TRUE(f.IsTitleHidden(200));
    EXPECT_FALSE(f.IsTitleHidden(201));
}

// ---- code 169 --------------------------------------------------------------------------

// The list builder the flag kinds hand what they leave (here nothing: the windows that
// show the lists are not made in this fixture).
struct RecordedLists final : ListBuilderLink {
    std::vector<int> kinds;
    void BuildListPopup(uint8_t kind, const ByteString&) override { kinds.push_back(kind); }
};

TEST_F(FeatureRoutingTest, ContestFlagWritersThroughCode169) {
    RecordedLists lists;
    ScopedGlobal<ListBuilderLink*> listsScope{InstalledListBuilder(), &lists};
    // Sub-code 151 carries a kind byte and that kind's data. Kind 46 brings the five raw server
    // flag bytes, and the 1 in the first of them is flag 8.
    Send(169, RoutingBytes({151, 46, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(Flags().TestServerFlag(8));
    EXPECT_EQ(lists.kinds, std::vector<int>{46});
    // Kind 47 sets one flag: a two-byte number, here 10, and then the new state, 1.
    Send(169, RoutingBytes({151, 47, 10, 0, 1}));
    EXPECT_TRUE(Flags().TestServerFlag(10));
    // Kind 49 writes entry 2 with kind 5, and the bytes 34 12 are the little-endian value 0x1234.
    Send(169, RoutingBytes({151, 49, 2, 5, 0x34, 0x12}));
    EXPECT_EQ(Flags().FindServerEntry(5).value, 0x1234);
    Send(169, RoutingBytes({151, 49, 6, 7, 1, 0}));  // entry 6: no change
    EXPECT_EQ(Flags().FindServerEntry(7).kind, 0);
    Send(169, RoutingBytes({151, 53, 0x00, 0x19}));  // card flag 6400
    EXPECT_TRUE(Flags().TestCardFlag(6400));
    Send(169, RoutingBytes({151, 55, 0x90, 0x01}));  // reward flag 400
    EXPECT_TRUE(Flags().TestCardSetRewardFlag(400));
    // Kind 51 clears flags in the pattern of ClearServerFlagRun: flag 8 from the first message
    // survives and flag 10 does not.
    Send(169, RoutingBytes({151, 51}));
    EXPECT_TRUE(Flags().TestServerFlag(8));
    EXPECT_FALSE(Flags().TestServerFlag(10));
    EXPECT_EQ(Messages().DroppedRecords(), 0u);

    // Ids stored before a failing one stay; a top-bit id ends the message.
    Send(169, RoutingBytes({208, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}));
    // The ids are four bytes each. Reading ends at the third, FFFFFFFF, so the 3 behind it is not
    // stored, and the whole message counts as one dropped record.
    EXPECT_TRUE(Flags().IsTitleHidden(1) && Flags().IsTitleHidden(2));
    EXPECT_FALSE(Flags().IsTitleHidden(3));
    EXPECT_EQ(Messages().DroppedRecords(), 1u);
    // Flag 0 raises and drops the message.
    Send(169, RoutingBytes({151, 47, 0, 0, 1}));
    // The count runs on through the test, so 2 means that this message added exactly one.
    EXPECT_EQ(Messages().DroppedRecords(), 2u);
}

TEST_F(FeatureRoutingTest, ContestResultsAndShortMessages) {
    LogLines log;
    // One byte shorter than the same sub-code's full form sent below. It leaves no note, and the
    // drop is logged once together with the code that came before it.
    Send(169, RoutingBytes({3, 9}));
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(log.Count("server message 169 dropped"), 1);
    EXPECT_EQ(log.Count("previous code"), 1);
    Send(169, RoutingBytes({3, 9, 2}));
    Send(169, RoutingBytes({4, 0, 3}));
    Send(169, RoutingBytes({6, 5, 0, 6, 0}));
    Send(169, RoutingBytes({7, 1, 9, 1, 0}));
    Send(169, RoutingBytes({12, 5}));
    Send(169, RoutingBytes({13, 9}));  // no meaning: nothing
    Send(169, RoutingBytes({50, 1}));  // ignored sub-code: nothing
    // Five notes, in sending order, for the sub-codes 3, 4, 6, 7 and 12. Comparing the whole list
    // also proves that 13 with value 9 and sub-code 50 added nothing.
    const std::vector<ByteString> expected = {"报名成功", "你未参加比赛", "欲查询届数尚未举办", "选择奖品之时限已过",
                                              "资格不符小队非五人"};
    EXPECT_EQ(notes_.notes, expected);
    // A ninth prize id is a range error.
    Send(169, RoutingBytes({7, 1, 1, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}));
    EXPECT_EQ(Messages().DroppedRecords(), 2u);
}

TEST_F(FeatureRoutingTest, StartTimesMatchPythonsDatetime) {
    // The dates test a leap day, the last second of a year and a day close to the start of the
    // count, which FormatStartTime(0.5) below shows to be 1899/12/30.
    for (const char* when : {"2026-03-05 08:05:09", "1999-12-31 23:59:59", "1900-01-01 00:00:00", "2024-02-29 12:30:00"}) {
        const std::string w = when;
        const std::string hex = RunPeerTool("feature_records.py", "time " + w.substr(0, 10) + " " + w.substr(11));
        // Sixteen hex digits are the eight bytes of a double. The shown text comes from the Python
        // tool too, so the note is not compared with the client's own formatting.
        ASSERT_EQ(hex.size(), 16u) << w;
        const std::string shown = RunPeerTool("feature_records.py", "showtime " + hex);
        notes_.notes.clear();
        // The (count, character) form builds a string of the single byte 80, the sub-code, and the
        // eight time bytes follow it.
        Send(169, ByteString(1, static_cast<char>(80)) + RoutingHex(hex));
        ASSERT_EQ(notes_.notes.size(), 2u) << w;
        EXPECT_EQ(notes_.notes[0], ByteString("启动与加入时间不对"));
        EXPECT_EQ(notes_.notes[1], ByteString("马匹正在休息中..下次开启时间为: ") + shown) << w;
    }
    notes_.notes.clear();
    // Sub-code 39 with the little-endian double 7FF0000000000000. A time that is not finite yields
    // no note.
    Send(169, RoutingBytes({39, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}));  // infinity
    EXPECT_TRUE(notes_.notes.empty());
    // The value counts days, with the time of day as the fraction: half a day after the start of
    // 1899/12/30 is noon.
    EXPECT_EQ(FormatStartTime(0.5), "1899/12/30 , 12:00:00");
}

TEST(ContestTable, EverySubCodeHasItsMemberOrIsIgnored) {
    // Null here means that the contest table itself has no member. That is not the same as being
    // routed elsewhere: 1 and 2 are null, but 27 has a name here although the registry gives it to
    // HandleFighterUpdate.
    std::set<int> ignored = {0, 1, 2, 11, 50, 74, 95, 96, 139, 199};
    for (int s = 61; s <= 69; ++s) ignored.insert(s);
    for (int s = 76; s <= 79; ++s) ignored.insert(s);
    for (int s = 87; s <= 89; ++s) ignored.insert(s);
    for (int s = 155; s <= 169; ++s) ignored.insert(s);
    for (int s = 216; s <= 255; ++s) ignored.insert(s);
    for (int s = 0; s < 256; ++s) {
        // Both sides are bools, so the check fails for a listed sub-code that has gained a member
        // as well as for an unlisted one that has none.
        EXPECT_EQ(ContestMemberName(static_cast<uint8_t>(s)) == nullptr, ignored.count(s) == 1) << s;
    }
    EXPECT_STREQ(ContestMemberName(3), "HandleContestMessage");
    EXPECT_STREQ(ContestMemberName(177), "handlers: HandleStorageBoxMessage");
    EXPECT_STREQ(ContestMemberName(151), "handlers: HandleListPopupMessage");
}

TEST_F(FeatureRoutingTest, PendingContestFamiliesLogOnce) {
    LogLines log;
    // In the race message each rider is a four-byte little-endian id: 00 E1 F5 05 is 0x05F5E100 =
    // 100000000, which is shown as hero 1, and the next two ids give heroes 2 and 3.
    for (int round = 0; round < 3; ++round) {
        // The race leaders are NPC riders, whose names come from the hero table.
        Send(169, RoutingBytes({85, 0x00, 0xE1, 0xF5, 0x05, 0x01, 0xE1, 0xF5, 0x05, 0x02, 0xE1, 0xF5, 0x05, 0}));
        Send(169, RoutingBytes({103, 1, 0}));
        // The tournament's lines before their window is opened: dropped quietly.
        Send(169, RoutingBytes({14, 1, 2}));
        Send(169, RoutingBytes({20, 1}));
    }
    // NPC riders are named after heroes 1 to 3 of the constant hero table.
    EXPECT_EQ(log.Count("not built: engine: the hero table"), 0);
    // Searched for among all notes, because three rounds of several messages share the list and
    // the position of this line is not the point.
    EXPECT_NE(std::find(notes_.notes.begin(), notes_.notes.end(), ByteString("赛马目前领先名次: 1.乔峰 2.郭靖 3.杨过")),
              notes_.notes.end());
    EXPECT_EQ(log.Count("not built: events: Tuvo_NpcRaceForm (team tournament lines)"), 0);
    // Lines for a window that is not open are read and let go without counting as dropped records.
    EXPECT_EQ(Messages().DroppedRecords(), 0u);
}

}  // namespace
}  // namespace qc::test
