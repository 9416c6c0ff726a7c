/*
 * Builds the data for the coach and boat lines: menu pictures, ticket items, limit records, and
 * the station, route, path, cursor and coach sprite files. The append functions only extend lists
 * that the caller owns and writes, while WriteDemoTransport puts its files on disk itself and
 * stops at the first failure. The tables depend on each other: routes name stations by id, and the
 * paths run between the same DemoTransport coordinates that place the stations.
 */
#include "demo_transport.h"

#include <fstream>
#include <vector>

#include "support/archive_writer.h"
#include "support/cart_file_writer.h"
#include "support/cursor_writer.h"
#include "support/picture_writer.h"
#include "support/sprite_writer.h"

namespace qc::demo {
namespace {

namespace fs = std::filesystem;
using T = DemoTransport;

// Creates missing parent folders and replaces an existing file. A failed folder creation is not
// reported on its own: the stream then fails to open, and the check after the write catches it.
// Binary mode keeps line ends as given; text mode on Windows would turn "\r\n" into "\r\r\n".
bool PutFile(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) error = "cannot write " + file.string();
    return static_cast<bool>(f);
}

// A flat picture of `frames` frames side by side; the later frames darker (pressed looks).
std::string TransportFlat(int w, int h, uint16_t colour, int frames = 1) {
    const int total = w * frames;
    std::vector<uint16_t> px(static_cast<size_t>(total) * h, colour);
    // Columns from w on belong to the later frames, which all get the same half-bright colour. The
    // shift halves the three channels at once, and the mask 0x7BEF clears the bits that slid into
    // the neighbouring channel: 0xFC00 becomes 0x7E00, then 0x7A00.
    for (int y = 0; y < h; ++y)
        for (int x = w; x < total; ++x) px[static_cast<size_t>(y) * total + x] = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
    return test::RawPicture12(total, h, px);
}

}  // namespace

void AppendTransportPictures(std::vector<test::ArchiveEntry>& menu) {
    // Built once and stored under two names, so both entries hold the same picture.
    const std::string ticket = TransportFlat(738, 351, 0x4228);
    menu.emplace_back("ctg001", ticket);
    menu.emplace_back("ctg001s", ticket);
    menu.emplace_back("Ctg002", TransportFlat(129, 151, 0xC618));
    menu.emplace_back("Ctg003", TransportFlat(25, 25, 0x8410, 2));
    menu.emplace_back("Ctg004", TransportFlat(97, 30, 0x0400, 2));
    menu.emplace_back("Ctg005", TransportFlat(97, 30, 0x8000, 2));
    menu.emplace_back("ctg006", TransportFlat(36, 36, 0x041F, 2));
    menu.emplace_back("ctg007", TransportFlat(36, 36, 0xFC00, 2));
}

void AppendTransportItems(std::vector<ItemRd>& items) {
    // The six lines' tickets (kind 28, bag 3), priced for the ticket window; the passes,
    // good on every line; the wedding's invitation card.
    const char* const tickets[] = {"京华上行线车票", "京衡下行线车票", "西雁下行线车票",
                                   "西高上行线车票", "扬州艋舯线船票", "扬州赤嵌线船票"};
    for (uint16_t line = 1; line <= 6; ++line) {
        ItemRd ticket = test::MakeItem(static_cast<uint16_t>(38000 + line), tickets[line - 1]);
        ticket.Kind = 28;
        ticket.Price = 100 * line;
        items.push_back(ticket);
    }
    // Five items with different ids share one name.
    for (uint16_t pass = 38101; pass <= 38105; ++pass) {
        ItemRd r = test::MakeItem(pass, "马车通行证");
        r.Kind = 20;
        items.push_back(r);
    }
    ItemRd card = test::MakeItem(40386, "喜帖");
    card.Kind = 20;
    items.push_back(card);
}

void AppendRoadFightLimits(std::vector<test::ArchiveEntry>& entries) {
    // The road fight's two 26-byte limit records (byte 16 of the first: mode 1).
    std::string limits(52, '\0');
    // All other bytes stay zero, including the whole second record, which starts at offset 26.
    limits[16] = 1;
    entries.emplace_back("14015", limits);
}

