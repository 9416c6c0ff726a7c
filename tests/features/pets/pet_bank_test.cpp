// The pet backpack window (moves between the bags and the pet, what confirm sends and
// cancel undoes, the backpack item's weight bonus, the full pet) and its money prompt.
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/companion_state.h"
#include "features/pets/uvo_petbankform.h"
#include "features/pets/zv_petform.h"
#include "net/qo_comm.h"
#include "support/log_lines.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_points.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;

// Each test runs the real window code against a locally built player, pet and bag, hooked in
// through scoped globals, and compares the messages it tries to send with exact byte strings.
// Moves change the role's bags and the window's places at once, but nothing goes out until
// Confirm; a cancel puts the items back. Closing a window clears its global pointer straight away,
// while the handler's queued work waits for ProcessQueues, so tests run that before they open the
// next window. The pet bag, the errand state and the tick are program-wide and are reset around
// each test.
constexpr uint16_t kSword = 29001, kHeavy = 29002, kBackpack = 58205;

struct PetBankFixture : ::testing::Test {
    PetBankFixture() {
        client.Context().messageLog.Set(&log);
        SetTickNow(100000);
        men.AddMan(7);
        men.OwnAvatarId = 7;
        men.Find(7)->AttachPet(52012, "小白");
        // ActivePet indexes PetPlaces directly, so place 2 must be the one filled in below.
        role.ActivePet = 2;
        TRolePet& pet = role.PetPlaces[2];
        pet.InUse = 1;
        pet.Kind = 52012;
        pet.Strength = 30;
        pet.Stamina = 30;  // weight limit 10, 30 with the backpack on
        role.Attr30 = 100;
        items.Add(kSword, 20).Weight = 2;
        items.Add(kHeavy, 20).Weight = 15;
        items.Add(kBackpack, 44).Weight = 1;
        OwnPetBag().Clear();
        OwnPetErrandState() = {};  // the follower's backpack flag outlives the client
    }
    ~PetBankFixture() override {
        // The prompt lies on top of the pet window, so it goes first. This body runs before the
        // members are destroyed, so the handler and the scoped globals still work while the
        // windows close.
        if (Uvo_InputEditForm() != nullptr) Uvo_InputEditForm()->Close();
        if (Uvo_PetBankForm() != nullptr) Uvo_PetBankForm()->CancelAndClose();
        handler.ProcessQueues();
        OwnPetBag().Clear();
        OwnPetErrandState() = {};
        ClearTickNow();
    }
    Tuvo_PetBankForm& Open() {
        OpenPetBankWindow();
        // Drops whatever opening the window sent, so Sent() holds only what the test's own steps
        // cause.
        capture.Clear();
        return *Uvo_PetBankForm();
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    // The bag-3 place holding `id`.
    int32_t Slot(uint16_t id) {
        // Empty places give a null entry, hence the check before Id(). The first match wins, and
        // -1 means the item is not in the bag.
        for (int32_t i = 0; i < role.Bag(3).Length; ++i)
            if (role.EntryAt(3, i) != nullptr && role.EntryAt(3, i)->Id() == id) return i;
        return -1;
    }

    test::TestClient client;
    test::NoteRecorder log;
    test::ItemTableScope items{29500};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    // Declared after the object it points to, as are the other scoped globals here: members are
    // destroyed in reverse order, so the old pointer is back before the object goes.
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
};

TEST_F(PetBankFixture, AWithdrawalCancelsOnlyTheDepositOfTheSameVariant) {
    struct Case {
        int32_t takePage;  // the deposit lands on page 1 beside the pet's own sword on page 0
        std::vector<ByteString> sent;
    };
    // Page 1 takes back the variant 1 swords just deposited, so the two moves cancel and nothing
    // is sent. Page 0 takes the pet's own variant 2 swords, so both moves stand: the withdrawal
    // (29) goes first, then the deposit (28). Each carries id, variant and count, low byte first:
    // 29001 is 0x7149, sent as 0x49, 0x71.
    const Case cases[] = {
        {1, {}},
        {0, {B({151, 29, 0x49, 0x71, 2, 0, 5}), B({151, 28, 0x49, 0x71, 1, 0, 5})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takePage);
        // Both bags are rebuilt for each case, because the moves of the previous pass have changed
        // them.
        OwnPetBag().Clear();
        OwnPetBag().Add(kSword, 2, 5);
        OwnPetBag().ItemCount = 1;
        OwnPetBag().Weight = 2;
        role.ClearBags();
        role.AddItem(kSword, 1, 5, 0);
        Tuvo_PetBankForm& form = Open();
        ASSERT_TRUE(form.PutItem(3, 0));
        // The swords leave the player's bag on the move itself, before any confirmation.
        EXPECT_EQ(role.CountItem(kSword), 0);
        EXPECT_EQ(form.Places[1][0].Variant, 1);
        ASSERT_TRUE(form.TakeItem(c.takePage, 0));
        form.Confirm();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Uvo_PetBankForm(), nullptr);
        handler.ProcessQueues();
        capture.Clear();
    }
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(PetBankFixture, TheBackpackRaisesTheLimitAtOnceAndCancelUndoesEveryMove) {
    role.AddItem(kHeavy, 0, 1, 0);
    role.AddItem(kBackpack, 0, 1, 0);
    Tuvo_PetBankForm& form = Open();
    // The item weighs 15 and the limit without the backpack is 10.
    EXPECT_FALSE(form.PutItem(3, Slot(kHeavy)));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"宠物负重量不足"});
    ASSERT_TRUE(form.PutItem(3, Slot(kBackpack)));
    EXPECT_EQ(form.PetWeightLimit(), 30);
    ASSERT_TRUE(form.PutItem(3, Slot(kHeavy)));
    EXPECT_EQ(form.UsedPlaces, 2);
    // Backpack 1 plus heavy item 15, within the raised limit of 30.
    EXPECT_EQ(form.PetLoad, 16);
    // The backpack comes off only as the last item: else everything pending is undone.
    EXPECT_FALSE(form.TakeItem(0, 0));
    EXPECT_EQ(log.notes.back(), "取下宠物背包失败,请先清空宠物身上其他物品");
    // The refused removal closes the window by itself; the checks below show both items back with
    // the player and nothing sent.
    EXPECT_EQ(Uvo_PetBankForm(), nullptr);
    EXPECT_EQ(role.CountItem(kHeavy), 1);
    EXPECT_EQ(role.CountItem(kBackpack), 1);
    EXPECT_TRUE(Sent().empty());
}

