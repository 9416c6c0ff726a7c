// The own character as the game entry makes it, through the real composition root: the
// stage controller takes the game entry (code 30) through the message registry, builds the
// game stage and its world and loads the own character from the record; what the record
// carries gives the own avatar its followers. The mercenary and pet messages (code 183)
// that follow keep the copies the avatar carries on the map: the mercenary block of its
// player record and its pet follower.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/ui_core.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc::test {
namespace {

constexpr int32_t kEntryOwnId = 4321;
constexpr uint16_t kEscortGoods = 47040;  // escort goods (bag 3)
constexpr uint16_t kGuardToken = 43001;   // a mercenary item (bag 3)
constexpr uint16_t kPetToken = 52003;     // a pet item (bag 5)

struct EntryItem {
    uint16_t id;
    uint8_t durability;
};

// The game entry's payload: the clock, the character record's item list, nine empty
// equipment places, the own avatar's 50-byte block (its id, map 1000 at (300, 200)) and
// an attribute block of zeros.
ByteString GameEntry(const std::vector<EntryItem>& items) {
    ByteString p = I32(96) + U16(static_cast<uint16_t>(items.size()));
    for (const EntryItem& i : items) p += U16(i.id) + U16(0) + B(i.durability);
    p += ByteString(45, '\0');
    ByteString block(50, '\0');
    block.replace(0, 4, I32(kEntryOwnId));
    block.replace(38, 2, U16(1000));
    block.replace(42, 2, U16(300));
    block.replace(46, 2, U16(200));
    return p + block + ByteString(901, '\0');
}

// A pet record of the pet list (183/22): kind and name, the rest zero.
ByteString PetListRecord(uint16_t kind, const ByteString& name) {
    ByteString p = B(0) + U16(kind) + B(static_cast<uint8_t>(name.size())) + name;
    p += B(0) + I32(0) + ByteString(9, '\0') + I32(0) + I32(0);
    for (int i = 0; i < 6; ++i) p += I32(0);
    return p;
}

// The client in its intro stage with the user-interface core built, ready for the game
// entry; the own character's id is the session's.
class OwnEntryWires : public ::testing::Test {
protected:
    OwnEntryWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        client_.Context().messageLog.Set(&notes_);
        items_.Add(kEscortGoods, 35, "escort goods");
        items_.Add(kGuardToken, 35, "guard token");
        items_.Add(kPetToken, 40, "pet token");
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        stage_ = std::make_unique<Tqo_StageCtrl>();
        CurrentSession() = stage_.get();
        stage_->OwnCharacterId = kEntryOwnId;
    }
    ~OwnEntryWires() override {
        stage_.reset();
        CurrentSession() = nullptr;
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    Tqo_Man& OwnAvatar() {
        Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        EXPECT_NE(own, nullptr);
        return *own;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    UiCoreScope ui_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), nullptr};
    std::unique_ptr<Tqo_StageCtrl> stage_;
};

