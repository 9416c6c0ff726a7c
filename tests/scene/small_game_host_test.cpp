// The mini-game host: the kinds table as data, the game numbers of map events, the end
// table, and the start, input and end of a game run by a probe game (with a canary that
// proves the host touches nothing of a game after it has freed it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/not_built.h"
#include "engine/picture/plain_pic.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "platform/files.h"
#include "scene/scene_fixture.h"
#include "scene/small_game_kinds.h"
#include "scene/small_game_result.h"
#include "scene/weather.h"
#include "support/cursor_writer.h"
#include "support/sent_capture.h"
#include "ui/key_routing.h"
#include "ui/qo_cursor.h"

namespace qc::test {
namespace {

// ---- the kinds table ----------------------------------------------------------------

std::set<int32_t> HostKindsWhere(bool SmallGameKindInfo::*flag) {
    // The pointer to member lets one loop read any boolean column of the table. The result is a
    // set, so a failure prints the kinds themselves and their order plays no part.
    std::set<int32_t> out;
    for (int32_t k = 0; k < kSmallGameKinds; ++k)
        if (SmallGameKindRow(k).*flag) out.insert(k);
    return out;
}

TEST(SmallGameKinds, TheTableGivesTheRoutingOfEveryKind) {
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::runPointOffset), (std::set<int32_t>{3, 4, 5, 7, 25, 49, 64}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::drawPointOffset), (std::set<int32_t>{7, 49}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::mousePointOffset), (std::set<int32_t>{2, 5, 7, 18, 25, 46, 49, 64}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::rightDown), (std::set<int32_t>{4, 16, 38, 57}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::keyUp), (std::set<int32_t>{15, 27}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::leftDown),
              (std::set<int32_t>{1,  2,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19, 21, 22, 23, 24, 25, 26,
                                 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                                 60, 61, 62, 63, 64}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::leftUp),
              (std::set<int32_t>{1, 5, 6, 7, 9, 11, 13, 14, 15, 19, 24, 25, 26, 33, 34, 35, 37, 38, 47, 48, 49, 50, 51, 52,
                                 53, 60, 62, 63, 64}));

    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::mouseMove), (std::set<int32_t>{15, 37, 38, 55, 57, 58}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::keyDown),
              (std::set<int32_t>{9, 14, 15, 19, 20, 27, 28, 47, 48, 52, 60}));
    // A kind without a game is recognised by its empty class name, not by a flag. These are the
    // kinds that the host must refuse to start or, for the quiz, stand in for.
    std::set<int32_t> nothing;
    for (int32_t k = 0; k < kSmallGameKinds; ++k)
        if (std::string(SmallGameKindRow(k).className).empty()) nothing.insert(k);
    // The quiz (17) has no game class: the host stands in for it.
    EXPECT_EQ(nothing, (std::set<int32_t>{0, 10, 17, 40, 41, 42, 43, 44, 45}));
    // A missing run step doesn't mean a missing game: kind 15 has a class and takes input, yet has
    // no run.
    EXPECT_FALSE(SmallGameKindRow(15).hasRun);
    EXPECT_FALSE(SmallGameKindRow(17).hasRun);
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::hidesCursor), (std::set<int32_t>{7, 49}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::grabCursors), (std::set<int32_t>{5, 25, 64}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::restoresCursor), (std::set<int32_t>{5, 7, 25, 49, 64}));
    // Kinds 49 and 64 get the cursor back at a normal end but not on a cancel. The cursor test
    // further down plays both ends and depends on this difference.
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::restoresCursorOnCancel), (std::set<int32_t>{5, 7, 25}));
    EXPECT_EQ(HostKindsWhere(&SmallGameKindInfo::freesWeather), (std::set<int32_t>{14, 47, 48, 52, 60}));
    // The valid kinds run from 0 to 64, so the first number beyond either end has to throw rather
    // than read outside the table.
    EXPECT_THROW(SmallGameKindRow(65), RangeError);
    EXPECT_THROW(SmallGameKindRow(-1), RangeError);
}

