// The outgoing-message catalogue: tables of (call, expected bytes), the bytes written by
// hand from the message layouts (code, sub-code, fields little-endian). Sequence values
// are 1 throughout (the connection's restart flag is set) unless a test says otherwise;
// check bytes are the session check byte that the selector plus the message's offset picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "engine/util/keys.h"
#include "net/account_messages.h"
#include "net/net_test_util.h"
#include "net/out_code_151.h"
#include "net/out_code_152.h"
#include "net/out_code_158.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_156_157.h"
#include "net/out_codes_159_160.h"
#include "net/out_codes_161_199.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/out_topup.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/wire.h"
#include "platform/clock.h"
#include "support/fake_net_world.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/game_tick_scope.h"

namespace qc {
namespace {

// ---- expected bytes, written from the layouts ------------------------------------------
std::string B(std::initializer_list<int> bytes) {
    // Bytes are pushed one at a time, so a 0 in the list becomes a real byte of the string instead
    // of ending it: B({4, 0}) has length 2. Values are meant to be 0 to 255; the cast keeps the
    // low eight bits of anything larger without complaint.
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
// Low byte first, so W(300) is 2c 01. It keeps the low 16 bits and checks no range: W(70000) would
// give 70 11. The builders raise for such a value, so a wrong number typed here shows up as a
// difference in bytes and not as an exception.
std::string W(int64_t v) { return B({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)}); }
// Four bytes, lowest first, cut from the two's complement form, so the same helper serves signed
// fields: I(-5) is fb ff ff ff. As with W, anything above 32 bits is dropped without a check.
std::string I(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
// Holds only while the fixture's restart flag is 1. A test that sets the flag to 0 has to read the
// four bytes out of the message, as the last test does, because the value then comes from the
// sender's own counter.
const std::string kSeq = I(1);

// The check byte a message carries: (selector + the message's offset) mod the session's
// divisor; 0 to 11 picks that session check byte, anything else is 0.
std::string Ck(const std::string& name, int64_t selector) {
    // The name is the suffix of a settings key, so it must match a check_offset_ entry and not the
    // row's label; the withdraw and transfer rows, for example, share BankMoney. The remainder
    // takes the sign of the sum, so a negative selector can leave r below 0. The divisor is read
    // from the session, so Ck may be called only after the connection seed has been applied.
    const int64_t r = (selector + Keys().Int("check_offset_" + name)) % Session().checkDivisor;
    // The lower bound matters as much as the upper: a negative r must end as byte 0 and not be
    // used as an index. A remainder of 11 still picks a session check byte, a remainder of 12
    // gives 0.
    return B({r >= 0 && r <= 11 ? SessionCheckByte(static_cast<int>(r)) : 0});
}

// Two lower-case digits and a space follow for every byte, the last one included, so "\x02\xff"
// becomes "02 ff ". Failures then print as readable byte lists. Callers that hand the text to the
// peer must strip the spaces or cut them off first.
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string h;
    // The loop variable is unsigned on purpose: with a signed char a byte from 0x80 up would be
    // negative, and the shifted value would index in front of the digit table.
    for (unsigned char c : s) {
        h += d[c >> 4];
        h += d[c & 15];
        h += ' ';
    }
    return h;
}

// The game state the builders ask about, held in plain public fields. A query returns its field, a
// command stores its argument or counts the call, and a test sets the fields before a send and
// inspects them after it. The builders receive only the sender, so the world reaches them through
// the scope object that this class holds for its own lifetime. One instance belongs to one test,
// so nothing carries over to the next.
class FakeOutgoingWorld final : public OutgoingWorld {
public:
    FakeOutgoingWorld() : scope_(*this) {}
    // Answers true whatever the coordinates are, so a test that sets no position works with an
    // avatar at 0,0 and not with a missing one.
    bool OwnAvatarPosition(int32_t& x, int32_t& y) override {
        x = avatarX;
        y = avatarY;
        return true;
    }
    int32_t OwnMapNumber() override { return map; }
    bool MoneyLocked() override { return moneyLocked; }
    int32_t RaceCourse() override { return raceCourse; }
    int32_t RaceNextPoint() override { return raceNext; }
    // Writes the same field that RaceNextPoint reads, so progress on the course carries over from
    // one SendMove to the next within a test, as it must for the checkpoint to advance from 1 to
    // 2.
    void SetRaceNextPoint(int32_t p) override { raceNext = p; }
    bool RaceRunning() override { return raceRunning; }
    void SetRaceRunning(bool r) override { raceRunning = r; }
    int32_t PendingTeleportSlot() override { return teleportSlot; }
    // Clearing means 0, the same value as a world that has had no slot, so the next teleport
    // request takes the form without a slot.
    void ClearPendingTeleportSlot() override { teleportSlot = 0; }
    void CatchManCounters(int64_t& a, int64_t& b) override {
        a = counter1;
        b = counter2;
    }
    void AddNote(const ByteString& t) override { notes.push_back(t); }
    void AddSystemChatLine(const ByteString& t) override { chatLines.push_back(t); }
    void CancelPendingMove() override { ++cancelledMoves; }
    void FinishMapEffect() override { ++finishedEffects; }
    bool InBattle() override { return battle; }
    int32_t SceneMode() override { return sceneMode; }
    bool HeadquartersToggleFlag() override { return hqToggle; }
    bool SiegeClosed() override { return siegeClosed; }
    int32_t StoredOptionByte() override { return storedOption; }
    bool WugonStudyWindowExists() override { return studyWindow; }
    bool WugonLearnWindowExists() override { return learnWindow; }
    bool DrillWindowFirstMode() override { return drillFirstMode; }
    int32_t DrillWindowValue() override { return drillValue; }
    void CloseDrillWindow() override { ++drillClosed; }
    void LogoutForSelfTraining() override { ++selfTrainLogouts; }
    ByteString GmWindowText() override { return gmText; }
    // A field is copied only when the sender filled it in, so gm gathers the latest value of each
    // field and not the latest call. After a text command followed by a value command, gm.text
    // still holds the first command's text, and the recording test relies on that.
    void RecordGmFunction(const GmFunctionFields& f) override {
        if (f.target) gm.target = f.target;
        if (f.value) gm.value = f.value;
        if (f.code) gm.code = f.code;
        if (f.option) gm.option = f.option;
        if (f.text) gm.text = f.text;
    }
    int32_t MenuFunctionNumber() override { return menuFunction; }
    void SetMenuFunctionNumber(int32_t n) override { menuFunction = n; }
    int32_t MenuValue() override { return menuValue; }
    void SetSceneRequestFlag() override { sceneFlag = true; }
    // Keeps the last kind only. The field starts at -1, which no row passes, so a test can tell
    // that no call was made from a call with kind 0.
    void ClearBattleStoredValue(int32_t kind) override { clearedBattleKind = kind; }
    // Adds 20 so that the special path can be seen in the bytes: kind 3 goes out as 23 when the
    // builder asked here, and as 3 when it did not. The second argument plays no part in the
    // answer.
    int32_t SpecialWugonKind(int32_t kind, int32_t) override { return kind + 20; }
    void StorePetText(int32_t sub, const ByteString& t) override { petTexts.emplace_back(sub, t); }
    std::vector<ByteString> MarkedFriendNames() override { return friends; }
    // Makes ids out of names: "p7" is player 7, and a name that does not start with p is unknown
    // and gives -1. Digits must follow the p, because std::stoll throws when there are none.
    int64_t PlayerIdByName(const ByteString& name) override {
        return name.rfind("p", 0) == 0 ? std::stoll(name.substr(1)) : -1;
    }
    bool TileBlocked(int32_t c, int32_t r) override { return c == blockedColumn && r == blockedRow; }
    // Taking the allowance empties it, so each attempt to move uses it up, even one that sends
    // nothing. A test has to set the field again before each move that should have some.
    int32_t TakeTileAllowance() override {
        const int32_t a = allowance;
        allowance = 0;
        return a;
    }

    // The defaults describe a quiet world: money unlocked, no race, no battle, no teleport slot,
    // the siege open and both wugon windows present. The guards in the builders then let the table
    // rows through, and a test changes just the one condition it is about.
    int32_t avatarX = 0, avatarY = 0, map = 100;
    bool moneyLocked = false;
    int32_t raceCourse = 0, raceNext = 0;
    bool raceRunning = false;
    int32_t teleportSlot = 0;
    int64_t counter1 = 0, counter2 = 0;
    std::vector<ByteString> notes, chatLines;
    int cancelledMoves = 0, finishedEffects = 0, drillClosed = 0, selfTrainLogouts = 0;
    bool battle = false;
    int32_t sceneMode = 0;
    bool hqToggle = false, siegeClosed = false;
    int32_t storedOption = 0;
    bool studyWindow = true, learnWindow = true, drillFirstMode = false;
    int32_t drillValue = 0;
    ByteString gmText;
    GmFunctionFields gm;
    int32_t menuFunction = 0, menuValue = 0;
    bool sceneFlag = false;
    int32_t clearedBattleKind = -1;
    std::vector<std::pair<int32_t, ByteString>> petTexts;
    std::vector<ByteString> friends;
    // Column and row -1 stand for no blocked tile; both must match for TileBlocked to say yes.
    int32_t blockedColumn = -1, blockedRow = -1;
    int32_t allowance = 0;

private:
    // Declared after all the other fields, so it is constructed last and destroyed first. The
    // world is therefore reachable from the builders only while every field they could ask for
    // exists.
    ScopedOutgoingWorld scope_;
};

// One line of a table: a label for failure messages, one builder call, and the record it must
// queue. The expected string is worked out when the table is built, before any call has run, so
// its check bytes depend on the session at that moment and not on anything an earlier row did.
struct Row {
    const char* name;
    std::function<void(Tqo_MsgSender&)> call;
    std::string expected;
};

// Gives every test a seeded session, a fake world and a sender whose messages stay in the
// connection's queues, where they can be read back. Tests call a builder, take the queues and
// compare bytes; RunTable does this for whole tables and also asks the Python peer. The member
// order matters: the saved session and wire tables come before everything that uses them, and the
// connection before the sender that keeps a pointer to it, so teardown runs in the reverse order.
class OutCatalogueTest : public ::testing::Test {
protected:
    OutCatalogueTest()
        : comm_([] { return std::make_unique<platform::ScriptedClientSocket>(); }), sender_(&comm_) {
        // The same four bytes are written as hex digits in the peer's command lines, once for the
        // catalogue check and once for the record parser. A change here must be made in both
        // places too, or the peer works out other check bytes and reports good records as wrong.
        ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4));
        // Must equal the --role argument given to the peer script, for the same reason as the
        // seed.
        net_.roleValue = 0x1122334455667788ull;
        comm_.RestartFlag = 1;  // every sequence value is 1
    }

    // Everything queued, normal and priority, in queueing order per queue.
    std::vector<ByteString> TakeAll() {
        // The priority queue comes first, so the result follows the order of sending only among
        // messages of the same queue. Both queues are emptied, so each comparison starts from
        // nothing and a later size check counts only what was sent since.
        std::vector<ByteString> all(comm_.PriorityQueue.begin(), comm_.PriorityQueue.end());
        all.insert(all.end(), comm_.NormalQueue.begin(), comm_.NormalQueue.end());
        comm_.PriorityQueue.clear();
        comm_.NormalQueue.clear();
        return all;
    }

    // Runs each row, compares its bytes, then has the test peer's own table of the
    // messages check every one of them.
    void RunTable(const std::vector<Row>& rows) {
        std::string lines;
        // The rows run in order on one sender and one world, so their side effects add up. Some
        // tests use this and check a counter or the last recorded value after the whole table.
        for (const Row& r : rows) {
            r.call(sender_);
            auto got = TakeAll();
            // Exactly one message per row: a builder that stays silent fails here just like one
            // that queues two. The assertion leaves RunTable and not the test, so the rows after
            // it and the peer's check are skipped while the test body goes on.
            ASSERT_EQ(got.size(), 1u) << r.name;
            EXPECT_EQ(Hex(got[0]), Hex(r.expected)) << r.name;
            // Collects the bytes that were really sent, not the expected ones, as one unbroken run
            // of hex digits per line, which is the form the peer script reads.
            for (char c : Hex(got[0])) {
                if (c != ' ') lines.push_back(c);
            }
            lines.push_back('\n');
        }
        // A second opinion from a table kept apart from the rows above. A layout mistake made in
        // both the builder and the expected bytes passes the comparison, but can still be caught
        // by the peer.
        EXPECT_EQ(PeerCatalogueCheck(lines), "");
    }

