/*
 * Runs the modal window for ordering a ship part, built by the player or by a hired helper. Open
 * copies the orderable parts from BuildShip, and a click on a row sets ChosenIndex, which Paint,
 * BuildSelfClicked and HireClicked read through Chosen. Building oneself goes straight to
 * SendOrder; hiring first passes through two prompts, HireClicked to BuilderChosen to
 * SalaryEntered. SendOrder sends the request and closes the window. Open hides the order controls
 * of BuildStock and Close brings them back, so the two must stay paired.
 */
#include "features/sea/mav_doshipitem.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_buildstock.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/qo_button.h"
#include "windows/qo_textinputform.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSeaMavDoshipitemInstances {
    TMav_DoShipItem* DoShipItem = nullptr;
};

TMav_DoShipItem*& DoShipItem() { return Instance<FeaturesSeaMavDoshipitemInstances>().DoShipItem; }

void OpenDoShipItem() {
    if (DoShipItem()) return;
    Context().Adopt(DoShipItem(), new TMav_DoShipItem());
    DoShipItem()->BindGlobal(DoShipItem());
    if (MenuHandler()) MenuHandler()->AddForm(DoShipItem());
    DoShipItem()->Open();
}

void CloseDoShipItem() {
    if (DoShipItem()) DoShipItem()->Close();
}

namespace {

void OrderNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Makes a visible, enabled child button; x and y are offsets within the parent, and the click
// handler is moved into the button.
Tqo_Button* OrderButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                        Notification click) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    b->Visible = true;
    b->Enabled = true;
    return b;
}

}  // namespace

TMav_DoShipItem::TMav_DoShipItem() {
    SetBounds(200, 25, 399, 507);
    Enabled = true;
    const bool simplified = IsSimplifiedChinese(false);
    HireButton = OrderButton(this, 115, 387, 64, 28, simplified ? "seaf34s" : "seaf34", [this] { HireClicked(); });
    BuildButton = OrderButton(this, 225, 387, 64, 28, simplified ? "seaf35s" : "seaf35", [this] { BuildSelfClicked(); });
    CloseButton = OrderButton(this, 317, 5, 23, 23, "seaf20", [this] { Close(); });
    UpButton = OrderButton(this, 51, 423, 39, 37, "seaf15", [this] { PageUp(); });
    DownButton = OrderButton(this, 310, 423, 39, 37, "seaf16", [this] { PageDown(); });
    SetVisible(false);
}

void TMav_DoShipItem::FillParts() {
    Parts.clear();
    // Records with part id 0 or 66, or with no durability, are left out. Parts holds copies, so
    // later changes in BuildShip's list do not show here until FillParts runs again.
    if (const TMav_BuildShip* s = BuildShip())
        for (const ShipItemRecord& r : s->ShipItems)
            if (r.PartId != 0 && r.PartId != 66 && r.Durability != 0) Parts.push_back(r);
    // Becomes -1 for an empty list, which makes the row loops in RowAt and Draw end at once.
    LastIndex = static_cast<int32_t>(Parts.size()) - 1;
}

void TMav_DoShipItem::Open() {
    FillParts();
    FirstRow = 0;
    // The old index must not outlive the refilled list, where it could point at a different part.
    ChosenIndex = -1;
    if (BuildStock()) BuildStock()->ShowOrderControls(false);
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
}

void TMav_DoShipItem::Close() {
    // Undoes what BuildShip holds for this window: its open flag and the picture loaded by
    // MouseDown.
    if (TMav_BuildShip* s = BuildShip()) {
        s->OrderWindowOpen = false;
        s->CloseOrderPicture();
    }
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    if (BuildStock()) BuildStock()->ShowOrderControls(true);
    if (DoShipItem() == this) CloseAndFreeLater(DoShipItem());
}

// Gives null when nothing is chosen, and callers rely on that test. The pointer leads into Parts,
// so it is good only until the list is refilled.
const ShipItemRecord* TMav_DoShipItem::Chosen() const {
    if (ChosenIndex < 0 || ChosenIndex >= static_cast<int32_t>(Parts.size())) return nullptr;
    return &Parts[size_t(ChosenIndex)];
}

