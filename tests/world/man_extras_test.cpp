// The displays drawn with a character: the teleport show's timeline and request, its end
// when a picture archive is missing, the effect show's fifty steps, the flash effect
// places, the blinking shape sprite, the title lists and the glow and aura clocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/fake_windows.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/menu_handler.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"

namespace qc::test {
namespace {

// A one-colour 8-bit picture (colour 0x0842 on index 1, index 0 the colour key).
std::string SolidPicture(int32_t w, int32_t h) {
    // Each pixel has index 1 and none the colour key, so a drawn picture is a full block and a
    // single pixel read tells whether it covers that place.
    return RlePictureEntry(w, h, {0x0000, 0x0842}, PackRleRows(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 1)),
                           0, 0);
}

constexpr int32_t kOwnId = 7, kOtherId = 8;

// Sets up two characters, the managers and a message queue of its own on a hand-driven clock. The
// archives are looked for in an empty temporary directory, so a test sees only the pictures it
// writes.
class ManExtrasTest : public ::testing::Test {
protected:
    ManExtrasTest() {
        SetDataRoots(dir.path(), dir.path());
        At(start);
        ManManager() = &men;
        PlayerManager() = &players;
        MenuHandler() = &menu;
        MsgSender() = &sender;
        men.AddMan(kOwnId);
        men.AddMan(kOtherId);
        men.OwnAvatarId = kOwnId;
        own().PlaceAt(1000, 800, 0);
        other().PlaceAt(1100, 800, 0);
    }
    ~ManExtrasTest() override { ClearTickNow(); }

    // Time stands still between calls, so a test can land exactly on a limit or one millisecond
    // short of it.
    void At(uint32_t tick) {
        now = tick;
        SetTickNow(now);
    }
    void WriteArchive(const std::string& name, const std::vector<ArchiveEntry>& entries) {
        std::filesystem::create_directories(dir.path() / "pic");
        // The qualified name is needed because the member function hides the free one. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(qc::test::WriteArchive(dir.path() / "pic" / name, entries));
    }
    // The missing-archive test writes its files one by one instead of using this, as it needs one
    // or both of the show's archives absent.
    void WriteShowArchives() {
        WriteArchive("KongFu3.mrg", {{"179", SolidPicture(150, 150)}, {"217", SolidPicture(20, 20)}, {"218", SolidPicture(20, 20)}});
        WriteArchive("KongFu.mrg", {{"002", SolidPicture(150, 150)}, {"117", SolidPicture(20, 20)}});
        WriteArchive("KongFu4.mrg", {{"242", SolidPicture(180, 180)}});
    }
    // Copies the queue without emptying it, so repeated calls show everything queued since the
    // last clear.
    std::vector<ByteString> Sent() const { return {link.NormalQueue.begin(), link.NormalQueue.end()}; }
    Tqo_Man& own() { return *men.Find(kOwnId); }
    Tqo_Man& other() { return *men.Find(kOtherId); }

    ClientContext context;
    ScopedContext scope{context};
    TempDir dir;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    uint32_t start = 500000, now = 0;
    Tqo_ManManager men;
    Tqo_PlayerManager players;
    Tqo_MenuHandler menu;
    // Must stand before the sender, which is built with its address.
    Tqo_Commute link;
    Tqo_MsgSender sender{&link};
    // The scopes are declared after the objects the globals point to. Members are destroyed in
    // reverse order, so the scopes go first, while those objects still exist.
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), nullptr};
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), nullptr};
    ScopedGlobal<Tqo_MenuHandler*> menuScope{MenuHandler(), nullptr};
    ScopedGlobal<Tqo_MsgSender*> senderScope{MsgSender(), nullptr};
};

