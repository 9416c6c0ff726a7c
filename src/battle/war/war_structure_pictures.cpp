// The damage pictures of the war map's structures: gates, towers and walls are side-2
// fighters and, at the same time, elements of the scene map, whose pictures follow the
// structure's life (intact at two thirds and more, ruined below one third).
#include <string>

#include "battle/record/jq_fight.h"
#include "battle/war/war_screen.h"
#include "core/client_context.h"
#include "core/services/battle_service.h"
#include "scene/vy_scene.h"

namespace qc {

namespace {

struct WarStructureElement {
    uint8_t layer, index;
};

// The ten elements of the structures of types 2 to 5.
constexpr WarStructureElement kWarStructureLists[4][10] = {
    {{2, 2}, {2, 1}, {2, 5}, {2, 4}, {2, 0}, {3, 6}, {3, 5}, {3, 7}, {3, 8}, {3, 9}},
    {{2, 7}, {2, 6}, {2, 9}, {2, 8}, {2, 3}, {3, 15}, {3, 16}, {3, 19}, {3, 18}, {3, 20}},
    {{2, 2}, {2, 3}, {2, 5}, {2, 4}, {2, 0}, {3, 19}, {3, 14}, {3, 9}, {3, 7}, {3, 8}},
    {{2, 6}, {2, 7}, {2, 9}, {2, 8}, {2, 1}, {3, 31}, {3, 27}, {3, 23}, {3, 18}, {3, 22}},
};

}  // namespace

void Tuvo_Warkind_19_Form::ShowStructureDamage(int32_t fighterIndex, int32_t life, int32_t type) {
    TJq_Fight* f = Context().Battle().FightRecord();
    TVy_SceneHandle* scene = VySceneHandle();
    if (!f || !scene) return;
    const Human& h = f->S2(fighterIndex);
    const int32_t kind = h.CharId;
    const int64_t most = h.MaxLife;
    // 0 high, 1 middle, 2 low.
    const int32_t state = life < most / 3 ? 2 : life >= 2 * most / 3 ? 0 : 1;
    auto damaged = [&](int32_t index, int32_t firstName) {
        const int32_t step = life == 0 ? 2 : state;
        scene->LoadElementPicture(3, index, std::to_string(firstName + step));
    };
    if (kind == 60880 || type == 6) damaged(0, 1734026);
    if (kind == 60881 || type == 7) damaged(8, 1734029);
    int32_t list = -1;
    if (kind == 60328 || type == 1) {
        scene->LoadElementPicture(3, 0, std::to_string(1700101 + state));
        return;
    }
    for (int32_t t = 2; t <= 5 && list < 0; ++t)
        if (kind == 60327 + t || type == t) list = t - 2;
    if (list < 0) return;
    for (int32_t k = 0; k < 10; ++k) {
        const WarStructureElement& e = kWarStructureLists[list][k];
        if (life == 0) scene->Element(e.layer, e.index).ElementState = 5;
        else scene->LoadElementPicture(e.layer, e.index, std::to_string(1700206 + 10 * state + k));
    }
}

}  // namespace qc