TEST(SmallGameKinds, ClassesAndCreationArguments) {
    struct Row {
        int32_t kind;
        const char* cls;
        const char* args;
    };
    // One class can serve several kinds, and then the creation arguments tell them apart:
    // THitLight gets (0, 0) for kind 2 and (0, 1) for kind 46, and TMav_Jigsaw gets puzzle 3 for
    // kind 35 and puzzle 1 for kind 50.
    const Row rows[] = {
        {1, "TRud_DrinkWine", ""},         {62, "TRud_DrinkWine", ""},       {2, "THitLight", "(0, 0)"},
        {46, "THitLight", "(0, 1)"},       {3, "TPlayer, TEnemyFight", ""},  {4, "TFlyStone, TPlayerJump", ""},
        {25, "TBird", "variant 5, 15 birds"}, {26, "TMav_Paper", "level 1"}, {7, "TPoison", ""},
        {8, "TBigEagle", ""},              {19, "Tzv_CarveBee", "variant flag set"}, {11, "TVy_CatchFishHandle", ""},
        {53, "TVy_CatchFishHandle", ""},   {54, "CFruit", ""},               {13, "CBee", ""},
        {47, "TVy_CatchManHandle", "variant 1"}, {60, "TVy_CatchManHandle", "variant 4"},
        {15, "TVy_FireToadHandle", ""},    {16, "TRud_Hos", ""},             {20, "Tzv_MagicBall", "player 0"},
        {35, "TMav_Jigsaw", "puzzle 3"},   {50, "TMav_Jigsaw", "puzzle 1"},  {27, "Twy_FlapFly", ""},
        {28, "TUlm_FastBlade", ""},        {32, "TFerla_FindError", ""},     {59, "TLix_SharkRace", ""}, {57, "TLix_TrainShark", ""}, {58, "TLix_SharkGame", ""},
        {21, "Tzil_OddEvenGame", ""},      {22, "TUVO_WantCake", ""},        {23, "Tzil_FindDirtDollGame", ""},
        {29, "Tzil_InterForce", ""},       {30, "Tzil_KillAssassin", ""},    {61, "Tzil_KillAssassin", ""},
        {31, "Tzil_PassRiver", ""},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(SmallGameKindRow(r.kind).className, r.cls) << r.kind;
        EXPECT_STREQ(SmallGameKindRow(r.kind).createArgs, r.args) << r.kind;
    }
    // The two fishing kinds share their class and their input: left press and release in unshifted
    // coordinates, with no keys and no right press. They part only at the end table, where 11
    // reports and 53 gives an outcome.
    for (int32_t k : {11, 53}) {
        const SmallGameKindInfo& fish = SmallGameKindRow(k);
        EXPECT_TRUE(fish.leftDown && fish.leftUp && !fish.mousePointOffset && !fish.keyDown && !fish.rightDown);
    }
}

TEST(SmallGameKinds, NoticesTenSecondsMasterResultsAndGameNumbers) {
    // The start notice and the ten-second rule are separate properties. Kind 46 sends the notice
    // but is free of the rule, kind 49 has neither, and kinds 1, 11, 53 and 60 have both.
    for (int32_t k : {36, 45, 49, 50, 51, 55, 56, 61, 64}) EXPECT_FALSE(SmallGameSendsStartNotice(k)) << k;
    for (int32_t k : {0, 1, 11, 35, 46, 48, 52, 53, 57, 60}) EXPECT_TRUE(SmallGameSendsStartNotice(k)) << k;
    for (int32_t k : {1, 11, 53, 54, 60}) EXPECT_TRUE(SmallGameNeedsTenSeconds(k)) << k;
    for (int32_t k : {18, 24, 25, 27, 28, 32, 46, 49}) EXPECT_FALSE(SmallGameNeedsTenSeconds(k)) << k;
    // A game master's result is the value the kind counts as won, not a plain 1: the end table
    // below turns 10 of kind 26 and 7 of kind 46 into outcome 1. A kind without such a value, like
    // 11, gives an empty optional.
    EXPECT_EQ(SmallGameMasterResult(27), 1);
    EXPECT_EQ(SmallGameMasterResult(26), 10);
    EXPECT_EQ(SmallGameMasterResult(46), 7);
    EXPECT_EQ(SmallGameMasterResult(49), 20);
    EXPECT_FALSE(SmallGameMasterResult(11).has_value());
    // A map event's number is not the kind: 0 starts kind 1, 5 starts kind 4 and 10 starts kind 9,
    // while 11 and 53 stand for themselves. -1 means that no game starts. 65547 is 65536 + 11 and
    // lands on kind 11, so the high part of the number is dropped.
    const std::pair<int32_t, int32_t> numbers[] = {{0, 1},   {1, -1},  {2, 3},   {3, -1},  {4, 2},   {5, 4},
                                                   {8, 7},   {10, 9},  {11, 11}, {35, 35}, {36, -1}, {46, 46},
                                                   {50, -1}, {53, 53}, {59, -1}, {60, 60}, {61, -1}, {65547, 11}};
    for (auto [number, kind] : numbers) EXPECT_EQ(SmallGameKindOfGameNumber(number), kind) << number;
}

