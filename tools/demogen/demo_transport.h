// The demo's carts and the files of the transport and sect windows: the station, route and
// path tables of the six lines (line 1 stopping twice on the demo map), the earlier
// look-up list of the shared prompt, the road fight's limit records, the map-edge cursor
// of a cart ride and the coach sprite of line 1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"
#include "support/item_table_writer.h"

namespace qc::demo {

struct DemoTransport {
    static constexpr int32_t kMapId = 9001;  // the demo tile map
    // Line 1's first two stations on the demo map (first coach-stop variant) and the
    // alighting point of the second.
    static constexpr int32_t kStation1X = 300, kStation1Y = 300;
    static constexpr int32_t kStation2X = 700, kStation2Y = 300;
    static constexpr int32_t kAlightX = 700, kAlightY = 340;
    // Line 1's third station (衡山站), south of the second at the end of slot 4's path (nodes
    // 6 to 7), which the coach takes from the second station on. Node 7 is no station of
    // line 1 but a map edge: the server's arrival puts the coach at the station.
    static constexpr int32_t kStation3X = 700, kStation3Y = 500;
    // The path of slot 1 (nodes 1 to 2): from the first station east to the second.
    static constexpr int32_t kMidX = 500, kMidY = 300;
    // Line 1's coach sprite (in "role\NPC02.mrg"): eight frames a direction, walking and
    // standing alike, each a kCartW x kCartH block of kCartColour whose top-left corner
    // lies (kCartDx, kCartDy) from the sprite's drawing point (52 pixels above the
    // cart's map point).
    static constexpr int32_t kCartSprite = 42104;
    static constexpr uint16_t kCartColour = 0xFC00;
    static constexpr int32_t kCartW = 40, kCartH = 24, kCartDx = -20, kCartDy = -10;
    static constexpr int kCartFrames = 8;
};

// The road fight's limit records as an entry of "rol\Lim.mrg" (written once, with the
// other battles' limits).
void AppendRoadFightLimits(std::vector<test::ArchiveEntry>& entries);

// The tickets of the six lines (items 38001-38006, kind 28: bag 3), the passes (38101-38105)
// and the invitation card (40386) into the item table.
void AppendTransportItems(std::vector<ItemRd>& items);

// The flat-colour pictures of the ticket, boarding and timetable windows and of the two
// cart buttons, into the menu archive.
void AppendTransportPictures(std::vector<test::ArchiveEntry>& menu);

bool WriteDemoTransport(const std::filesystem::path& share, const std::filesystem::path& maina, std::string& error);

}  // namespace qc::demo
