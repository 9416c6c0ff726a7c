/*
 * Draws and runs two modal windows over the guardian record of the selected slot, one for the
 * spirit and its actions, one for handing out points. The actions fetch the record afresh through
 * SelectedGuardian, check their conditions locally, then queue a message, open a list popup or
 * open the point window, and close. The point window gathers allotments, packs them in Confirm,
 * hides while the question is asked and sends them in Answered. The two Open functions create and
 * register the windows on demand, and InstallGuardianWindows exposes the first one through a link
 * object.
 */
#include "features/growth/uvo_god_angel.h"

#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "engine/sprite/mainrole.h"
#include "engine/texts/game_texts.h"
#include "features/growth/list_builder.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "windows/guardian_window_links.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

class GrowthGuardianWindow final : public GuardianWindowLinks {
public:
    void OpenGuardianWindow() override { OpenGodAngelWindow(); }
};

// Holds the link by value next to the window pointers, because InstallGuardianWindows hands out
// its address and it has to stay valid after that call.
struct FeaturesGrowthGodAngelInstances {
    TUvo_God_Angel* Window = nullptr;
    TUvo_God_Angel_Point* PointWindow = nullptr;
    GrowthGuardianWindow Link;
};

// The figure's NPC sprite of each kind.
constexpr int32_t kSpiritSprites[6] = {10786, 10789, 10792, 10787, 10785, 10793};
// Limit per effect for recorded and newly allotted points together. At 69 points effect 1 shows
// 483, effect 3 shows 27.6% and effect 5 shows 20.7%.
constexpr int32_t kMostEffectPoints = 69;

void Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void Send(const OutMessage& m) {
    m.Queue(Required(MsgSender()));
}

Tqo_Man* OwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
// 0 means that no spirit follows, and also that there is no own avatar yet. A usable record has
// kind 1 to 6, so comparing its kind with this 0 never matches.
uint8_t FollowingKind() { return OwnAvatar() != nullptr ? OwnAvatar()->GuardianFollowKind : 0; }
uint8_t PossessingKind() { return OwnAvatar() != nullptr ? OwnAvatar()->GuardianPossessKind : 0; }

uint8_t SelectedSlot() { return Context().WeaponRecords().GuardianSlot; }

void Text(int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& text, bool large = false) {
    DrawSizedText(large ? 2 : 0, x, y, 0, colour, back, 200, 20, text, true);
}

void ModalShow(Tqo_Form* window) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(window);
    MenuHandler()->SetModal(true, window);
}

void Release(Tqo_Form* window) {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, window);
}

Tqo_Button* PictureButton(Tqo_Form* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                          Notification action) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(action);
    return b;
}

}  // namespace

TUvo_God_Angel*& GodAngelWindow() { return Instance<FeaturesGrowthGodAngelInstances>().Window; }
TUvo_God_Angel_Point*& GodAngelPointWindow() { return Instance<FeaturesGrowthGodAngelInstances>().PointWindow; }

// Returns a pointer into the client's records, not a copy, so callers fetch it again for each
// action or frame instead of keeping it.
const TFosterRecord* SelectedGuardian() {
    const uint8_t slot = SelectedSlot();
    // Must precede the lookup: slot 1 reads Foster[0] and slot 2 reads Foster[1], while slot 0
    // would wrap the unsigned index around to a huge value.
    if (slot != 1 && slot != 2) return nullptr;
    const TFosterRecord& s = Context().WeaponRecords().Foster[slot - 1u];
    // Kinds 249-254 mark an unusable slot; an empty slot (0) has nothing to act on or
    // draw either (its figure and name would be no spirit's).
    return s.Kind >= 1 && s.Kind <= 6 ? &s : nullptr;
}

