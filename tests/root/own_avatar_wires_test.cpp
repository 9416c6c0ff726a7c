// What the own character's records hand to its avatar on the map, as the running client
// reaches it: the world built by the scene controller links the own character to the
// avatar in place 0, and the server's records through the registry change what the
// avatar shows (its name colour, status marks, sect look, life-skill title and the items
// drawn on its figure).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "handlers/horse_handlers.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/ui_core.h"
#include "windows/qo_itemform.h"
#include "world/mav_itemnpc.h"
#include "world/followers.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kAvatarOwnerId = 9;
constexpr uint16_t kContestSword = 11128;  // a sect-contest weapon (slot 6)
constexpr uint16_t kFishingToken = 50060;  // the sect-10 lay disciple's token (bag 5)


// The message-29 record of the own character: no remains, the item list, the avatar's
// 50-byte record and the 879-byte attribute block with the PK value, two conditions and
// a life skill at level 47 on place 2.
ByteString OwnDeathRecord() {
    ByteString p = I32(kAvatarOwnerId) + U16(0) + U16(0) + U16(0) + U16(0);
    p += U16(2);
    p += U16(kContestSword) + U16(0) + ByteString(1, '\x32');
    p += U16(kFishingToken) + U16(0) + ByteString(1, '\x01');
    p += ByteString(50, '\0');
    ByteString block(879, '\0');
    block[160] = static_cast<char>(0xD0);  // attribute 69 + 2000 = 2000
    block[161] = 0x07;
    block[171] = static_cast<char>(0xD0);  // attribute 80 likewise
    block[172] = 0x07;
    block[78] = 2;                         // attribute 56, the PK value
    block[95 + 2 * 5] = 3;                 // status slot 5 ("中毒")
    block[95 + 2 * 2] = 1;                 // status slot 2 ("内伤")
    block[461 + 5 * 2] = 47;               // trained skill 2 at level 47
    return p + block;
}

class OwnAvatarWires : public ::testing::Test {
protected:
    OwnAvatarWires() {
        client_.Context().messageLog.Set(&notes_);
        items_.Add(kContestSword, 0, "sword").EquipSlot = 6;
        items_.Add(kFishingToken, 40, "token");
        role_.CharacterId = kAvatarOwnerId;
        scene_.CreateWorld();
    }
    ~OwnAvatarWires() override { scene_.FreeWorld(); }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    Tqo_Man& Avatar() { return *ManManager()->OwnAvatar(); }

    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

// The own character's record gives the avatar its PK value, its two condition bytes, its
// sect look from the carried token and its life-skill title; later attribute and
// condition records change them. A stall the avatar runs keeps its mark through them.
TEST_F(OwnAvatarWires, TheOwnRecordsGiveTheAvatarItsNameColourMarksLookAndTitle) {
    ASSERT_NE(ManManager()->OwnAvatar(), nullptr);
    ASSERT_EQ(Avatar().Id, kAvatarOwnerId);
    Avatar().ActionState = 0x05;  // an action under way: the low six bits are kept
    Send(29, OwnDeathRecord());
    EXPECT_EQ(Avatar().Infamy, 2);
    EXPECT_EQ(Avatar().StatusFlags, 0x01);
    EXPECT_EQ(Avatar().ActionState, 0x45);
    EXPECT_EQ(Avatar().SectLook, 1);
    // Level 47 of the third skill: the fourth level word with the third skill word.
    EXPECT_EQ(Avatar().LifeTitle, 33);
    EXPECT_EQ(Tqo_Man::LifeTitleText(Avatar().LifeTitle), ByteString("学徒织布"));

    // Attribute 56 alone (code 123); the poison cured and the stun set (code 114, kind 62).
    Send(123, ByteString("\x38\x00\x00\x00\x00\x00", 6));
    EXPECT_EQ(Avatar().Infamy, 0);
    Avatar().StatusFlags |= kStallMarkBit;  // the stall sign was placed meanwhile
    Avatar().ExtraMarks[0] = 1;             // a mark shown for the frostbite of slot 21
    Send(114, ByteString("\x3e\x05\x00\x00\x00\x00\x00", 7) + ByteString("\x3e\x09\x00\x05\x00\x00\x00", 7));
    EXPECT_EQ(Avatar().StatusFlags, 0x02 | kStallMarkBit);
    EXPECT_EQ(Avatar().ActionState, 0x45);
    EXPECT_EQ(Avatar().ExtraMarks[0], 0);
    Send(114, ByteString("\x3e\x02\x00\x00\x00\x00\x00", 7));
    EXPECT_EQ(Avatar().ActionState, 0x05);
}

// A worn weapon drawn on the avatar goes from its figure when it breaks (code 147) and
// when the server sends it back to the bags (code 24, mark 13).
TEST_F(OwnAvatarWires, ABrokenOrReturnedWeaponLeavesTheAvatarsFigure) {
    Send(29, OwnDeathRecord());
    const ByteString shown = I32(kAvatarOwnerId) + ByteString(1, '\x06') + U16(kContestSword) + U16(0) + ByteString(1, '\x32');
    Send(23, shown);
    ASSERT_EQ(role_.EquipSlots[6].ItemId, kContestSword);
    ASSERT_EQ(Avatar().WornItems[2].ItemId, kContestSword);
    Send(147, U16(kContestSword) + U16(0) + ByteString("\x32\x00", 2));
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(Avatar().WornItems[2].ItemId, 0);

    Send(23, shown);
    ASSERT_EQ(Avatar().WornItems[2].ItemId, kContestSword);
    Send(24, I32(kAvatarOwnerId) + ByteString(1, '\x0d'));
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(Avatar().WornItems[2].ItemId, 0);
}

// Attribute 75 (code 123) lives in the avatar's player record beside the sect and gang
// ids, where the map-event conditions read it.
TEST_F(OwnAvatarWires, AttributeSeventyFiveIsKeptInTheAvatarsPlayerRecord) {
    if (PlayerManager()->Find(kAvatarOwnerId) == nullptr) PlayerManager()->AddPlayer(kAvatarOwnerId);
    Send(123, ByteString("\x4b\x00", 2) + I32(300) + ByteString("\x46\x00", 2) + I32(12));
    const Tqo_Player* record = Avatar().Player();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Attr75, 300);
    EXPECT_EQ(record->OrgId, 12);
    EXPECT_TRUE(role_.CompareAttribute(75, 2, 300));
    EXPECT_FALSE(role_.CompareAttribute(75, 1, 300));
}

