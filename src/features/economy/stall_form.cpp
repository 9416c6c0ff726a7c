/*
 * Runs the window in which the player fills, empties, prices and sets up the own stall, with one
 * window for each stall variant. A click is checked against local rules and sent as a request; the
 * stall's goods change only when the answer reaches TStallState, which then calls
 * UpdateOwnStallRow here. Each window keeps Lines beside its list box, and both must change
 * together because they share row numbers. The bag grid loses pieces as soon as a put is sent and
 * regains them when a row shrinks with giveBack set. Prompts and child forms take the modal state
 * and have to hand it back.
 */
#include "features/economy/stall_form.h"
#include "engine/texts/game_texts.h"
#include "features/economy/stall_money_form.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/byte_io.h"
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
#include "windows/control_bar_link.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/mav_itemnpc.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyStallFormInstances {
    // Null while no window of the variant exists. Prompt callbacks and the row updates look here
    // to learn whether there is still a window to work on.
    TStallInOutItemForm* OwnStallFormB = nullptr;
    TStallInOutItemForm* OwnStallFormK = nullptr;
};

// Returns the pointer by reference so that opening and closing can change the slot itself.
TStallInOutItemForm*& OwnStallFormB() { return Instance<FeaturesEconomyStallFormInstances>().OwnStallFormB; }
TStallInOutItemForm*& OwnStallFormK() { return Instance<FeaturesEconomyStallFormInstances>().OwnStallFormK; }

