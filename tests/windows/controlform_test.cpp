// The control bar: gauge lengths in 64-bit arithmetic, the info line's texts, the status
// hover text, the layout toggles and the gauges as drawn from the own character.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/chat_handlers.h"
#include "core/client_context.h"
#include "core/debug_account.h"
#include "core/game_set.h"
#include "base/globals.h"
#include "dialog_screen.h"
#include "engine/util/word_filter.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/note_log_service.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "world/outgoing_world_link.h"
#include "support/coded_font.h"
#include "support/game_tick_scope.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

TEST(ControlBar, GaugeLengthIsCurrentTimesWidthOverMaximum) {
    struct Case {
        int64_t c, m;
        int32_t w, want;
    } cases[] = {
        {50, 100, 136, 68},
        {2'000'000'000, 2'100'000'000, 136, 129},  // the product needs more than 32 bits
        {2'147'483'646, 2'147'483'647, 31, 30},
        {200, 100, 136, 136},  // above the maximum: full, not longer
        {100, 100, 136, 136},
        {5, 0, 136, 0},  // no maximum: empty
        {0, 0, 136, 0},
        {-5, 100, 136, 0},
        {0, 100, 136, 0},
        {1, 2'147'483'647, 136, 0},
        {5, -1, 136, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GaugeLength(c.c, c.m, c.w), c.want) << c.c << "/" << c.m;
}

TEST(ControlBar, InfoLineTexts) {
    // Each number is padded on the left to five characters, the sign counted, and a longer one is
    // not cut: 123456 keeps its six digits.
    EXPECT_EQ(FormatCoordinates(7, 12345), "    7,12345");
    EXPECT_EQ(FormatCoordinates(123456, -3), "123456,   -3");
    // Month and day come in counted from 0 and are shown one higher, padded to two characters; the
    // last number is printed as it is. The third argument picks an hour name from 0 to 11, and 12
    // lies past the names, so just the 时 remains.
    EXPECT_EQ(FormatCalendar(8, 8, 0, 2), " 9月  9日 子时 2刻");
    EXPECT_EQ(FormatCalendar(9, 9, 11, 0), "10月 10日 亥时 0刻");
    EXPECT_EQ(FormatCalendar(0, 0, 12, 3), " 1月  1日 时 3刻");
}

TEST(ControlBar, StatusTextListsTheSetStates) {
    OwnCharacterService::HudValues v;
    EXPECT_EQ(Tqo_ControlForm::BuildStatusText(v), "无");
    EXPECT_FALSE(Tqo_ControlForm::HasAnyStatus(v));
    v.states[1] = 1;
    // A state counts as set when it is not zero, so a negative value is listed too. Each state's
    // name brings its own trailing space, while the pregnancy text is added last without one.
    v.states[23] = -2;
    EXPECT_TRUE(Tqo_ControlForm::HasAnyStatus(v));
    EXPECT_EQ(Tqo_ControlForm::BuildStatusText(v), "醉 重创 ");
    v.pregnancy = 0.5;
    EXPECT_EQ(Tqo_ControlForm::BuildStatusText(v), "醉 重创 怀孕中");
}

TEST(ControlBar, TogglesMoveTheirButtonsAndTheSecondLogCyclesHideHideShow) {
    Tqo_ControlForm bar;
    // The bar's origin lies on the bottom edge of the 800 x 600 screen, so whatever shows above it
    // has a negative Top: -166 is screen row 434.
    EXPECT_EQ(bar.GetClientOrigin(), (TPoint{0, 600}));
    EXPECT_EQ(bar.PanelToggle->Top, -166);
    bar.ToggleGaugePanel();
    EXPECT_EQ(bar.PanelCompact, 1);
    EXPECT_EQ(bar.PanelToggle->Top, -58);
    bar.ToggleGaugePanel();
    EXPECT_EQ(bar.PanelToggle->Top, -166);
    bar.ToggleShortcutRows();
    EXPECT_EQ(bar.RowsHidden, 1);
    EXPECT_EQ(bar.RowsToggle->Top, -53);
    // The mode runs 0, 1, 2 and back to 0. Four steps are taken so that the wrap and the step
    // after it are both seen.
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        bar.CycleSecondLog();
        modes.push_back(bar.LogMode);
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
}

// ---- drawing -----------------------------------------------------------------------------------

class ControlFormOwnCharacter final : public OwnCharacterService {
public:
    // The two loading calls do nothing here; the tests write values, ownId and mapId directly.
    // Hud() returns a copy, so a change made by a test is seen from the next Hud() call on.
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return mapId; }
    HudValues Hud() override { return values; }
    int32_t OwnId() override { return ownId; }
    int32_t ownId = 0;
    // Number 54 is the one attribute stored, as the water value, and other numbers are dropped.
    // Since Hud() gives out copies, this is the way a water charge made by the bar gets back into
    // values.
    void SetAttribute(uint8_t number, int64_t value) override {
        if (number == 54) values.water = static_cast<uint8_t>(value);
    }
    HudValues values;
    int32_t mapId = 0;
};

// A bar picture whose column x has the colour 0x1000 + x, so the drawn columns show
// which part of the picture was taken.
std::string ColumnPicture(int32_t w, int32_t h) {
    // Pixels are stored row by row, so (x, y) is at y * w + x. With the widest picture here, 136
    // columns, the colours run from 0x1000 to 0x1087 and stay inside the range that GaugeEnd
    // accepts.
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = static_cast<uint16_t>(0x1000 + x);
    return RawPicture12(w, h, px);
}

// The screen member installs the picture archive, the text renderer and the UI surface as globals.
// Each test creates its bar inside the test body, so the bar is built after these are in place and
// is gone before they are restored.
class ControlBarDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the picture archive could not be written, this stops the test before its body runs;
        // otherwise the pixel checks would fail with no hint of the cause.
        ASSERT_TRUE(screen_.Ready());
        context_.ownCharacter.Set(&own_);
    }
    // Counts the unbroken run of ColumnPicture colours from x0 to the right, at most w pixels. The
    // background lies outside the colour range, so 0 means that no gauge starts at x0, and a gap
    // ends the count.
    int32_t GaugeEnd(int32_t x0, int32_t y, int32_t w) {
        int32_t n = 0;
        while (n < w && screen_.surface_.PixelAt(x0 + n, y) >= 0x1000 && screen_.surface_.PixelAt(x0 + n, y) < 0x1100)
            ++n;
        return n;
    }

    // Three bars use column colours so that the drawn part can be recognised. The bar for the 重创
    // state is plain red instead, so one pixel tells which picture was taken.
    DialogScreen screen_{{{"yu016", ColumnPicture(136, 15)},
                          {"yu017", ColumnPicture(136, 15)},
                          {"yu048", SolidPicture(136, 15, kRed)},
                          {"yu020", ColumnPicture(31, 18)}}};
    ClientContext context_;
    ScopedContext useContext_{context_};
    ControlFormOwnCharacter own_;
};

