#include "demo_events.h"

#include <string>

#include "platform/files.h"
#include "support/item_table_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

std::vector<test::EffectSpec> DemoEventEffects() {
    test::EffectSpec heal;
    heal.id = 501;
    heal.kind = 2;
    heal.name = "回春";
    heal.title = "回春术";
    heal.notice = "回春术生效";
    test::EffectSpec guard;
    guard.id = 502;
    guard.kind = 2;
    guard.name = "护体";
    guard.title = "护体神功";
    guard.notice = "护体神功生效";
    return {heal, guard};
}

namespace {

// "dat\MoveTime.dat": a 16-bit row count, then per row the 32-bit move id and the frames,
// delay setting and tail frames as bytes.
std::string DemoMoveTimes() {
    struct Row {
        int32_t move;
        uint8_t frames, delay, tail;
    };
    std::vector<Row> rows;
    // The supreme arts' rows, all alike. How their 174 moves split over the twelve arts
    // is ours: 15 moves for the first six, 14 for the others.
    const int32_t supreme[] = {5500, 5501, 5502, 5503, 5504, 5505, 5507, 5508, 5509, 5510, 5521, 5522};
    for (size_t a = 0; a < 12; ++a)
        for (int32_t m = 1; m <= (a < 6 ? 15 : 14); ++m) rows.push_back({supreme[a] * 100 + m, 20, 15, 10});
    // The known rows of other arts.
    for (const Row& r : {Row{100601, 19, 25, 9}, Row{100705, 36, 66, 18}, Row{110807, 0, 40, 0},
                         Row{150501, 18, 50, 12}, Row{301001, 29, 1, 12}, Row{330306, 19, 15, 9},
                         Row{800101, 7, 15, 0}, Row{801401, 1, 33, 0}, Row{900001, 14, 142, 0},
                         Row{900004, 13, 200, 0}, Row{900005, 13, 200, 0}})
        rows.push_back(r);
    // INVENTED rows: the moves of the demo's own arts, made up for the demo.
    for (int32_t art : {1203, 1022, 1335, 2618, 2709})
        for (int32_t m = 1; m <= 10; ++m)
            rows.push_back({art * 100 + m, static_cast<uint8_t>(12 + m), 15, 4});
    std::string out;
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(static_cast<uint32_t>(rows.size()), 2);
    for (const Row& r : rows) {
        put(static_cast<uint32_t>(r.move), 4);
        put(r.frames, 1);
        put(r.delay, 1);
        put(r.tail, 1);
    }
    return out;
}

// "dat\EventSpot.dat": a 16-bit spot count, then per spot the map, x and y as 16-bit
// values. INVENTED: the spots where the roaming event NPCs stand are made up for the demo,
// two on each of the nine big maps.
std::string DemoEventSpots() {
    std::string out;
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    put16(18);
    for (uint32_t map = 1000; map <= 9000; map += 1000)
        for (uint32_t k = 0; k < 2; ++k) {
            put16(map);
            put16(400 + 200 * k + map / 100);
            put16(300 + 100 * k);
        }
    return out;
}

}  // namespace

bool WriteDemoEvents(const fs::path& share, std::string& error) {
    std::vector<ItemRd> items;
    // Manuals of the supreme arts, time-only manuals, the special-art items, the art
    // scrolls and the battle-art items (eleven groups of three grades).
    for (uint16_t id : {58668, 58669, 58670, 58675, 33612, 33852}) items.push_back(test::MakeItem(id, "武学秘笈"));
    for (uint16_t id = 58652; id <= 58661; ++id) items.push_back(test::MakeItem(id, "奇门绝学"));
    items.push_back(test::MakeItem(58998, "奇门绝学"));
    for (uint16_t id : {58451, 58452, 57981, 58662, 58663, 58664, 58665, 58666, 58667})
        items.push_back(test::MakeItem(id, "武学卷轴"));
    for (uint16_t id = 58603; id <= 58635; ++id) items.push_back(test::MakeItem(id, "战技"));
    fs::create_directories(share / "dat");
    if (!test::WriteItemFile(share / "dat" / "Item4.dat", items)) {
        error = "cannot write " + (share / "dat" / "Item4.dat").string();
        return false;
    }
    if (!platform::WriteFileReplacing(share / "dat" / "MoveTime.dat", DemoMoveTimes())) {
        error = "cannot write " + (share / "dat" / "MoveTime.dat").string();
        return false;
    }
    if (!platform::WriteFileReplacing(share / "dat" / "EventSpot.dat", DemoEventSpots())) {
        error = "cannot write " + (share / "dat" / "EventSpot.dat").string();
        return false;
    }
    const std::string servers = "Demo*demo-key*127.0.0.1\r\nSecond*second-key*127.0.0.2\r\n";
    if (!platform::WriteFileReplacing(share / "server.ini", servers)) {
        error = "cannot write " + (share / "server.ini").string();
        return false;
    }
    return true;
}

}  // namespace qc::demo