TEST(SmallGameKinds, TheEndTable) {
    // Fills an end input from the few values a row cares about; catches and sect default to 0. The
    // effect kind follows the practice flag, 18 for practice and 26 for an event, the same pair
    // that StartByEffect uses.
    auto end = [](int32_t kind, int32_t r, bool practice, int32_t c = 0, int32_t rare = 0, int32_t sect = 0) {
        SmallGameEndInput in;
        in.kind = kind;
        in.result = r;
        in.practice = practice;
        in.effectKind = practice ? 18 : 26;
        in.commonCatches = c;
        in.rareCatches = rare;
        in.sect = sect;
        return SmallGameEndTable(in);
    };
    using Report = std::optional<std::pair<uint8_t, uint8_t>>;
    // Catch fish: kind 11 reports (10, c + 3r) with its note; kind 53 succeeds at c + r >= 10.
    SmallGameEndUse u = end(11, 0, true, 5, 2);
    // 5 common and 2 rare catches give 5 + 3 x 2 = 11, reported under code 10. There is no
    // outcome, and an event start of the same kind reports the same pair.
    EXPECT_EQ(u.report, (Report{{10, 11}}));
    EXPECT_EQ(u.notes, std::vector<ByteString>{"基本内功熟练度上升110点"});
    EXPECT_FALSE(u.outcome);
    EXPECT_EQ(end(11, 0, false, 5, 2).report, (Report{{10, 11}}));
    // 6 + 4 reaches the limit of 10 and succeeds, 6 + 3 = 9 fails. Rare catches count once here,
    // not three times as for kind 11.
    EXPECT_EQ(end(53, 0, false, 6, 4).outcome, 1);
    EXPECT_EQ(end(53, 0, false, 6, 3).outcome, 0);
    EXPECT_FALSE(end(53, 0, false, 6, 4).report);
    // A practice start of kinds 27, 28, 32 and the map-event puzzles uses no result.
    for (int32_t k : {27, 28, 32, 21, 22, 23, 29, 30, 31}) {
        // The result passed in is a win, so an empty answer shows that practice ignores it rather
        // than that there was nothing to use. The same kinds started by an event pass 1 and 0
        // through as the outcome.
        const SmallGameEndUse p = end(k, 1, true);
        EXPECT_FALSE(p.report || p.outcome || !p.notes.empty()) << k;
        EXPECT_EQ(end(k, 1, false).outcome, 1);
        EXPECT_EQ(end(k, 0, false).outcome, 0);
    }
    EXPECT_EQ(end(1, 1, true).report, (Report{{4, 1}}));
    EXPECT_EQ(end(1, 1, true).notes, std::vector<ByteString>{"基本内功熟练度加10，酒醉度加最大的一半"});
    EXPECT_EQ(end(1, 0, false).outcome, 0);
    EXPECT_TRUE(end(1, 0, false).notes.empty());
    // The sect changes what the result is worth, so it is given explicitly for these rows; rows
    // without it run with sect 0.
    EXPECT_EQ(end(2, 9, true, 0, 0, 25).report, (Report{{1, 4}}));
    EXPECT_EQ(end(2, 9, true, 0, 0, 25).notes, std::vector<ByteString>{"基本暗器熟练度加17"});
    EXPECT_EQ(end(2, 4, true).notes, std::vector<ByteString>{"能力太差尚待加强"});
    EXPECT_EQ(end(4, 1, true, 0, 0, 12).notes, std::vector<ByteString>{"峨嵋身法熟练度加12"});
    EXPECT_EQ(end(6, 3, false).outcome, 5);
    // The report's value is capped at 127, so 300 doesn't wrap around in its byte. A result of 0
    // sends no report at all.
    EXPECT_EQ(end(7, 300, true).report, (Report{{5, 127}}));
    EXPECT_FALSE(end(7, 0, true).report);
    // Kind 9 splits in an event: a win gives the outcome and no report, a loss sends the report
    // (8, 0).
    EXPECT_EQ(end(9, 1, false).outcome, 1);
    EXPECT_FALSE(end(9, 1, false).report);
    EXPECT_EQ(end(9, 0, false).report, (Report{{8, 0}}));
    EXPECT_EQ(end(12, 7, true).notes, (std::vector<ByteString>{"基本身法熟练度加7", "门派技能熟练度加50"}));
    EXPECT_EQ(end(26, 10, false).outcome, 1);
    // 7 is the lowest value shown to win kind 46 and also its game master result, so the two
    // tables have to change together.
    EXPECT_EQ(end(46, 7, false).outcome, 1);
    EXPECT_EQ(end(46, 6, false).outcome, 0);
    EXPECT_FALSE(end(50, 1, false).outcome);
}

// ---- the host with a probe game ----------------------------------------------------------

// What a probe game saw, kept outside the game so that it outlives it.
struct HostProbeLog {
    // Counters of the calls that reached the game. A test compares them with what it sent, to see
    // which input the host held back.
    int runs = 0, draws = 0, downs = 0, ups = 0, moves = 0, keyUps = 0;
    std::vector<uint16_t> keys;
    std::vector<std::pair<int32_t, int32_t>> points;
    bool destroyed = false;
    bool touchedAfterFree = false;   // an operation reached the game after its destruction
    bool aliveAfterEndCall = false;  // the game still existed right after asking for its end
    bool endInDraw = false;
    // These three and the flag below go the other way: the test sets them, and the game hands them
    // to the host when the host asks for the result. An empty hostResult means that the game has
    // no result of its own.
    int32_t common = 0, rare = 0;
    std::optional<int32_t> hostResult;
    bool holds = true;
};

// Plays both parts the host needs, the running game and the source of its result, and keeps no
// state of its own beyond the reference to the log. The log has to outlive it, since the
// destructor writes there.
class HostProbeGame final : public SmallGame, public SmallGameResultSource {
public:
    explicit HostProbeGame(HostProbeLog& log) : log_(log) {}
    ~HostProbeGame() override { log_.destroyed = true; }
    // Touch comes first in each of the play and input methods, so a call that arrives late is
    // noted before anything is counted. Run and MouseDown share the points list, so a test that
    // reads a press from it must not let a run come first.
    void Run(int32_t x, int32_t y) override { Touch(), ++log_.runs, log_.points.push_back({x, y}); }
    void Draw(Tqo_PlainPic&, int32_t, int32_t) override {
        Touch();
        ++log_.draws;
        if (!log_.endInDraw) return;
        // Asks for the end from inside the game's own call, the hardest moment for the host:
        // freeing the game here would destroy the object whose method is still running.
        SceneCtrl()->EndSmallGame();
        // Still this object: the host frees it only after this call has returned.
        log_.aliveAfterEndCall = !log_.destroyed;
    }
    void MouseDown(int32_t, uint32_t, int32_t x, int32_t y) override { Touch(), ++log_.downs, log_.points.push_back({x, y}); }
    void MouseUp(int32_t, uint32_t, int32_t, int32_t) override { Touch(), ++log_.ups; }
    void MouseMove(uint32_t, int32_t, int32_t) override { Touch(), ++log_.moves; }
    void KeyDown(uint16_t& key, uint32_t) override { Touch(), log_.keys.push_back(key); }
    void KeyUp(uint16_t&, uint32_t) override { Touch(), ++log_.keyUps; }
    int32_t CommonCatches() const override { return log_.common; }
    int32_t RareCatches() const override { return log_.rare; }
    std::optional<int32_t> HostResult() const override { return log_.hostResult; }
    bool HoldsResult(int32_t) const override { return log_.holds; }

private:
    // The destructor leaves its mark in the log, and a call that finds the mark already set raises
    // the second flag. The result getters don't come through here.
    void Touch() {
        if (log_.destroyed) log_.touchedAfterFree = true;
    }
    HostProbeLog& log_;
};

