// The map event package, map objects, event triggers and conditions, the effect queue,
// entering a scene and the map-event part of the scene frame.
#include <gtest/gtest.h>

#include "base/byte_io.h"
#include "base/diag.h"
#include "net/msg_registry.h"
#include "scene/scene_fixture.h"
#include "support/converted_messages.h"

namespace qc::test {
namespace {

std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}

// ---- the package loader ----------------------------------------------------------------

struct PackageTest : SceneTest {
    TRud_EventPack pack{false};
    void Read(const std::string& conditions, int32_t conditionCount, const std::string& effects, int32_t effectCount) {
        pack.ReadPackage(Le32(0) + Le32(conditionCount) + conditions + Le32(effectCount) + effects);
    }
};

TEST_F(PackageTest, ConditionAndEffectLayoutsAsATable) {
    // Tag 7 is followed by nothing: the next byte is read as the next tag.
    Read(std::string("\x01\x00\x07\x02", 4) + Le32(1) + std::string("\x1e\x00", 2) + Le32(9) + "\xff" + "\x1d" +
             std::string("\x06\xff\x03\xff\xff\xff", 6) + std::string(5, '\xff'),
         3, "", 0);
    ASSERT_EQ(pack.ConditionCount, 3);
    ASSERT_EQ(pack.Conditions[0].AttributeList.size(), 1u);
    EXPECT_EQ(pack.Conditions[0].AttributeList[0].Code, 30);
    EXPECT_EQ(pack.Conditions[0].AttributeList[0].Value, 9);
    EXPECT_EQ(pack.Conditions[1].Type, 29);  // followed directly by the next type byte
    EXPECT_EQ(pack.Conditions[2].DateFrom[1], 3);

    // Kind 3 takes 13 bytes; kind 13's last byte 0 sets Flag, 1 clears it.
    const std::string effects = MoveEffect(1001, 5, 6, 2) + std::string("\x0d", 1) + Le32(1) + Le32(2) + std::string(1, '\0') +
                                std::string("\x0d", 1) + Le32(1) + Le32(2) + "\x01" + DialogueEffect({4, -1});
    Read("", 0, effects, 4);
    ASSERT_EQ(pack.EffectCount, 4);
    EXPECT_EQ(pack.Effects[0].MapId, 1001);
    EXPECT_EQ(pack.Effects[0].Facing, 2);
    EXPECT_TRUE(pack.Effects[1].Flag);
    EXPECT_FALSE(pack.Effects[2].Flag);
    EXPECT_EQ(pack.Effects[3].TextIds, (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(pack.Effects[3].EffectIndex, 3);
}

// A package that holds more records than a table, or breaks off, raises at the first
// record it cannot keep; the records read before stay, and the counts say how many.
TEST_F(PackageTest, APackageBeyondATablesCapacityKeepsTheRecordsReadBefore) {
    const std::vector<EventSpec> one{{"e", 1, {}, {}}};
    const std::vector<EventSpec> events(2049, EventSpec{"e", 1, {}, {}});
    struct Case {
        const char* what;
        std::string package;
        int32_t events, conditions, effects;
    } cases[] = {
        {"2,049 events", BuildEventPackage(events, {}, {}), 2048, 0, 0},
        {"2,049 conditions", BuildEventPackage(one, std::vector<std::string>(2049, std::string(1, '\x1d')), {}), 1, 2048, 0},
        {"3,201 effects", BuildEventPackage(one, {}, std::vector<std::string>(3201, std::string(1, '\0'))), 1, 0, 3200},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(pack.ReadPackage(c.package), RangeError) << c.what;
        EXPECT_EQ(pack.EventCount, c.events) << c.what;
        EXPECT_EQ(pack.ConditionCount, c.conditions) << c.what;
        EXPECT_EQ(pack.EffectCount, c.effects) << c.what;
    }
    EXPECT_EQ(pack.Effects[3199].EffectIndex, 3199);
    // Two events announced, one there: the one stays.
    const std::string cut = BuildEventPackage({{"a", 1, {}, {}}, {"b", 1, {}, {}}}, {}, {});
    EXPECT_THROW(pack.ReadPackage(cut.substr(0, 4 + 29)), GameError);
    EXPECT_EQ(pack.EventCount, 1);
    EXPECT_EQ(pack.ConditionCount, 0);
}

TEST_F(PackageTest, DamagedPackagesRaise) {
    EXPECT_THROW(pack.ReadPackage(Le32(-1)), RangeError);
    EXPECT_THROW(pack.ReadPackage(Le32(0) + Le32(0) + Le32(1) + "\x01" + Le32(1000000)), ReadError);
    EXPECT_THROW(pack.ReadPackage(Le32(1) + std::string(20, 'n') + "\x02" + Le32(-1)), ReadError);
    pack.ReadPackage(BuildEventPackage({{"e", 2, {}, {}}}, {}, {}));
    EXPECT_FALSE(pack.Events[0].Status);  // status 2 is off
}

TEST_F(PackageTest, EntryNamesAndTexts) {
    EXPECT_EQ(TRud_EventPack::EntryName(7), "0007");
    EXPECT_EQ(TRud_EventPack::EntryName(123456), "123456");
    ASSERT_TRUE(pack.ReadTextBlock(BuildTextBlock({{12, "old"}, {13, "only old"}}), false));
    ASSERT_TRUE(pack.ReadTextBlock(BuildTextBlock({{12, "new"}}), true));
    EXPECT_EQ(pack.GetText(12), "new");
    EXPECT_EQ(pack.GetText(13), "only old");
    EXPECT_EQ(pack.GetText(-1), "");
    EXPECT_EQ(pack.GetText(99), "");
    // A text past the inflated data and a wrong inflated size are refused whole.
    std::string bad = BuildTextBlock({{1, "abc"}});
    bad[16] = 100;  // the first text's offset
    EXPECT_FALSE(pack.ReadTextBlock(bad, true));
    EXPECT_EQ(pack.GetText(12), "old");
    std::string size = BuildTextBlock({{1, "abc"}});
    size[0] = 9;
    EXPECT_FALSE(pack.ReadTextBlock(size, false));
    EXPECT_EQ(pack.GetText(13), "");
}

TEST(LzssEntries, AMismatchOrMissingHeaderIsAFailedLoad) {
    ByteString out;
    const char* why = "";
    const std::string packed = PackEntry("hello world");
    EXPECT_TRUE(UnpackLzssEntry(packed, out, why));
    EXPECT_EQ(out, "hello world");
    std::string wrongSize = packed;
    wrongSize[4] = 20;
    EXPECT_FALSE(UnpackLzssEntry(wrongSize, out, why));
    EXPECT_FALSE(UnpackLzssEntry("no header", out, why));
}

// Loading a map: an entry whose decoder output differs from its announced size says
// "Evt express error" and loads no events; a package past a table's capacity keeps the
// events read before the fault.
TEST_F(SceneTest, LoadingAMapsEventsSaysAnExpressErrorAndKeepsWhatWasRead) {
    ObjectSpec area{3, 5, 5, 1, 7, "area", 0, 0, 40, 40, 0, 0, 1, {}};
    area.events = {0};
    std::string wrongSize = PackEntry(BuildEventPackage({{"a", 1, {}, {}}}, {}, {}));
    wrongSize[4] = static_cast<char>(wrongSize[4] + 1);  // one byte more announced than packed
    const std::vector<EventSpec> events(2049, EventSpec{"e", 1, {}, {}});
    Write("pic\\NpcMrg3.mrg", {{"1001", PackEntry(BuildObjectMap("Scene", {area}))},
                                {"1002", PackEntry(BuildObjectMap("Scene", {area}))}});
    Write("pic\\EvtMrg3.mrg", {{"1001", wrongSize}, {"1002", PackEntry(BuildEventPackage(events, {}, {}))}});
    MakeScene();
    ConvertedMessages shown;
    ASSERT_TRUE(RudObjArray()->LoadMapObjects(1001));
    EXPECT_EQ(shown.texts, std::vector<ByteString>{"Evt express error"});
    EXPECT_EQ(RudEventPack()->EventCount, 0);
    ASSERT_TRUE(RudObjArray()->LoadMapObjects(1002));
    EXPECT_EQ(RudEventPack()->EventCount, 2048);
    EXPECT_EQ(shown.texts.size(), 1u);  // a range error is no express error
}

// ---- map objects -----------------------------------------------------------------------

struct ObjectTest : SceneTest {
    void Archives(const std::vector<ObjectSpec>& objects, const std::string& package, const std::string& mapName = "Scene") {
        Write("pic\\NpcMrg3.mrg", {{"1001", PackEntry(BuildObjectMap(mapName, objects))}});
        Write("pic\\EvtMrg3.mrg", {{"1001", PackEntry(package)}});
        Write("pic\\TextMrg2.mrg", {{"Text2", BuildTextBlock({{12, "hello"}, {40, "bye"}})}});
    }
};

TEST_F(ObjectTest, LoadsObjectsEventsAndTables) {
    ObjectSpec plain{3, 5, 5, 1, 7, "area", 0, 0, 40, 40, 0, 0, 1, {}};
    plain.events = {0};
    ObjectSpec npc{9, 10, 5, 1, 301, "npc", 0, 2, 40, 40, 0, 0, 1, {}};
    npc.events = {1};
    Archives({plain, npc}, BuildEventPackage({{"a", 1, {}, {0}}, {"talk", 0, {}, {1}}}, {},
                                             {ParamEffect(14, 12), DialogueEffect({12, -1, 40})}));
    MakeScene();
    ASSERT_TRUE(RudObjArray()->LoadMapObjects(1001));
    EXPECT_TRUE(RudEventPack()->IsSceneMap);
    EXPECT_EQ(RudObjArray()->Count, 2);
    EXPECT_EQ(RudObjArray()->Item(9).Name, "npc");
    EXPECT_EQ(RudEventPack()->EventCount, 2);
    ASSERT_EQ(RudEventPack()->NpcCount, 1);
    EXPECT_EQ(RudEventPack()->NpcTable[0].Id, 301);
    EXPECT_EQ(RudEventPack()->NpcTable[0].DialogueIds[0], 12);
    EXPECT_EQ(RudEventPack()->NpcTable[0].DialogueIds[1], 0);
    EXPECT_EQ(RudEventPack()->NpcTable[0].DialogueIds[2], 40);
    EXPECT_EQ(RudEventPack()->GetText(40), "bye");
    // The area test: a plain area by its top-left cell, an NPC place around its centre.
    EXPECT_TRUE(RudObjArray()->Item(3).ContainsPoint(100, 100, 20, false));
    EXPECT_FALSE(RudObjArray()->Item(3).ContainsPoint(140, 100, 20, false));
    EXPECT_TRUE(RudObjArray()->Item(9).ContainsPoint(219, 119, 20, false));
    EXPECT_FALSE(RudObjArray()->Item(9).ContainsPoint(220, 100, 20, false));
    EXPECT_FALSE(RudObjArray()->Item(9).ContainsPoint(200, 100, 20, true));
    EXPECT_TRUE(RudObjArray()->Item(3).ContainsPoint(100, 100, 20, true));
}

TEST_F(ObjectTest, TileMapHeadersAndTileCells) {
    struct Case {
        const char* name;
        bool scene;
    };
    for (const Case& c : {Case{"TownMap", false}, Case{"Townmap", false}, Case{"TownMAP", true}, Case{"ab", true}}) {
        TRud_objArray objects(false);
        TRud_EventPack pack(false);
        objects.ReadObjects(BuildObjectMap(c.name, {}), pack);
        EXPECT_EQ(pack.IsSceneMap, c.scene) << c.name;
    }
    TRud_Object o;
    o.X = 10;
    o.Y = 5;
    o.Id = 1;
    o.Width = 48;
    o.Height = 96;
    EXPECT_TRUE(o.ContainsPoint(480, 240, 48, false));
    EXPECT_TRUE(o.ContainsPoint(527, 335, 48, false));
    EXPECT_FALSE(o.ContainsPoint(528, 240, 48, false));
}

TEST_F(ObjectTest, DamagedEntriesLeaveTheMapEmpty) {
    TRud_objArray objects(false);
    TRud_EventPack pack(false);
    ObjectSpec far;
    far.slot = 3200;
    EXPECT_THROW(objects.ReadObjects(BuildObjectMap("x", {far}), pack), RangeError);
    Write("pic\\NpcMrg3.mrg", {{"1001", "not packed"}});
    MakeScene();
    EXPECT_FALSE(RudObjArray()->LoadMapObjects(1001));
    EXPECT_EQ(RudObjArray()->Count, 0);
    EXPECT_EQ(RudEventPack()->EventCount, 0);
}

TEST_F(ObjectTest, TheEightHundredFirstNpcEndsTheTable) {
    TRud_objArray objects(false);
    TRud_EventPack pack(false);
    for (int i = 0; i < 802; ++i) {
        objects.Items[static_cast<std::size_t>(i)].Id = i;
        objects.Items[static_cast<std::size_t>(i)].ObjType = 2;
    }
    objects.Items[805].Id = 805;
    objects.Items[805].ObjType = 3;
    pack.BuildObjectTables(objects);
    EXPECT_EQ(pack.NpcCount, 800);
    EXPECT_EQ(pack.HunterCount, 0);  // hunters after it get no entries
}

TEST_F(ObjectTest, AServerObjectIsAppendedNeverOverwritingAnotherNpc) {
    TRud_objArray objects(false);
    TRud_EventPack pack(false);
    for (int i = 0; i < 3; ++i) {
        objects.Items[static_cast<std::size_t>(i)].Id = 100 + i;
        objects.Items[static_cast<std::size_t>(i)].ObjType = 2;
    }
    objects.Count = 3;
    pack.BuildObjectTables(objects);
    // Slot 3 is free, while NPC entry 3 would be the fourth: with two NPCs earlier at 0
    // and 1 and one at 2, the new one must go to entry 3 (= NpcCount), not anywhere else.
    objects.Items[1].Id = -1;  // slot 1 free: the object goes there, its entry to the end
    std::string payload;
    ByteWriter w;
    w.UInt16(0);
    w.UInt16(555);
    w.UInt16(4);
    w.UInt16(6);
    w.Byte(1);
    w.UInt16(0);
    w.Byte(3);
    payload = w.Take() + "new" + std::string("\x01\x02\x00", 3);
    ByteReader r(payload);
    EXPECT_EQ(pack.AddServerObject(objects, 41, r), 1);
    EXPECT_EQ(pack.NpcCount, 4);
    EXPECT_EQ(pack.NpcTable[1].Id, 101);  // the entry of slot 1's old NPC stays
    EXPECT_EQ(pack.NpcTable[3].Id, 555);
    EXPECT_EQ(objects.Item(1).Events, (std::vector<int32_t>{2}));
    ByteReader other(payload);
    EXPECT_EQ(pack.AddServerObject(objects, 42, other), -1);
    EXPECT_EQ(pack.NpcCount, 4);
}

}  // namespace
}  // namespace qc::test
