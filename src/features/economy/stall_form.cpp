#include "features/economy/stall_form.h"
#include "features/economy/stall_money_form.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/byte_io.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/stall_hawk_form.h"
#include "features/economy/stall_price_form.h"
#include "features/economy/stall_rows.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "world/mav_itemnpc.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyStallFormInstances {
    TStallInOutItemForm* OwnStallFormB = nullptr;
    TStallInOutItemForm* OwnStallFormK = nullptr;
};

TStallInOutItemForm*& OwnStallFormB() { return Instance<FeaturesEconomyStallFormInstances>().OwnStallFormB; }
TStallInOutItemForm*& OwnStallFormK() { return Instance<FeaturesEconomyStallFormInstances>().OwnStallFormK; }

namespace {

constexpr int32_t kStallListX = 270, kStallListY = 80, kStallListW = 181, kStallListH = 201, kStallRowH = 20;

void StallFormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

TStallInOutItemForm*& StallSlot(StallVariant v) { return v == StallVariant::B ? OwnStallFormB() : OwnStallFormK(); }

bool StallInside(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

ByteString StallLineText(StallVariant v, const TStallGoods& g) {
    const ByteString name = EconomyItemName(static_cast<uint16_t>(g.ItemId));
    ByteString text;
    if (name.size() <= 10) text = name + " X " + std::to_string(g.Count);
    else if (v == StallVariant::B) text = name.substr(0, 10) + ".. X " + std::to_string(g.Count);
    else text = name.substr(0, 20) + ".. x " + std::to_string(g.Count);
    if (text.size() > 30) text.resize(30);  // the list keeps 30 characters of a line
    return text;
}

void SendStall(uint8_t subCode, const ByteString& payload) {
    if (MsgSender()) SendStallRequest(*MsgSender(), subCode, payload);
}

}  // namespace

bool StallTakesItem(uint16_t itemId) {
    if (itemId == 58276) return true;
    if (itemId == 58257) return false;
    const uint8_t c = EconomyItem(itemId).TradeClass;
    return c == 1 || c == 2 || c == 10 || c == 11;
}

bool StallAreaFree(StallVariant variant, int32_t sceneMode, int32_t mapId, int32_t x, int32_t y, ByteString& refusal) {
    SceneService& scene = Context().Scene();
    refusal = "这个地方太小了";
    if (sceneMode == 0) {
        for (int32_t cy = y / 16; cy <= (y + 140) / 16; ++cy)
            for (int32_t cx = (x - 140) / 16; cx <= (x + 140) / 16; ++cx) {
                if (scene.IsCellBlocked(cx, cy)) return false;
                if (ItemNpcManager() && ItemNpcManager()->IsTileBlocked(cx, cy)) return false;
            }
        return true;
    }
    if (sceneMode == 1) {
        if (variant == StallVariant::B && mapId == 2465) {
            refusal = "此地不宜摆摊";
            return false;
        }
        const int32_t half = variant == StallVariant::B ? 125 : 140;
        const int32_t depth = variant == StallVariant::B ? 150 : 140;
        for (int32_t cy = y / 20; cy <= (y + depth) / 20; ++cy)
            for (int32_t cx = (x - half) / 20; cx <= (x + half) / 20; ++cx)
                if (scene.IsCellBlocked(cx, cy)) return false;
        return true;
    }
    refusal = "此地不宜摆摊";
    return false;
}

TStallInOutItemForm::TStallInOutItemForm(StallVariant variant) : Variant(variant) {
    SetBounds(200, 70, 500, 379);
    Picture = MenuPictureIndex("sghost01");
    static constexpr const char* kMenu[4] = {"设定价格", "设定叫卖对话", "摆设摊位", "收起摊位"};
    const int32_t rowStep = variant == StallVariant::B ? 30 : 26;
    for (int32_t i = 0; i < 4; ++i) {
        MenuTexts[static_cast<size_t>(i)] = kMenu[i];
        const int32_t x = Left + 30 + (i / 2) * 150, y = Top + 300 + (i % 2) * rowStep;
        MenuRects[static_cast<size_t>(i)] =
            platform::Rect{x, y, x + 8 * static_cast<int32_t>(MenuTexts[static_cast<size_t>(i)].size()), y + 20};
    }
    auto* close = new Tqo_Button(this);
    close->SetBounds(475, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Cursor = 9;
    close->Visible = true;
    close->OnClick = [variant] { CloseOwnStallWindow(variant); };
    Visible = true;
}

bool TStallInOutItemForm::StallStands() const {
    // The own avatar carries the stall mark while the own stall sign stands.
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own && (own->StatusFlags & kStallMarkBit)) return true;
    return Variant == StallVariant::K && StallState().OwnKStallStanding == 1;
}

void TStallInOutItemForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 325, Top + 340, 0, 0x07E0, 0, 200, 20,
                  "目前已存放" + std::to_string(Lines.size()) + "种物品", true);
    DrawSizedText(2, Left + 105, Top + 30, 0, 0x0015, 0, 100, 20, "身上", true);
    DrawSizedText(2, Left + 325, Top + 30, 0, 0x0015, 0, 100, 20, "随身摊", true);
    DrawSizedText(0, Left + 270, Top + 60, 0, 0xF800, 0, 250, 20, "红字-已设定价格可以贩卖", true);
    for (size_t i = 0; i < Lines.size() && static_cast<int32_t>(i) * kStallRowH < kStallListH; ++i) {
        const uint16_t colour = Lines[i].colour != 0 ? Lines[i].colour : 0xFFFF;
        DrawSizedText(0, Left + kStallListX, Top + kStallListY + static_cast<int32_t>(i) * kStallRowH, 0, colour, 0,
                      kStallListW, kStallRowH, Lines[i].text, true);
    }
}

void TStallInOutItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const bool stands = StallStands();
    for (int32_t i = stands ? 3 : 0; i <= (stands ? 3 : 2); ++i) {
        const platform::Rect& r = MenuRects[static_cast<size_t>(i)];
        const bool over = StallInside(r, handler.MouseX, handler.MouseY);
        DrawSizedText(0, r.Left, r.Top, 0, over ? 0x0841 : 0x001F, over ? 0x07E0 : 0, 200, 20,
                      MenuTexts[static_cast<size_t>(i)], !over);
    }
    if (Variant == StallVariant::K) {
        if (!stands) DrawSizedText(0, 230, 420, 0, 0x001F, 0, 200, 20, "提领金钱", true);
        DrawSizedText(0, 330, 420, 0, 0xF800, 0, 200, 20, "摊位内金额:" + std::to_string(StallState().Takings), true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TStallInOutItemForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const bool stands = StallStands();
    if (stands) {
        if (StallInside(MenuRects[3], x, y)) MenuAction(3);
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (StallInside(MenuRects[static_cast<size_t>(i)], x, y)) return MenuAction(i);
    }
    if (Variant == StallVariant::K && StallInside(platform::Rect{230, 420, 292, 440}, x, y)) return MenuAction(5);
    const platform::Rect list{Left + kStallListX, Top + kStallListY, Left + kStallListX + kStallListW,
                              Top + kStallListY + kStallListH};
    if (StallInside(list, x, y)) TakeOne((y - list.Top) / kStallRowH);
}

void TStallInOutItemForm::MenuAction(int32_t kind) {
    TStallState& s = StallState();
    if (Variant == StallVariant::K && kind != 3 && kind != 5 && s.FirstTerm <= 0)
        return StallFormNote("摊位期限已到期！");
    const bool stands = StallStands();
    switch (kind) {
    case 0:
        if (stands) return StallFormNote("摆摊时不能做这件事");
        if (s.CountGoods() == 0) return StallFormNote("目前随身摊内无任何物品");
        return OpenStallPriceList(Variant, this);
    case 1:
        if (stands) return StallFormNote("摆摊时不能做这件事");
        return OpenStallHawkLines(Variant, this);
    case 2: {
        LogNotBuilt("own character", "riding a cart or aboard a ship");
        if (stands) return StallFormNote("摊位已经摆好了");
        if (s.CountPricedGoods() == 0) return StallFormNote("目前随身摊内无任何可供贩卖的物品");
        const auto pos = Context().World().OwnAvatarPosition();
        if (!pos) return;
        ByteString refusal;
        if (!StallAreaFree(Variant, Context().Scene().SceneMode(), Context().Scene().CurrentMapId(), pos->x, pos->y,
                           refusal))
            return StallFormNote(refusal);
        LogNotBuilt("world objects", "stall keep-out areas");
        if (Variant == StallVariant::B) {
            SendStall(24, {});
        } else {
            // The second stall asks for its carpet and role style first.
            NpcWindows().Open("pets", "TUvo_FaceOffForm2", NpcWindowCall{"ShowPicker", {1, 1}, {}, {}});
        }
        return CloseOwnStallWindow(Variant);
    }
    case 3:
        if (!stands) return StallFormNote("还没摆摊子");
        if (Variant == StallVariant::K) s.OwnKStallStanding = 0;
        SendStall(Variant == StallVariant::B ? 25 : 46, {});
        return CloseOwnStallWindow(Variant);
    case 5:
        if (StallMoneyForm(Variant) == nullptr) OpenStallMoneyPrompt(Variant, this);
        return;
    default:
        return;
    }
}

void TStallInOutItemForm::PutOne(uint16_t itemId, int16_t variant, uint8_t itemByte) {
    TStallState& s = StallState();
    if (Variant == StallVariant::K && s.OwnKStallStanding == 1) return;
    if (StallStands()) return StallFormNote("摆摊时不能做这件事");
    if (Variant == StallVariant::K && s.FirstTerm <= 0) return StallFormNote("摊位期限已到期！");
    const int16_t id = static_cast<int16_t>(itemId);
    if (IndexOfRow(id, variant) < 0 && s.CountGoods() >= TStallState::kPlaces)
        return StallFormNote("随身摊内的物品种类已达上限");
    if (itemId == 40943 && Context().OwnCharacter().WaistPackHasItems())
        return StallFormNote("请先卸下霹雳腰包上的东西");
    if (!StallTakesItem(itemId) || ItemSpecialKind(itemId) == 1) return StallFormNote("随身摊不能摆这种东西");
    if (itemByte != InitialItemByte(itemId)) return StallFormNote("已使用过或已受损的物品不能放入随身摊");
    if (CountOnRow(id, variant) >= TStallState::kMaxCount) return StallFormNote("再也放不下这样物品");
    ByteWriter w;
    w.Int16(id);
    w.Int16(variant);
    w.Byte(itemByte);
    w.UInt16(1);
    SendStall(Variant == StallVariant::B ? 20 : 41, w.Buffer());
}

void TStallInOutItemForm::TakeOne(int32_t line) {
    TStallState& s = StallState();
    if (Variant == StallVariant::K && s.OwnKStallStanding == 1) return;
    if (StallStands()) return StallFormNote("摆摊时不能做这件事");
    if (Variant == StallVariant::K && s.FirstTerm <= 0) return StallFormNote("摊位期限已到期！");
    if (line < 0 || line >= static_cast<int32_t>(Lines.size())) return;
    const TStallGoods& g = Lines[static_cast<size_t>(line)].goods;
    if (s.IndexOfGoods(g.ItemId, g.Variant) < 0) return;
    ByteWriter w;
    w.Int16(g.ItemId);
    w.Int16(g.Variant);
    w.UInt16(1);
    SendStall(Variant == StallVariant::B ? 21 : 42, w.Buffer());
}

int32_t TStallInOutItemForm::IndexOfRow(int16_t itemId, int16_t variant) const {
    return StallRowOf(Lines, itemId, variant);
}

int32_t TStallInOutItemForm::CountOnRow(int16_t itemId, int16_t variant) const {
    const int32_t row = IndexOfRow(itemId, variant);
    return row < 0 ? 0 : Lines[static_cast<size_t>(row)].goods.Count;
}

void TStallInOutItemForm::FillFromGoods() {
    Lines.clear();
    LastHoveredRow = -1;
    for (const TStallGoods& g : StallState().Goods)
        if (g.ItemId != 0) UpdateRow(g, true);
}

void TStallInOutItemForm::UpdateRow(const TStallGoods& goods, bool giveBack) {
    (void)giveBack;  // the bag side is not shown: nothing to give back to
    const int32_t row = IndexOfRow(goods.ItemId, goods.Variant);
    if (row < 0) {
        if (goods.Count == 0 || Lines.size() >= static_cast<size_t>(TStallState::kPlaces)) return;
        Lines.push_back(Line{StallLineText(Variant, goods), 0, goods});
    } else if (goods.Count == 0) {
        Lines.erase(Lines.begin() + row);
        return;
    } else {
        Lines[static_cast<size_t>(row)] = Line{StallLineText(Variant, goods), 0, goods};
    }
    Line& line = Lines[static_cast<size_t>(row < 0 ? static_cast<int32_t>(Lines.size()) - 1 : row)];
    if (goods.HasPrice()) line.colour = 0xF800;
}

void TStallInOutItemForm::RefreshRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending) {
    RefreshStallRowPrice(Lines, itemId, variant, pending);
}