TEST_F(ManExtrasTest, TeleportShowRisesVanishesAndAsksOnce) {
    WriteShowArchives();
    // The message's byte 2 is art 1 (sub-code 33 with 0 at 3,200 ms), byte 1 art 0
    // (sub-code 30 with the destination at 3,600 ms).
    struct Case {
        uint8_t messageByte;
        uint32_t requestAt;
        ByteString request;
    };
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    // 12 turns up in art 0's request as 0C 00, low byte first. Art 1's request carries a 0 in its
    // place.
    role.TeleportDestination = 12;
    for (const Case& c : {Case{2, 3200, ByteString("\x99\x21\x00", 3)}, Case{1, 3600, ByteString("\x99\x1E\x0C\x00", 4)}}) {
        SCOPED_TRACE(static_cast<int>(c.messageByte));
        // The link lives through both rounds, so the first round's request would otherwise be
        // counted in the second.
        link.NormalQueue.clear();
        At(start);
        // Input is blocked by hand here so that the end of the show can be seen to release it.
        menu.SetModal(true, nullptr);
        SetMartialArtShow(own(), true, TeleportKindOfMessage(c.messageByte));
        TManExtras& e = *own().Extras;
        ASSERT_EQ(own().Motion, 5);
        ASSERT_NE(own().ArtShowKind, 0);
        // Frames 0..14 once, then 3..14 again; the figure rises from 1,001 ms on.
        struct Step {
            uint32_t at;
            int frame1;
            int32_t lift;
        };
        // A frame lasts 65 ms: 910 / 65 is 14, the last frame, and 975 / 65 is 15, which goes back
        // to 3. From there twelve frames repeat, so 2,000 ms is count 30 and shows 3 + (30 - 15) %
        // 12 = 6. The lift is the distance drawn above the base; it is still 0 at 1,000 ms and
        // stays at 87 once reached.
        for (const Step& s : {Step{0, 0, 0}, Step{910, 14, 0}, Step{975, 3, 0}, Step{1000, 3, 0}, Step{1001, 3, 50},
                              Step{1690, 14, 77}, Step{1755, 3, 79}, Step{2000, 6, 87}, Step{2500, 14, 87}}) {
            At(start + s.at);
            UpdateMartialArtShow(own());
            EXPECT_EQ(e.ShowFrame1, s.frame1) << s.at;
            EXPECT_EQ(e.ShowBaseY - e.ShowDrawY, s.lift) << s.at;
        }
        // One millisecond early the queue must still be empty, which pins the request to its exact
        // time.
        At(start + c.requestAt - 1);
        UpdateMartialArtShow(own());
        EXPECT_TRUE(Sent().empty());
        // Three updates at or after the due time must leave a single message; TeleportRequested
        // stays set and holds back the repeats.
        for (uint32_t t : {c.requestAt, c.requestAt + 20, c.requestAt + 500}) {
            At(start + t);
            UpdateMartialArtShow(own());
        }
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.request});
        EXPECT_EQ(OwnShow().TeleportRequested, 1);
        // No arrival: the show ends by itself at 10 s, the figure back where it stood.
        At(start + 9999);
        UpdateMartialArtShow(own());
        EXPECT_NE(own().ArtShowKind, 0);
        At(start + 10000);
        UpdateMartialArtShow(own());
        EXPECT_EQ(own().ArtShowKind, 0);
        EXPECT_EQ(own().Motion, 0);
        EXPECT_EQ(own().GetY(), 800);
        EXPECT_FALSE(menu.ModalFlag);
        // The end of the show clears the flag, without which the next round could not send its own
        // request.
        EXPECT_EQ(OwnShow().TeleportRequested, 0);
    }
}

TEST_F(ManExtrasTest, AnotherCharactersShowNeitherAsksNorCancelsTheOwnRequest) {
    WriteShowArchives();
    SetMartialArtShow(own(), true, 0);
    At(start + 100);
    // Started 100 ms later but due after 3,200 ms, so at 3,400 this show is past its request time
    // while the own one still has 200 ms to go. Neither the queue nor the own request flag may
    // change.
    SetMartialArtShow(other(), true, 1);
    At(start + 3400);  // the other's show (art 1) finishes first
    UpdateMartialArtShow(other());
    UpdateMartialArtShow(own());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(OwnShow().TeleportRequested, 0);
    At(start + 3600);
    UpdateMartialArtShow(own());
    ASSERT_EQ(Sent().size(), 1u);
    // Sub-code 30 belongs to art 0, so the request comes from the own show and not from the
    // other's art 1.
    EXPECT_EQ(static_cast<uint8_t>(Sent()[0][1]), 30);
}