int32_t TMav_DoShipItem::RowAt(int32_t x, int32_t y) const {
    int32_t hit = -1;
    for (int32_t i = FirstRow; i <= LastIndex && i < FirstRow + kRows; ++i) {
        // The remainder gives the row on the page because FirstRow is always a multiple of kRows:
        // it starts at 0 and moves by whole pages.
        const int32_t r = i % kRows;
        const int32_t left = Left + 55, top = Top + 80 + 22 * r;
        // The clickable width follows the name at 8 pixels a byte, so a name of 10 bytes covers 80
        // pixels. Rows are 22 apart and 16 high, so at most one can match.
        const int32_t right = left + 8 * static_cast<int32_t>(Parts[size_t(i)].Name.size()), bottom = Top + 96 + 22 * r;
        if (x >= left && x < right && y >= top && y < bottom) hit = i;
    }
    return hit;
}

void TMav_DoShipItem::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t i = RowAt(x, y);
    // A click beside the names keeps the earlier choice.
    if (i < 0) return;
    // This is an index into Parts, not a row on the page, so the choice and its details survive
    // paging.
    ChosenIndex = i;
    if (BuildShip()) BuildShip()->LoadOrderPicture(Parts[size_t(i)].PartId);
}

void TMav_DoShipItem::PageUp() {
    if (FirstRow >= 1) FirstRow = std::max(0, FirstRow - kRows);
}

void TMav_DoShipItem::PageDown() {
    if (FirstRow + 12 < LastIndex) FirstRow += kRows;
}

// Sends request 2 with builder id, site number, part id and salary, in that order; the receiver
// depends on this layout. Without a chosen part or BuildShip, nothing is sent and the window stays
// open.
void TMav_DoShipItem::SendOrder(int32_t builderId, int32_t salary) {
    const ShipItemRecord* part = Chosen();
    if (!part || !BuildShip()) return;
    ByteWriter w;
    w.Int32(builderId);
    w.Byte(static_cast<uint8_t>(BuildShip()->SiteNumber));
    w.Byte(part->PartId);
    w.Int32(salary);
    if (MsgSender()) SendShipRequest(*MsgSender(), 2, w.Buffer());
    Close();
}

void TMav_DoShipItem::BuildSelfClicked() {
    const ShipItemRecord* part = Chosen();
    TMav_BuildShip* s = BuildShip();
    // The player can take on a part only while OwnBuilderSlot is 0. CanBuildPart is asked next,
    // and an order for oneself carries salary 0.
    if (!part || !s || s->OwnBuilderSlot != 0) return;
    if (!s->CanBuildPart(part->PartId)) return;
    SendOrder(OwnRole() ? OwnRole()->CharacterId : 0, 0);
}

void TMav_DoShipItem::HireClicked() {
    const ShipItemRecord* part = Chosen();
    if (!part) return;
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    if (ManManager()) ManManager()->CollectNearbyIds(count, ids);
    // Only the count matters here; the ids are collected because the call fills both.
    if (count == 0) return OrderNote("码头附近无人可邀请");
    TextPromptService& prompt = Context().TextPrompt();
    if (prompt.IsOpen()) return;
    // Mode 3: the names of the players nearby; the answer is taken from that list, so
    // typing in the prompt's editor is off.
    if (prompt.Prompt(3, "请选择要帮你做「" + part->Name + "」物件的人？", [](bool ok, const ByteString& name) {
            // Finds the window anew, since it may be gone by the time the prompt is answered.
            if (DoShipItem()) DoShipItem()->BuilderChosen(ok, name);
        }))
        prompt.DisableTyping();
}

void TMav_DoShipItem::BuilderChosen(bool ok, const ByteString& name) {
    if (!ok || name.empty()) return;
    // Kept in the window because the salary prompt hands back just a number, and SalaryEntered
    // still needs to know who was picked.
    BuilderName = name;
    if (!TextInputForm()) return;
    TextInputForm()->PromptNumber("请输入你愿意付给" + name + "多少薪水？", 0, [](bool answered, int32_t number) {
        if (DoShipItem()) DoShipItem()->SalaryEntered(answered, number);
    });
}