namespace {

// Where the stall list stands in the window.
constexpr int32_t kStallListX = 270, kStallListY = 80;
// The k stall's withdrawal entry, on the screen.
constexpr platform::Rect kWithdrawRect{230, 420, 292, 440};

void StallFormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

TStallInOutItemForm*& StallSlot(StallVariant v) { return v == StallVariant::B ? OwnStallFormB() : OwnStallFormK(); }

bool StallInside(const platform::Rect& r, int32_t x, int32_t y) {
    // Left and top edges belong to the rectangle, right and bottom edges do not, so rectangles
    // that touch never both claim a point.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// A name of up to 10 bytes is shown whole. A longer one is cut to 10 bytes for B and to 20 for K,
// and gets the dots even if nothing was cut: a 15-byte name in a K window keeps all its bytes and
// still ends in dots.
ByteString StallLineText(StallVariant v, const TStallGoods& g) {
    const ByteString name = EconomyItemName(static_cast<uint16_t>(g.ItemId));
    ByteString text;
    if (name.size() <= 10) text = name + " X " + std::to_string(g.Count);
    else if (v == StallVariant::B) text = name.substr(0, 10) + ".. X " + std::to_string(g.Count);
    else text = name.substr(0, 20) + ".. x " + std::to_string(g.Count);
    // The longest K line, 20 bytes of name, 5 of joining text and a count of 1000, comes to 29 and
    // stays within this.
    if (text.size() > 30) text.resize(30);  // the list keeps 30 characters of a line
    return text;
}

void SendStall(uint8_t subCode, const ByteString& payload) {
    // Without a message sender the request is dropped without a note.
    if (MsgSender()) SendStallRequest(*MsgSender(), subCode, payload);
}

}  // namespace

// Two ids are decided before the item table is asked: 58276 is accepted and 58257 refused whatever
// their trade class.
bool StallTakesItem(uint16_t itemId) {
    if (itemId == 58276) return true;
    if (itemId == 58257) return false;
    const uint8_t c = EconomyItem(itemId).TradeClass;
    return c == 1 || c == 2 || c == 10 || c == 11;
}

// Tests every map cell under the ground that the stall would cover, which reaches to both sides of
// the point and downwards from it. In mode 0, with x 320 and y 160, these are columns 11 to 28 and
// rows 10 to 18. One blocked cell refuses the place.
bool StallAreaFree(StallVariant variant, int32_t sceneMode, int32_t mapId, int32_t x, int32_t y, ByteString& refusal) {
    SceneService& scene = Context().Scene();
    // Filled in before the tests, so the text means something only when the function returns
    // false.
    refusal = "这个地方太小了";
    if (sceneMode == 0) {
        for (int32_t cy = y / 16; cy <= (y + 140) / 16; ++cy)
            for (int32_t cx = (x - 140) / 16; cx <= (x + 140) / 16; ++cx) {
                if (scene.IsCellBlocked(cx, cy)) return false;
                if (ItemNpcManager() && ItemNpcManager()->IsWalkTileBlocked(cx, cy)) return false;
            }
        return true;
    }
    // Cells are 20 units wide here instead of 16, the size of the ground depends on the variant,
    // and walk tiles of world objects are not asked about.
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
    // Any scene mode other than 0 and 1 allows no stall.
    refusal = "此地不宜摆摊";
    return false;
}

TStallInOutItemForm::TStallInOutItemForm(StallVariant variant) : Variant(variant) {
    // Must come first, since the menu rectangles below are worked out from Left and Top. They are
    // screen positions and are not computed again later.
    SetBounds(200, 70, 500, 379);
    Picture = MenuPictureIndex("sghost01");
    static const auto kMenu = TextPointers(StallMenu);
    const int32_t rowStep = variant == StallVariant::B ? 30 : 26;
    for (int32_t i = 0; i < 4; ++i) {
        MenuTexts[static_cast<size_t>(i)] = kMenu[i];
        // i / 2 selects the column and i % 2 the row: entries 0 and 1 stand on the left, 2 and 3
        // on the right. The clickable width is 8 pixels for each byte of the text.
        const int32_t x = Left + 30 + (i / 2) * 150, y = Top + 300 + (i % 2) * rowStep;
        MenuRects[static_cast<size_t>(i)] =
            platform::Rect{x, y, x + 8 * static_cast<int32_t>(MenuTexts[static_cast<size_t>(i)].size()), y + 20};
    }
    // The own bags: the standard grid (four category tabs over 5 x 4 cells, filled from
    // the bags). Nothing in this window takes a dragged entry, so drags from it are off.
    ItemGrid = new TMav_Grid(this);
    ItemGrid->SetBounds(25, 100, 232, 168);
    ItemGrid->SetPicture("market03");
    ItemGrid->Build(0, 0, 0, 0);
    ItemGrid->NoDragOut = true;
    // The grid's amount argument is used as the goods' variant. A left click puts one piece on the
    // stall, a right click asks for a number.
    ItemGrid->OnCellClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place, int32_t) {
        PutOne(code, static_cast<int16_t>(amount), flags, place);
    };
    ItemGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t, uint8_t, uint16_t, int32_t) {
        AskPutCount(code, static_cast<int16_t>(amount));
    };
    // The stall side, its skin placed at the list's own origin and then moved.
    StallList = new TB_ListBox(this);
    StallList->SetBackground("clrball4", TB_Bounds{0, 0, 181, 201});
    StallList->SetScrollTrack("cwugon21", TB_Bounds{180, 0, 15, 200});
    StallList->SetUpButton("cwugon22", TB_Bounds{180, 0, 15, 15});
    StallList->SetDownButton("cwugon23", TB_Bounds{180, 185, 15, 15});
    StallList->SetScrollThumb("cwugon24", TB_Bounds{180, 15, 13, 13});
    StallList->MoveTo(kStallListX, kStallListY);
    StallList->HoverHighlight = true;
    // The line number of the list box is used directly as an index into Lines, which is why the
    // two must stay in the same order.
    StallList->OnItemClick = [this](int32_t line) { TakeOne(line); };
    StallList->OnItemRightClick = [this](int32_t line) { AskTakeCount(line); };
    StallList->OnHoverItem = [this](int32_t line) { RowHover(line); };
    auto* close = new Tqo_Button(this);
    close->SetBounds(475, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Cursor = 9;
    close->Visible = true;
    // Captures the variant, not the window, and closes through the slot.
    close->OnClick = [variant] { CloseOwnStallWindow(variant); };
    Visible = true;
}