TEST_F(ControlBarDrawTest, DebugLineOnlyForDeveloperCharactersWithTheImmortalChannel) {
    ScopedGlobal<uint8_t> flag{DebugDisplayFlag(), 1};
    Tqo_ControlForm bar;
    // The first row meets every condition. Each refused row changes exactly one input of it, so a
    // failing row points at a single condition.
    struct Case {
        bool immortal;
        int32_t id;
        uint8_t flag;
        bool rowsHidden;
        bool shown;
    } cases[] = {
        {true, 1, 1, false, true},      // a developer character
        {true, 4, 1, false, true},
        {false, 1, 1, false, false},    // without the immortal channel
        {true, 5000, 1, false, false},  // not a developer character
        {true, 0, 1, false, false},
        {true, 1, 0, false, false},     // the debug display off
        {true, 1, 1, true, false},      // the rows hidden
    };
    for (const Case& c : cases) {
        own_.values.hasImmortalChannel = c.immortal;
        own_.ownId = c.id;
        DebugDisplayFlag() = c.flag;
        // The call flips the state instead of setting it, and the bar is shared by the rows of the
        // table, so it is toggled just when the row needs the other state.
        if ((bar.RowsHidden != 0) != c.rowsHidden) bar.ToggleShortcutRows();
        EXPECT_EQ(bar.DebugLineShown(own_.values), c.shown) << c.immortal << " " << c.id << " " << int{c.flag};
    }
    // Another character's id is asked as it is.
    DebugDisplayFlag() = 1;
    EXPECT_TRUE(IsDebugAccount(3));
    EXPECT_FALSE(IsDebugAccount(77));
}