// The member initialisers below run before the constructor's body, so the message capture and the
// probe service are in place by the time MakeScene builds the scene. Scene mode 1 is the mode that
// a finished game has to return to; a running one is in mode 3.
struct SmallGameHostTest : SceneTest {
    SmallGameHostTest() {
        Session().checkDivisor = 13;
        MakeScene();
        SceneCtrl()->SceneMode = 1;
        MakeOwn(5000, 1001, 100, 100);
    }
    std::vector<ByteString> sent() const { return capture.Normal(); }
    void ClearSent() { capture.Clear(); }

    // A map event starts the game of `number` through an effect of `kind` (18 or 26).
    void StartByEffect(uint8_t kind, int32_t number, int32_t effectIndex = 0) {
        // The effect is queued first and filled in through the returned reference. The start takes
        // the front of the queue, so the queue has to be empty beforehand, or an older effect
        // would be started instead of this one.
        TRud_Effect& e = SceneCtrl()->QueueEffect(TTouchRecord{TTouchRecord::MapObject, 0, 1, "area"});
        e.Kind = kind;
        e.Param = number;
        e.EffectIndex = effectIndex;
        SceneCtrl()->EffectWaiting = true;
        SceneCtrl()->StartEffectGame(SceneCtrl()->Effects.front());
    }
    void Draw() {
        Tqo_PlainPic work;
        work.SetSize(800, 600);
        SceneCtrl()->DrawSmallGame(work);
    }
    std::unique_ptr<SmallGame> Probe() { return std::make_unique<HostProbeGame>(log); }
    bool Has(const std::string& bytes) const {
        const auto s = sent();
        return std::find(s.begin(), s.end(), ByteString(bytes)) != s.end();
    }

    // The games of the probe's kinds come from the probe.
    class ProbeGames final : public SmallGameService {
    public:
        explicit ProbeGames(HostProbeLog& log) : log_(log) {}
        // Ignores the kind, so a start by effect gets a probe whatever its number leads to. Tests
        // that call StartSmallGame hand in their own from Probe().
        std::unique_ptr<SmallGame> CreateSmallGame(int32_t) override { return std::make_unique<HostProbeGame>(log_); }
        void FocusChatLine() override { ++chatFocus; }
        bool ControlBarVisible() override { return true; }
        bool ItemGameFlag() override { return itemGame; }
        void ClearItemGameFlag() override { itemGame = false; }
        // The answer says whether there was a window to show. quick is written only when there was
        // one, and only state 2 makes it true.
        bool ResumePracticeWindow(bool& quick) override {
            if (practice == 0) return false;
            ++practiceShown;
            quick = practice == 2;
            return true;
        }
        uint8_t OwnAutoWorkState() override { return workState; }
        uint8_t OwnAutoWorkKind() override { return workKind; }
        void StartAutoWork(uint8_t mode) override { autoWorkStarts.push_back(mode); }
        // The counter moves only when there is a stove, as && stops before it otherwise; after the
        // increment the comparison is true, so the answer equals stove.
        bool ResumeAlchemyStove() override { return stove && ++stoveShown > 0; }
        int chatFocus = 0;
        bool itemGame = false;
        // The automation's surroundings: practice window 0 none (or done), 1 unfinished,
        // 2 unfinished in its quick state; automatic work state and kind; the stove window.
        int practice = 0;
        uint8_t workState = 0, workKind = 0;
        bool stove = false;
        int practiceShown = 0, stoveShown = 0;
        std::vector<uint8_t> autoWorkStarts;

    private:
        HostProbeLog& log_;
    };

    // The order of these members matters: the capture must exist before its address goes into the
    // commute global, and the log before the service is given a reference to it.
    HostProbeLog log;
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal_{Commute(), &capture.comm};
    // The client's context owns the service; the raw pointer is kept so that tests can set its
    // flags and read its counters.
    ProbeGames* games = [this] {
        auto g = std::make_unique<ProbeGames>(log);
        ProbeGames* p = g.get();
        client.Context().smallGames.Own(std::move(g));
        return p;
    }();
};

