// Fuzz target: the children's readers of outside input. The first byte picks the reader:
// the map's child list (191/82), the own child's record (191/68), the kid list (191/101),
// or the two route files (split by the second byte), after which every kid record is
// placed as a wanderer and the table runs a few frames. No crash, no hang, no write past
// the 2,800 places.
#include <cstdint>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "world/children.h"

namespace {

struct MapScene final : qc::SceneService {
    int32_t map = 1000;
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t col, int32_t row) override { return ((col ^ row) & 3) == 0; }
    int32_t CurrentMapId() override { return map; }
};

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string entry(39, '\0');
    entry[0] = '\x80';
    entry[3] = '\x01';
    entry[12] = 3;
    seeds.push_back(std::string(1, '\0') + std::string(2, '\0') + entry + entry);
    std::string own(1777, '\0');
    own[11] = 1;
    seeds.push_back(std::string(1, '\1') + own);
    std::string kid(35, '\0');
    kid[30] = 121;
    seeds.push_back(std::string(1, '\2') + std::string(2, '\0') + kid);
    std::string routes = "\x01\x00";
    routes += std::string(1, '\x02') + "\xE8\x03" + std::string(83, '\x10');
    seeds.push_back(std::string(1, '\3') + std::string(1, static_cast<char>(routes.size())) + routes + "\x01\x00" +
                    std::string(800, '\x05'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    MapScene scene;
    context.scene.Set(&scene);
    qc::SetTickNow(500000);
    qc::CreateChildWorld();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        qc::ByteReader r(rest);
        switch (data[0] % 4) {
        case 0: qc::ChildManager()->ApplyMapList(r); break;
        case 1: qc::ChildManager()->ApplyOwnChild(r); break;
        case 2: qc::KidManager()->ApplyKidList(r); break;
        default: {
            const size_t split = std::min<size_t>(static_cast<uint8_t>(rest[0]), rest.size() - 1);
            qc::ChildRoute()->Load(rest.substr(1, split), rest.substr(1 + split));
            qc::KidManager()->ApplyKidList(r);
            break;
        }
        }
    } catch (const qc::GameError&) {
    }
    for (int32_t i = 0; i < qc::KidManager()->Top; ++i) {
        try {
            qc::KidManager()->PlaceWanderer(i, 10);
        } catch (const qc::GameError&) {
        }
    }
    for (int frame = 0; frame < 5; ++frame) {
        qc::SetTickNow(500000 + 400u * static_cast<uint32_t>(frame + 1));
        qc::ChildManager()->UpdateAll();
    }
    if (qc::ChildManager()->Top > qc::kChildPlaces || qc::KidManager()->Top > qc::kChildPlaces) __builtin_trap();
    qc::FreeChildWorld();
    qc::ClearTickNow();
    return 0;
}
