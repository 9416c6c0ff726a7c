/*
 * Drives one window that serves four kinds of item work, chosen by Kind. An item and a material
 * are dropped into two single-cell slots; the Accept methods decide per kind what may go in, and
 * Submit turns both slots into a request. Kinds 1 to 3 close afterwards, while kind 4 stays open
 * for ShowResult, which updates the slots and level texts so that another attempt can follow. For
 * kind 4 AcceptItem also stores the stone position and level count that Submit and Paint read
 * later. The current window sits in one shared slot, which Close empties before the window is
 * freed.
 */
#include "games/lix_inlay.h"

#include <algorithm>
#include <array>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

struct GamesInlayInstances {
    TLix_Inlay* Window = nullptr;
};

TLix_Inlay*& InlayWindow() { return Instance<GamesInlayInstances>().Window; }

namespace {

constexpr uint8_t kInlaySlotMode = 2;  // the slots' entries never move between the two slots
const auto kInlayTitles = TextPointers(InlayMenu);
const auto kInlayEffects = TextPointers(BonusLabels);
constexpr const char* kInlayWrongArms = "未放入武器防具,或武器防具不符";

void InlayNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void InlayText(int32_t x, int32_t y, int32_t colour, int32_t width, const ByteString& s, bool large = false) {
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, 1, colour, 0, width, 18, s, *UiSurface(), true);
    else ChineseRenderer()->DrawText(x, y, 1, colour, 0, width, 18, s, *UiSurface(), true);
}

uint8_t ItemKindOf(uint16_t id) { return ItemRecordOfId(id).Kind; }
bool HasItemRecord(uint16_t id) { return ItemIndexOfId(id) != 0; }

const SuitStoneRd* SuitStoneAt(int32_t position) {
    // Positions count from 1, so 0 gives null like any other position outside the table; callers
    // treat null as no record.
    if (position < 1 || position > SuitStoneCount() || position > kSuitStoneTableSize) return nullptr;
    return &SuitStoneTable()[static_cast<std::size_t>(position - 1)];
}

// A stone's value at level n, 0 beyond the levels the record holds.
int32_t SuitStoneValue(const SuitStoneRd& s, int32_t n) {
    // Level 1 is entry 0. UpdateLevelTexts also asks for the level after the current one, and this
    // check keeps that inside the array.
    if (n < 1 || n > static_cast<int32_t>(s.LevelValue.size())) return 0;
    return s.LevelValue[static_cast<std::size_t>(n - 1)];
}

TMav_Grid* NewInlaySlot(TLix_Inlay* window, int32_t x, int32_t y, bool framed) {
    auto* slot = new TMav_Grid(window);
    slot->SetBounds(x, y, 38, 38);
    slot->Build(1, 1, 0, kInlaySlotMode);
    // The entry carries the same mode number as its grid; ShowResult has to write it again
    // whenever it empties a slot.
    slot->TabEntries[0][0].Mark = kInlaySlotMode;
    slot->NoSwapIn = false;
    // The cell lies one pixel inside the slot on every side: 38 - 2 = 36.
    if (TMav_GridImage* cell = slot->CellAt(0, 0)) cell->SetBounds(x + 1, y + 1, 36, 36);
    if (framed) slot->SetPicture("itmcell");
    return slot;
}

}  // namespace

// The bands are up to 2, 3 to 6 and 7 to 10. Above them 0 means that no particular stone is asked
// for, and AcceptMaterial then lets any id through.
uint16_t StrengthenStoneForLevel(int32_t level) {
    if (level < 3) return 44119;
    if (level <= 6) return 44120;
    if (level <= 10) return 44121;
    return 0;
}