// Confirming a deposit of the backpack puts it on the own pet follower, confirming its
// withdrawal takes it off (the pet's life-skill window reads that for the weight limit).
TEST_F(PetBankFixture, TheConfirmedBackpackMovesSetAndClearTheFollowersBackpackFlag) {
    test::LogLines lines;
    role.AddItem(kBackpack, 0, 1, 0);
    Tuvo_PetBankForm& form = Open();
    ASSERT_TRUE(form.PutItem(3, Slot(kBackpack)));
    EXPECT_EQ(OwnPetErrandState().CarriesSpecialItem, 0) << "nothing before the confirmation";
    form.Confirm();
    EXPECT_EQ(OwnPetErrandState().CarriesSpecialItem, 1);
    handler.ProcessQueues();

    // No server answers here, so the pet's bag is filled by hand as if the deposit had gone
    // through. The backpack is its only item, which is the condition for taking it off.
    OwnPetBag().Clear();
    OwnPetBag().Add(kBackpack, 0, 1);
    OwnPetBag().ItemCount = 1;
    role.ClearBags();
    Tuvo_PetBankForm& again = Open();
    ASSERT_TRUE(again.TakeItem(0, 0));
    again.Confirm();
    EXPECT_EQ(OwnPetErrandState().CarriesSpecialItem, 0);
    // Open() cleared the deposit's message, so this one is the withdrawal.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(lines.Count("not built"), 0) << "the window keeps what it sends";
}