void RegisterStallChild(Tqo_GrBasic* child) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(child);
}

void EndStallChildModal(Tqo_GrBasic* child, StallVariant variant, TStallInOutItemForm* ownStall) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, child);
    TStallInOutItemForm* const open = variant == StallVariant::B ? OwnStallFormB() : OwnStallFormK();
    if (ownStall != nullptr && ownStall == open) MenuHandler()->SetModal(true, open);
}

void InstallOwnStallOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    for (const StallVariant v : {StallVariant::B, StallVariant::K}) {
        NpcServiceWindows::Opener o;
        o.exists = [v] { return StallSlot(v) != nullptr; };
        o.open = [v](const NpcWindowCall&) { OpenOwnStallWindow(v); };
        scene->NpcWindows().Register(v == StallVariant::B ? "TB_StallInOutItemForm" : "TK_StallInOutItemForm",
                                     std::move(o));
    }
}

void OpenOwnStallWindow(StallVariant variant) {
    TStallInOutItemForm*& slot = StallSlot(variant);
    if (slot == nullptr) {
        slot = new TStallInOutItemForm(variant);
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    slot->FillFromGoods();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(slot, true);
        slot->SetFocused(true);
        MenuHandler()->SetModal(true, slot);
    }
}

void CloseOwnStallWindow(StallVariant variant) {
    TStallInOutItemForm*& slot = StallSlot(variant);
    if (slot == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, slot);
    CloseAndFreeLater(slot);
}

void UpdateOwnStallRow(const TStallGoods& goods, bool giveBack) {
    for (TStallInOutItemForm* f : {OwnStallFormB(), OwnStallFormK()})
        if (f) f->UpdateRow(goods, giveBack);
}

void RefreshOwnStallRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending) {
    for (TStallInOutItemForm* f : {OwnStallFormB(), OwnStallFormK()})
        if (f) f->RefreshRowPrice(itemId, variant, pending);
}

}  // namespace qc
