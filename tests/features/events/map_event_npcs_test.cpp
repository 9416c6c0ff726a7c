// The city event NPCs' flags and the note of where an event NPC appeared.
#include <gtest/gtest.h>

#include "features/events/event_fixture.h"
#include "features/events/map_event_npcs.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

class MapEventNpcTest : public EventTest {};

TEST_F(MapEventNpcTest, CityNpcFlagsFollowTheirIdsOnly) {
    auto& flags = PlayerManager()->EventFlags;
    Send(50, EvB(20) + EvI32(59005) + EvI32(59010));
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[6], 1);
    Send(50, EvB(19) + EvI32(59004) + EvI32(59011));  // not city NPCs: nothing
    EXPECT_EQ(flags, ([] {
                  std::array<uint8_t, 272> f{};
                  f[1] = f[6] = 1;
                  return f;
              }()));
    Send(50, EvB(19) + EvI32(59010));
    EXPECT_EQ(flags[6], 0);
}

TEST_F(MapEventNpcTest, AppearanceNotesNameTheMapAndShiftTheCoordinates) {
    struct Case {
        int32_t map;
        const char* name;
    };
    for (const Case c : {Case{1500, "蝴蝶谷"}, Case{8999, "扬州"}, Case{9000, "辽国"}, Case{9151, "大兴安岭"},
                         Case{9351, "大里城"}, Case{9200, ""}, Case{999, ""}})
        EXPECT_EQ(EventMapName(c.map), c.name) << c.map;
    Send(50, EvB(90) + EvI16(60001) + EvI16(2000) + EvI16(100) + EvI16(200));
    Send(50, EvB(90) + EvI16(60001) + EvI16(4000) + EvI16(100) + EvI16(200));
    Send(50, EvB(90) + EvI16(60001) + EvI16(9200) + EvI16(100) + EvI16(200));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{" 出现在恒山12900,200", " 出现在衡山12900,9800", " 出现在100,200"}));
}

}  // namespace
}  // namespace qc::test