// Kind 4 has its own pictures, size and positions; any other kind gets the second layout. The kind
// is fixed for the window's life, so OpenInlay builds a new window to change it.
TLix_Inlay::TLix_Inlay(uint8_t kind) : Kind(kind) {
    const bool stone = Kind == 4;
    Top = 24;
    Left = stone ? 199 : 277;
    Width = stone ? 402 : 483;
    Height = stone ? 500 : 363;
    Picture = MenuPictureIndex(stone ? "Suit001" : "psn001");
    if (stone) MarksPicture = MenuPictureIndex("Suit002");
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(stone ? 114 : 100, stone ? 410 : 385, 70, 30);
    ok->Picture = MenuPictureIndex("famark24");
    ok->OnClick = [this] { Submit(); };
    auto* cancel = new Tqo_Button(this);
    cancel->SetBounds(stone ? 219 : 200, stone ? 410 : 385, 70, 30);
    cancel->Picture = MenuPictureIndex("advskl01");
    cancel->OnClick = [this] { Close(); };

    Bag = new TMav_Grid(this);
    Bag->SetPicture("market03");
    Bag->SetBounds(stone ? 85 : 64, stone ? 110 : 131, 272, 50);
    Bag->BuildForInlay(Kind);
    // Back onto the bag view only onto an empty cell of the shown tab (flag 1 is a swap).
    Bag->OnDropIn = [this](uint16_t, uint16_t, uint8_t, uint8_t swap, int32_t, const ByteString&) {
        return AcceptIntoBag(swap == 0);
    };
    ItemSlot = NewInlaySlot(this, stone ? 127 : 110, stone ? 350 : 322, stone);
    ItemSlot->OnDropIn = [this](uint16_t id, uint16_t value, uint8_t, uint8_t, int32_t, const ByteString&) {
        return AcceptItem(id, value);
    };
    MaterialSlot = NewInlaySlot(this, stone ? 232 : 204, stone ? 350 : 322, stone);
    MaterialSlot->OnDropIn = [this](uint16_t id, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        return AcceptMaterial(id);
    };
    // Only the height is fixed here; UpdateLevelTexts sets x and width, which depend on the text.
    Current.y = Next.y = Top + 320;
    SetVisible(true);
}

TLix_Inlay::~TLix_Inlay() {
    // Freeing can come some time after Close, when OpenInlay may already have put a new window in
    // the slot; that one must stay.
    if (InlayWindow() == this) InlayWindow() = nullptr;
}

TGridEntry& TLix_Inlay::ItemEntry() const { return ItemSlot->TabEntries[0][0]; }
TGridEntry& TLix_Inlay::MaterialEntry() const { return MaterialSlot->TabEntries[0][0]; }

void TLix_Inlay::Show() {
    SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TLix_Inlay::Close() {
    if (InlayWindow() == this) InlayWindow() = nullptr;
    // Close can run from one of the window's own buttons, so a registered window is left to the
    // menu handler to free later. An unregistered one is deleted at once, and nothing of it may be
    // touched afterwards.
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->CloseAndFreeLater(this);
    } else {
        delete this;
    }
}

bool TLix_Inlay::AcceptItem(uint16_t id, uint16_t value) {
    if (!HasItemRecord(id)) return false;
    switch (Kind) {
        case 1:
            // The kind refused here is the one AcceptMaterial demands, so the two slots cannot be
            // filled the wrong way round. Kind 2 does the same with its own test.
            if (IsBag4ItemKind(ItemKindOf(id))) return false;
            // Tests two four-bit fields of value, the top four bits and bits 5 to 8; only with
            // both non-zero is the item full. 4128 gives 1 and 129 % 16 = 1 and is refused, while
            // 4096 gives 1 and 0 and passes.
            if (value / 4096 != 0 && (value / 32) % 16 != 0) {
                InlayNote("镶嵌格数已满");
                return false;
            }
            return true;
        case 2: return !IsBag3ItemKind(ItemKindOf(id));
        case 3: {
            int32_t count = 0;
            return GetInlayLimit(id, count);
        }
        case 4: {
            if (ItemSpecialKind(id) != 4) return false;
            // Stored even when no record is found: Submit then looks up the same position, gets
            // null and sends nothing.
            SuitStone = FindSuitStone(id);
            const SuitStoneRd* s = SuitStoneAt(SuitStone);
            if (s == nullptr) {
                // No marks and no lines, whatever an earlier item showed.
                MaxLevel = 0;
                Current.text.clear();
                Next.text.clear();
                return true;
            }
            MaxLevel = s->LevelCount;
            // Centres a row of marks set 21 pixels apart: ten levels take 210 of the 402 pixels
            // and start at 96.
            MarksX = (Width - MaxLevel * 21) / 2;
            // For this kind the item's value is its level.
            UpdateLevelTexts(value);
            return true;
        }
        default: return false;
    }
}