bool TStallInOutItemForm::StallStands() const {
    // The own avatar carries the stall mark while the own stall sign stands.
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own && (own->StatusFlags & kStallMarkBit)) return true;
    // The K stall has a second sign, a flag kept from the server's messages, so it can count as
    // standing without the avatar's mark. A B window goes by the mark alone.
    return Variant == StallVariant::K && StallState().OwnKStallStanding == 1;
}

void TStallInOutItemForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    ItemGrid->Paint();
    DrawSizedText(0, Left + 325, Top + 340, 0, 0x07E0, 0, 200, 20,
                  "目前已存放" + std::to_string(Lines.size()) + "种物品", true);
    DrawSizedText(2, Left + 105, Top + 30, 0, 0x0015, 0, 100, 20, "身上", true);
    DrawSizedText(2, Left + 325, Top + 30, 0, 0x0015, 0, 100, 20, "随身摊", true);
    DrawSizedText(0, Left + 270, Top + 60, 0, 0xF800, 0, 250, 20, "红字-已设定价格可以贩卖", true);
    // Label and text are those that RowHover last left for the row under the mouse.
    DrawSizedText(0, Left + 280, Top + 290, 0, 0xFFFF, 0, 100, 20, PriceLabel, true);
    DrawSizedText(0, Left + 280, Top + 310, 0, 0xFFFF, 0, 200, 20, PriceText, true);
}

void TStallInOutItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const bool stands = StallStands();
    // While the stall stands only entry 3 is offered, otherwise entries 0 to 2. MouseDown follows
    // the same rule; the two must agree, or a click could reach an entry that is not drawn.
    for (int32_t i = stands ? 3 : 0; i <= (stands ? 3 : 2); ++i) {
        const platform::Rect& r = MenuRects[static_cast<size_t>(i)];
        const bool over = StallInside(r, handler.MouseX, handler.MouseY);
        DrawSizedText(0, r.Left, r.Top, 0, over ? 0x0841 : 0x001F, over ? 0x07E0 : 0, 200, 20,
                      MenuTexts[static_cast<size_t>(i)], !over);
    }
    if (Variant == StallVariant::K) {
        if (!stands) {
            // The withdrawal entry has fixed screen coordinates, apart from the four menu entries,
            // and is offered only while the K stall is down.
            const bool over = StallInside(kWithdrawRect, handler.MouseX, handler.MouseY);
            DrawSizedText(0, 230, 420, 0, over ? 0x0841 : 0x001F, over ? 0x07E0 : 0, 200, 20, "提领金钱", !over);
        }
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
    // The withdrawal entry has no place in MenuRects; it goes to MenuAction under its own number,
    // 5.
    if (Variant == StallVariant::K && StallInside(kWithdrawRect, x, y)) return MenuAction(5);
}

