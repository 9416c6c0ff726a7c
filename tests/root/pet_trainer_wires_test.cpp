// The pet trainer's map services as the running client reaches them: the client built
// through the real composition root with its user-interface core and game windows, the
// world built over a tile map whose map entry (8) loads a trainer's area with a condition,
// the own character's pets from the server's records (183). The frame touches the area
// and asks the server (107); the server's answer (125) names the effect to run, the
// scene's frame runs it, and the choice window it opens is pressed with the mouse through
// the menu handler, one drawn frame at a time as the main loop draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/zil_petskillform.h"
#include "platform/surface.h"
#include "scene/ground_fixture.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kTrainerOwn = 9;

// One pet record of 183/22: kind, name, growth, fatigue, mood and job skill as given; the
// six life skills' experience `lifeSkills` each.
ByteString PetRecord(uint16_t kind, int32_t growth, uint8_t fatigue, uint8_t mood, int32_t jobSkill,
                     int32_t lifeSkills) {
    ByteString r = B({0}) + U16(kind) + B({2}) + ByteString("Qb") + B({60}) + I32(growth) +
                   B({60, fatigue, 11, 12, 13, 14, mood, 0, 3}) + I32(0) + I32(jobSkill);
    for (int i = 0; i < 6; ++i) r += I32(lifeSkills);
    return r;
}

class PetTrainerWires : public GroundTest {
protected:
    PetTrainerWires() {
        AddMap("9001", TileMap(20, 15));
        WriteData();
        // Map 9001's objects: the trainer's area over the cell (2, 2), whose one event has a
        // condition (attribute 30 at least 0), so that touching it asks the server, which
        // answers with the effects to run: the job-skill service (79) or the life-skill
        // choice (80).
        ObjectSpec area{3, 2, 2, 1, 7, "trainer", 0, 0, 48, 48, 0, 0, 1, {0}};
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "NpcMrg3.mrg", {{"9001", PackEntry(BuildObjectMap("Map", {area}))}}));
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "EvtMrg3.mrg",
                                 {{"9001", PackEntry(BuildEventPackage({{"train", 1, {0}, {0}}},
                                                                      {TaggedCondition(1, {{30, 0}}, {})},
                                                                      {ParamEffect(19, 79), ParamEffect(19, 80)}))}}));
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(kTrainerOwn);
            ManManager()->OwnAvatarId = kTrainerOwn;
        }
        EXPECT_TRUE(RudDraw()->LoadGround("9001"));
        OwnRole()->CharacterId = kTrainerOwn;
        Own().SetMapId(9001);
        now_ = TickNow();
    }
    ~PetTrainerWires() override {
        if (Zil_SelSkillForm() != nullptr) Zil_SelSkillForm()->Close();
        MenuHandler()->ProcessQueues();
        client_.Context().Scene().FreeWorld();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }

    static Tqo_Man& Own() { return *ManManager()->OwnAvatar(); }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // One main-loop tick of the game stage: the scene's frame, then the windows' queues
    // worked off and every window drawn.
    void Frame() {
        SetTickNow(now_ += 20);
        client_.Context().Scene().Run();
        Tqo_MenuHandler& h = *MenuHandler();
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
    }
    // The messages sent since the last call, but for the event requests (107), which are
    // counted apart, and the window notices (36) that go with the server's answers.
    std::vector<ByteString> Sent() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain()) {
            const uint8_t code = static_cast<uint8_t>(m[0]);
            if (code == 107) ++asked_;
            else if (code != 36) out.push_back(m);
        }
        return out;
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> out = notes_.notes;
        notes_.notes.clear();
        return out;
    }
    // The server's map entry puts the own avatar on the trainer's area; the next frame
    // touches the area and asks the server.
    void Enter() {
        Server(8, U16(9001) + U16(120) + U16(120) + B(4));
        Server(49, ByteString());
        ASSERT_EQ(SceneCtrl()->CurrentMapId, 9001);
        sent_.Drain();  // the map's readiness
        Frame();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(asked_, 1);
    }
    // The own character now has the one pet of `record`, which follows it, and `money`.
    void Pet(const ByteString& record, int32_t money) {
        Server(183, B({22, 1}) + record);
        Server(183, B({14, 1}));
        ASSERT_NE(Own().Pet, nullptr);
        Server(183, B({39}) + I32(money) + I32(0));
        Notes();
    }
    // The server grants the event and names effect `effect` of the map's table; the next
    // frame runs it.
    void Answer(uint16_t effect) {
        Server(125, I32(0) + U16(effect));
        Frame();
    }
    // A press and release of the left button at (x, y), the mouse resting there one frame
    // before and one frame drawn after.
    void ClickAt(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        Frame();
    }

    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    // The scene controller and the world are the ones the world's building makes.
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    uint32_t now_ = 0;
    int asked_ = 0;
};

