/*
 * Keeps one hidden map window in a shared slot and shows it on request. InstallMazeMapLinks puts
 * the link object into MazeMapSlot, through which the window is created, shown and freed. Creation
 * must come before showing, since showing does nothing while the slot is null. Drawing reads the
 * area flags afresh on each call, so a newly opened area appears without any notice to the window.
 */
#include "features/events/maze_map.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/maze_areas.h"
#include "net/qo_comm.h"
#include "windows/maze_map_link.h"

namespace qc {
namespace {

constexpr int32_t kBattleSceneMode = 2;

struct EventsMazeMapInstances {
    Tuvo_ShowMap* Window = nullptr;
};

class EventsMazeMapLinks final : public MazeMapLinks {
public:
    void ShowByItem() override { ShowMazeMapByItem(); }
    Tqo_GrBasic* Window() override { return ShowMapWindow(); }
    void CreateForGame() override { CreateMazeMapForGame(); }
    void FreeForGame() override { FreeMazeMapForGame(); }
};

struct EventsMazeLinkInstances {
    EventsMazeMapLinks Links;
};

}  // namespace

MazeAreaPlace MazeAreaPosition(int32_t n) {
    // Areas count from 1, so n - 1 picks the row while the column c runs 1 to 6. Area 8 gives row
    // 1 and c 2, hence x 112 and y 120.
    const int32_t row = (n - 1) / 6, c = n - 6 * row;
    return {-8 + 60 * c, 30 + 90 * row};
}

Tuvo_ShowMap*& ShowMapWindow() { return Instance<EventsMazeMapInstances>().Window; }

Tuvo_ShowMap::Tuvo_ShowMap() {
    SetBounds(200, 100, 0, 0);
    Overview = MenuPictureIndex("maze");
    for (size_t n = 0; n < Areas.size(); ++n) Areas[n] = MenuPictureIndex(("maze_" + std::to_string(n + 1)).c_str());
    Visible = false;
}

void Tuvo_ShowMap::Draw(Tqo_MenuHandler& handler) {
    // A battle scene suppresses the drawing without clearing Visible, so the map comes back after
    // it.
    if (!Visible || Context().Scene().SceneMode() == kBattleSceneMode) return;
    DrawMenuPicture(Overview, Left, Top, true);
    const std::array<uint8_t, 18>& flags = MazeAreaFlags();
    for (int32_t n = 1; n <= 18; ++n) {
        if (flags[static_cast<size_t>(n - 1)] == 0) continue;
        const MazeAreaPlace at = MazeAreaPosition(n);
        DrawMenuPicture(Areas[static_cast<size_t>(n - 1)], Left + at.x, Top + at.y, true);
    }
    // The map takes the click wherever the mouse is: a click anywhere puts it away.
    handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void CreateMazeMapForGame() {
    if (ShowMapWindow() != nullptr) return;
    if (Commute() != nullptr && Commute()->CrossServerLink != 0) return;
    Context().Adopt(ShowMapWindow(), new Tuvo_ShowMap());
    ShowMapWindow()->BindGlobal(ShowMapWindow());
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(ShowMapWindow());
}

void FreeMazeMapForGame() {
    Tuvo_ShowMap* map = ShowMapWindow();
    // The slot is emptied before the delete, so a lookup during destruction finds null and not a
    // dying window. With no window the delete of null does nothing.
    ShowMapWindow() = nullptr;
    delete map;  // its element leaves the menu handler with it
}

void ShowMazeMapByItem() {
    // Not made (a cross-server link): nothing to show, and nothing for the next key or
    // click to put away.
    Tuvo_ShowMap* map = ShowMapWindow();
    if (map == nullptr || MenuHandler() == nullptr) return;
    MenuHandler()->MazeMapByKey = true;
    MenuHandler()->SetFocus(map);
    if (!map->Visible) map->SetVisible(true);
}

void InstallMazeMapLinks() { MazeMapSlot().Set(&Instance<EventsMazeLinkInstances>().Links); }

}  // namespace qc
