// The click handlers of the target modes. Distances are tested per axis on pixel
// positions; the ground test looks at the clicked 16-pixel cell and the cells two above
// and three below it (a figure stands on them), then at the keep-out areas of the world
// objects.
#include "windows/command_target_picks.h"

#include <cstdlib>

#include "base/byte_io.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "net/out_code_152.h"
#include "net/out_code_158.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/rud_draw.h"
#include "ui/cursor_actions.h"
#include "ui/cursor_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/qo_cursor.h"
#include "windows/command_couples.h"
#include "windows/command_panel_fields.h"
#include "windows/command_party.h"
#include "windows/qo_textinputform.h"
#include "windows/world_object_link.h"
#include "world/mav_itemnpc.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

void PickNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void PickCancelAction() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
}

uint8_t SourceSlot() { return GameCursor() != nullptr ? GameCursor()->QuickSlot : 255; }

bool OwnPosition(int32_t& x, int32_t& y) {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->GetMan(0) : nullptr;
    if (own == nullptr) return false;
    x = own->GetX();
    y = own->GetY();
    return true;
}

// The cells a placed figure stands on: the clicked one, two above, three below.
bool GroundBlocked(int32_t x, int32_t y) {
    const TRud_Draw* ground = RudDraw();
    if (ground == nullptr) return true;
    const int32_t cx = x / 16, cy = y / 16;
    for (int32_t dy : {0, -2, -1, 1, 2, 3})
        if (ground->IsCellBlocked(cx, cy + dy)) return true;
    return false;
}

// |own - point| on either axis above `limit`; `both` asks for both axes instead.
bool TooFar(int32_t x, int32_t y, int32_t limit, bool both) {
    int32_t ox = 0, oy = 0;
    if (!OwnPosition(ox, oy)) return true;
    const bool farX = std::abs(ox - x) > limit, farY = std::abs(oy - y) > limit;
    return both ? farX && farY : farX || farY;
}

void SendPoint152(int64_t subCode, int32_t x, int32_t y) {
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(x));
    w.UInt16(static_cast<uint16_t>(y));
    if (MsgSender() != nullptr) SendMiscRequest(*MsgSender(), subCode, w.Take());
}

struct PlaceTexts {
    int32_t kind;
    const char* blocked;
    const char* crowded;
};

// Pumpkin, peace tree, snowman and sand castle. True when the request went out.
bool PlaceObject(const PlaceTexts& t) {
    int32_t x = 0, y = 0;
    ClickPoint(x, y);
    if (GroundBlocked(x, y)) {
        PickNote(t.blocked);
        PickCancelAction();
        return false;
    }
    if (WorldObjects().IsAreaTaken(x, y, t.kind)) {
        PickNote(t.crowded);
        PickCancelAction();
        return false;
    }
    if (TooFar(x, y, 100, false)) {
        PickNote("距离太远");
        PickCancelAction();
        return false;
    }
    SendPoint152(90, x, y);
    return true;
}

// After a placing request: from a shortcut the slot gives its item and the mode ends;
// from the bag the mode stays for the next figure (`keep`).
void EndPlacing(bool keep, void (*again)()) {
    const uint8_t slot = SourceSlot();
    if (slot != 255) {
        if (OwnRole() != nullptr) OwnRole()->TakeFromQuickSlot(slot);
        PickCancelAction();
        return;
    }
    if (!keep) {
        PickCancelAction();
        return;
    }
    if (again != nullptr && GameCursor() != nullptr) GameCursor()->BeginPick(again);
}

// A map point on a palm or capture click: the character under the mouse.
Tqo_Man* ClickedCharacter() {
    if (MenuHandler() == nullptr) return nullptr;
    return CharacterAt(MenuHandler()->MouseX, MenuHandler()->MouseY);
}

void PalmClick(int64_t subCode) {
    Tqo_Man* man = ClickedCharacter();
    if (man == nullptr) return;
    if (PlayerManager() != nullptr) {
        if (const Tqo_Player* p = PlayerManager()->Find(man->Id)) CommandPanel().PendingText = p->GetName();
    }
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), subCode, man->Id, "", 0);
}

