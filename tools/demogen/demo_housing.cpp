#include "demo_housing.h"
#include "demo_art.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "features/housing/land_pictures.h"
#include "features/housing/layout_pictures.h"
#include "features/housing/plot_tables.h"
#include "features/housing/uvo_kdraw.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/item_table_writer.h"
#include "support/scene_writers.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

std::string HousingDemoLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

struct DemoLayout {
    uint8_t placement, width, depth;
    std::vector<std::array<int32_t, 3>> parts;  // picture, dx, dy
};

std::string DemoLayoutFile(const std::vector<DemoLayout>& layouts) {
    const LayoutMasks m = LayoutMasks::FromKeys();
    std::string head = HousingDemoLe(int64_t(layouts.size()), 2), body;
    for (const DemoLayout& l : layouts) {
        std::string r(1, static_cast<char>(l.placement ^ m.Placement));
        r += std::string("demo layout").append(9, '\0');
        r += HousingDemoLe(m.Value1, 4) + HousingDemoLe(m.Value2, 4);
        r += static_cast<char>(l.width ^ m.Width);
        r += static_cast<char>(l.depth ^ m.Depth);
        r += '\0';
        r += static_cast<char>(l.parts.size());
        for (const auto& p : l.parts) r += HousingDemoLe(p[0], 2) + HousingDemoLe(p[1], 4) + HousingDemoLe(p[2], 4) + '\0';
        head += HousingDemoLe(int64_t(r.size()), 4);
        body += r;
    }
    return head + body;
}

std::string DemoCatalogue(int first, int count) {
    std::string s;
    // Entry 0 stands for every picture the catalogue does not list.
    s += HousingDemoLe(0, 2) + std::string("\x00\x01\x00", 3) + HousingDemoLe(0, 4);
    for (int i = 0; i < count; ++i)
        s += HousingDemoLe(first + i, 2) + static_cast<char>(i % 2) + '\x01' + static_cast<char>(8) + HousingDemoLe(0, 4);
    return s;
}

constexpr int kHouseW = 120, kHouseH = 100, kDoorW = 24, kDoorH = 36, kSignW = 68, kSignH = 22;

// The village's group-3 elements, one a place, each sorted with the figures by the row it
// stands on.
std::vector<test::SceneElementSpec> VillageElements() {
    std::vector<test::SceneElementSpec> elements(static_cast<size_t>(LandPlaceCount(LandGroup::A)));
    for (size_t place = 0; place < elements.size(); ++place) {
        const DemoLandPlace at = DemoVillagePlace(static_cast<int>(place));
        test::SceneElementSpec& e = elements[place];
        e.x = static_cast<uint16_t>(at.x);
        e.y = static_cast<uint16_t>(at.y);
        e.frameWidth = static_cast<uint16_t>(at.w);
        e.frameHeight = static_cast<uint16_t>(at.h);
        e.frameCount = 1;
        // The bottom row sorts it with the figures; the door one row in front of its house.
        e.depthRow = static_cast<int16_t>((at.y + at.h) / 20 + (at.w == kDoorW ? 1 : 0));
    }
    return elements;
}

}  // namespace

DemoLandPlace DemoVillagePlace(int place) {
    for (int plot = 1; plot <= kVillagePlots; ++plot) {
        PlotPlaces places;
        PlotPoint door;
        if (!PlacesOfPlot(LandGroup::A, plot, places) || !DoorOfPlot(kDemoVillageMap, plot, door)) continue;
        // The house stands on the door, the sign hangs where the signboard's text goes.
        if (place == places.house) return {door.x - kHouseW / 2, door.y - kHouseH, kHouseW, kHouseH};
        if (place == places.door) return {door.x - kDoorW / 2, door.y - kDoorH, kDoorW, kDoorH};
        if (place == places.sign) return {door.x + 20, door.y - 222, kSignW, kSignH};
    }
    return {};
}

std::string DemoHouseCatalogue() { return DemoCatalogue(100, 80); }

namespace {

// The headquarters pieces' pictures: the fence, the fixed structures of 9606 (the beast
// hall 93 in a colour of its own), the tower, the pillar, the trap and the gate.
constexpr std::pair<int, uint16_t> kHeadquartersPictures[] = {
    {501, DemoHeadquarters::kFenceColour},      {511, DemoHeadquarters::kFixedColour},
    {512, DemoHeadquarters::kBeastHallColour},  {513, DemoHeadquarters::kFixedColour},
    {514, DemoHeadquarters::kFixedColour},      {515, DemoHeadquarters::kFixedColour},
    {516, DemoHeadquarters::kFixedColour},      {305, DemoHeadquarters::kTowerColour},
    {356, DemoHeadquarters::kPillarColour},     {401, DemoHeadquarters::kTrapColour},
    {601, DemoHeadquarters::kGateColour},
};

std::string DemoHeadquartersLayouts() {
    // Layouts 0..126, none but these with a picture: 1 and 2 the walls' one-piece stand-ins
    // (pictures 300, 301); 42 the fence, 3 cells along x; the fixed structures 93 (the
    // beast hall) and 122-126; the tower 100, the pillar 103, the gate 75 (3 cells along
    // y), and the trap 79 under the fighters (placement 4, the trap layer).
    std::vector<DemoLayout> layouts(127, DemoLayout{0, 1, 1, {}});
    layouts[1] = {0, 2, 2, {{300, 0, 0}}};
    layouts[2] = {0, 1, 1, {{301, 0, 0}}};
    layouts[42] = {1, 3, 1, {{501, 0, 0}}};
    layouts[93] = {1, 3, 2, {{512, 0, 0}}};
    for (int n = 122; n <= 126; ++n) layouts[size_t(n)] = {1, 1, 1, {{n == 126 ? 511 : 391 + n, 0, 0}}};
    layouts[100] = {1, 1, 1, {{305, 0, 0}}};
    layouts[103] = {1, 1, 1, {{356, 0, 0}}};
    layouts[75] = {1, 1, 3, {{601, 0, 0}}};
    layouts[79] = {4, 1, 1, {{401, 0, 0}}};
    return DemoLayoutFile(layouts);
}

}  // namespace

