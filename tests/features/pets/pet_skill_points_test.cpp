// The pet's growth-points window (steps, maxima, the one 151/18 request, and that only a
// confirm spends the points) and its skill windows (values read on opening, the row
// clicks, the life-skill choice's 151/27 and its refusal), and the pet shop (stock from
// the item table, the pet numbers of 151/7, scrolling) and the foster-care list (days,
// fee, what foster care makes of tameness and mood, taking back).
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/companion_state.h"
#include "features/pets/uvo_petlifeskillform.h"
#include "features/pets/zil_petskillform.h"
#include "features/pets/zv_petform.h"
#include "features/pets/zv_petlistform.h"
#include "features/pets/zv_petpointform.h"
#include "features/pets/zv_petstoreform.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;

class PetCalendarScene final : public SceneService {
public:
    void CreateWorld() override {}
    void FreeWorld() override {}
    void SetGameClock(int32_t, uint32_t) override {}
    void EnterScene(int32_t) override {}
    void Run() override {}
    void Draw(platform::Surface&) override {}
    CalendarValues Calendar() override { return today; }
    CalendarValues today;
};

// Game-calendar quarters of a date (month and day 1-based).
int32_t Quarters(int32_t year, int32_t month, int32_t day) { return year * 34560 + (month - 1) * 2880 + (day - 1) * 96; }