// Carries out a menu entry: 0 prices, 1 hawking lines, 2 set up, 3 take down, 5 withdraw money. A
// refusal gives a note and leaves the window open, while setting up and taking down close it.
void TStallInOutItemForm::MenuAction(int32_t kind) {
    TStallState& s = StallState();
    // A K stall whose term has run out can still be taken down and its money withdrawn; everything
    // else is refused.
    if (Variant == StallVariant::K && kind != 3 && kind != 5 && StallTimersOfControlBar().First.Seconds <= 0)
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
        // A cart being ridden or a ship aboard is no place for a stall.
        Tqo_Man* avatar = ManManager() ? ManManager()->OwnAvatar() : nullptr;
        if ((OwnRole() != nullptr && OwnRole()->RideId != 0) || (avatar != nullptr && avatar->ShipId != 0))
            return StallFormNote("此地不宜摆摊");
        if (stands) return StallFormNote("摊位已经摆好了");
        // Having goods is not enough: at least one kind must have a price.
        if (s.CountPricedGoods() == 0) return StallFormNote("目前随身摊内无任何可供贩卖的物品");
        const auto pos = Context().World().OwnAvatarPosition();
        // Without a position for the own avatar there is nothing to test, so the action ends
        // without a note and the window stays.
        if (!pos) return;
        ByteString refusal;
        if (!StallAreaFree(Variant, Context().Scene().SceneMode(), Context().Scene().CurrentMapId(), pos->x, pos->y,
                           refusal))
            return StallFormNote(refusal);
        // Another stall, a sand castle or a mining area keeps its ground.
        if (ItemNpcManager() != nullptr && ItemNpcManager()->IsAreaTaken(pos->x, pos->y))
            return StallFormNote("这个地方太小了");
        if (Variant == StallVariant::B) {
            // The B stall is requested at once, and the avatar is stopped before that. For K
            // nothing is sent here; the picker window is opened instead.
            if (avatar != nullptr) avatar->StopWalking();
            SendStall(24, {});
        } else {
            // The second stall asks for its carpet and role style first.
            NpcWindows().Open("pets", "TUvo_FaceOffForm2", NpcWindowCall{"ShowPicker", {1, 1}, {}, {}});
        }
        // Reached only after all the tests have passed. It does not wait for the server's answer.
        return CloseOwnStallWindow(Variant);
    }
    case 3:
        if (!stands) return StallFormNote("还没摆摊子");
        // Cleared at once, without waiting for the message that removes the sign, so the flag no
        // longer makes StallStands report a standing stall.
        if (Variant == StallVariant::K) s.OwnKStallStanding = 0;
        SendStall(Variant == StallVariant::B ? 25 : 46, {});
        return CloseOwnStallWindow(Variant);
    case 5:
        // An open prompt is left as it is, so a second click does not make another.
        if (StallMoneyForm(Variant) == nullptr) OpenStallMoneyPrompt(Variant, this);
        return;
    default:
        return;
    }
}

// Shared by the single put and the counted put, so both keep the same rules. The first failed test
// decides which note appears; a standing K stall is refused without one.
bool TStallInOutItemForm::MayPut(uint16_t itemId, int16_t variant) {
    TStallState& s = StallState();
    if (Variant == StallVariant::K && s.OwnKStallStanding == 1) return false;
    if (StallStands()) return StallFormNote("摆摊时不能做这件事"), false;
    if (Variant == StallVariant::K && StallTimersOfControlBar().First.Seconds <= 0)
        return StallFormNote("摊位期限已到期！"), false;
    const int16_t id = static_cast<int16_t>(itemId);
    // The limit counts kinds. With all 50 places taken a 51st kind is refused, but more pieces of
    // a listed kind may still be added.
    if (IndexOfRow(id, variant) < 0 && s.CountGoods() >= TStallState::kPlaces)
        return StallFormNote("随身摊内的物品种类已达上限"), false;
    if (itemId == 40943 && Context().OwnCharacter().WaistPackHasItems())
        return StallFormNote("请先卸下霹雳腰包上的东西"), false;
    if (!StallTakesItem(itemId) || ItemSpecialKind(itemId) == 1) return StallFormNote("随身摊不能摆这种东西"), false;
    return true;
}

// The payload is 7 bytes: id, variant, item byte, count. The sub-code depends on the variant, 20
// for B and 41 for K.
void TStallInOutItemForm::SendPut(int16_t itemId, int16_t variant, uint8_t itemByte, uint16_t count) {
    ByteWriter w;
    w.Int16(itemId);
    w.Int16(variant);
    w.Byte(itemByte);
    w.UInt16(count);
    SendStall(Variant == StallVariant::B ? 20 : 41, w.Buffer());
}

// Unlike a put request this holds no item byte, so the payload is 6 bytes.
void TStallInOutItemForm::SendTake(int16_t itemId, int16_t variant, uint16_t count) {
    ByteWriter w;
    w.Int16(itemId);
    w.Int16(variant);
    w.UInt16(count);
    SendStall(Variant == StallVariant::B ? 21 : 42, w.Buffer());
}

