/*
 * Answers lookups about the own role and the world's sign-up state, and passes calendar changes on
 * to the world's NPCs. The queries store nothing; the two update methods count their calls. The
 * hour update hands on DoubleHour, so the clock has to set that field before calling it.
 */
#include <algorithm>

#include "core/client_context.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_role.h"

namespace qc {

int32_t Tqo_SceneCtrl::SectSignUpId(int32_t sect) {
    switch (sect) {
        case 10: return 24029;
        case 11: case 21: case 22: return 11415;
        case 12: return 55207;
        case 15: return 22021;
        case 19: return 21101;
        case 23: return 23104;
        case 25: return 46046;
        case 26: return 52041;
        case 32: return 32019;
        case 33: return 33101;
        case 36: return 36009;
        default: return 0;
    }
}

bool Tqo_SceneCtrl::IsSectSignUpClosedFor(int32_t value) const {
    if (Context().World().SectSignUpOpen()) return false;
    if (!OwnRole()) return false;
    const int32_t id = SectSignUpId(OwnRole()->GetFactionId());
    // An id of 0 stands for a sect without a sign-up entry, so a value of 0 must not match it.
    return id != 0 && value == id;
}

bool Tqo_SceneCtrl::IsSignUpNpcClosed(int32_t kind, const ByteString& npcName) const {
    if (Context().World().SectSignUpOpen()) return false;
    return (kind == 21 && npcName == ByteString("门派比武")) || (kind == 22 && npcName == ByteString("明教门派比武报名"));
}

int32_t Tqo_SceneCtrl::FindMartialArtLevel(int16_t artId) {
    if (!OwnRole()) return -1;
    // The count is held to the array's size, so a larger count cannot lead the loop past its end.
    const size_t learned = std::min<size_t>(OwnRole()->MartialArtCount, OwnRole()->MartialArts.size());
    for (size_t i = 0; i < learned; ++i) {
        const TMartialArt& art = OwnRole()->MartialArts[i];
        if (static_cast<int32_t>(art.ArtId) == static_cast<int32_t>(artId)) return art.Level;
    }
    return -1;
}

bool Tqo_SceneCtrl::HasItemsInList(const std::vector<int16_t>& itemIds, uint8_t mode) {
    if (!OwnRole() || (mode != 1 && mode != 2)) return false;
    auto carried = [](int16_t id) { return OwnRole()->CountItem(static_cast<uint16_t>(id)) > 0; };
    // An empty list gives true here but false in mode 2.
    if (mode == 1) return std::all_of(itemIds.begin(), itemIds.end(), carried);
    return std::any_of(itemIds.begin(), itemIds.end(), carried);
}

void Tqo_SceneCtrl::UpdateNpcsByHour() {
    ++HourUpdates;
    Context().World().UpdateNpcsByHour(DoubleHour);
}

void Tqo_SceneCtrl::UpdateNpcsByQuarter() {
    ++QuarterUpdates;
    // The call has been counted by now, even on maps whose NPCs get no quarter update.
    if (CurrentMapId == 3313 || CurrentMapId == 3324 || CurrentMapId == 3501 || CurrentMapId == 9113) {
        Context().World().UpdateNpcsByQuarter();
    }
}

}  // namespace qc