    // The peer table's verdict on records given as hex lines: empty when all match.
    std::string PeerCatalogueCheck(const std::string& lines) {
        // Both files live in the test's own temporary directory and are overwritten at each call,
        // so a test may ask the peer several times.
        const auto file = dir_.path() / "records.txt";
        const auto out = dir_.path() / "verdict.txt";
        {
            // The inner block is needed: the stream has to be closed, and with that flushed,
            // before the script opens the file, or the peer could read a part of the records.
            std::ofstream f(file);
            f << lines;
        }
        const std::string script = qc::test::SourceDir().string() + "/tests/peer/catalogue.py";
        // The fixture's seed and own character value, for the peer's own check bytes.
        const std::string command = "python3 '" + script + "' '" + file.string() +
                                    "' --seed 37521109 --role 0x1122334455667788 > '" + out.string() + "' 2>&1";
        // Waits for the script to end, so the verdict file is complete when it is opened. The
        // script's error output goes to the same file, which means that a Python traceback turns
        // up in the test's failure message instead of being lost.
        const int status = std::system(command.c_str());
        std::ifstream f(out);
        std::string verdict((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // An empty result needs both a silent script and status 0. A script that dies without a
        // word still gives a non-empty verdict such as " (exit 256)"; the number is what
        // std::system returned, which on POSIX systems is a wait status and not the plain exit
        // code.
        return status == 0 ? verdict : verdict + " (exit " + std::to_string(status) + ")";
    }

    // Counts without removing, for the checks that a refused or guarded call has left nothing
    // behind.
    size_t Queued() const { return comm_.NormalQueue.size() + comm_.PriorityQueue.size(); }

    test::TempDir dir_;
    test::ScopedWire wire_;
    test::FakeNetWorld net_;
    FakeOutgoingWorld world_;
    Tqo_Commute comm_;
    Tqo_MsgSender sender_;
};

// The prepaid card (120) and the extension requests of code 193.
TEST_F(OutCatalogueTest, TopUpAndExtensionRequests) {
    const std::string card = "1234567890", password = "abcdefghij0123456789";
    // Both numbers are read from the settings, so the expected bytes follow them: the marker is
    // sent as a field of its own, the factor enters the check byte only.
    const int64_t marker = Keys().Int("helper_compose_marker");
    const int64_t factor = Keys().Int("helper_compose_factor");
    // Strings with a length word carry the length of the text itself, 10 for the card and 20 for
    // the password, and the option byte comes last. The compose row's selector is 1234 times the
    // factor plus 1. The lambdas that use card and password capture them by reference, which is
    // fine because the table runs to its end before they go out of scope.
    RunTable({
        {"PrepaidCardRecharge card window", [&](auto& s) { SendCardTopUp(s, card, password, 0); },
         B({120}) + W(10) + card + W(20) + password + B({0})},
        {"PrepaidCardRecharge batch", [&](auto& s) { SendCardTopUp(s, card, password, 1); },
         B({120}) + W(10) + card + W(20) + password + B({1})},
        {"MonthCardTopUp", [&](auto& s) { SendMonthCardTopUp(s, card, password, 0); },
         B({193, 8}) + W(10) + card + W(20) + password + B({0})},
        {"QrRefreshRequest", [](auto& s) { SendQrRefreshRequest(s); }, B({193, 5})},
        {"DayLoginRewardClaim", [](auto& s) { SendDayLoginRewardClaim(s); }, B({193, 4, 2})},
        {"HelperComposeRequest", [](auto& s) { SendHelperCompose(s, 3, 1234); },
         B({193, 3, 3}) + I(marker) + W(1234) + kSeq + Ck("HelperComposeRequest", 1234 * factor + 1)},
        {"DuelTicketInvite", [](auto& s) { SendDuelTicketInvite(s, 70001); }, B({193, 7, 1}) + I(70001)},
        {"DuelTicketAnswer", [](auto& s) { SendDuelTicketAnswer(s, 70001, 2); }, B({193, 7, 2}) + I(70001) + W(2)},
    });
    // Any other kind than 3 carries no sequence value and no check byte.
    SendHelperCompose(sender_, 1, 1234);
    auto other = TakeAll();
    ASSERT_EQ(other.size(), 1u);
    // The record keeps its length of 14 bytes: code, sub-code and one byte, the marker, the word,
    // four bytes of sequence and one check byte. The third byte is 3 here too although kind 1 was
    // passed, so the zeroed sequence and check fields are what sets the two kinds apart.
    EXPECT_EQ(Hex(other[0]), Hex(B({193, 3, 3}) + I(marker) + W(1234) + I(0) + B({0})));
    // The message builder's own card recharge sends nothing, whatever the card; id 0
    // sends nothing; a negative id, recipe or sequence value raises before queueing.
    EXPECT_FALSE(SendPrepaidCardRecharge(sender_, card, password, 0));
    EXPECT_FALSE(SendPrepaidCardRecharge(sender_, "GC00475595", "pw        ", 2));
    SendDuelTicketInvite(sender_, 0);
    SendDuelTicketAnswer(sender_, 0, 1);
    EXPECT_THROW(SendDuelTicketInvite(sender_, -1), RangeError);
    EXPECT_THROW(SendDuelTicketAnswer(sender_, -5, 1), RangeError);
    EXPECT_THROW(SendHelperCompose(sender_, 3, -1), RangeError);
    // With the flag cleared the sender's own counter is used. It grows by 1 to 5 for each message,
    // so from -100 the next value lies between -99 and -95, still negative, and the builder must
    // refuse it.
    comm_.RestartFlag = 0;
    sender_.SequenceValue = -100;
    EXPECT_THROW(SendHelperCompose(sender_, 3, 1), RangeError);
    // The queues were last emptied before the silent and throwing calls, so this one check covers
    // all of them at once.
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Codes1To27) {
    // ChangePasswordRequest shows that text is cleaned before it is measured: "Ab C" goes out as
    // "abc" with length 3. ItemUseRequest keeps its last int32 even when it is 0.
    // TargetTextCommand has no count, its ids simply run to the end of the record. The selector of
    // NpcServiceRequest is 1 - 12 = -11, so a selector may be negative before the offset is added.
    RunTable({
        {"ChatWorldSay", [](auto& s) { SendChannelChat(s, 1, B({1, 9, 8, 7, 6, 5}), "hi"); },
         B({2, 1, 1, 9, 8, 7, 6, 5}) + "hi"},
        {"ChatWishSay", [](auto& s) { SendChannelChat(s, 13, B({0}), "w"); }, B({2, 13, 0}) + "w"},
        {"ClientAddressReport", [](auto& s) { SendAddressReport(s, "10.0.0.7"); }, B({2, 255}) + "10.0.0.7"},
        {"WhisperSay", [](auto& s) { SendWhisper(s, 70000, B({0}), "yo"); }, B({3}) + I(70000) + B({0}) + "yo"},
        {"ChatNearbySay", [](auto& s) { SendNearbyChat(s, B({0}), "hey"); }, B({4, 0}) + "hey"},
        {"Code5Request", [](auto& s) { SendCode5Request(s); }, B({5})},
        {"SceneObjectReport", [](auto& s) { SendSceneObjectReport(s, 300, 400, 2, {{77, 310, 390}}); },
         B({7, 2}) + W(300) + W(400) + B({2}) + I(77) + W(310) + W(390)},
        {"NpcServiceRequest", [](auto& s) { SendNpcService(s, 12); }, B({9}) + W(12) + kSeq + Ck("NpcServiceRequest", 1 - 12)},
        {"ShopTextRequest", [](auto& s) { SendShopTextRequest(s, "abc"); }, B({10}) + "abc"},
        {"ItemUseRequest value 0", [](auto& s) { SendItemUse(s, 500, 3, 4, 1, 0); },
         B({11}) + W(500) + W(3) + B({4, 1}) + kSeq + Ck("ItemUseRequest", 1 + 500 + 1) + I(0)},
        {"ItemUseRequest", [](auto& s) { SendItemUse(s, 500, 3, 4, 1, 9); },
         B({11}) + W(500) + W(3) + B({4, 1}) + kSeq + Ck("ItemUseRequest", 502) + I(9)},
        {"ItemDropRequest", [](auto& s) { SendItemDrop(s, 1000, 2, 5, 640, 480); },
         B({13}) + W(1000) + W(2) + B({5}) + W(640) + W(480)},
        {"GroundItemPickUp", [](auto& s) { SendGroundItemPickUp(s, 10, 20, 1, 300, 4); },
         B({15}) + W(10) + W(20) + B({1}) + W(300) + W(4) + Ck("GroundItemPickUp", 10 + 300 + 4)},
        {"TargetTextCommand without ids", [](auto& s) { SendTargetTextCommand(s, 55, 3, {}); }, B({17}) + I(55) + B({3})},
        {"TargetTextCommand", [](auto& s) { SendTargetTextCommand(s, 55, 3, {8, 9}); },
         B({17}) + I(55) + B({3}) + I(8) + I(9)},
        {"SceneLoadedNotice", [](auto& s) { SendSceneLoaded(s, 3); }, B({18, 3})},
        {"NicknameChange", [](auto& s) { SendNicknameChange(s, "nick"); }, B({19}) + "nick"},
        {"ChangePasswordRequest", [](auto& s) { SendChangePassword(s, "Ab C", "NEW", "s e"); },
         B({20}) + W(3) + "abc" + W(3) + "new" + W(2) + "se"},
        {"EquipItemRequest", [](auto& s) { SendEquipItem(s, 3, 600, 7, 2); }, B({21, 3}) + W(600) + W(7) + B({2})},
        {"UnequipItemRequest", [](auto& s) { SendUnequipItem(s, 4); }, B({22, 4})},
        {"EnterGameRequest", [](auto& s) { SendEnterGame(s, 2, "role"); }, B({25, 2}) + "role"},
        {"ServerValueEcho", [](auto& s) { SendServerValueEcho(s, 123456); }, B({26}) + I(123456)},
        {"SkillWorkRequest", [](auto& s) { SendSkillWork(s, 40, 2, 300, 5); },
         B({27}) + W(40) + kSeq + Ck("SkillWorkRequest", 11 * 40 + 1) + W(2) + W(300) + B({5})},
    });
}

// The peer's table refuses what no layout gives: a short walk, a wrong fixed byte, a
// trailing byte too many, a bad byte sum, an unknown code.
TEST_F(OutCatalogueTest, ThePeerTableFlagsWhatNoLayoutGives) {
    const std::vector<std::string> bad = {"0601", "06010001000100010001000703", "1c0102", "8f0309000000000000000001",
                                          "6f0000000001000100000002000100", "ca"};
    // A good MoveRequest first (1,1 to 1,1, distance 1).
    const std::string good = "0601000100010001000100" + Hex(Ck("MoveRequest", 2)).substr(0, 2);
    // The good record goes into the same input as the bad ones, so the test also shows that the
    // peer tells them apart and does not reject everything. Its check byte uses selector 2, the
    // destination's 1 + 1.
    std::string lines = good + "\n";
    for (const std::string& r : bad) lines += r + "\n";
    const std::string verdict = PeerCatalogueCheck(lines);
    // The record is searched for with a space on either side. Without them a short one such as
    // "ca" could be found inside a longer record or a word, and the test would pass without a
    // report of its own.
    for (const std::string& r : bad) EXPECT_NE(verdict.find(" " + r + " "), std::string::npos) << r;
    EXPECT_EQ(verdict.find(" " + good + " "), std::string::npos) << verdict;
}

// The peer reads the header of a client record: the short form up to 250 message bytes
// and the long form from 251 pass; a record in the other form is decoded but marked.
TEST_F(OutCatalogueTest, ThePeerMarksAHeaderInTheWrongForm) {
    const WireTables& t = CurrentWireTables();
    // The session's row and column pick one prefix from each of two tables: a opens the short
    // form, b the long form. Writing the wrong form by hand means taking the prefix that does not
    // belong to the length.
    const ByteString& a = t.A(Session().prefixRow, Session().prefixColumn);
    const ByteString& b = t.B(Session().prefixRow, Session().prefixColumn);
    // Builds the message as it stands inside a record, with the code already passed through the
    // substitution table, because the handwritten records do not go through FrameMessage. The
    // length includes the code byte, so it must be at least 1.
    auto message = [&](size_t length) {
        ByteString m(1, static_cast<char>(t.codeSubstitution[10]));  // ShopTextRequest
        m += ByteString(length - 1, 'x');
        return m;
    };
    // Every record goes to one start of the peer, which prints one verdict a line: for
    // each length the right form, then the wrong one.
    const std::vector<size_t> lengths = {1, 250, 251, 400};
    std::string args = "--seed 37521109";
    // Each record becomes an argument of its own, with the spaces of Hex removed so that the shell
    // does not split it.
    auto add = [&args](const ByteString& record) {
        std::string hex = Hex(record);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        args += " --parse-record " + hex;
    };
    for (size_t length : lengths) {
        // The plain code 10, not the substituted one: FrameMessage receives the message as a
        // builder would write it and turns it into a record in place. Substituting here as well
        // would apply the table twice.
        ByteString right(1, 10);
        right += ByteString(length - 1, 'x');
        FrameMessage(right);
        add(right);
        // The other form, written by hand.
        ByteString wrong;
        // The chosen lengths sit on both sides of the border, 250 and 251, with 1 and 400 further
        // out. Up to 250 the wrong form is the long one, whose two length bytes count the prefix,
        // themselves and the message, low byte first.
        if (length <= 250) {
            const size_t total = a.size() + 2 + length;
            wrong = b + B({static_cast<int>(total % 256), static_cast<int>(total / 256)}) + message(length);
        } else {
            // The short form has a single length byte, which holds only the remainder by 256 for a
            // message this long. The peer is still expected to find the code, so it cannot depend
            // on that byte alone.
            wrong = a + B({static_cast<int>((a.size() + 1 + length) % 256)}) + message(length);
        }
        add(wrong);
    }
    // The peer answers in the order of its arguments, so the loop below has to read two lines per
    // length in the order in which they were added: the right form, then the wrong one.
    std::istringstream verdicts(test::RunPeerTool("peer.py", args));
    for (size_t length : lengths) {
        std::string right, wrong;
        std::getline(verdicts, right);
        std::getline(verdicts, wrong);
        EXPECT_NE(right.find("\"form_ok\": true"), std::string::npos) << length << right;
        EXPECT_NE(wrong.find("\"code\": 10"), std::string::npos) << length << wrong;
        // The wrong form must be decoded, seen by code 10 in the line before, and marked as well;
        // a peer that merely gave up on the record would fail the code check.
        EXPECT_NE(wrong.find("\"form_ok\": false"), std::string::npos) << length << wrong;
    }
}

// The peer works out each check byte from the session's seed and the row's selector: the
// builders' records pass, and each with its check byte changed is reported by name.
TEST_F(OutCatalogueTest, ThePeerTableChecksEveryCheckByte) {
    // Sets the avatar to the place from which the move below starts. Each call is used once and
    // with valid values, so that the seven records follow one another in the order of the names.
    world_.avatarX = 40;
    world_.avatarY = 50;
    SendScenePosition(sender_, 300, 200, 3);
    SendNpcService(sender_, 12);
    SendItemUse(sender_, 500, 3, 4, 1, 9);
    SendGroundItemPickUp(sender_, 10, 20, 1, 300, 4);
    SendSkillWork(sender_, 40, 2, 300, 5);
    SendMove(sender_, 40, 50, 90, 70);
    sender_.SendClientCheckReport(7);
    auto records = TakeAll();
    ASSERT_EQ(records.size(), 7u);
    const std::vector<std::string> names = {"ScenePositionReport", "NpcServiceRequest", "ItemUseRequest",
                                            "GroundItemPickUp",    "SkillWorkRequest",  "MoveRequest",
                                            "ClientCheckReport"};
    // Where the check byte stands in each record (code first).
    const std::vector<size_t> at = {7, 7, 11, 10, 7, 11, 5};
    // The positions come from counting fields. In ItemUseRequest the code (1), two words (4), two
    // bytes (2) and the sequence value (4) make 11, so the check byte has index 11 although an
    // int32 follows it. In MoveRequest it is the code, four words and the distance, 1 + 8 + 2 =
    // 11.
    std::string good, changed;
    for (size_t i = 0; i < records.size(); ++i) {
        std::string hex = Hex(records[i]);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        good += hex + "\n";
        ByteString wrong = records[i];
        ASSERT_LT(at[i], wrong.size()) << names[i];
        // XOR with a non-zero constant changes the byte whatever its value, so every altered
        // record really differs from the good one. Writing a fixed byte could by chance be the
        // right one. The assertion above it keeps a wrong position from writing past the end.
        wrong[at[i]] = static_cast<char>(static_cast<uint8_t>(wrong[at[i]]) ^ 0x5A);
        hex = Hex(wrong);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        changed += hex + "\n";
    }
    // The unchanged records must pass first. Otherwise the reports on the changed ones could come
    // from some other mismatch, such as a different seed.
    EXPECT_EQ(PeerCatalogueCheck(good), "");
    const std::string verdict = PeerCatalogueCheck(changed);
    for (const std::string& name : names) {
        EXPECT_NE(verdict.find("check "), std::string::npos) << verdict;
        // The name has to end its line, so a message whose name merely begins with the same
        // letters does not count as a report of this one.
        EXPECT_NE(verdict.find(" " + name + "\n"), std::string::npos) << name << verdict;
    }
}

TEST_F(OutCatalogueTest, MoveRequestSendsOnceDistanceAndEveryFourthEndsInTwo) {
    // Starts with no remembered position, which is why the first move below carries distance 0.
    // Its check byte comes from the destination alone: 200 + 150 = 350.
    sender_.ResetLastPosition();
    world_.avatarX = 100;
    world_.avatarY = 100;
    SendMove(sender_, 100, 100, 200, 150);
    SendMove(sender_, 100, 100, 200, 150);  // same destination: nothing
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Hex(got[0]), Hex(B({6}) + W(100) + W(100) + W(200) + W(150) + W(0) + Ck("MoveRequest", 350)));
    // The avatar walked 30/40 pixels: distance 50.
    world_.avatarX = 130;
    // The distance runs from the avatar's place at the previous send to its place now: from
    // 100,100 to 130,140 is the root of 900 + 1600, which is 50. It has nothing to do with how far
    // away the new destination is.
    world_.avatarY = 140;
    SendMove(sender_, 130, 140, 210, 150);
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Hex(got[0]), Hex(B({6}) + W(130) + W(140) + W(210) + W(150) + W(50) + Ck("MoveRequest", 360)));
    // After the reset the same destination goes again, with distance 0.
    sender_.ResetLastPosition();
    SendMove(sender_, 130, 140, 210, 150);
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    // Offset 9 is the code plus four words, 1 + 8, so these two bytes are the distance.
    // ResetLastPosition forgets both the remembered place and the remembered destination, or the
    // repeated request would have been dropped.
    EXPECT_EQ(got[0].substr(9, 2), W(0));
    // That was the third; the 4th, 8th and 12th end in 2; a re-login does not reset it.
    for (int n = 4; n <= 12; ++n) {
        // The re-login falls in the middle of a group of four. If it restarted the count, the
        // extra byte would next appear at move 9 and not at move 8, and the size check would catch
        // it.
        if (n == 6) sender_.ResetForRelogin();
        // The destination changes with n because a repeated one is not sent, and the count of sent
        // moves would then fall behind the loop.
        SendMove(sender_, 1, 1, 1000 + n, 5);
        got = TakeAll();
        ASSERT_EQ(got.size(), 1u);
        const bool fourth = n % 4 == 0;
        // An ordinary move has 12 bytes: code, four words, distance and check byte. Every fourth
        // has one more at the end.
        EXPECT_EQ(got[0].size(), fourth ? 13u : 12u) << n;
        // The last byte is looked at only when the extra one exists; in the other moves it is the
        // check byte, which may have any value.
        if (fourth) { EXPECT_EQ(static_cast<uint8_t>(got[0].back()), 2) << n; }
    }
    // A far walk never raises: distance 20,000.
    world_.avatarX = 60000;
    // The avatar jumps from 130,140 to 60000,60000, more than 84,000 pixels, which would not fit
    // an unsigned word. The report carries the limit 20,000 instead of raising.
    world_.avatarY = 60000;
    SendMove(sender_, 1, 1, 3, 3);
    sender_.LastAvatarX = -40000;  // squares beyond 32 bits
    // Now the x difference is 100,000, and its square of 10,000,000,000 exceeds 32 bits. The
    // result must be the same limit, so the sum of squares has to be worked out in a wider type
    // before it is cut down.
    world_.avatarX = 60000;
    SendMove(sender_, 1, 1, 4, 4);
    got = TakeAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].substr(9, 2), W(20000));
    EXPECT_EQ(got[1].substr(9, 2), W(20000));
}

