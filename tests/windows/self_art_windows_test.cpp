// Making an own martial art: the server's answers (code 182) open and move the creation
// window's steps, the checks of each step, what the steps send as exact bytes, when
// closing cancels, and the light building that follows (scene mode 11, the bar, dragging
// frames into slots, finishing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "dialog_screen.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "scene/light_scene_link.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_buildwugon.h"
#include "windows/mav_lightform.h"
#include "windows/uvo_editlight.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnArtsId = 4321;

struct SelfArtOwnCharacter final : OwnCharacterService {
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return kOwnArtsId; }
};

// An 8-bit picture of one colour; a frame is an 80 x 480 strip of six cells.
std::string SelfArtPicture(int32_t w, int32_t h, uint16_t colour) {
    return RlePictureEntry(w, h, {0, colour}, PackRleRows(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 1)));
}
std::string SelfArtFrame(uint16_t colour) { return SelfArtPicture(80, 480, colour); }

uint16_t SelfArtFrameColour(int32_t frame) { return static_cast<uint16_t>(0x0800 * frame + 0x1F); }

class SelfArtWindows : public ::testing::Test {
protected:
    SelfArtWindows() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        client_.Context().ownCharacter.Set(&own_);
        kf_.Names = {{1203, "太极拳"}, {1204, "罗汉拳"}, {1301, "伏虎拳"}};
        auto art = [this](int32_t id) {
            KFAtrRecord r;
            r.ArtId = id;
            r.A = 10;
            r.B = 1;
            r.SkillKinds = {0, 12, 0};  // a palm art (kind 11)
            kf_.Attributes.push_back(r);
        };
        art(1203);
        art(1204);
        role_.MartialArts[0] = {0, 59, 0, 1203};
        role_.MartialArts[1] = {0, 60, 0, 1204};
        role_.MartialArtCount = 3;  // the third place is the tests' own
        role_.EquippedArts[11] = 1204;
        role_.Skills[11].Level = 60;
        role_.Skills[5].Level = 100;  // inner force
        std::vector<ArchiveEntry> frames{{"cwugon", SelfArtPicture(800, 600, 0x0001)},
                                         {"cwtitle", SelfArtPicture(294, 120, 0x0002)}};
        for (int32_t f = 1; f <= 24; ++f) {
            char name[16];
            std::snprintf(name, sizeof name, "L%.2d", f);
            frames.push_back({name, SelfArtFrame(SelfArtFrameColour(f))});
        }
        WriteArchive(screen_.dir_.path() / "pic" / "MavGame4.mrg", frames);
    }
    ~SelfArtWindows() override {
        EndLightBuilding();
        delete Mav_MainWugon();
        screen_.handler_.ProcessQueues();
    }
    void Send(const ByteString& p) { client_.Context().Messages().Dispatch(client_.Context(), 182, p); }
    void Answer(bool ok) {
        ASSERT_FALSE(questions_.answers.empty());
        questions_.answers.back()(ok, questions_.tags.back());
    }
    // A general art's naming step on the palm kind.
    TMav_MainWugon& NamingStep() { return *OpenMainWugon(3, 11); }

    TestClient client_;
    DialogScreen screen_;
    NoteRecorder notes_;
    QuestionRecorder questions_;
    SelfArtOwnCharacter own_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope_{SceneCtrl(), &scene_};
    SentCapture sent_;
};