TEST_F(SmallGameHostTest, APracticeGameStartsReportsOnceItsOwnCallReturnedAndFinishesTheEffect) {
    StartByEffect(18, 11);
    ASSERT_NE(SceneCtrl()->RunningSmallGame(), nullptr);
    EXPECT_EQ(SceneCtrl()->SceneMode, 3);
    EXPECT_EQ(SceneCtrl()->SmallGameKind, 11);
    // The window notice 36/5/2 goes first, then the start notice 138/15. They are cleared
    // afterwards so that the end can be compared on its own.
    EXPECT_EQ(sent(), (std::vector<ByteString>{ByteString("\x24\x05\x02", 3), ByteString("\x8a\x0f", 2)}));
    ClearSent();
    log.common = 5;
    log.rare = 2;
    log.endInDraw = true;
    At(now + 1000);
    Draw();
    // The game was still there when EndSmallGame returned to its Draw, and gone once the host's
    // own draw call was over. The end is therefore carried out in two steps, and this pair of
    // checks holds the host to that order.
    EXPECT_TRUE(log.aliveAfterEndCall);
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(SceneCtrl()->RunningSmallGame(), nullptr);
    // Nothing reaches the freed game: the next tick's run, draw and input find none.
    SceneCtrl()->UpdateSmallGame();
    Draw();
    EXPECT_FALSE(SceneCtrl()->SmallGameMouseDown(0, 0, 100, 100));
    EXPECT_FALSE(log.touchedAfterFree);
    EXPECT_EQ(SceneCtrl()->SceneMode, 1);
    EXPECT_TRUE(SceneCtrl()->Effects.empty());
    EXPECT_FALSE(SceneCtrl()->EffectWaiting);
    // 110 (sequence, kind 10, value 5 + 3 x 2, check byte), then 36/5/1; no 138/19 after a
    // practice game.
    const std::vector<ByteString> out = sent();
    ASSERT_EQ(out.size(), 2u);
    // One code byte, four of sequence number, then the kind, the value and the check byte make 8.
    ASSERT_EQ(out[0].size(), 8u);
    EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 110);
    const int32_t seq = static_cast<int32_t>(LoadLE32(out[0].data() + 1));
    EXPECT_EQ(seq, capture.sender.SequenceValue);
    EXPECT_EQ(static_cast<uint8_t>(out[0][5]), 10);
    EXPECT_EQ(static_cast<uint8_t>(out[0][6]), 11);
    // The check byte covers value minus kind plus sequence, here 11 - 10 + seq, so changing the
    // value or the sequence number alone changes its input.
    EXPECT_EQ(static_cast<uint8_t>(out[0][7]), MessageCheckByte(capture.sender, "SceneRequest110", 11 - 10 + seq));
    EXPECT_EQ(out[1], ByteString("\x24\x05\x01", 3));
    // The end stamps the clock for the ten-second rule, which measures the next game from here.
    EXPECT_EQ(SceneCtrl()->SmallGameEndTick, now);
}

TEST_F(SmallGameHostTest, TheTenSecondRuleDropsOnlyTheResult) {
    // The last game ended 9999 ms ago, one short of ten seconds, and the clock stands still until
    // this game ends. Its 3 catches would otherwise be reported.
    SceneCtrl()->SmallGameEndTick = now - 9999;
    StartByEffect(18, 11);
    log.common = 3;
    ClearSent();
    SceneCtrl()->EndSmallGame();
    EXPECT_TRUE(log.destroyed);
    // No report; the window notice still goes and the effect is finished.
    EXPECT_EQ(sent(), std::vector<ByteString>{ByteString("\x24\x05\x01", 3)});
    EXPECT_TRUE(SceneCtrl()->Effects.empty());
    // Kind 27 has no 10-second rule: right after, its event result counts.
    At(now + 20);
    StartByEffect(26, 27);
    SmallGameResult() = 1;
    ClearSent();
    SceneCtrl()->EndSmallGame();
    // Only 20 ms have passed since the last end, yet the end notice 138/19 is sent, ahead of the
    // window notice.
    EXPECT_EQ(sent(), (std::vector<ByteString>{ByteString("\x8a\x13", 2), ByteString("\x24\x05\x01", 3)}));
}

TEST_F(SmallGameHostTest, AnEventGameRunsItsOutcomeAndTheGameMasterAlwaysWins) {
    // Kind 53 of an event effect: the end notice follows (the outcome's value is the end
    // table's; the package's events here are none).
    StartByEffect(26, 53, 0);
    // 6 + 4 reaches the 10 that kind 53 needs to succeed.
    log.common = 6;
    log.rare = 4;
    ClearSent();
    SceneCtrl()->EndSmallGame();
    EXPECT_EQ(sent().front(), ByteString("\x8a\x13", 2));
    // Kind 27 of a game master: the result is 1 whatever the game left.
    At(now + 20000);
    role->GameMasterByte = 1;
    StartByEffect(26, 27);
    // A lost result is left on purpose, so the 1 found after the end can only come from the game
    // master's overwrite.
    SmallGameResult() = 0;
    ClearSent();
    SceneCtrl()->EndSmallGame();
    EXPECT_EQ(SmallGameResult(), 1);
}