// A pet follower named by the server (183/23) keeps its name when a later record changes
// only its kind: an empty name names nothing.
TEST_F(OwnAvatarWires, APetFollowerKeepsItsNameWhenARecordNamesNone) {
    Send(183, B(23) + I32(kAvatarOwnerId) + U16(52003) + ByteString("Bao"));
    ASSERT_NE(Avatar().Pet, nullptr);
    const Tzv_Pet* first = Avatar().Pet.get();
    EXPECT_EQ(first->Name, ByteString("Bao"));
    Send(183, B(23) + I32(kAvatarOwnerId) + U16(52005));
    ASSERT_EQ(Avatar().Pet.get(), first);
    EXPECT_EQ(first->Kind, 52005);
    EXPECT_EQ(first->Name, ByteString("Bao"));
    Send(183, B(23) + I32(kAvatarOwnerId) + U16(52005) + ByteString("Mei"));
    EXPECT_EQ(first->Name, ByteString("Mei"));
}

// The own horse record (172/9) is the own character's mount: its first byte (kind + 1,
// 0 none) is kept as the mount the map's encounters read, its name (a length byte and up
// to 10 bytes) and its stamina and full stamina (LE16 at 12 and 14) go with it, and the
// avatar gets the horse of that kind with that name and stamina, or loses its horse.
TEST_F(OwnAvatarWires, TheOwnHorseRecordIsTheMountTheAvatarShows) {
    auto record = [](uint8_t kindByte, const ByteString& nameField, uint16_t stamina, uint16_t maxStamina) {
        ByteString r = B(9);
        r += static_cast<char>(kindByte);
        r += nameField;
        r.resize(13, '\0');  // the sub-code, the kind and the name field
        r += U16(stamina) + U16(maxStamina);
        r.resize(23, '\x7F');  // the six bytes after them are kept as they came
        return r;
    };
    auto field = [](const ByteString& name) { return B(static_cast<uint8_t>(name.size())) + name; };
    struct Case {
        uint8_t kindByte;
        ByteString nameField;
        uint16_t stamina, maxStamina;
        int32_t horseKind;  // -1: no horse
        ByteString name;
    } cases[] = {
        {3, field("Red Hare"), 620, 1000, 2, "Red Hare"},
        {1, field(""), 1400, 1400, 0, ""},
        {0, field("Gone"), 5, 9, -1, ""},
        {6, field("TenLetters"), 1, 1600, 5, "TenLetters"},
        // A length above 10 takes the ten bytes the field holds.
        {2, B(14) + ByteString("ElevenBytes", 10), 800, 800, 1, "ElevenByte"},
        {0, field(""), 0, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kindByte));
        Send(172, record(c.kindByte, c.nameField, c.stamina, c.maxStamina));
        EXPECT_EQ(role_.MountKind, c.kindByte);
        if (c.horseKind < 0) {
            EXPECT_EQ(Avatar().Horse, nullptr);
            continue;
        }
        EXPECT_EQ(role_.MountName, c.name);
        EXPECT_EQ(role_.MountStamina, c.stamina);
        EXPECT_EQ(role_.MountMaxStamina, c.maxStamina);
        ASSERT_NE(Avatar().Horse, nullptr);
        EXPECT_EQ(Avatar().Horse->Kind, c.horseKind);
        EXPECT_EQ(Avatar().Horse->GetName(), c.name);
        EXPECT_EQ(Avatar().Horse->Stamina, c.stamina);
        EXPECT_EQ(Avatar().Horse->MaxStamina, c.maxStamina);
    }
    // A record cut short changes nothing.
    Send(172, record(2, field("Short"), 5, 5).substr(0, 12));
    EXPECT_EQ(role_.MountKind, 0);
    EXPECT_EQ(Avatar().Horse, nullptr);

    // The hunger record measures the stamina against the record's full stamina: a tenth of
    // it or more is no hunger; below, the horse starves.
    notes_.notes.clear();
    Send(172, record(3, field("Red"), 500, 40));
    Send(172, B(4) + U16(4));
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(role_.MountStamina, 4);
    Send(172, B(4) + U16(3));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"马儿快饿死了"});
    EXPECT_EQ(role_.MountStamina, 3);
    ASSERT_NE(Avatar().Horse, nullptr);
    EXPECT_EQ(Avatar().Horse->Stamina, 3);
}