bool WriteDemoTransport(const fs::path& share, const fs::path& maina, std::string& error) {
    // Stations: 京城站 (1), 扬州 (10) and 衡山站 (2) on the demo map; the others far away.
    std::vector<test::CartStationSpec> stations = {
        {1, T::kStation1X, T::kStation1Y, T::kStation1X, T::kStation1Y + 40, T::kStation1X, T::kStation1Y + 40,
         T::kStation1X, T::kStation1Y + 60},
        {10, T::kStation2X, T::kStation2Y, T::kStation2X, T::kStation2Y + 40, T::kAlightX, T::kAlightY, T::kAlightX,
         T::kAlightY + 20},
    };
    stations.push_back({2, T::kStation3X, T::kStation3Y, T::kStation3X, T::kStation3Y, T::kStation3X - 40,
                        T::kStation3Y, T::kStation3X - 40, T::kStation3Y});
    // Ids 1, 2 and 10 are already in the list, so the loop starts at 3 and skips 10; that leaves
    // ids 1 to 19 once each, and every stop of the routes below finds its station.
    for (uint16_t id = 3; id <= 19; ++id)
        if (id != 10) stations.push_back({id, 9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000});
    // Six lines; line 1 runs 京城站, 扬州, 衡山站 ... with a timetable of 100 minutes a leg.
    std::vector<test::CartRouteSpec> routes(6);
    const uint16_t line1[] = {1, 10, 2, 3, 18, 4, 19, 5, 17, 1};
    // The bound must match the ten ids in `line1`. Stop k gets the times 100k and 100k + 10, so
    // the fourth stop, station 3, has 300 and 310.
    for (int k = 0; k < 10; ++k) routes[0].stops.push_back({line1[k], 100 * k, 100 * k + 10});
    routes[0].entries.push_back({T::kMapId, 5, T::kStation1X, T::kStation1Y});
    for (int line = 2; line <= 6; ++line)
        for (int k = 0; k < (line <= 4 ? 10 : 3); ++k) routes[line - 1].stops.push_back({1, 100 * k, 100 * k + 10});
    const std::vector<test::CartPathSpec> paths = {
        {1, 1, {{T::kStation1X, T::kStation1Y}, {T::kMidX, T::kMidY}, {T::kStation2X, T::kStation2Y}}},
        {1, 4, {{T::kStation2X, T::kStation2Y}, {T::kStation3X, T::kStation3Y}}},
    };
    // The tests run in order and stop at the first failure, so `error` names that file, and tables
    // written before it stay on disk.
    if (!PutFile(share / "dat" / "CartSta.dat", test::BuildCartStations(stations), error) ||
        !PutFile(share / "dat" / "CartRoot.dat", test::BuildCartRoutes(routes), error) ||
        !PutFile(share / "dat" / "CartPath.dat", test::BuildCartPaths(paths), error))
        return false;
    std::error_code ec;
    // The map-edge cursor: two 16 x 16 frames.
    std::vector<uint32_t> a(256, 0xFFC0C040u), b(256, 0xFF40C0C0u);
    if (!PutFile(share / "cursor" / "cur40_02.ani",
                 test::AniFile({test::CurFile32(16, 16, 0, 0, a), test::CurFile32(16, 16, 0, 0, b)}, 10, {}, {}),
                 error))
        return false;
    // Line 1's coach: one colour, every frame the walking and the standing poses reach.
    std::vector<test::SpriteFrameSpec> frames;
    for (int f = 0; f < 8 * T::kCartFrames; ++f)
        frames.push_back(test::SolidFrame(T::kCartDx, T::kCartDy, T::kCartW, T::kCartH, 1));
    // Only slot 1 gets a colour, the one the solid frames above are drawn with.
    std::vector<uint16_t> palette(256, 0);
    palette[1] = T::kCartColour;
    const std::string coach = test::SpriteEntry(palette, frames);
    fs::create_directories(share / "role", ec);
    // Names inside the archive use a backslash, unlike the path of the archive itself.
    const std::string base = "role\\" + std::to_string(T::kCartSprite);
    if (!test::WriteArchive(share / "role" / "NPC02.mrg", {{base + "w.cp", coach}, {base + "s.cp", coach}})) {
        // WriteArchive is given no error string, so the message is set here.
        error = "cannot write role/NPC02.mrg";
        return false;
    }
    // The earlier auction look-ups (newest first).
    return PutFile(maina / "prlfile" / "LookUpItem.txt", "金创药\r\n大还丹\r\n铁剑\r\n", error);
}

}  // namespace qc::demo