// The debug line's second row: "战:" and the scene map's text, red, 70 above the bar's top.
TEST_F(ControlBarDrawTest, DebugLineLabelsTheSceneMapText) {
    LoadCodedFont();
    ScopedGlobal<uint8_t> flag{DebugDisplayFlag(), 1};
    own_.values.hasImmortalChannel = true;
    own_.ownId = 1;
    Tqo_ControlForm bar;
    bar.SetVisible(true);
    bar.Paint();
    EXPECT_TRUE(TextShownAt(screen_.surface_, 192, 530, "战:", 0xF800));
}

TEST_F(ControlBarDrawTest, GaugesDrawTheRightEndOfTheirPictureAtTheBarsLeft) {
    Tqo_ControlForm bar;
    bar.SetVisible(true);
    own_.values.jing = 50;
    own_.values.jingMax = 100;
    own_.values.qi = 2'000'000'000;
    own_.values.qiMax = 2'100'000'000;
    bar.Paint();
    // 精: 68 columns from x 13, the picture's columns 68..135.
    EXPECT_EQ(GaugeEnd(13, 503, 136), 68);
    // A gauge of 68 out of 136 starts at picture column 136 - 68 = 68 and ends at 135. If the left
    // end of the picture were drawn instead, this pixel would be 0x1000.
    EXPECT_EQ(screen_.surface_.PixelAt(13, 503), 0x1000 + 68);
    EXPECT_EQ(screen_.surface_.PixelAt(13 + 67, 503), 0x1000 + 135);
    // 气 at Top - 74: 129 columns.
    EXPECT_EQ(GaugeEnd(13, 526, 136), 129);

    // In state 重创 the 气 bar takes its own picture.
    own_.values.states[23] = 1;
    screen_.surface_.Fill(kSurfaceBg);
    bar.Paint();
    EXPECT_EQ(screen_.surface_.PixelAt(13, 526), kRed);
    // The red picture is cut to the same 129 columns, x 13 to 141, so x 142 still shows the
    // background.
    EXPECT_EQ(screen_.surface_.PixelAt(13 + 129, 526), kSurfaceBg);

    // The compact panel: 精 31 wide at (6, Top - 24).
    bar.ToggleGaugePanel();
    own_.values.jing = 100;
    // Clearing the surface takes away what the wide panel drew, so the zero count at (13, 503)
    // below proves that the compact panel does not draw the wide bar.
    screen_.surface_.Fill(kSurfaceBg);
    bar.Paint();
    EXPECT_EQ(GaugeEnd(6, 576, 31), 31);
    EXPECT_EQ(GaugeEnd(13, 503, 136), 0);
}

// ---- the chat line ------------------------------------------------------------------------------

class FakeWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    // Id 42 is the one player online. For another id the name is left untouched and false is
    // returned, which is how partner 7 in the whisper test comes to be reported as not online.
    bool PlayerName(int32_t id, ByteString& name) override {
        if (id != 42) return false;
        name = "Pal";
        return true;
    }
    // The second id has four different bytes, so the expected message shows the byte order:
    // 0x01020304 goes out as 04 03 02 01.
    std::vector<int32_t> NearbyIds() override { return {11, 0x01020304}; }
    // The friends channel turns names into ids here. "Gone" has no id, so it is left out of the
    // message.
    std::optional<int32_t> PlayerIdOfName(const ByteString& name) override {
        return name == "Pal" ? std::optional<int32_t>(42) : std::nullopt;
    }
};

