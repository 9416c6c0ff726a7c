// The pet shark as the running client reaches it: the client built through the real
// composition root, the shark record from the server (172/14), the window opened by the
// shark keeper's map service, every button and item picture pressed with the mouse
// through the menu handler one drawn frame at a time, the point window's plus, minus and
// OK buttons, and the training and catch games that the window starts, driven by the
// scene controller's per-tick step and its mouse hooks as the main loop drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/dirty_words.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/util/word_filter.h"
#include "games/sharks/lix_shark_game.h"
#include "games/sharks/lix_shark_menu.h"
#include "games/sharks/lix_shark_rooms.h"
#include "games/sharks/lix_train_shark.h"
#include "games/tables/lix_game_panels.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/lix_itemimage.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_messageform.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

struct PetSharkValues {
    uint8_t strength = 50, speed = 20, stamina = 40, burst = 30, satiety = 50, points = 3;
};

// The 74-byte pet shark record of 172/14: "Fin", shark id 9, blue.
ByteString PetSharkRecordBytes(const PetSharkValues& v) {
    ByteString r(74, '\0');
    r[0] = 3;
    r.replace(1, 3, "Fin");
    r[17] = 9;
    r[21] = static_cast<char>(v.strength), r[22] = static_cast<char>(v.speed), r[23] = static_cast<char>(v.stamina);
    r[24] = static_cast<char>(v.burst), r[25] = static_cast<char>(v.satiety), r[26] = 2;
    r[27] = 7, r[29] = static_cast<char>(v.points);
    return r;
}

