/*
 * Keeps the stable window: a server message is unpacked into at most four horse records with their
 * fees, and the player pages through them and claims one. OpenHorseStable drives it by creating
 * the form if needed, filling it with SetList and then showing it with Open. Shown is the index
 * that paging, claiming and painting share, and it counts as valid only while it is below Count.
 * Claiming sends a request and changes neither the list nor the money here.
 */
#include "features/pets/qo_horseform.h"

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesPetsQoHorseformInstances {
    Tqo_HorseForm* Qo_HorseForm = nullptr;
};

Tqo_HorseForm*& Qo_HorseForm() { return Instance<FeaturesPetsQoHorseformInstances>().Qo_HorseForm; }

Tqo_HorseForm::Tqo_HorseForm() {
    SetBounds(120, 50, 599, 422);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("alf001");
    const auto modal = [this](int32_t x, const char* picture, Notification click) {
        auto* b = new Tqo_ModalButton(this);
        b->SetBounds(x, 350, 56, 30);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = b->Enabled = true;
    };
    modal(165, "saf001", [this] { Claim(); });
    modal(365, "saf002", [] {});
    AddPetButton(this, 30, 310, 25, 25, "map011", [this] { ShowPrevious(); });
    AddPetButton(this, 545, 310, 25, 25, "map012", [this] { ShowNext(); });
}

// Everything is cleared first, so a shorter list leaves no horse of the previous one behind. With
// 50 bytes of valid records, those at 0 and 22 are read; at 44 only 6 bytes remain, which are
// logged and dropped. Count is then 2 and Highest 1.
void Tqo_HorseForm::SetList(const ByteString& payload) {
    Count = 0;
    Records.fill(StableHorse{});
    Fees.fill(0);
    size_t at = 0;
    for (; at + kRecordSize <= payload.size() && Count < kRecords; at += kRecordSize) {
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(payload[at + i]); };
        // Kinds start at 1 and table rows at 0. A dropped record still moves the read position on
        // but uses up no place, so the next good one takes the same index and the records stay
        // without gaps.
        const HorseKind* kind = HorseKindRow(byte(1) - 1);
        if (kind == nullptr) {
            LogWarning("stable list: a horse of unknown kind dropped");
            continue;
        }
        StableHorse& h = Records[static_cast<size_t>(Count)];
        h.Id = byte(0);
        h.Kind = byte(1);
        // Byte 2 holds the name's length and the text starts at byte 3. The limit of 14 ends it at
        // byte 16, before the stamina at byte 17, even when the length byte is larger.
        h.Name = payload.substr(at + 3, std::min<size_t>(byte(2), 14));
        // Two bytes, low one first: 0x2C and 0x01 make 0x012C, which is 300.
        h.Stamina = static_cast<uint16_t>(byte(17) | byte(18) << 8);
        h.MaxStamina = static_cast<uint16_t>(byte(19) | byte(20) << 8);
        h.Tameness = byte(21);
        Fees[static_cast<size_t>(Count)] = kind->StableValue;
        ++Count;
    }
    if (at < payload.size()) LogWarning("stable list: bytes beyond the fourth whole record dropped");
    // An empty list gives 0 rather than -1, which would become 255 in this unsigned byte and let
    // ShowNext run on.
    Highest = static_cast<uint8_t>(Count > 0 ? Count - 1 : 0);
    Shown = 0;
}

void Tqo_HorseForm::Open() {
    Shown = 0;
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
}

void Tqo_HorseForm::ShowPrevious() {
    if (Shown > Lowest) --Shown;
}

void Tqo_HorseForm::ShowNext() {
    if (Shown < Highest) ++Shown;
}

void Tqo_HorseForm::Claim() {
    if (Shown < 0 || Shown >= Count) return;
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    // The fee is signed and the money unsigned. Testing for a positive fee first keeps a negative
    // one from turning into a huge number in the cast. A fee equal to the money is accepted.
    if (Fees[static_cast<size_t>(Shown)] > 0 && static_cast<uint32_t>(Fees[static_cast<size_t>(Shown)]) > money) {
        Context().MessageLog().AddNote("钱不够", 0);
        return;
    }
    if (MsgSender() != nullptr) SendHorseBuy(*MsgSender(), Records[static_cast<size_t>(Shown)].Id);
}

int32_t Tqo_HorseForm::ShownSprite() const {
    if (Shown < 0 || Shown >= Count) return 0;
    const HorseKind* kind = HorseKindRow(Records[static_cast<size_t>(Shown)].Kind - 1);
    if (kind == nullptr) return 0;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const int32_t figure = own != nullptr ? own->GetFigure() : 0;
    // The figure of the own avatar decides the variant for whichever horse is shown; without an
    // avatar it is 0 and the plain sprite is used.
    const bool ridden = (figure >= 6 && figure <= 8) || (figure >= 132 && figure <= 134);
    return kind->Figure + (ridden ? 6 : 0);
}

void Tqo_HorseForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const char* const title[] = {"领", "取", "马", "匹"};
    for (int32_t i = 0; i < 4; ++i) DrawSizedText(2, Left + 136 + 100 * i, Top + 20, 1, 0xFFE0, 0, 24, 24, title[i], true);
    if (Shown < 0 || Shown >= Count) return;
    const StableHorse& h = Records[static_cast<size_t>(Shown)];
    const auto row = [this](int32_t y, const char* label, int32_t labelWidth, const ByteString& value) {
        DrawSizedText(0, Left + 80, Top + y, 0, 0xFFE0, 0, labelWidth, 20, label, true);
        DrawSizedText(0, Left + 160, Top + y, 0, 0xFFFF, 0, 20 * static_cast<int32_t>(value.size()), 20, value, true);
    };
    row(100, "马匹姓名", 160, h.Name);
    row(130, "目前体力", 160, std::to_string(h.Stamina));
    row(160, "最大体力", 160, std::to_string(h.MaxStamina));
    row(190, "领取费用", 160, std::to_string(Fees[static_cast<size_t>(Shown)]));
    row(220, "驯服度", 120, std::to_string(h.Tameness));
    const ByteString position = std::to_string(Shown + 1) + "/" + std::to_string(Count);
    const int32_t length = static_cast<int32_t>(position.size());
    // Moves the text left by 8 pixels per character, so its right end stays near 515: "1/4" has
    // three characters and starts at 491.
    DrawSizedText(0, Left + 515 - 8 * length, Top + 90, 0, 0xFFFF, 0, 20 * length, 20, position, true);
    // The frame runs from 0 to 6 and steps at most once per paint, after 150 ticks. Because the
    // time is taken anew at each step, a long pause does not make the animation catch up.
    if (TickPassed(TickNow(), LastFrameTime, 150)) {
        Frame = Frame >= 6 ? 0 : Frame + 1;
        LastFrameTime = TickNow();
    }
    if (MainRole() != nullptr && UiSurface() != nullptr)
        MainRole()->DrawNpcPreview(Left + 380, Top + 270, this, ShownSprite(), 1, 3, static_cast<uint8_t>(Frame), *UiSurface(),
                                   platform::Rect{}, 0);
}

void Tqo_HorseForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenHorseStable(const ByteString& records) {
    Tqo_HorseForm& form = EnsurePetWindow(Qo_HorseForm());
    form.SetList(records);
    form.Open();
}

}  // namespace qc