TEST_F(SelfArtWindows, TheCreationAnswerOpensTheFirstStepOnlyForAnArtThatMayBeMade) {
    // Every condition of the first art, none of the second.
    role_.Attr43 = 5000000;
    role_.Skills[5].Level = 60;
    role_.Attr61 = 2000;
    role_.Attr68 = 2000;
    role_.Attr32 = 45;
    role_.StudyPoints = 65200;
    Send(B({18, 1}));
    EXPECT_EQ(Mav_MainWugon(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"实战经验不足"});
    Send(B({18, 0}));
    ASSERT_NE(Mav_MainWugon(), nullptr);
    EXPECT_EQ(Mav_MainWugon()->Mode, 1);
    EXPECT_TRUE(Mav_MainWugon()->Visible);
    EXPECT_EQ(CommandPanel().SelfCreatedArtKind, 1);
    EXPECT_EQ(Mav_MainWugon()->ChoicePop->Rows, (std::vector<ByteString>{"一般武学", "合体技武学"}));
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(SelfArtWindows, TheWeaponKindStepChecksAndAsksForTheSelfChallenge) {
    CommandPanel().SelfCreatedArtKind = 1;
    TMav_MainWugon& w = *OpenMainWugon(2, 1);
    // The staff row reads "棍" (kind 4), not the other script's reading of its bytes.
    EXPECT_EQ(w.ChoicePop->Rows, (std::vector<ByteString>{"剑", "刀", "棍", "掌", "鞭", "枪"}));
    role_.Skills[11].Level = 59;
    w.ChooseRow(3);  // 掌
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"搏击格斗等级必须60级"});
    EXPECT_TRUE(w.ChosenText.empty());
    w.Next();
    EXPECT_TRUE(questions_.texts.empty());
    role_.Skills[11].Level = 60;
    w.ChooseRow(3);
    EXPECT_EQ(w.ChosenText, "掌");
    EXPECT_EQ(SelfArtCreation().BasicLevel, 60);
    w.Next();
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], ByteString("自创武功前，必须自我挑战成功，你现在是否愿意接受跟自己战斗？"));
    EXPECT_EQ(questions_.tags[0], 11);
    EXPECT_FALSE(w.Visible);
    // The challenge won: the naming step of the same kind replaces the window.
    Send(B({7, 1, 1}));
    ASSERT_NE(Mav_MainWugon(), nullptr);
    EXPECT_EQ(Mav_MainWugon()->Mode, 3);
    EXPECT_EQ(Mav_MainWugon()->Kind, 11);
    EXPECT_EQ(Mav_MainWugon()->ChoicePop->Rows, (std::vector<ByteString>{"太极拳", "罗汉拳"}));
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(SelfArtWindows, TheNamingStepRefusesBadNamesAndHandsAGoodOneToTheLightBuilding) {
    TMav_MainWugon& w = NamingStep();
    w.ChooseRow(0);  // level 59
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"参考武学等级必须60级以上"});
    w.ChooseRow(1);
    EXPECT_EQ(w.ReferenceId, 1204);
    struct Case {
        ByteString typed;
        ByteString note;
        ByteString left;  // the editor's text afterwards
    };
    const Case cases[] = {
        {"   ", "请正确输入武功名称", ""},
        {"天\xA1\xA3", "请正确输入武功名称", "天\xA1\xA3"},
        {" 伏虎拳", "武功名称已经有人命名", ""},
    };
    for (const Case& c : cases) {
        notes_.notes.clear();
        w.NameEditor->SetText(c.typed);
        w.Finish();
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note}) << c.typed;
        EXPECT_EQ(w.NameEditor->Text, c.left);
        EXPECT_EQ(Mav_LightForm(), nullptr);
    }
    SelfArtCreation().BasicLevel = 60;
    w.NameEditor->SetText(" 天外飞仙 ");
    w.Finish();
    EXPECT_EQ(Mav_MainWugon(), nullptr);
    ASSERT_NE(Mav_LightForm(), nullptr);
    ASSERT_NE(Mav_BuildLight(), nullptr);
    const TMav_BuildLight& light = Mav_BuildLight()->Light;
    EXPECT_EQ(light.Name, "天外飞仙");
    EXPECT_EQ(light.ArtId, 1204);
    EXPECT_EQ(light.LightLevel, 31);  // R(0.025 x 60 + 0.025 x 100 + 0.45 x 60)
    EXPECT_EQ(Mav_LightForm()->SoundNumbers.size(), 30u);
    EXPECT_EQ(scene_.SceneMode, 11);
    EXPECT_TRUE(sent_.Drain().empty());  // handed on: closing cancelled nothing
}

TEST_F(SelfArtWindows, OnlyTheNamingStepsCancelWhenClosed) {
    struct Case {
        uint8_t mode;
        int32_t value;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {1, 0, {}}, {2, 1, {}}, {3, 11, {B({0x96, 10})}}, {4, 1, {B({0x96, 10})}}, {4, 2, {}},
    };
    for (const Case& c : cases) {
        OpenMainWugon(c.mode, c.value)->Close();
        EXPECT_EQ(sent_.Drain(), c.sent) << int(c.mode) << " " << c.value;
        EXPECT_EQ(Mav_MainWugon(), nullptr);
    }
}