// Members are built in the order they are declared and destroyed in reverse. Each scoped global
// follows the object it points to, so the old global is back before that object goes away. The bar
// comes last: it is built when the globals are in place and destroyed while they still hold. Keep
// this order when adding members.
class ChatLineTest : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    void SetUp() override {
        // The clock is set first because SetElapsedStart takes the clock's current time as the
        // start of the game tick.
        clock_.SetMs(100000);
        SetElapsedStart();
        context_.ownCharacter.Set(&own_);
        context_.world.Set(&world_);
        context_.messageLog.Own(std::make_unique<NoteFormLogService>());
        own_.values.name = "Me";
        // With these ids and this water the sect, group and party channels (3, 4 and 5) can send.
        // The refusal tests then take away one value, such as the water or the party id.
        own_.values.sectId = own_.values.orgId = own_.values.partyId = 1;
        own_.values.water = 50;
        DirtyWord()->AddWord("fool");
    }
    // Types a line and presses Enter after the 2,000 ms gap.
    void Say(const ByteString& text, uint32_t wait = 2001) {
        clock_.AdvanceMs(wait);
        bar_.ChatEditor->SetText(text);
        bar_.SendChat();
    }
    // Returns what was queued since the last call and empties both queues. Priority messages come
    // first, so the order between the two queues is not kept; a test that cares which queue was
    // used must look at it before calling this.
    std::vector<ByteString> Sent() {
        std::vector<ByteString> all(comm_.PriorityQueue.begin(), comm_.PriorityQueue.end());
        all.insert(all.end(), comm_.NormalQueue.begin(), comm_.NormalQueue.end());
        comm_.PriorityQueue.clear();
        comm_.NormalQueue.clear();
        return all;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ClientContext context_;
    ScopedContext useContext_{context_};
    ControlFormOwnCharacter own_;
    FakeWorld world_;
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsScope_{GameSet(), &settings_};
    Tqo_NoteForm log_;
    ScopedGlobal<Tqo_NoteForm*> logScope_{NoteForm(), &log_};
    Tqo_Commute comm_;
    ScopedGlobal<Tqo_Commute*> commScope_{Commute(), &comm_};
    // The friends channel goes through the message builder, which looks the marked
    // friends up through the outgoing world.
    Tqo_MsgSender sender_{&comm_};
    ScopedGlobal<Tqo_MsgSender*> senderScope_{MsgSender(), &sender_};
    test::SenderSession session_;
    ContextOutgoingWorld outgoing_;
    ScopedOutgoingWorld outgoingScope_{outgoing_};
    ScopedGlobal<uint8_t> chatAllowed_{ChatAllowed(), 1};
    ScopedGlobal<uint8_t> publicAllowed_{PublicChatAllowed(), 1};
    ScopedGlobal<std::unique_ptr<DGL_DirtyWord>> words_{DirtyWord(), std::make_unique<DGL_DirtyWord>()};
    Tqo_ControlForm bar_;
};

TEST_F(ChatLineTest, WorldLineIsSentEchoedAndKeptAndTheGapHoldsTheNext) {
    bar_.SelectChannel(0);
    Say("hello");
    // The message is 0x02, the channel's byte, the number of item links and then the bare text.
    // The length 8 is given because the literal contains a zero byte, at which a conversion from a
    // plain C string would stop.
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x02\x01\x00hello", 8)});
    ASSERT_EQ(log_.History, std::vector<ByteString>{"<全>Me: hello"});
    EXPECT_EQ(log_.LineInfos[0].Kind, 1);
    EXPECT_EQ(log_.LineInfos[0].Speaker, -1);
    EXPECT_TRUE(bar_.ChatEditor->Text.empty());
    EXPECT_EQ(bar_.ChatHistory[0], "hello");

    // Within 2,000 ms nothing happens and the line stays.
    Say("again", 1999);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(bar_.ChatEditor->Text, "again");
    // The history browses back to the line just sent.
    bar_.HistoryBack();
    EXPECT_EQ(bar_.ChatEditor->Text, "hello");
}