void TStallInOutItemForm::ModalAgain() {
    // Also after a cancelled prompt: the prompt took the modal state from this window,
    // which is still open.
    if (MenuHandler() != nullptr && StallSlot(Variant) == this) MenuHandler()->SetModal(true, this);
}

void TStallInOutItemForm::PutOne(uint16_t itemId, int16_t variant, uint8_t itemByte, int32_t place) {
    if (!MayPut(itemId, variant)) return;
    const int16_t id = static_cast<int16_t>(itemId);
    // Stall goods are told apart by id and variant only, and a place has one item byte for all its
    // pieces. Pieces in another state would be mixed in with the unused ones, so they are refused.
    if (itemByte != InitialItemByte(itemId)) return StallFormNote("已使用过或已受损的物品不能放入随身摊");
    if (CountOnRow(id, variant) >= TStallState::kMaxCount) return StallFormNote("再也放不下这样物品");
    SendPut(id, variant, itemByte, 1);
    // The piece leaves the grid as soon as the request is sent, which keeps it from being clicked
    // a second time. The role's real bags change only with the answer.
    ItemGrid->RemoveItem(itemId, static_cast<uint16_t>(variant), itemByte, ItemGrid->CurrentTab() + 1, place);
}

void TStallInOutItemForm::AskPutCount(uint16_t itemId, int16_t variant) {
    if (!MayPut(itemId, variant)) return;
    const int16_t id = static_cast<int16_t>(itemId);
    const uint8_t initial = InitialItemByte(itemId);
    // Only pieces that still have the initial item byte are counted, the same condition that
    // PutOne checks.
    int32_t n = OwnRole() != nullptr ? OwnRole()->CountItemVariant(itemId, variant, initial) : 0;
    if (n == 0) return StallFormNote("无完整的物品可放入随身摊");
    const int32_t c = CountOnRow(id, variant);
    if (c >= TStallState::kMaxCount) return StallFormNote("再也放不下这样物品");
    // Offers no more than the row can still take: with 300 in the bags and 800 on the stall the
    // most is 200.
    if (n + c > TStallState::kMaxCount) n = TStallState::kMaxCount - c;
    // Kept in the window because the prompt answers later and returns only a number.
    Request = CountRequest{id, variant, initial, n};
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptNumber("请输入要放入「" + EconomyItemName(itemId) + "」" + "的数量" + "(1.." +
                                      std::to_string(n) + ")",
                                  0, [v = Variant](bool ok, int32_t value) {
                                      // The window may have closed while the prompt was up.
                                      if (StallSlot(v) != nullptr) StallSlot(v)->PutCountEntered(ok, value);
                                  });
}

void TStallInOutItemForm::PutCountEntered(bool ok, int32_t value) {
    // A cancelled prompt or a number outside 1 to the offered most sends nothing. The modal state
    // is restored in every case.
    if (ok && value >= 1 && value <= Request.most) {
        SendPut(Request.itemId, Request.variant, Request.itemByte, static_cast<uint16_t>(value));
        ItemGrid->RemoveItemsByCode(static_cast<uint16_t>(Request.itemId), static_cast<uint16_t>(Request.variant),
                                    Request.itemByte, value);
    }
    ModalAgain();
}

// The same conditions as for a put, without the tests on the item itself.
bool TStallInOutItemForm::MayTake() {
    const TStallState& s = StallState();
    if (Variant == StallVariant::K && s.OwnKStallStanding == 1) return false;
    if (StallStands()) return StallFormNote("摆摊时不能做这件事"), false;
    if (Variant == StallVariant::K && StallTimersOfControlBar().First.Seconds <= 0)
        return StallFormNote("摊位期限已到期！"), false;
    return true;
}

void TStallInOutItemForm::TakeOne(int32_t line) {
    if (!MayTake()) return;
    if (line < 0 || line >= static_cast<int32_t>(Lines.size())) return;
    const TStallGoods& g = Lines[static_cast<size_t>(line)].goods;
    // The row is a copy, so the goods are looked up in the shared state before a request is made
    // for them.
    if (StallState().IndexOfGoods(g.ItemId, g.Variant) < 0) return;
    // Nothing changes in the window yet; the row shrinks when the answer comes back through
    // UpdateRow.
    SendTake(g.ItemId, g.Variant, 1);
}