// The message box names the missing archive; the show ends at once.
TEST_F(ManExtrasTest, AMissingShowArchiveEndsTheShowAndReleasesInput) {
    struct BoxWindows final : FakeWindows {
        std::vector<ByteString> boxes;
        // Keeps the text and drops the follow-up function, so what the test checks has to happen
        // without the box being closed.
        void ShowBoxThen(const ByteString& text, std::function<void()>) override { boxes.push_back(text); }
    } windows;
    context.windows.Set(&windows);
    struct Case {
        const char* name;
        bool second;  // the first archive is there, the second not
        const char* box;
    };
    // The order matters: the first archive written in the second round stays on disk, so the round
    // with no archives must come first.
    for (const Case& c : {Case{"no archives", false, "No Kongfu3.mrg"}, Case{"no second archive", true, "No Kongfu4.mrg"}}) {
        SCOPED_TRACE(c.name);
        if (c.second) WriteArchive("KongFu3.mrg", {{"179", SolidPicture(150, 150)}});
        windows.boxes.clear();
        menu.SetModal(true, nullptr);
        SetMartialArtShow(own(), true, 0);
        // No update runs in between: the show has to be over by the time SetMartialArtShow
        // returns.
        EXPECT_EQ(own().ArtShowKind, 0);
        EXPECT_NE(own().Motion, 5);
        EXPECT_FALSE(menu.ModalFlag);
        // In the second round the first archive could be read, so this also covers letting go of a
        // picture when the next one is missing.
        EXPECT_EQ(own().Extras->ShowPicture1, nullptr);
        EXPECT_EQ(windows.boxes, std::vector<ByteString>{ByteString(c.box)});
    }
    // The stub is local to the test while the context belongs to the fixture and lives longer, so
    // the pointer is taken out.
    context.windows.Set(nullptr);
}

TEST_F(ManExtrasTest, TheArrivalEndsTheShowWhereItStarted) {
    WriteShowArchives();
    SetMartialArtShow(own(), true, 3);
    // Moves the character itself, so the 800 expected below can only come from the place
    // remembered at the start of the show.
    own().SetY(700);  // risen
    menu.SetModal(true, nullptr);
    EndShowOnMapEntry(own());
    EXPECT_EQ(own().ArtShowKind, 0);
    EXPECT_EQ(own().Motion, 0);
    EXPECT_EQ(own().GetY(), 800);
    EXPECT_EQ(own().Shown, 1);
    EXPECT_FALSE(menu.ModalFlag);
    // Switching off a show that has already ended must leave the standing motion alone.
    SetMartialArtShow(own(), false, 0);
    EXPECT_EQ(own().Motion, 0);
}

TEST_F(ManExtrasTest, EffectShowTakesFiftyStepsThenFreesItsPictures) {
    WriteShowArchives();
    StartEffectShow(own());
    TManExtras& e = *own().Extras;
    ASSERT_NE(e.EffectPictures[0], nullptr);
    Tqo_PlainPic screen;
    screen.SetSize(64, 64);
    for (int step = 1; step <= 50; ++step) {
        // Each draw comes 201 ms after the one before and makes one step, so the show needs fifty
        // draws. The small screen is enough because only the counters and pictures are checked,
        // not pixels.
        At(start + static_cast<uint32_t>(step) * 201);
        DrawEffectShow(own(), 0, 0, screen);
        if (step == 26) {
            EXPECT_EQ(e.EffectStepC, 1);
        }
        // Still on after 49 steps: together with the checks after the loop this fixes the end on
        // exactly the fiftieth.
        if (step == 49) {
            EXPECT_EQ(e.EffectShowOn, 1);
        }
    }
    EXPECT_EQ(e.EffectShowOn, 0);
    EXPECT_EQ(e.EffectStepA + e.EffectStepB + e.EffectStepC, 0);
    EXPECT_EQ(e.EffectPictures[2], nullptr);
}