TEST_F(OutCatalogueTest, RaceMapReportsPositionsCheckpointsAndTheFinish) {
    // On this map a move is reported by code 155 and not by code 6, and the builder also compares
    // the avatar with the next point of the course.
    world_.map = kRaceMap;
    world_.raceCourse = 1;
    world_.raceNext = 1;  // course 1 point 1: (7392, 2352), a checkpoint
    world_.avatarX = 7400;
    world_.avatarY = 2360;
    // The avatar at 7400,2360 is 8 pixels from the point on each axis, which counts as reaching
    // it. The same position report is then queued twice, followed by the number of the point
    // reached, and the next point becomes 2.
    SendMove(sender_, 7400, 2360, 7500, 2400);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Hex(got[0]), Hex(B({155, 45}) + W(7400) + W(2360) + W(7500) + W(2400)));
    EXPECT_EQ(Hex(got[1]), Hex(B({155, 45}) + W(7400) + W(2360) + W(7500) + W(2400)));
    EXPECT_EQ(Hex(got[2]), Hex(B({155, 44}) + W(1)));
    EXPECT_EQ(world_.raceNext, 2);
    ASSERT_EQ(world_.notes.size(), 1u);
    EXPECT_EQ(world_.notes[0], "请前往下一点");
    // Far from point 2 (8688, 2064): the position alone.
    SendMove(sender_, 7400, 2360, 7600, 2400);
    // Point 2 is 1288 pixels away on the x axis alone, so no checkpoint is reported and the next
    // point stays as it is.
    EXPECT_EQ(TakeAll().size(), 1u);
    // The finish (point 75: 7104, 2448) without the running flag: the position alone;
    // with it the finish report, and the flag is cleared.
    world_.raceNext = 75;
    world_.avatarX = 7110;
    // Only 6 and 2 pixels from the finish, so it is the cleared running flag, not the distance,
    // that holds back the finish report in the first of the two moves.
    world_.avatarY = 2450;
    SendMove(sender_, 7110, 2450, 7000, 2400);
    EXPECT_EQ(TakeAll().size(), 1u);
    world_.raceRunning = true;
    // The destination differs by one pixel from the move before, so the call cannot pass for a
    // repeat of it.
    SendMove(sender_, 7110, 2450, 7001, 2400);
    got = TakeAll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Hex(got[1]), Hex(B({155, 45}) + W(7110) + W(2450) + W(7001) + W(2400)));
    EXPECT_EQ(Hex(got[2]), Hex(B({155, 43})));
    // Clearing the flag is what keeps a player who goes on moving near the finish from reporting
    // it again, as the move made without the flag shows.
    EXPECT_FALSE(world_.raceRunning);
    EXPECT_EQ(world_.notes.back(), "已到达终点");
}

// The race course table's fixed rows: the first points of each course, its finish and the
// empty points after it; every point before a finish is a checkpoint (kinds 1 to 12).
TEST_F(OutCatalogueTest, TheRaceCoursesStartAndFinishWhereTheRaceMapPutsThem) {
    // A local type that hides the table's Row inside this test; it holds one known point of a
    // course.
    struct Row {
        int32_t course, point, x, y, kind;
    };
    const Row rows[] = {
        {1, 1, 7392, 2352, 3},  {1, 2, 8688, 2064, 11}, {1, 3, 8208, 1680, 1}, {1, 75, 7104, 2448, 0},
        {2, 1, 6816, 2352, 9},  {2, 2, 5136, 2688, 11}, {2, 28, 7248, 2928, 0}, {3, 1, 7728, 2448, 7},
        {3, 27, 7248, 2928, 0}, {4, 1, 7728, 2448, 7},  {4, 25, 7104, 2448, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "course " << r.course << " point " << r.point);
        const RacePoint p = RaceCoursePoint(r.course, r.point);
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
        EXPECT_EQ(p.kind, r.kind);
    }
    // Indexed by course - 1. Points are counted from 1, and the last point of each course has kind
    // 0 in the rows above, so 0 marks a finish.
    const int32_t finish[] = {75, 28, 27, 25};
    for (int32_t course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        for (int32_t point = 1; point < finish[course - 1]; ++point) {
            const int32_t kind = RaceCoursePoint(course, point).kind;
            EXPECT_TRUE(kind >= 1 && kind <= 12) << point;
        }
        // Kind 255 marks a point that does not exist. Course 4 ends at 25, so points 26 to 75 must
        // be empty; for course 1 the finish is 75 itself and the loop does not run.
        for (int32_t point = finish[course - 1] + 1; point <= 75; ++point) EXPECT_EQ(RaceCoursePoint(course, point).kind, 255) << point;
    }
}

TEST_F(OutCatalogueTest, ScenePositionAndTheHalfHourJumpMark) {
    SendScenePosition(sender_, 320, 240, 3);
    SendScenePosition(sender_, 320, 240, 3);  // same place: nothing
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Hex(got[0]), Hex(B({7, 1}) + W(320) + W(240) + B({3}) + Ck("ScenePositionReport", 560)));
    // One cancelled move for two calls: the repeated report stops before it touches the world, not
    // just before it queues.
    EXPECT_EQ(world_.cancelledMoves, 1);
    // The reported place also becomes the sender's last position, so the next move measures its
    // distance from here.
    EXPECT_EQ(sender_.LastAvatarX, 320);

    test::GameTickScope tickScope;  // the start below is put back at the end
    // Time moves only when the test advances this clock. The clock is declared before the object
    // that installs it, so it is uninstalled before it is destroyed.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetMs(1000);
    // The start is taken after the manual clock has been set, so elapsed times count from that
    // clock. Taken earlier, the mark below would mix two clocks.
    SetElapsedStart();
    sender_.JumpMark = ElapsedMs();
    // Half an hour is 30 x 60 x 1000 = 1,800,000 ms, and this is one millisecond more, just past
    // the limit.
    clock.AdvanceMs(1800001);
    const std::string body = B({8}) + kSeq + W(1200) + W(50) + W(60) + B({1}) + Ck("SceneJumpRequest", 111);
    SendSceneJumpRequest(sender_, 1200, 50, 60, 1);
    // Five seconds later the jump goes out without the extra byte, so a marked jump must also
    // start the half hour anew. If JumpMark were left alone, the second message would be marked as
    // well.
    clock.AdvanceMs(5000);
    SendSceneJumpRequest(sender_, 1200, 50, 60, 1);
    got = TakeAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Hex(got[0]), Hex(body + B({1})));
    EXPECT_EQ(Hex(got[1]), Hex(body));
}

TEST_F(OutCatalogueTest, Codes28To49) {
    // The bank rows subtract the mode from the selector: the withdrawal has 1 + 800 - 1 = 800, the
    // transfer 1 + 800 - 2 = 799, both with the offset of BankMoney. A label is not always the
    // builder's name: StallViewRequest is sent by SendAuctionClose, and PartyInviteByName carries
    // a player id. In NpcPositionReport the check byte stands in front of the list of positions.
    RunTable({
        {"TradeInvite", [](auto& s) { SendTradeInvite(s, 9001); }, B({28, 1, 1}) + I(9001)},
        {"TradeAction", [](auto& s) { SendTradeAction(s, 3); }, B({28, 1, 2, 3})},
        {"TradeItemSet", [](auto& s) { SendTradeItemSet(s, 1, 700, 99, 4, 5); },
         B({28, 1, 3, 1, 4, 0}) + W(700) + W(99) + B({4, 5})},
        {"TradeMoneySet", [](auto& s) { SendTradeMoneySet(s, 5000); }, B({28, 1, 4}) + I(5000)},
        {"CreateRoleRequest", [](auto& s) { SendCreateRole(s, 2, "data"); }, B({32, 2}) + "data"},
        {"BankMoneyWithdraw", [](auto& s) { SendBankMoney(s, 1, 800); },
         B({33, 1}) + I(800) + kSeq + Ck("BankMoney", 1 + 800 - 1)},
        {"BankMoneyTransfer", [](auto& s) { SendBankMoneyTransfer(s, 2, 800, "to"); },
         B({33, 2}) + I(800) + kSeq + Ck("BankMoney", 1 + 800 - 2) + "to"},
        {"BankItemDeposit", [](auto& s) { SendBankItem(s, 0, 600, 1, 7, 20); },
         B({34, 0}) + W(600) + W(1) + B({7}) + W(20) + kSeq + Ck("BankItem", 1 + 20 - 0)},
        {"BankOpenRequest", [](auto& s) { SendBankOpen(s); }, B({35})},
        {"StallViewRequest", [](auto& s) { SendAuctionClose(s); }, B({36, 2})},
        {"WindowOpenNotice", [](auto& s) { SendWindowNotice(s, 9); }, B({36, 5, 9})},
        {"WindowOpenNotice first", [](auto& s) { SendWindowNoticeFirst(s, 5); }, B({36, 5, 1})},
        {"WindowOpenNotice second", [](auto& s) { SendWindowNoticeSecond(s, 5); }, B({36, 5, 2})},
        {"WindowOpenNotice option", [](auto& s) { SendWindowNoticeOption(s, 5, 7); }, B({36, 5, 7})},
        {"DisplayOptionsReport", [](auto& s) { SendClientOptions(s, B({7, 1, 6, 2})); }, B({36, 7, 1, 6, 2})},
        {"FriendAddRequest", [](auto& s) { SendFriendAdd(s, 42); }, B({37}) + I(42)},
        {"PartyTextRequest", [](auto& s) { SendPartyText(s, "p"); }, B({38}) + "p"},
        {"Code39Request", [](auto& s) { SendCode39Request(s); }, B({39})},
        {"PartyInviteById", [](auto& s) { SendPartyInviteById(s, 43); }, B({40}) + I(43)},
        {"PartyLeaveRequest", [](auto& s) { SendPartyLeave(s); }, B({41})},
        {"ChatChannelSettings", [](auto& s) { SendChatChannelSettings(s, B({1, 1, 9, 2})); }, B({42, 1, 1, 9, 2})},
        {"Code43Request", [](auto& s) { SendCode43Request(s); }, B({43})},
        {"PartyInviteByName", [](auto& s) { SendPartyInviteByName(s, 44); }, B({44}) + I(44)},
        {"PartyInviteAccept", [](auto& s) { SendPartyInviteReply(s, 1, 45); }, B({45, 1}) + I(45)},
        {"TargetPositionReport n=1", [](auto& s) { SendTargetPositionReport(s, {{5, 6, 7}}); },
         B({46}) + I(5) + W(6) + W(7)},
        {"NpcPositionReport", [](auto& s) { SendNpcPositionReport(s, 1300, 4, {{5, 6, 7}, {8, 9, 10}}); },
         B({47}) + kSeq + W(1300) + B({4}) + Ck("NpcPositionReport", 1300 + 4 + 1) + I(5) + W(6) + W(7) + I(8) +
             W(9) + W(10)},
        {"PointsRequest2", [](auto& s) { SendPointsRequest(s, 2, 77); }, B({49, 2}) + I(77)},
        {"BattleComboToggle", [](auto& s) { SendBattleComboToggle(s); }, B({49, 152})},
    });
    EXPECT_EQ(TakeAll().size(), 0u);
    EXPECT_EQ(std::string(B({46}) + I(5) + W(6) + W(7)).size(), 9u);
}