// The server's own horse record (172/9) gives the own character its mount byte and the
// avatar its horse; the horse's jump (172/11) gives the mount value that a decay (20/4)
// wears down while the avatar rides; and the hunger record's last stamina sends the horse
// back to the stable or lets it die by that mount byte.
TEST_F(OwnAvatarWires, TheOwnHorseRecordGivesTheMountByteAndTheJumpTheValueADecayWears) {
    ScopedGlobal<OwnStatusValues> status{OwnStatus(), OwnStatusValues{}};
    const ByteString ownId = I32(kAvatarOwnerId);
    struct Case {
        uint8_t kindByte;
        const char* lastNote;
    };
    for (const Case c : {Case{5, "马儿回马厩"}, Case{2, "马儿死亡"}}) {
        SCOPED_TRACE(c.kindByte);
        notes_.notes.clear();
        Send(172, B({9, c.kindByte}) + ByteString(21, '\0'));
        EXPECT_EQ(role_.MountKind, c.kindByte);
        ASSERT_NE(Avatar().Horse, nullptr);
        EXPECT_EQ(Avatar().Horse->Kind, c.kindByte - 1);

        Send(172, B(11) + ownId + U16(100) + U16(100) + U16(120) + U16(130) + I32(5000));
        EXPECT_EQ(OwnStatus().MountValue, 5000u);
        Send(172, B(3) + ownId + B(1));
        ASSERT_NE(Avatar().Riding, 0);
        Send(20, B(4) + I32(0) + I32(1));
        EXPECT_EQ(OwnStatus().MountValue, 4996u);

        Send(172, B(4) + U16(0));
        EXPECT_EQ(Avatar().Horse, nullptr);
        ASSERT_FALSE(notes_.notes.empty());
        EXPECT_EQ(notes_.notes.back(), ByteString(c.lastNote));
    }
    // A jump of another character leaves the own mount value alone.
    ManManager()->AddMan(77);
    Send(172, B(11) + I32(77) + U16(0) + U16(0) + U16(10) + U16(10) + I32(9));
    EXPECT_EQ(OwnStatus().MountValue, 4996u);
}