ByteString GuardianEffectValue(int32_t effect, int32_t points) {
    if (effect == 1) return std::to_string(points * 7);
    if (effect == 2) return std::to_string(points * 11);
    // Comes after effects 1 and 2, which therefore show a plain "0"; without this line the rates
    // would read "0.0%".
    if (points == 0) return "0%";
    // Works in whole tenths to avoid floating point. Effect 5 with 7 points gives 21 tenths, split
    // into 2 and 1 and shown as "2.1%".
    const int32_t tenths = points * (effect <= 4 ? 4 : 3);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

// ---- the spirit window -----------------------------------------------------------------

TUvo_God_Angel::TUvo_God_Angel() {
    SetBounds(250, 60, 445, 410);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("m9_005");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(415, 5, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    const bool s = IsSimplifiedChinese(false);
    Buttons = {PictureButton(this, 30, 280, 77, 29, "m9_006", [this] { OfferItem(); }),
               PictureButton(this, 110, 280, 77, 29, "m9_007", [this] { OfferFlower(); }),
               PictureButton(this, 30, 312, 77, 29, "m9_008", [this] { Follow(); }),
               PictureButton(this, 110, 312, 77, 29, s ? "m9_010" : "m9_009", [this] { Dismiss(); }),
               PictureButton(this, 30, 344, 77, 29, s ? "m9_012" : "m9_011", [this] { Possess(); }),
               PictureButton(this, 110, 344, 77, 29, "m9_013", [this] { EndPossession(); }),
               PictureButton(this, 332, 282, 50, 29, s ? "m9_015" : "m9_014", [this] { OpenPoints(); })};
}

void TUvo_God_Angel::Show() { ModalShow(this); }

void TUvo_God_Angel::Close() {
    Release(this);
    // Frees only through the global pointer, and only while that still refers to this window, so
    // another instance is never closed by mistake.
    if (GodAngelWindow() == this) CloseAndFreeLater(GodAngelWindow());
}

void TUvo_God_Angel::OfferItem() {
    if (SelectedGuardian() == nullptr) return;
    const Tqo_Role* role = OwnRole();
    // Either of the two items is enough, and a missing role counts as having none.
    if (role == nullptr || (role->CountItem(44093) == 0 && role->CountItem(44091) == 0)) return Note("无物品可供奉");
    BuildListPopup(32, {});
    Close();
}

void TUvo_God_Angel::OfferFlower() {
    const TFosterRecord* s = SelectedGuardian();
    if (s == nullptr) return;
    // Counts 0 to 8 go on to the item check; from 9 on the offering is refused.
    if (s->Offerings >= 9) return Note("已超过供奉次数");
    if (OwnRole() == nullptr || OwnRole()->CountItem(37185) == 0) return Note("无物品可供花");
    BuildListPopup(33, {});
    Close();
}

void TUvo_God_Angel::Follow() {
    if (SelectedGuardian() == nullptr) return;
    // The check looks at the avatar, not at the selected record, so a spirit from the other slot
    // blocks the request too.
    if (FollowingKind() != 0) return Note("已有守护神跟随中");
    Send(OutMessage(49, 143).Byte(SelectedSlot()));
    Close();
}

void TUvo_God_Angel::Dismiss() {
    const TFosterRecord* s = SelectedGuardian();
    if (s == nullptr) return;
    // The selected spirit must be the very one that follows; with none following, this note
    // appears as well.
    if (s->Kind != FollowingKind()) return Note("非跟随之守护神");
    Send(OutMessage(49, 144).Byte(SelectedSlot()));
    Close();
}

void TUvo_God_Angel::Possess() {
    const TFosterRecord* s = SelectedGuardian();
    if (s == nullptr) return;
    // 80 is the lowest devotion that passes.
    if (s->Devotion <= 79) return Note("虔诚度不足，神力附体失败。");
    if (s->Possession != 0) return;
    Send(OutMessage(49, 145).Byte(SelectedSlot()));
    Close();
}

void TUvo_God_Angel::EndPossession() {
    const TFosterRecord* s = SelectedGuardian();
    // The avatar and the record must both confirm the possession. The message carries no slot,
    // unlike the three requests above.
    if (s == nullptr || s->Kind != PossessingKind() || s->Possession == 0) return;
    Send(OutMessage(49, 146));
    Close();
}

void TUvo_God_Angel::OpenPoints() {
    if (SelectedGuardian() == nullptr) return;
    OpenGodAngelPointWindow();
    Close();
}

void TUvo_God_Angel::Paint() {
    DrawMenuPicture(Picture, 250, 60, true);
    // The tables further down are indexed with Kind - 1, which stays within 0 to 5 because
    // SelectedGuardian returns null for other kinds.
    const TFosterRecord* s = SelectedGuardian();
    if (s == nullptr) return;
    Text(483, 120, 0x0000, 0x07E0, "效果", true);
    Text(590, 120, 0x0000, 0x07E0, "影响", true);
    for (int32_t i = 1; i <= 6; ++i) {
        const int32_t y = 140 + 24 * i;
        Text(483, y, 0xFFFF, 0xF800, ByteString(GuardianEffectNames[i - 1]));
        Text(610, y, 0xFFFF, 0xF800, GuardianEffectValue(i, s->EffectPoints[static_cast<size_t>(i - 1)]));
    }
    Text(483, 356, 0xFFFF, 0xF800, "经验值");
    Text(535, 356, 0xFFFF, 0xF800, std::to_string(s->Experience) + "/100");
    Text(483, 395, 0xFFFF, 0xF800, "虔诚度");
    Text(586, 395, 0xFFFF, 0xF800, std::to_string(s->Devotion) + "/100");
    if (s->Experience > 0) {
        const int32_t life = MenuPictureIndex("Life07");
        // The full bar is 152 pixels wide: experience 50 gives 50 * 152 / 100 = 76. Multiplying
        // first keeps the integer division from dropping everything below 100 to zero.
        const platform::Rect bar{0, 0, s->Experience * 152 / 100, 33};
        DrawMenuPictureRect(life, 485, 330, bar, true);
        DrawMenuPictureRect(life, 485, 332, bar, true);
    }
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps past its maximum. Frame runs
    // from 0 to 6 and then starts over.
    if (now - LastFrameTime > 150) {
        Frame = Frame >= 6 ? 0 : static_cast<uint8_t>(Frame + 1);
        LastFrameTime = now;
    }
    // The idle pose (action 2), as the other preview figures of the windows.
    if (MainRole() != nullptr && UiSurface() != nullptr)
        MainRole()->DrawNpcPreview(380, s->Kind == 6 ? 275 : 245, this, kSpiritSprites[s->Kind - 1], 2, 4, Frame,
                                   *UiSurface(), platform::Rect{}, 0);
    Text(306, 313, 0xFE04, 0, ByteString(GuardianSpiritNames[s->Kind - 1]), true);
    Text(416, 313, 0xFE04, 0, std::to_string(s->Level), true);
}

void TUvo_God_Angel::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Show();
    DrawWindow(handler);
}

// ---- the point window ------------------------------------------------------------------

TUvo_God_Angel_Point::TUvo_God_Angel_Point() {
    SetBounds(300, 60, 298, 354);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("m9_022");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(260, 5, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    OkButton = PictureButton(this, 110, 277, 56, 30, "saf001", [this] { Confirm(); });
    for (int32_t i = 1; i <= 6; ++i) {
        // Both buttons of a row carry the effect number as their tag; the captured flag decides
        // whether a click adds or removes. The 24-pixel step matches the text rows in Paint, so
        // the two must change together.
        for (const bool plus : {true, false}) {
            auto* b = new Tqo_AddButton(this);
            b->SetBounds(plus ? 198 : 236, 74 + 24 * i, 11, 11);
            b->Picture = MenuPictureIndex(plus ? "lottery2" : "lottery3");
            b->Tag = i;
            b->OnClickTag = [this, plus](int32_t tag) { plus ? AddPoint(tag) : RemovePoint(tag); };
        }
    }
    // Taken once, when the window is built. From then on AddPoint and RemovePoint move points
    // between FreePoints and Allotments, and the sum of the two stays the same.
    if (const TFosterRecord* s = SelectedGuardian()) FreePoints = s->FreePoints;
}

void TUvo_God_Angel_Point::Show() { ModalShow(this); }

void TUvo_God_Angel_Point::Close() {
    Release(this);
    if (GodAngelPointWindow() == this) CloseAndFreeLater(GodAngelPointWindow());
}

void TUvo_God_Angel_Point::AddPoint(int32_t effect) {
    const TFosterRecord* s = SelectedGuardian();
    if (s == nullptr || effect < 1 || effect > 6) return;
    const auto i = static_cast<size_t>(effect - 1);
    // Counts the points already recorded along with the new ones: 60 recorded and 9 allotted reach
    // 69, so a tenth is refused. This is tested before the free points, so the note appears even
    // when none are left.
    if (s->EffectPoints[i] + Allotments[i] >= kMostEffectPoints) return Note("已达投点上限..");
    if (FreePoints <= 0) return;
    ++Allotments[i];
    --FreePoints;
}

void TUvo_God_Angel_Point::RemovePoint(int32_t effect) {
    if (effect < 1 || effect > 6) return;
    const auto i = static_cast<size_t>(effect - 1);
    // Only points allotted in this window can be taken back, never those in the record; this also
    // keeps the unsigned count from wrapping below 0.
    if (Allotments[i] < 1) return;
    --Allotments[i];
    ++FreePoints;
}

void TUvo_God_Angel_Point::Confirm() {
    // The layout is the slot byte followed by six allotment bytes in effect order. The message is
    // filled while the sum is formed and simply dropped when nothing was allotted.
    OutMessage m(49, 147);
    m.Byte(SelectedSlot());
    int32_t sum = 0;
    for (const uint8_t a : Allotments) {
        m.Byte(a);
        sum += a;
    }
    if (sum == 0) return Close();
    // While visible, Draw calls Show on each frame and would take focus and modality back from the
    // question; hiding the window prevents that.
    SetVisible(false);
    const ByteString message = m.Bytes();
    // The answer arrives later, so the callback owns a copy of the bytes and looks the window up
    // again instead of capturing this. If the window is gone by then, nothing is sent.
    Context().Questions().AskOkCancel(0, "确定点数分配？", [message](bool ok, int32_t) {
        if (GodAngelPointWindow() != nullptr) GodAngelPointWindow()->Answered(ok, message);
    });
}

void TUvo_God_Angel_Point::Answered(bool ok, const ByteString& message) {
    SetVisible(true);
    // After a refusal the window is visible again with its allotments unchanged, ready for further
    // editing.
    if (!ok) return;
    Required(MsgSender()).Queue(message);
    Close();
}

void TUvo_God_Angel_Point::Paint() {
    DrawMenuPicture(Picture, 300, 60, true);
    // Draws columns 150 to 248 of the same picture again from x 500, which carries the background
    // to 598, the right edge of a window 298 wide that starts at 300.
    DrawMenuPictureRect(Picture, 500, 60, platform::Rect{150, 0, 248, Height}, true);
    DrawMenuPictureRect(MenuPictureIndex("Life07"), 350, 308, platform::Rect{0, 0, 200, 3}, true);
    const TFosterRecord* s = SelectedGuardian();
    if (s == nullptr) return;
    Text(350, 120, 0x0000, 0x07E0, "效果", true);
    Text(488, 120, 0x0000, 0x07E0, "配点", true);
    for (int32_t i = 1; i <= 6; ++i) {
        const int32_t y = 140 + 24 * i;
        const auto k = static_cast<size_t>(i - 1);
        Text(350, y, 0xFFFF, 0xF800, ByteString(GuardianEffectNames[k]));
        Text(480, y, 0xFFFF, 0xF800, std::to_string(s->EffectPoints[k]));
        Text(521, y, 0x0000, 0xFFFF, std::to_string(Allotments[k]));
    }
    Text(350, 318, 0xFFFF, 0xF800, "可分配点数");
    Text(520, 318, 0xFE04, 0, std::to_string(FreePoints), true);
}

void TUvo_God_Angel_Point::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Show();
    DrawWindow(handler);
}

// ---- opening ---------------------------------------------------------------------------

void OpenGodAngelWindow() {
    if (GodAngelWindow() == nullptr) {
        // Adopt has to come first: it fills the global pointer that the next lines dereference.
        Context().Adopt(GodAngelWindow(), new TUvo_God_Angel());
        GodAngelWindow()->BindGlobal(GodAngelWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(GodAngelWindow());
    }
    // Windows start hidden; the spirit window is drawn from its opening on.
    if (!GodAngelWindow()->Visible) GodAngelWindow()->SetVisible(true);
    GodAngelWindow()->Show();
}

void OpenGodAngelPointWindow() {
    if (GodAngelPointWindow() == nullptr) {
        Context().Adopt(GodAngelPointWindow(), new TUvo_God_Angel_Point());
        GodAngelPointWindow()->BindGlobal(GodAngelPointWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(GodAngelPointWindow());
    }
    if (!GodAngelPointWindow()->Visible) GodAngelPointWindow()->SetVisible(true);
    GodAngelPointWindow()->Show();
}

void InstallGuardianWindows(ClientContext&) {
    GuardianWindowSlot().Set(&Instance<FeaturesGrowthGodAngelInstances>().Link);
}

}  // namespace qc