struct PetSkillPointsFixture : ::testing::Test {
    PetSkillPointsFixture() {
        // No errand under way: an earlier case's 183/33 leaves the program's errand flags set,
        // and the errands window opens on the skill of a running errand.
        PetErrandFlags().fill(0);
        client.Context().messageLog.Set(&log);
        client.Context().scene.Set(&scene);
        SetTickNow(100000);
        men.AddMan(7);
        men.OwnAvatarId = 7;
        men.Find(7)->AttachPet(52012, "小白");
        role.ActivePet = 3;
        TRolePet& pet = role.PetPlaces[3];
        pet.InUse = 1;
        pet.Kind = 52012;  // the woodcutter's kind
        pet.Name = "小白";
        pet.Mood = 60;
        pet.GrowthPoints = 5;
        pet.Learning = 10;
        pet.Strength = 200;
        pet.Stamina = 30;
        pet.Speed = 40;
    }
    ~PetSkillPointsFixture() override {
        DropPetForm();
        if (Zil_PetSkillForm() != nullptr) Zil_PetSkillForm()->Close();
        if (Zil_SelSkillForm() != nullptr) Zil_SelSkillForm()->Close();
        if (Zv_PetStoreForm() != nullptr) CloseAndFreeLater(Zv_PetStoreForm());
        if (Zv_PetListForm() != nullptr) CloseAndFreeLater(Zv_PetListForm());
        handler.ProcessQueues();
        ClearTickNow();
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    Tzv_PetPointForm& OpenPoints() {
        OpenPetPointWindow();
        capture.Clear();
        return *Zv_PetPointForm();
    }

    test::TestClient client;
    test::NoteRecorder log;
    PetCalendarScene scene;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
};

TEST_F(PetSkillPointsFixture, GrowthPointsStepsAndTheOneRequestOfAConfirm) {
    Tzv_PetPointForm& form = OpenPoints();
    EXPECT_EQ(handler.ModalWindow, &form);
    EXPECT_EQ(form.PointsLeft, 5);
    EXPECT_EQ(form.NewValues, (std::array<uint8_t, 4>{10, 200, 30, 40}));
    form.Lower(0);  // nothing to take back yet
    EXPECT_EQ(form.PointsLeft, 5);
    form.Raise(1);  // strength stands at its maximum
    EXPECT_EQ(form.NewValues[1], 200);
    for (int i = 0; i < 3; ++i) form.Raise(0);
    form.Lower(0);
    form.Raise(3);
    EXPECT_EQ(form.PointsLeft, 2);
    form.Confirm();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 18, 1, 2, 4, 1})});
    EXPECT_EQ(role.PetPlaces[3].GrowthPoints, 2);
    EXPECT_EQ(handler.ModalWindow, nullptr);

    // Reopening reads the figures afresh; a confirm without changes sends nothing.
    Tzv_PetPointForm& again = OpenPoints();
    EXPECT_EQ(again.PointsLeft, 2);
    again.Confirm();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetSkillPointsFixture, CancelAndNoPetSpendNothing) {
    Tzv_PetPointForm& form = OpenPoints();
    form.Raise(2);
    form.Raise(2);
    form.Cancel();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role.PetPlaces[3].GrowthPoints, 5);  // the lowered count is not kept

    role.ActivePet = 0;
    Tzv_PetPointForm& none = OpenPoints();
    none.Raise(0);
    EXPECT_EQ(none.PointsLeft, 0);
    EXPECT_EQ(none.NewValues, (std::array<uint8_t, 4>{}));
    none.Confirm();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetSkillPointsFixture, SkillWindowOpensFromTheStatusWindowAndRefusesMissingSkills) {
    // No skill at all: the status window stays.
    OpenPetStatusWindow();
    Zv_PetForm()->OpenSkills();
    EXPECT_NE(Zv_PetForm(), nullptr);
    EXPECT_EQ(Zil_PetSkillForm(), nullptr);

    role.PetPlaces[3].JobSkill = 600;
    role.PetPlaces[3].LifeSkillExp[5] = 15;  // finding a person: five levels of 1, five of 2
    Zv_PetForm()->ReadPetData();
    Zv_PetForm()->OpenSkills();
    EXPECT_EQ(Zv_PetForm(), nullptr);
    Tzil_PetSkillForm* form = Zil_PetSkillForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(handler.ModalWindow, form);
    EXPECT_EQ(form->JobName, ByteString("伐木"));
    EXPECT_EQ(form->JobLevel, 3);
    EXPECT_EQ(form->LifeSkillLevels[5], 10);

    // The selling row (0): the pet lacks it.
    const int32_t x = form->Left + 20, rowY = form->Top + 120;
    form->MouseDown(0, x, rowY + 2);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"小白没有贩卖物品的生活技能"});
    EXPECT_EQ(form->ChosenSkill, -1);
    form->MouseDown(0, x, rowY - 1);  // above the rows
    EXPECT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(Zil_PetSkillForm(), form);
    // The finding row (5): the pet has it, the window closes.
    form->MouseDown(0, x, rowY + 21 * 5 + 15);
    EXPECT_EQ(Zil_PetSkillForm(), nullptr);
    EXPECT_EQ(log.notes.size(), 1u);
    // It opens the errands window on finding, whose friend list is there to use; from the
    // selling row the window opens with that button hidden and disabled.
    struct Case {
        int32_t row, errandSkill;
        bool friendButton;
    };
    for (const Case& c : {Case{5, 5, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(c.row);
        Tuvo_PetLifeSkillForm* errands = Uvo_PetLifeSkillForm();
        if (c.row == 0) {
            ASSERT_NE(errands, nullptr);
            errands->CloseAndForget();
            handler.ProcessQueues();
            role.PetPlaces[3].LifeSkillExp[0] = 3;
            OpenPetStatusWindow();
            Zv_PetForm()->ReadPetData();
            Zv_PetForm()->OpenSkills();
            ASSERT_NE(Zil_PetSkillForm(), nullptr);
            Zil_PetSkillForm()->MouseDown(0, Zil_PetSkillForm()->Left + 20, Zil_PetSkillForm()->Top + 122);
            errands = Uvo_PetLifeSkillForm();
        }
        ASSERT_NE(errands, nullptr);
        EXPECT_TRUE(errands->Visible);
        EXPECT_EQ(errands->Skill, c.errandSkill);
        EXPECT_EQ(errands->FriendButton->Visible, c.friendButton);
        EXPECT_EQ(errands->FriendButton->Enabled, c.friendButton);
        EXPECT_EQ(errands->NameEditor->Visible, c.friendButton);
    }
    Uvo_PetLifeSkillForm()->CloseAndForget();
    handler.ProcessQueues();
}

TEST_F(PetSkillPointsFixture, LifeSkillChoiceSendsTheSkillOrRefusesAKnownOne) {
    role.PetPlaces[3].LifeSkillExp[1] = 1;
    OpenSelSkillWindow();
    Tzil_SelSkillForm* form = Zil_SelSkillForm();
    ASSERT_NE(form, nullptr);
    // Buying (row 1) is known: a note, the window stays.
    form->MouseDown(0, form->Left + 30, form->Top + 45 + 23 + 5);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你的Q宝已开发过此生活技能"});
    EXPECT_TRUE(Sent().empty());
    // Past the end of "寻人技能" (8 bytes, right edge at 96) nothing is hit.
    form->MouseDown(0, form->Left + 96, form->Top + 45 + 23 * 5 + 5);
    EXPECT_EQ(Zil_SelSkillForm(), form);
    form->MouseDown(0, form->Left + 95, form->Top + 45 + 23 * 5 + 5);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 27, 6})});
    EXPECT_EQ(Zil_SelSkillForm(), nullptr);
}

