// The server's event group (code 50 from sub-code 12 on): the branches of the handler
// itself, its fixed check replies, reads that end early, and the sub-codes it accepts
// and ignores.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/util/keys.h"
#include "features/events/event_fixture.h"
#include "windows/item_id_families.h"
#include "world/battle_experience.h"
#include "world/own_points.h"

namespace qc::test {
namespace {

// Feeds hand-built messages of code 50 to the handler and checks what they leave behind. A test
// puts the sub-code byte first, appends the fields with EvB, EvI16 and EvI32, and passes the
// result to Send. The effects show up in several places: replies in Sent(), lines in the log's
// notes and chats, stored values in role and EventRole(), and refused messages in the Dropped()
// count. That count is not assumed to start at zero, so a test reads it first and compares against
// it afterwards.
class ServerEventTest : public EventTest {};

TEST_F(ServerEventTest, CheckRepliesCarryTheSettingsValues) {
    // The order matters: the replies are matched by position below, 26 with 83, 27 with 18, 28
    // with 38 and 29 with 22.
    for (int sub : {26, 27, 28, 29}) Send(50, EvB(sub));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    const KeySettings& k = Keys();
    EXPECT_EQ(sent[0], EvB(83) + EvB(static_cast<int>(k.Constant("event_check_reply_83", 1))));
    EXPECT_EQ(sent[1], EvB(18) + EvB(static_cast<int>(k.Constant("event_check_reply_18", 1))));
    EXPECT_EQ(sent[2], EvB(38) + k.Text("event_check_word_38"));
    // The line above would accept a word of any length; this one pins it to eight bytes after the
    // code byte.
    EXPECT_EQ(sent[2].size(), 9u);
    EXPECT_EQ(sent[3], EvB(22) + EvB(static_cast<int>(k.Constant("event_check_reply_22", 1))));
    // 82 with 2: code 31 and the fixed 32-bit value.
    Send(50, EvB(82) + EvB(2));
    EXPECT_EQ(Sent().back(), EvB(31) + EvI32(k.Constant("event_check_reply_31", 4)));
}

TEST_F(ServerEventTest, EventActionsSendTheirActionCodeAndAFreshRandomNumber) {
    struct Case {
        int b;
        int code;  // 0: nothing sent
    };
    // The values 0 and 25 lie just outside the accepted range. The codes inside fit 12021 + (b -
    // 1) / 4 in whole numbers: 4 gives 12021, 5 gives 12022 and 24 gives 12021 + 5 = 12026.
    for (const Case c : {Case{0, 0}, Case{25, 0}, Case{1, 12021}, Case{4, 12021}, Case{5, 12022}, Case{24, 12026}}) {
        capture.Clear();
        Send(50, EvB(22) + EvB(c.b));
        if (c.code == 0) {
            EXPECT_TRUE(Sent().empty()) << c.b;
            continue;
        }
        ASSERT_EQ(Sent().size(), 1u) << c.b;
        const ByteString m = Sent()[0];
        // 11 fixed bytes, a 4-byte action code and a 4-byte random number make 19. The check must
        // stop the test here, because the copy below reads bytes 15 to 18.
        ASSERT_GE(m.size(), 19u);
        EXPECT_EQ(m.substr(0, 11), EvB(48) + EvI32(0) + EvB(1) + EvB(1) + EvB(0) + EvB(3) + EvB(0) + EvB(0)) << c.b;
        EXPECT_EQ(m.substr(11, 4), EvI32(c.code)) << c.b;
        uint32_t r = 0;
        std::memcpy(&r, m.data() + 15, 4);
        // The number differs from run to run, so only its upper bound can be checked.
        EXPECT_LE(r, 99998u);
    }
}

TEST_F(ServerEventTest, TheMartialArtListAndTheControlBarBlockNeedTheirWholeLength) {
    // A marker value: it survives only if the short list below writes nothing at all, not even its
    // first entry.
    role.MartialArts[0].ArtId = 777;
    // 100 bytes of a 450-byte list: nothing is copied, the record is dropped, the next
    // message is handled.
    const uint64_t dropped = Dropped();
    Send(50, EvB(24) + ByteString(100, '\x01'));
    EXPECT_EQ(role.MartialArts[0].ArtId, 777);
    EXPECT_EQ(Dropped(), dropped + 1);
    Send(50, EvB(25) + EvI16(321));
    EXPECT_EQ(EventRole().BattleValue, 321);

    ByteString list;
    // One entry takes 2 + 2 + 4 + 1 = 9 bytes, so fifty of them make the 450 bytes the handler
    // needs. Id, level and experience all depend on i, so an entry stored in the wrong place would
    // show.
    for (int i = 0; i < 50; ++i) list += EvI16(1000 + i) + EvI16(i) + EvI32(5 * i) + EvB(9);
    // The four extra bytes after the list must not get the message refused.
    Send(50, EvB(24) + list + "tail");
    EXPECT_EQ(role.MartialArts[0].ArtId, 1000);
    EXPECT_EQ(role.MartialArts[49].ArtId, 1049);
    EXPECT_EQ(role.MartialArts[49].Level, 49);
    EXPECT_EQ(role.MartialArts[49].Experience, 245);

    // One byte short of the 80 needed, so the block stays at zero. The next message uses another
    // letter and the exact length.
    Send(50, EvB(93) + ByteString(79, 'x'));
    EXPECT_EQ(EventRole().ControlBarBlock[0], 0);
    Send(50, EvB(93) + ByteString(80, 'y'));
    EXPECT_EQ(EventRole().ControlBarBlock[79], 'y');
}

TEST_F(ServerEventTest, TheKillRosterTakesEightPlayersAndDropsTheNinth) {
    ByteString p = EvB(38);
    // All nine players come in one message of six bytes each, so the roster fills up while the
    // message is still being read.
    for (int id = 1; id <= 9; ++id) p += EvI32(id) + EvI16(id * 10);
    Send(50, p);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(EventRole().KillRoster[static_cast<size_t>(i)].PlayerId, i + 1);
    // A known id updates its own entry.
    Send(50, EvB(38) + EvI32(3) + EvI16(99));
    // Id 3 took the third place above with 30 kills. The new count replaces that value; adding
    // would give 129.
    EXPECT_EQ(EventRole().KillRoster[2].Kills, 99);
}

TEST_F(ServerEventTest, ValuesNotesAndTheGamePointsLine) {
    // Sub-code 121 writes a global and not the role, so the test gives it a known start of 0,
    // which the 3 checked below cannot be mistaken for.
    ScopedGlobal<uint8_t> blocks{BattleExperienceBlocks(), uint8_t{0}};
    Send(50, EvB(39) + EvI16(500));
    Send(50, EvB(43) + "\x01\x02\x03\x04\x05");
    Send(50, EvB(44) + EvI16(77));
    Send(50, EvB(70) + EvI16(20));
    Send(50, EvB(121) + EvB(3));
    EXPECT_EQ(EventRole().SectBattleMoney, 500);
    // The fifth byte sent lands at index 5, so the points are counted from 1.
    EXPECT_EQ(role.SpecialSkillPoints[5], 5);
    EXPECT_EQ(OwnPoints().SpecialSkillLeft, 77);
    EXPECT_EQ(EventRole().ArtCapacity, 20);
    EXPECT_EQ(BattleExperienceBlocks(), 3);

    // Six results go out but five notes are expected, so results and notes do not pair up one to
    // one.
    for (int b : {0, 1, 2, 3}) Send(50, EvB(125) + EvB(b));
    Send(50, EvB(72) + EvB(2));
    Send(50, EvB(72) + EvB(3));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"兑换成功！", "兑换点数不足", "物品信息有误", "资格不符", "已领过奖品.."}));

    // The largest value without the top bit, so the highest one that is still accepted.
    Send(50, EvB(111) + EvI32(0x7FFFFFFF));
    EXPECT_EQ(role.GamePoints, 0x7FFFFFFFu);
    Send(50, EvB(111) + EvI32(0));
    EXPECT_EQ(role.GamePoints, 0u);
    // Both accepted values wrote a chat line. The first is removed so that the text for 0 can be
    // checked alone, and the size check then proves there were exactly two.
    log.chats.erase(log.chats.begin());
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, ByteString("系统讯息: 剩下点数:0    可玩期限：永久免费"));
    EXPECT_EQ(log.chats[0].second, 12);
    // A value with the top bit set is refused.
    const uint64_t dropped = Dropped();
    Send(50, EvB(111) + EvI32(0x80000000));
    EXPECT_EQ(Dropped(), dropped + 1);
    EXPECT_EQ(role.GamePoints, 0u);
}