// The characters' horse messages through the registry: a horse given (172/6) with its
// kind and text, renamed (172/2), ridden and left (172/3), taken away (172/5); the horse
// list (172/7) gives each visible character its horse and riding; a character out of view
// is passed over. The stable's and the resting horse's notes (172/8, 10, 12), the horse
// state byte (13), the entertainment coins (50) and the item a shark brings (53).
TEST_F(OwnAvatarWires, TheCharactersHorseMessagesGiveNameRideAndTakeTheirHorses) {
    ScopedGlobal<HorseAndSharkState> horses{HorseAndShark(), HorseAndSharkState{}};
    Tqo_Man& other = *ManManager()->GetMan(ManManager()->AddMan(77));
    Send(172, B({6}) + I32(77) + B({3}) + ByteString("Dobbin"));
    ASSERT_NE(other.Horse, nullptr);
    EXPECT_EQ(other.Horse->Kind, 2);
    EXPECT_EQ(other.Horse->GetName(), ByteString("Dobbin"));
    Send(172, B({2}) + I32(77) + ByteString("Bay"));
    EXPECT_EQ(other.Horse->GetName(), ByteString("Bay"));
    Send(172, B({3}) + I32(77) + B({1}));
    EXPECT_NE(other.Riding, 0);
    Send(172, B({3}) + I32(77) + B({2}));
    EXPECT_EQ(other.Riding, 0);
    Send(172, B({5}) + I32(77));
    EXPECT_EQ(other.Horse, nullptr);
    Send(172, B({7}) + I32(77) + B({1, 4, 3}) + ByteString("Red") + ByteString(7, '\0') + I32(88) + B({1, 2, 0}) +
                  ByteString(10, '\0'));
    ASSERT_NE(other.Horse, nullptr);
    EXPECT_EQ(other.Horse->Kind, 3);
    EXPECT_EQ(other.Horse->GetName(), ByteString("Red"));
    EXPECT_NE(other.Riding, 0);
    Send(172, B({6}) + I32(88) + B({2}) + ByteString("x"));  // 88 is not in view
    Send(172, B({6}) + I32(77) + B({0}));
    EXPECT_EQ(other.Horse, nullptr);

    notes_.notes.clear();
    Send(172, B({8}));
    Send(172, B({10}) + ByteString("Old"));
    Send(172, B({12, 30}));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"没有马匹可领", "马厩中的马儿 Old 老死", "马儿正在休息，需30秒才能领"}));
    Send(172, B({13, 7}));
    EXPECT_EQ(HorseAndShark().HorseState, 7);
    Send(172, B({50}) + I32(1234));
    EXPECT_EQ(HorseAndShark().EntertainmentCoins, 1234);
    EXPECT_EQ(role_.CountItem(kFishingToken), 0);
    Send(172, B({53}) + U16(kFishingToken) + U16(0) + B({1}));
    EXPECT_EQ(role_.CountItem(kFishingToken), 1);
}

// The avatar's records with the inventory window of the game stage.
class OwnAvatarInventoryWires : public OwnAvatarWires {
protected:
    OwnAvatarInventoryWires() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
    ~OwnAvatarInventoryWires() override { FreeUiCore([] { Context().Windows().FreeCoreWindows(); }); }

    UiCoreScope ui_;
    Tqo_ItemForm inventory_;
    ScopedGlobal<Tqo_ItemForm*> inventoryGlobal_{ItemForm(), &inventory_};
};

// Confusion (status slot 10, code 114 kind 62) closes the open inventory and marks the
// avatar; another condition leaves the window open, and a hidden window stays hidden.
TEST_F(OwnAvatarInventoryWires, ConfusionClosesTheOpenInventory) {
    struct Case {
        const char* name;
        bool open;
        uint8_t slot;
        bool openAfter;
    };
    const Case cases[] = {
        {"confusion closes the open window", true, 10, false},
        {"poison leaves it open", true, 5, true},
        {"a hidden window stays hidden", false, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(114, B({0x3e, 10, 0, 0, 0, 0, 0}) + B({0x3e, 5, 0, 0, 0, 0, 0}));
        inventory_.SetVisible(c.open);
        Send(114, B({0x3e, c.slot, 0, 1, 0, 0, 0}));
        EXPECT_EQ(inventory_.Visible, c.openAfter);
        EXPECT_EQ((Avatar().ActionState & 0x80) != 0, c.slot == 10);
    }
}

}  // namespace
}  // namespace qc::test