TEST_F(PetSkillPointsFixture, PetShopSellsTheFourteenPetsByTheirNumbers) {
    test::ItemTableScope items(29000);
    const uint16_t kinds[] = {52001, 52002, 52003, 52004, 52006, 52007, 52011,
                              52012, 52013, 52014, 52015, 52017, 52018, 52019};
    for (uint16_t kind : kinds) {
        ItemRd& rec = items.Add(kind, 0);
        rec.Price = kind - 50000;
        rec.MaxUses = 3;
    }
    role.Money = 12345;
    OpenPetStoreWindow();
    Tzv_PetStoreForm* shop = Zv_PetStoreForm();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(handler.ModalWindow, shop);
    EXPECT_EQ(shop->MoneyLabel->Caption, ByteString("12345"));
    EXPECT_EQ(PetStore().Count, 14);
    EXPECT_EQ(shop->RowCount, 6);

    // The fifth pet (52006) and the fourteenth (52019): the server's numbers 6 and 19.
    struct Case {
        int32_t index;
        ByteString sent;
    };
    for (const Case& c : {Case{4, B({151, 7, 1, 6})}, Case{13, B({151, 7, 1, 19})}, Case{-1, ""}}) {
        OpenPetStoreWindow();
        capture.Clear();
        if (c.index >= 0) shop->CellSelected(c.index);
        if (c.index == 4) {
            EXPECT_EQ(shop->Price, 2006);
            EXPECT_EQ(shop->PriceLabel->Caption, ByteString("2006"));
            EXPECT_EQ(shop->SpriteNumber, 20505);
        }
        shop->Buy();
        EXPECT_EQ(Sent(), c.sent.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.sent}) << c.index;
        EXPECT_EQ(handler.ModalWindow, nullptr);
    }

    // Scrolling down twice shows stock rows 2-5: four pets, then empty cells.
    OpenPetStoreWindow();
    for (int i = 0; i < 3; ++i) shop->Scroll(1);
    EXPECT_EQ(shop->TopRowIndex, 2);
    EXPECT_EQ(shop->CellEntry(*shop->Cells[0]).itemId, 52015);
    EXPECT_EQ(shop->CellEntry(*shop->Cells[3]).itemId, 52019);
    EXPECT_EQ(shop->CellEntry(*shop->Cells[4]).itemId, 0);
    EXPECT_EQ(shop->CellEntry(*shop->Cells[3]).itemByte, 3);
    shop->CellSelected(19 + 10);  // an empty entry: no sprite, price 0
    EXPECT_EQ(shop->SpriteNumber, 0);
    EXPECT_EQ(shop->Price, 0);
}

TEST(PetFosterFigures, DaysFeeTamenessAndMood) {
    struct Case {
        int32_t fostered;
        GameDate today;
        int32_t days;
    };
    const Case cases[] = {
        {Quarters(0, 3, 20), {0, 4, 5}, 15},
        {Quarters(2, 6, 10), {3, 6, 11}, 361},
        {Quarters(2, 12, 30), {3, 1, 1}, 1},
        {Quarters(3, 1, 2), {3, 1, 1}, -1},   // in the future
        {-5, {3, 1, 1}, -1},
        {INT32_MAX, {3, 1, 1}, -1},           // past the calendar's years
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FosteredDays(c.fostered, c.today), c.days) << c.fostered;
        EXPECT_EQ(FosterFee(c.days), c.days < 0 ? -1 : c.days * 10) << c.fostered;
    }
    EXPECT_EQ(FosteredTameness(10, 361), 50);
    EXPECT_EQ(FosteredTameness(50, 361), 50);
    EXPECT_EQ(FosteredTameness(49, 5), 50);
    EXPECT_EQ(FosteredTameness(80, 0), 80);
    const char* text = nullptr;
    uint16_t colour = 0;
    EXPECT_EQ(FosteredMood(60, 10), 65);
    FosteredMoodText(65, text, colour);
    EXPECT_EQ(ByteString(text), ByteString("正常"));
    EXPECT_EQ(FosteredMood(20, 3), 23);
    FosteredMoodText(23, text, colour);
    EXPECT_EQ(ByteString(text), ByteString("愤怒"));
    EXPECT_EQ(FosteredMood(90, 3), 90);
}

TEST_F(PetSkillPointsFixture, FosterListPagesThePlacesAndTakesBackWhenThePlayerCanPay) {
    role.ActivePet = 0;
    role.PetPlaces[3] = TRolePet{};
    for (int p : {1, 2}) {
        TRolePet& pet = role.PetPlaces[static_cast<size_t>(p)];
        pet.InUse = 1;
        pet.Kind = 52001;
        pet.FosterTime = Quarters(0, 3, 20);
    }
    scene.today.month = 3;  // month 4, day 5 (0-based in the calendar)
    scene.today.day = 4;
    OpenPetListWindow();
    Tzv_PetListForm* list = Zv_PetListForm();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count, 2);
    EXPECT_EQ(list->SpriteNumber, 20504);
    list->Next();
    list->Next();
    EXPECT_EQ(list->Place, 2);
    EXPECT_EQ(list->CurrentFee(), 150);
    role.Money = 150;
    list->TakeBack();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 11, 2})});
    EXPECT_EQ(handler.ModalWindow, nullptr);

    capture.Clear();
    OpenPetListWindow();
    EXPECT_EQ(list->Place, 1);  // every opening starts again at place 1
    role.Money = 149;
    list->TakeBack();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"银两不足,无法领取Q宝"});
}

}  // namespace
}  // namespace qc