TEST_F(ServerEventTest, PurchaseResultsNoteTheirTextAndUnknownResultsNothing) {
    // Ten results go out and six notes are expected. The whole list is compared, so a note from an
    // unknown result would break the match even if the known texts were right.
    for (int b : {0, 1, 2, 5, 8, 9}) Send(50, EvB(95) + EvB(b));
    for (int b : {0, 1, 4, 5}) Send(50, EvB(99) + EvB(b));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"购买成功", "剩余点数不足,或商品已售完", "商城购买人数太拥挤了，请等待",
                                                  "物品信息有误", "购买成功", "物品种类不对"}));
}

TEST_F(ServerEventTest, IgnoredSubCodesAndTheQuizReply) {
    const uint64_t dropped = Dropped();
    // These go out with no bytes after the sub-code. An unchanged drop count therefore also shows
    // that none of them tries to read a field.
    for (int sub : {30, 42, 71, 73, 76, 80, 89, 122, 124, 126, 129, 131, 200, 255}) Send(50, EvB(sub));
    EXPECT_EQ(Dropped(), dropped);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log.notes.empty());
    Send(50, EvB(91) + EvB(1));
    EXPECT_TRUE(EventRole().SpecialBattle);
    Send(50, EvB(91) + EvB(0));
    EXPECT_FALSE(EventRole().SpecialBattle);
    Send(50, EvB(91) + EvB(3));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], EvB(49) + EvB(9) + EvB(5));
    // A branch that needs a byte and finds none raises.
    Send(50, EvB(82));
    EXPECT_EQ(Dropped(), dropped + 1);
}

