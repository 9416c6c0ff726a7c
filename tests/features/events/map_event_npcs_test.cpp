// The roaming event NPCs at the event spots, the city event NPCs' flags, the sea headquarters' spots, the travelling NPC and the note
// of where an event NPC appeared.
#include <gtest/gtest.h>

#include "features/events/event_fixture.h"
#include "features/events/map_event_npcs.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "windows/control_bar_link.h"
#include "world/npcs.h"
#include "world/qo_playermanager.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// Messages with code 50 go in through Send, and the tests read what the handlers leave in the NPC
// table, PlayerManager's EventFlags, EventPlacesOfControlBar and the note log. The byte after the
// code picks the branch: 18 for roaming NPCs, 19 and 20 for city flags, 21 for headquarters spots,
// 90 for appearance notes and 92 for the traveller. Most branches depend on the own character's
// map, so MakeOwn comes before the first Send there. EventPlacesOfControlBar is global state,
// which is why the fixture resets it both before and after each test.
class MapEventNpcTest : public EventTest {
protected:
    MapEventNpcTest() {
        EventPlacesOfControlBar() = {};
        table = &context.AddModule<WorldModule>().CreateNpcManager();
    }
    ~MapEventNpcTest() override { EventPlacesOfControlBar() = {}; }
    // Adds an NPC at Top + 1 and looks it up by the value AddNpc returns. It starts out shown, so
    // a test that expects an NPC to appear must first set Shown to 0.
    Tqo_NPC& Npc(int32_t kind, int32_t x, int32_t y) {
        Tqo_NPC& n = *table->At(table->AddNpc(table->Top + 1, kind, "n"));
        n.X = x;
        n.Y = y;
        n.Shown = 1;
        return n;
    }
    Tqo_NPCManager* table = nullptr;
};

// The spots file of the test: count, then map, x, y per spot.
ByteString EventSpotBytes(const std::vector<EventSpot>& spots) {
    // Two bytes for the count and six for each spot, so one spot makes a file of 8 bytes.
    ByteString b = EvI16(static_cast<int64_t>(spots.size()));
    for (const EventSpot& s : spots) b += EvI16(s.map) + EvI16(s.x) + EvI16(s.y);
    return b;
}

class RoamingEventNpcTest : public MapEventNpcTest {
protected:
    RoamingEventNpcTest() {
        std::filesystem::create_directories(dir.path() / "dat");
        // The messages carry x and y but no map, so this file is what ties (600, 300) to map 1000
        // and (50, 60) to map 3000. It must exist before the first roaming message is sent.
        platform::WriteFileReplacing(dir.path() / "dat" / "EventSpot.dat",
                                     EventSpotBytes({{1000, 600, 300}, {1000, 700, 400}, {3000, 50, 60}}));
        SetDataRoots(dir.path(), dir.path());
    }
    ~RoamingEventNpcTest() override { SetDataRoots(oldData, oldClient); }
    // Slot k as (id, map, x, y).
    std::array<int32_t, 4> Slot(size_t k) const {
        // Bytes 0 to 6 hold the flags, then come slots of 14 bytes: a 2-byte id and three 4-byte
        // numbers. Slot 2 starts at 7 + 28 = 35. The id is read unsigned, since 59002 does not fit
        // a signed 16-bit number.
        const uint8_t* at = &PlayerManager()->EventFlags[7 + 14 * k];
        return {LoadLE16(at), LoadLEInt32(at + 2), LoadLEInt32(at + 6), LoadLEInt32(at + 10)};
    }
    static ByteString Record(int32_t id, int32_t x, int32_t y, int mode) { return EvI32(id) + EvI16(x) + EvI16(y) + EvB(mode); }

    test::TempDir dir;
    // Both roots are saved while the members are initialised, before the constructor body replaces
    // them, so the destructor can put the earlier ones back.
    std::string oldData = DataRoot(), oldClient = ClientRoot();
};

TEST_F(RoamingEventNpcTest, ArrivalsFillTheirSlotAndShowTheNpcOnTheOwnMap) {
    MakeOwn(7, 1000, 100, 100);
    Tqo_NPC& roamer = Npc(59002, 0, 0);
    roamer.Shown = 0;
    Send(50, EvB(18) + Record(59002, 600, 300, 1) + Record(59005, 50, 60, 1) + Record(59011, 9, 9, 1));
    EXPECT_EQ(Slot(2), (std::array<int32_t, 4>{59002, 1000, 600, 300}));
    EXPECT_EQ(Slot(0), (std::array<int32_t, 4>{59005, 3000, 50, 60}));  // not a roaming id: slot 0
    EXPECT_EQ(Slot(5), (std::array<int32_t, 4>{}));                    // no spot at (9, 9): dropped
    EXPECT_EQ(roamer.Shown, 1);
    EXPECT_EQ(roamer.HomeX, 600);
    EXPECT_EQ(roamer.Y, 300);
    // Mode 2 is the departure: the same id and spot now empty the slot and hide the NPC that mode
    // 1 had shown.
    Send(50, EvB(18) + Record(59002, 600, 300, 2));
    EXPECT_EQ(Slot(2), (std::array<int32_t, 4>{}));
    EXPECT_EQ(roamer.Shown, 0);
}