bool TLix_Inlay::AcceptMaterial(uint16_t id) {
    const TGridEntry& item = ItemEntry();
    switch (Kind) {
        case 1: return IsBag4ItemKind(ItemKindOf(id));
        case 2: return IsBag3ItemKind(ItemKindOf(id));
        case 3: {
            // The item's Amount leads to its record of holes. An empty slot gets -1 without a
            // lookup and is refused below.
            const int32_t record = item.Code == 0 ? -1 : FindInlayStoneRecord(item.Amount);
            const SuitStoneRd* stone = SuitStoneAt(FindSuitStone(id));
            if (item.Code == 0 || ItemSpecialKind(id) != 4 || record < 1 || stone == nullptr) {
                InlayNote(kInlayWrongArms);
                return false;
            }
            const InlayStoneRd& holes = InlayStoneList()[static_cast<std::size_t>(record - 1)];
            const int32_t h = stone->Reserved2;  // the hole the stone goes into
            // A stone that names no hole from 1 to 3 is accepted without looking at the holes.
            if (h < 1 || h > 3) return true;
            // Data[0] limits the hole number, and Data[1] to Data[3] are 0 while a hole is free. A
            // stone for hole 2 needs Data[0] of at least 2 and Data[2] equal to 0.
            if (h > holes.Data[0] || holes.Data[static_cast<std::size_t>(h)] != 0) {
                InlayNote("请放入相对应之原料");
                return false;
            }
            return true;
        }
        case 4: {
            if (item.Code == 0) {
                InlayNote(kInlayWrongArms);
                return false;
            }
            // The item's current level picks the stone: at level 5 only 44120 is taken.
            const uint16_t needed = StrengthenStoneForLevel(item.Amount);
            if (needed != 0 && id != needed) {
                InlayNote("请放入强化石");
                return false;
            }
            return true;
        }
        default: return false;
    }
}

void TLix_Inlay::Submit() {
    const TGridEntry item = ItemEntry();
    const TGridEntry material = MaterialEntry();
    auto request = [&](int64_t sub, bool withMaterialFields) {
        if (!MsgSender()) return;
        // The sub-codes are characters, so '4' goes in as 52. Requests of kinds 1 and 2 end after
        // the material's code.
        OutMessage m(159, sub);
        m.Word(item.Code).Word(item.Amount).Byte(item.Flags).Word(material.Code);
        if (withMaterialFields) m.Word(material.Amount).Byte(material.Flags);
        m.Queue(*MsgSender());
    };
    switch (Kind) {
        case 1: request('4', false); break;
        case 2:
            request('5', false);
            if (Tqo_Role* role = OwnRole()) role->HeavenHammer = role->GoldHammer = 0;
            break;
        case 3: request('7', true); break;
        case 4: {
            const SuitStoneRd* s = SuitStoneAt(SuitStone);
            if (s == nullptr) return;
            // An item already at the record's last level is refused before anything is sent, and
            // the window stays open.
            if (item.Amount >= s->LevelCount) {
                InlayNote("已达强化上限");
                return;
            }
            request('8', true);
            return;  // stays open for the result
        }
        default: break;
    }
    // Has to be the last step, as it may free this window.
    CloseInlay();
}