void TStallInOutItemForm::AskTakeCount(int32_t line) {
    if (!MayTake()) return;
    if (line < 0 || line >= static_cast<int32_t>(Lines.size())) return;
    const TStallGoods& g = Lines[static_cast<size_t>(line)].goods;
    if (StallState().IndexOfGoods(g.ItemId, g.Variant) < 0) return;
    // The row's count becomes the upper limit that TakeCountEntered checks. g refers to an entry
    // of Lines, so what is needed later is copied here.
    Request = CountRequest{g.ItemId, g.Variant, g.ItemByte, g.Count};
    if (TextInputForm() == nullptr) return;
    const ByteString name = EconomyItemName(static_cast<uint16_t>(g.ItemId));
    const ByteString what = Variant == StallVariant::B ? "「" + name + "」" : "_" + name + "_";
    TextInputForm()->PromptNumber("请输入要从随身摊收回" + what + "的数量" + "(1.." + std::to_string(g.Count) + ")", 0,
                                  [v = Variant](bool ok, int32_t value) {
                                      if (StallSlot(v) != nullptr) StallSlot(v)->TakeCountEntered(ok, value);
                                  });
}

void TStallInOutItemForm::TakeCountEntered(bool ok, int32_t value) {
    // In contrast to a put, the grid is not touched: the pieces return to it when the server
    // confirms.
    if (ok && value >= 1 && value <= Request.most)
        SendTake(Request.itemId, Request.variant, static_cast<uint16_t>(value));
    ModalAgain();
}

void TStallInOutItemForm::RowHover(int32_t line) {
    // The row is used as an index further down without another test, so this call has to turn away
    // any line that is not in Lines.
    if (!BeginStallRowHover(line, Lines.size(), LastHoveredRow, PriceLabel, PriceText)) return;
    const TSetItemPriceForm* prices = SetItemPriceForm(Variant);
    const TSetHawkStringForm* hawk = SetHawkStringForm(Variant);
    // No item information is shown while the price or hawking form of the same variant is visible.
    if ((prices != nullptr && prices->Visible) || (hawk != nullptr && hawk->Visible)) return;
    const TStallGoods& g = Lines[static_cast<size_t>(line)].goods;
    if (ItemInfoForm() != nullptr && MenuHandler() != nullptr)
        ItemInfoForm()->ShowItemInfo(static_cast<uint16_t>(g.ItemId), static_cast<uint16_t>(g.Variant), g.ItemByte,
                                     Left + kStallListX - 150, MenuHandler()->MouseY, -1);
    PriceText = PriceListPriceText(g);
    if (!PriceText.empty()) PriceLabel = "单价=";
}

int32_t TStallInOutItemForm::IndexOfRow(int16_t itemId, int16_t variant) const {
    return StallRowOf(Lines, itemId, variant);
}

int32_t TStallInOutItemForm::CountOnRow(int16_t itemId, int16_t variant) const {
    const int32_t row = IndexOfRow(itemId, variant);
    // Goods without a row count as 0 pieces, so a new kind passes the limit tests.
    return row < 0 ? 0 : Lines[static_cast<size_t>(row)].goods.Count;
}

void TStallInOutItemForm::FillFromGoods() {
    // Lines and list box are emptied together and then filled from the places in use. Rows have no
    // gaps but places may, so a row number is not a place number.
    Lines.clear();
    StallList->Clear();
    LastHoveredRow = -1;
    for (const TStallGoods& g : StallState().Goods)
        if (g.ItemId != 0) UpdateRow(g, true);
}