class PetSharkWires : public ListChoiceFixture {
protected:
    PetSharkWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        const auto add = [&](std::initializer_list<const char*> keys, int32_t w, int32_t h) {
            for (const char* key : keys) pictures.push_back({key, OpaqueButtonFrames(w, h)});
        };
        add({"LixB011", "LixB012", "LixB013", "LixB014", "LixB015", "LixB016"}, 72, 28);
        add({"LixB017U", "LixB017D"}, 20, 18);
        add({"new005", "new006"}, 15, 15);
        add({"yes001", "yes002"}, 48, 20);
        add({"cls002"}, 16, 16);
        add({"amuse04", "amuse05", "amuse06"}, 48, 20);
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        for (uint16_t id = 54101; id <= 54106; ++id) items_.Add(id, 20);
        sent_.Drain();
    }
    ~PetSharkWires() override {
        if (scene_.RunningSmallGame() != nullptr) scene_.CancelSmallGame();
        // The context frees the two windows it adopted; the menu handler lets them go first.
        TLix_SharkRaceMenu* list = Lix_SharkRaceMenu();
        for (Tqo_Form* f : std::initializer_list<Tqo_Form*>{Lix_SharkMenu(), Lix_SharkPoint(), list,
                                                            list != nullptr ? list->RoomWindow : nullptr})
            if (f != nullptr && MenuHandler()->IsRegistered(f)) MenuHandler()->RemoveForm(f);
    }
    // The item pictures of the pet shark window, in creation order.
    static std::vector<TLix_ItemImage*> ItemPictures(const Tqo_GrBasic& form) {
        std::vector<TLix_ItemImage*> cells;
        for (Tqo_GrBasic* child : form.Children)
            if (auto* cell = dynamic_cast<TLix_ItemImage*>(child)) cells.push_back(cell);
        return cells;
    }
    // The shark keeper's service 147 (the window), as a map event runs it.
    TLix_SharkMenu* OpenedByTheKeeper() {
        Service(147);
        return Lix_SharkMenu();
    }
    void Service(int32_t number) {
        TRud_Effect open;
        open.Kind = 19;
        open.Param = number;
        RunNpcService(scene_, open, TTouchRecord{});
        Frame();
    }
    std::vector<ByteString> SharkRequests() {
        std::vector<ByteString> out;
        for (const ByteString& m : Sent())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 159) out.push_back(m);
        return out;
    }
    bool IsModal(const Tqo_Form* f) const { return MenuHandler()->ModalWindow == f; }
    // The main loop's steps of a running mini-game for `ms` milliseconds, 20 ms a tick.
    void GameTicks(int32_t ms) {
        for (int32_t t = 0; t < ms && scene_.RunningSmallGame() != nullptr; t += 20) {
            clock_.AdvanceMs(20);
            SetTickNow(ElapsedMs());
            scene_.UpdateSmallGame();
        }
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// Without a shark the keeper says so; with one the window opens modal with the record's
// values. A shark item picture uses the item (159/0x1C) and the server's result removes
// it; the points button opens the point window over it, whose plus and OK buttons send
// the new values (159/0x12) and give the modal state back; feeding, renaming and
// abandoning go through the common dialogs; abandoning closes the window.
TEST_F(PetSharkWires, TheKeepersWindowUsesItemsSpendsPointsFeedsRenamesAndAbandons) {
    EXPECT_EQ(OpenedByTheKeeper(), nullptr);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你没有鲨鱼了！"});
    Put(3, 0, 54103, 1, 1);
    Put(3, 1, 54101, 2, 1);
    Server(172, B(14) + PetSharkRecordBytes({}));
    TLix_SharkMenu* w = OpenedByTheKeeper();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    EXPECT_TRUE(IsModal(w));
    EXPECT_EQ(w->Values, (std::array<ByteString, 7>{"50", "20", "40", "30", "7", "50", "3"}));
    // 54101 comes first, then 54103.
    const std::vector<TLix_ItemImage*> cells = ItemPictures(*w);
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells[0]->Picture, 54101);
    EXPECT_EQ(cells[1]->Picture, 54103);

    Click(*cells[1]);
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x1C, 0x57, 0xD3, 1, 0, 1})});
    EXPECT_EQ(role_.Bag(3).Places[0].EntryState(), 23);
    // A press on an empty picture while the use waits sends nothing and keeps the
    // waiting item for the server's result, which removes it.
    Click(*cells[5]);
    EXPECT_TRUE(SharkRequests().empty());
    Server(172, B({38, 0}));
    EXPECT_EQ(role_.Bag(3).Places[0].Id(), 0);
    EXPECT_EQ(role_.Bag(3).Places[1].Id(), 54101);
    ASSERT_EQ(w->Items.size(), 1u);
    // A second result finds nothing selected: the item now first in the list stays.
    Server(172, B({38, 0}));
    EXPECT_EQ(role_.Bag(3).Places[1].Id(), 54101);
    EXPECT_EQ(w->Items.size(), 1u);

    // Points: two plus presses on speed, one minus on it, OK.
    Press(*w, "LixB014");
    TLix_SharkPoint* points = Lix_SharkPoint();
    ASSERT_NE(points, nullptr);
    Frame();
    EXPECT_TRUE(points->Visible);
    EXPECT_TRUE(IsModal(points));
    Press(*points, "new005", 1);
    Press(*points, "new005", 1);
    Press(*points, "new006", 1);
    EXPECT_EQ(points->New[1], 21);
    EXPECT_EQ(points->Pool, 2);
    Press(*points, "yes001");
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x12, 50, 21, 40, 30, 2})});
    Frame();
    EXPECT_FALSE(points->Visible);
    EXPECT_TRUE(IsModal(w));

    // Feeding asks first and plays the feeding animation once confirmed.
    Press(*w, "LixB012");
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("喂食一次需花费10000两。"));
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x0C})});
    EXPECT_TRUE(w->Feeding->Running);
    // While it plays the button asks nothing: an OK then answers no question.
    Press(*w, "LixB012");
    OKCancelForm()->Ok();
    Frame();
    EXPECT_TRUE(SharkRequests().empty());

    // Renaming: an empty name is refused with a note, another one is sent.
    const auto answer = [this](const ByteString& text) {
        ASSERT_TRUE(TextInputForm()->Visible);
        EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入新的名字"));
        TextInputForm()->TextEditor->SetText(text);
        TextInputForm()->Ok();
        Frame();
    };
    Press(*w, "LixB015");
    answer("");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"输入错误"});
    // A filtered word is refused with the message box, except on the servers of groups 3
    // and 4, which the filter skips.
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    DirtyWord()->AddWord("bad");
    Press(*w, "LixB015");
    answer("badfin");
    ASSERT_NE(MessageForm(), nullptr);
    ASSERT_TRUE(MessageForm()->Visible);
    EXPECT_EQ(MessageForm()->Text, ByteString("请输入正确名称"));
    EXPECT_TRUE(SharkRequests().empty());
    MessageForm()->Close();
    Frame();
    {
        ScopedGlobal<int32_t> groupThree{GameServerNumber(), 201};
        Press(*w, "LixB015");
        answer("badfin");
        EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x10}) + "badfin"});
    }
    DirtyWord().reset();
    Press(*w, "LixB015");
    answer("Jaws");
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x10}) + "Jaws"});

    Press(*w, "LixB016");
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要抛弃鲨鱼"));
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x11})});
    EXPECT_FALSE(w->Visible);
    EXPECT_FALSE(IsModal(w));
}