void TLix_Inlay::ShowResult(uint8_t result, uint8_t level) {
    if (Kind != 4) return;
    // Result 0 failed, 1 succeeded, as the result notes run.
    if (result == 0 || result == 1) InlayNote(ByteString(EnhanceResultNotes[result]));
    // The material slot is emptied whatever the result.
    MaterialEntry() = TGridEntry{0, 0, 0, 0, 0, 0, kInlaySlotMode};
    TGridEntry& item = ItemEntry();
    // Level 0 means that the item itself is gone. Its slot is emptied, and the next Paint finds no
    // code there and drops the marks and texts.
    if (level == 0) {
        InlayNote(ByteString(EnhanceResultNotes[2]));
        item = TGridEntry{0, 0, 0, 0, 0, 0, kInlaySlotMode};
        return;
    }
    // Compared before Amount is overwritten: an item at 4 that comes back at 5 gets this extra
    // note, one that comes back at 4 or 3 does not.
    if (item.Amount < level) InlayNote(ByteString(EnhanceResultNotes[3]));
    item.Amount = level;
    UpdateLevelTexts(level);
}

void TLix_Inlay::UpdateLevelTexts(int32_t level) {
    const SuitStoneRd* s = SuitStoneAt(SuitStone);
    if (s == nullptr) return;
    const ByteString effect =
        s->AttrKind >= 1 && s->AttrKind <= 5 ? ByteString(kInlayEffects[s->AttrKind - 1]) : ByteString();
    // The state notes: "已达上限", "效果无", "级:".
    const ByteString atTop(EnhanceStateNotes[0]), noEffect(EnhanceStateNotes[1]), levelMark(EnhanceStateNotes[2]);
    // At level 3 the current text takes entry 2 of the stone's values and the next text entry 3.
    // Level 0 has no value and shows the no-effect note.
    Current.text = level != 0 ? IntToStr(level) + levelMark + effect + IntToStr(SuitStoneValue(*s, level))
                              : "0" + levelMark + noEffect;
    Next.text = level == MaxLevel ? atTop : IntToStr(level + 1) + levelMark + effect + IntToStr(SuitStoneValue(*s, level + 1));
    // Counts eight pixels per byte. Current ends 16 pixels left of the middle and Next starts 16
    // right of it: with Left 199 and Width 402 the middle is 400, which leaves a gap from 384 to
    // 416 for the arrow that Paint draws at 392.
    Current.width = static_cast<int32_t>(Current.text.size()) * 8;
    Current.x = Left + Width / 2 - Current.width - 16;
    Next.width = static_cast<int32_t>(Next.text.size()) * 8;
    Next.x = Left + Width / 2 + 16;
}

void TLix_Inlay::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    Bag->Paint();
    if (Kind != 4) {
        if (Kind >= 1 && Kind <= 3) InlayText(Left + 132, Top + 58, 0xFE04, 180, kInlayTitles[Kind - 1], true);
        return;
    }
    ItemSlot->Paint();
    MaterialSlot->Paint();
    // An emptied slot is noticed here, while painting; AcceptItem sets the count again at the next
    // drop.
    if (ItemEntry().Code == 0) MaxLevel = 0;
    for (int32_t i = 0; i < MaxLevel; ++i) {
        // With Amount 3, marks 0 to 2 come from x 19 of the picture and the rest from x 0.
        const bool reached = i < ItemEntry().Amount;
        DrawMenuPictureRect(MarksPicture, Left + MarksX + 21 * i, Top + 290,
                            platform::Rect{reached ? 19 : 0, 0, 19, 20}, true);
    }
    if (MaxLevel != 0) {
        InlayText(Current.x, Current.y, 0xFFFF, Current.width, Current.text);
        InlayText(Next.x, Next.y, 0xFFFF, Next.width, Next.text);
        InlayText(Left + 193, Next.y, 0xFE04, 16, "=>");
    }
    InlayText(Left + 153, Top + 40, 0xFE04, 180, kInlayTitles[3], true);
    InlayText(Left + 189, Top + 360, 0xF800, 180, "?");
}

void TLix_Inlay::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void CloseInlay() {
    // Goes through the shared slot, so it does nothing when no window is current.
    if (TLix_Inlay* w = InlayWindow()) w->Close();
}

void OpenInlay(uint8_t kind) {
    // The old window leaves the slot before the new one is stored, even if its freeing is still to
    // come, so at most one is current.
    CloseInlay();
    InlayWindow() = new TLix_Inlay(kind);
    if (MenuHandler()) MenuHandler()->AddForm(InlayWindow());
    InlayWindow()->Show();
}

}  // namespace qc
