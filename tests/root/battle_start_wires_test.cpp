// The battle start (209) and the martial-art slot (110) through the real composition
// root: what the war-scene test of the battle reads afterwards, the cursor and the couple
// action the battle start ends, the command bar's art lists after a slot change in a
// running battle, and the battle's music and the map's music given back at its end.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "base/game_tick.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/sound/sound_player.h"
#include "features/skills/zil_movingpic.h"
#include "platform/sound.h"
#include "support/archive_writer.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/log_lines.h"
#include "support/sent_capture.h"
#include "support/wave_writer.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_controlform.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnId = 9;

// 24 bytes: kind, A, F, B7, B8, T, B10, B11, Q, R, W, X.
ByteString BattleStart(uint8_t t, int32_t q) {
    return U16(7) + I32(1000) + B({0, 0, 0, t, 0, 0}) + I32(q) + I32(0) + U16(0) + U16(0);
}

class BattleStartRootWires : public ::testing::Test {
protected:
    BattleStartRootWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        role_.CharacterId = kOwnId;
        men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        client_.Context().Battle().CreateBattle();
    }
    ~BattleStartRootWires() override {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().FreeBattle();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The personal requests (163) sent since the last call, by sub-code.
    std::vector<int> PersonalRequests() {
        std::vector<int> out;
        for (const ByteString& m : sent_.Drain())
            if (m.size() >= 2 && static_cast<uint8_t>(m[0]) == 163) out.push_back(static_cast<uint8_t>(m[1]));
        return out;
    }

    TestClient client_;
    SentCapture sent_;
    UiCoreScope ui_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
};

// The war-scene flag the battle reads is set by the battle's type and value, unless the
// kept flag (which the sect charge sets with it) holds it as it was.
TEST_F(BattleStartRootWires, TheBattleStartSetsTheWarSceneFlagThatTheBattleReads) {
    struct Case {
        uint8_t t;
        int32_t q;
        std::array<uint8_t, 2> before;
        uint8_t after;
    };
    const Case cases[] = {
        {3, 5609, {0, 0}, 1}, {3, 5708, {0, 0}, 1}, {3, 5608, {1, 0}, 0}, {3, 5709, {1, 0}, 0},
        {5, 0, {0, 0}, 1},    {15, 7, {0, 0}, 1},   {4, 5650, {1, 0}, 0}, {5, 0, {0, 1}, 0},
        {4, 0, {1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.t) << " " << c.q << " kept " << int(c.before[1]));
        role_.WarSceneFlags = c.before;
        Send(209, BattleStart(c.t, c.q));
        EXPECT_EQ(role_.WarSceneFlags[0], c.after);
        EXPECT_EQ(role_.WarSceneFlags[1], c.before[1]);
        // The battle's own war-scene test reads it (fight kind 11 is never one).
        ASSERT_NE(Jq()->Fight(), nullptr);
        Jq()->Fight()->FightKind = 4;
        EXPECT_EQ(EventRuleSlot().Get().IsInWarScene(), c.after == 1);
        Jq()->LeaveFightMode();
    }
}

// A sea battle (type 8) shows cursor 11; a couple action shown by the cursor (the love
// pick, 61) ends when any battle starts, and the server hears of it (163/11).
TEST_F(BattleStartRootWires, TheBattleStartShowsTheSeaCursorAndEndsACoupleAction) {
    ASSERT_NE(GameCursor(), nullptr);
    GameCursor()->SetCursor(0);
    Send(209, BattleStart(8, 0));
    EXPECT_EQ(GameCursor()->CursorNumber, 11);
    Jq()->LeaveFightMode();

    GameCursor()->SetCursor(61);
    men_.OwnAvatar()->FlightCouple = 1;
    sent_.Clear();
    Send(209, BattleStart(4, 0));
    EXPECT_EQ(PersonalRequests(), std::vector<int>{11});
    EXPECT_EQ(men_.OwnAvatar()->FlightCouple, 0);
    EXPECT_NE(GameCursor()->CursorNumber, 61);
    Jq()->LeaveFightMode();

    // The summon ring's question (101) is no couple action: it stays.
    GameCursor()->SetCursor(101);
    men_.OwnAvatar()->FlightCouple = 1;
    Send(209, BattleStart(4, 0));
    EXPECT_EQ(PersonalRequests(), std::vector<int>{});
    EXPECT_EQ(men_.OwnAvatar()->FlightCouple, 1);
    EXPECT_EQ(GameCursor()->CursorNumber, 101);
}