TEST_F(ServerEventTest, ItemInUseIsClearedByAnyOtherByte) {
    // Set beforehand, because the flag would otherwise be 0 already and the clearing would prove
    // nothing.
    ItemIdFamilyState().itemInUse = 1;
    Send(50, EvB(82) + EvB(7));
    EXPECT_EQ(ItemIdFamilyState().itemInUse, 0);
    // Without a game clock above 1,199 the flag is not set.
    Send(50, EvB(82) + EvB(1));
    EXPECT_EQ(ItemIdFamilyState().itemInUse, 0);
}

TEST_F(ServerEventTest, LightShadowSlotsOfACharacter) {
    Tqo_Man& own = MakeOwn(4321, 1, 100, 100);
    role.CharacterId = 4321;
    // Three pairs of a 16-bit effect id and a 32-bit value. With id 0 the slots stay empty
    // although the values are not zero, which leaves all three free for the adds below.
    Send(50, EvB(130) + EvB(1) + EvI32(4321) + EvI16(0) + EvI32(1) + EvI16(0) + EvI32(2) + EvI16(0) + EvI32(3));
    for (const auto& s : own.LightShadows) EXPECT_EQ(s.EffectId, 0);
    for (int id : {11, 12, 13}) Send(50, EvB(130) + EvB(4) + EvI32(4321) + EvI16(id) + EvI32(id));
    Send(50, EvB(130) + EvB(2) + EvI32(4321) + EvI16(14) + EvI32(1));  // a fourth: refused, no note
    EXPECT_EQ(own.LightShadows[2].EffectId, 13);
    EXPECT_TRUE(log.notes.empty());
    // Form 3 carries only the effect id. It finds 12 in the middle slot and empties it there.
    Send(50, EvB(130) + EvB(3) + EvI32(4321) + EvI16(12));
    EXPECT_EQ(own.LightShadows[1].EffectId, 0);
    // The shared reader's rule: a 32-bit value with the top bit set raises.
    const uint64_t dropped = Dropped();
    Send(50, EvB(130) + EvB(4) + EvI32(0x80000001) + EvI16(20) + EvI32(1));
    EXPECT_EQ(Dropped(), dropped + 1);
}