TEST_F(SelfArtWindows, TheCombinedArtTellsBothChoicesAsExactBytes) {
    SelfArtCreation().CombinedKind = 11;
    Send(B({7, 2, 1}) + I32(kOwnArtsId) + I32(77));
    ASSERT_NE(Mav_MainWugon(), nullptr);
    TMav_MainWugon& a = *Mav_MainWugon();
    EXPECT_EQ(a.Mode, 4);
    EXPECT_EQ(a.Role, 1);
    EXPECT_EQ(a.IdB, 77);
    a.ChooseRow(0);  // level 59 serves here
    EXPECT_TRUE(notes_.notes.empty());
    a.NameEditor->SetText("合璧");
    a.Next();
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], ByteString("确定选择参考「太极拳」武功？"));
    Answer(true);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x96, 7}) + I32(77) + U16(1203) + "合璧"});
    a.Finish();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"对方尚未确认"});
    Send(B({8}) + U16(1301));
    EXPECT_EQ(a.PartnerArtName, "伏虎拳");
    a.Finish();
    ASSERT_NE(Mav_BuildLight(), nullptr);
    EXPECT_EQ(Mav_BuildLight()->Light.Mode, 2);
    EXPECT_EQ(Mav_BuildLight()->Light.PartnerArtId, 1301);
    EXPECT_EQ(Mav_BuildLight()->Light.Name, "合璧");
    EXPECT_TRUE(sent_.Drain().empty());
    EndLightBuilding();

    // The partner's side names player A and sends no name.
    Send(B({7, 2, 1}) + I32(66) + I32(kOwnArtsId));
    ASSERT_NE(Mav_MainWugon(), nullptr);
    TMav_MainWugon& b = *Mav_MainWugon();
    EXPECT_EQ(b.Role, 2);
    EXPECT_EQ(b.NameEditor, nullptr);
    b.ChooseRow(1);
    b.Next();
    Answer(true);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x96, 7}) + I32(66) + U16(1204)});
    b.Close();
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(SelfArtWindows, TheLightBarFinishesOrCancelsAndEndsTheScene) {
    scene_.SceneMode = 0;
    StartLightBuilding(1, 1203, 80, 100, "天外飞仙", 11, 0);
    ASSERT_NE(Mav_LightForm(), nullptr);
    TMav_LightForm& bar = *Mav_LightForm();
    bar.Finish();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请挑选武功光影"});
    Mav_BuildLight()->Light.SlotFrames = {5, 3, 16, 1};
    bar.Finish();  // no sound yet: nothing
    EXPECT_TRUE(questions_.texts.empty());
    bar.ChooseSound(0);
    const int32_t sound = bar.SoundNumbers[0];
    EXPECT_EQ(bar.SoundCaption, "1." + ByteString(MoveNames[sound - 1]));
    bar.Finish();
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], ByteString("确定要完成此自创「天外飞仙」武功？"));
    Answer(true);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x96, 4}) + U16(1203) + B({11, 5, 3, 16, 1}) +
                                                     B(static_cast<uint8_t>(sound)) + "天外飞仙"});
    EXPECT_EQ(Mav_LightForm(), nullptr);
    EXPECT_EQ(Mav_BuildLight(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 0);

    // Cancelling tells the server in modes 1 and 2; changing an own art's lights does not.
    for (int mode : {2, 3}) {
        if (mode == 2) StartLightBuilding(2, 1203, 80, 100, "x", 11, 1301);
        else StartLightEdit(1203);
        Mav_LightForm()->Cancel();
        EXPECT_EQ(sent_.Drain(), mode == 2 ? std::vector<ByteString>{B({0x96, 10})} : std::vector<ByteString>{});
        EXPECT_EQ(scene_.SceneMode, 0);
    }
}

TEST_F(SelfArtWindows, ChangingLightsStartsFromTheServersWordWithTheArtsOwnLevel) {
    role_.MartialArts[2] = {0, 40, 0, 1301};
    SelfArtCreation().BasicLevel = 1301;  // the art whose lights change
    Send(B({12, 2}));
    EXPECT_EQ(Mav_LightForm(), nullptr);
    Send(B({12, 1}));
    ASSERT_NE(Mav_BuildLight(), nullptr);
    EXPECT_EQ(Mav_BuildLight()->Light.Mode, 3);
    EXPECT_EQ(Mav_BuildLight()->Light.Name, "伏虎拳");
    EXPECT_EQ(Mav_BuildLight()->Light.PageCount, 10);
    EXPECT_EQ(Mav_LightForm()->SoundNumbers.size(), 50u);
    // The combined art's result closes the bar and the scene.
    Send(B({10, 1}));
    EXPECT_EQ(Mav_BuildLight(), nullptr);
    EXPECT_EQ(Mav_LightForm(), nullptr);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"非创始者", "自创合体技成功"}));
}