// The job-skill service the server names (effect 79) asks to develop the pet's job skill
// (151/27 with the single byte 0) when a pet with no job skill follows, grown and rested
// enough, and the fee is carried; otherwise it only tells the player why not.
TEST_F(PetTrainerWires, TheServersJobSkillServiceAsksToDevelopThePetsJobSkill) {
    const char* const kRefused = "Q宝成长值不足或修行学费不足也有可能太疲劳或情绪不好 无法修行";
    struct Case {
        const char* what;
        ByteString pet;
        int32_t money;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"grown, rested and paid for", PetRecord(52001, 30000, 199, 50, 0, 0), 30000, {B({151, 27, 0})}, {}},
        {"an owl", PetRecord(52009, 30000, 0, 60, 0, 0), 30000, {}, {"猫头鹰和蝙蝠不能开发职业技能"}},
        {"a job skill already", PetRecord(52001, 30000, 0, 60, 5, 0), 30000, {}, {"你的Q宝已开发过职业技能"}},
        {"not grown enough", PetRecord(52001, 29999, 0, 60, 0, 0), 30000, {}, {kRefused}},
        {"the fee short", PetRecord(52001, 30000, 0, 60, 0, 0), 29999, {}, {kRefused}},
        {"too tired", PetRecord(52001, 30000, 200, 60, 0, 0), 30000, {}, {kRefused}},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pet(c.pet, c.money);
        Answer(0);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Notes(), c.notes);
    }
}

// The life-skill choice the server names (effect 80) opens with a grown, rested pet along
// and the fee on hand; a press on a skill the pet has already only says so, a press on the
// third skill's name asks to learn it (151/27 with its number, 3) and closes the choice.
TEST_F(PetTrainerWires, TheServersLifeSkillServiceOpensTheChoiceWhosePressAsksToLearn) {
    Enter();
    Pet(PetRecord(52001, 5000, 199, 50, 0, 0), 3000);
    Answer(1);
    ASSERT_NE(Zil_SelSkillForm(), nullptr);
    Tzil_SelSkillForm& choice = *Zil_SelSkillForm();
    EXPECT_TRUE(choice.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &choice);
    EXPECT_TRUE(Sent().empty());
    // The third name's row: from x 28 of the window, 23 pixels a row below y 45.
    ClickAt(choice.Left + 30, choice.Top + 45 + 2 * 23 + 8);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 27, 3})});
    EXPECT_EQ(Zil_SelSkillForm(), nullptr);

    // A pet that has every life skill: the press only tells the player.
    Pet(PetRecord(52001, 5000, 0, 60, 0, 10), 3000);
    Answer(1);
    ASSERT_NE(Zil_SelSkillForm(), nullptr);
    ClickAt(Zil_SelSkillForm()->Left + 30, Zil_SelSkillForm()->Top + 45 + 8);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你的Q宝已开发过此生活技能"});
    EXPECT_NE(Zil_SelSkillForm(), nullptr) << "the choice stays";
}

}  // namespace
}  // namespace qc::test