TEST_F(ServerEventTest, TheDeletionDateOpensItsPopUpAndLineFourCancelsTheDeletion) {
    TMav_Form form;
    Mav_Form() = &form;
    // The date is a count of days held in a double, with 1899-12-30 as day 0.
    double date = 46023.0;  // 2026-01-01
    uint64_t bits = 0;
    std::memcpy(&bits, &date, 8);
    ByteString p = EvB(123);
    // The double travels as its raw eight bytes, lowest byte first. It is copied into an integer
    // above because a double cannot be shifted.
    for (int i = 0; i < 8; ++i) p.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    Send(50, p);
    EXPECT_DOUBLE_EQ(EventRole().DeletionDate, date);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("您的角色将于下列时间被删除"));
    EXPECT_EQ(form.Header, ByteString("2026/1/1"));
    // Whole-number division comes first: 295 / 2 is 147, and 147 - 32 gives 115.
    EXPECT_EQ(form.HeaderX, 295 / 2 - 4 * 8);
    EXPECT_EQ(form.Left, 280);
    EXPECT_EQ(form.Height, 326);
    ASSERT_EQ(form.Lines.size(), 6u);
    // Lines is indexed from 0 while ChooseLine counts from 1, so this entry is the one picked by
    // ChooseLine(4) below.
    EXPECT_EQ(form.Lines[3], ByteString("2.我要取消删角设定"));
    form.ChooseLine(3);
    EXPECT_TRUE(Sent().empty());
    // The date is sent again so that the second choice is made on a newly filled list.
    Send(50, p);
    form.ChooseLine(4);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], EvB(49) + EvB(195));
    // A zero date is stored and shows nothing.
    Send(50, EvB(123) + ByteString(8, '\0'));
    EXPECT_FALSE(form.ListShown());
    // The form is a local of this test, so the global must not go on pointing to it after the test
    // returns.
    Mav_Form() = nullptr;
}

// A weapon record as the server sends it: key, owner, then the kind's own fields.
ByteString WeaponWire(StageWeaponRecords::Kind kind, uint16_t key, int32_t owner, uint16_t durability) {
    // The two kinds differ in one field: a special weapon has a 1-byte name index where an
    // attribute weapon has a 2-byte item id. That makes records of 24 and 25 bytes, and a reader
    // using the wrong kind would misread every field after it.
    ByteString r = EvI16(key) + EvI32(owner);
    r += kind == StageWeaponRecords::kSpecial ? EvB(2) : EvI16(15120);
    r += EvB(1) + EvB(15) + EvB(3) + EvB(16) + EvB(2) + EvB(0) + EvB(4) + EvI16(77) + EvI16(1200) +
         EvI16(durability) + EvI16(300) + EvI16(0);
    return r;
}