TEST_F(ChatLineTest, TheFourthEqualWorldLineIsRefusedAndStaysInTheEditor) {
    bar_.SelectChannel(0);
    // Equal lines in a row are counted: three go out and the fourth is refused. Each Say waits
    // 2,001 ms, so the time gap cannot be the reason for the refusal.
    for (int i = 0; i < 4; ++i) Say("same");
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(bar_.ChatEditor->Text, "same");
    ASSERT_FALSE(log_.Notes.empty());
    EXPECT_EQ(log_.Notes.back().text, "换个话题吧");
    Say("other");
    Say("same");  // after a different line the count starts again
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(ChatLineTest, EachChannelSendsItsMessageAndEchoesItsPrefixAndKind) {
    bar_.TalkTargetId = 42;
    // The byte in the message is not the channel number: channel 3 sends 04, channel 4 sends 05
    // and channel 8 sends 02. Ids take four bytes, low byte first, so partner 42 is 2a 00 00 00.
    // Channel 2 sends 0x04, a count of 2 and both nearby ids. Channel 6 needs a friend list and
    // has its own test.
    struct Case {
        int channel;
        ByteString message;
        ByteString echo;
        uint8_t kind;
    } cases[] = {
        {0, ByteString("\x02\x01\x00hi", 5), "<全>Me: hi", 1},
        {1, ByteString("\x03\x2a\x00\x00\x00\x00hi", 8), "<密>Me->Pal: hi", 3},
        {2, ByteString("\x04\x02\x0b\x00\x00\x00\x04\x03\x02\x01\x00hi", 13), "<轻>Me: hi", 7},
        {3, ByteString("\x02\x04\x00hi", 5), "<门>Me: hi", 4},
        {4, ByteString("\x02\x05\x00hi", 5), "<组>Me: hi", 5},
        {5, ByteString("\x02\x06\x00hi", 5), "<队>Me: hi", 6},
        {7, ByteString("\xc7\x04hi", 4), "<客>Me: hi", 7},
        {8, ByteString("\x02\x02\x00hi", 5), "<仙>Me: hi", 0},
    };
    for (const Case& c : cases) {
        // Emptying the log for each row makes the new echo the single line, so History[0] and
        // LineInfos[0] belong to this row.
        log_.ClearHistory();
        bar_.SelectChannel(c.channel);
        Say("hi");
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.message}) << c.channel;
        ASSERT_EQ(log_.History.size(), 1u) << c.channel;
        EXPECT_EQ(log_.History[0], c.echo);
        EXPECT_EQ(log_.LineInfos[0].Kind, c.kind) << c.channel;
    }
    // The log was switched to its first display mode with the history shown.
    EXPECT_EQ(log_.DisplayMode, 1);
}

TEST_F(ChatLineTest, RefusalsAndMutes) {
    // Whisper without a partner, or with one who is not online: told, kept, cleared.
    bar_.SelectChannel(1);
    Say("psst");
    bar_.TalkTargetId = 7;
    Say("psst");
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(log_.Notes.size(), 2u);
    EXPECT_EQ(log_.Notes[0].text, "未选定交谈对象");
    EXPECT_EQ(log_.Notes[1].text, "此人不在线上");
    EXPECT_TRUE(bar_.ChatEditor->Text.empty());

    // Sect chat without water.
    own_.values.water = 1;
    bar_.SelectChannel(3);
    Say("x");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log_.Notes.back().text, "饮水度不足");

    // Party chat outside a party: silent, the line stays.
    own_.values.partyId = 0;
    bar_.SelectChannel(5);
    Say("y");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(bar_.ChatEditor->Text, "y");

    // A full mute leaves only the customer-service channel.
    ChatAllowed() = 0;
    bar_.SelectChannel(0);
    Say("z");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(bar_.ChatEditor->Text, "z");
    bar_.SelectChannel(7);
    Say("help");
    // The water is still 1 and the party id still 0 at this point, so customer service depends
    // neither on them nor on the full mute.
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\xc7\x04help", 6)});

    // In a coma: told, nothing else.
    ChatAllowed() = 1;
    // Channel 7 is still selected and chat is allowed again, so the coma stops even the channel
    // that a full mute leaves open.
    own_.values.states[9] = 71;
    Say("w");
    EXPECT_EQ(log_.Notes.back().text, "昏迷中......");
    EXPECT_EQ(bar_.ChatEditor->Text, "w");
}

