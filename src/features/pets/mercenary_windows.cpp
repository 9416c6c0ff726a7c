#include "features/pets/mercenary_windows.h"

#include <string>

#include "core/client_context.h"
#include "base/single_state.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {
constexpr uint16_t kWindowColour = 0x2104;
constexpr uint16_t kTextColour = 0xFFFF;

ByteString Number(int32_t v) { return std::to_string(v); }
}  // namespace

struct FeaturesPetsMercenaryInstances {
    Tzv_MercenaryForm* MercenaryForm = nullptr;
    Tqo_HorseNameForm* HorseNameForm = nullptr;
};

Tzv_MercenaryForm*& Zv_MercenaryForm() { return Instance<FeaturesPetsMercenaryInstances>().MercenaryForm; }
Tqo_HorseNameForm*& Qo_HorseNameForm() { return Instance<FeaturesPetsMercenaryInstances>().HorseNameForm; }

// ---- the mercenary window ----------------------------------------------------------

Tzv_MercenaryForm::Tzv_MercenaryForm() {
    SetBounds(250, 150, 300, 120);
    Visible = false;
    Enabled = true;
    PickList = new Tzv_ListForm();
    AddChild(PickList);
}

void Tzv_MercenaryForm::ShowMode(int32_t mode) {
    Mode = mode;
    Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(this, true);
}

void Tzv_MercenaryForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    FillUiRect(platform::Rect{Left, Top, Left + Width, Top + Height}, kWindowColour);
    int32_t y = Top + 10;
    for (const auto& r : Records) {
        DrawSizedText(0, Left + 10, y, 0, 0x07FF, 0, 280, 15, r.Name, true);
        const ByteString values = "Lv " + Number(r.Level) + "  " + Number(r.Qi) + "/" + Number(r.MaxQi);
        DrawSizedText(0, Left + 110, y, 0, kTextColour, 0, 180, 15, values, true);
        y += 18;
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the battle pick-list ----------------------------------------------------------

Tzv_ListForm::Tzv_ListForm() {
    SetBounds(0, 0, 120, 100);
    Visible = false;
    Enabled = true;
}

void Tzv_ListForm::ShowMercenaries(const std::vector<PetService::MercenaryRecord>& records) {
    Names.clear();
    for (const auto& r : records) Names.push_back(r.Name);
    Visible = true;
}

void Tzv_ListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint o = Parent != nullptr ? Parent->GetClientOrigin() : TPoint{};
    const int32_t x = o.X + Left, y = o.Y + Top;
    FillUiRect(platform::Rect{x, y, x + Width, y + Height}, kWindowColour);
    for (size_t i = 0; i < Names.size(); ++i)
        DrawSizedText(0, x + 6, y + 4 + 18 * static_cast<int32_t>(i), 0, kTextColour, 0, Width - 12, 15, Names[i], true);
    (void)handler;
}

// ---- the horse's menu ------------------------------------------------------------------

Tqo_HorseNameForm::Tqo_HorseNameForm() {
    SetBounds(330, 250, 140, 60);
    Visible = false;
    Enabled = true;
}

void Tqo_HorseNameForm::ShowMenu() {
    Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(this, true);
}

void Tqo_HorseNameForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    FillUiRect(platform::Rect{Left, Top, Left + Width, Top + Height}, kWindowColour);
    DrawSizedText(0, Left + 10, Top + 10, 0, kTextColour, 0, 120, 15, "改名", true);
    DrawSizedText(0, Left + 10, Top + 32, 0, kTextColour, 0, 120, 15, "放生", true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the service's operations -----------------------------------------------------------

void ShowMercenaryRecord(const PetService::MercenaryRecord& record, bool inBattle) {
    if (Zv_MercenaryForm() == nullptr) {
        Context().Adopt(Zv_MercenaryForm(), new Tzv_MercenaryForm());
        Zv_MercenaryForm()->BindGlobal(Zv_MercenaryForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zv_MercenaryForm());
    }
    Tzv_MercenaryForm& form = *Zv_MercenaryForm();
    form.Records.assign(1, record);
    form.Records[0].Name = record.Name.substr(0, 10);
    if (inBattle) form.PickList->ShowMercenaries(form.Records);
    else form.ShowMode(0);
}

void ShowHorseNameMenu() {
    if (Qo_HorseNameForm() == nullptr) {
        Context().Adopt(Qo_HorseNameForm(), new Tqo_HorseNameForm());
        Qo_HorseNameForm()->BindGlobal(Qo_HorseNameForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Qo_HorseNameForm());
    }
    Qo_HorseNameForm()->ShowMenu();
}

}  // namespace qc
