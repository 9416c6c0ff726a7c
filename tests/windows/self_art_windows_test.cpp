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
#include "kungfu/vy_kfmanager.h"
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
    EXPECT_EQ(bar.SoundCaption, "1." + ByteString(kLightSounds[static_cast<size_t>(sound - 1)].Name));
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
// slot, in the current animation cell, while a drop beside the slots only ends the drag.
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
    SceneLightBuilding().Step(1000);
    EXPECT_EQ(light.Cell, 1);
    platform::Surface surface(800, 600);
    SceneLightBuilding().DrawScene(surface);
    EXPECT_EQ(surface.PixelAt(280 + 40, 98 + 40), SelfArtFrameColour(3));
    EXPECT_EQ(surface.PixelAt(160 - 40 + 40, 98 + 40), 0x0001);  // slot 1 empty: the background
    EXPECT_EQ(surface.PixelAt(84 * 2 - 18 + 40, 288 + 40), SelfArtFrameColour(10));
}

// The light preview shows the four slots' frames one after the other in scene mode 10,
// each through its six cells, then the building and its bar come back; the server's
// combined preview plays the frames it names.
TEST_F(SelfArtWindows, ThePreviewShowsTheFourFramesInTurnAndComesBack) {
    StartLightBuilding(1, 1203, 80, 100, "天外飞仙", 11, 0);
    TMav_LightForm& bar = *Mav_LightForm();
    Mav_BuildLight()->Light.SlotFrames = {5, 3, 16, 1};
    bar.PreviewLight();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请选择音效"});
    bar.ChooseSound(0);
    bar.PreviewLight();
    ASSERT_NE(Uvo_EditLight(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 10);
    EXPECT_FALSE(bar.Visible);
    platform::Surface surface(800, 600);
    std::vector<uint16_t> shown;
    uint32_t now = 5000;
    while (Uvo_EditLight() != nullptr && now < 10000) {
        SceneLightBuilding().DrawDemonstration(surface, now);
        if (Uvo_EditLight() != nullptr && (shown.empty() || shown.back() != surface.PixelAt(400, 300)))
            shown.push_back(surface.PixelAt(400, 300));
        now += 100;
    }
    EXPECT_EQ(shown, (std::vector<uint16_t>{SelfArtFrameColour(5), SelfArtFrameColour(3), SelfArtFrameColour(16),
                                            SelfArtFrameColour(1)}));
    EXPECT_EQ(now, 5000u + 100u * 25u);  // six cells of each frame, and the first draw
    EXPECT_EQ(scene_.SceneMode, 11);
    EXPECT_TRUE(bar.Visible);

    // A sound index outside 1-120 refuses the demonstration before the scene changes.
    for (int sound : {0, 121}) {
        Send(B({9}) + I32(77) + I32(1203) + B({7, 8, 9, 10, sound}));
        EXPECT_EQ(Uvo_EditLight(), nullptr);
        EXPECT_EQ(scene_.SceneMode, 11);
    }
    Send(B({9}) + I32(77) + I32(1203) + B({7, 8, 9, 10, 33}));
    ASSERT_NE(Uvo_EditLight(), nullptr);
    EXPECT_EQ(Uvo_EditLight()->PlayerId, 77);
    EXPECT_EQ(Uvo_EditLight()->Frames, (std::array<int32_t, 4>{7, 8, 9, 10}));
}

}  // namespace
}  // namespace qc::test