// The own avatar stops walking when the battle starts, unless it follows a party's
// leader (the leader walks it) or stands on one of the three maps that keep the walk.
TEST_F(BattleStartRootWires, TheBattleStartStopsTheOwnWalkUnlessAPartyLeaderLeadsIt) {
    struct Case {
        const char* what;
        int32_t leader;  // 0: no party
        bool stops;
    };
    const Case cases[] = {{"no party", 0, true}, {"the leader", kOwnId, true}, {"a follower", 77, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tqo_Man& own = *men_.OwnAvatar();
        own.Group.reset();
        if (c.leader != 0) {
            own.Group = std::make_shared<Tqo_Group>();
            own.Group->LeaderId = c.leader;
        }
        own.X = own.FromX = 100;
        own.Y = own.FromY = 100;
        own.TargetX = 300;
        own.TargetY = 100;
        Send(209, BattleStart(4, 0));
        EXPECT_EQ(own.TargetX, c.stops ? 100 : 300);
        Jq()->LeaveFightMode();
    }
    men_.OwnAvatar()->Group.reset();
}

// A manual read under the training cursor (47) is the item the command panel remembers:
// the battle start frees its bag entry held in use (17). Another cursor, or an entry not
// held, keeps its state.
TEST_F(BattleStartRootWires, TheBattleStartFreesTheManualReadUnderTheTrainingCursor) {
    ItemTableScope items(29700);
    items.Add(56001, 20, "manual");
    struct Case {
        int32_t cursor;
        uint8_t before;
        uint8_t after;
    };
    const Case cases[] = {{47, 17, 0}, {65, 17, 17}, {0, 17, 17}, {47, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cursor " << c.cursor << " state " << int(c.before));
        role_.ClearBags();
        ASSERT_TRUE(role_.AppendItem(56001, 3, 1));
        TRoleItem& entry = role_.Bag(3).Places[0];
        entry.State = c.before;
        CommandPanel().RememberItem(56001, 3, 1);
        GameCursor()->CancelAction();
        GameCursor()->SetCursor(c.cursor);
        Send(209, BattleStart(4, 0));
        EXPECT_EQ(entry.State & 0x7F, c.after);
        Jq()->LeaveFightMode();
    }
    CommandPanel().RememberItem(0, 0, 0);
}

// The kill battle (type 14, value 211200) starts with the bar's kill counter at 0 and its
// marked cells gone; other battles keep what the server's counter messages (169) set.
TEST_F(BattleStartRootWires, TheKillBattleStartsWithItsCounterAndMarkedCellsCleared) {
    struct GameWindows {
        GameWindows() { Context().Windows().CreateGameWindows(false); }
        ~GameWindows() {
            MenuHandler()->ProcessQueues();
            Context().Windows().FreeGameWindows();
        }
    } windows;
    ASSERT_NE(ControlForm(), nullptr);
    struct Case {
        uint8_t t;
        int32_t q;
        bool cleared;
    };
    const Case cases[] = {{14, 211200, true}, {14, 211400, false}, {3, 211200, false}, {14, 17133, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.t) << " " << c.q);
        Send(169, B({121, 9}));
        Send(169, B({125, 4, 5, 6, 7}));
        const EventCounters& bar = ControlForm()->Counters;
        ASSERT_EQ(bar.KilledNpcCount, 9);
        ASSERT_EQ(bar.SlotBlocks[0][1], (std::array<uint8_t, 3>{6, 7, 1}));
        Send(209, BattleStart(c.t, c.q));
        EXPECT_EQ(bar.KilledNpcCount, c.cleared ? 0 : 9);
        EXPECT_EQ(bar.SlotBlocks[0][0], (c.cleared ? std::array<uint8_t, 3>{} : std::array<uint8_t, 3>{4, 5, 1}));
        EXPECT_EQ(bar.SlotBlocks[0][1], (c.cleared ? std::array<uint8_t, 3>{} : std::array<uint8_t, 3>{6, 7, 1}));
        if (Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        ControlForm()->Counters = EventCounters{};
    }
}

// A battle start cut short (23 of its 24 bytes) is dropped whole: running the steps
// before the missing field would stop the work, dismiss the page boy and close windows for
// a battle that never starts.
TEST_F(BattleStartRootWires, ABattleStartCutShortChangesNothing) {
    role_.BookBoyMark = 1;
    GameCursor()->SetCursor(0);
    sent_.Clear();
    Send(209, BattleStart(8, 0).substr(0, 23));
    EXPECT_EQ(role_.BookBoyMark, 1);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_EQ(Jq()->Fight(), nullptr);
    role_.BookBoyMark = 0;
}

// A martial-art slot set while a battle runs rebuilds the command bar's art lists; outside
// a battle the slot changes alone.
TEST_F(BattleStartRootWires, ASlotChangeInARunningBattleRebuildsTheCommandArtLists) {
    Send(110, B(0) + U16(1001));
    EXPECT_EQ(role_.EquippedArts[0], 1001);

    Jq()->EnterFightMode();
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->ArtListsChanged = 0;
    Send(110, B(1) + U16(1002));
    EXPECT_EQ(role_.EquippedArts[1], 1002);
    EXPECT_EQ(f->ArtListsChanged, 1);
}

// The wars 645500, 645600 and 819100 of kind 14 show their place in the chat input from
// the first roster (220, also one that holds no entry) on; a second roster keeps the
// player's text saved, and moving back to a map (113) gives it back. Other wars and
// kinds leave the input alone.
TEST_F(BattleStartRootWires, ThePlaceWarsShowTheirPlaceInTheChatInputUntilTheBattleIsLeft) {
    struct GameWindows {
        GameWindows() { Context().Windows().CreateGameWindows(false); }
        ~GameWindows() {
            MenuHandler()->ProcessQueues();
            Context().Windows().FreeGameWindows();
        }
    } windows;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    ASSERT_NE(ControlForm(), nullptr);
    Tqo_Editor& input = *ControlForm()->ChatEditor;
    const ByteString roster = U16(1) + I32(kOwnId) + B({1, 5, 5, 4}) + I32(100) + U16(0) + B({0, 0}) + I32(0);
    struct Case {
        uint8_t t;
        int32_t q;
        bool empty;  // the first roster holds no entry
        const char* shown;
    };
    const Case cases[] = {
        {14, 645500, false, "烟雨楼"}, {14, 645600, true, "烟雨楼"}, {14, 819100, false, "烟雨楼"},
        {14, 430200, false, "hello"}, {4, 645500, false, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.t) << " " << c.q);
        input.SetText("hello");
        Send(209, BattleStart(c.t, c.q));
        ASSERT_NE(Jq()->Fight(), nullptr);
        Send(220, c.empty ? U16(0) : roster);
        EXPECT_EQ(input.Text, ByteString(c.shown));
        Send(220, roster);
        EXPECT_EQ(input.Text, ByteString(c.shown));
        Send(113, I32(kOwnId) + U16(1000) + U16(10) + U16(10) + B(4));
        EXPECT_EQ(Jq()->Fight(), nullptr);
        EXPECT_EQ(input.Text, ByteString("hello"));
    }
}

// Moving back to a map (113) ends the battle and clears the own character's two battle
// values, the encounter areas' draw state: the next encounter walk starts anew.
TEST_F(BattleStartRootWires, LeavingABattleStartsTheEncounterWalkAnew) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    Send(209, BattleStart(4, 0));
    ASSERT_NE(Jq()->Fight(), nullptr);
    role_.EncounterArmed = 1;
    role_.WalkDistance = 640.0f;
    Send(113, I32(kOwnId) + U16(1000) + U16(10) + U16(10) + B(4));
    EXPECT_EQ(Jq()->Fight(), nullptr);
    EXPECT_EQ(role_.EncounterArmed, 0);
    EXPECT_EQ(role_.WalkDistance, 0.0f);
}

