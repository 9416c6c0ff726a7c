/*
 * Keeps the ghost pet's window in step with the server. Reported values enter through
 * GhostPetStatus and GhostPetNamed, which create the hidden window if needed; the setters store
 * them and prepare the label texts that Draw later shows. Feeding, naming and discarding go the
 * other way, as requests through the message sender. The window pointer is shared by all of this
 * and may be null, so it is tested or created before use. Naming stays 1 until a name is confirmed
 * and decides whether using the item asks for a name or shows the window.
 */
#include "features/growth/b_devilform.h"

#include <cmath>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "features/growth/growth_controls.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/b_itemgrid.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FeaturesGrowthDevilInstances {
    TB_DevilForm* Window = nullptr;
};

constexpr const char* kGhostNamePrompt = "请输入小鬼的名称(最大五个中文字或十个英文字)";

void DevilNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }


void DevilLabel(int32_t x, int32_t y, const ByteString& text) {
    DrawSizedText(0, x, y, 0, 0x0841, 0, 100, 20, text, true);
}

// The callback looks the window up again instead of holding a pointer, because the window may have
// closed while the prompt was open; the answer is then dropped.
void AskGhostName() {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptText(kGhostNamePrompt, [](bool ok, const ByteString& text) {
        if (DevilForm() != nullptr) DevilForm()->NameEntered(ok, text);
    });
}

}  // namespace

// Returns a reference to the slot itself, so that OpenDevilForm can hand it to Adopt and
// BindGlobal.
TB_DevilForm*& DevilForm() { return Instance<FeaturesGrowthDevilInstances>().Window; }

// Hunger 24 fills the bar: 24 gives 167, and 12 gives 83.5, which rounds to 84. Larger values give
// more than 167 and are cut only when drawn.
int32_t TB_DevilForm::HungerBarWidth(uint8_t h) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(h) * kHungerBarWidth / 24.0));
}

TB_DevilForm::TB_DevilForm() {
    SetBounds(150, 50, 500, 379);
    Picture = MenuPictureIndex("sghost01");
    FoodGrid = new TB_ItemGrid(this);
    FoodGrid->Visible = true;
    FoodGrid->SetLayout(5, 4);
    // Four rows of five 32-pixel cells, 40 pixels apart: row 3, column 4 lies at 210, 230.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) FoodGrid->CellRects[r][c] = TB_CellRect{50 + 40 * c, 110 + 40 * r, 32, 32};
    FoodGrid->OnRightClick = [this](int32_t index) { Feed(index); };
    ScrollBar = new TMav_ScrollBar(this);
    ScrollBar->SetBounds(251, 105, 28, 168);
    // The bar's parts are the window's children: window coordinates, like the bar's own.
    ScrollBar->SetUpButtonBounds(254, 109, 18, 20);
    ScrollBar->SetDownButtonBounds(254, 248, 18, 20);
    ScrollBar->SetThumbBounds(251, 133, 24, 20);
    ScrollBar->SetUpButtonPicture("Scr001");
    ScrollBar->SetDownButtonPicture("Scr002");
    ScrollBar->SetThumbPicture("Scr003");
    ScrollBar->RowsPerPage = 4;
    ScrollBar->Visible = true;
    // Closing by this button only asks the menu handler to hide the window; no release is sent,
    // and the ghost's values stay for the next Show.
    CloseButton = GrowthButton(this, "cls002", 474, 10, 16, 16, [this] {
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    });
    const bool simplified = IsSimplifiedChinese(false);
    DiscardButton = GrowthButton(this, simplified ? "pad008s" : "pad008", 70, 315, 48, 20, [this] { DiscardClick(); });
    RenameButton = GrowthButton(this, simplified ? "pad022s" : "pad022", 195, 315, 48, 20, [this] { RenameClick(); });
}

void TB_DevilForm::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Static, so callbacks can use it without a window. Freeing is put off because SetHP, SetHunger
// and NameEntered call this while still running inside the window.
void TB_DevilForm::Close() {
    if (DevilForm() != nullptr) CloseAndFreeLater(DevilForm());
}