// A frame dragged from a candidate onto a slot through the routed mouse is drawn in that
// slot, in the current animation cell, while a drop beside the slots only ends the drag;
// under a modal window a press starts no drag.
TEST_F(SelfArtWindows, AFrameDraggedOntoASlotIsDrawnThere) {
    StartLightBuilding(1, 1203, 80, 100, "天外飞仙", 11, 0);
    ASSERT_NE(Mav_BuildLight(), nullptr);
    TMav_BuildLight& light = Mav_BuildLight()->Light;
    auto drag = [this](int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        screen_.MoveTo(fromX, fromY);
        screen_.handler_.MouseDown(0, 0, fromX, fromY);
        screen_.MoveTo(toX, toY);
        screen_.handler_.MouseUp(0, 0, toX, toY);
    };
    drag(84 * 3 - 18 + 5, 210, 300, 120);  // candidate 3 onto slot 2
    drag(84 * 2 - 18 + 5, 290, 20, 20);    // candidate 10 beside the slots
    EXPECT_EQ(light.SlotFrames, (std::array<int32_t, 4>{0, 3, 0, 0}));
    EXPECT_EQ(light.Dragged, 0);
    // While a window is modal the building takes no press.
    ASSERT_NE(Mav_LightForm(), nullptr);
    screen_.handler_.SetModal(true, Mav_LightForm());
    screen_.MoveTo(84 * 3 - 18 + 5, 210);
    screen_.handler_.MouseDown(0, 0, 84 * 3 - 18 + 5, 210);
    EXPECT_EQ(light.Dragged, 0);
    screen_.handler_.MouseUp(0, 0, 84 * 3 - 18 + 5, 210);
    screen_.handler_.SetModal(false, Mav_LightForm());
    SceneLightBuilding().Step(1000);
    EXPECT_EQ(light.Cell, 1);
    platform::Surface surface(800, 600);
    SceneLightBuilding().DrawScene(surface);
    EXPECT_EQ(surface.PixelAt(280 + 40, 98 + 40), SelfArtFrameColour(3));
    EXPECT_EQ(surface.PixelAt(160 - 40 + 40, 98 + 40), 0x0001);  // slot 1 empty: the background
    EXPECT_EQ(surface.PixelAt(84 * 2 - 18 + 40, 288 + 40), SelfArtFrameColour(10));
}

// The demonstration's pictures: the background, and the effects as strips of 20 x 350
// frames, each effect of one colour, in the first archive or (1085) only in the second.
uint16_t EffectColour(int32_t id) { return static_cast<uint16_t>(0x0041 * (id % 16 + 1)); }

void WriteDemonstrationPictures(const std::filesystem::path& dir) {
    std::vector<uint8_t> bgr(1200u * 600u * 3u, 64);
    WriteArchive(dir / "pic" / "SceneBG.mrg", {{"g10002", MakeJpegBgr(1200, 600, bgr)}});
    std::vector<ArchiveEntry> first, second;
    for (int32_t id : {1, 2, 3, 4, 5, 7, 8, 9, 10, 85}) {
        char name[16];
        std::snprintf(name, sizeof name, "1%.3d", id);
        (id == 85 ? second : first).push_back({name, SelfArtPicture(20, 350 * (id <= 80 ? 6 : 12), EffectColour(id))});
    }
    WriteArchive(dir / "pic" / "KongFu6.mrg", first);
    WriteArchive(dir / "pic" / "KongFu7.mrg", second);
}

class LightDemonstration : public SelfArtWindows {
protected:
    LightDemonstration() { WriteDemonstrationPictures(screen_.dir_.path()); }
    ~LightDemonstration() override {
        if (Uvo_EditLight() != nullptr) TUVO_KFDemo::Close();
    }
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_{clock_};
};