// The battle keeps the track last started, which switching music off does not forget:
// music switched on again during the battle (the options then play the map's track of that
// moment) is given that track back when the battle ends; the map entered afterwards plays
// its own track only when its music kind differs from the one last stored. The kind of
// map 1000 follows the game tick's parity (odd BAK001, even SCENE2), so each step runs at
// a tick of its own.
TEST_F(BattleStartRootWires, MusicSwitchedOnDuringABattleIsGivenTheLastTrackBackAfterIt) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), dir.path().string() + "/");
    // Tracks of different lengths: the data size the stream is given names the track.
    constexpr uint32_t kBakMs = 200, kSceneMs = 300;
    const auto dataSize = [](uint32_t ms) { return int64_t{22050} * ms / 1000 * 2; };
    std::filesystem::create_directories(dir.path() / "Sound");
    ASSERT_TRUE(WriteArchive(dir.path() / "Sound" / "Sounds.mrg",
                             {{"BAK001", BuildToneWave(kBakMs)}, {"SCENE2", BuildToneWave(kSceneMs)}}));
    using K = platform::SoundEvent::Kind;
    constexpr uint32_t kOdd = 500001, kEven = 500002;
    struct Case {
        const char* what;
        uint32_t enter, musicOn, end;  // game ticks: map entries, music on in the battle, its end
        const char* after;             // the track playing once the map is entered again
        int stops, starts;             // of the stream, from the battle's end on
    };
    const Case cases[] = {
        {"the same kind throughout", kOdd, kOdd, kOdd, "BAK001", 0, 0},
        {"SCENE2 in the battle, BAK001 given back", kOdd, kEven, kEven, "BAK001", 1, 1},
        {"BAK001 given back, the map of kind 1 keeps it", kOdd, kEven, kOdd, "BAK001", 1, 1},
        {"BAK001 plays on, the map's kind 4 follows", kOdd, kOdd, kEven, "SCENE2", 1, 1},
        {"SCENE2 given back", kEven, kOdd, kOdd, "SCENE2", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::HeadlessSoundDevice device(true);
        TsoundForm player(TsoundForm::DefaultArchiveNames(), &device);
        ScopedGlobal<TsoundForm*> playerGlobal(SoundForm(), &player);
        ScopedGlobal<ByteString> current(CurrentMusicName(), ""), requested(RequestedMusicName(), "");
        Tqo_SceneCtrl scene;
        ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
        Tqo_GameSet settings;
        ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
        const ByteString before = (c.enter & 1) != 0 ? "BAK001" : "SCENE2";
        const auto enterMap = [this] { Send(113, I32(kOwnId) + U16(1000) + U16(10) + U16(10) + B(4)); };

        // The options switch music on and the map's track plays; music is switched off and
        // the map entered again.
        SetTickNow(c.enter);
        settings.SetMusic(true);
        enterMap();
        ASSERT_EQ(CurrentMusicName(), before);
        settings.SetMusic(false);
        enterMap();
        ASSERT_EQ(CurrentMusicName(), "");
        Send(209, BattleStart(4, 0));
        ASSERT_NE(Jq()->Fight(), nullptr);
        SetTickNow(c.musicOn);
        settings.SetMusic(true);
        ASSERT_EQ(CurrentMusicName(), (c.musicOn & 1) != 0 ? "BAK001" : "SCENE2");

        const int stops = device.Count(K::StreamStop), starts = device.Count(K::StreamPlay);
        LogLines log;
        SetTickNow(c.end);
        enterMap();
        EXPECT_EQ(Jq()->Fight(), nullptr);
        EXPECT_EQ(log.Count("map music after the battle: " + before), 1);
        EXPECT_EQ(CurrentMusicName(), c.after);
        EXPECT_EQ(device.Count(K::StreamStop) - stops, c.stops);
        EXPECT_EQ(device.Count(K::StreamPlay) - starts, c.starts);
        // The track named is the one the stream has, and it sounds.
        const platform::SoundEvent* source = nullptr;
        const platform::SoundEvent* playOrStop = nullptr;
        for (const platform::SoundEvent& e : device.Events()) {
            if (e.kind == K::StreamSource) source = &e;
            if (e.kind == K::StreamPlay || e.kind == K::StreamStop) playOrStop = &e;
        }
        ASSERT_NE(source, nullptr);
        ASSERT_NE(playOrStop, nullptr);
        EXPECT_EQ(source->bytes, dataSize(ByteString(c.after) == "BAK001" ? kBakMs : kSceneMs));
        EXPECT_EQ(playOrStop->kind, K::StreamPlay);
    }
}