void TMav_DoShipItem::SalaryEntered(bool ok, int32_t number) {
    // Tested before ok, so a negative number closes the whole window even when the prompt was not
    // confirmed. An unconfirmed number of 0 or more just leaves the window open.
    if (number < 0) return Close();
    if (!ok) return;
    // The name is turned into a player id only now. If that player is no longer in the list, the
    // index is -1, no order goes out and the window stays open.
    const int32_t index = PlayerManager() ? PlayerManager()->IndexOfName(BuilderName) : -1;
    const Tqo_Player* player = index >= 0 ? PlayerManager()->GetPlayer(index) : nullptr;
    if (player) SendOrder(player->Id, number);
}

void TMav_DoShipItem::Paint() {
    const ShipItemRecord* part = Chosen();
    if (!part) return;
    auto label = [this](int32_t x, int32_t y, const ByteString& text) {
        DrawSizedText(0, Left + x, Top + y, 0, 0x07E0, 0, 96, 18, text, true);
    };
    auto value = [this](int32_t x, int32_t y, const ByteString& text, int32_t wrap) {
        DrawSizedText(0, Left + x, Top + y, 0, 0xFFFF, 0, wrap, 18, text, true);
    };
    label(160, 208, "耐久度：");
    value(224, 208, std::to_string(part->Durability), 96);
    label(160, 228, "需要材料：");
    // Moves the later blocks down by 20 for each line drawn. With two materials, at 228 and 248,
    // the skills begin at 228 + 40 = 268.
    int32_t offset = 0;
    for (const ShipItemRecord::Material& m : part->Materials) {
        if (m.ItemId == 0) continue;
        value(240, 228 + offset, ItemRecordOfId(m.ItemId).Name.Str() + "x" + std::to_string(m.Count), 160);
        offset += 20;
    }
    // An empty first skill slot means the whole block, label included, is skipped.
    if (part->Skills[0].Number != 0) {
        label(160, 228 + offset, "需要技能：");
        for (const ShipItemRecord::Skill& sk : part->Skills) {
            // Skill numbers count from 1 while LifeSkillNames counts from 0; numbers outside 1 to
            // 11 are passed over, which keeps the index within 0 to 10.
            if (sk.Number == 0 || sk.Number > 11) continue;
            value(240, 228 + offset, ByteString(LifeSkillNames[sk.Number - 1]) + " " + std::to_string(sk.Level) + " 级", 160);
            offset += 20;
        }
    }
    if (part->Power != 0) {
        label(160, 228 + offset, "影响动力：");
        value(240, 228 + offset, std::to_string(int32_t{part->Power}), 96);
        offset += 20;
    }
    if (part->Load != 0) {
        label(160, 228 + offset, "置入量：");
        value(224, 228 + offset, std::to_string(part->Load), 96);
    }
}

void TMav_DoShipItem::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (int32_t i = FirstRow; i <= LastIndex && i < FirstRow + kRows; ++i) {
        const int32_t r = i % kRows;
        const ByteString& name = Parts[size_t(i)].Name;
        const int32_t x = Left + 55, y = Top + 80 + 22 * r;
        // Repeats the rectangle of RowAt, so the lit name is the one a click would choose. Keep
        // the two in step.
        const bool over = handler.MouseX >= x && handler.MouseX < x + 8 * static_cast<int32_t>(name.size()) &&
                          handler.MouseY >= y && handler.MouseY < Top + 96 + 22 * r;
        if (over) DrawSizedText(0, x, y, 0, 0x07FF, 0x001F, 160, 18, name, false);
        else DrawSizedText(0, x, y, 0, 0xFFE0, 0, 160, 18, name, true);
        // Drawn over the normal text, so the chosen name stays lit when the mouse is elsewhere.
        if (i == ChosenIndex) DrawSizedText(0, x, y, 0, 0x07FF, 0x001F, 160, 18, name, false);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
