#include "features/skills/item_npc_click.h"

#include <cmath>

#include "base/byte_io.h"
#include "core/client_context.h"
#include "features/skills/mav_barbecue.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_permitworkerform.h"
#include "net/out_code_152.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/input_layers.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "world/mav_itemnpc.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

namespace {

void ClickNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

int32_t CursorNumber() { return GameCursor() != nullptr ? GameCursor()->CursorNumber : 0; }

void ResetCursor() {
    if (GameCursor() != nullptr) GameCursor()->SetCursor(0);
}

void SendObjectRequest(int64_t subCode, int32_t id) {
    if (MsgSender() == nullptr) return;
    ByteWriter w;
    w.UInt32(static_cast<uint32_t>(id));
    SendMiscRequest(*MsgSender(), subCode, w.Buffer());
}

void ClickCampfire(const TMav_ItemNpc& o, int32_t mx, int32_t my, int32_t sx, int32_t sy) {
    if (mx < sx || mx > sx + 96 || my < sy || my > sy + 96) return;
    const auto own = Context().World().OwnAvatarPosition();
    const double dx = double(own ? own->x : 0) - o.AnchorX, dy = double(own ? own->y : 0) - o.AnchorY;
    // The integer part: 100.9 pixels away still counts as 100.
    if (static_cast<int64_t>(std::sqrt(dx * dx + dy * dy)) > 100) return ClickNote("距离太远");
    if (Barbecue() != nullptr || o.Style == 255 || o.Style == 0) return;
    SendObjectRequest(18, o.Id);
    CommandPanel().SelectedObjectId = o.Id;
}

void ClickSandCastle(const TMav_ItemNpc& o) {
    if (CursorNumber() != 102) return;
    if (GameCursor()->QuickSlot != 255 && OwnRole() != nullptr) OwnRole()->TakeFromQuickSlot(GameCursor()->QuickSlot);
    SendObjectRequest(91, o.Id);
}

void ClickResourceArea(const TMav_ItemNpc& o, int32_t mx, int32_t my) {
    const uint8_t w = o.State;
    const uint16_t area = static_cast<uint16_t>(o.Id);
    const int32_t camX = MapCtrl() != nullptr ? MapCtrl()->CameraLeft : 0;
    const int32_t camY = MapCtrl() != nullptr ? MapCtrl()->CameraTop : 0;
    if (w == 3 && ItemNpcManager() != nullptr && !ItemNpcManager()->IsAreaTaken(camX + mx, camY + my)) return;
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    if (!skill.IsWithinToolReach(mx, my)) return ClickNote("距离太远，无法工作或授权"), ResetCursor();
    if (!skill.HasWorkEnergy()) return ClickNote("(精力不足)无法工作"), ResetCursor();
    const uint16_t tool = OwnRole() != nullptr ? static_cast<uint16_t>(OwnRole()->ToolItemId) : 0;
    const int32_t areaOwner = static_cast<int32_t>(o.AreaPermits[0]);  // place 0 holds the owner
    const bool owner = areaOwner != 0 && areaOwner == Context().OwnCharacter().OwnId();
    const int32_t cursor = CursorNumber();
    if (skill.PermittedAreaId != 0 && skill.PermittedAreaId == area) {
        if (cursor != 0 && Tzil_HighLevelSkill::ToolFitsResource(tool, w)) skill.SetWorkState(0);
    } else if (!owner) {
        return ClickNote("你无法在此资源区工作");
    }
    if (owner) {
        if (cursor == 0) {
            // The farming start goes out at once with no tool; a fishing owner only works
            // with a rod; the others ask for the area's workers.
            if (w == 4) skill.StartWork(4, area, 0, 0, 0);
            else if (w == 2) return;
            else if (PermitWorkerForm() == nullptr) {
                CommandPanel().SelectedObjectId = area;
                // The permit window's pick authorises for the panel's current area.
                CommandPanel().CurrentAreaId = area;
                ByteWriter id;
                id.UInt16(area);
                if (MsgSender() != nullptr) SendResourceAreaWork(*MsgSender(), id.Buffer());
            }
        } else {
            if (w == 4) return;
            if (Tzil_HighLevelSkill::ToolFitsResource(tool, w)) skill.SetWorkState(0);
        }
    }
    if (skill.WorkState != 0) return;  // busy: no fitting tool, or already working
    skill.BeginAreaWork(w, area);
}

class ItemNpcInput final : public InputLayer {
public:
    bool ClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t x, int32_t y) override {
        auto* o = dynamic_cast<TMav_ItemNpc*>(hovered);
        if (o == nullptr || o->Kind == item_npc_kind::kStallSign) return false;
        ClickItemNpc(*o, x, y);
        return true;
    }
    // The world items are these objects (campfires, the wish tree, sand castles, resource
    // areas, stall signs): a press on one keeps the working cursor and the advanced work.
    bool IsWorldItem(Tqo_Element* hovered) const override { return dynamic_cast<TMav_ItemNpc*>(hovered) != nullptr; }
};

}  // namespace

void ClickItemNpc(TMav_ItemNpc& o, int32_t mx, int32_t my) {
    const int32_t sx = o.X - (MapCtrl() != nullptr ? MapCtrl()->CameraLeft : 0);
    const int32_t sy = o.Y - (MapCtrl() != nullptr ? MapCtrl()->CameraTop : 0);
    switch (o.Kind) {
        case item_npc_kind::kCampfire: return ClickCampfire(o, mx, my, sx, sy);
        case item_npc_kind::kWishTree:
            if (CursorNumber() == 58 && MsgSender() != nullptr)
                SendMiscRequest(*MsgSender(), 162, CommandPanel().PendingText);
            return;
        case item_npc_kind::kSandCastle: return ClickSandCastle(o);
        case item_npc_kind::kResourceArea: return ClickResourceArea(o, mx, my);
        default: return;
    }
}

void InstallItemNpcClicks(ClientContext&) {
    static ItemNpcInput layer;
    InputLayers().Push(InputRank::ItemObjects, layer);
}

}  // namespace qc