TEST_F(SmallGameHostTest, TheGamesOwnResultReplacesTheOneItLeftAfterTheMasterOverwrite) {
    // left is what stands in the shared result when the end begins, own is what the game answers
    // when asked. For kind 20 the own value wins both ways, 1 over 0 and 0 over 1. For a game
    // master kind 9 ends as 1 despite its own 0, while kind 19 keeps its own 0.
    const struct {
        int32_t number, kind;
        bool master;
        int32_t left, own, expected;
    } cases[] = {
        {20, 20, false, 0, 1, 1}, {20, 20, false, 1, 0, 0}, {10, 9, false, 1, 0, 0},
        {10, 9, true, 0, 0, 1},  // a game master's needle of kind 9 is won all the same
        {19, 19, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Twenty seconds go by before each start, so the ten-second rule can't drop a result and
        // blur what the row is about.
        At(now + 20000);
        role->GameMasterByte = c.master ? 1 : 0;
        StartByEffect(26, c.number);
        ASSERT_EQ(SceneCtrl()->SmallGameKind, c.kind);
        ASSERT_NE(SceneCtrl()->RunningSmallGame(), nullptr) << c.kind;
        SmallGameResult() = c.left;
        log.hostResult = c.own;
        SceneCtrl()->EndSmallGame();
        EXPECT_EQ(SmallGameResult(), c.expected) << c.kind << " master " << c.master;
    }
}

TEST_F(SmallGameHostTest, AResultThatFailsTheGamesGuardedCopyReportsNothing) {
    for (bool holds : {true, false}) {
        At(now + 20000);
        StartByEffect(18, 11);
        ASSERT_EQ(SceneCtrl()->SmallGameKind, 11);
        log.common = 3;
        log.holds = holds;
        ClearSent();
        SceneCtrl()->EndSmallGame();
        const auto out = sent();
        // 110 is the first byte of the result message. The search runs over the whole list,
        // because the window notice is sent in both rounds.
        const bool reported = std::any_of(out.begin(), out.end(), [](const ByteString& m) { return uint8_t(m[0]) == 110; });
        EXPECT_EQ(reported, holds);
        EXPECT_EQ(out.back(), ByteString("\x24\x05\x01", 3));  // the window notice goes all the same
    }
}

TEST_F(SmallGameHostTest, InputFollowsTheKindsTable) {
    // Kind 32: a left press reaches the game and goes on to the windows; a right one
    // reaches neither.
    ASSERT_TRUE(SceneCtrl()->StartSmallGame(32, Probe()));
    // The return value tells the caller whether the host has taken the input: false lets it go on
    // to the windows, true stops it there, even when the game got nothing.
    EXPECT_FALSE(SceneCtrl()->SmallGameMouseDown(0, 0, 300, 200));
    EXPECT_TRUE(SceneCtrl()->SmallGameMouseDown(1, 0, 300, 200));
    EXPECT_EQ(log.downs, 1);
    // Kind 32 is not among the kinds that receive mouse moves, so the move is swallowed without
    // reaching the game.
    EXPECT_TRUE(SceneCtrl()->SmallGameMouseMove(0, 10, 10));
    EXPECT_EQ(log.moves, 0);
    // The chat line takes the focus and the press (not with Ctrl).
    EXPECT_TRUE(SceneCtrl()->SmallGameMouseDown(0, 0, 281, 581));
    EXPECT_EQ(games->chatFocus, 2);  // the start, then the press
    // The same area with Ctrl held is left alone, and so is x = 617, which lies to the right of
    // the chat line.
    EXPECT_FALSE(SceneCtrl()->SmallGameMouseDown(0, kCtrlBit, 300, 590));
    EXPECT_FALSE(SceneCtrl()->SmallGameMouseDown(0, 0, 617, 590));
    SceneCtrl()->EndSmallGame();

    // Kind 27: keys and key-ups, never Escape; a right press reaches nothing.
    log = HostProbeLog{};
    // The log is renewed only after the previous game has ended. That game's destructor writes
    // into the same log, and a mark left there would make the new game's first call look like one
    // after its end.
    ASSERT_TRUE(SceneCtrl()->StartSmallGame(27, Probe()));
    // Key codes are held in variables because the host takes them by reference.
    uint16_t space = 32, escape = 27;
    EXPECT_TRUE(SceneCtrl()->SmallGameKeyDown(space, 0));
    // Escape is left to the caller, and the list of keys below shows that the game didn't see it.
    EXPECT_FALSE(SceneCtrl()->SmallGameKeyDown(escape, 0));
    EXPECT_TRUE(SceneCtrl()->SmallGameKeyUp(space, 0));
    EXPECT_TRUE(SceneCtrl()->SmallGameMouseDown(1, 0, 300, 200));
    EXPECT_EQ(log.keys, std::vector<uint16_t>{32});
    EXPECT_EQ(log.keyUps, 1);
    EXPECT_EQ(log.downs, 0);
    SceneCtrl()->EndSmallGame();

    // Kind 7: presses and the run in playfield coordinates.
    log = HostProbeLog{};
    ASSERT_TRUE(SceneCtrl()->StartSmallGame(7, Probe()));
    SceneCtrl()->SmallGameMouseDown(0, 0, 100, 50);
    ASSERT_EQ(log.points.size(), 1u);
    // The playfield begins at (74, 4) on the screen: 100 - 74 = 26 and 50 - 4 = 46.
    EXPECT_EQ(log.points[0], (std::pair<int32_t, int32_t>{26, 46}));
    SceneCtrl()->EndSmallGame();

    // Outside scene mode 3 nothing is taken.
    uint16_t key = 65;
    // With the game ended the scene is back in mode 1. The right press that was swallowed during
    // the games above now passes through.
    EXPECT_FALSE(SceneCtrl()->SmallGameKeyDown(key, 0));
    EXPECT_FALSE(SceneCtrl()->SmallGameMouseDown(1, 0, 1, 1));
}

// The log as the host reaches it: notes, and the screen lines cleared by Delete.
class HostLog final : public MessageLogService {
public:
    void AddNote(const ByteString&, uint8_t) override {}
    void AddChatLine(const ByteString&, uint8_t) override {}
    void ClearScreenLines() override { ++clears; }
    int clears = 0;
};

TEST_F(SmallGameHostTest, DeleteClearsTheLogDuringAGameAfterTheGameHadTheKey) {
    auto owned = std::make_unique<HostLog>();
    // The reference is taken before ownership moves to the context. The object itself stays where
    // it is, so the counter can still be read.
    HostLog& notes = *owned;
    client.Context().messageLog.Own(std::move(owned));
    ASSERT_TRUE(SceneCtrl()->StartSmallGame(27, Probe()));
    uint16_t del = 46, space = 32;
    EXPECT_TRUE(SceneCtrl()->SmallGameKeyDown(del, 0));
    EXPECT_TRUE(SceneCtrl()->SmallGameKeyDown(space, 0));
    // The game receives Delete like any other key, and clearing the log comes on top of that.
    // Space follows to show that an ordinary key clears nothing.
    EXPECT_EQ(log.keys, (std::vector<uint16_t>{46, 32}));
    EXPECT_EQ(notes.clears, 1);
    SceneCtrl()->EndSmallGame();
    // Outside a game the host takes no key, Delete included (the game keys clear the log).
    EXPECT_FALSE(SceneCtrl()->SmallGameKeyDown(del, 0));
    EXPECT_EQ(notes.clears, 1);
}

// The screen cursor of each kind through its start, a press, a release and its end (or
// its end without result), and the weather freed where the kind or the cancel says so.
TEST_F(SmallGameHostTest, TheScreenCursorAndTheWeatherFollowTheKind) {
    // Two grab cursors are on disk; the third is missing and leaves that cursor bare.
    const std::string frame = CurFile32(4, 4, 0, 0, std::vector<uint32_t>(16, 0xFF00FF00u));
    std::filesystem::create_directories(dir.path() / "cursor");
    for (const char* name : {"Cur80_01.ani", "Cur80_03.ani"})
        ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "cursor" / name, AniFile({frame}, 10, {}, {})));
    // Declared before the sink, whose lambda holds a reference to it, so it is destroyed after the
    // sink.
    std::vector<std::string> lines;
    ScopedLogSink sink{[&lines](LogLevel, std::string_view l) { lines.emplace_back(l); }};
    constexpr int32_t kNone = Tqo_Cursor::kNoScreenCursor;
    struct Case {
        int32_t kind;
        bool cancel;          // an item started it: the end goes without result
        int32_t atStart, pressed, released, atEnd;
        bool weather;         // the weather manager is freed at the end
    };
    // Each row starts from cursor 33. The grab kinds 5, 25 and 64 go to 16, to 17 while pressed,
    // back to 16, and to 0 at the end; a cancelled 64 stays at 16. Kinds 7 and 49 hide the cursor,
    // and a cancelled 49 leaves it hidden. Kinds 14 and 32 don't touch it. The weather goes with
    // kind 14, and with each cancelled game whatever its kind.
    const Case cases[] = {
        {5, false, 16, 17, 16, 0, false},    {25, true, 16, 17, 16, 0, true},
        {64, false, 16, 17, 16, 0, false},   {64, true, 16, 17, 16, 16, true},
        {7, false, kNone, kNone, kNone, 0, false}, {7, true, kNone, kNone, kNone, 0, true},
        {49, false, kNone, kNone, kNone, 0, false}, {49, true, kNone, kNone, kNone, kNone, true},
        {14, false, 33, 33, 33, 33, true},   {32, false, 33, 33, 33, 33, false},
    };
    for (const Case& c : cases) {
        // A new cursor for each row starts without loaded pictures. It is declared before the
        // scoped global that points to it, so the global lets go of it first.
        Tqo_Cursor cursor(dir.path());
        ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
        cursor.SetScreenCursor(33);
        ResetNotBuiltLog();
        lines.clear();
        log = HostProbeLog{};
        games->itemGame = c.cancel;
        // An earlier row may have freed the manager, so each row brings its own; otherwise a null
        // at the end would prove nothing.
        SceneWeather() = std::make_unique<TB_WeatherManager>();
        ASSERT_TRUE(SceneCtrl()->StartSmallGame(c.kind, Probe())) << c.kind;
        EXPECT_EQ(cursor.ScreenCursor(), c.atStart) << c.kind;
        if (c.atStart == 16) {
            EXPECT_TRUE(cursor.HasPicture(16));
            EXPECT_TRUE(cursor.HasPicture(17));
            EXPECT_FALSE(cursor.HasPicture(18));
        }
        // This point lies well above the chat line, so the press goes to the game and doesn't move
        // the focus.
        SceneCtrl()->SmallGameMouseDown(0, 0, 400, 300);
        EXPECT_EQ(cursor.ScreenCursor(), c.pressed) << c.kind;
        SceneCtrl()->SmallGameMouseUp(0, 0, 400, 300);
        EXPECT_EQ(cursor.ScreenCursor(), c.released) << c.kind;
        SceneCtrl()->EndSmallGame();
        EXPECT_TRUE(log.destroyed) << c.kind;
        EXPECT_EQ(cursor.ScreenCursor(), c.atEnd) << c.kind << (c.cancel ? " cancelled" : "");
        // The end uses up the item flag, so it can't cancel the next game as well.
        EXPECT_FALSE(games->itemGame);
        EXPECT_EQ(SceneWeather() == nullptr, c.weather) << c.kind << (c.cancel ? " cancelled" : "");
    }
    // The last row keeps its weather, and the scene's manager would otherwise stay behind after
    // this test.
    SceneWeather().reset();
}

