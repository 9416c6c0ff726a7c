// The own character's answers as the running client asks them: the server's records fill
// the own character through the registry (the character record, attributes, art places,
// conditions, pets), and a map event's conditions, touched the way the scene's frame
// touches a map object, test the record; an event whose conditions hold asks the server
// (code 107), one whose conditions fail asks nothing. The contest service's restore (169/10)
// fills the pools again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace own_queries {

constexpr int32_t kOwnId = 9;
constexpr uint16_t kPack = 40331, kBasket = 37387;  // two of the carriers (bag 3)
constexpr uint16_t kLearnedArt = 9001, kOtherArt = 9002;

// One attribute record of code 123: the number and the flagged five-byte value (flag 1:
// the value is unsigned 32 bits).
ByteString Attr(uint8_t number, uint32_t value, bool unsignedValue = false) {
    return B(number) + B(unsignedValue ? 1 : 0) + I32(static_cast<int32_t>(value));
}

struct RecordItem {
    uint16_t id;
    uint16_t variant;
    uint8_t durability;
};

// The character record of code 29 with its item list (by default the two carriers in bag
// 3) and an empty attribute block.
ByteString CharacterRecord(const std::vector<RecordItem>& items = {{kPack, 0, 1}, {kBasket, 0, 1}}) {
    ByteString p = I32(kOwnId) + U16(0) + U16(0) + U16(0) + U16(0);
    p += U16(static_cast<uint16_t>(items.size()));
    for (const RecordItem& i : items) p += U16(i.id) + U16(i.variant) + B(i.durability);
    p += ByteString(50, '\0');
    return p + ByteString(879, '\0');
}

// A pet record of the pet list (183/22): kind and name, the rest zero.
ByteString PetRecord(uint16_t kind, const ByteString& name) {
    ByteString p = B(0) + U16(kind) + B(static_cast<uint8_t>(name.size())) + name;
    p += B(0) + I32(0) + ByteString(9, '\0') + I32(0) + I32(0);
    for (int i = 0; i < 6; ++i) p += I32(0);
    return p;
}

// A condition of art levels (types 1-4, 11-14): art id and level per entry.
std::string ArtCondition(uint8_t type, const std::vector<std::pair<uint16_t, int32_t>>& arts) {
    std::string s{static_cast<char>(type), '\0', '\1'};
    s += I32(static_cast<int32_t>(arts.size()));
    for (const auto& [id, level] : arts) s += U16(id) + I32(level) + I32(0);
    return s + '\xff';
}

class OwnQueriesWires : public ::testing::Test {
protected:
    OwnQueriesWires() {
        client_.Context().messageLog.Set(&notes_);
        items_.Add(kPack, 35, "pack");
        items_.Add(kBasket, 35, "basket");
        role_.CharacterId = kOwnId;
        scene_.CreateWorld();
        if (PlayerManager()->Find(kOwnId) == nullptr) PlayerManager()->AddPlayer(kOwnId);
        objects_.Item(0).ObjType = 0;
        objects_.Item(0).Events = {0};
    }
    ~OwnQueriesWires() override { scene_.FreeWorld(); }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The character as the server gives it: strength and the attribute 36 at 10, sect 15
    // with its rank value 37, gang 12, attribute 75 at 300, the money, and art 9001 learned
    // at level 20 in place 0.
    void FillOwnCharacter(uint32_t money, const std::vector<RecordItem>& items = {{kPack, 0, 1}, {kBasket, 0, 1}}) {
        Send(29, CharacterRecord(items));
        Send(123, Attr(30, 10) + Attr(36, 10) + Attr(73, 37) + Attr(65, 15) + Attr(70, 12) + Attr(75, 300) +
                      Attr(60, money, true) + Attr(180, 1));
        Send(118, B({181, 0, 4}) + B(0) + I32(kLearnedArt) + B({181, 0, 2}) + B(0) + I32(20));
    }
    // A touch of the map object whose one event has the one condition: true when the event
    // went to the server.
    bool Touch(const std::string& condition) {
        TRud_EventPack pack(false);
        ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
        pack.ReadPackage(BuildEventPackage({{"asked", 1, {0}, {0}}}, {condition}, {ParamEffect(14, 7)}));
        sent_.Clear();
        const bool happened = pack.Happen(objects_, 0, TTouchRecord{TTouchRecord::MapObject, 0, 1, "asked"});
        bool asked = false;
        for (const ByteString& m : sent_.Drain()) asked = asked || (!m.empty() && static_cast<uint8_t>(m[0]) == 107);
        EXPECT_EQ(happened, asked);
        return asked;
    }
    // The carrying limit as a condition on attribute 53 sees it: at least the limit, not
    // at least one more.
    bool EventsSeeTheLimit(int32_t limit) {
        return Touch(TaggedCondition(1, {{53, limit}}, {})) && !Touch(TaggedCondition(1, {{53, limit + 1}}, {}));
    }

    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    TRud_objArray objects_;
};

