/*
 * Runs the modal window for ordering a new ship, from opening it to sending the request.
 * OpenDoNewBoat creates the one shared instance, and FillChoices lists six kinds and takes the
 * modal focus. While Chosen is -1, Draw lets Shown follow the mouse and Paint shows that kind's
 * recipe; a click that passes CanBuild fixes both and asks for a name. NameAnswered then sends
 * kind and name, closes the window and goes on to EnsureBuildShip. Kinds count from 1, but list
 * lines and recipe entries count from 0.
 */
#include "features/sea/mav_donewboat.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/name_prompts.h"
#include "engine/tables/item_table.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_mainselform.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_commandform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSeaMavDonewboatInstances {
    TMav_DoNewBoat* DoNewBoat = nullptr;
};

TMav_DoNewBoat*& DoNewBoat() { return Instance<FeaturesSeaMavDonewboatInstances>().DoNewBoat; }

// Entry k - 1 belongs to kind k, so the order must match the numbers given to ShipyardKindName.
// Kind 3, for example, costs 15 * 10000 = 150000 money and needs fishing level 40 and craftsman
// level 10.
const std::array<NewShipRecipe, 6>& NewShipRecipes() {
    static const std::array<NewShipRecipe, 6> kRecipes{{
        {5, {{{44155, 10}, {0, 0}, {0, 0}}}, 20, 0, 20, 1},
        {8, {{{44154, 20}, {0, 0}, {0, 0}}}, 30, 0, 25, 2},
        {15, {{{44153, 20}, {44152, 10}, {44019, 20}}}, 40, 10, 30, 4},
        {20, {{{44153, 30}, {44152, 20}, {44018, 20}}}, 50, 20, 40, 5},
        {50, {{{44151, 30}, {44169, 10}, {44017, 30}}}, 60, 30, 50, 7},
        {80, {{{44151, 40}, {44169, 20}, {44016, 30}}}, 70, 40, 60, 7},
    }};
    return kRecipes;
}

void OpenDoNewBoat() {
    if (DoNewBoat()) return;
    Context().Adopt(DoNewBoat(), new TMav_DoNewBoat());
    DoNewBoat()->BindGlobal(DoNewBoat());
    if (MenuHandler()) MenuHandler()->AddForm(DoNewBoat());
    // Runs after AddForm because FillChoices shows the window through the menu handler only if it
    // is already registered there.
    DoNewBoat()->FillChoices();
}

namespace {

void NewBoatNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

ByteString ItemNameOf(uint16_t id) { return ItemRecordOfId(id).Name.Str(); }

}  // namespace

TMav_DoNewBoat::TMav_DoNewBoat() {
    SetBounds(180, 100, 489, 331);
    Picture = MenuPictureIndex("seaf09");
    picShips_ = MenuPictureIndex("seaf36");
    Enabled = true;
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(463, 3, 23, 23);
    CloseButton->Picture = MenuPictureIndex("seaf08");
    CloseButton->OnClick = [this] { Close(); };
    CloseButton->Visible = true;
    CloseButton->Enabled = true;
    SetVisible(false);
}

void TMav_DoNewBoat::MakeModal() {
    if (!MenuHandler()) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TMav_DoNewBoat::FillChoices() {
    Lines.clear(), Offsets.clear();
    for (int32_t k = 1; k <= 6; ++k) {
        Lines.push_back(ShipyardKindName(k));
        // Centres the name in a 200 pixel column at 8 pixels a byte: 10 bytes give (200 - 80) / 2
        // = 60. Lines and Offsets must grow together, since LineAt and Draw index both with the
        // same number.
        Offsets.push_back((200 - 8 * static_cast<int32_t>(Lines.back().size())) / 2);
    }
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) MenuHandler()->SetFormVisible(this, true);
    else SetVisible(true);
    MakeModal();
}

int32_t TMav_DoNewBoat::LineAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < static_cast<int32_t>(Lines.size()); ++i) {
        const int32_t left = Left + Offsets[size_t(i)], top = Top + 90 + 26 * i;
        const int32_t right = left + 8 * static_cast<int32_t>(Lines[size_t(i)].size());
        if (x >= left && x < right && y >= top && y < top + 16) return i;
    }
    return -1;
}

// The needs of the kind the player clicked (the one the mouse shows at that moment).
bool TMav_DoNewBoat::CanBuild(int32_t kind) const {
    if (kind < 1 || kind > 6) return false;
    const NewShipRecipe& r = NewShipRecipes()[size_t(kind - 1)];
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    // The tests stop at the first lack, so one click gives at most one note. The price is widened
    // to 32 bits before multiplying: kind 6 needs 80 * 10000 = 800000.
    if (role->Money < uint32_t{r.Price} * 10000u) return NewBoatNote("钱不够"), false;
    for (const auto& [id, count] : r.Materials) {
        if (id == 0) continue;
        if (!role->CompareItemCount(id, 0, count)) return NewBoatNote(ItemNameOf(id) + "数量不够"), false;
    }
    if (role->TrainedSkills[9].Level < r.Fishing) return NewBoatNote("捕鱼技能等级不足"), false;
    if (role->TrainedSkills[1].Level < r.Craftsman) return NewBoatNote("工匠技能等级不足"), false;
    return true;
}