TEST_F(ManExtrasTest, FlashPlaceOneHidesTheOthersAndPlaysOnce) {
    std::vector<ArchiveEntry> flashes;
    for (int n = 1; n <= 7; ++n) flashes.emplace_back("Flash0" + std::to_string(n), SolidPicture(320, 320));
    WriteArchive("LixFlash01.mrg", flashes);
    Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    // Camera at (600, 500): the character stands at screen (400, 300); place 2 is drawn 18
    // pixels higher than place 1, so its top rows show only place 2.
    const int32_t place2Only = 300 - 160 - 54 - 18 + 13 + 2;
    SetFlashPlace(own(), 2, true);
    DrawFlashPlaces(own(), 600, 500, false, screen);
    EXPECT_EQ(screen.PixelAt(400, place2Only), 0x0842);
    // Sizing the screen again blanks it; place 2's pixels from the first draw would otherwise
    // still be there at the row checked.
    screen.SetSize(800, 600);
    SetFlashPlace(own(), 1, true);
    DrawFlashPlaces(own(), 600, 500, false, screen);
    EXPECT_EQ(screen.PixelAt(400, place2Only), 0);
    EXPECT_EQ(screen.PixelAt(400, place2Only + 18), 0x0842);
    // Place 2 is only kept from being drawn while place 1 runs; it stays switched on.
    EXPECT_TRUE(AnyFlashPlace2To6(own()));
    // Place 1 has 24 frames at 100 ms: it goes off after its last one; place 2 loops.
    for (int k = 1; k <= 24; ++k) {
        // 101 ms is just over the frame time, so each pass moves on by one frame and the 24th goes
        // past the last frame of place 1.
        At(start + static_cast<uint32_t>(k) * 101);
        AdvanceFlashPictures(own());
    }
    // The array counts from 0, so place 1 is entry 0 and place 2 entry 1.
    EXPECT_EQ(own().Extras->FlashPlaces[0].Active, 0);
    EXPECT_EQ(own().Extras->FlashPlaces[1].Active, 1);
}

// The head icon of its kind, 13 left of and 145 above the foot point; every icon shows
// the frame of one clock that steps 0, 1, 2, 3, 0 each 200 ms.
TEST_F(ManExtrasTest, TheHeadIconShowsItsKindInTheFrameOfTheIconClock) {
    const std::vector<uint16_t> colours{0x0000, 0x0842, 0x1084, 0x18C6, 0x2108};
    std::vector<uint8_t> strip(128 * 32);
    // Columns 0 to 31 get index 1, 32 to 63 index 2 and so on, so each of the four frames has its
    // own colour and one pixel tells which is drawn.
    for (size_t i = 0; i < strip.size(); ++i) strip[i] = static_cast<uint8_t>(1 + (i % 128) / 32);
    WriteArchive("EP15.mrg", {{"God_bmp5", RlePictureEntry(128, 32, colours, PackRleRows(128, 32, strip), 0, 0)}});
    Tqo_PlainPic screen;
    // The cases run in order on one clock, which moves at most one frame per draw. At 600 ms it
    // shows the third frame and not the fourth, because the last step was at 200 and the gap
    // counts once. Kind 4 has no picture in the archive, and kind 0 draws nothing.
    struct Case {
        uint8_t kind;
        uint32_t after;   // ms since the first draw
        uint16_t colour;  // at the icon's top left + (3, 5); 0 nothing drawn
    } cases[] = {{5, 0, 0x0842}, {5, 199, 0x0842}, {5, 200, 0x1084}, {5, 600, 0x18C6}, {5, 800, 0x2108},
                 {5, 1000, 0x0842}, {4, 1200, 0}, {0, 1200, 0}};
    for (const Case& c : cases) {
        At(start + c.after);
        screen.SetSize(800, 600);
        own().Extras->HeadIconKind = c.kind;
        DrawHeadIcon(own(), 600, 500, screen);
        EXPECT_EQ(screen.PixelAt(400 - 13 + 3, 300 - 145 + 5), c.colour) << int(c.kind) << " at " << c.after;
    }
}