void TB_DevilForm::FillFoodGrid() {
    FoodGrid->ClearCells();
    // Each stage from 0 to 2 has its own food; any other stage gives 0, which leaves the grid
    // empty.
    const uint16_t food = Stage == 0 ? 46012 : Stage == 1 ? 46011 : Stage == 2 ? 46010 : 0;
    // The food is looked for in the bag its kind goes to, the one that feeding takes it from.
    const int bagNumber = food == 0 ? 0 : Tqo_Role::BagOfItem(food);
    if (const Tqo_Role* role = OwnRole(); role != nullptr && bagNumber != 0) {
        const TRoleBag& bag = role->Bag(bagNumber);
        // Bounded by the array's size as well as by the bag's length, so a larger length cannot
        // read past the places.
        for (int32_t i = 0; i < std::min(bag.Length, TRoleBag::kPlaces); ++i) {
            const TRoleItem& it = bag.Places[static_cast<size_t>(i)];
            if (food != 0 && it.Id() == food)
                FoodGrid->AddCell(TB_ItemCell{it.Id(), static_cast<uint16_t>(it.Variant), it.Durability});
        }
    }
    // Whole rows plus one: 7 cells give 2 rows, 10 give 3, and an empty grid still gives 1.
    ScrollBar->SetRowCount(FoodGrid->CellCount() / 5 + 1);
}

// The order matters: the item must leave the bag before the server is told, and the grid cell goes
// last. If the removal fails, nothing is sent and the grid stays as it is.
void TB_DevilForm::Feed(int32_t index) {
    if (index < 0 || index >= FoodGrid->CellCount() || OwnRole() == nullptr) return;
    const TB_ItemCell cell = FoodGrid->GetCell(index);
    // The grid stores the variant as an unsigned 16-bit value; the cast restores the sign, so
    // 65535 becomes -1 again for the bag search.
    const auto variant = static_cast<int16_t>(cell.Value);
    // The second removal, with 20 as its last argument, is tried only when the first one fails.
    if (!OwnRole()->RemoveItem(cell.ItemId, variant, cell.Flags, 0) &&
        !OwnRole()->RemoveItem(cell.ItemId, variant, cell.Flags, 20))
        return;
    if (MsgSender() != nullptr) SendDevilMove(*MsgSender(), 43, cell.ItemId, cell.Value, cell.Flags);
    FoodGrid->RemoveCell(index);
    ScrollBar->SetRowCount(FoodGrid->CellCount() / 5 + 1);
}

// Each report restarts the animation. Growth is divided by 6 without remainder: 0 to 143 is stage
// 0, 144 to 431 stage 1 and 432 to 605 stage 2. From 606 on, stage, sprite and labels keep their
// previous values. Stage 2 leaves the skill label alone, since SetSkill fills it.
void TB_DevilForm::SetGrowth(uint16_t g) {
    AnimFrame = 0;
    AnimTime = TickNow();
    const int32_t d = g / 6;
    if (d < 24) {
        Stage = 0, SpriteId = 10550, StageLabel = "魂胎期", AttackLabel = "特殊攻击:无", SkillLabel = "特殊技能:无";
    } else if (d < 72) {
        Stage = 1, SpriteId = 10551, StageLabel = "成长期", AttackLabel = "特殊攻击:小鬼噬人", SkillLabel = "特殊技能:无";
    } else if (d < 101) {
        Stage = 2, SpriteId = 10552, StageLabel = "成熟期", AttackLabel = "特殊攻击:小鬼噬人";
    }
}

void TB_DevilForm::SetHP(uint32_t v) {
    HP = v;
    HpLabel = "HP:" + std::to_string(HP) + "/" + std::to_string(MaxHP);
    // Zero hit points end the ghost's window. SetMaxHP has no such test, so a maximum of 0 only
    // changes the label.
    if (HP == 0) Close();
}