TEST_F(PetBankFixture, AFullPetTakesNothingAndSaysNothing) {
    // At 100 items the pet has no place left. The high strength below keeps weight from being the
    // reason, which would leave a note.
    OwnPetBag().ItemCount = 100;
    role.PetPlaces[2].Strength = 200;
    role.AddItem(kSword, 0, 1, 0);
    Tuvo_PetBankForm& form = Open();
    EXPECT_FALSE(form.PutItem(3, 0));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(role.CountItem(kSword), 1);
    form.Confirm();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetBankFixture, MoneyPromptAmounts) {
    role.Money = 1000;
    role.PetMoney = 500;
    struct Case {
        bool takeOut;
        const char* typed;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        bool open;  // the prompt is still open
        const char* left;  // what the editor holds afterwards
    };
    // Deposits use 31 and withdrawals 32, followed by the amount in four bytes, low byte first:
    // 500 is 0x01F4, sent as 0xF4, 1, 0, 0. Leading zeros are dropped, and a plain zero closes the
    // prompt without sending. Refused input keeps the prompt open with an emptied editor; 1001 and
    // 501 are each one more than the paying side holds.
    const Case cases[] = {
        {false, "0000123", {B({151, 31, 123, 0, 0, 0})}, {}, false, ""},
        {false, "0", {}, {}, false, ""},
        {false, "", {}, {"请输入正确数字"}, true, ""},
        {false, "12a", {}, {}, true, ""},
        {false, "1001", {}, {"玩家身上无足够金额！"}, true, ""},
        {true, "501", {}, {"宠物身上无那么多金额！"}, true, ""},
        {true, "500", {B({151, 32, 0xF4, 1, 0, 0})}, {}, false, ""},
    };
    Tuvo_PetBankForm& form = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        log.notes.clear();
        form.OpenMoneyPrompt();
        ASSERT_NE(Uvo_InputEditForm(), nullptr);
        // The direction lives in the pet window, not in the prompt, and is read when the prompt is
        // confirmed.
        form.TakeOut = c.takeOut;
        Uvo_InputEditForm()->Editor->Text = c.typed;
        Uvo_InputEditForm()->Confirm();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(log.notes, c.notes);
        EXPECT_EQ(Uvo_InputEditForm() != nullptr, c.open);
        if (Uvo_InputEditForm() != nullptr) {
            EXPECT_EQ(Uvo_InputEditForm()->Editor->Text, c.left);
            Uvo_InputEditForm()->Close();
        }
        handler.ProcessQueues();
        capture.Clear();
    }
    // The cap after taking: merchants by business level, everyone else six million.
    EXPECT_EQ(PetMoneyTakeCap(13, 25), 200000000);
    EXPECT_EQ(PetMoneyTakeCap(140, 9), 6000000);
    EXPECT_EQ(PetMoneyTakeCap(1, 25), 6000000);
}

// The money icon and the prompt's choice marks are hit in the windows' own rectangles,
// from the screen points the router gives.
TEST_F(PetBankFixture, TheMoneyIconOpensThePromptAndItsMarksChooseTheDirection) {
    Tuvo_PetBankForm& form = Open();
    form.MouseDown(0, form.Left + 316, form.Top + 50);  // left of the icon
    EXPECT_EQ(Uvo_InputEditForm(), nullptr);
    EXPECT_EQ(handler.ModalWindow, &form);
    form.MouseDown(0, form.Left + 341, form.Top + 74);
    Tuvo_InputEditForm* prompt = Uvo_InputEditForm();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(handler.ModalWindow, prompt);
    EXPECT_EQ(handler.Focused, prompt->Editor);
    struct Hit {
        int32_t x, y;
        bool takeOut;
    };
    // The direction stays until a mark changes it, so the order of the points matters. The
    // expected value flips at each point after the first except (43,95) and (121,101), where the
    // previous choice must still stand.
    for (const Hit& h : {Hit{31, 91, true}, Hit{121, 100, false}, Hit{42, 95, true}, Hit{43, 95, true},
                         Hit{132, 95, false}, Hit{121, 101, false}}) {
        prompt->MouseDown(0, prompt->Left + h.x, prompt->Top + h.y);
        EXPECT_EQ(form.TakeOut, h.takeOut) << h.x << "," << h.y;
        EXPECT_EQ(form.PutIn, !h.takeOut) << h.x << "," << h.y;
    }
    prompt->Close();
    handler.ProcessQueues();
    EXPECT_EQ(handler.ModalWindow, &form);
}