TEST_F(ChatLineTest, ItemLinksGoInTheLinkBlockAndStayInTheText) {
    bar_.SelectChannel(0);
    // The marker in the text is a zero byte and five data bytes. The link block carries the five
    // without the zero, hence substr(1) in the expected message.
    const ByteString marker("\x00\xbc\x02\x05\x00\x01", 6);
    // Say is not used here, because it would send before the link could be attached to the text.
    clock_.AdvanceMs(2001);
    bar_.ChatEditor->SetText("a" + marker);
    bar_.ChatEditor->LinkCount = 1;
    bar_.ChatEditor->Links[0].Data = {0xbc, 0x02, 0x05, 0x00, 0x01};
    bar_.SendChat();
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x02\x01\x01", 3) + marker.substr(1) + "a" + marker});
}

TEST_F(ChatLineTest, ForbiddenWordsGoOnlyWhereTheyStartACharacter) {
    // Just the word itself is taken out; the spaces and marks around it stay.
    EXPECT_EQ(Tqo_ControlForm::RemoveDirtyWords("you fool!", "you fool!"), "you !");
    EXPECT_EQ(Tqo_ControlForm::RemoveDirtyWords("you fool!", ""), "you fool!");  // empty key
    // A word whose bytes appear across two characters is not a match: no half
    // characters are left behind.
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    // The word A1 B0 occurs in B0 A1 B0 A1 at offset 1, which is the second half of one character
    // and the first half of the next. Characters start at offsets 0 and 2, so nothing is removed.
    DirtyWord()->AddWord("\xA1\xB0");
    const ByteString twoChars = "\xB0\xA1\xB0\xA1";
    EXPECT_EQ(Tqo_ControlForm::RemoveDirtyWords(twoChars, twoChars), twoChars);
    // The single byte a puts A1 B0 at the start of a character, so here it is removed. The literal
    // is split before b because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(Tqo_ControlForm::RemoveDirtyWords("a\xA1\xB0" "b", "a\xA1\xB0" "b"), "ab");
}

TEST_F(ChatLineTest, ChannelButtonStepsButNeverReachesSevenOrEight) {
    std::vector<int32_t> seen;
    for (int i = 0; i < 9; ++i) {
        bar_.ChannelButton->MouseDown(0, 0, 0);
        seen.push_back(bar_.ChannelButton->Channel);
    }
    // The button starts at channel 0, and after 6 a click goes back to 0. Nine clicks therefore
    // end on channel 2, whose caption is checked next.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0, 1, 2}));
    EXPECT_EQ(bar_.ChannelButton->Caption, "轻声细语");
    bar_.SelectChannel(7);
    EXPECT_EQ(bar_.ChannelButton->Caption, "客服中心");
    // SetChannelButton turns 8 into channel 0, while SelectChannel with 8 does lead to a message
    // on that channel, as the channel table above shows.
    bar_.SetChannelButton(8);
    EXPECT_EQ(bar_.ChannelButton->Channel, 0);
}

TEST_F(ChatLineTest, MuteMessagesSetAndLiftTheFlags) {
    RegisterChatHandlers(context_.Messages());
    // The one-byte payload chooses the action: 3 mutes public chat alone, 1 mutes chat as a whole,
    // and 2 lifts both. Each of the three messages also leaves a note. The lifting comes last, so
    // it has cleared flags to set again.
    context_.Messages().Dispatch(context_, 140, ByteString("\x03", 1));
    EXPECT_EQ(PublicChatAllowed(), 0);
    EXPECT_EQ(ChatAllowed(), 1);
    context_.Messages().Dispatch(context_, 140, ByteString("\x01", 1));
    EXPECT_EQ(ChatAllowed(), 0);
    context_.Messages().Dispatch(context_, 140, ByteString("\x02", 1));
    EXPECT_EQ(ChatAllowed(), 1);
    EXPECT_EQ(PublicChatAllowed(), 1);
    ASSERT_EQ(log_.Notes.size(), 3u);
    EXPECT_EQ(log_.Notes[0].text, "您已经被禁言了");
    EXPECT_EQ(log_.Notes[2].text, "您已经被解言了");
}