// The battle music and the map's music given back, with tracks of different lengths: the
// data size the stream is given names the track.
class BattleMusicRootWires : public BattleStartRootWires {
protected:
    BattleMusicRootWires() {
        std::filesystem::create_directories(dir_.path() / "Sound");
        std::vector<ArchiveEntry> tracks;
        for (const auto& [name, ms] : kTracks) tracks.push_back({name, BuildToneWave(ms)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "Sound" / "Sounds.mrg", tracks));
        SetTickNow(500001);  // maps of no music kind of their own play BAK001 at odd ticks
    }
    static constexpr std::pair<const char*, uint32_t> kTracks[] = {
        {"Fight3", 100}, {"Fight", 150}, {"sea", 200}, {"SCENE1", 250}, {"BAK001", 300}};
    // The tracks the stream was given from event `from` on, in order.
    std::vector<std::string> TracksStarted(const platform::HeadlessSoundDevice& device, size_t from) const {
        std::vector<std::string> out;
        const auto& events = device.Events();
        for (size_t i = from; i < events.size(); ++i) {
            if (events[i].kind != platform::SoundEvent::Kind::StreamSource) continue;
            std::string name = "?";
            for (const auto& [n, ms] : kTracks)
                if (events[i].bytes == int64_t{22050} * ms / 1000 * 2) name = n;
            out.push_back(name);
        }
        return out;
    }
    // Whether the stream's last play or stop was a play.
    static bool Sounding(const platform::HeadlessSoundDevice& device) {
        bool on = false;
        for (const platform::SoundEvent& e : device.Events()) {
            if (e.kind == platform::SoundEvent::Kind::StreamPlay) on = true;
            if (e.kind == platform::SoundEvent::Kind::StreamStop) on = false;
        }
        return on;
    }
    void EnterMap(uint16_t map) { Send(113, I32(kOwnId) + U16(map) + U16(10) + U16(10) + B(4)); }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), dir_.path().string() + "/"};
    ScopedGlobal<ByteString> current_{CurrentMusicName(), ""};
    ScopedGlobal<ByteString> requested_{RequestedMusicName(), ""};
};