// What the entry record carries gives the own avatar its followers: escort goods of bag 3
// the escort cart of their kind (goods worn down to durability 0 give none), a mercenary
// item the bodyguard of the active mercenary. A pet item gives the pet follower only when
// it is the active pet's kind: the world the entry builds holds a new own character with no
// pet chosen, so the follower waits for the pet list and the server's choice.
TEST_F(OwnEntryWires, TheEntryRecordsCarriedItemsGiveTheAvatarItsFollowers) {
    struct Case {
        const char* what;
        std::vector<EntryItem> items;
        int32_t cart;  // the escort cart's kind, 0 for none
        bool guard;
    };
    const Case cases[] = {
        {"nothing carried", {}, 0, false},
        {"escort goods", {{kEscortGoods, 5}}, kEscortGoods, false},
        {"escort goods worn out", {{kEscortGoods, 0}}, 0, false},
        {"a mercenary item", {{kGuardToken, 1}}, 0, true},
        {"goods, token and pet item", {{kPetToken, 1}, {kGuardToken, 1}, {kEscortGoods, 2}}, kEscortGoods, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each entry comes to a client that is not in its game stage yet.
        stage_->CurrentStage = Tqo_StageCtrl::kNewRole;
        stage_->NextStage = Tqo_StageCtrl::kGame;
        Server(30, GameEntry(c.items));
        ASSERT_EQ(stage_->CurrentStage, Tqo_StageCtrl::kGame);
        ASSERT_NE(OwnRole(), nullptr);
        ASSERT_EQ(OwnRole()->CharacterId, kEntryOwnId);
        Tqo_Man& own = OwnAvatar();
        EXPECT_EQ(own.EscortCart != nullptr ? own.EscortCart->Kind : 0, c.cart);
        EXPECT_EQ(own.Bodyguard != nullptr, c.guard);
        EXPECT_EQ(own.Pet, nullptr);
    }
    // The pet list and the server's choice of its place attach the follower of the carried
    // pet's kind with its name.
    Server(183, B({22, 1}) + PetListRecord(kPetToken, "Lucky"));
    Server(183, B({14, 1}));
    ASSERT_NE(OwnAvatar().Pet, nullptr);
    EXPECT_EQ(OwnAvatar().Pet->Kind, kPetToken);
    EXPECT_EQ(OwnAvatar().Pet->Name, ByteString("Lucky"));
}

// After the entry the server's mercenary and pet messages keep the avatar's copies: the
// mercenary list (183/7) and its active place (183/4), then the active mercenary's values
// (183/8) and mode (183/6) reach the player record's mercenary block; the chosen pet
// (183/14) hands its values to the follower, its new values (183/24), growth (183/16),
// money (183/39) and name (183/11) follow it there.
TEST_F(OwnEntryWires, TheMercenaryAndPetMessagesKeepTheAvatarsCopies) {
    stage_->CurrentStage = Tqo_StageCtrl::kNewRole;
    stage_->NextStage = Tqo_StageCtrl::kGame;
    Server(30, GameEntry({}));
    ASSERT_EQ(stage_->CurrentStage, Tqo_StageCtrl::kGame);
    Tqo_Player* player = OwnAvatar().Player();
    ASSERT_NE(player, nullptr);

    // Two mercenaries (kind, name, level, experience, qi, maximum qi, mode); the second
    // becomes the active one.
    auto mercenary = [](uint8_t kind, const ByteString& name) {
        return B(kind) + B(static_cast<uint8_t>(name.size())) + name + B(3) + I32(100) + I32(40) + I32(50) + B(0);
    };
    Server(183, B({7, 2}) + mercenary(1, "Gao") + mercenary(2, "Li"));
    Server(183, B({4, 2}));
    Server(183, B(8) + B(12) + I32(3400) + I32(55) + I32(90));
    Server(183, B({6, 2, 1}));
    const TRoleMercenary& block = player->MercenaryBlock;
    EXPECT_EQ((std::vector<int64_t>{block.Level, block.Experience, block.Qi, block.QiMax, block.ActionMode}),
              (std::vector<int64_t>{12, 3400, 55, 90, 2}));
    EXPECT_EQ(OwnCompanions().Mercenaries[2].Level, 12);
    EXPECT_EQ(OwnCompanions().Mercenaries[1].Level, 3);

    // The pet list: the second place's pet is chosen; its values come along to the follower.
    Server(183, B({22, 2}) + PetListRecord(52001, "Ah") + PetListRecord(52005, "Bo"));
    Server(183, B({14, 2}));
    const Tzv_Pet* pet = OwnAvatar().Pet.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->Kind, 52005);
    EXPECT_EQ(pet->Name, ByteString("Bo"));

    // Tameness, growth, satiety, fatigue, learning, strength, stamina, speed, mood,
    // health, growth points, kind, job experience, six life-skill experiences, the name.
    ByteString stats = B(70) + I32(12000) + B(60) + B(10) + B(5) + B(6) + B(7) + B(8) + B(80) + B(1) + B(3) +
                       U16(52005) + I32(450);
    for (int i = 1; i <= 6; ++i) stats += I32(i * 10);
    Server(183, B(24) + stats + "Lucky");
    pet = OwnAvatar().Pet.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ((std::vector<int64_t>{pet->Tameness, pet->Growth, pet->Satiety, pet->Fatigue, pet->Learning,
                                    pet->Strength, pet->Stamina, pet->Speed, pet->Mood, pet->GrowthPoints,
                                    pet->JobExperience}),
              (std::vector<int64_t>{70, 12000, 60, 10, 5, 6, 7, 8, 80, 3, 450}));
    EXPECT_EQ(pet->LifeSkillExp, (std::array<int32_t, 6>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(pet->Name, ByteString("Lucky"));
    // Growth raises learning and speed (attribute 1 and 4).
    Server(183, B({16, 1, 1, 9, 4, 11}));
    EXPECT_EQ(pet->Learning, 9);
    EXPECT_EQ(pet->Speed, 11);
    // Own money and the pet's money.
    Server(183, B(39) + I32(5000) + I32(777));
    EXPECT_EQ(pet->Money, 777);
    EXPECT_EQ(OwnRole()->PetMoney, 777);
    Server(183, B({11, 1}) + ByteString("Fido") + ByteString(6, '\0'));
    EXPECT_EQ(pet->Name, ByteString("Fido"));
    EXPECT_EQ(OwnRole()->PetPlaces[2].Name, ByteString("Fido"));

    // Choosing the first pet again hands the follower that pet's own values.
    Server(183, B({14, 1}));
    pet = OwnAvatar().Pet.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->Kind, 52001);
    EXPECT_EQ(pet->Tameness, 0);
    EXPECT_EQ(pet->Money, 0);
    EXPECT_EQ(pet->LifeSkillExp[5], 0);
    OwnCompanions() = RoleCompanions{};
}

}  // namespace
}  // namespace qc::test