TEST_F(ChatLineTest, CrossServerRoomChannelsGoOnTheNormalQueueWithoutLinks) {
    comm_.CrossServerLink = 1;
    bar_.TalkTargetId = 42;
    // In the room the same channel numbers mean other things: 1 is the table and 3 is the whisper.
    // Messages start with 31 2e and a room byte, or with 31 2f and the partner's id, and the text
    // follows directly, with no link count.
    struct Case {
        int channel;
        ByteString message, echo;
        uint8_t kind;
    } cases[] = {
        {0, ByteString("\x31\x2e\x01hi", 5), "<全>Me: hi", 1},
        {1, ByteString("\x31\x2e\x02hi", 5), "<桌>Me: hi", 7},
        {2, ByteString("\x31\x2e\x03hi", 5), "<队>Me: hi", 5},
        {3, ByteString("\x31\x2f\x2a\x00\x00\x00hi", 8), "<密>Me->Pal: hi", 3},
    };
    for (const Case& c : cases) {
        log_.ClearHistory();
        bar_.SelectChannel(c.channel);
        Say("hi");
        // This is checked before Sent(), which merges the two queues and empties them.
        EXPECT_TRUE(comm_.PriorityQueue.empty()) << c.channel;
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.message}) << c.channel;
        ASSERT_EQ(log_.History.size(), 1u);
        EXPECT_EQ(log_.History[0], c.echo);
        EXPECT_EQ(log_.LineInfos[0].Kind, c.kind);
    }
    // Channels without a row in the room still go into the history.
    bar_.SelectChannel(6);
    Say("nothing");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(bar_.ChatEditor->Text.empty());
}

TEST_F(ChatLineTest, MaskedModeHidesTheNameAndChargesWaterOnTheWorldChannel) {
    comm_.EventModeFlag = 1;
    comm_.CrossServerLink = 1;  // the masked mode wins over the room
    own_.values.battleExperience = 101;
    own_.values.water = 6;
    bar_.SelectChannel(2);
    Say("psst");
    ASSERT_EQ(log_.History.size(), 1u);
    EXPECT_EQ(log_.History[0], "<轻>蒙面人: psst");
    bar_.SelectChannel(0);
    Say("one");
    // The world line costs 5 water, so 6 becomes 1. That is too little for the next line.
    EXPECT_EQ(own_.values.water, 1);
    Say("two");  // below 5 water: refused, the line goes into the history
    EXPECT_EQ(log_.Notes.back().text, "饮水度不足");
    EXPECT_TRUE(bar_.ChatEditor->Text.empty());
    // Throws away the messages queued so far, so that the next check sees the party line alone.
    Sent();
    // The party row has no condition; customer service has no row.
    own_.values.partyId = 0;
    bar_.SelectChannel(5);
    Say("party");
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x02\x06\x00party", 8)});
    bar_.SelectChannel(7);
    Say("help");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatLineTest, FriendsChannelAndPrisonMaps) {
    bar_.SelectChannel(6);
    Say("hey");
    EXPECT_EQ(log_.Notes.back().text, "请在好友名单设定交谈的朋友");
    EXPECT_TRUE(Sent().empty());
    // Names and tags are matched by position, and a “ in the tag marks the friend for this
    // channel. Pal is marked and online, Gone is marked but offline, and Plain is not marked, so
    // the message has a count of 1 and the id 42.
    settings_.FriendNames = {"Pal", "Gone", "Plain"};
    settings_.FriendTags = {"“", "“", ""};
    Say("hey");
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x04\xff\x01\x2a\x00\x00\x00\x00hey", 11)});
    EXPECT_EQ(log_.History.back(), "<友>Me: hey");
    // The log is not cleared in this test, so the newest line is found through LineCount instead
    // of index 0.
    EXPECT_EQ(log_.LineInfos[static_cast<std::size_t>(log_.LineCount - 1)].Kind, 13);
    // Marked friends all offline: the echo, no message.
    settings_.FriendNames = {"Gone"};
    settings_.FriendTags = {"“"};
    Say("hey");
    EXPECT_TRUE(Sent().empty());

    own_.mapId = 2446;
    // Sect, group, party and water values are all still sufficient, so the map alone makes these
    // four channels refuse. The refused line stays in the editor.
    for (int channel : {0, 3, 4, 5}) {
        bar_.SelectChannel(channel);
        Say("out");
        EXPECT_TRUE(Sent().empty()) << channel;
        EXPECT_EQ(bar_.ChatEditor->Text, "out");
    }
    EXPECT_EQ(log_.Notes.back().text, "被关在监狱内的玩家，仅能使用\"传音入密\",\"轻声细语\"和\"好友交谈\"频道");
    for (int channel : {2, 7, 8}) {
        bar_.SelectChannel(channel);
        Say("out");
        EXPECT_EQ(Sent().size(), 1u) << channel;
    }
}

