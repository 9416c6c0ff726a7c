/*
 * Each frame, Draw lists the own party's ids with the leader first, then lays portraits, and in
 * battle gauges and order marks, into columns whose index is the position in that list. The same
 * list and index drive the mouse test, so the name put in the hint belongs to the portrait under
 * the mouse. DrawHint later paints that stored text beside the mouse. Without an own party nothing
 * is drawn or hovered.
 */
#include "windows/rud_grouppicform.h"

#include <algorithm>
#include <vector>

#include "core/client_context.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "ui/menu_handler.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

struct WindowsRudGrouppicformInstances {
    TRud_GroupPicForm* GroupPicForm = nullptr;
};

TRud_GroupPicForm*& GroupPicForm() { return Instance<WindowsRudGrouppicformInstances>().GroupPicForm; }

namespace {
constexpr int32_t kPartySlotWidth = 38;
constexpr int32_t kPartyGaugeMax = 36;
constexpr int32_t kPartyScene = 2;  // the scene mode of a battle
}  // namespace

std::optional<std::pair<int32_t, int32_t>> PartyPortraitOf(uint8_t figure) {
    if (figure >= 1 && figure <= 16) return std::make_pair(0, int32_t{figure});
    if (figure >= 128 && figure <= 143) return std::make_pair(1, figure - 127);
    return std::nullopt;
}

uint16_t PartyGaugeColour(int32_t length) {
    if (length > 26) return 0x07E0;
    if (length < 10) return 0xF800;
    return 0xFFE0;
}

// The two left pixels of each column belong to no slot: slot 0 covers x 2 to 37 and slot 1 covers
// 40 to 75, so x = 38 gives -1. The gauge rows from y = 40 down don't count either.
int32_t PartySlotAt(int32_t x, int32_t y, int32_t lastSlot) {
    for (int32_t j = 0; j <= lastSlot; ++j) {
        const int32_t left = j * kPartySlotWidth + 2;
        if (x >= left && x < (j + 1) * kPartySlotWidth && y >= 2 && y < 38) return j;
    }
    return -1;
}

TRud_GroupPicForm::TRud_GroupPicForm() {
    SetLeft(0);
    SetTop(0);
    SetShowHint(true);
}

void TRud_GroupPicForm::Draw(Tqo_MenuHandler& handler) {
    const Tqo_GroupManager* groups = GroupManager();
    const Tqo_Group* group = groups != nullptr ? groups->OwnGroup.get() : nullptr;
    if (group == nullptr) return;
    std::vector<int32_t> ids{group->LeaderId};
    // At most six members follow the leader, so the row never exceeds seven columns, or 266
    // pixels.
    const size_t members = std::min<size_t>(group->MemberIds.size(), 6);
    ids.insert(ids.end(), group->MemberIds.begin(), group->MemberIds.begin() + static_cast<std::ptrdiff_t>(members));
    ClientContext& context = Context();
    const bool inBattle = context.Scene().SceneMode() == kPartyScene;
    for (size_t j = 0; j < ids.size(); ++j) {
        const int32_t x = static_cast<int32_t>(j) * kPartySlotWidth;
        const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(ids[j]) : nullptr;
        // A figure without a portrait (the leader's too) shows none; its slot stays.
        const auto portrait = PartyPortraitOf(man != nullptr ? man->GetBaseFigure() : 0);
        if (portrait && PictureDB() != nullptr)
            DrawMenuPicture(PictureDB()->GetPortraitIndex(portrait->first, 2, portrait->second), x + 2, 2, false);
        if (!inBattle) continue;
        // The clamp keeps a full gauge at 36 pixels, ending two pixels before the next column's
        // gauge starts; zero or less draws no bar.
        const int32_t length = std::clamp(context.Battle().PartyLifeGauge(ids[j]), 0, kPartyGaugeMax);
        if (length > 0) FillUiRect(platform::Rect{x + 2, 40, x + 2 + length, 44}, PartyGaugeColour(length));
        if (context.Battle().IsOrderHolder(ids[j])) DrawSizedText(0, x + 20, 21, 1, 0xF800, 0, 16, 2, "令", true);
    }
    const int32_t slot = PartySlotAt(handler.MouseX, handler.MouseY, static_cast<int32_t>(ids.size()) - 1);
    if (slot < 0) return;
    // Hover is claimed only over a slot, leaving the mouse free for other elements between and
    // below the portraits.
    handler.SetHovered(this);
    const int32_t id = ids[static_cast<size_t>(slot)];
    const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
    ByteString name;
    // A party member with no figure in the manager still gets a name looked up by id.
    if (man != nullptr) name = man->GetName();
    else context.World().PlayerName(id, name);
    SetHint(name);
}

void TRud_GroupPicForm::DrawHint() {
    if (MenuHandler() == nullptr) return;
    DrawSizedText(0, MenuHandler()->MouseX + 10, MenuHandler()->MouseY + 20, 0, 0xFFE0, 0, 160, 2, Hint, true);
}

}  // namespace qc
