// The demo's scene map with its map events: the map the demo character enters (map 0,
// entry "0000") as a scene map with elements in the four groups, an area over the start
// point with two events that ask the server, an NPC with a dialogue, and the event texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qc::demo {

// The demo map's number (the game entry's map).
constexpr int kDemoSceneMap = 0;

// The people of the demo tile map (map 9001): a trader who talks in turn and a wanderer
// who strolls around his home. Their NPC-table records (ids, sprites) and their sprites,
// each frame one flat block of the colour, kDemoNpcW x kDemoNpcH with its foot point at
// the middle of its bottom edge (drawn at three-quarter size on the tile map).
struct DemoMapNpc {
    uint16_t number;  // the map object's slot
    uint16_t id;
    uint16_t sprite;
    const char* name;
    int32_t cellX, cellY;  // 48-pixel cells
    uint8_t moveKind;
    uint16_t colour;
};
inline constexpr DemoMapNpc kDemoTrader{1, 6, 10711, "商人", 2, 9, 0, 0x001F};
inline constexpr DemoMapNpc kDemoWanderer{2, 7, 10712, "路人", 12, 4, 2, 0xA254};
inline constexpr int kDemoNpcW = 40, kDemoNpcH = 60;
// The wandering actor of the tile map (an actor record, type 3, at slot 3; actor number 0):
// it strolls around its home, comes to the own character when the server sets it on and
// greets it (event 2, event text 15).
inline constexpr DemoMapNpc kDemoActor{3, 8, 10713, "游侠", 13, 9, 0, 0x8E1F};
inline constexpr uint16_t kDemoActorNumber = 0;
inline constexpr int kDemoActorGreetingText = 15;
inline constexpr const char* kDemoActorGreeting = "少侠请留步。";
// The campaign server's arena (map 15044, a scene map on the demo scene map's ground) and
// its campaign clerk, NPC 41246: in cross-server play his click opens the campaign list;
// on the home server he greets (event text 16). He stands at cell (15, 12) (20-pixel
// cells) in the trader's colours (the trader's sprite).
inline constexpr int kDemoArenaMap = 15044;
inline constexpr DemoMapNpc kDemoCampaignClerk{1, 41246, 10711, "战役使者", 15, 12, 0, 0x001F};
inline constexpr int kDemoClerkGreetingText = 16;
inline constexpr const char* kDemoClerkGreeting = "跨服战役，由此报名。";
// The trader's speech texts (event texts 11-13), in turn.
inline constexpr const char* kDemoTraderLines[] = {"新到的货。", "客官看看吧。", "便宜卖了。"};
inline constexpr int kDemoTraderFirstText = 11;
// The greeting his click opens (event text 14).
inline constexpr const char* kDemoTraderGreeting = "欢迎光临小店。";

// The scene map's question, which the server adds to the entrance's greeting (effect 4 of
// the map's package, texts 4-7): "不用了。" runs nothing, "请说。" runs event 5, which notes
// kDemoQuestionNotice (effect 5) and reports itself to the server (effect 6, code 111).
inline constexpr int kDemoQuestionEffect = 4;
inline constexpr int kDemoQuestionNoticeEffect = 5;
inline constexpr int kDemoQuestionReportEffect = 6;
inline constexpr int kDemoQuestionEvent = 5;
inline constexpr int kDemoQuestionText = 4;
// The portal on the demo's scene map: an area of 60 x 60 pixels from (300, 300) whose
// event (no conditions: the client runs it alone) moves the avatar to cell (3, 4) of the
// same map, (70, 90) in pixels, inside the entrance area.
inline constexpr int kDemoPortalEvent = 6;
inline constexpr int kDemoPortalEffect = 8;
inline constexpr int kDemoPortalX = 300, kDemoPortalY = 300, kDemoPortalSize = 60;
inline constexpr int kDemoPortalCellX = 3, kDemoPortalCellY = 4;
inline constexpr const char* kDemoQuestionNotice = "城东的铁匠铺今天开张。";
// The lottery seller (彩票商, beside the inn's waiter): a touch runs event 3, whose question
// (texts 17-21) offers the lottery's three NPC services in this order, then leaving.
inline constexpr int kDemoSellerEvent = 3;
inline constexpr int kDemoSellerQuestionText = 17;
inline constexpr int32_t kDemoSellerServices[3] = {99, 100, 160};
inline constexpr const char* kDemoSellerAnswers[4] = {"购买彩票", "乐透兑奖", "选择拉霸奖项", "离开"};

// Writes "dat\WSG.dat", "pic\ScenePic.mrg", "pic\NpcMrg3.mrg", "pic\EvtMrg3.mrg",
// "pic\EvtMrg2.mrg" and "pic\TextMrg2.mrg" under `share`. False (with a reason) when a
// file cannot be written.
bool WriteDemoScene(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
