#include "demo_scene.h"

#include "demo_arcade_games.h"
#include "demo_art.h"

#include "platform/files.h"

#include <utility>
#include <vector>

#include "demo_lottery.h"
#include "support/archive_writer.h"
#include "support/effect_table_writer.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/sprite_writer.h"
#include "demo_arcade.h"
#include "demo_puzzles.h"
#include "demo_sharks.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// Kind 27, service 6 with its argument, the station.
std::string CartScheduleEffect() {
    std::string e = test::ParamEffect(27, 6);
    e += std::string("\x01\x00\x00\x00", 4);
    return e;
}

// A person of a map's object table: its place (cells), id, name and motion, an area of
// `size` pixels square around it and its events.
test::ObjectSpec MapPerson(const DemoMapNpc& p, uint8_t type, int32_t size, std::vector<int32_t> events) {
    test::ObjectSpec o;
    o.slot = p.number;
    o.x = p.cellX;
    o.y = p.cellY;
    o.mode = 4;
    o.id = p.id;
    o.name = p.name;
    o.type = type;
    o.width = size;
    o.height = size;
    o.motion = p.moveKind;
    o.events = std::move(events);
    return o;
}

}  // namespace

bool WriteDemoScene(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "dat", ec);
    fs::create_directories(share / "pic", ec);

    // The scene map: 1000 x 800 pixels, 40 x 50 cells, a wall at row 30; one element in
    // each group around the start point (0, 0).
    test::SceneMapSpec map;
    map.ground = "0000";
    map.width = 1000;
    map.height = 800;
    map.rows = 40;
    map.columns = 50;
    for (int c = 10; c < 40; ++c) map.blocked.push_back({30, c});
    map.groups[0] = {{0, "20001", 40, 40, 20, 20, 0, 0, 1}};   // under everything
    map.groups[1] = {{0, "30001", 40, 60, 120, 40, 4, 0, 1}};  // sorted with the figures
    map.groups[2] = {{0, "40001", 30, 20, 300, 10, 0, 0, 1}};  // above
    map.groups[3] = {{0, "50001", 30, 20, 340, 10, 0, 0, 1}};
    map.areas = {{200, 200, 400, 400, 4}};
    // The campaign server's arena (map 15044) is a scene map on the same ground.
    if (!test::WriteArchive(share / "dat" / "WSG.dat", {{"0000", test::BuildSceneMap(map)},
                                                        {std::to_string(kDemoArenaMap), test::BuildSceneMap(map)}})) {
        error = "cannot write dat/WSG.dat";
        return false;
    }
    if (!test::WriteArchive(share / "pic" / "ScenePic.mrg", {{"20001", OneColourElementPicture(40, 40, 0x2945)},
                                                             {"30001", OneColourElementPicture(40, 60, 0x8410)},
                                                             {"40001", OneColourElementPicture(30, 20, 0xFFE0)},
                                                             {"50001", OneColourElementPicture(30, 20, 0x07FF)}})) {
        error = "cannot write pic/ScenePic.mrg";
        return false;
    }

    // The objects: an area of 100 x 100 pixels from the start point, whose two events
    // ask the server (the second is tried when the first is refused), and an NPC.
    test::ObjectSpec area;
    area.slot = 0;
    area.id = 1;
    area.name = "入口";
    area.width = 100;
    area.height = 100;
    area.events = {0, 1};
    test::ObjectSpec npc;
    npc.slot = 1;
    npc.x = 12;
    npc.y = 8;
    npc.id = 301;
    npc.name = "店小二";
    npc.type = 2;
    npc.width = 40;
    npc.height = 40;
    npc.events = {2};
    // The lottery seller beside him: touching him asks which of the lottery's services
    // (event 3).
    test::ObjectSpec seller = npc;
    seller.slot = 2;
    seller.x = 20;
    seller.id = 302;
    seller.name = "彩票商";
    seller.events = {3};
    // The fish pond: stepping into it starts the catch-fish game (event 4).
    test::ObjectSpec fish = DemoFishArea(4);
    fish.slot = 3;
    // The ferry: stepping into it starts the river crossing (event 7).
    const test::ObjectSpec river = DemoRiverArea(7);
    test::ObjectSpec portal;
    portal.slot = 4;
    portal.x = kDemoPortalX / 20;
    portal.y = kDemoPortalY / 20;
    portal.id = 3;
    portal.name = "传送阵";
    portal.width = kDemoPortalSize;
    portal.height = kDemoPortalSize;
    portal.events = {kDemoPortalEvent};
    // The people of the tile map: the trader (a talking NPC: his first event is off, has
    // no conditions and one dialogue, whose texts are his speech) and the wanderer.
    std::vector<test::ObjectSpec> people;
    people.push_back(MapPerson(kDemoTrader, 2, 40, {0, 1}));
    people.push_back(MapPerson(kDemoWanderer, 2, 40, {}));
    // The actor has no area of its own: only its arrival or an attack runs its events.
    people.push_back(MapPerson(kDemoActor, 3, 0, {2}));
    const test::ObjectSpec clerk = MapPerson(kDemoCampaignClerk, 2, 40, {0});
    const std::string arenaMap = std::to_string(kDemoArenaMap);
    // The arcade hall along the bottom of the map: its areas from slot 8, its events from
    // event 8 and its effects from effect 11 (after the map's own).
    constexpr uint16_t kHallFirstSlot = 8;
    constexpr int32_t kHallFirstEvent = 8, kHallFirstEffect = 11;
    // The catching and jigsaw grounds (slots 6 and 7): stepping in starts the game; their
    // events follow the hall's (its games' and its won and lost events), their effects too.
    constexpr int32_t kGroundsFirstEvent = kHallFirstEvent + kDemoHallAreas + 2;
    constexpr int32_t kGroundsFirstEffect = kHallFirstEffect + 2 * kDemoHallAreas;
    std::vector<test::ObjectSpec> objects = {area,
                                             npc,
                                             seller,
                                             fish,
                                             portal,
                                             river,
                                             DemoArcadeArea(kDemoCatchGround, kGroundsFirstEvent),
                                             DemoArcadeArea(kDemoJigsawGround, kGroundsFirstEvent + 1)};
    for (const test::ObjectSpec& o : DemoHallObjects(kHallFirstSlot, kHallFirstEvent)) objects.push_back(o);
    // The other five puzzles in a row at cell row 25 and the shark race hall (two effects an
    // area: its game, then the step out of it) follow the grounds: slots, ids, events and
    // effects numbered on.
    constexpr uint16_t kGamesFirstSlot = kHallFirstSlot + kDemoHallAreas, kGamesFirstId = kDemoJigsawGround.id + 1;
    constexpr int32_t kGamesFirstEvent = kGroundsFirstEvent + 2, kGamesFirstEffect = kGroundsFirstEffect + 2;
    DemoGameAreas games = DemoPuzzleAreas(kGamesFirstSlot, kGamesFirstId, kGamesFirstEvent, kGamesFirstEffect);
    const int32_t puzzles = static_cast<int32_t>(games.areas.size());
    const DemoGameAreas raceHall =
        DemoRaceHallArea(static_cast<uint16_t>(kGamesFirstSlot + puzzles), static_cast<uint16_t>(kGamesFirstId + puzzles),
                         kGamesFirstEvent + puzzles, kGamesFirstEffect + 2 * puzzles);
    games.areas.insert(games.areas.end(), raceHall.areas.begin(), raceHall.areas.end());
    games.events.insert(games.events.end(), raceHall.events.begin(), raceHall.events.end());
    games.effects.insert(games.effects.end(), raceHall.effects.begin(), raceHall.effects.end());
    objects.insert(objects.end(), games.areas.begin(), games.areas.end());
    // The last effect steps the avatar out of the ferry after the river crossing.
    const int32_t riverMoveOutEffect = kGamesFirstEffect + static_cast<int32_t>(games.effects.size());
    if (!test::WriteArchive(share / "pic" / "NpcMrg3.mrg",
                            {{"0000", test::PackEntry(test::BuildObjectMap("Demo", objects))},
                             {"9001", test::PackEntry(test::BuildObjectMap("Town", people))},
                             {arenaMap, test::PackEntry(test::BuildObjectMap("Arena", {clerk}))}})) {
        error = "cannot write pic/NpcMrg3.mrg";
        return false;
    }
    // Condition 0: attribute 30 at least 0. Effect 0: the greeting; effect 1: the NPC's talk;
    // effect 2: the lottery's purchase window (service 99, the seller's first answer);
    // effect 3: the catch-fish game; effect 4: the question
    // the server adds to the entrance's greeting, whose second answer runs event 5: its
    // notice (effect 5) and the report to the server (effect 6). Effect 7: the NPC service
    // that asks the server for the billboard (kind 19, service 13). Event 6 and effect 8:
    // the portal's move. Effect 9: the cart timetable of station 1 (kind 27, service 6),
    // for the server to name. Event 7 and effect 10: the river crossing of the ferry.
    std::vector<test::EventSpec> events = {
        {"greeting", 1, {0}, {0}}, {"greeting2", 1, {0}, {0}}, {"npc", 0, {}, {1}}, {"lottery", 0, {}, {2}},
        DemoFishEvent(3), {"askabout", 0, {}, {kDemoQuestionNoticeEffect, kDemoQuestionReportEffect}},
        {"portal", 1, {}, {kDemoPortalEffect}}, DemoRiverEvent(10, riverMoveOutEffect)};
    std::vector<std::string> effects = {
        test::DialogueEffect({1, 2}), test::DialogueEffect({3}), LotteryDemoEffect(), DemoFishEffect(),
        test::QuestionEffect(kDemoQuestionText, {{kDemoQuestionText + 1, -1}, {kDemoQuestionText + 2, kDemoQuestionEvent}}),
        test::ParamEffect(14, kDemoQuestionText + 3), test::ParamEffect(22, 0), test::ParamEffect(19, 13),
        test::MoveEffect(kDemoSceneMap, kDemoPortalCellX, kDemoPortalCellY, 4), CartScheduleEffect(),
        DemoRiverEffect()};
    for (const test::EventSpec& e : DemoHallEvents(kHallFirstEffect, 0)) events.push_back(e);
    for (const std::string& e : DemoHallEffects(kHallFirstEvent)) effects.push_back(e);
    // The catching and jigsaw grounds' events and effects follow the hall's.
    events.push_back(DemoArcadeEvent(kDemoCatchGround, kGroundsFirstEffect));
    events.push_back(DemoArcadeEvent(kDemoJigsawGround, kGroundsFirstEffect + 1));
    effects.push_back(DemoArcadeEffect(kDemoCatchGround));
    effects.push_back(DemoArcadeEffect(kDemoJigsawGround));
    // Then the puzzles' and the race hall's, and last the ferry's move out.
    events.insert(events.end(), games.events.begin(), games.events.end());
    effects.insert(effects.end(), games.effects.begin(), games.effects.end());
    effects.push_back(DemoRiverMoveOut());
    // Last the seller's: his question and one event a service, the purchase reusing effect
    // 2 (service 99), the claims (100) and the slot machine's prize groups (160) new.
    const int32_t sellerFirstEvent = static_cast<int32_t>(events.size());
    const int32_t sellerQuestion = static_cast<int32_t>(effects.size());
    std::vector<std::pair<int32_t, int32_t>> answers;
    for (int32_t i = 0; i < 3; ++i) {
        answers.push_back({kDemoSellerQuestionText + 1 + i, sellerFirstEvent + i});
        const int32_t effect = i == 0 ? 2 : sellerQuestion + i;
        events.push_back({"lotservice", 0, {}, {effect}});
    }
    answers.push_back({kDemoSellerQuestionText + 4, -1});
    effects.push_back(test::QuestionEffect(kDemoSellerQuestionText, answers));
    effects.push_back(test::ParamEffect(19, kDemoSellerServices[1]));
    effects.push_back(test::ParamEffect(19, kDemoSellerServices[2]));
    events[kDemoSellerEvent].effects = {sellerQuestion};
    const std::string package =
        test::BuildEventPackage(events, {test::TaggedCondition(1, {{30, 0}}, {})}, effects);
    // The tile map's events: the trader's talk (off: it gives his speech lines) and his
    // greeting, which a click opens.
    const std::string town = test::BuildEventPackage(
        {{"trader", 0, {}, {0}}, {"greet", 1, {}, {1}}, {"actor", 1, {}, {2}}}, {},
        {test::DialogueEffect({kDemoTraderFirstText, kDemoTraderFirstText + 1, kDemoTraderFirstText + 2}),
         test::DialogueEffect({kDemoTraderFirstText + 3}), test::DialogueEffect({kDemoActorGreetingText})});
    // The arena's one event: the clerk's greeting, for a click outside cross-server play.
    const std::string arena = test::BuildEventPackage({{"clerk", 1, {}, {0}}}, {},
                                                      {test::DialogueEffect({kDemoClerkGreetingText})});
    if (!test::WriteArchive(share / "pic" / "EvtMrg3.mrg", {{"0000", test::PackEntry(package)},
                                                            {"9001", test::PackEntry(town)},
                                                            {arenaMap, test::PackEntry(arena)}})) {
        error = "cannot write pic/EvtMrg3.mrg";
        return false;
    }
    // The older event archive, searched after the newer one: the demo has no map of its
    // own there, but an installation always has the file (its checksum is reported).
    if (!test::WriteArchive(share / "pic" / "EvtMrg2.mrg", {{"9999", test::PackEntry(package)}})) {
        error = "cannot write pic/EvtMrg2.mrg";
        return false;
    }
    // Likewise the older object archive (a map of its own that no demo map uses) and the
    // move-map table: the login's data checksums read every one of these files.
    if (!test::WriteArchive(share / "pic" / "NpcMrg2.mrg",
                            {{"9999", test::PackEntry(test::BuildObjectMap("Demo", {area}))}})) {
        error = "cannot write pic/NpcMrg2.mrg";
        return false;
    }
    // The auto-play helper's move tree: two headings and three places of the demo map.
    const std::string moveMap = test::BuildMoveMapTable({{1, "城镇", 0, 0, 0},
                                                         {0, "城门", 9001, 400, 300},
                                                         {0, "客栈", 9001, 300, 250},
                                                         {1, "郊外", 0, 0, 0},
                                                         {0, "山脚", 9001, 600, 400}});
    if (!platform::WriteFileReplacing(share / "dat" / "PlugIn_MoveMap.dat", moveMap)) {
        error = "cannot write dat/PlugIn_MoveMap.dat";
        return false;
    }
    if (!test::WriteArchive(share / "pic" / "TextMrg2.mrg",
                            {{"Text2", test::BuildTextBlock({{1, "欢迎来到演示地图。"},
                                                             {2, "往前走就是城门。"},
                                                             {3, "客官里面请。"},
                                                             {kDemoQuestionText, "客官要打听消息吗？"},
                                                             {kDemoQuestionText + 1, "不用了。"},
                                                             {kDemoQuestionText + 2, "请说。"},
                                                             {kDemoQuestionText + 3, kDemoQuestionNotice},
                                                             {kDemoTraderFirstText, kDemoTraderLines[0]},
                                                             {kDemoTraderFirstText + 1, kDemoTraderLines[1]},
                                                             {kDemoTraderFirstText + 2, kDemoTraderLines[2]},
                                                             {kDemoTraderFirstText + 3, kDemoTraderGreeting},
                                                             {kDemoActorGreetingText, kDemoActorGreeting},
                                                             {kDemoClerkGreetingText, kDemoClerkGreeting},
                                                             {kDemoSellerQuestionText, "客官要买彩票还是兑奖？"},
                                                             {kDemoSellerQuestionText + 1, kDemoSellerAnswers[0]},
                                                             {kDemoSellerQuestionText + 2, kDemoSellerAnswers[1]},
                                                             {kDemoSellerQuestionText + 3, kDemoSellerAnswers[2]},
                                                             {kDemoSellerQuestionText + 4, kDemoSellerAnswers[3]}})}})) {
        error = "cannot write pic/TextMrg2.mrg";
        return false;
    }
    // Their sprites: standing and walking alike, eight frames per direction.
    std::vector<test::ArchiveEntry> sprites;
    for (const DemoMapNpc& p : {kDemoTrader, kDemoWanderer, kDemoActor}) {
        std::vector<test::SpriteFrameSpec> frames;
        for (int f = 0; f < 8 * 8; ++f) frames.push_back(test::SolidFrame(-kDemoNpcW / 2, -kDemoNpcH, kDemoNpcW, kDemoNpcH, 1));
        std::vector<uint16_t> palette(256, 0);
        palette[1] = p.colour;
        const std::string sprite = test::SpriteEntry(palette, frames);
        const std::string base = "role\\" + std::to_string(p.sprite);
        sprites.push_back({base + "s.cp", sprite});
        sprites.push_back({base + "w.cp", sprite});
    }
    fs::create_directories(share / "role", ec);
    if (!test::WriteArchive(share / "role" / "NPC03.mrg", sprites)) {
        error = "cannot write role/NPC03.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