TEST_F(ChatLineTest, MailBirdLandsStepByStepAndAsksForTheMailOnce) {
    Tqo_BirdButton& bird = *bar_.Bird;
    // The animation advances inside Paint, one frame for each step of 121 ms, so moving the clock
    // without painting would change nothing.
    const auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock_.AdvanceMs(121);
            bird.Paint();
        }
    };
    bird.SetNewMail(true);
    EXPECT_EQ(bird.BirdState, 1);
    step(5);
    EXPECT_EQ(bird.Frame, 5);
    step(20);
    EXPECT_EQ(bird.Frame, 12);  // landed, and stays
    // A busy mail window makes the bird loop frames 6..9 and blocks clicks.
    bird.MailBusy = 1;
    // Busy mail takes the bird from its resting frame 12 to 6. The four steps after that pass 7, 8
    // and 9 and come back to 6.
    step(1);
    EXPECT_EQ(bird.Frame, 6);
    step(4);
    EXPECT_EQ(bird.Frame, 6);
    bird.MouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    bird.MailBusy = 0;
    bird.MouseDown(0, 0, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString(1, '\x38')});
    // A muted player is told and nothing is sent.
    PublicChatAllowed() = 0;
    bird.MouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log_.Notes.back().text, "您已经被禁言了");
    // The toggle switches between the two animations, each from frame 0.
    bar_.ToggleMailBird();
    EXPECT_EQ(bird.BirdState, 2);
    EXPECT_EQ(bird.Frame, 0);
    // Ten steps leave this animation at frame 7, whereas the landing one would already be at frame
    // 10.
    step(10);
    EXPECT_EQ(bird.Frame, 7);
    bar_.ToggleMailBird();
    EXPECT_EQ(bird.BirdState, 1);
}

TEST_F(ChatLineTest, HidingTheRowsHidesTheirButtonsAndSlots) {
    bar_.SetVisible(true);
    bar_.ApplyRowLayout();
    EXPECT_TRUE(bar_.PageButtons[0]->Visible);
    EXPECT_TRUE(bar_.ItemSlots[7]->Visible);
    // Item slots are 42 pixels apart starting at x 190, so the eighth one is at 190 + 294 = 484.
    EXPECT_EQ(bar_.ItemSlots[7]->Left, 190 + 42 * 7);
    bar_.ToggleShortcutRows();
    EXPECT_EQ(bar_.RowsToggle->Top, -53);
    for (Tqo_Button* b : bar_.PageButtons) EXPECT_FALSE(b->Visible);
    for (Tqo_Button* b : bar_.CommandSlots) EXPECT_FALSE(b->Visible);
    bar_.ToggleShortcutRows();
    EXPECT_TRUE(bar_.CommandSlots[0]->Visible);
}

}  // namespace
}  // namespace qc::test