TEST_F(ServerEventTest, AttributeWeaponMessagesKeepBothTablesByOwner) {
    role.CharacterId = 4242;
    // Ties the worn weapon to its record: the values message below carries no key, and it is the
    // record with key 501 that changes.
    role.EquipSlots[6].Variant = 501;
    StageWeaponRecords& w = context.WeaponRecords();
    struct Table {
        StageWeaponRecords::Kind kind;
        // The first four are the sub-codes of the kind's messages; own is the number of places
        // reserved for the player's weapons.
        int gain, both, values, gone, own;
    };
    for (const Table t : {Table{StageWeaponRecords::kSpecial, 74, 75, 77, 83, 2},
                          Table{StageWeaponRecords::kAttribute, 105, 106, 107, 108, 20}}) {
        SCOPED_TRACE(t.gain);
        log.notes.clear();
        // Every own place filled by gains; one more gain stores nothing but still notes.
        for (int n = 1; n <= t.own + 1; ++n) Send(50, EvB(t.gain) + WeaponWire(t.kind, 500 + n, 4242, 900));
        EXPECT_EQ(log.notes.size(), static_cast<size_t>(t.own + 1));
        EXPECT_EQ(log.notes.back(), "获得属性武器");
        // The gain beyond the last place had key 503 for the special kind and 521 for the
        // attribute kind. A result of 0 means not found, which is possible because places are
        // counted from 1.
        EXPECT_EQ(w.FindKey(t.kind, 500 + t.own + 1), 0);
        const TWeaponRecord first = w.Record(t.kind, 1);
        EXPECT_EQ(first.Key, 501);
        EXPECT_EQ(first.AKind, 15);
        EXPECT_EQ(first.BValue, 2);
        EXPECT_EQ(first.Durability, 900);
        EXPECT_EQ(first.MaxDurability, 1200);
        EXPECT_EQ(first.BaseStrength, 300);
        if (t.kind == StageWeaponRecords::kSpecial) {
            EXPECT_EQ(first.NameIndex, 2);
        }
        else EXPECT_EQ(first.ItemId, 15120);

        // Two players' weapons: the own record with a known key is replaced in place, the
        // other player's go to the other places.
        Send(50, EvB(t.both) + EvI16(0) + WeaponWire(t.kind, 502, 4242, 11) + WeaponWire(t.kind, 9000, 77, 22));
        EXPECT_EQ(w.Record(t.kind, 2).Durability, 11);
        // The other player's weapon takes the first place after the own ones, 3 or 21.
        EXPECT_EQ(w.FindKey(t.kind, 9000), t.own + 1);

        // The worn weapon's values: durability, proficiency and points at their offsets.
        Send(50, EvB(t.values) + EvI16(640) + EvI16(55) + EvB(9));
        EXPECT_EQ(w.Record(t.kind, 1).Durability, 640);
        EXPECT_EQ(w.Record(t.kind, 1).Proficiency, 55);
        EXPECT_EQ(w.Record(t.kind, 1).Points, 9);
        const uint64_t dropped = Dropped();
        // The message needs five bytes. The durability of 1 is complete but must not be stored
        // before the rest has been read.
        Send(50, EvB(t.values) + EvI16(1) + EvI16(2));  // four bytes: dropped, nothing changed
        EXPECT_EQ(Dropped(), dropped + 1);
        EXPECT_EQ(w.Record(t.kind, 1).Durability, 640);

        Send(50, EvB(t.gone) + EvI16(501));
        EXPECT_EQ(w.FindKey(t.kind, 501), 0);
        EXPECT_EQ(w.Record(t.kind, 1).Key, 0);
    }
}

TEST_F(ServerEventTest, AttributeResultsNoteTheirTextAndAnUnknownResultIsDropped) {
    // 1 and 6 are the ends of the accepted range, and 7 and 0 lie just outside it. An unknown
    // result here counts as a dropped message.
    Send(50, EvB(78) + EvB(1));
    Send(50, EvB(78) + EvB(6));
    const uint64_t dropped = Dropped();
    Send(50, EvB(78) + EvB(7));
    Send(50, EvB(78) + EvB(0));
    EXPECT_EQ(Dropped(), dropped + 2);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"设定成功", "合成失败"}));
}

TEST_F(ServerEventTest, SubCodesBelowTwelveStayWithTheStageController) {
    // Wrapped in std::string so that the texts are compared and not the addresses of two character
    // arrays.
    EXPECT_EQ(std::string(context.Messages().NameOf(50, 12)), "HandleServerEvent");
    EXPECT_EQ(std::string(context.Messages().NameOf(50, 255)), "HandleServerEvent");
    EXPECT_EQ(context.Messages().NameOf(50, 11), nullptr);  // registered by the world handlers
}

}  // namespace
}  // namespace qc::test