TEST_F(ManExtrasTest, ShapeSpritesBlinkAndTitleListsAnswerTheFirstPlace) {
    struct Case {
        uint32_t at;
        uint16_t shown;
    };
    // 41109 shows 41110 for one frame each time 201 ms have passed.
    for (const Case& c : {Case{0, 41110}, Case{1, 41109}, Case{200, 41109}, Case{201, 41110}, Case{202, 41109}}) {
        // Each call depends on those before. The first one shows 41110 at once, and the wait runs
        // from then: 200 ms is too short, 201 is enough, and the next call goes back to 41109.
        At(start + c.at);
        EXPECT_EQ(ShapeSpriteThisFrame(own(), 41109), c.shown) << c.at;
    }
    EXPECT_EQ(ShapeSpriteThisFrame(own(), 41108), 41108);
    EXPECT_TRUE(ShapeIsNpcSprite(10001));
    EXPECT_FALSE(ShapeIsNpcSprite(10000));
    // The own id is in the list twice, at places 2 and 4. The answer is the first, counted from 1,
    // which leaves 0 free to mean that an id is not listed.
    players.TitleIdsC = {3, kOwnId, 9, kOwnId};
    EXPECT_EQ(TitledPlayerCIndex(kOwnId), 2);
    EXPECT_EQ(TitledPlayerCIndex(4), 0);
    EXPECT_EQ(TitleFigureSprite(1, 100), 10774);
    EXPECT_EQ(TitleFigureSprite(3, 99), 10773);
    EXPECT_EQ(TitleFigureSprite(5, 99), 0);
    uint16_t sprite = 0;
    int32_t dx = 0, dy = 0;
    // The sprite and offsets come back through the reference arguments; the return value tells
    // whether there is a companion at all, as for 7 below there is none.
    ASSERT_TRUE(SideCompanionSprite(2, 7, sprite, dx, dy));
    EXPECT_EQ(sprite, 10789);
    EXPECT_EQ(dx, -65);
    EXPECT_FALSE(SideCompanionSprite(7, 0, sprite, dx, dy));
}

TEST_F(ManExtrasTest, GlowAndAuraClocksRunOnlyWithTheirGearAndKind) {
    TManExtras& e = *own().Extras;
    At(start);
    // The character wears nothing that glows and has no player entry yet, so the clocks must stand
    // still.
    UpdateGlow(own());
    EXPECT_EQ(e.GlowFrameA, 0);  // no glowing gear, no aura
    own().WornItems[1].ItemId = 12020;
    players.AddPlayer(kOwnId);
    // The mark is kept on the player entry and not on the character, so the entry has to be added
    // first.
    players.Find(kOwnId)->EventMark = 7;  // aura kind 7 wraps after 13
    for (int k = 1; k <= 14; ++k) {
        // 81 ms is one more than the wait, so each of the 14 passes makes exactly one step.
        At(start + static_cast<uint32_t>(k) * 81);
        UpdateGlow(own());
    }
    // Fourteen steps end differently by clock: the first wraps after 11 frames and stands at 3,
    // aura 7 counts 0 to 13 and is back at 0, while the second glow clock and aura 8 have not
    // wrapped.
    EXPECT_EQ(e.GlowFrameA, 14 % 11);
    EXPECT_EQ(e.GlowFrameB, 14);
    EXPECT_EQ(e.AuraFrames[7], 0);
    EXPECT_EQ(e.AuraFrames[8], 14);
    At(start + 14 * 81 + 80);  // not more than 80 ms: no step
    UpdateGlow(own());
    EXPECT_EQ(e.GlowFrameB, 14);
}

TEST_F(ManExtrasTest, ComputerRacersRunOffOncePerFrameHoweverManyAreDrawn) {
    // The race state is shared by the whole process and not rebuilt by the fixture, so values set
    // here outlast the test.
    OwnRaceState& r = OwnRace();
    r.RaceRunOff = 0;  // the run-off plays once a run: another test's is cleared
    EnterRaceMapOrNot(OwnRaceState::kRaceMap);
    EXPECT_EQ(r.OnRaceMap, 1);
    EXPECT_EQ(r.RaceCheckpoint, 1);
    r.RaceStarted = 1;
    Tqo_PlainPic screen;
    screen.SetSize(64, 64);
    std::vector<int> runOff;
    for (int frame = 0; frame < 14; ++frame) {
        // Drawing five times must not move the racers. If each draw counted, the first entry would
        // be more than the 20 of a single step.
        for (int drawn = 0; drawn < 5; ++drawn) DrawComputerRacers(0, 0, screen);
        StepComputerRacers();
        runOff.push_back(r.RaceRunOff);
    }
    EXPECT_EQ(runOff[0], 20);
    // Twelve steps of 20 make 240, where the run-off stops; the two further frames leave it there.
    EXPECT_EQ(runOff[11], 240);
    EXPECT_EQ(runOff[13], 240);
    // Entering a map other than the race map takes back both the map flag and the started flag.
    EnterRaceMapOrNot(1000);
    EXPECT_EQ(r.OnRaceMap, 0);
    EXPECT_EQ(r.RaceStarted, 0);
}

}  // namespace
}  // namespace qc::test