// The battle's kind chooses its track (Fight3 for the kinds of the list, Fight for every
// other, those above 39 too); its end gives back the track that played before it, or "sea"
// when the battle was fought from a map 9800 to 9899, whatever played there before. The
// map entered then plays its own track only when its music kind differs or a track of the
// player's choice is set.
TEST_F(BattleMusicRootWires, TheBattleKindChoosesItsTrackAndASeaMapGetsTheSeaBack) {
    struct Case {
        uint8_t kind;
        uint16_t before, after;  // the map the battle was fought from, the map entered at its end
        const char* chosen;      // the player's chosen track ("" for none)
        const char* battle;
        std::vector<std::string> afterwards;  // the tracks started from the battle's end on
        const char* last;
    };
    const Case cases[] = {
        {3, 1301, 1301, "", "Fight3", {"SCENE1"}, "SCENE1"},
        {29, 1301, 1301, "", "Fight3", {"SCENE1"}, "SCENE1"},
        {32, 1301, 1301, "", "Fight3", {"SCENE1"}, "SCENE1"},
        {15, 1301, 1301, "", "Fight3", {"SCENE1"}, "SCENE1"},
        {4, 1301, 1301, "", "Fight", {"SCENE1"}, "SCENE1"},
        {30, 1301, 1301, "", "Fight", {"SCENE1"}, "SCENE1"},
        {40, 1301, 1301, "", "Fight", {"SCENE1"}, "SCENE1"},
        {200, 1301, 1301, "", "Fight", {"SCENE1"}, "SCENE1"},
        {8, 9801, 9801, "", "Fight", {"sea"}, "sea"},
        {4, 9899, 1301, "", "Fight", {"sea", "SCENE1"}, "SCENE1"},
        {4, 9800, 9800, "SCENE1", "Fight", {"sea", "SCENE1"}, "SCENE1"},
        {4, 9799, 9799, "", "Fight", {"BAK001"}, "BAK001"},
        {4, 9900, 9900, "", "Fight", {"BAK001"}, "BAK001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " from map " << c.before);
        platform::HeadlessSoundDevice device(true);
        TsoundForm player(TsoundForm::DefaultArchiveNames(), &device);
        ScopedGlobal<TsoundForm*> playerGlobal(SoundForm(), &player);
        CurrentMusicName().clear();
        RequestedMusicName().clear();
        Tqo_SceneCtrl scene;
        ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
        Tqo_GameSet settings;
        ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
        settings.CustomMusicOn = c.chosen[0] != 0 ? 1 : 0;
        settings.CustomMusicName = c.chosen;

        EnterMap(c.before);
        settings.SetMusic(true);  // the map's track, or the chosen one
        Send(209, BattleStart(c.kind, 0));
        ASSERT_NE(Jq()->Fight(), nullptr);
        EXPECT_EQ(CurrentMusicName(), c.battle);
        const std::vector<std::string> started = TracksStarted(device, 0);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back(), c.battle);
        EXPECT_TRUE(Sounding(device));

        const size_t end = device.Events().size();
        EnterMap(c.after);
        EXPECT_EQ(Jq()->Fight(), nullptr);
        EXPECT_EQ(TracksStarted(device, end), c.afterwards);
        EXPECT_EQ(CurrentMusicName(), c.last);
        EXPECT_TRUE(Sounding(device));
    }
}