// The train button starts the training (159/0x09, kind 57) and hides the window; the
// scene's mouse hooks steer the shark and a right press makes it jump (a left press is
// the windows'); after 30 s the touches go out (159/0x0B) and 3 s later the host ends the
// game. The play button starts the catch game (159/0x0D, kind 58), whose catcher follows
// only the mouse's x; its score goes out after 60 s.
TEST_F(PetSharkWires, TheWindowsGamesRunOnTheScenesHooksAndReportTheirResults) {
    Server(172, B(14) + PetSharkRecordBytes({}));
    TLix_SharkMenu* w = OpenedByTheKeeper();
    ASSERT_NE(w, nullptr);
    Press(*w, "LixB011");
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x09})});
    EXPECT_EQ(scene_.SmallGameKind, 57);
    auto* training = dynamic_cast<TLix_TrainShark*>(scene_.RunningSmallGame());
    ASSERT_NE(training, nullptr);
    Frame();
    EXPECT_FALSE(w->Visible);
    EXPECT_FALSE(IsModal(w));

    scene_.SmallGameMouseMove(0, 400, 200);
    EXPECT_EQ(training->Shark->TargetX, 400);
    EXPECT_EQ(training->Shark->TargetY, 200);
    scene_.SmallGameMouseMove(0, 30, 200);  // outside the water
    EXPECT_EQ(training->Shark->TargetX, 400);
    scene_.SmallGameMouseDown(0, 0, 400, 200);
    EXPECT_EQ(training->Jumping, 0);
    scene_.SmallGameMouseDown(1, 0, 400, 200);
    EXPECT_EQ(training->Jumping, 1);
    // The shark sits still in the middle of the water, away from the bombs' lane.
    GameTicks(31000);
    ASSERT_EQ(training->Over, 1);
    std::vector<ByteString> requests = SharkRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), B({159, 0x0B, training->Touches}));
    EXPECT_EQ(static_cast<int>(requests.size()), training->Touches + 1);
    GameTicks(3100);
    EXPECT_EQ(scene_.RunningSmallGame(), nullptr);

    w = OpenedByTheKeeper();
    ASSERT_NE(w, nullptr);
    Press(*w, "LixB013");
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x0D})});
    EXPECT_EQ(scene_.SmallGameKind, 58);
    auto* catching = dynamic_cast<TLix_SharkGame*>(scene_.RunningSmallGame());
    ASSERT_NE(catching, nullptr);
    const int32_t catcherY = catching->Catcher->TargetY;
    scene_.SmallGameMouseMove(0, 500, 100);
    EXPECT_EQ(catching->Catcher->TargetX, 500);
    EXPECT_EQ(catching->Catcher->TargetY, catcherY);
    GameTicks(62000);
    ASSERT_EQ(catching->Over, 1) << catching->Countdown->Value;
    requests = SharkRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), B({159, 0x0F, catching->Score}));
    GameTicks(3100);
    EXPECT_EQ(scene_.RunningSmallGame(), nullptr);
}

// The race hall's service asks for the rooms (159/0x13) and shows the list; the server's
// list fills it; a press on a waiting room's row arms the join button, which blinks and
// sends the join (159/0x19); a press on a racing room's row says so and arms nothing; the
// leave button closes the list aloud (159/0x14), the server's close (172/24) silently.
TEST_F(PetSharkWires, TheRaceHallsListJoinsAndClosesWithTheMouse) {
    Server(172, B(14) + PetSharkRecordBytes({.satiety = 10}));
    Service(148);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"饱食度不足，无法参与比赛..."});
    EXPECT_TRUE(SharkRequests().empty());
    Server(172, B(14) + PetSharkRecordBytes({}));
    Service(148);
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x13})});
    TLix_SharkRaceMenu* list = Lix_SharkRaceMenu();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Visible);
    const auto room = [](uint16_t table, uint8_t status) {
        return U16(table) + B(status) + I32(77) + B({1, 3, 1}) + I32(100);
    };
    role_.Money = 100;
    Server(172, B(23) + U16(2) + room(1, 1) + room(2, 0));
    EXPECT_EQ(list->Lines[2][3].Text, ByteString("1/3"));
    const auto row = [&](int r) { ClickAt(list->Left + 100, list->Top + 100 + 20 * r + 10); };
    row(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"比赛尚在进行中，无法加入..."});
    EXPECT_EQ(list->Armed, 0);
    Press(*list, "amuse04");
    EXPECT_TRUE(SharkRequests().empty());
    row(2);
    EXPECT_EQ(list->SelectedRow, 2);
    EXPECT_EQ(list->Armed, 1);
    // The armed button blinks between its two pictures every 250 ms.
    std::set<int32_t> looks;
    for (int i = 0; i < 20; ++i) {
        Frame();
        looks.insert(list->JoinButton->Picture);
    }
    EXPECT_EQ(looks, (std::set<int32_t>{MenuPictureIndex("amuse04"), MenuPictureIndex("amuse05")}));
    Click(*list->JoinButton);
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x19, 2, 0})});
    EXPECT_EQ(list->Armed, 0);

    Press(*list, "amuse06");
    EXPECT_EQ(SharkRequests(), std::vector<ByteString>{B({159, 0x14})});
    EXPECT_FALSE(list->Visible);
    Service(148);
    SharkRequests();
    Server(172, B(24));
    EXPECT_FALSE(list->Visible);
    EXPECT_TRUE(SharkRequests().empty());
}

}  // namespace
}  // namespace qc::test