// The placing cursors keep the pick when their handler armed it again; the snowman and
// sand-castle cursors run their placing when nothing of the kind stands yet.
class PlantingAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor& cursor) override { return cursor.PickArmed; }
};

class FigureAction final : public CursorAction {
public:
    FigureAction(int32_t kind, void (*place)()) : kind_(kind), place_(place) {}
    bool Pick(Tqo_Cursor& cursor) override {
        Tqo_Element* const hovered = MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr;
        const int32_t own = Context().OwnCharacter().OwnId();
        if (dynamic_cast<TMav_ItemNpc*>(hovered) != nullptr) {
            // A world item object under the cursor takes the click as its own, the cursor
            // still armed (a sand castle takes the item of cursor 102). Anything else under
            // it (a follower, a ground item) is no world object: the figure is placed.
            cursor.Services->ClickHoveredWorldObject();
        } else if (WorldObjects().FindObject(own, kind_) == -1) {
            place_();
        }
        cursor.SetCursor(0);
        return cursor.PickArmed;
    }

private:
    int32_t kind_;
    void (*place_)();
};

bool IsBlank(unsigned char c) { return c <= 32; }

}  // namespace

void ClickPoint(int32_t& x, int32_t& y) {
    const int32_t left = MapCtrl() != nullptr ? MapCtrl()->CameraLeft : 0;
    const int32_t top = MapCtrl() != nullptr ? MapCtrl()->CameraTop : 0;
    x = left + (MenuHandler() != nullptr ? MenuHandler()->MouseX : 0);
    y = top + (MenuHandler() != nullptr ? MenuHandler()->MouseY : 0);
}

ByteString CutToBytes(const ByteString& text, size_t bytes) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t step = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        if (i + step > bytes) break;
        i += step;
    }
    return text.substr(0, i);
}

void CampfireClick() {
    int32_t x = 0, y = 0;
    ClickPoint(x, y);
    // Only a point far off on both axes is refused: the fire may be lit well to the side
    // as long as it is near in the other direction.
    if (GroundBlocked(x, y) || WorldObjects().IsAreaTaken(x, y, kPumpkinObject)) {
        PickNote("此地不能生火");
    } else if (TooFar(x, y, 100, true)) {
        PickNote("距离太远");
    } else {
        SendPoint152(16, x, y);
    }
    PickCancelAction();
}

void BarbecueClick() {}

void PumpkinClick() {
    if (PlaceObject({kPumpkinObject, "此地不能种南瓜", "南瓜之间不能太靠近"})) EndPlacing(true, PumpkinClick);
}

void PeaceTreeClick() {
    if (PlaceObject({kPeaceTreeObject, "此地不能种", "树之间不能太靠近"})) EndPlacing(false, nullptr);
}

void PlaceSnowman() {
    if (PlaceObject({kSnowmanObject, "此地不能堆雪人", "雪人之间不能太靠近"})) EndPlacing(true, nullptr);
}

void PlaceSandCastle() {
    if (PlaceObject({kSandCastleObject, "此地不能堆沙堡", "沙堡之间不能太靠近"})) EndPlacing(true, nullptr);
}

void GoToSeaClick() {
    PickCancelAction();
    int32_t x = 0, y = 0;
    ClickPoint(x, y);
    if (TooFar(x, y, 300, false)) {
        PickNote("距离太远，无法出海");
        return;
    }
    const TRud_Draw* ground = RudDraw();
    if (ground == nullptr || ground->IsSeaCell(x, y) || !ground->IsCellBlocked(x / 16, y / 16)) return;
    CommandPanel().SeaTargetX = static_cast<int16_t>(x);
    CommandPanel().SeaTargetY = static_cast<int16_t>(y);
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(x));
    w.UInt16(static_cast<uint16_t>(y));
    if (MsgSender() != nullptr) SendShipRequest(*MsgSender(), 54, w.Take());
}