void TB_DevilForm::SetMaxHP(uint32_t v) {
    MaxHP = v;
    HpLabel = "HP:" + std::to_string(HP) + "/" + std::to_string(MaxHP);
}

void TB_DevilForm::SetExperience(uint32_t v) {
    Experience = v;
    ExperienceLabel = "经验值:" + std::to_string(Experience);
}

// A kind other than 1, 2 or 3 is stored but leaves the label as it was.
void TB_DevilForm::SetSkill(uint8_t k) {
    SkillKind = k;
    if (k == 1) SkillLabel = "特殊技能:万毒燎原";
    else if (k == 2) SkillLabel = "特殊技能:恶鬼噬人";
    else if (k == 3) SkillLabel = "特殊技能:疯鬼缠身";
}

// Zero hunger notes the death, asks the server for the release and closes the window, returning
// before the warning. Values from 1 to 6 repeat the hungry note with each report.
void TB_DevilForm::SetHunger(uint8_t h) {
    Hunger = h;
    HungerShown = HungerBarWidth(h);
    if (h == 0) {
        DevilNote("饥饿度已达零，小鬼死亡");
        if (MsgSender() != nullptr) SendDevilRelease(*MsgSender(), 41);
        return Close();
    }
    if (h <= 6) DevilNote(PetName + "说_" + "我饿扁了，快给我东西吃");
}

void TB_DevilForm::SetName(const ByteString& text) {
    PetName = text.substr(0, 10);
    NameCaption = text;
    // Centres the caption in 80 pixels at 8 per byte: 6 bytes give 350 + 16 = 366. A caption over
    // 10 bytes starts left of 350, as 12 bytes give 342.
    NameLeft = 350 + (80 - 8 * static_cast<int32_t>(text.size())) / 2;
    Naming = 0;
    // NameSent is 1 only after NameEntered accepted a name, so a name that arrives without one is
    // stored with no success note.
    if (NameSent == 1) DevilNote("设定小鬼名字成功");
}

void TB_DevilForm::RenameClick() { AskGhostName(); }

// Handles both the first name and a later rename. During the first naming, cancelling or entering
// an invalid text closes the window; during a rename it keeps the old name. Valid text is 1 to 10
// bytes. It is only sent here, as request 40 for the first name and 42 for a rename; the shown
// name changes when SetName receives the confirmation.
void TB_DevilForm::NameEntered(bool ok, const ByteString& text) {
    NameSent = 0;
    bool valid = true;
    if (ok && text.empty()) DevilNote("请输入文字"), valid = false;
    else if (ok && text.size() >= 11) DevilNote("文字长度超出限制"), valid = false;
    if (!ok) {
        if (Naming == 1) Close();
        return;
    }
    if (Naming == 1) {
        if (!valid) return Close();
        if (MsgSender() != nullptr) SendPetSubRequest(*MsgSender(), 40, text);
        NameSent = 1;
        return;
    }
    if (valid) {
        if (MsgSender() != nullptr) SendPetSubRequest(*MsgSender(), 42, text);
        NameSent = 1;
    }
}

void TB_DevilForm::DiscardClick() {
    if (OKCancelForm() == nullptr) return;
    // The callback captures nothing from the window, so an answer given after the window is gone
    // still works.
    OKCancelForm()->AskOkCancel(0, "确定要丢弃小鬼？", [](bool ok, int32_t) {
        if (!ok) return;
        if (MsgSender() != nullptr) SendDevilRelease(*MsgSender(), 41);
        Close();
    });
}