// The merchant's cap follows the business level that the stall message (189/33) gives.
TEST_F(PetBankFixture, AMerchantTakesUpToTheCapOfTheBusinessLevelTheServerSent) {
    // The dispatched message writes the program-wide level; this scope puts the old value back
    // after the test.
    ScopedGlobal<uint16_t> commerce{OwnPoints().CommerceLevel, uint16_t{0}};
    Tqo_PlayerManager players;  // the avatar's figure is its player's
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    players.AddPlayer(7);
    struct Case {
        uint8_t figure;
        uint16_t level;
        int32_t money;
        bool sent;
    };
    // The cap applies to the player's money after the withdrawal, and reaching it exactly is
    // allowed: 5,999,000 + 1,000 = 6,000,000 is sent, one more is refused.
    const Case cases[] = {
        {13, 25, 199999000, true},   // 200,000,000 after taking 1,000
        {13, 25, 199999001, false},  // one above
        {13, 9, 5999000, true},      // below level 10: six million
        {13, 9, 5999001, false},
        {1, 25, 5999001, false},     // no merchant figure
    };
    Tuvo_PetBankForm& form = Open();
    // Just enough for the 1,000 typed below, so only the cap can refuse. It is set once for all
    // cases: the third withdraws the full amount again, so sending must leave this figure alone.
    role.PetMoney = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        men.Find(7)->SetFigure(c.figure);
        // The level arrives through the normal message dispatch, as the byte after 33, so this
        // also covers the handler that stores it.
        client.Context().Messages().Dispatch(client.Context(), 189,
                                             B({33, static_cast<uint8_t>(c.level), 0, 0, 0, 0, 0}));
        ASSERT_EQ(OwnPoints().CommerceLevel, c.level);
        role.Money = c.money;
        log.notes.clear();
        form.OpenMoneyPrompt();
        ASSERT_NE(Uvo_InputEditForm(), nullptr);
        form.TakeOut = true;
        Uvo_InputEditForm()->Editor->Text = "1000";
        Uvo_InputEditForm()->Confirm();
        // 1,000 is 0x03E8, sent as 0xE8, 3, 0, 0.
        EXPECT_EQ(Sent(), c.sent ? std::vector<ByteString>{B({151, 32, 0xE8, 3, 0, 0})} : std::vector<ByteString>{});
        EXPECT_EQ(log.notes, c.sent ? std::vector<ByteString>{} : std::vector<ByteString>{"玩家金额上限已满"});
        if (Uvo_InputEditForm() != nullptr) Uvo_InputEditForm()->Close();
        handler.ProcessQueues();
        capture.Clear();
    }
}

TEST_F(PetBankFixture, TheStatusWindowsButtonOpensTheWindowInItsPlace) {
    Tzv_PetForm* status = new Tzv_PetForm();
    Zv_PetForm() = status;
    // Binding the form to its global is what lets the pointer read null once the form closes, as
    // checked below. The handler then holds the form, and the test does not touch status after
    // OpenBackpack.
    status->BindGlobal(Zv_PetForm());
    handler.AddForm(status);
    status->OpenBackpack();
    EXPECT_EQ(Zv_PetForm(), nullptr);
    ASSERT_NE(Uvo_PetBankForm(), nullptr);
    EXPECT_EQ(handler.ModalWindow, Uvo_PetBankForm());
}

}  // namespace
}  // namespace qc