void CatchSectEnemyClick() {
    Tqo_Man* man = ClickedCharacter();
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->GetMan(0) : nullptr;
    if (man == nullptr) {
        if (MenuHandler() != nullptr && MenuHandler()->Hovered != nullptr) PickNote("欲抓拿门派公敌请点选玩家");
        return;
    }
    if (man == own) return PickNote("欲抓拿门派公敌请点选玩家");
    const int32_t map = Context().OwnCharacter().MapId();
    for (int32_t inn : {1309, 1310, 2822, 2823, 3309, 3310, 3320, 3321})
        if (map == inn) return PickNote("客栈内无法攻击");
    const Tqo_Player* self =
        PlayerManager() != nullptr && own != nullptr ? PlayerManager()->Find(own->Id) : nullptr;
    if (self == nullptr || self->FactionId == 0) return PickNote("你目前未加入任何门派，不可使用抓拿公敌指令");
    if (man->Id == -1) return;
    CommandPanel().EnemyIndex = ManManager()->IndexOfId(man->Id);
    if (MsgSender() != nullptr) SendSectEnemyCatch(*MsgSender(), man->Id);
}

void PalmSkillClickA() { PalmClick(12); }
void PalmSkillClickB() { PalmClick(23); }

void FireworkTextAnswer(bool confirmed, const ByteString& text) {
    if (!confirmed) {
        const uint8_t slot = SourceSlot();
        if (slot != 255 && slot < 8 && OwnRole() != nullptr) {
            TQuickSlot& q = OwnRole()->QuickSlots[slot];
            q.ItemId = static_cast<int16_t>(37012);
            q.Variant = 0;
            q.Durability = 200;
            q.Present = 1;
        }
        return;
    }
    if (text.empty()) return;
    CommandPanel().FireworkText = text;
    LaunchFirework(37012, 0, 200);
}

void WishTextAnswer(bool confirmed, const ByteString& text) {
    const auto restoreLength = [] {
        if (TextInputForm() != nullptr && TextInputForm()->TextEditor != nullptr)
            TextInputForm()->TextEditor->SetMaxLength(16);
    };
    if (!confirmed) return restoreLength();
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(static_cast<unsigned char>(text[i]))) ++i;
        else if (i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xA1 &&
                 static_cast<unsigned char>(text[i + 1]) == 0xA1)
            i += 2;  // the full-width space
        else break;
    }
    const ByteString rest = text.substr(i);
    if (rest.empty()) return restoreLength();
    CommandPanel().PendingText = CutToBytes(rest, kWishCharacters);
    const uint8_t slot = SourceSlot();
    if (slot != 255 && OwnRole() != nullptr) OwnRole()->TakeFromQuickSlot(slot);
    if (Tqo_Cursor* c = GameCursor()) {
        c->LoadScreenCursor(58, "cursor\\Cur62_02.ani");
        c->SetCursor(58);
        c->BeginPick(nullptr);
    }
    restoreLength();
}

void PursueNameAnswer(bool confirmed, const ByteString& text) {
    if (!confirmed) return;
    const Tqo_Player* found = nullptr;
    if (PlayerManager() != nullptr) {
        // The own name is the own character's entry in the player list.
        const Tqo_Player* self = PlayerManager()->Find(Context().OwnCharacter().OwnId());
        if (self != nullptr && self->GetName() == text) return;
        for (int32_t i = 0; i < PlayerManager()->Count && found == nullptr; ++i) {
            const Tqo_Player* p = PlayerManager()->GetPlayer(i);
            if (p != nullptr && p->GetName() == text) found = p;
        }
    }
    if (found == nullptr) {
        PickNote(text + "不在线上...");
        return;
    }
    const CommandPanelFields& f = CommandPanel();
    ByteWriter w;
    w.Int32(found->Id);
    w.UInt16(f.PursuitItemId);
    w.Int16(f.PursuitWord);
    w.Byte(f.PursuitItemByte);
    if (MsgSender() != nullptr) SendPlayerInfoRequest(*MsgSender(), 87, w.Take());
}

void RegisterTargetPickCursorActions(CursorActions& actions) {
    static PlantingAction planting;
    static FigureAction snowman(kSnowmanObject, PlaceSnowman);
    static FigureAction sandCastle(kSandCastleObject, PlaceSandCastle);
    actions.Register(54, planting);
    actions.Register(59, snowman);
    actions.Register(102, sandCastle);
}

}  // namespace qc