// Each condition type tests the record by its code (types 1-4: every entry by code 0 at
// least, 1 below, 2 equal, 3 not equal; 11-14: some entry): the carrying limit of
// attribute 53, the sect, gang and attribute 75 kept in the avatar's player record, the
// money, attributes that are never compared, item counts and art levels, an art not
// learned counting as below and unequal.
TEST_F(OwnQueriesWires, MapEventConditionsTestTheOwnCharacterAsTheServerGaveIt) {
    FillOwnCharacter(100);
    ASSERT_EQ(role_.GetFactionId(), 15);
    struct Case {
        const char* what;
        std::string condition;
        bool asks;
    };
    // The limit: 5 x 10 + 3 x 10, two carriers 200, sect 15 at rank 37 adds 6.
    const std::vector<Case> cases = {
        {"limit at least 286", TaggedCondition(1, {{53, 286}}, {}), true},
        {"limit at least 287", TaggedCondition(1, {{53, 287}}, {}), false},
        {"sect, gang, attribute 75 equal", TaggedCondition(3, {{65, 15}, {70, 12}, {75, 300}}, {}), true},
        {"one of them differs", TaggedCondition(3, {{65, 14}, {70, 12}, {75, 300}}, {}), false},
        {"some of them equal", TaggedCondition(13, {{65, 14}, {75, 300}}, {}), true},
        {"money below 101", TaggedCondition(2, {{60, 101}}, {}), true},
        {"money below 100", TaggedCondition(2, {{60, 100}}, {}), false},
        {"attribute 230 is not compared", TaggedCondition(4, {{230, 5}}, {}), false},
        {"one pack", TaggedCondition(3, {}, {{kPack, 1}}), true},
        {"basket count not 1", TaggedCondition(4, {}, {{kBasket, 1}}), false},
        {"art at least 20", ArtCondition(1, {{kLearnedArt, 20}}), true},
        {"art below 20", ArtCondition(2, {{kLearnedArt, 20}}), false},
        {"art not learned: below", ArtCondition(2, {{kOtherArt, 1}}), true},
        {"art not learned: not equal", ArtCondition(4, {{kOtherArt, 0}}), true},
        {"art not learned: at least", ArtCondition(1, {{kOtherArt, 0}}), false},
        {"art not learned: equal", ArtCondition(3, {{kOtherArt, 0}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Touch(c.condition), c.asks) << c.what;
}

// Money is an unsigned 32-bit value that the server fills to its full range: a condition
// on it compares the whole value (three thousand million is at least 100 and not below
// it) rather than failing the event of a character who meets it.
TEST_F(OwnQueriesWires, AConditionOnMoneyAboveTwoThousandMillionComparesTheWholeValue) {
    FillOwnCharacter(3000000000u);
    EXPECT_TRUE(Touch(TaggedCondition(1, {{60, 100}}, {})));
    EXPECT_FALSE(Touch(TaggedCondition(2, {{60, 100}}, {})));
}

// The active pet adds to the carrying limit by its kind (52008 adds 20, others 10): after
// the first pet is abandoned the second moves into its place, and choosing that place
// again adds the second pet's share.
TEST_F(OwnQueriesWires, TheActivePetsKindAddsItsShareToTheCarryingLimit) {
    FillOwnCharacter(100);
    Send(183, B({22, 2}) + PetRecord(52001, "A") + PetRecord(52008, "B"));
    Send(183, B({14, 1}));
    EXPECT_TRUE(EventsSeeTheLimit(296));
    Send(183, B({15, 1}));  // the active pet abandoned
    EXPECT_TRUE(EventsSeeTheLimit(286));
    Send(183, B({14, 1}));
    EXPECT_TRUE(EventsSeeTheLimit(306));
}

// The contest service's restore (169/10) fills jing, qi, shen and inner force to their
// maximums and ends every condition but slot 17.
TEST_F(OwnQueriesWires, TheContestRestoreFillsThePoolsAndKeepsOnlyConditionSeventeen) {
    FillOwnCharacter(100);
    Send(123, Attr(21, 100) + Attr(22, 10) + Attr(23, 200) + Attr(24, 20) + Attr(25, 300) + Attr(26, 30) +
                  Attr(28, 50) + Attr(27, 5));
    Send(114, B({62, 5}) + B(0) + I32(3) + B({62, 17}) + B(0) + I32(4) + B({62, 9}) + B(0) + I32(2));
    ASSERT_EQ(role_.StatusSlots[5], 3);
    ASSERT_EQ(role_.StatusSlots[17], 4);
    Send(169, B(10));
    EXPECT_EQ(role_.Jing, 100);
    EXPECT_EQ(role_.Qi, 200);
    EXPECT_EQ(role_.Shen, 300);
    EXPECT_EQ(role_.Neili, 50);
    EXPECT_EQ(role_.StatusSlots[5], 0);
    EXPECT_EQ(role_.StatusSlots[9], 0);
    EXPECT_EQ(role_.StatusSlots[17], 4);
}

// A move effect into another map group on horseback asks whether the map is closed to
// horses: into a closed one the horse is dismounted (159/2 with 2), noted and sent to the
// stable (159/2 with 4); into an open map, or on foot, nothing is sent for the horse.
TEST_F(OwnQueriesWires, RidingIntoAMapClosedToHorsesSendsTheHorseToTheStable) {
    struct Case {
        const char* what;
        int32_t map;
        bool rides, stabled;
    } cases[] = {
        {"closed map, riding", 1001, true, true},
        {"open map, riding", 3000, true, false},
        {"closed map, on foot", 1001, false, false},
    };
    const ByteString dismount = B({159, 2, 2}), stable = B({159, 2, 4});
    for (const Case& c : cases) {
        Send(172, B({9, 3}) + ByteString(21, '\0'));  // the own horse, of kind 2
        Send(172, B(3) + I32(kOwnId) + B(c.rides ? 1 : 2));
        ASSERT_NE(ManManager()->OwnAvatar(), nullptr) << c.what;
        ASSERT_EQ(ManManager()->OwnAvatar()->Riding != 0, c.rides) << c.what;
        TRud_EventPack pack(false);
        ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
        pack.ReadPackage(BuildEventPackage({{"move", 1, {}, {0}}}, {}, {MoveEffect(c.map, 5, 5, 0)}));
        notes_.notes.clear();
        sent_.Clear();
        ASSERT_TRUE(pack.Happen(objects_, 0, TTouchRecord{TTouchRecord::MapObject, 0, 1, "move"})) << c.what;
        scene_.RunEffect();
        const std::vector<ByteString> sent = sent_.Drain();
        const auto sentOne = [&](const ByteString& m) {
            for (const ByteString& s : sent)
                if (s == m) return true;
            return false;
        };
        EXPECT_EQ(sentOne(dismount), c.stabled) << c.what;
        EXPECT_EQ(sentOne(stable), c.stabled) << c.what;
        const bool noted = std::find(notes_.notes.begin(), notes_.notes.end(), ByteString("马匹寄放至马厩")) != notes_.notes.end();
        EXPECT_EQ(noted, c.stabled) << c.what;
        EXPECT_TRUE(scene_.ChangeScenePending) << c.what;
        scene_.ChangeScenePending = false;  // as the server's map entry leaves it
        scene_.ClearEffects();
    }
}

// The decay (20/4) takes the perishable goods and closes up the bag: the entry that the
// inventory put on the shortcut bar moves to its new place, and its quick slot and the
// place on the bar's current page follow it.
TEST_F(OwnQueriesWires, ADecayClosesUpTheBagAndTheQuickSlotFollowsItsEntry) {
    constexpr uint16_t kHerb = 30001, kPill = 45001;  // perishable (kind 21); kept (kind 35)
    items_.Add(kHerb, 21, "herb");
    items_.Add(kPill, 35, "pill");
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal(GameSet(), &set);
    Send(29, CharacterRecord({{kPill, 0, 9}, {kHerb, 0, 1}, {kPill, 2, 9}, {kHerb, 0, 1}, {kHerb, 0, 1}, {kPill, 5, 9}}));
    ASSERT_EQ(role_.Bag(3).Length, 6);
    client_.Context().OwnCharacter().PutOnShortcut(3, 3, 5);
    ASSERT_EQ(role_.QuickSlots[3].EntryIndex, 5);
    ASSERT_EQ(role_.Bag(3).Places[5].State, entry_state::kLinked);

    Send(20, B(4) + I32(0) + I32(1));
    ASSERT_EQ(role_.Bag(3).Length, 3);
    for (int place = 0; place < 3; ++place) {
        EXPECT_EQ(role_.Bag(3).Places[static_cast<size_t>(place)].Id(), kPill) << place;
        EXPECT_EQ(role_.Bag(3).Places[static_cast<size_t>(place)].Variant, std::vector<int16_t>({0, 2, 5})[static_cast<size_t>(place)]);
    }
    EXPECT_EQ(role_.Bag(3).Places[2].State, entry_state::kLinked);
    EXPECT_EQ(role_.QuickSlots[3].EntryIndex, 2);
    EXPECT_EQ(set.ShortcutBar[static_cast<size_t>(set.CurrentBarPage - 1)][3].EntryIndex, 2);
}

// A touch of an NPC's place (object kind 2) is refused with "身上物品已满" while the own
// character carries more than 385 items, more than 285 of them outside bag 5.
TEST_F(OwnQueriesWires, AnNpcPlaceRefusesACharacterCarryingTooManyItems) {
    constexpr uint16_t kHerb = 30001, kToken = 50100;  // bag 3; bag 5
    items_.Add(kHerb, 21, "herb");
    items_.Add(kToken, 40, "token");
    objects_.Item(1).ObjType = 2;
    objects_.Item(1).Events = {0};
    struct Case {
        int herbs, tokens;
        bool refused;
    } cases[] = {{286, 100, true}, {285, 101, false}, {300, 85, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.herbs);
        std::vector<RecordItem> items(static_cast<size_t>(c.herbs), RecordItem{kHerb, 0, 9});
        items.insert(items.end(), static_cast<size_t>(c.tokens), RecordItem{kToken, 0, 9});
        Send(29, CharacterRecord(items));
        ASSERT_EQ(role_.Bag(5).Count, c.tokens);
        TRud_EventPack pack(false);
        ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
        pack.ReadPackage(BuildEventPackage({{"talk", 1, {}, {0}}}, {}, {ParamEffect(14, 7)}));
        notes_.notes.clear();
        EXPECT_EQ(pack.Happen(objects_, 1, TTouchRecord{TTouchRecord::MapObject, 1, 2, "talk"}), !c.refused);
        EXPECT_EQ(notes_.notes == std::vector<ByteString>{"身上物品已满"}, c.refused);
        scene_.ClearEffects();
    }
}

// The inventory's drop of a weapon on its equipment place asks whether the character
// meets the item's requirements: the gender byte, the level of a named art that is learned
// (an art not learned does not refuse), and the requirement code's skill level (last digit
// 1) or experience (2); another last digit refuses nothing. A refusal says so; an accepted
// weapon is asked for and the server's answer (23) puts it on.
TEST_F(OwnQueriesWires, EquippingAWeaponTestsItsRequirementsAgainstTheRecord) {
    struct Case {
        const char* what;
        uint16_t id;
        uint8_t gender;
        uint16_t art, artLevel;
        int32_t code;
        uint16_t value;
        bool accepted;
    } cases[] = {
        {"for women", 16501, 2, 0, 0, 0, 0, false},
        {"for men", 16502, 1, 0, 0, 0, 0, true},
        {"the learned art at 21", 16503, 0, kLearnedArt, 21, 0, 0, false},
        {"the learned art at 20", 16504, 0, kLearnedArt, 20, 0, 0, true},
        {"an art not learned", 16505, 0, kOtherArt, 99, 0, 0, true},
        {"skill 5 level 21", 16506, 0, 0, 0, 51, 21, false},
        {"skill 5 level 20", 16507, 0, 0, 0, 51, 20, true},
        {"skill 5 experience 1000", 16508, 0, 0, 0, 52, 1000, false},
        {"skill 5 experience 999", 16509, 0, 0, 0, 1052, 999, true},
        {"another last digit", 16510, 0, 0, 0, 53, 65535, true},
    };
    uint32_t now = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemRd& weapon = items_.Add(c.id, 1, "weapon");
        weapon.EquipSlot = 6;
        weapon.NeedRoleType = c.gender;
        weapon.NeedArtId = c.art;
        weapon.NeedArtLevel = c.artLevel;
        weapon.NeedCode = c.code;
        weapon.NeedValue = c.value;
        FillOwnCharacter(100, {{c.id, 0, 50}});
        Send(123, Attr(64, 1));                                                         // male
        Send(118, B({100, 5, 1}) + B(0) + I32(20) + B({100, 5, 2}) + B(0) + I32(999));  // skill 5: level 20, 999
        ASSERT_EQ(role_.Bag(1).Length, 1);
        notes_.notes.clear();
        sent_.Clear();
        now += 1000;
        SetTickNow(now);
        client_.Context().OwnCharacter().EquipFromBag(6, 1, 0);
        EXPECT_EQ(notes_.notes.empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"条件不足，无法装备"});
            EXPECT_TRUE(sent_.Drain().empty());
            continue;
        }
        EXPECT_FALSE(sent_.Drain().empty());
        Send(23, I32(kOwnId) + B(6) + U16(c.id) + U16(0) + B(50));
        EXPECT_EQ(role_.EquipSlots[6].ItemId, static_cast<int16_t>(c.id));
    }
}

}  // namespace own_queries
}  // namespace qc::test