TEST_F(OutCatalogueTest, ActionRequestAndTheOwnIdGuards) {
    // The action's values start as one message that passes all guards; the later steps change a
    // single field each, so a difference in the result can be put down to that field.
    ActionValues v;
    v.target = 9000;
    v.p2 = 1;
    v.p3 = 2;
    v.p4 = 3;
    v.p5 = 4;
    v.p6 = 5;
    v.p7 = 1;
    v.p8 = 600;
    v.p9 = 700;
    v.p10 = 1;
    v.p11 = 8;
    SendAction(sender_, v);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    // p10 = 1: the target goes as 0, its check byte still comes from the real target.
    EXPECT_EQ(Hex(got[0]), Hex(B({48}) + I(0) + B({1, 2, 3, 4, 5, 1}) + I(600) + I(700) + W(1) + W(8) + kSeq +
                                 Ck("ActionRequest", 9000 + 1 - 2 + 8 + 1)));
    // With p10 back at 0 the real target appears in the four bytes after the code, which shows
    // that the zero before came from p10 and not from the target itself.
    v.p10 = 0;
    SendAction(sender_, v);
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(1, 4), I(9000));

    // With this own id the trade invitation still goes out, but the action with p7 = 1 does not:
    // two calls, one message, told apart by its first byte. With p7 = 6 the action is sent again.
    net_.ownId = 360;
    SendTradeInvite(sender_, 1);
    SendAction(sender_, v);
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(got[0][0]), 28);
    v.p7 = 6;
    SendAction(sender_, v);
    EXPECT_EQ(TakeAll().size(), 1u);
    // Ids on either side of 360, where the invitation did pass. For each of these four nothing is
    // queued, and the builder returns without an exception.
    for (int64_t own : {71, 350, 361, 400}) {
        net_.ownId = own;
        SendTradeInvite(sender_, 1);
    }
    EXPECT_EQ(TakeAll().size(), 0u);
}

TEST_F(OutCatalogueTest, MoneyLockQueuesNothingAndShowsTheNote) {
    // The lock is looked at before anything is built. The player gets a note in place of the
    // message, so a silent return without the note would fail as well.
    world_.moneyLocked = true;
    SendBankOpen(sender_);
    EXPECT_EQ(Queued(), 0u);
    ASSERT_EQ(world_.notes.size(), 1u);
    EXPECT_EQ(world_.notes[0], "钱装上锁，请开通手机锁");
}

TEST_F(OutCatalogueTest, Codes50To88) {
    // AuctionBidPlace sends its index plus one, so index 0 becomes byte 1. DeleteRoleRequest keeps
    // the case of its texts and gives a length for the first one only, the second running to the
    // end; SecondPasswordRequest lowers the case, drops spaces and writes both lengths. The
    // selector of ShopBuyRequest is 1005, from the 1000 and the 5 of the call.
    RunTable({
        {"ShopSellText", [](auto& s) { SendShopSellText(s, "x"); }, B({50}) + "x"},
        {"DeleteRoleRequest", [](auto& s) { SendDeleteRole(s, "ACC", "PW9"); }, B({51, 1, 3}) + "ACC" + "PW9"},
        {"ShopCloseRequest", [](auto& s) { SendShopClose(s); }, B({52})},
        {"ShopBuyRequest", [](auto& s) { SendShopBuy(s, 1, 2000, 3, 4, 5, 1000); },
         B({53, 1}) + W(2000) + W(3) + B({4, 5}) + I(1000) + Ck("ShopBuyRequest", 1005)},
        {"AuctionBidPlace index 0", [](auto& s) { SendAuctionBid(s, 0, 500); },
         B({54, 1}) + I(500) + Ck("AuctionBidPlace", 501)},
        {"MailSend", [](auto& s) { SendMail(s, "head", "body"); }, B({55, 255}) + "headbody"},
        {"BirdMessageRequest", [](auto& s) { SendBirdMessage(s); }, B({56})},
        {"ListBoxChoice one element", [](auto& s) { SendListBoxChoice(s, B({9})); }, B({58, 9})},
        {"Code59Request", [](auto& s) { SendCode59Request(s); }, B({59})},
        {"WorkItemRequest", [](auto& s) { SendWorkItem(s, 3000, 1, 2); },
         B({60}) + W(3000) + W(1) + B({2}) + kSeq + Ck("WorkItemRequest", 3001)},
        {"BodyguardHire", [](auto& s) { SendBodyguardHire(s, "bob", 10, 20, 1, 2); },
         B({61, 3}) + "bob" + W(10) + W(20) + B({1, 2})},
        {"BodyguardDismiss", [](auto& s) { SendBodyguardDismiss(s); }, B({62})},
        {"BodyguardGiveItems", [](auto& s) { SendBodyguardGiveItems(s, "abcd"); },
         B({63}) + Ck("BodyguardGiveItems", 4) + "abcd"},
        {"BodyguardCommand3", [](auto& s) { SendBodyguardCommand(s, 3); }, B({64, 3})},
        {"BodyguardWorkItem", [](auto& s) { SendBodyguardWorkItem(s, 3000, 1, 2); },
         B({65}) + W(3000) + W(1) + B({2}) + kSeq + Ck("BodyguardWorkItem", 3001)},
        {"MailListChoice", [](auto& s) { SendMailListChoice(s, B({1, 2})); }, B({66, 1, 2})},
        {"BankPointsRequest", [](auto& s) { SendBankPoints(s, 1, 50); },
         B({67, 1}) + I(50) + kSeq + Ck("BankPoints", 50 - 1 + 1)},
        {"OrgInvite", [](auto& s) { SendOrgInvite(s, 68); }, B({68}) + I(68)},
        {"OrgCreate", [](auto& s) { SendOrgCreate(s, "org"); }, B({69}) + "org"},
        {"OrgRuleSet", [](auto& s) { SendOrgRuleSet(s, "r"); }, B({70}) + "r"},
        {"OrgLeaderHandOver", [](auto& s) { SendOrgLeaderHandOver(s, 71); }, B({71}) + I(71)},
        {"OrgRankSet", [](auto& s) { SendOrgRankSet(s, 72, 3, "t"); }, B({72}) + I(72) + B({3}) + "t"},
        {"OrgMemberListRequest", [](auto& s) { SendOrgInfo(s, 2, 73); }, B({73, 2}) + I(73)},
        {"OrgTitleSet", [](auto& s) { SendOrgTitleSet(s, 77, "ttl"); }, B({77}) + I(77) + "ttl"},
        {"OrgRecruit", [](auto& s) { SendOrgRecruit(s, 78); }, B({78}) + I(78)},
        {"OrgJoinAccept", [](auto& s) { SendOrgJoinReply(s, 1, 79); }, B({79, 1}) + I(79)},
        {"OrgExpelMember", [](auto& s) { SendOrgExpel(s, 80, "why"); }, B({80}) + I(80) + "why"},
        {"OrgRuleView", [](auto& s) { SendOrgView(s, 3); }, B({81, 3})},
        {"OrgListRequest2", [](auto& s) { SendOrgList(s, 2); }, B({82, 2})},
        {"InnerPowerSet", [](auto& s) { SendInnerPowerSet(s, 6); }, B({83, 6})},
        {"BillboardRequest1", [](auto& s) { SendBillboardFirst(s); }, B({86, 1})},
        {"BillboardRequest", [](auto& s) { SendBillboardRequest(s, 4); }, B({86, 4})},
        {"SceneRequest1", [](auto& s) { SendSceneRequest1(s); }, B({87, 1}) + kSeq + Ck("SceneRequest1", 1)},
        {"SceneRequest2", [](auto& s) { SendSceneRequest2(s); }, B({87, 2}) + kSeq + Ck("SceneRequest2", 1)},
        {"SecondPasswordRequest", [](auto& s) { SendSecondPassword(s, "Ac C", "X y"); },
         B({88}) + W(3) + "acc" + W(2) + "xy"},
    });
}

TEST_F(OutCatalogueTest, Codes90To150) {
    // WugonDrill ends with the value of the drill window, so this 0 is the W(0) in its row.
    world_.drillValue = 0;
    // Optional fields differ by message: PowerUse drops a value of 0 completely and adds 250 as an
    // int32. RebirthAttributesSet adds no mode byte for mode 1, but 2 for mode 5, 11 for mode 12
    // and 3 for mode 3. RankTitleRequest writes its number as an int32 for kind 2 and as a word
    // for kind 3. The 23 in the special WugonSelect row is kind 3 plus the 20 that the fake world
    // adds.
    RunTable({
        {"WorkStart", [](auto& s) { SendWorkStart(s, 1, 2, 3, 400, 500, 6); },
         B({90}) + kSeq + B({1, 2, 3}) + W(400) + W(500) + B({6}) + Ck("WorkStart", 2 + 3 - 1 + 1)},
        {"WorkChoice", [](auto& s) { SendWorkChoice(s, 2, 300); }, B({91, 2}) + W(300)},
        {"WorkDetail", [](auto& s) { SendWorkDetail(s, 1, 2, 300, 400, 5); },
         B({92}) + kSeq + B({1, 2}) + W(300) + W(400) + B({5}) + Ck("WorkDetail", 1 + 2 + 1)},
        {"SceneChangeRequest", [](auto& s) { ChangeScene(s, 1301, 10, 20, 2); },
         B({93}) + W(1301) + W(10) + W(20) + B({2}) + kSeq + Ck("SceneChangeRequest", 10 + 40 + 1)},
        {"WugonStudyRequest", [](auto& s) { SendWugonStudy(s, 300, 10, 20); },
         B({94}) + W(300) + W(10) + W(20) + kSeq + Ck("WugonStudyRequest", 300 - 10 + 1)},
        {"EffectRequest", [](auto& s) { SendEffectRequest(s, 900, 1, 2); }, B({95}) + W(900) + W(1) + B({2})},
        {"BookRead", [](auto& s) { SendBookRead(s, 901, 1, 2); }, B({96}) + W(901) + W(1) + B({2})},
        {"WugonSelect", [](auto& s) { SendWugonSelect(s, 3, 120); }, B({97, 3}) + W(120)},
        {"WugonSelect special", [](auto& s) { SendWugonSelect(s, 3, 5501); }, B({97, 23}) + W(5501)},
        {"WugonHotkeyUse", [](auto& s) { SendWugonSelect(s, 16, 120); }, B({97, 16}) + W(120)},
        {"ItemPowerUse value 0", [](auto& s) { SendPowerUse(s, 3, 0); }, B({98, 3}) + kSeq + Ck("PowerUse", 1 - 3)},
        {"InnerForceUse", [](auto& s) { SendPowerUse(s, 10, 250); },
         B({98, 10}) + kSeq + Ck("PowerUse", 1 - 10) + I(250)},
        {"WugonDrill", [](auto& s) { SendSelfTrain(s, 77, 2); },
         B({99}) + W(77) + B({2}) + kSeq + Ck("WugonDrill", 77 + 2 + 1) + W(0)},
        {"BountyPost", [](auto& s) { SendBountyPost(s, "bad", 1000); }, B({100, 3}) + "bad" + I(1000)},
        {"BountyLicenceRequest", [](auto& s) { SendBountyLicence(s); }, B({101})},
        {"CommandText102", [](auto& s) { SendCommandValue102(s, 100000005); }, B({102}) + I(100000005)},
        {"RoleListRequest", [](auto& s) { SendRoleList(s, 1, "acc", "pw"); },
         B({103}) + kSeq + B({3}) + "acc" + B({2}) + "pw"},
        {"CommandText104", [](auto& s) { SendCommandValue104(s, 40000); }, B({104}) + I(40000)},
        {"RoleRecoverRequest", [](auto& s) { SendRoleRecover(s, "acc", "pw", 4, "del"); },
         B({106, 4, 3}) + "acc" + B({2}) + "pw" + "del"},
        {"StageOptions", [](auto& s) { SendStageOptions(s, B({1}) + I(9)); }, B({109, 1}) + I(9)},
        {"SceneRequest110", [](auto& s) { SendSceneRequest110(s, 2, 7); },
         B({110}) + kSeq + B({2, 7}) + Ck("SceneRequest110", 7 - 2 + 1)},
        {"WugonPointsSpend", [](auto& s) { SendWugonPointsSpend(s, 1); }, B({112, 1}) + kSeq},
        {"ItemStoreRequest", [](auto& s) { SendItemStore(s, 902, 1, 2); }, B({113}) + W(902) + W(1) + B({2})},
        {"Code114Request", [](auto& s) { SendCode114Request(s); }, B({114})},
        {"GmCommand value", [](auto& s) { SendGmCommandValue(s, 5000, 3, 600, 2); },
         B({115}) + I(5000) + B({3}) + W(600) + B({2})},
        {"GmCommand plain", [](auto& s) { SendGmCommand(s, 5000, 4); }, B({115}) + I(5000) + B({4})},
        {"GmCommand text", [](auto& s) { SendGmCommandString(s, 5000, 5, "why"); }, B({115}) + I(5000) + B({5}) + "why"},
        {"GmCommand value mark", [](auto& s) { SendGmCommandText(s, 5000, 6, 700); },
         B({115}) + I(5000) + B({6}) + W(700) + B({1})},
        {"PlayerQuery", [](auto& s) { SendPlayerQuery(s, 117); }, B({117}) + I(117)},
        {"NewRoleOption", [](auto& s) { SendNewRoleOption(s, 3); }, B({118, 3})},
        {"ReferrerIdReport", [](auto& s) { SendReferral(s, 121, 5); },
         B({121}) + I(121) + I(5 + Keys().Int("referral_offset"))},
        {"DiceJoin", [](auto& s) { SendDiceJoin(s, 1); }, B({125, 1})},
        {"DiceBet", [](auto& s) { SendDiceBet(s, "100"); }, B({126}) + "100"},
        {"LotteryBuy", [](auto& s) { SendLotteryBuy(s, 0, 15, 31); }, B({132, 0, 15, 31})},
        {"Code133Request", [](auto& s) { SendCode133Request(s); }, B({133})},
        {"MultiDiceBetSet", [](auto& s) { SendMultiDiceStake(s, 1, 900); }, B({135, 1}) + I(900)},
        {"MultiDiceReady", [](auto& s) { SendMultiDiceRequest(s, 3); }, B({135, 3})},
        {"RebirthAttributesSet mode 1", [](auto& s) { SendRebirthAttributes(s, {1, 2, 3, 4, 5, 6, 7}, 1); },
         B({141, 1, 2, 3, 4, 5, 6, 7})},
        {"RebirthAttributesSet mode 5", [](auto& s) { SendRebirthAttributes(s, {1, 2, 3, 4, 5, 6, 7}, 5); },
         B({141, 1, 2, 3, 4, 5, 6, 7, 2})},
        {"RebirthAttributesSet mode 12", [](auto& s) { SendRebirthAttributes(s, {1, 2, 3, 4, 5, 6, 7}, 12); },
         B({141, 1, 2, 3, 4, 5, 6, 7, 11})},
        {"RebirthAttributesSet mode 3", [](auto& s) { SendRebirthAttributes(s, {1, 2, 3, 4, 5, 6, 7}, 3); },
         B({141, 1, 2, 3, 4, 5, 6, 7, 3})},
        {"RoleRequest144a", [](auto& s) { SendRoleRequest144(s, 1, 144); }, B({144, 1}) + I(144)},
        {"RoleRequest144b", [](auto& s) { SendRoleRequest144Option(s, 2, 144, 9); }, B({144, 2}) + I(144) + B({9})},
        {"RoleRequest144d", [](auto& s) { SendRoleRequest144Kind(s, 4); }, B({144, 4})},
        {"RankTitleRequest", [](auto& s) { SendRankTitleRequest(s, 2, 150); }, B({150, 2}) + I(150)},
        {"GmRoleRequest", [](auto& s) { SendRankTitleRequest(s, 3, 151); }, B({150, 3}) + W(151)},
        {"LanternBuild", [](auto& s) { SendLanternRequest(s, 4, "lan"); }, B({150, 4}) + "lan"},
        {"ComboSkillCancel", [](auto& s) { SendLanternRequest(s, 10, ""); }, B({150, 10})},
    });
    // The fake keeps the last kind it was given. The table also sends WugonSelect with 16 and
    // PowerUse with 10 after the rows with kind 3, so a 3 at the end shows that those later kinds
    // do not reach the call.
    EXPECT_EQ(world_.clearedBattleKind, 3);
}

