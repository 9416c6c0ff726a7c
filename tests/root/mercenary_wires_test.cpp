// The mercenary messages (183/1-9) as the running client reaches them: the server's records
// through the registry of the client built by the real composition root, its windows made
// by the user-interface core. The list shows the mercenary window on the page the player
// asked for and the refresh closes it; the stats of the active mercenary reach the window,
// the mode result the place, the store result the active place; the followers of the
// visible characters come and go.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/pets/companion_state.h"
#include "features/pets/mercenary_windows.h"
#include "platform/surface.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "windows/command_gates.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/role_companions.h"

namespace qc::test {
namespace {

class MercenaryWires : public ListChoiceFixture {
protected:
    MercenaryWires() {
        OwnCompanions() = RoleCompanions{};
        MercenaryRequestedPage() = 0;
    }
    ~MercenaryWires() override {
        if (Zv_MercenaryForm() != nullptr) {
            MenuHandler()->SetModal(false, Zv_MercenaryForm());
            MenuHandler()->CloseAndFreeLater(Zv_MercenaryForm());
            MenuHandler()->ProcessQueues();
        }
        OwnCompanions() = RoleCompanions{};
        MercenaryRequestedPage() = 0;
    }
    // A list record: kind, name, level, experience, qi, maximum qi, action mode.
    static ByteString Merc(int kind, const ByteString& name, int level, int32_t exp, int32_t qi, int32_t maxQi,
                           int mode) {
        return B({kind, static_cast<int>(name.size())}) + name + B(level) + I32(exp) + I32(qi) + I32(maxQi) + B(mode);
    }
    ByteString BoxText() const { return MessageForm() != nullptr ? MessageForm()->Text : ByteString(); }
};

TEST_F(MercenaryWires, TheListShowsTheAskedPageAndTheActiveMercenarysValuesFollowTheServer) {
    MercenaryRequestedPage() = 2;
    Server(183, B({3, 2}) + Merc(1, "秦玉", 2, 48, 200, 200, 0) + Merc(3, "柳茜", 5, 600, 350, 350, 1));
    Frame();
    Tzv_MercenaryForm* w = Zv_MercenaryForm();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    EXPECT_EQ(w->Mode, 2);
    EXPECT_EQ(MenuHandler()->ModalWindow, w);
    ASSERT_EQ(w->Records.size(), 2u);
    const RoleCompanions& m = OwnCompanions();
    EXPECT_EQ(m.Mercenaries[2].Id, 43003);
    EXPECT_EQ(m.Mercenaries[2].Name, ByteString("柳茜"));
    EXPECT_EQ(m.Mercenaries[2].InUse, 1);

    // The second becomes active: its stats reach the place and the window's first record,
    // its mode the place; storing it leaves no active place.
    Server(183, B({4, 2}));
    Server(183, B({8, 6}) + I32(900) + I32(300) + I32(400));
    EXPECT_EQ(m.Mercenaries[2].Level, 6);
    EXPECT_EQ(m.Mercenaries[2].QiMax, 400);
    EXPECT_EQ(w->Records[0].Level, 6);
    EXPECT_EQ(w->Records[0].Experience, 900);
    Server(183, B({6, 3, 1}));
    EXPECT_EQ(BoxText(), ByteString("更改佣兵属性成功"));
    EXPECT_EQ(m.Mercenaries[2].ActionMode, 3);
    Server(183, B({6, 1, 2}));
    EXPECT_EQ(BoxText(), ByteString("更改佣兵属性失败"));
    EXPECT_EQ(m.Mercenaries[2].ActionMode, 3);

    // The refresh stores the list and closes the window.
    Server(183, B({7, 1}) + Merc(2, "本向", 4, 320, 300, 300, 0));
    Frame();
    EXPECT_FALSE(w->Visible);
    EXPECT_NE(MenuHandler()->ModalWindow, w);
    EXPECT_EQ(m.Mercenaries[1].Id, 43002);
    Server(183, B({2, 1}));
    EXPECT_EQ(m.ActiveMercenary, 0);
    Server(183, B({2, 2}));
    EXPECT_EQ(BoxText(), ByteString("存放佣兵失败"));
}

// An empty list on the claim page notes that nothing can be claimed; on the hire page it
// says nothing. A hire result stores the money and marks the first free place.
TEST_F(MercenaryWires, AnEmptyListNotesByThePageAndAHireMarksTheFirstFreePlace) {
    MercenaryRequestedPage() = 2;
    Server(183, B({3, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前无多余佣兵可供领取..."});
    MercenaryRequestedPage() = 1;
    Server(183, B({3, 0}));
    EXPECT_TRUE(Notes().empty());
    Server(183, B({1, 0, 1}) + I32(4200) + "秦玉");
    EXPECT_EQ(role_.Money, 4200u);
    EXPECT_EQ(OwnCompanions().Mercenaries[1].InUse, 1);
    EXPECT_EQ(BoxText(), ByteString("雇用佣兵秦玉成功,欲使用佣兵请至佣兵商人处领取"));
}

// The followers: a kind gives a visible character its named mercenary, kind 0 takes it
// away; characters out of view are skipped.
TEST_F(MercenaryWires, FollowerRecordsGiveAndTakeTheMercenariesOfVisibleCharacters) {
    const ByteString name = ByteString("护卫") + ByteString(6, ' ');
    Server(183, B({9}) + I32(kListOtherId) + U16(43002) + name + I32(777) + U16(43001) + name);
    Tqo_Man* other = men_.Find(kListOtherId);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->Bodyguard, nullptr);
    Server(183, B({9}) + I32(kListOtherId) + U16(0) + name);
    EXPECT_EQ(other->Bodyguard, nullptr);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 0u);
}


// The mercenary merchant's hiring and claiming as the player works them: the hire service
// (map effect 27/1) shows the kinds on the hire page; its confirm button asks the price, OK
// asks the name, and the name entered hires the shown kind's place (151/1). The claim
// service (map effect 24) asks for the list (151/3); on its page the confirm button asks
// for the shown mercenary, and OK claims the page's place (151/4).
TEST_F(MercenaryWires, TheMerchantsConfirmButtonHiresAndClaimsAfterItsQuestions) {
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks{hooks};
    clickSettleFrames_ = 20;  // a button clicks once its pressed look is over
    // The window's buttons take the mouse over their pictures' pixels.
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    ScopedGlobal<int32_t> pictureMemory(PictureMemorySize(), 1000000);
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg", {{"saf001", OpaqueButtonFrames(56, 30)},
                                                                {"saf002", OpaqueButtonFrames(56, 30)},
                                                                {"map011", OpaqueButtonFrames(25, 25)},
                                                                {"map012", OpaqueButtonFrames(25, 25)}}));
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal(PictureDB(), &pictures);
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
    const auto service = [&](int32_t kind, int32_t param) {
        TRud_Effect npc;
        npc.Kind = kind;
        npc.Param = param;
        RunNpcService(scene_, npc, TTouchRecord{});
        Frame();
    };
    sent_.Clear();
    service(27, 1);
    Tzv_MercenaryForm* w = Zv_MercenaryForm();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible);
    ASSERT_EQ(w->Mode, Tzv_MercenaryForm::kHire);
    Click(*w->ConfirmButton);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText,
              "是否花费" + std::to_string(MercenaryKindTable()[0].Price) + "雇用佣兵");
    OKCancelForm()->Ok();
    Frame();
    ASSERT_NE(TextInputForm(), nullptr);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入佣兵姓名后按下确定(以后不能修改)"));
    TextInputForm()->TextEditor->SetText("Qin");
    TextInputForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 1, 1}) + "Qin"});
    EXPECT_FALSE(w->Visible);

    service(26, 24);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 3})});
    Server(183, B({3, 2}) + Merc(1, "秦玉", 2, 48, 200, 200, 0) + Merc(3, "柳茜", 5, 600, 350, 350, 1));
    Frame();
    ASSERT_TRUE(w->Visible);
    ASSERT_EQ(w->Mode, Tzv_MercenaryForm::kClaim);
    Click(*w->NextButton);
    EXPECT_EQ(w->CurrentPage, 1);
    Click(*w->ConfirmButton);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("是否领取佣兵-柳茜"));
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 4, 2})});
    EXPECT_FALSE(w->Visible);
}


// The command panel's mercenary command (2019) with a mercenary along: it tells the server
// (151/26) and shows the mercenary's page; the dismiss text pressed there asks, and OK
// dismisses the active place (151/5) and puts the window away.
TEST_F(MercenaryWires, TheMercenaryCommandsPageDismissesTheActiveMercenaryAfterItsQuestion) {
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks{hooks};
    Server(183, B({7, 2}) + Merc(1, "秦玉", 2, 48, 200, 200, 0) + Merc(3, "柳茜", 5, 600, 350, 350, 1));
    Server(183, B({4, 2}));
    Put(3, 0, 43003, 0, 1);
    Frame();
    sent_.Clear();
    ExecuteCommand(client_.Context(), 2019);
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 26})});
    Tzv_MercenaryForm* w = Zv_MercenaryForm();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible);
    ASSERT_EQ(w->Mode, Tzv_MercenaryForm::kAttributes);
    // "解雇佣兵" at (140, 350) to (204, 370) of the window.
    ClickAt(w->Left + 170, w->Top + 360);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("是否解雇佣兵-柳茜?"));
    EXPECT_TRUE(Sent().empty());
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 5, 2})});
    EXPECT_FALSE(w->Visible);
}

}  // namespace
}  // namespace qc::test