// The preview from the light building shows the demonstration over the whole screen with
// its bar; closing it brings the building and its bar back.
TEST_F(LightDemonstration, ThePreviewDrawsTheSceneAndClosingBringsTheBuildingBack) {
    StartLightBuilding(1, 1203, 80, 100, "天外飞仙", 11, 0);
    TMav_LightForm& bar = *Mav_LightForm();
    Mav_BuildLight()->Light.SlotFrames = {5, 3, 85, 1};
    bar.PreviewLight();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请选择音效"});
    bar.ChooseSound(0);
    bar.PreviewLight();
    ASSERT_NE(Uvo_EditLight(), nullptr);
    ASSERT_NE(Uvo_KFDemo(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 10);
    EXPECT_EQ(scene_.SavedSceneMode, 11);
    EXPECT_FALSE(bar.Visible);
    EXPECT_EQ(Uvo_EditLight()->Totals, (std::array<uint8_t, 4>{6, 12, 24, 30}));  // 85 from the second archive

    platform::Surface surface(800, 600);
    SceneLightBuilding().DrawDemonstration(surface, 0);
    const uint16_t background = surface.PixelAt(5, 5);
    EXPECT_NE(background, 0);
    EXPECT_EQ(surface.PixelAt(700, 450), background);
    EXPECT_EQ(surface.PixelAt(700, 550), 0);  // below the 600-row background drawn from -100
    clock_.AdvanceMs(10);
    SceneLightBuilding().DrawDemonstration(surface, 0);  // the first step sets layer A
    SceneLightBuilding().DrawDemonstration(surface, 0);
    EXPECT_EQ(Uvo_EditLight()->LayerA, 0);
    EXPECT_NE(surface.PixelAt(205, 55), background);  // effect 5 blended at (200, 50)
    EXPECT_EQ(surface.PixelAt(225, 55), background);  // right of its 20-pixel strip

    Uvo_KFDemo()->CloseButton->OnClick();
    EXPECT_EQ(Uvo_EditLight(), nullptr);
    EXPECT_EQ(Uvo_KFDemo(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 11);
    screen_.handler_.ProcessQueues();
    EXPECT_TRUE(bar.Visible);

    // An effect number outside 1-120: the own demonstration (which names its effect from
    // the 120-entry table) is refused before the scene changes; another performer's still
    // opens, with its bar and no effect, and closes as any other.
    for (int sound : {0, 121}) {
        SCOPED_TRACE(sound);
        Send(B({9}) + I32(kOwnArtsId) + I32(1203) + B({7, 8, 9, 10, static_cast<uint8_t>(sound)}));
        EXPECT_EQ(Uvo_EditLight(), nullptr);
        EXPECT_EQ(scene_.SceneMode, 11);
        Send(B({9}) + I32(77) + I32(1203) + B({7, 8, 9, 10, static_cast<uint8_t>(sound)}));
        ASSERT_NE(Uvo_EditLight(), nullptr);
        ASSERT_NE(Uvo_KFDemo(), nullptr);
        EXPECT_EQ(scene_.SceneMode, 10);
        EXPECT_EQ(Uvo_EditLight()->PerformerId, 0);
        Uvo_KFDemo()->CloseButton->OnClick();
        EXPECT_EQ(Uvo_EditLight(), nullptr);
        EXPECT_EQ(scene_.SceneMode, 11);
    }
}

// With frames of up to 80 (T4 = 24) the light steps every 50 ms and stops after 21 steps;
// an effect above 80 makes it step every 10 ms. Effects 1 and 3 play on layer A, 2 and 4
// on layer B, overlapping by one step.
TEST_F(LightDemonstration, TheLightStepsAtItsIntervalThroughBothLayersAndStops) {
    struct Case {
        std::array<int32_t, 4> effects;
        int64_t interval;
        int32_t steps;
    };
    for (const Case& c : {Case{{1, 2, 3, 4}, 50, 21}, Case{{1, 2, 3, 85}, 10, 27}}) {
        SCOPED_TRACE(c.interval);
        StartLightDemonstration(kOwnArtsId, 0, "", c.effects);
        TUVO_EditLight& light = *Uvo_EditLight();
        std::vector<std::pair<int, int>> layers;
        int32_t early = 0;
        for (int32_t i = 0; i < c.steps + 3; ++i) {
            light.Advance();  // marks the start of the interval
            const int32_t before = light.Counter;
            clock_.AdvanceMs(static_cast<uint64_t>(c.interval - 1));
            light.Advance();
            if (light.Counter != before) ++early;
            clock_.AdvanceMs(1);
            light.Advance();
            if (light.Counter != before) layers.emplace_back(light.LayerA, light.LayerB);
        }
        EXPECT_EQ(early, 0);
        ASSERT_EQ(static_cast<int32_t>(layers.size()), c.steps);
        EXPECT_EQ(light.Counter, c.steps);
        EXPECT_EQ(light.Pose, 7);
        EXPECT_EQ(light.LayerA, TUVO_EditLight::kNoLayer);
        EXPECT_EQ(light.LayerB, TUVO_EditLight::kNoLayer);
        if (c.interval == 50) {
            std::vector<std::pair<int, int>> expected;
            auto add = [&](int n, int a, int b) { expected.insert(expected.end(), static_cast<std::size_t>(n), {a, b}); };
            add(5, 0, 5);
            add(1, 0, 1);
            add(4, 5, 1);
            add(1, 2, 1);
            add(4, 2, 5);
            add(1, 2, 3);
            add(5, 5, 3);
            EXPECT_EQ(layers, expected);
        }
        TUVO_KFDemo::Close();
    }
}

// The own bar is 36 div (maximum div current), integer divisions: it shows in whole steps.
TEST(LightDemonstrationGauge, TheOwnBarIsThirtySixOverMaximumOverCurrent) {
    struct Case {
        int64_t current, maximum;
        int32_t width;
    };
    for (const Case& c : {Case{50, 100, 18}, Case{100, 100, 36}, Case{1, 3, 12}, Case{0, 100, 0}, Case{150, 100, 36},
                          Case{5, 0, 0}, Case{-5, 100, 0}, Case{60, 100, 36}, Case{40, 100, 18},
                          Case{30, 100, 12}, Case{25, 100, 9}, Case{26, 100, 12}}) {
        EXPECT_EQ(TUVO_EditLight::OwnGaugeWidth(c.current, c.maximum), c.width) << c.current << "/" << c.maximum;
    }
}

// Replay and a click on the scene start the light again without reading the pictures
// anew; another performer's start reloads, the own one's is ignored while one runs; the
// partner's close button does nothing, and a performer without a light window gets the
// mode from before back (no mode 10 on a freed scene).
TEST_F(LightDemonstration, ReplayKeepsThePicturesAndClosingRestoresTheSavedMode) {
    scene_.SceneMode = 0;
    Send(B({9}) + I32(kOwnArtsId) + I32(0) + B({1, 2, 3, 4, 5}));
    TUVO_EditLight* light = Uvo_EditLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(scene_.SceneMode, 10);
    const int32_t loads = light->PictureLoads;
    for (int ms = 0; ms < 1500; ++ms, clock_.AdvanceMs(1)) light->Advance();
    EXPECT_EQ(light->Counter, 21);
    Uvo_KFDemo()->ReplayButton->OnClick();
    EXPECT_EQ(light->Counter, 0);
    EXPECT_EQ(light->FrameA, 0);
    EXPECT_EQ(light->FrameB, 0);
    clock_.AdvanceMs(50);
    light->Advance();
    EXPECT_EQ(light->Counter, 1);
    EXPECT_EQ(light->LayerA, 0);
    EXPECT_EQ(light->PictureLoads, loads);

    Uvo_KFDemo()->ClickScene(300, 200, 1);  // the right button
    Uvo_KFDemo()->ClickScene(10, 200, 0);   // outside the stage
    EXPECT_EQ(std::pair(light->EffectX, light->EffectY), std::pair(200, 50));
    Uvo_KFDemo()->ClickScene(300, 200, 0);
    EXPECT_EQ(std::pair(light->EffectX, light->EffectY), std::pair(125, 25));
    EXPECT_EQ(light->Counter, 0);
    EXPECT_EQ(light->PictureLoads, loads);

    Send(B({9}) + I32(kOwnArtsId) + I32(0) + B({7, 8, 9, 10, 5}));
    EXPECT_EQ(light->PictureLoads, loads);  // the own start is ignored while one runs
    Send(B({9}) + I32(77) + I32(kOwnArtsId) + B({7, 8, 9, 10, 5}));
    EXPECT_EQ(Uvo_EditLight(), light);
    EXPECT_EQ(light->PerformerId, 77);
    EXPECT_EQ(light->PictureLoads, loads + 4);

    Uvo_KFDemo()->CloseButton->OnClick();  // the own character is the partner
    EXPECT_EQ(Uvo_EditLight(), light);
    light->PartnerId = 0;
    Uvo_KFDemo()->CloseButton->OnClick();
    EXPECT_EQ(Uvo_EditLight(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 0);
}

}  // namespace
}  // namespace qc::test