TEST_F(OutCatalogueTest, GameMasterCommandsRecordOnlyWhatTheySend) {
    SendGmCommandString(sender_, 10, 5, "first");
    // Brings its own target, value and option but no text. The checks below see the new numbers
    // next to the text of the command before.
    SendGmCommandValue(sender_, 11, 3, 600, 2);
    EXPECT_EQ(world_.gm.target, 11);
    EXPECT_EQ(world_.gm.value, 600);
    EXPECT_EQ(world_.gm.option, 2);
    EXPECT_EQ(world_.gm.text, ByteString("first"));  // a value command leaves the text
    // The plain command takes its text from the game master window. In the table above that window
    // was empty and the record ended after the command byte; here the window's text is added to
    // the bytes and recorded too.
    world_.gmText = "window";
    SendGmCommand(sender_, 12, 4);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Hex(got[2]), Hex(B({115}) + I(12) + B({4}) + "window"));
    EXPECT_EQ(world_.gm.text, ByteString("window"));
}

TEST_F(OutCatalogueTest, GuardedAndStatefulRequestsOfTheFirstGroup) {
    // The study window's absence, a battle and scene mode 2 send nothing.
    world_.studyWindow = false;
    // One guard is tried at a time, and the single count at the end covers all four calls. The
    // battle flag goes back to false before the scene mode is set, so that the last call is
    // stopped by the mode alone.
    SendWugonStudy(sender_, 1, 2, 3);
    world_.battle = true;
    SendSceneRequest110(sender_, 1, 1);
    SendCode149Request(sender_);
    world_.battle = false;
    world_.sceneMode = 2;
    SendSceneRequest110(sender_, 1, 1);
    EXPECT_EQ(Queued(), 0u);
    // Function number 9600 is first set to 9602: kind 2; a value not above 0 sends 300.
    world_.menuFunction = 9600;
    // The menu value is still 0 here, which is why the default of 300 is sent. The second request
    // has function 9613 and value 45; it goes out as kind 3 with the value unchanged.
    SendCode149Request(sender_);
    world_.menuFunction = 9613;
    world_.menuValue = 45;
    SendCode149Request(sender_);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Hex(got[0]), Hex(B({149, 2}) + W(300)));
    EXPECT_EQ(Hex(got[1]), Hex(B({149, 3}) + W(45)));
    EXPECT_TRUE(world_.sceneFlag);
    // The drill window: a value closes it after sending; its first mode sends the
    // self-training request and logs out.
    world_.drillValue = 4;
    // The drill value of 4 goes out as the last word of the message, and the window is closed
    // once. In the first mode no code 99 is sent at all, only the two-part request of code 49,
    // after which the logout follows.
    SendSelfTrain(sender_, 77, 1);
    EXPECT_EQ(world_.drillClosed, 1);
    world_.drillFirstMode = true;
    SendSelfTrain(sender_, 77, 1);
    got = TakeAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].substr(got[0].size() - 2), W(4));
    EXPECT_EQ(Hex(got[1]), Hex(B({49, 131}) + W(77)));
    EXPECT_EQ(world_.selfTrainLogouts, 1);
    // Kinds above 3 and lantern sub-codes outside 4 to 13 cannot be built.
    EXPECT_THROW(SendRankTitleRequest(sender_, 4, 1), RangeError);
    EXPECT_THROW(SendLanternRequest(sender_, 14, "x"), RangeError);
    EXPECT_EQ(Queued(), 0u);
    // ShowPointsNote sends nothing and adds the line.
    ShowPointsNote(sender_);
    EXPECT_EQ(Queued(), 0u);
    ASSERT_EQ(world_.chatLines.size(), 1u);
    EXPECT_EQ(world_.chatLines[0], ByteString("系统讯息: 剩下点数:0    可玩期限：永久免费"));
}

TEST_F(OutCatalogueTest, SecondSetOfCodes4To127) {
    // The map number does not appear in this table, but the event requests further down begin
    // their body with it.
    world_.map = 1234;
    // The sub-code of OrgMerge decides which of its arguments are sent: 4 takes the text, 5 the id
    // and the text, 6 the id alone. The arguments that do not apply are dropped without an error,
    // while an unknown sub-code such as 7 raises.
    RunTable({
        {"WeaponPowerAdd", [](auto& s) { SendWeaponPower(s, B({49, 114}) + W(5) + W(44097)); },
         B({49, 114}) + W(5) + W(44097)},
        {"ConfessionBoardRequest", [](auto& s) { SendMailReadAck(s, 3); }, B({49, 170, 3})},
        {"ConfessionPost", [](auto& s) { SendConfessionPost(s, 1); }, B({49, 170, 2, 1})},
        {"OrgDisband", [](auto& s) { SendOrgDisband(s, "pw"); }, B({79, 2}) + "pw"},
        {"OrgMergeRequest", [](auto& s) { SendOrgMerge(s, 4, "other", 9); }, B({79, 4}) + "other"},
        {"OrgMergeAccept", [](auto& s) { SendOrgMerge(s, 5, "pw", 9); }, B({79, 5}) + I(9) + "pw"},
        {"OrgMergeRefuse", [](auto& s) { SendOrgMerge(s, 6, "pw", 9); }, B({79, 6}) + I(9)},
        {"OrgExpelConfirm", [](auto& s) { SendOrgExpelConfirm(s); }, B({79, 7})},
        {"OrgMailAllRequest", [](auto& s) { SendOrgMailAllRequest(s); }, B({84})},
        {"OrgMailAllSend", [](auto& s) { SendOrgMailAllSend(s, "m"); }, B({85}) + "m"},
        {"OrgBaseEnter", [](auto& s) { SendOrgBaseEnter(s); }, B({87, 3}) + kSeq + Ck("OrgBaseEnter", 1)},
        {"InnRest", [](auto& s) { SendInnRest(s); }, B({87, 4}) + kSeq + Ck("InnRest", 1)},
        {"ItemUse48013", [](auto& s) { SendItemUse48013(s); }, B({87, 5}) + kSeq + Ck("ItemUse48013", 1)},
        {"ItemUse48014", [](auto& s) { SendItemUse48014(s); }, B({87, 6}) + kSeq + Ck("ItemUse48014", 1)},
        {"DataChecksumReport", [](auto& s) { SendDataChecksums(s, 2, "sum"); }, B({116, 2}) + "sum"},
        {"Code119Request", [](auto& s) { SendCode119Request(s); }, B({119})},
        {"MapRequest", [](auto& s) { SendMapRequest(s); }, B({122})},
        {"Code127Request1", [](auto& s) { SendStageRequest127(s, 1); }, B({127, 1})},
        {"MonthlyFeeConvert one month", [](auto& s) { SendMonthlyFeeConvert(s, B({2})); }, B({127, 2})},
        {"MonthlyFeeConvert three months", [](auto& s) { SendMonthlyFeeConvert(s, B({2, 3})); }, B({127, 2, 3})},
    });
    EXPECT_THROW(SendOrgMerge(sender_, 7, "x", 1), RangeError);

    // The map-event requests: a byte sum of everything after it, then the body.
    SendEventPackRequest(sender_, 30, {}, -5, {7, 8});
    SendEventPackRequest(sender_, 30, {1, 2}, 6, {});
    SendEventEffectRequest(sender_, 31, 9);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 3u);
    // The bytes are added as unsigned values, so one from 0x80 up counts 128 to 255 and does not
    // lower the sum. For I(-5) that is 251 + 3 x 255 = 1016. The sum leaves out the code and its
    // own four bytes.
    auto withSum = [](int code, const std::string& body) {
        int64_t sum = 0;
        for (unsigned char c : body) sum += c;
        return B({code}) + I(sum) + body;
    };
    const std::string head = W(1234) + kSeq + W(30) + Ck("EventPackRequest", 30 + 1);
    // Only the first list has a count. With {} and {7, 8} the count is 0 and the two words still
    // follow it, while {1, 2} and {} give count 2 and then those words. The int32 in between may
    // be negative.
    EXPECT_EQ(Hex(got[0]), Hex(withSum(107, head + B({0}) + I(-5) + B({0}) + W(7) + W(8))));
    EXPECT_EQ(Hex(got[1]), Hex(withSum(107, head + B({1}) + I(6) + B({2}) + W(1) + W(2))));
    const std::string effect = W(1234) + kSeq + W(31) + Ck("EventEffectRequest", 31 + 1) + W(9);
    ASSERT_EQ(effect.size(), 11u);
    EXPECT_EQ(Hex(got[2]), Hex(withSum(111, effect)));
    // The count is a single byte, so 255 conditions are the most that can be written; 256 would
    // wrap to 0, and the builder refuses it.
    EXPECT_THROW(SendEventPackRequest(sender_, 1, std::vector<int64_t>(256, 1), 0, {}), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, FriendsChatCollectsAtMost255KnownFriends) {
    // Neither name has a player id, so the list of receivers is empty and the message is dropped
    // rather than sent with a count of 0.
    world_.friends = {"nobody", "ghost"};
    SendFriendsChat(sender_, B({0}), "hi");
    EXPECT_EQ(Queued(), 0u);
    world_.friends = {"p7", "nobody", "p9"};
    SendFriendsChat(sender_, B({0}), "hi");
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Hex(got[0]), Hex(B({4, 255, 2}) + I(7) + I(9) + B({0}) + "hi"));
    world_.friends.clear();
    // The ids run from 1 to 300 in order, so the last entry sent tells which friends were kept.
    for (int i = 1; i <= 300; ++i) world_.friends.push_back("p" + std::to_string(i));
    SendFriendsChat(sender_, B({0}), "x");
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(got[0][2]), 255);
    // Three bytes of head, 255 ids of four bytes and the two bytes of prefix and text: 3 + 1020 +
    // 2 = 1025.
    EXPECT_EQ(got[0].size(), 3u + 255 * 4 + 2);
    // Entry 254, counted from 0, is player 255, so the first 255 friends are kept in their order
    // and the rest are cut off.
    EXPECT_EQ(got[0].substr(3 + 254 * 4, 4), I(255));
}