TEST(EventSpotFileTest, ACutOrOverlongFileRaises) {
    EXPECT_EQ(ParseEventSpotFile(EventSpotBytes({{1000, 1, 2}, {9151, 3, 4}})).size(), 2u);
    // The first file keeps 6 of its 8 bytes and the second has one byte too many. The third brings
    // all 1566 bytes that its 261 spots need, so its length cannot be the reason for the refusal.
    for (const ByteString& bad : {EventSpotBytes({{1000, 1, 2}}).substr(0, 6), EventSpotBytes({{1000, 1, 2}}) + "x",
                                  EvI16(261) + ByteString(261 * 6, '\1')})
        EXPECT_THROW(ParseEventSpotFile(bad), GameError);
}

TEST_F(MapEventNpcTest, CityNpcFlagsFollowTheirIdsOnly) {
    auto& flags = PlayerManager()->EventFlags;
    // The flag index is the id less 59004: 59005 sets flag 1 and 59010 sets flag 6.
    Send(50, EvB(20) + EvI32(59005) + EvI32(59010));
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[6], 1);
    Send(50, EvB(19) + EvI32(59004) + EvI32(59011));  // not city NPCs: nothing
    // Comparing the whole array also catches a stray write into the roaming slots behind the
    // flags.
    EXPECT_EQ(flags, ([] {
                  std::array<uint8_t, 273> f{};
                  f[1] = f[6] = 1;
                  return f;
              }()));
    Send(50, EvB(19) + EvI32(59010));
    EXPECT_EQ(flags[6], 0);
}

TEST_F(MapEventNpcTest, SeaHeadquartersSpotsShowTheNpcsWhereAValueArrived) {
    MakeOwn(7, 2885, 100, 100);
    Tqo_NPC& first = Npc(56660, 200, 1740);    // spot 1
    Tqo_NPC& second = Npc(56665, 1900, 280);   // spot 24
    Tqo_NPC& other = Npc(40000, 300, 1700);    // not a spot NPC
    // A value left from before: the next message does not name spot 5, so it must come out as 0,
    // which shows that a message replaces the whole set of values.
    EventPlacesOfControlBar().SpotValues[5] = 9;
    Send(50, EvB(21) + EvB(24) + EvI16(3));
    EXPECT_EQ(EventPlacesOfControlBar().SpotValues[5], 0);
    EXPECT_EQ(EventPlacesOfControlBar().SpotValues[24], 3);
    EXPECT_EQ(first.Shown, 0);
    EXPECT_EQ(second.Shown, 1);
    EXPECT_EQ(other.Shown, 1);
    // A spot beyond 24 ends the branch after the records before it.
    const uint64_t dropped = Dropped();
    // The record for spot 1 still counts and the NPCs are still refreshed, although the message is
    // counted as dropped. Spot 24 is not named this time, so its NPC disappears.
    Send(50, EvB(21) + EvB(1) + EvI16(2) + EvB(25) + EvI16(2));
    EXPECT_EQ(Dropped(), dropped + 1);
    EXPECT_EQ(EventPlacesOfControlBar().SpotValues[1], 2);
    EXPECT_EQ(first.Shown, 1);
    EXPECT_EQ(second.Shown, 0);
}

TEST_F(MapEventNpcTest, TheTravellingNpcMovesToItsPlaceOnTheOwnMapAndPlaceZeroHidesIt) {
    MakeOwn(7, 1302, 100, 100);
    Tqo_NPC& traveller = Npc(60375, 5, 5);
    traveller.Shown = 0;
    Send(50, EvB(92) + EvB(8));  // place 8: map 1302 at (2200, 604)
    EXPECT_EQ(EventPlacesOfControlBar().TravellerMap, 1302);
    EXPECT_EQ(traveller.Shown, 1);
    EXPECT_EQ(traveller.X, 2200);
    EXPECT_EQ(traveller.HomeY, 604);
    Send(50, EvB(92) + EvB(1));  // another map's place: hidden here
    EXPECT_EQ(EventPlacesOfControlBar().TravellerMap, 3301);
    EXPECT_EQ(traveller.Shown, 0);
    // Shows the traveller again first; otherwise it would still be hidden from place 1 and the
    // check for place 0 would prove nothing.
    Send(50, EvB(92) + EvB(8));
    Send(50, EvB(92) + EvB(0));
    EXPECT_EQ(EventPlacesOfControlBar().TravellerMap, 0);
    EXPECT_EQ(traveller.Shown, 0);
}

TEST_F(MapEventNpcTest, AppearanceNotesNameTheMapAndShiftTheCoordinates) {
    struct Case {
        int32_t map;
        const char* name;
    };
    for (const Case c : {Case{1500, "蝴蝶谷"}, Case{8999, "扬州"}, Case{9000, "辽国"}, Case{9151, "大兴安岭"},
                         Case{9351, "大里城"}, Case{9200, ""}, Case{999, ""}})
        EXPECT_EQ(EventMapName(c.map), c.name) << c.map;
    // The shift depends on the map: 2000 adds 12800 to x (100 becomes 12900), 4000 also adds 9600
    // to y (200 becomes 9800), and 9200, which has no name, leaves both as sent.
    Send(50, EvB(90) + EvI16(60001) + EvI16(2000) + EvI16(100) + EvI16(200));
    Send(50, EvB(90) + EvI16(60001) + EvI16(4000) + EvI16(100) + EvI16(200));
    Send(50, EvB(90) + EvI16(60001) + EvI16(9200) + EvI16(100) + EvI16(200));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{" 出现在恒山12900,200", " 出现在衡山12900,9800", " 出现在100,200"}));
}

}  // namespace
}  // namespace qc::test
