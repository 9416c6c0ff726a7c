#include "features/events/event_utils.h"

#include <string>
#include <vector>

#include "core/client_context.h"
#include "net/out_code_152.h"
#include "net/out_codes_159_160.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_shop_link.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "windows/command_couples.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

void CancelPendingActions() {
    // 1: an own avatar in action state 5 that sits on its mount gets off it for good: the
    // riding flag drops, the mount goes (with the walking speed back), and the action state
    // clears (the two status marks above it stay). The foot point is the ground point while
    // riding, so y stays where it is; the next frame draws the avatar afoot.
    if (Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        own != nullptr && (own->ActionState & 0x3F) == 5 && own->Riding && own->Horse) {
        own->DismountHorse();
        own->ActionState &= 0xC0;
    }
    if (Mav_DrillWugon() != nullptr) Mav_DrillWugon()->Close();
    // 3: the advanced life skills' current work (a practice with a book or manual) ends.
    Context().CraftingWorld().EndBookPractice();
    // 4: a cursor work whose flag is set ends with its report (152/6); the cursor goes back
    // to the arrow with its action mode and cursor kind cleared, and the flag drops.
    if (Tqo_Cursor* cursor = GameCursor(); cursor != nullptr && cursor->PracticeFlag) {
        if (MsgSender() != nullptr) SendMiscRequest(*MsgSender(), 6, {});
        cursor->SetCursor(0);
        cursor->SetActionMode(false);
        cursor->CursorKind = 0;
        cursor->PracticeFlag = false;
    }
    // 5: the couple action waiting for its partner's pick (the couple pick's cursor 61, which
    // the affection message arms) ends: the couple state, 163/11 and the cursor's action.
    if (GameCursor() != nullptr && GameCursor()->CursorNumber == 61) EndCoupleAction();
    // 6: the automatic-work mode goes off (the byte that automatic work sets to 2 and the
    // practice window's refill to 1).
    if (OwnRole() != nullptr) OwnRole()->AutoUseMode = 0;
    // 7: the alchemy stove closes and the cursor is reset.
    if (NpcWindows().Exists("Tzil_GoldStoveForm"))
        NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"End", {}, {}, {}});
    // 8: the stall is closed on the server.
    if (MsgSender() != nullptr) SendStallRequest(*MsgSender(), 25, {});
    // 9-11: the stall windows close, the social windows hide, the auction house closes.
    SceneNpcShop().CloseStallWindowsB();
    NpcWindows().Open("pets", "Tzv_GiveFlowerForm", {"HideSocialWindows", {}, {}, {}});
    SceneNpcShop().CloseAuctionForMapChange();
}

ByteString ShuffledNumbers(uint8_t n, uint8_t mode) {
    if (mode > 1) return {};
    std::vector<std::string> list;
    for (int i = 1; i <= n; ++i) list.push_back(std::to_string(i));
    ByteString out;
    RandomSource& rnd = Context().Random();
    while (!list.empty()) {
        const auto at = static_cast<size_t>(rnd.Next(static_cast<int32_t>(list.size())));
        const std::string s = list[at];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        out += mode == 1 && s.size() < 2 ? " " + s : s;
    }
    return out;
}

int32_t BattleWeather(uint8_t battleStartMode, int32_t battleMapId) {
    return battleStartMode == 3 && battleMapId >= 5625 && battleMapId <= 5640 ? 3 : 0;
}

bool IsSpecialPracticeMap(int32_t mapId) { return mapId == 10718; }

bool IsSpecialPracticeArt(int32_t a) {
    struct Range {
        int32_t from, to;
    };
    static constexpr Range kArts[] = {
        {1006, 1025}, {1027, 1029}, {1033, 1036}, {1038, 1040}, {1042, 1044}, {1046, 1047}, {1049, 1050},
        {1054, 1055}, {1105, 1123}, {1125, 1125}, {1129, 1129}, {1202, 1207}, {1209, 1212}, {1214, 1214},
        {1217, 1219}, {1303, 1304}, {1306, 1306}, {1401, 1402}, {1405, 1406}, {1502, 1508}, {1510, 1511},
        {1513, 1518}, {1521, 1521}, {1523, 1523}, {1526, 1528}, {1601, 1609}, {1701, 1703}, {1801, 1802},
        {1901, 1903}, {1907, 1907}, {1909, 1909}, {1914, 1914}, {2204, 2208}, {2303, 2309}, {2311, 2311},
        {2314, 2316}, {2401, 2402}, {2405, 2405}, {2505, 2508}, {2510, 2510}, {2514, 2514}, {2517, 2518},
        {2601, 2601}, {2604, 2605}, {2607, 2610}, {2612, 2621}, {2623, 2623}, {2626, 2628}, {2706, 2706},
        {2708, 2708}, {2711, 2711}, {2803, 2803}, {2806, 2806}, {2900, 2903}, {3008, 3008}, {3100, 3105},
        {3107, 3109}, {3202, 3203}, {3205, 3205}, {3207, 3207}, {3210, 3210}, {3303, 3305}, {3308, 3308},
        {3313, 3313}, {3406, 3409}, {3502, 3504}, {3507, 3507}, {3606, 3611}, {3613, 3613}, {3616, 3616},
        {3704, 3704},
    };
    for (const Range& r : kArts)
        if (a >= r.from && a <= r.to) return true;
    return false;
}

bool ThirdTurnArtsReady() {
    if (OwnRole() == nullptr) return false;
    auto in = [](uint16_t id, std::initializer_list<uint16_t> list) {
        for (uint16_t v : list)
            if (v == id) return true;
        return false;
    };
    bool supreme = false, first = false, second = false;
    for (const TMartialArt& a : OwnRole()->MartialArts) {
        const uint16_t id = a.ArtId, lv = a.Level;
        if (in(id, {5500, 5501, 5502, 5504, 5507, 5510, 5522, 5524, 5525, 5526, 5527, 5529}) && lv >= 342)
            supreme = true;
        if (in(id, {5503, 5505, 5509, 5516, 5521, 5523, 5528}) && lv >= 350) supreme = true;
        if ((id == 2202 || id == 3843 || (id >= 4023 && id <= 4031)) && lv >= 138) first = true;
        if ((id == 3827 || id == 4010 || (id >= 4018 && id <= 4021) || id == 4247) && lv >= 270) second = true;
    }
    return supreme && first && second;
}

}  // namespace qc
