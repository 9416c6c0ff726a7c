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
    const std::string servers = "Demo*demo-key*127.0.0.1\r\nSecond*second-key*127.0.0.2\r\n";
    if (!platform::WriteFileReplacing(share / "server.ini", servers)) {
        error = "cannot write " + (share / "server.ini").string();
        return false;
    }
    return true;
}

}  // namespace qc::demo