std::string DemoHeadquartersLayoutHex() {
    using H = DemoHeadquarters;
    std::string hex = "08";
    char byte[3];
    for (const H::Piece& p : {H::kTower, H::kPillar, H::kTrap, H::kGate})
        for (const int v : {p.layout, p.x, p.y}) {
            std::snprintf(byte, sizeof byte, "%02x", v);
            hex += byte;
        }
    return hex;
}

std::string DemoHouseLayouts() {
    // Layout 0 is "none"; layouts 1..77 one picture each (100 + n), footprints by group:
    // cabinets and beds 2 x 2, stalls and small pieces 1 x 1, carpets (69..74) floor
    // coverings of 2 x 3.
    std::vector<DemoLayout> layouts(78, DemoLayout{0, 1, 1, {}});
    for (int n = 1; n <= 77; ++n) {
        DemoLayout& l = layouts[size_t(n)];
        l.parts = {{100 + n, 0, 0}};
        if (n <= 16 || (n >= 25 && n <= 40)) l.width = l.depth = 2;
        if (n >= 69 && n <= 74) l = DemoLayout{7, 2, 3, {{100 + n, 0, 0}, {100 + n, -1, 0}}};
    }
    return DemoLayoutFile(layouts);
}

void AppendHousingItems(std::vector<ItemRd>& items) {
    ItemRd r = test::MakeItem(63063, "房屋税单");
    r.Kind = 20;  // bag 3: used from the bag
    items.push_back(r);
}

bool WriteDemoHousing(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "dat", ec);
    fs::create_directories(share / "pic", ec);
    test::SceneMapSpec village;
    village.ground = "0000";
    village.width = 3200;
    village.height = 2400;
    village.rows = 120;
    village.columns = 160;
    village.groups[1] = VillageElements();
    test::SceneMapSpec interior;
    interior.ground = "0000";
    interior.width = DemoHouseInterior::kWidth;
    interior.height = DemoHouseInterior::kHeight;
    interior.rows = DemoHouseInterior::kHeight / 20;
    interior.columns = DemoHouseInterior::kWidth / 20;
    if (!test::WriteArchive(share / "dat" / "WSG8.dat", {{std::to_string(kDemoVillageMap), test::BuildSceneMap(village)},
                                                        {DemoHouseInterior::kSceneMap, test::BuildSceneMap(interior)}})) {
        error = "cannot write dat/WSG8.dat";
        return false;
    }
    if (!test::WriteArchive(share / "pic" / "Scene8.mrg",
                            {{"2100201", OneColourElementPicture(kHouseW, kHouseH, kDemoHouseColour)},
                             {"2100001", OneColourElementPicture(kHouseW, kHouseH, kDemoHouseColour)},
                             {"2100601", OneColourElementPicture(kDoorW, kDoorH, kDemoDoorColour)},
                             {"21033", OneColourElementPicture(kSignW, kSignH, kDemoSignColour)}})) {
        error = "cannot write pic/Scene8.mrg";
        return false;
    }
    // The ground of the scene maps (the village and the demo's scene map share "0000"),
    // and the light demonstration's 1200 x 600 background.
    if (!test::WriteArchive(share / "pic" / "SceneBG.mrg", {{"0000", VillageGroundJpeg(village.width, village.height)},
                                                            {"g10002", VillageGroundJpeg(1200, 600)}})) {
        error = "cannot write pic/SceneBG.mrg";
        return false;
    }
    const std::string hqLayouts = DemoHeadquartersLayouts();
    const bool ok = platform::WriteFileReplacing(share / "pic" / "Uvo_Kbjs.pkb", DemoHouseCatalogue()) &&
                    platform::WriteFileReplacing(share / "pic" / "Uvo_Kcbs.pkb", DemoHouseLayouts()) &&
                    platform::WriteFileReplacing(share / "pic" / "rud_Kbjs.pkb", DemoCatalogue(300, 2)) &&
                    platform::WriteFileReplacing(share / "pic" / "rud_Kcbs.pkb", hqLayouts);
    if (!ok) {
        error = "cannot write the layout files";
        return false;
    }
    using I = DemoHouseInterior;
    if (!test::WriteArchive(share / "pic" / "HomeObj.mrg",
                            {{LayoutPictureEntryName(101), OneColourElementPicture(I::kPieceW, I::kPieceH, I::kPieceColour)}})) {
        error = "cannot write pic/HomeObj.mrg";
        return false;
    }
    using H = DemoHeadquarters;
    std::vector<test::ArchiveEntry> pieces;
    for (const auto& [picture, colour] : kHeadquartersPictures)
        pieces.emplace_back(LayoutPictureEntryName(picture), OneColourElementPicture(H::kPictureW, H::kPictureH, colour));
    if (!test::WriteArchive(share / "pic" / "KComMrg.Mrg", pieces)) {
        error = "cannot write pic/KComMrg.Mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