void TMav_DoNewBoat::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineAt(x, y);
    if (line < 0) return;
    Chosen = line + 1;
    if (!CanBuild(Chosen)) {
        // Back to -1, so that Draw lets the preview follow the mouse again.
        Chosen = -1;
        return;
    }
    Shown = static_cast<uint8_t>(Chosen);
    if (TextInputForm())
        TextInputForm()->PromptText("请为你的「" + ShipyardKindName(Chosen) + "」命名", [](bool ok, const ByteString& name) {
            // Looks the window up again instead of capturing it, because it may have been closed
            // before the answer arrives.
            if (DoNewBoat()) DoNewBoat()->NameAnswered(ok, name);
        });
}

void TMav_DoNewBoat::NameAnswered(bool ok, const ByteString& name) {
    if (!ok) {
        // A cancelled prompt drops the choice and makes this window modal again, so the player can
        // pick another kind.
        Chosen = -1;
        return MakeModal();
    }
    if (name.empty() || Chosen < 1) return;
    if (!IsAcceptableName(name)) return NewBoatNote("请输入适当的文字");
    // The payload is one byte for the kind followed directly by the name, so kind 3 named "AB"
    // takes three bytes.
    if (MsgSender()) SendShipRequest(*MsgSender(), 1, ByteString(1, static_cast<char>(Chosen)) + name);
    if (CommandForm()) CommandForm()->LastTargetValue = Chosen;
    Close();
    EnsureBuildShip();
}

void TMav_DoNewBoat::Close() {
    Lines.clear(), Offsets.clear();
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    // Close can run from the close button's own OnClick, so the window must not be deleted on the
    // spot. The test keeps an instance that is not the shared one from releasing the shared one.
    if (DoNewBoat() == this) CloseAndFreeLater(DoNewBoat());
}

void TMav_DoNewBoat::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // Shown is 255 while no kind is pointed at; then only the background is drawn.
    if (Shown < 1 || Shown > 6) return;
    const int32_t k = Shown;
    // The ship pictures lie side by side, 170 pixels each: kind 3 takes columns 340 to 510.
    DrawMenuPictureRect(picShips_, Left + 150, Top + 85, platform::Rect{(k - 1) * 170, 0, k * 170, 105}, true);
    DrawSizedText(0, Left + 220, Top + 57, 0, 0x07E0, 0, 256, 18, "【所需材料与技能等级】", true);
    auto label = [this](int32_t x, int32_t y, const ByteString& text) {
        DrawSizedText(0, Left + x, Top + y, 0, 0xFFE0, 0xFC00, 256, 18, text, false);
    };
    auto value = [this](int32_t x, int32_t y, const ByteString& text) {
        DrawSizedText(0, Left + x, Top + y, 0, 0xFFFF, 0xFC00, 256, 18, text, false);
    };
    const NewShipRecipe& r = NewShipRecipes()[size_t(k - 1)];
    const auto& [wood, woodCount] = r.Materials[0];
    const auto& [second, secondCount] = r.Materials[1];
    const auto& [iron, ironCount] = r.Materials[2];
    label(185, 183, "金钱：");
    value(233, 183, std::to_string(r.Price) + "万");
    label(185, 203, "木材：");
    value(233, 203, ItemNameOf(wood) + " " + std::to_string(woodCount));
    if (secondCount != 0) value(233, 223, ItemNameOf(second) + " " + std::to_string(secondCount));
    if (ironCount != 0) {
        label(185, 253, "铁：");
        value(217, 253, ItemNameOf(iron) + " " + std::to_string(ironCount));
    }
    label(335, 92, "捕鱼：");
    value(383, 92, std::to_string(r.Fishing) + " " + "级");
    // Durability and crew move up a row when no craftsman level is needed: they start at 112 for
    // kind 1 and at 132 for the others.
    int32_t y = 112;
    if (r.Craftsman != 0) {
        label(335, 112, "工匠：");
        value(383, 112, std::to_string(r.Craftsman) + " " + "级");
        y = 132;
    }
    label(335, y, "船耐久度：");
    value(415, y, std::to_string(r.Durability));
    label(335, y + 20, "限乘人数：");
    value(415, y + 20, std::to_string(r.Crew) + "人");
}

void TMav_DoNewBoat::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Once a kind is chosen, Shown stays put while the name is typed, whatever the mouse points
    // at.
    if (Chosen == -1) {
        Shown = 255;
        if (const int32_t line = LineAt(handler.MouseX, handler.MouseY); line >= 0) Shown = static_cast<uint8_t>(line + 1);
    }
    Paint();
    const int32_t hover = LineAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < static_cast<int32_t>(Lines.size()); ++i) {
        const bool lit = i == hover || i + 1 == Chosen;
        DrawSizedText(0, Left + Offsets[size_t(i)], Top + 90 + 26 * i, 0, lit ? 0x07FF : 0x0015, lit ? 0x0015 : 0, 256, 18,
                      Lines[size_t(i)], !lit);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
