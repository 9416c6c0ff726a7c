/*
 * Tells the player where a treasure lies and, if the own character is near enough, lets the yes
 * button request the dig. OpenTreasureWindow creates and registers the one window, then
 * ShowLocation decodes the payload, settles Reachable and makes the window modal. Dig relies on
 * that stored result and on the item remembered in the command panel; it does not measure the
 * distance again.
 */
#include "features/sects/mav_treasure.h"

#include <cstdlib>
#include <string>

#include "base/byte_io.h"
#include "net/out_code_152.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/command_panel_fields.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

struct FeaturesSectsTreasureInstances {
    TMav_Treasure* Window = nullptr;
};

Tqo_Button* TreasureButton(Tqo_Form* owner, const char* picture, int32_t x, std::function<void()> onClick) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, 170, 48, 20);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(onClick);
    return b;
}

}  // namespace

TMav_Treasure*& TreasureWindow() { return Instance<FeaturesSectsTreasureInstances>().Window; }

TMav_Treasure::TMav_Treasure() {
    SetBounds(300, 144, 254, 240);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("ash002");
    YesButton = TreasureButton(this, "yes001", 50, [this] { Dig(); });
    NoButton = TreasureButton(this, "yes002", 140, [this] { Close(); });
}

void TMav_Treasure::ShowLocation(const ByteString& payload, uint8_t kind) {
    // Reads a low byte first: 0x48, 0x26 gives 0x2648, which is 9800. The casts keep bytes above
    // 0x7F from turning negative, and a short payload reads as 0.
    const auto word = [&payload](size_t at) -> uint16_t {
        if (at + 1 >= payload.size()) return 0;
        return static_cast<uint16_t>(static_cast<uint8_t>(payload[at]) | (static_cast<uint8_t>(payload[at + 1]) << 8));
    };
    const uint16_t map = word(0);
    X = word(2);
    Y = word(4);
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // The area is a square, not a circle: both axes may differ by up to 200, so from (1000, 1000)
    // a place at (1200, 800) still counts.
    Reachable = own != nullptr && own->MapId == map && std::abs(own->X - X) <= kReach && std::abs(own->Y - Y) <= kReach;
    // Treasure places are sea zones, maps 9800 and above.
    MapNumber = map - 9800;
    // Map 9803 is shown as sea zone 3.
    Text = "宝藏深藏于「第" + std::to_string(MapNumber) + "海域」，座标：(" + std::to_string(X) + "_" +
           std::to_string(Y) + ") ";
    // The worship flag is the command panel's first NPC switch (contest message 183); the
    // yes button does the same for both questions.
    if (Reachable)
        Text += Context().Windows().CommandPanelNpcSwitch(1) ? "，你现在要祭拜屈原吗？" : "，你现在要挖宝吗？";
    Kind = kind;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

// Out of reach, the yes button only closes the window.
void TMav_Treasure::Dig() {
    if (Reachable) {
        const CommandPanelFields& panel = CommandPanel();
        // Kind 1 uses the remembered item directly; other kinds send a five-byte request, whose
        // fields must keep this order.
        if (Kind == 1) {
            Context().OwnCharacter().UseItemAt(3, panel.RememberedItemId, 0);
        } else if (MsgSender() != nullptr) {
            ByteWriter w;
            w.UInt16(panel.RememberedItemId);
            w.Int16(panel.RememberedWord);
            w.Byte(panel.RememberedItemByte);
            SendMiscRequest(*MsgSender(), 9, w.Buffer());
        }
    }
    Close();
}

void TMav_Treasure::Close() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    // The freeing is put off because this runs inside the click of one of the window's own
    // buttons.
    if (TreasureWindow() == this) CloseAndFreeLater(TreasureWindow());
}

void TMav_Treasure::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (ChineseRenderer() && UiSurface())
        ChineseRenderer()->DrawText(Left + 30, Top + 35, 0, 0x001F, 0, 192, 30, Text, *UiSurface(), true);
}

void TMav_Treasure::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenTreasureWindow(const ByteString& payload, uint8_t kind) {
    // A window already open keeps its text, and the new payload is dropped.
    if (TreasureWindow() != nullptr) return;
    Context().Adopt(TreasureWindow(), new TMav_Treasure());
    TreasureWindow()->BindGlobal(TreasureWindow());
    // Registered before ShowLocation, which asks the same handler for focus and modality.
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(TreasureWindow());
    TreasureWindow()->ShowLocation(payload, kind);
}

}  // namespace qc