// The cursor action that ran before the game comes back at its end, by the cursor's
// automation kind; an end without result (an item-started game) leaves it pending.
TEST_F(SmallGameHostTest, TheGamesEndResumesTheCursorAutomationThatRanBeforeIt) {
    const std::string frame = CurFile32(4, 4, 0, 0, std::vector<uint32_t>(16, 0xFF0000FFu));
    std::filesystem::create_directories(dir.path() / "cursor");
    // This is the only cursor file on disk here, and it supplies the picture that cursor 45 is
    // expected to have when the action mode comes back.
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "cursor" / "cur36_02.ani", AniFile({frame}, 10, {}, {})));
    constexpr int32_t kGamePointer = 33;  // what the screen showed while the game ran
    struct Case {
        uint8_t automation;
        int32_t cursorBefore;
        int practice;
        uint8_t workState, workKind;
        bool stove, cancel;
        int32_t screenAfter, cursorAfter;
        bool actionMode;
        std::vector<uint8_t> autoWork;
        int practiceShown, stoveShown;
        uint8_t automationAfter;
    };
    // Automation 0 resumes nothing, even with practice, work and stove at hand. Kind 1 shows the
    // practice window and sets cursor 45 only if it isn't in its quick state. Kind 2 needs work
    // state 5: work kind 1 just shows 22, kinds 2 and 4 also start mode 2, kind 5 does nothing.
    // Kind 3 prefers a cursor still held, 47, over the stove with its 89.
    const Case cases[] = {
        {0, 0, 1, 5, 2, true, false, kGamePointer, 0, false, {}, 0, 0, 0},
        {1, 0, 1, 0, 0, false, false, 45, 45, true, {}, 1, 0, 0},
        {1, 0, 2, 0, 0, false, false, kGamePointer, 0, false, {}, 1, 0, 0},
        {1, 0, 0, 0, 0, false, false, kGamePointer, 0, false, {}, 0, 0, 0},
        {2, 0, 0, 5, 1, false, false, 22, 0, false, {}, 0, 0, 0},
        {2, 0, 0, 5, 2, false, false, 22, 0, false, {2}, 0, 0, 0},
        {2, 0, 0, 5, 4, false, false, 22, 0, false, {2}, 0, 0, 0},
        {2, 0, 0, 5, 5, false, false, kGamePointer, 0, false, {}, 0, 0, 0},
        {2, 0, 0, 4, 3, false, false, kGamePointer, 0, false, {}, 0, 0, 0},
        {3, 47, 0, 0, 0, true, false, 47, 47, false, {}, 0, 0, 0},
        {3, 0, 0, 0, 0, true, false, 89, 0, false, {}, 0, 1, 0},
        {3, 0, 0, 0, 0, false, false, kGamePointer, 0, false, {}, 0, 0, 0},
        {2, 0, 0, 5, 3, false, true, kGamePointer, 0, false, {}, 0, 0, 2},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        Tqo_Cursor cursor(dir.path());
        ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
        cursor.SetCursor(c.cursorBefore);
        cursor.AutomationKind = c.automation;
        games->practice = c.practice;
        games->workState = c.workState;
        games->workKind = c.workKind;
        games->stove = c.stove;
        games->itemGame = c.cancel;
        // The service lives through the whole test, so its counters and its list of starts are
        // cleared for each row.
        games->practiceShown = games->stoveShown = 0;
        games->autoWorkStarts.clear();
        log = HostProbeLog{};
        // Kind 32 neither changes the cursor nor restores it, so a change seen at the end comes
        // from the automation alone.
        ASSERT_TRUE(SceneCtrl()->StartSmallGame(32, Probe()));
        // Set after the start, so a row that resumes nothing must end with exactly this pointer.
        cursor.SetScreenCursor(kGamePointer);
        SceneCtrl()->EndSmallGame();
        EXPECT_EQ(cursor.ScreenCursor(), c.screenAfter);
        EXPECT_EQ(cursor.CursorNumber, c.cursorAfter);
        EXPECT_EQ(cursor.ActionMode, c.actionMode);
        EXPECT_EQ(cursor.HasPicture(45), c.actionMode);
        EXPECT_EQ(games->autoWorkStarts, c.autoWork);
        EXPECT_EQ(games->practiceShown, c.practiceShown);
        EXPECT_EQ(games->stoveShown, c.stoveShown);
        // The end uses up the automation kind even when nothing could be resumed. Only the
        // cancelled row keeps its 2, for a later end to pick up.
        EXPECT_EQ(cursor.AutomationKind, c.automationAfter);
    }
}

TEST_F(SmallGameHostTest, KindsWithoutAGameHereStartNothing) {
    for (int32_t kind : {0, 10, 40}) {
        // The host refuses by the kind alone, although a ready game is handed in, and the scene
        // never enters mode 3.
        EXPECT_FALSE(SceneCtrl()->StartSmallGame(kind, Probe())) << kind;
        EXPECT_EQ(SceneCtrl()->SceneMode, 1);
    }
    // A game number that starts no game finishes its effect at once, sending nothing.
    StartByEffect(18, 1);
    // Number 1 maps to kind -1. The effect must still leave the queue, or it would stay at the
    // front and block the ones behind it.
    EXPECT_TRUE(SceneCtrl()->Effects.empty());
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace qc::test