TEST_F(OutCatalogueTest, Codes128To146) {
    // HunterRequest130 with count 1 writes the first of its two numbers only. Each name in
    // WeddingInvite has a length byte of its own. The price in OrgBid takes eight bytes, low byte
    // first, so 1 becomes 01 and seven zeros. AppearanceChange leaves out its last byte when the
    // mode is 0.
    RunTable({
        {"FlowerGive", [](auto& s) { SendFlowerGive(s, 30001, 88); }, B({128}) + W(30001) + W(200) + B({0}) + I(88)},
        {"HunterRequest130", [](auto& s) { SendHunterRequest130(s, 1, {700, 800}); }, B({130}) + W(700)},
        {"HunterRequest131", [](auto& s) { SendHunterRequest131(s, 2, {700, 800}); }, B({131}) + W(700) + W(800)},
        {"OrgWarDeclare", [](auto& s) { SendOrgWarRequest(s, 1, "foe"); }, B({136, 1}) + "foe"},
        {"OrgWarAnswer", [](auto& s) { SendOrgWarAnswer(s, 4, 2, "ask"); }, B({137, 4, 2}) + "ask"},
        {"WeddingRequest prepared", [](auto& s) { SendWeddingRequest(s, B({2}) + I(5)); }, B({138, 2}) + I(5)},
        {"DivorceRequest18", [](auto& s) { SendWeddingSubRequest(s, 18, ""); }, B({138, 18})},
        {"WeddingBookOpen", [](auto& s) { SendWeddingBookOpen(s); }, B({138, 1})},
        {"WeddingBook", [](auto& s) { SendWeddingBook(s, 77); }, B({138, 2}) + I(77)},
        {"WeddingGiftList", [](auto& s) { SendWeddingGiftList(s, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}); },
         B({138, 3}) + W(1) + W(2) + B({3}) + W(4) + W(5) + B({6}) + W(7) + W(8) + B({9})},
        {"WeddingInvite", [](auto& s) { SendWeddingInvite(s, {"ann", "bo"}); }, B({138, 4, 3}) + "ann" + B({2}) + "bo"},
        {"MarriageProposal", [](auto& s) { SendMarriageProposal(s, 6); }, B({138, 6}) + I(6)},
        {"MarriageProposalAnswer", [](auto& s) { SendMarriageProposalAnswer(s, 6, 2); }, B({138, 7}) + I(6) + B({2})},
        {"WeddingItemUse", [](auto& s) { SendWeddingItemUse(s, 40386, 1, 2); }, B({138, 10}) + W(40386) + W(1) + B({2})},
        {"DivorceAnswer", [](auto& s) { SendDivorceAnswer(s, 6, 1); }, B({138, 12}) + I(6) + B({1})},
        {"SmallGameStart", [](auto& s) { SendSmallGameStart(s); }, B({138, 15})},
        {"SmallGameEnd", [](auto& s) { SendSmallGameEnd(s); }, B({138, 19})},
        {"IntroducerSet", [](auto& s) { SendIntroducerSet(s, 123); }, B({138, 16}) + I(123)},
        {"PrisonListRequest", [](auto& s) { SendPrisonListRequest(s, 2); }, B({139, 1}) + W(2)},
        {"PrisonerRescue", [](auto& s) { SendPrisonerRescue(s, 2, 99); }, B({139, 2}) + W(2) + I(99)},
        {"SectEnemyCatch", [](auto& s) { SendSectEnemyCatch(s, 98); }, B({139, 3}) + I(98)},
        {"Code140Request", [](auto& s) { SendCode140Request(s); }, B({140})},
        {"NpcPick143", [](auto& s) { SendNpcPick143(s, 40000); }, B({143}) + I(40000)},
        {"AppearanceChange mode 0", [](auto& s) { SendAppearanceChange(s, 3, 4, 0); },
         B({145, 3, 4}) + kSeq + Ck("AppearanceChange", 3 + 4 + 1)},
        {"AppearanceChange mode 2", [](auto& s) { SendAppearanceChange(s, 3, 4, 2); },
         B({145, 3, 4}) + kSeq + Ck("AppearanceChange", 8) + B({2})},
        {"OrgManagerRequest1", [](auto& s) { SendOrgManagerRequest(s, 1, 7, 0); }, B({146, 1, 7})},
        {"OrgBid price 1", [](auto& s) { SendOrgManagerRequest(s, 2, 9, 1); }, B({146, 2, 9, 1, 0, 0, 0, 0, 0, 0, 0})},
    });
    FireworkValues f;
    f.kind = 1;
    f.itemId = 37008;
    f.itemWord = 3;
    f.option = 4;
    f.x = 1000;
    f.y = 900;
    f.style = 5;
    SendFirework(sender_, f);
    // Only some fields are changed, so the place and the style stay those of the first firework.
    // The selector is the item id plus x plus y, 37012 + 1900. Behind the check byte come the
    // number of ids, the ids and the text; without ids and text a single 0 remains.
    f.kind = 2;
    f.itemId = 37012;
    f.ids = {11, 12};
    f.text = "ab";
    SendFirework(sender_, f);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Hex(got[0]), Hex(B({142, 1}) + W(37008) + W(3) + B({4}) + I(1000) + I(900) + B({5, 2}) +
                                 Ck("Firework", 37008 + 1900) + B({0})));
    EXPECT_EQ(Hex(got[1]), Hex(B({142, 2}) + W(37012) + W(3) + B({4}) + I(1000) + I(900) + B({5, 6}) +
                                 Ck("Firework", 37012 + 1900) + B({2}) + I(11) + I(12) + "ab"));
    EXPECT_THROW(SendOrgManagerRequest(sender_, 3, 1, 1), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, HeadquartersAndCommonRequestGroups) {
    // The byte behind sub-codes 11 and 12 is the reverse of this flag: 0 is sent while it is set,
    // and 1 once it is cleared further down.
    world_.hqToggle = true;
    // The sub-code picks the arguments: sub-code 1 sends none, 2 the text, 4 the number, 5 both,
    // and 3 the number with a sequence value and a check byte. The common requests of code 148
    // work the same way, so an argument in the call that is absent from the expected bytes is
    // there to show that it is ignored.
    RunTable({
        {"HqRequest1", [](auto& s) { SendHeadquartersRequest(s, 1, 5, "x"); }, B({147, 1})},
        {"HqMaterialList", [](auto& s) { SendHeadquartersRequest(s, 2, 5, "list"); }, B({147, 2}) + "list"},
        {"HqCraftRequest", [](auto& s) { SendHeadquartersRequest(s, 3, 500, "x"); },
         B({147, 3}) + W(500) + kSeq + Ck("HqCraftRequest", 501)},
        {"HqLayoutEdit", [](auto& s) { SendHeadquartersRequest(s, 4, 9601, "x"); }, B({147, 4}) + W(9601)},
        {"HqLayoutPlace", [](auto& s) { SendHeadquartersRequest(s, 5, 9601, "pcs"); }, B({147, 5}) + W(9601) + "pcs"},
        {"HqPieceToggle", [](auto& s) { SendHeadquartersRequest(s, 9, 0, B({0})); }, B({147, 9, 0})},
        {"147/11 with the toggle set", [](auto& s) { SendHeadquartersRequest(s, 11, 0, "t"); }, B({147, 11, 0}) + "t"},
        {"HqItemAmount", [](auto& s) { SendHeadquartersRequest(s, 14, 0, W(1) + W(2) + B({3, 4})); },
         B({147, 14}) + W(1) + W(2) + B({3, 4})},
        {"PairTrainRequest", [](auto& s) { SendCommonRequest(s, 1, 77, "t", 9); }, B({148, 1}) + I(77)},
        {"PairTrainAnswer", [](auto& s) { SendCommonRequest(s, 2, 77, "t", 2); }, B({148, 2}) + I(77) + B({2})},
        {"SceneCommonRequest8", [](auto& s) { SendCommonRequest(s, 8, 77, "t", 9); }, B({148, 8})},
        {"OrgFightDaySet", [](auto& s) { SendCommonRequest(s, 10, 77, "t", 6); }, B({148, 10, 6})},
        {"QuizStitchAnswer", [](auto& s) { SendCommonRequest(s, 14, 77, B({1, 0, 2}), 6); }, B({148, 14, 1, 0, 2})},
        {"QuizStitchGuess", [](auto& s) { SendCommonRequest(s, 16, 77, B({1}), 6); }, B({148, 16, 6, 1})},
        {"SkillTarget23", [](auto& s) { SendCommonRequest(s, 23, 78, "", 0); }, B({148, 23}) + I(78)},
    });
    world_.hqToggle = false;
    SendHeadquartersRequest(sender_, 12, 0, "u");
    EXPECT_EQ(Hex(TakeAll().at(0)), Hex(B({147, 12, 1}) + "u"));
    // In this group a sub-code that fits a byte but has no layout gives a record of the code
    // alone, without the sub-code. From 256 on it raises instead. The common requests are stricter
    // and raise for every sub-code tried here.
    for (int64_t sub : {0, 16, 255}) {
        SendHeadquartersRequest(sender_, sub, 1, "x");
        EXPECT_EQ(Hex(TakeAll().at(0)), Hex(B({147}))) << sub;
    }
    EXPECT_THROW(SendHeadquartersRequest(sender_, 256, 1, "x"), RangeError);
    for (int64_t sub : {0, 24, 200}) EXPECT_THROW(SendCommonRequest(sender_, sub, 1, "x", 1), RangeError) << sub;
    EXPECT_THROW(SendHeadquartersRequest(sender_, 4, 65536, ""), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Code151) {
    // SendMercenaryListRequest4 leads to two messages: with first argument 0 it sends sub-code 4
    // with the word and the text, with 1 it sends sub-code 6 with the choice. PetBank sends its
    // text for sub-code 28 but the amount for 32. PetLifeSkillGive sends the text for mode 2, the
    // id and the text for mode 5, and the id for mode 6.
    RunTable({
        {"MercenaryHire", [](auto& s) { SendMercenaryHire(s, 3, "m"); }, B({151, 1, 3}) + "m"},
        {"MercenaryRequest4b", [](auto& s) { SendMercenaryListRequest4(s, 0, 600, 9, "t"); },
         B({151, 4, 2}) + W(600) + "t"},
        {"MercenaryListChoice via 4", [](auto& s) { SendMercenaryListRequest4(s, 1, 600, 9, "t"); }, B({151, 6, 9})},
        {"PetBuy mode 1", [](auto& s) { SendPetBuy(s, 1, 5); }, B({151, 7, 1, 5})},
        {"PetBuy mode 2", [](auto& s) { SendPetBuy(s, 2, 5); }, B({151, 7, 2})},
        {"PetCommand", [](auto& s) { SendPetCommand(s, 54013); }, B({151, 13}) + W(54013)},
        {"PetCommand15", [](auto& s) { SendPetCommand15(s, 54009); }, B({151, 15}) + W(54009)},
        {"PetRest", [](auto& s) { SendPetRequest20(s); }, B({151, 20})},
        {"PetTradeInvite", [](auto& s) { SendPetTradeInvite(s, 5); }, B({151, 21}) + I(5)},
        {"PetTradeItem", [](auto& s) { SendPetTradeItem(s, 1, W(1) + W(2) + B({3, 1})); },
         B({151, 23, 1}) + W(1) + W(2) + B({3, 1})},
        {"MercenaryDismiss", [](auto& s) { SendMercenaryDismiss(s); }, B({151, 26})},
        {"PetBankDeposit", [](auto& s) { SendPetBank(s, 28, "entry", 0); }, B({151, 28}) + "entry"},
        {"PetMoneyTake", [](auto& s) { SendPetBank(s, 32, "entry", 500); }, B({151, 32}) + I(500)},
        {"PetLifeSkillGive mode 2", [](auto& s) { SendPetLifeSkillGive(s, 2, 7, "it"); }, B({151, 30, 2}) + "it"},
        {"PetLifeSkillGive mode 5", [](auto& s) { SendPetLifeSkillGive(s, 5, 7, "nm"); },
         B({151, 30, 5}) + I(7) + "nm"},
        {"PetLifeSkillGive mode 6", [](auto& s) { SendPetLifeSkillGive(s, 6, 7, "nm"); }, B({151, 30, 6}) + I(7)},
        {"DevilTextSay", [](auto& s) { SendPetSubRequest(s, 40, "boo"); }, B({151, 40}) + "boo"},
        {"DevilRelease", [](auto& s) { SendDevilRelease(s, 41); }, B({151, 41})},
        {"DevilMove", [](auto& s) { SendDevilMove(s, 43, 1, 2, 3); }, B({151, 43}) + W(1) + W(2) + B({3})},
        {"DevilSummon", [](auto& s) { SendBattleComboAction(s, 44, "x", 1, 2); }, B({151, 44})},
        {"BattleComboAction", [](auto& s) { SendBattleComboAction(s, 45, "cd", 1, 2); }, B({151, 45}) + "cd" + B({1, 2})},
    });
    // Counts over the whole table: three of the rows hand a text to the world, the bank deposit
    // being the first. The texts are kept in the order of the calls, so a new row that stores one
    // changes this number.
    ASSERT_EQ(world_.petTexts.size(), 3u);
    EXPECT_EQ(world_.petTexts[0].first, 28);
    EXPECT_EQ(world_.petTexts[0].second, "entry");
    EXPECT_THROW(SendPetBuy(sender_, 3, 1), RangeError);
    EXPECT_THROW(SendPetBank(sender_, 30, "", 0), RangeError);
    EXPECT_THROW(SendPetLifeSkillGive(sender_, 7, 0, ""), RangeError);
    EXPECT_THROW(SendBattleComboAction(sender_, 47, "", 0, 0), RangeError);
    EXPECT_THROW(SendMercenaryListRequest4(sender_, 2, 0, 0, ""), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Code152) {
    // SkyLanternGive fills a three-byte name with five spaces up to eight bytes, but sends a
    // seven-byte name as it is; nine bytes are refused below. MiscRequest drops the payload for
    // sub-code 5 and passes it on for 16, 22 and 190. MahjongRequest leaves out its text for
    // sub-code 41.
    RunTable({
        {"MiscConfirm5 drops the payload", [](auto& s) { SendMiscRequest(s, 5, "junk"); }, B({152, 5})},
        {"TableGameLeave", [](auto& s) { SendMiscRequest(s, 22, B({5, 0})); }, B({152, 22, 5, 0})},
        {"table game result", [](auto& s) { SendMiscRequest(s, 190, B({4, 3})); }, B({152, 190, 4, 3})},
        {"CampfireLight", [](auto& s) { SendMiscRequest(s, 16, W(10) + W(20)); }, B({152, 16}) + W(10) + W(20)},
        {"SkyLanternGive 3 bytes", [](auto& s) { SendSkyLanternGive(s, 9, 400, "abc"); },
         B({152, 1}) + I(9) + W(400) + "abc     "},
        {"SkyLanternGive 7 bytes", [](auto& s) { SendSkyLanternGive(s, 9, 400, "abcdefg"); },
         B({152, 1}) + I(9) + W(400) + "abcdefg"},
        {"SelfCastrationConfirm", [](auto& s) { SendSelfCastrationConfirm(s, "PW", "SC1"); },
         B({152, 13, 2}) + "PW" + B({3}) + "SC1"},
        {"MahjongRequest41", [](auto& s) { SendMahjongRequest(s, 41, 6, "m"); }, B({152, 41, 3, 6})},
        {"MahjongRequest", [](auto& s) { SendMahjongRequest(s, 44, 6, "mv"); }, B({152, 44, 3, 6}) + "mv"},
        {"ChineseChessMove", [](auto& s) { SendChineseChessMove(s, 1, 2, 3, 4, 5); }, B({152, 60, 1, 2, 3, 4, 5})},
        {"ChineseChessRequest61", [](auto& s) { SendChineseChessRequest61(s, 2); }, B({152, 61, 2})},
        {"ChineseChessRequest", [](auto& s) { SendChineseChessRequest(s, 65, 1, 9); }, B({152, 65, 1, 9})},
        {"ChineseChessRequest66", [](auto& s) { SendChineseChessRequest66(s, "c"); }, B({152, 66}) + "c"},
        {"GoMove", [](auto& s) { SendGoMove(s, 1, 2, 1, 3, 4); }, B({152, 80, 1, 2, 1, 3, 4})},
        {"GoRequest81", [](auto& s) { SendGoRequest81(s, 1, 2); }, B({152, 81, 1, 2})},
        {"GoRequest82", [](auto& s) { SendGoRequest82(s, 1, 2, 3, 4); }, B({152, 82, 1, 2, 3, 4})},
        {"GoResult", [](auto& s) { SendGoResult(s, 1, 2); }, B({152, 83, 1, 2})},
        {"GoBangMove", [](auto& s) { SendGoBangMove(s, 1, 2, 3, 4, 5); }, B({152, 110, 1, 2, 3, 4, 5})},
        {"GoBangRequest111", [](auto& s) { SendGoBangRequest111(s, 1, 2, 3, 4); }, B({152, 111, 1, 2, 3, 4})},
        {"GoBangResult", [](auto& s) { SendGoBangResult(s, 1, 2); }, B({152, 112, 1, 2})},
        {"GoBangRequest113", [](auto& s) { SendGoBangRequest113(s, 1, 2, 3, 4, 5, 6); },
         B({152, 113, 1, 2, 3, 4, 5, 6})},
        {"ItemUseText150", [](auto& s) { SendBabyInfoCut(s, "e"); }, B({152, 150}) + "e"},
        {"StudyRequest170", [](auto& s) { SendStudyRequest170(s); }, B({152, 170})},
        {"ChildRequest176", [](auto& s) { SendChildRequest176(s, "k"); }, B({152, 176}) + "k"},
    });
    // Several of these sub-codes have a builder of their own, such as 1 for the lantern, 13, 170
    // and 176, so they must not get through the general one with a payload of the wrong shape.
    for (int64_t sub : {0, 1, 7, 13, 30, 89, 164, 170, 176, 194, 255}) {
        EXPECT_THROW(SendMiscRequest(sender_, sub, "p"), RangeError) << sub;
    }
    EXPECT_THROW(SendSkyLanternGive(sender_, 9, 400, "abcdefghi"), RangeError);
    EXPECT_THROW(SendMahjongRequest(sender_, 42, 1, ""), RangeError);
    EXPECT_THROW(SendSelfCastrationConfirm(sender_, std::string(256, 'a'), "x"), RangeError);
    EXPECT_EQ(Queued(), 0u);

    // The catch-man key from the two counters and the settings' constants.
    world_.counter1 = 40;
    world_.counter2 = 2;
    // Worked out step by step from the settings: the two counters give 42, the addend is added,
    // then the mask and the modulus are applied. The key goes out as one byte and is also added to
    // the result before that is masked, so both fields have to agree.
    const int64_t key = ((40 + 2 + Keys().Int("catch_man_addend")) & Keys().Int("catch_man_mask")) %
                        Keys().Int("catch_man_modulus");
    SendCatchManResult(sender_, 1000);
    EXPECT_EQ(Hex(TakeAll().at(0)),
              Hex(B({152, 163, static_cast<int>(key)}) + W((1000 + key) & Keys().Int("catch_man_word_mask"))));
    EXPECT_THROW(SendCatchManResult(sender_, 65535), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Codes153To155AndTheTeleportMemory) {
    // Seen in the expected bytes of teleport 30 alone, as the byte after the slot.
    world_.storedOption = 7;
    // All teleport rows here run without a pending slot, so 34 sends the slot of the call, and 32
    // sends 0 whatever slot is passed. WugonLearn takes its selector from the int32 and adds 1,
    // which gives 70001.
    RunTable({
        {"FactionCommand", [](auto& s) { SendFactionCommand(s, B({2}) + I(5) + B({1, 2})); },
         B({153, 2}) + I(5) + B({1, 2})},
        {"MasterQuery20", [](auto& s) { SendMasterQuery20(s, 44); }, B({153, 20}) + I(44)},
        {"MasterQuery", [](auto& s) { SendMasterQuery(s, 44); }, B({153, 6}) + I(44)},
        {"BecomeApprentice", [](auto& s) { SendBecomeApprentice(s, 45); }, B({153, 7}) + I(45)},
        {"MasterListName11", [](auto& s) { SendMasterListName11(s, "n"); }, B({153, 11}) + "n"},
        {"MasterAnswer", [](auto& s) { SendMasterAnswer(s, 46, 2); }, B({153, 16}) + I(46) + B({2})},
        {"WugonLearn", [](auto& s) { SendWugonLearn(s, 70000, 3, 4); },
         B({153, 18}) + I(70000) + W(3) + W(4) + kSeq + Ck("WugonLearn", 70001)},
        {"MasterLeaveConfirm", [](auto& s) { SendMasterLeaveConfirm(s, "PW", "C"); }, B({153, 19, 2}) + "PW" + B({1}) + "C"},
        {"teleport 30", [](auto& s) { SendTeleportMemory(s, 30, 2); }, B({153, 30, 2, 7})},
        {"teleport 32", [](auto& s) { SendTeleportMemory(s, 32, 2); }, B({153, 32, 0})},
        {"teleport 34", [](auto& s) { SendTeleportMemory(s, 34, 3); }, B({153, 34, 3})},
        {"teleport 43", [](auto& s) { SendTeleportMemory(s, 43, 3); }, B({153, 43})},
        {"StrongBoxApply", [](auto& s) { SendStrongBoxApply(s, "abc"); }, B({153, 36, 3}) + "abc"},
        {"StrongBoxTake", [](auto& s) { SendStrongBoxTake(s, "ab", W(1) + B({2})); }, B({153, 38, 2}) + "ab" + W(1) + B({2})},
        {"StrongBoxPut", [](auto& s) { SendStrongBoxPut(s, 600, 1, 2); }, B({153, 39}) + W(600) + W(1) + B({2})},
        {"StrongBoxRequest40", [](auto& s) { SendStrongBoxRequest40(s); }, B({153, 40, 1})},
        {"NpcPick154", [](auto& s) { SendNpcPick154(s, 123); }, B({154}) + I(123)},
        {"ContestRequest", [](auto& s) { SendContestRequest(s, 20, I(9)); }, B({155, 20}) + I(9)},
        {"ContestRequest no text", [](auto& s) { SendContestRequest(s, 17, ""); }, B({155, 17})},
    });
    // A pending slot: 33 sends it and clears it, then the no-slot form; 34 sends 0 and
    // the slot; 30 sends nothing.
    world_.teleportSlot = 4;
    SendTeleportMemory(sender_, 30, 1);
    EXPECT_EQ(Queued(), 0u);
    // This has to come before the two calls with 33, because the first of those clears the slot.
    // 34 leaves it in place, as the 4 in the following message shows.
    SendTeleportMemory(sender_, 34, 1);
    SendTeleportMemory(sender_, 33, 1);
    SendTeleportMemory(sender_, 33, 1);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Hex(got[0]), Hex(B({153, 34, 0, 4})));
    EXPECT_EQ(Hex(got[1]), Hex(B({153, 33, 4})));
    EXPECT_EQ(Hex(got[2]), Hex(B({153, 33, 0})));
    // Without the learn window the request is dropped quietly; there is no exception and no note
    // to look for.
    world_.learnWindow = false;
    SendWugonLearn(sender_, 1, 1, 1);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Codes156And157) {
    RunTable({
        {"ShipBoard", [](auto& s) { SendShipRequest(s, 9, ""); }, B({156, 9})},
        {"ShipCreate", [](auto& s) { SendShipRequest(s, 1, B({2}) + "boat"); }, B({156, 1, 2}) + "boat"},
        {"ShipRequest69", [](auto& s) { SendShipRequest(s, 69, ""); }, B({156, 69})},
        {"HomeDecorate", [](auto& s) { SendHomeDecorate(s, 1); }, B({157, 1})},
        {"HomeRequest4", [](auto& s) { SendHomeDecorate(s, 4); }, B({157, 4})},
        {"HomeRequest2", [](auto& s) { SendHomeText(s, 2, "abcd"); }, B({157, 2}) + "abcd"},
        {"HomeRequest3", [](auto& s) { SendHomeSub(s, 3); }, B({157, 3})},
        {"HomeRest", [](auto& s) { SendHomeRequest(s, 5, 3); }, B({157, 5, 3})},
        {"PlayerBoxItemPut", [](auto& s) { SendPlayerBoxItem(s, 7, 1, 600, 2, 3); }, B({157, 7, 1}) + W(600) + W(2) + B({3})},
        {"PlayerBoxClose", [](auto& s) { SendPlayerBoxClose(s, 14, 1); }, B({157, 14, 1})},
        {"HomeInputRequest", [](auto& s) { SendHomeInput3(s, B({11, 2}) + "d"); }, B({157, 11, 2}) + "d"},
    });
    // The three ship requests of the table each finish the waiting effect once; none of the home
    // requests do.
    EXPECT_EQ(world_.finishedEffects, 3);
    // Code, sub-code, byte, two words, byte: 8 bytes (the layout's count, not 10).
    EXPECT_EQ(std::string(B({157, 7, 1}) + W(600) + W(2) + B({3})).size(), 8u);
    // Outside 1 to 70 nothing is queued and the waiting effect is not told: it keeps waiting.
    EXPECT_THROW(SendShipRequest(sender_, 71, ""), RangeError);
    EXPECT_THROW(SendShipRequest(sender_, 0, ""), RangeError);
    // The count has not moved, so the range check comes before the call to the world and not just
    // before the queueing.
    EXPECT_EQ(world_.finishedEffects, 3);
    EXPECT_THROW(SendHomeDecorate(sender_, 2), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Code158) {
    // This number goes into MercenaryStation as a word that the call itself does not contain.
    world_.map = 2885;
    // OrgSiegeJoin drops its text for sub-code 70 and sends it for 71. PorterCancel stands last
    // because it also shows a note, and the check after the table looks at the latest note only.
    RunTable({
        {"LandBuy", [](auto& s) { SendLandBuy(s, 7, 3); }, B({158, 1, 7, 0, 3})},
        {"MercenaryStation", [](auto& s) { SendMercenaryStation(s, 4, 12); }, B({158, 2}) + W(2885) + B({4, 12})},
        {"HouseRequest8a", [](auto& s) { SendHouseRequest8a(s); }, B({158, 8, 1})},
        {"HouseRequest8b", [](auto& s) { SendHouseRequest8b(s); }, B({158, 8, 2})},
        {"TradeAnswerSet", [](auto& s) { SendTradeAnswerSet(s, 3, 100, 200, 2); },
         B({158, 12}) + W(3) + I(100) + I(200) + B({2})},
        {"ChandleryBuy", [](auto& s) { SendChandleryBuy(s, "t", 1, 2, 3, 4); }, B({158, 23}) + "t" + B({1}) + W(2) + W(3) + B({4})},
        {"TradeAnswerSet27", [](auto& s) { SendTradeAnswerSet27(s, 3, 1, 500, "x", 2); },
         B({158, 27}) + W(3) + B({1}) + I(500) + "x" + B({2})},
        {"StageRequest39", [](auto& s) { SendStageRequest39(s, 4); }, B({158, 39, 4})},
        {"ExpressAuthorise", [](auto& s) { SendExpressAuthorise(s, 2, "bob"); }, B({158, 43, 2}) + "bob"},
        {"ExpressRequest47", [](auto& s) { SendExpressRequest47(s); }, B({158, 47})},
        {"OwlSend", [](auto& s) { SendOwl(s, 1); }, B({158, 51, 1})},
        {"ServantHire", [](auto& s) { SendCursorRequest52(s); }, B({158, 52})},
        {"BookBoyHire dismiss", [](auto& s) { SendSelfWugonCreate(s, 2); }, B({158, 55, 2})},
        {"CursorPick58", [](auto& s) { SendCursorPick58(s, 99); }, B({158, 58}) + I(99)},
        {"WishWrite", [](auto& s) { SendWishWrite(s, 1, "wish"); }, B({158, 62, 1}) + "wish"},
        {"JewelBoxPut", [](auto& s) { SendJewelBoxPut(s, "jj", 3); }, B({158, 65}) + "jj" + B({3})},
        {"OrgSiegeEnter", [](auto& s) { SendOrgSiegeJoin(s, 70, "x"); }, B({158, 70})},
        {"OrgSiegeJoin", [](auto& s) { SendOrgSiegeJoin(s, 71, B({2})); }, B({158, 71, 2})},
        {"PillUse74", [](auto& s) { SendPorterRequest74(s, W(28216) + W(1) + B({1})); }, B({158, 74}) + W(28216) + W(1) + B({1})},
        {"FormRequest75", [](auto& s) { SendFormRequest75(s, 1, 300); }, B({158, 75, 1}) + W(300)},
        {"StoneMakerSet", [](auto& s) { SendStoneMakerSet(s, 1, 2, "t"); }, B({158, 78}) + W(1) + W(2) + "t"},
        {"BookCombine", [](auto& s) { SendBookCombine(s, 5, "e"); }, B({158, 83}) + W(5) + "e"},
        {"SceneRequest158", [](auto& s) { SendPlayerInfoRequest(s, 86, ""); }, B({158, 86})},
        {"PlayerInfoRequest", [](auto& s) { SendPlayerInfoRequest(s, 87, I(5)); }, B({158, 87}) + I(5)},
        {"TrainingBookUse", [](auto& s) { SendTrainingBookUse(s, W(9)); }, B({158, 89}) + W(9)},
        {"PorterCancel", [](auto& s) { SendPorterCancel(s); }, B({158, 38})},
    });
    EXPECT_EQ(world_.notes.back(), "脚夫功能已取消");
    // A closed siege stops the request before it is queued and tells the player why, whereas an
    // unknown sub-code such as 72 is a caller's mistake and raises.
    world_.siegeClosed = true;
    SendOrgSiegeJoin(sender_, 70, "");
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(world_.notes.back(), "不是总坛组织人员或开战时间无法进入");
    EXPECT_THROW(SendOrgSiegeJoin(sender_, 72, ""), RangeError);
    EXPECT_THROW(SendExpressAuthorise(sender_, 3, "x"), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(OutCatalogueTest, Codes159And160) {
    // The first argument of AdvancedWork is 0 here and the record has sub-code 4. Below, the
    // argument 32 becomes the sub-code itself, with a body of the same layout.
    RunTable({
        {"HorseRename", [](auto& s) { SendHorseRename(s, "h"); }, B({159, 1}) + "h"},
        {"HorseDismount", [](auto& s) { SendHorseRequest(s, 2); }, B({159, 2, 2})},
        {"HorseBuy", [](auto& s) { SendHorseBuy(s, 3); }, B({159, 6, 3})},
        {"MallRequest", [](auto& s) { SendMallRequest(s, B({58, 3}) + W(7)); }, B({159, 58, 3}) + W(7)},
        {"StallClose", [](auto& s) { SendStallRequest(s, 25, ""); }, B({160, 25})},
        {"StallSignSet", [](auto& s) { SendStallRequest(s, 23, B({1}) + "s"); }, B({160, 23, 1}) + "s"},
        {"RadarRequest", [](auto& s) { SendRadarRequest(s, 300, 2); }, B({160, 2}) + W(300) + B({2})},
        {"ResourceAuthorise", [](auto& s) { SendResourceAuthorise(s, 4, 99); }, B({160, 3}) + W(4) + I(99)},
        {"AdvancedWork", [](auto& s) { SendAdvancedWork(s, 0, 1, 2, 3, 4, 5, 6); },
         B({160, 4}) + kSeq + B({1, 2}) + W(3) + W(4) + W(5) + B({6}) + Ck("AdvancedWork", 1 + 2 + 1)},
        {"WorkInvite", [](auto& s) { SendWorkInvite(s, 9, 1, 2, 3); }, B({160, 11}) + I(9) + W(1) + W(2) + B({3})},
        {"AdvancedRepairRequest15", [](auto& s) { SendAdvancedRepairRequest15(s, 1, 2, 3, 4); },
         B({160, 15, 1}) + W(2) + W(3) + B({4})},
        {"AdvancedRepairPay", [](auto& s) { SendAdvancedRepairPay(s, 5000); }, B({160, 16}) + I(5000)},
        {"GoldStoveCombine", [](auto& s) { SendGoldStoveCombine(s, 9); }, B({160, 29}) + W(9)},
        {"CombineInterrupt", [](auto& s) { SendCombineInterrupt(s); }, B({160, 31})},
    });
    SendAdvancedWork(sender_, 32, 1, 2, 3, 4, 5, 6);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(0, 2), B({160, 32}));
    // Sequence value (4), two bytes (2), three words (6), one byte and the check byte come to 14.
    EXPECT_EQ(got[0].size() - 2, 14u);
    EXPECT_TRUE(SendAdvancedTrain28(sender_));
    EXPECT_EQ(TakeAll(), (std::vector<ByteString>{B({160, 28})}));
    for (int64_t sub : {0, 51, 255}) EXPECT_THROW(SendStallRequest(sender_, sub, ""), RangeError) << sub;
    EXPECT_EQ(Queued(), 0u);

    // HorseMove: not to the own tile, a blocked tile or beyond the allowance; the
    // allowance is taken by every attempt.
    world_.allowance = 5;
    // The numbers fit tiles of 16 pixels: 100 / 16 and 105 / 16 are both 6, and so is 110 / 16, so
    // the horse would stay on its tile. The allowance is set again after this call, because the
    // attempt has used it up even though nothing was sent.
    SendHorseMove(sender_, 100, 100, 105, 110);  // own tile
    world_.allowance = 5;
    world_.blockedColumn = 8;
    world_.blockedRow = 6;
    // 130 / 16 is 8 and 100 / 16 is 6, the blocked tile set above. The allowance of 5 would cover
    // the two tiles, so the block alone stops the move.
    SendHorseMove(sender_, 100, 100, 130, 100);  // blocked
    world_.allowance = 2;
    // 164 / 16 is 10, four columns from 6 and more than the allowance of 2.
    SendHorseMove(sender_, 100, 100, 164, 100);  // 4 tiles away
    EXPECT_EQ(Queued(), 0u);
    world_.allowance = 2;
    // One tile further on both axes, from 6,6 to 7,7, which is within the allowance. The message
    // carries the pixel positions as given and not the tile numbers.
    SendHorseMove(sender_, 100, 100, 116, 116);
    SendHorseMove(sender_, 100, 100, 116, 116);  // the allowance is gone
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Hex(got[0]), Hex(B({159, 7}) + W(100) + W(100) + W(116) + W(116)));
}

TEST_F(OutCatalogueTest, Codes161To199) {
    // WordChange leaves out the zeros and writes each remaining value behind its position counted
    // from 1: {0, 3, 0, 500} becomes position 2 with 3 and position 4 with 500.
    // ColourBallCardAnswer sends 1 for agreement and 2, not 0, for refusal.
    RunTable({
        {"FactionRequest5", [](auto& s) { SendFactionRequest(s, 5, ""); }, B({161, 5})},
        {"FactionCreate", [](auto& s) { SendFactionRequest(s, 1, "name"); }, B({161, 1}) + "name"},
        {"ColourBallCardRequest", [](auto& s) { SendColourBallCardRequest(s); }, B({162, 1})},
        {"WordChoose", [](auto& s) { SendWordChoose(s, 22); }, B({162, 3, 22})},
        {"ColourBallCardAnswer agree", [](auto& s) { SendColourBallCardAnswer(s, 1, 77); }, B({162, 5}) + I(77) + B({1})},
        {"ColourBallCardAnswer refuse", [](auto& s) { SendColourBallCardAnswer(s, 0, 77); }, B({162, 5}) + I(77) + B({2})},
        {"WordChange", [](auto& s) { SendWordChange(s, {0, 3, 0, 500}); }, B({162, 6, 2}) + W(3) + B({4}) + W(500)},
        {"WordRequest8", [](auto& s) { SendWordRequest(s, 8); }, B({162, 8})},
        {"WordMoneySet", [](auto& s) { SendWordMoneySet(s, 1000); }, B({162, 11}) + I(1000)},
        {"NumberLotteryBuySix", [](auto& s) { SendNumberLotteryBuySix(s, {1, 2, 3, 4, 5, 49}); },
         B({162, 21, 1, 2, 3, 4, 5, 49})},
        {"NumberLotteryBuyCount", [](auto& s) { SendNumberLotteryBuyCount(s, 1000); }, B({162, 22}) + W(1000)},
        {"NumberGiftRequest", [](auto& s) { SendNumberGiftRequest(s, 1, 9); }, B({162, 26}) + W(1) + W(9)},
        {"NumberDrawRequest", [](auto& s) { SendNumberGiftBuy(s, 7); }, B({162, 27}) + W(7)},
        {"NumberGiftQuery", [](auto& s) { SendNumberGiftQuery(s, 7); }, B({162, 29}) + W(7)},
        {"WugonStudyRequest163", [](auto& s) { SendPersonalRequest(s, 2, W(8014)); }, B({163, 2}) + W(8014)},
        {"ChildBirthRequest", [](auto& s) { SendChildRequest(s, 1, ""); }, B({164, 1})},
        {"ChildRequest18", [](auto& s) { SendChildRequest(s, 18, std::string(20, '\0')); },
         B({164, 18}) + std::string(20, '\0')},
        {"ConvertStart", [](auto& s) { SendConvertRequest(s, 1, ""); }, B({165, 1})},
        {"SeaBeastRewardFeed", [](auto& s) { SendSeaZoneRequest(s, 7, I(100)); }, B({166, 7}) + I(100)},
        {"GuestMail", [](auto& s) { SendGuestMail(s, "m"); }, B({199, 3}) + "m"},
        {"ChatGuestSay", [](auto& s) { SendChatGuestSay(s, "g"); }, B({199, 4}) + "g"},
    });
    SendNumberLotteryBuyMulti(sender_, {1, 2, 3, 4, 5, 6, 7});
    SendNumberLotteryBuyPreferred(sender_, {1});
    SendNumberLotteryBuyGroups(sender_, std::vector<int64_t>(98, 9));
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 3u);
    // The multiple ticket has a fixed size of 49 bytes, so 7 numbers are followed by 42 zeros.
    // That is also why 50 numbers are refused below.
    EXPECT_EQ(Hex(got[0]), Hex(B({162, 23, 1, 2, 3, 4, 5, 6, 7}) + std::string(42, '\0')));
    EXPECT_EQ(got[1].size() - 2, 53u);
    EXPECT_EQ(got[2].size() - 2, 98u);
    EXPECT_THROW(SendNumberLotteryBuyMulti(sender_, std::vector<int64_t>(50, 1)), RangeError);
    EXPECT_THROW(SendFactionRequest(sender_, 41, ""), RangeError);
    EXPECT_THROW(SendFactionRequest(sender_, 0, ""), RangeError);
    EXPECT_THROW(SendPersonalRequest(sender_, 21, ""), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

// Out-of-range values raise before anything is queued and take no sequence value.
TEST_F(OutCatalogueTest, OutOfRangeValuesRaiseBeforeAnythingIsQueued) {
    // The real counter has to be in use here. With the flag set, every message would carry 1, and
    // a value drawn by a failing call could not be noticed.
    comm_.RestartFlag = 0;
    sender_.SequenceValue = 100;
    // The word cases show that a word may hold a signed or an unsigned number, from -32,768 to
    // 65,535, and fail one step outside. In the item use, the bad value stands behind the sequence
    // value in the record, so the builder has to check every field before it draws one.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"word above 65,535", [&] { SendItemDrop(sender_, 65536, 0, 0, 0, 0); }},
        {"word below -32,768", [&] { SendItemDrop(sender_, -32769, 0, 0, 0, 0); }},
        {"negative unsigned int32", [&] { SendFriendAdd(sender_, -1); }},
        {"int32 above 32 bits", [&] { SendFriendAdd(sender_, 0x100000000LL); }},
        {"byte above 255", [&] { SendUnequipItem(sender_, 256); }},
        {"short string above 255", [&] { SendBountyPost(sender_, std::string(256, 'x'), 1); }},
        {"value after the sequence value", [&] { SendItemUse(sender_, 1, 1, 1, 1, -1); }},
        {"work fields", [&] { SendWorkStart(sender_, 1, 1, 1, 70000, 1, 1); }},
        {"skill word", [&] { SendSkillWork(sender_, 1, 70000, 1, 1); }},
        {"more than 255 conditions", [&] { SendEventPackRequest(sender_, 1, std::vector<int64_t>(256, 1), 0, {}); }},
        {"flagged int32 below 32 bits", [&] { SendEventPackRequest(sender_, 1, {}, INT32_MIN - 1LL, {}); }},
        {"more than 255 firework ids", [&] {
             FireworkValues f;
             f.itemId = 37006;
             f.ids.assign(256, 1);
             SendFirework(sender_, f);
         }},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_THROW(call(), RangeError) << name;
        // Checked after each case, so a message left half built in a queue is blamed on the call
        // that put it there.
        EXPECT_EQ(Queued(), 0u) << name;
    }
    // Still the starting value after all the failing calls. A builder that drew its number first
    // would leave a gap in the sequence each time it raised.
    EXPECT_EQ(sender_.SequenceValue, 100);
    // A movement report never raises for its distance (checked in the move test) but
    // does for a destination outside its word.
    EXPECT_THROW(SendMove(sender_, 0, 0, 70000, 0), RangeError);
    EXPECT_EQ(Queued(), 0u);
}

// The sequence value of a message is the builder's, growing by 1 to 5.
TEST_F(OutCatalogueTest, SequenceValuesComeFromTheBuilder) {
    comm_.RestartFlag = 0;
    sender_.SequenceValue = 1000;
    SendSceneRequest1(sender_);
    SendSceneRequest1(sender_);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 2u);
    // Offset 2 skips the code and the sub-code; the next four bytes are the sequence value.
    const int32_t a = static_cast<int32_t>(ReadIntAt(std::string_view(got[0]).substr(2, 4)));
    const int32_t b = static_cast<int32_t>(ReadIntAt(std::string_view(got[1]).substr(2, 4)));
    // From 1000 the first step leads to 1001 to 1005. The steps vary, so the test checks the range
    // and the difference between two messages instead of fixed numbers.
    EXPECT_GE(a, 1001);
    EXPECT_LE(a, 1005);
    EXPECT_GE(b - a, 1);
    EXPECT_LE(b - a, 5);
    EXPECT_EQ(b, sender_.SequenceValue);
    // What remains after 2 + 4 bytes is the check byte alone. It must come from the value this
    // very message carries, so a builder that drew one value for the field and another for the
    // check byte would fail here.
    EXPECT_EQ(Hex(got[1].substr(6)), Hex(Ck("SceneRequest1", b)));
}

}  // namespace
}  // namespace qc