// Brings one row in line with the goods: adds it if it is new, changes it if it is known, removes
// it at a count of 0. The goods must still have their id, since the row is found by id and
// variant.
void TStallInOutItemForm::UpdateRow(const TStallGoods& goods, bool giveBack) {
    int32_t row = IndexOfRow(goods.ItemId, goods.Variant);
    const ByteString text = StallLineText(Variant, goods);
    if (row < 0) {
        // Goods that were never listed and have no pieces need no row, and the list holds no more
        // rows than the stall has places.
        if (goods.Count == 0 || Lines.size() >= static_cast<size_t>(TStallState::kPlaces)) return;
        Lines.push_back(Line{text, 0, goods});
        row = StallList->AddItem(text);
    } else {
        // Pieces taken back return to the bag side one by one.
        const int32_t before = Lines[static_cast<size_t>(row)].goods.Count;
        // Goes from the new count up to the old one: a row falling from 10 to 7 returns 3 pieces.
        // If the count has grown the loop does not run.
        if (giveBack)
            for (int32_t i = goods.Count; i < before; ++i)
                ItemGrid->AddItemToCategoryTab(static_cast<uint16_t>(goods.ItemId),
                                               static_cast<uint16_t>(goods.Variant), goods.ItemByte, 1);
        if (goods.Count == 0) {
            // Removed from both sides, so that later rows keep matching numbers. The return is
            // needed because the colour step below would use a row that is gone.
            Lines.erase(Lines.begin() + row);
            StallList->RemoveItem(row);
            return;
        }
        // The line is rebuilt with colour 0, so the red for priced goods has to be set again
        // below.
        Lines[static_cast<size_t>(row)] = Line{text, 0, goods};
        StallList->SetItemText(row, text);
    }
    Line& line = Lines[static_cast<size_t>(row)];
    if (goods.HasPrice()) line.colour = 0xF800;
    StallList->SetItemColor(row, line.colour);
}

// Needs the pending entry to be still in the queue, so it must run before the entry is dropped.
void TStallInOutItemForm::RefreshRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending) {
    RefreshStallRowPrice(Lines, itemId, variant, pending);
    const int32_t row = IndexOfRow(itemId, variant);
    if (row >= 0) StallList->SetItemColor(row, Lines[static_cast<size_t>(row)].colour);
}

void RegisterStallChild(Tqo_GrBasic* child) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(child);
}

void EndStallChildModal(Tqo_GrBasic* child, StallVariant variant, TStallInOutItemForm* ownStall) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, child);
    TStallInOutItemForm* const open = variant == StallVariant::B ? OwnStallFormB() : OwnStallFormK();
    // Modal state goes back only if the window that opened the child is still the one in the slot.
    // ownStall is compared but not followed, since that window may have been closed in the
    // meantime.
    if (ownStall != nullptr && ownStall == open) MenuHandler()->SetModal(true, open);
}

void InstallOwnStallOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    for (const StallVariant v : {StallVariant::B, StallVariant::K}) {
        NpcServiceWindows::Opener o;
        // The slot is read when the opener is asked, not when it is registered, so the answer
        // follows the window as it opens and closes.
        o.exists = [v] { return StallSlot(v) != nullptr; };
        o.open = [v](const NpcWindowCall&) { OpenOwnStallWindow(v); };
        scene->NpcWindows().Register(v == StallVariant::B ? "TB_StallInOutItemForm" : "TK_StallInOutItemForm",
                                     std::move(o));
    }
}

// Reuses a window that already exists. The rows are filled afresh each time and before the window
// is shown, so it starts from the current goods.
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
    // The modal state is given up while the slot still holds the window. Closing is often asked
    // for from inside the window, by its close button or by MenuAction.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, slot);
    CloseAndFreeLater(slot);
}


// Both variants show the same goods, so whichever windows exist are updated.
void UpdateOwnStallRow(const TStallGoods& goods, bool giveBack) {
    for (TStallInOutItemForm* f : {OwnStallFormB(), OwnStallFormK()})
        if (f) f->UpdateRow(goods, giveBack);
}

void RefreshOwnStallRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending) {
    for (TStallInOutItemForm* f : {OwnStallFormB(), OwnStallFormK()})
        if (f) f->RefreshRowPrice(itemId, variant, pending);
}

}  // namespace qc
