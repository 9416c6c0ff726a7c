// The scene's loaders and the event answer: the first byte picks a scene map (0), an
// unpacked event package (1), an unpacked map-object entry (2), an event text block (3)
// or the payload of the event answer, code 125 (4); the rest is its input.
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "support/scene_writers.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    SceneMapSpec map;
    map.blocked = {{1, 2}};
    map.groups[1] = {{0, "30001", 4, 4, 10, 10, 2, 1, 3}};
    map.areas = {{0, 0, 10, 10, 2}};
    seeds.push_back(std::string(1, '\0') + BuildSceneMap(map));
    seeds.push_back(std::string(1, '\1') + BuildEventPackage({{"e", 1, {0}, {0, 1}}}, {TaggedCondition(1, {{30, 0}}, {{40001, 1}})},
                                                             {DialogueEffect({1, -1}), MoveEffect(1001, 2, 3, 4)}));
    ObjectSpec o;
    o.events = {0};
    seeds.push_back(std::string(1, '\2') + BuildObjectMap("Scene", {o}));
    // The block holds ids 1 and 2, while the target asks for 0 to 3, so the lookup meets two
    // present and two absent ids.
    seeds.push_back(std::string(1, '\3') + BuildTextBlock({{1, "abc"}, {2, "de"}}));
    // The length of 9 keeps the zeros: selector 4, then eight payload bytes.
    seeds.push_back(std::string("\4\0\0\0\0\0\0\1\0", 9));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    // These three objects are created once and never deleted, so whatever one input leaves in them
    // is there for the next.
    static qc::TVy_SceneHandle* holder = new qc::TVy_SceneHandle(false);
    static qc::TRud_EventPack* pack = new qc::TRud_EventPack(false);
    static qc::TRud_objArray* objects = new qc::TRud_objArray(false);
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 5) {
        case 0: {
            holder->LoadFromBytes("x", input);
            int32_t x = 5, y = 5;
            holder->PlaceOnFreeCell(x, y);
            // Starting from cell (5, 5), the placement must not end on a negative coordinate; the
            // same pair then goes to the fight area search.
            if (x < 0 || y < 0) __builtin_trap();
            (void)holder->NearestFightArea(x, y);
            break;
        }
        case 1:
            // Drops the events of earlier inputs, so that the package is read into an empty pack.
            pack->Clear();
            pack->ReadPackage(input);
            break;
        case 2:
            objects->ClearAll(nullptr);
            // The pack is not cleared here: objects are read against the events that earlier
            // inputs left in it, and their tables are then built from both.
            objects->ReadObjects(input, *pack);
            pack->BuildObjectTables(*objects);
            break;
        case 3:
            if (pack->ReadTextBlock(input, true))
                for (int32_t id = 0; id < 4; ++id) (void)pack->GetText(id);
            break;
        default: {
            qc::ByteReader r(input);
            pack->OnMapEventScript(r);
            break;
        }
        }
    } catch (const qc::GameError&) {
        // A refused input may have stopped halfway through filling the pack; clearing it keeps the
        // remains from the next input.
        pack->Clear();
    }
    return 0;
}