void TB_DevilForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TB_DevilForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Clamped before the cast to a byte, so a row of 300 becomes 255 instead of wrapping to 44.
    FoodGrid->FirstRow = static_cast<uint8_t>(std::clamp(ScrollBar->FirstRow + 1, 0, 255));
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    DrawMenuPicture(MenuPictureIndex("market03"), Left + 45, Top + 105, true);
    const int32_t frame = MenuPictureIndex("sghost03");
    DrawMenuPictureRect(frame, Left + 106, Top + 36, platform::Rect{0, 37, 175, 67}, true);
    DrawMenuPictureRect(frame, Left + 303, Top + 200, platform::Rect{0, 0, 172, 36}, true);
    DrawMenuPicture(MenuPictureIndex("sghost02"), Left + 325, Top + 40, true);
    // Hunger above 24 would stretch past the picture: the bar stops at its width.
    DrawMenuPictureRect(MenuPictureIndex("sghost04"), Left + 110, Top + 40,
                        platform::Rect{0, 0, std::min(HungerShown, kHungerBarWidth), 22}, true);
    DevilLabel(Left + NameLeft, Top + 210, NameCaption);
    DevilLabel(Left + 45, Top + 40, "饥饿度:");
    DevilLabel(Left + 365, Top + 173, StageLabel);
    DevilLabel(Left + 325, Top + 260, AttackLabel);
    DevilLabel(Left + 325, Top + 285, SkillLabel);
    DevilLabel(Left + 325, Top + 310, HpLabel);
    DevilLabel(Left + 325, Top + 335, ExperienceLabel);
    Tqo_Form::Draw(handler);
    const uint32_t now = TickNow();
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967200 to 100 is 196.
    // At most one frame is advanced per draw, through 0 to 7 and back to 0.
    if (now - AnimTime > 150) {
        AnimTime = now;
        AnimFrame = static_cast<uint8_t>(AnimFrame >= 7 ? 0 : AnimFrame + 1);
    }
    if (MainRole() != nullptr && UiSurface() != nullptr)
        MainRole()->DrawNpcPreview(540, 220, this, SpriteId, 1, 4, AnimFrame, *UiSurface(), TRect{}, 0);
}

TB_DevilForm& OpenDevilForm() {
    if (DevilForm() == nullptr) {
        Context().Adopt(DevilForm(), new TB_DevilForm());
        DevilForm()->BindGlobal(DevilForm());
        // Hidden before the menu handler gets it, because a server report may create the window
        // without the player asking for it.
        DevilForm()->Visible = false;
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(DevilForm());
    }
    return *DevilForm();
}

bool UseGhostPetItem(bool fromShortcut) {
    if (DevilForm() == nullptr || DevilForm()->Naming == 1) {
        // The level is checked only while the ghost is unnamed; a named one can be opened at any
        // level. This refusal is the only case that returns false.
        if (OwnRole() == nullptr || OwnRole()->Skills[8].Level < 20)
            return DevilNote("基毒等级未达二十级，不能饲养小鬼"), false;
        // The window must exist before the prompt is answered, or the entered name would find no
        // window and be dropped.
        OpenDevilForm();
        AskGhostName();
        return true;
    }
    if (fromShortcut) DevilForm()->FillFoodGrid();
    DevilForm()->Show();
    if (!fromShortcut) DevilForm()->FillFoodGrid();
    return true;
}

// The window is created before the kind is examined, so even an unknown kind leaves one behind.
// The casts keep the low bits only: a hunger value of 260 arrives as 4.
void GhostPetStatus(uint8_t kind, uint32_t value) {
    TB_DevilForm& w = OpenDevilForm();
    switch (kind) {
        case 1: w.SetGrowth(static_cast<uint16_t>(value)); break;
        case 2: w.SetHP(value); break;
        case 3: w.SetHunger(static_cast<uint8_t>(value)); break;
        case 4: w.SetSkill(static_cast<uint8_t>(value)); break;
        case 5: w.SetExperience(value); break;
        case 6: w.SetMaxHP(value); break;
        default: break;
    }
}

void GhostPetNamed(const ByteString& name) { OpenDevilForm().SetName(name); }

void GhostPetCharmTraded() {
    // Only a named ghost pet leaves; one still waiting for its name has nothing to release.
    if (DevilForm() == nullptr || DevilForm()->Naming != 0) return;
    DevilNote("小鬼离开了");
    if (MsgSender() != nullptr) SendDevilRelease(*MsgSender(), 41);
}

}  // namespace qc