// A battle that began in silence (the chosen track has no name) ends in silence, and the
// battle's track is forgotten with it: the next battle of the same kind plays it afresh.
TEST_F(BattleMusicRootWires, ABattleBegunInSilenceEndsSoAndTheNextBattlePlaysItsTrackAgain) {
    platform::HeadlessSoundDevice device(true);
    TsoundForm player(TsoundForm::DefaultArchiveNames(), &device);
    ScopedGlobal<TsoundForm*> playerGlobal(SoundForm(), &player);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    settings.CustomMusicOn = 1;
    EnterMap(1301);
    settings.SetMusic(true);
    ASSERT_TRUE(TracksStarted(device, 0).empty());
    for (int battle = 1; battle <= 2; ++battle) {
        SCOPED_TRACE(::testing::Message() << "battle " << battle);
        const size_t start = device.Events().size();
        Send(209, BattleStart(4, 0));
        ASSERT_NE(Jq()->Fight(), nullptr);
        EXPECT_EQ(TracksStarted(device, start), std::vector<std::string>{"Fight"});
        EXPECT_TRUE(Sounding(device));
        LogLines log;
        EnterMap(1301);
        EXPECT_EQ(log.Count("map music after the battle: none"), 1);
        EXPECT_FALSE(Sounding(device));
        EXPECT_EQ(CurrentMusicName(), "");
    }
}

// The battle of kind 14 on map 645600 makes the drifting fog and sets the fog flag its
// frames read; leaving the battle (113) frees the fog, so the next such battle has fog
// again. Other battles make none.
TEST_F(BattleStartRootWires, TheFogBattleMakesItsFogAndLeavingFreesIt) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    struct Case {
        uint8_t t;
        int32_t q;
        bool fog;
    };
    const Case cases[] = {{14, 645600, true}, {14, 645600, true}, {14, 645500, false}, {4, 645600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.t) << " " << c.q);
        Send(209, BattleStart(c.t, c.q));
        ASSERT_NE(Jq()->Fight(), nullptr);
        EXPECT_EQ(MovingFog() != nullptr, c.fog);
        EXPECT_EQ(Jq()->Fight()->Frame.FogOn, c.fog ? 1 : 0);
        Send(113, I32(kOwnId) + U16(1000) + U16(10) + U16(10) + B(4));
        EXPECT_EQ(Jq()->Fight(), nullptr);
        EXPECT_EQ(MovingFog(), nullptr);
    }
}

}  // namespace
}  // namespace qc::test
