#include "windows/qo_shortcutimage.h"

#include "windows/qo_iteminfoform.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/game_set.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/clay_figure_link.h"
#include "windows/command_panel_fields.h"
#include "windows/item_id_families.h"
#include "windows/item_target_modes.h"
#include "windows/qo_itemform.h"
#include "windows/qo_textinputform.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint32_t kTooltipRestMs = 400;

struct ShortcutIdRange {
    uint16_t first, last;
    ShortcutWay way;
};

using SW = ShortcutWay;

// The shortcut's id table, first match wins (the take-or-clear tools lie inside the
// find-then-clear tool ranges and come first).
constexpr ShortcutIdRange kShortcutIds[] = {
    // Ends without effect.
    {23045, 23046, SW::EndsSilently}, {28206, 28215, SW::EndsSilently}, {31132, 31132, SW::EndsSilently},
    {40331, 40331, SW::EndsSilently}, {40333, 40333, SW::EndsSilently}, {40515, 40515, SW::EndsSilently},
    {40840, 40840, SW::EndsSilently}, {31134, 31134, SW::EndsSilently}, {48024, 48024, SW::EndsSilently},
    {48028, 48028, SW::EndsSilently}, {48030, 48032, SW::EndsSilently}, {48034, 48034, SW::EndsSilently},
    {48037, 48037, SW::EndsSilently}, {48041, 48041, SW::EndsSilently}, {58414, 58414, SW::EndsSilently},
    {58536, 58538, SW::EndsSilently}, {58636, 58636, SW::EndsSilently}, {63064, 63064, SW::EndsSilently},
    {63553, 63553, SW::EndsSilently}, {63575, 63575, SW::EndsSilently},
    // Find, take off the slot, use.
    {28062, 28062, SW::FindTakeUse}, {28269, 28269, SW::FindTakeUse}, {28273, 28273, SW::FindTakeUse},
    {28388, 28388, SW::FindTakeUse}, {31082, 31082, SW::FindTakeUse}, {33035, 33035, SW::FindTakeUse},
    {35053, 35053, SW::FindTakeUse}, {40295, 40295, SW::FindTakeUse}, {40332, 40332, SW::FindTakeUse},
    {40781, 40781, SW::FindTakeUse}, {48008, 48008, SW::FindTakeUse}, {58241, 58242, SW::FindTakeUse},
    {58596, 58602, SW::FindTakeUse}, {58637, 58637, SW::FindTakeUse}, {63010, 63010, SW::FindTakeUse},
    {63538, 63538, SW::FindTakeUse}, {63585, 63585, SW::FindTakeUse}, {28276, 28277, SW::FindTakeUse},
    {37113, 37113, SW::FindTakeUse}, {37117, 37121, SW::FindTakeUse}, {37132, 37135, SW::FindTakeUse},
    {44087, 44087, SW::FindTakeUse}, {48040, 48040, SW::FindTakeUse}, {48042, 48043, SW::FindTakeUse},
    {58589, 58589, SW::FindTakeUse}, {63561, 63562, SW::FindTakeUse}, {40825, 40826, SW::FindTakeUse},
    {37111, 37112, SW::FindTakeUse}, {37115, 37115, SW::FindTakeUse}, {44048, 44050, SW::FindTakeUse},
    {37125, 37125, SW::FindTakeUse}, {58423, 58423, SW::FindTakeUse}, {37130, 37130, SW::FindTakeUse},
    {58422, 58422, SW::FindTakeUse}, {58643, 58643, SW::FindTakeUse}, {48013, 48014, SW::FindTakeUse},
    {48020, 48020, SW::FindTakeUse}, {58005, 58005, SW::FindTakeUse}, {58593, 58593, SW::FindTakeUse},
    {58603, 58635, SW::FindTakeUse}, {58638, 58642, SW::FindTakeUse}, {63023, 63024, SW::FindTakeUse},
    {63522, 63522, SW::FindTakeUse}, {63533, 63533, SW::FindTakeUse}, {63583, 63584, SW::FindTakeUse},
    {48026, 48027, SW::FindTakeUse}, {58181, 58182, SW::FindTakeUse}, {58264, 58265, SW::FindTakeUse},
    {58399, 58400, SW::FindTakeUse}, {63523, 63524, SW::FindTakeUse},
    {33618, 33619, SW::FindTakeKeep}, {33782, 33784, SW::FindTakeKeep},
    // Take or clear (tools whose action addresses no bag place).
    {45201, 45204, SW::TakeOrClear}, {45206, 45208, SW::TakeOrClear}, {45210, 45211, SW::TakeOrClear},
    {45221, 45223, SW::TakeOrClear}, {45227, 45229, SW::TakeOrClear}, {45233, 45235, SW::TakeOrClear},
    {45251, 45251, SW::TakeOrClear}, {45256, 45259, SW::TakeOrClear}, {45261, 45263, SW::TakeOrClear},
    {45265, 45266, SW::TakeOrClear}, {45276, 45278, SW::TakeOrClear}, {45282, 45284, SW::TakeOrClear},
    {45288, 45290, SW::TakeOrClear}, {45302, 45302, SW::TakeOrClear}, {45308, 45311, SW::TakeOrClear},
    {45313, 45315, SW::TakeOrClear}, {45317, 45318, SW::TakeOrClear}, {45328, 45330, SW::TakeOrClear},
    {45334, 45336, SW::TakeOrClear}, {45340, 45342, SW::TakeOrClear}, {45354, 45354, SW::TakeOrClear},
    {45416, 45416, SW::TakeOrClear}, {45436, 45436, SW::TakeOrClear}, {58256, 58256, SW::TakeOrClear},
    // Find, then clear the slot either way (work and craft tools, windows on the entry).
    {44201, 44205, SW::FindThenClear}, {44211, 44211, SW::FindThenClear}, {44218, 44222, SW::FindThenClear},
    {44226, 44229, SW::FindThenClear}, {44231, 44231, SW::FindThenClear}, {55001, 55003, SW::FindThenClear},
    {55028, 55048, SW::FindThenClear}, {59601, 59630, SW::FindThenClear}, {59634, 59663, SW::FindThenClear},
    {59667, 59696, SW::FindThenClear}, {45001, 45004, SW::FindThenClear}, {45006, 45007, SW::FindThenClear},
    {45009, 45014, SW::FindThenClear}, {45017, 45026, SW::FindThenClear}, {45033, 45040, SW::FindThenClear},
    {45201, 45247, SW::FindThenClear}, {45251, 45306, SW::FindThenClear}, {45308, 45358, SW::FindThenClear},
    {45401, 45440, SW::FindThenClear}, {40145, 40145, SW::FindThenClear}, {58098, 58098, SW::FindThenClear},
    {40304, 40306, SW::FindThenClear}, {58509, 58512, SW::FindThenClear}, {40497, 40499, SW::FindThenClear},
    {40759, 40759, SW::FindThenClear},
    // The request goes whether or not the entry is found.
    {28216, 28221, SW::SendAndTake}, {28249, 28251, SW::SendAndTake}, {28254, 28254, SW::SendAndTake},
    {28256, 28256, SW::SendAndTake}, {28282, 28282, SW::SendAndTake}, {58514, 58517, SW::SendAndTake},
    {58525, 58525, SW::SendAndTake}, {31062, 31062, SW::SendAndTake}, {31080, 31080, SW::SendAndTake},
    {40774, 40774, SW::SendAndTake}, {58110, 58110, SW::SendAndTake},
    {31161, 31161, SW::TakeWithoutSearch}, {37268, 37268, SW::TakeWithoutSearch}, {58011, 58011, SW::TakeWithoutSearch},
    {58425, 58425, SW::TakeWithoutSearch}, {63018, 63022, SW::TakeWithoutSearch}, {58106, 58107, SW::TakeWithoutSearch},
    {63012, 63012, SW::TakeWithoutSearch}, {58109, 58109, SW::TakeWithoutSearch}, {58465, 58465, SW::TakeWithoutSearch},
    // Item use's action as it stands.
    {33542, 33542, SW::Direct}, {33617, 33617, SW::Direct}, {33781, 33781, SW::Direct}, {58184, 58194, SW::Direct},
    {64806, 64807, SW::Direct}, {37116, 37116, SW::Direct}, {37180, 37180, SW::Direct}, {41014, 41014, SW::Direct},
    {37309, 37313, SW::Direct}, {40420, 40420, SW::Direct}, {40787, 40787, SW::Direct}, {40917, 40917, SW::Direct},
    {44097, 44097, SW::Direct}, {48009, 48009, SW::Direct}, {58006, 58006, SW::Direct}, {58099, 58099, SW::Direct},
    {58257, 58257, SW::Direct}, {63011, 63011, SW::Direct}, {45016, 45016, SW::Direct}, {45030, 45030, SW::Direct},
    {37380, 37380, SW::Direct}, {48022, 48022, SW::Direct}, {48036, 48036, SW::Direct}, {58012, 58016, SW::Direct},
    {58108, 58108, SW::Direct}, {58117, 58118, SW::Direct}, {44232, 44232, SW::Direct}, {44234, 44234, SW::Direct},
    {40992, 40992, SW::Direct}, {58215, 58215, SW::Direct}, {45028, 45029, SW::Direct}, {58590, 58590, SW::Direct},
    {16121, 16125, SW::Direct}, {37114, 37114, SW::Direct}, {37007, 37015, SW::Direct}, {45031, 45031, SW::Direct},
    {40386, 40386, SW::Direct}, {58449, 58449, SW::Direct}, {48035, 48035, SW::Direct}, {58524, 58524, SW::Direct},
};

bool ShortcutIdIn(uint16_t id, std::initializer_list<uint16_t> ids) {
    for (uint16_t v : ids) {
        if (v == id) return true;
    }
    return false;
}

void ShortcutNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

int32_t ShortcutMap() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }

// The first entry of bags 3 and 4 holding the item: the one matching the slot's value word
// and item byte first, else any entry of the id.
bool FindEntryOfItem(uint16_t id, const TQuickSlot& q, int& bag, int& index) {
    if (OwnRole() == nullptr) return false;
    for (const bool exact : {true, false}) {
        for (int b : {3, 4}) {
            const TRoleBag& places = OwnRole()->Bag(b);
            for (int i = 0; i < Tqo_Role::kBagPlaces; ++i) {
                const TRoleItem& e = places.Places[static_cast<size_t>(i)];
                if (e.Id() != id) continue;
                const bool same = static_cast<uint16_t>(q.ItemId) == id && e.Variant == q.Variant &&
                                  e.Durability == q.Durability;
                if (exact && !same) continue;
                bag = b, index = i;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The target modes and lists start from the slot's own item; the other id families act
// on the found bag entry.
void ShortcutItemLinks::IdAction(uint16_t id, int bag, int index) {
    const uint8_t tag = CommandPanel().ShortcutTag;
    // The families' questions that answer on the slot know which slot asked.
    struct SlotInUse {
        explicit SlotInUse(uint8_t slot) { ItemIdFamilyState().shortcutSlot = slot; }
        ~SlotInUse() { ItemIdFamilyState().shortcutSlot = 255; }
    } slotInUse(tag < 8 ? tag : 255);
    if (IsTargetModeItem(id) && tag < 8 && OwnRole() != nullptr) {
        const TQuickSlot q = OwnRole()->QuickSlots[tag];
        const IdFamilyUse use{bag == 0 ? 3 : bag, bag == 0 ? -1 : index, id, q.Variant, q.Durability, 0};
        // The campfire and the barbecue burn out on the server's word: their slot is not
        // remembered.
        UseTargetModeItem(use, id == 45028 || id == 45029 ? 255 : tag);
        return;
    }
    if (bag != 0) {
        // As in item use: what no id family claims is used by its kind.
        if (!Context().ItemUse().UseByIdFamily(bag, index)) Context().ItemUse().UseItemByKind(bag, index);
        return;
    }
    // No bag place was searched (or the slot was emptied first): the action finds the
    // item's entry itself, and acts on the slot's item when the bags hold none.
    const TQuickSlot q = tag < 8 && OwnRole() != nullptr ? OwnRole()->QuickSlots[tag] : TQuickSlot{};
    int foundBag = 0, foundIndex = 0;
    if (FindEntryOfItem(id, q, foundBag, foundIndex)) {
        Context().ItemUse().UseByIdFamily(foundBag, foundIndex);
        return;
    }
    ItemIdFamilies().Run(IdFamilyUse{3, -1, id, static_cast<uint16_t>(q.ItemId) == id ? q.Variant : int16_t{0},
                                     static_cast<uint16_t>(q.ItemId) == id ? q.Durability : uint8_t{0}, 0});
}

// The inventory's item tooltip.
void ShortcutItemLinks::ShowTooltip(uint16_t id, int16_t value, uint8_t itemByte, int32_t x, int32_t y) {
    ShowItemTooltip(id, static_cast<uint16_t>(value), itemByte, x, y);
}

LinksSlot<ShortcutItemLinks>& ShortcutItemSlot() {
    static LinksSlot<ShortcutItemLinks> slot;
    return slot;
}

void Tqo_ShortCutImage::IdAction(uint16_t id, int bag, int index) { ShortcutItemSlot().Get().IdAction(id, bag, index); }

void Tqo_ShortCutImage::ShowTooltip(uint16_t id, int16_t variant, uint8_t itemByte, int32_t x, int32_t y) {
    ShortcutItemSlot().Get().ShowTooltip(id, variant, itemByte, x, y);
}

bool CanPutOnShortcut(uint16_t itemId) {
    const ItemRd& item = ItemRecordOfId(itemId);
    const bool listed = ShortcutIdIn(itemId, {28263, 28309, 28310, 28344, 37284, 37300, 37338, 37368}) ||
                        (itemId >= 28285 && itemId <= 28305);
    if (item.Kind == 44 || (item.UseAction == 1 && (item.UseParam == 3 || item.UseParam == 4))) {
        ShortcutNote("此物品不能放置快捷列上");
        return false;
    }
    if (itemId == 23045 || itemId == 23046) return false;
    if (listed) {
        ShortcutNote("此物品不能放置快捷列上");
        return false;
    }
    return true;
}

ShortcutWay ShortcutWayOf(uint16_t itemId) {
    for (const ShortcutIdRange& r : kShortcutIds) {
        if (itemId >= r.first && itemId <= r.last) return r.way;
    }
    return ShortcutWay::Kind;
}

void ClearQuickSlot(Tqo_Role& role, int slot) { role.QuickSlots[CheckIndex(slot, role.QuickSlots.size())] = TQuickSlot{}; }

void EmptyQuickSlotInPlace(Tqo_Role& role, int slot) {
    TQuickSlot& q = role.QuickSlots[CheckIndex(slot, role.QuickSlots.size())];
    q.ItemId = 0;
    q.Variant = 0;
    q.Durability = 0;
    q.Present = 0;
}

namespace {

// What the take-off prompt asked about: the item and the highest count it offered.
struct ShortcutTakeOff {
    uint16_t ItemId = 0;
    int32_t Count = 0;
};

ShortcutTakeOff& TakeOffPrompt() { return Instance<ShortcutTakeOff>(); }

constexpr int32_t kNoTakeOffMaps[] = {1741, 1742, 1743, 1750, 1751, 6457};

// The entries of the item's bag that sit on the bar (state 20); items counted by value
// word and item byte match all three.
int32_t CountOnBar(const Tqo_Role& role, uint16_t id, int16_t variant, uint8_t itemByte) {
    const int bag = Tqo_Role::BagOfItem(id);
    if (bag < 1 || bag > 4) return 0;
    const bool byVariant = ItemSpecialKind(id) == 1;
    const TRoleBag& b = role.Bag(bag);
    int32_t n = 0;
    for (int32_t i = 0; i < b.Length && i < static_cast<int32_t>(b.Places.size()); ++i) {
        const TRoleItem& e = b.Places[static_cast<size_t>(i)];
        if (e.Id() != id || e.EntryState() != 20) continue;
        if (byVariant && (e.Variant != variant || e.Durability != itemByte)) continue;
        ++n;
    }
    return n;
}

}  // namespace

void Tqo_ShortCutImage::TakeOffBar() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    if (SceneCtrl() != nullptr)
        for (int32_t map : kNoTakeOffMaps)
            if (SceneCtrl()->CurrentMapId == map) return;
    if (Context().SmallGames().SharkRaceMenuShown()) return;
    const TQuickSlot& slot = role->QuickSlots[static_cast<size_t>(SlotIndex())];
    const auto id = static_cast<uint16_t>(slot.ItemId);
    // An empty slot has nothing to take off.
    if (id == 0) return;
    TakeOffPrompt().ItemId = id;
    if (ItemForm() != nullptr) ItemForm()->SelectedItemId = id, ItemForm()->SelectedItemByte = slot.Durability;
    TakeOffPrompt().Count = CountOnBar(*role, id, slot.Variant, slot.Durability);
    Required(TextInputForm());
    const ByteString name(ItemRecordOfId(id).Name.Str());
    TextInputForm()->PromptNumber("请输入要放置「" + name + "」的物品到装备栏的数量(1.." +
                                      std::to_string(TakeOffPrompt().Count) + ")",
                                  0, ConfirmShortcutCount);
    if (MenuHandler() != nullptr && TextInputForm()->TextEditor != nullptr)
        MenuHandler()->SetFocus(TextInputForm()->TextEditor);
}

void ConfirmShortcutCount(bool ok, int32_t number) {
    if (!ok || number <= 0 || OwnRole() == nullptr) return;
    const int32_t n = std::min(number, TakeOffPrompt().Count);
    if (n <= 0) return;
    OwnRole()->RemoveFromShortcutBar(TakeOffPrompt().ItemId, static_cast<uint16_t>(std::min(n, 65535)));
}

int Tqo_ShortCutImage::SlotIndex() const { return static_cast<int>(CheckIndex(Tag, 8)); }

void Tqo_ShortCutImage::Paint() {
    const int slot = SlotIndex();  // a tag outside 0-7 raises before anything is drawn
    const TPoint origin = Parent ? Parent->GetClientOrigin() : TPoint{0, 0};
    const int32_t x = origin.X + Left, y = origin.Y + Top;
    uint16_t id = 0;
    int16_t variant = 0;
    uint8_t itemByte = 0;
    if (OwnRole()) {
        const TQuickSlot& q = OwnRole()->QuickSlots[slot];
        id = static_cast<uint16_t>(q.ItemId);
        variant = q.Variant;
        itemByte = q.Durability;
    }
    SetEmpty(true);
    if (id != 0) {
        if (Dragging) {
            if (SetItemDragIcon) SetItemDragIcon(id);
        } else if (DrawItemIcon) {
            DrawItemIcon(id, x, y);
        }
        SetEmpty(false);
    }
    PictureKey = id;
    // Once per entry of the mouse, on the first paint after more than 400 ms of rest.
    if (!Empty && Hovering && static_cast<uint32_t>(TickNow() - HoverStart) > kTooltipRestMs) {
        Hovering = false;
        ShowTooltip(id, variant, itemByte, x, y);
    }
}

void Tqo_ShortCutImage::MouseEnter() {
    if (!Hovering) {
        HoverStart = TickNow();
        Hovering = true;
    }
}

void Tqo_ShortCutImage::MouseLeave() {
    Hovering = false;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

// The frame's refusals in order; true when the use ends here.
bool Tqo_ShortCutImage::FrameRefuses(uint16_t id) {
    const int32_t map = ShortcutMap();
    Tqo_Role& role = *OwnRole();
    if (!role.MeetsItemRequirements(id)) {
        ShortcutNote("使用条件不符");
        return true;
    }
    if (Context().OwnCharacter().MapId() == 1802) {
        ShortcutNote("狱中不能使用任何物品");
        return true;
    }
    const int32_t figure = Context().OwnCharacter().Hud().baseFigure;
    const bool merchant = (figure >= 11 && figure <= 18) || (figure >= 138 && figure <= 145);
    if (merchant && ((id >= 28285 && id <= 28310) || (id >= 35001 && id <= 35054) || id == 40787 ||
                     (id >= 44001 && id <= 44400) || (id >= 45001 && id <= 45360) || (id >= 56001 && id <= 57999) ||
                     ShortcutIdIn(id, {58494, 58495, 63554, 63576}))) {
        ShortcutNote("商人,不能使用此指令");
        return true;
    }
    if ((id >= 33553 && id <= 33557) || (id >= 33624 && id <= 33635) || (id >= 56001 && id <= 56999) ||
        (id >= 57001 && id <= 57499) || (id >= 57701 && id <= 57860))
        return true;
    if (role.StatusSlots[9] > 30) {
        ShortcutNote("昏迷状态下无法使用");
        return true;
    }
    // The restricted mode (the connection's event-mode flag) keeps these out.
    if (Commute() != nullptr && Commute()->EventModeFlag != 0 &&
        ((id >= 37122 && id <= 37124) || id == 37162 || id == 37163))
        return true;
    const bool inBattle = Context().Battle().InBattle();
    if (inBattle && role.StatusSlots[10] != 0 && ShortcutIdIn(id, {28046, 28094, 28095, 28143, 28172, 58084, 58085}))
        return true;
    if (id == 48013 || id == 48014) {
        const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        if (own != nullptr && own->Group != nullptr && own->IsGroupLeader == 0) {
            ShortcutNote("队员无法使用此物品");
            return true;
        }
    }
    if ((id >= 58518 && id <= 58520) || id == 58522) return true;
    if (ShortcutIdIn(id, {28055, 28056, 28168, 28173, 28205, 28267, 28268, 28331, 48016})) {
        if (map == 1744 || map == 1755) {
            ShortcutNote("特殊场景,不能使用此物品");
            return true;
        }
        if (inBattle && EventRuleSlot().Get().IsSpecialBattle()) {
            ShortcutNote("特殊战役不能使用此物品");
            return true;
        }
    }
    // The advanced life skills' tools do not work in a team, nor without their skill.
    if ((id >= 45201 && id <= 45306) || (id >= 45308 && id <= 45358) || (id >= 45401 && id <= 45440)) {
        if (GroupManager() != nullptr && GroupManager()->OwnGroup != nullptr) {
            ShortcutNote("组队中 不能工作");
            return true;
        }
        if (!Context().CraftingWorld().HasSkillForTool(id)) {
            ShortcutNote("无此进阶技能 无法使用此工具");
            return true;
        }
    }
    if (((id >= 31701 && id <= 31705) && ItemIdFamilyState().useFlag1 == 0) ||
        ((id >= 31706 && id <= 31708) && ItemIdFamilyState().useFlag2 == 0)) {
        ShortcutNote("使用条件不符");
        return true;
    }
    return id >= 56001 && id <= 58000;  // manuals cannot be studied from a shortcut
}

void Tqo_ShortCutImage::FindTakeUse(uint16_t id, int16_t variant, uint8_t itemByte, bool clearWhole,
                                    const std::function<void(int bag, int index)>& action) {
    const int slot = SlotIndex();
    int bag = 0, index = 0;
    if (OwnRole()->FindItem(id, variant, itemByte, bag, index)) {
        OwnRole()->TakeFromQuickSlot(slot);
        action(bag, index);
    } else if (clearWhole) {
        ClearQuickSlot(*OwnRole(), slot);
    } else {
        EmptyQuickSlotInPlace(*OwnRole(), slot);
    }
}

void Tqo_ShortCutImage::UseByKind(uint16_t id, int16_t variant, uint8_t itemByte) {
    const ItemRd& item = ItemRecordOfId(id);
    const bool battle = Context().Battle().InBattle();
    const auto useEntry = [](int bag, int index) { Context().ItemUse().UseItemByKind(bag, index); };
    switch (item.Kind) {
        case 6: {
            // Only in a battle: not from the safe rows of a war ground, and only when the
            // local fighter may act.
            if (!battle) return;
            BattleService& b = Context().Battle();
            const int32_t kind = b.RunningFightKind();
            const int32_t warMap = b.WarMapNumber();
            const bool zoned = kind == 5 || kind == 11 || kind == 13 || kind == 15 ||
                               (kind == 12 && warMap >= 9601 && warMap <= 9603);
            if (zoned && b.LocalFighterRow() >= 90) return ShortcutNote("安全区内无法使用暗器");
            if (!b.IsLocalFighterReady()) return;
            if (ShortcutIdIn(id, {16013, 16016, 16017, 16020, 16050, 16051})) return;
            b.CancelFightCommand();
            b.UseItemInBattle(id, static_cast<uint16_t>(variant), itemByte);
            return;
        }
        case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 27: case 32: case 33: case 38:
            if (battle) {
                BattleService& b = Context().Battle();
                if (b.IsLocalFighterReady()) {
                    // A summon item is no battle command: it is used as from the bags (the
                    // use request for its entry, then the battle's summon marker), and not
                    // at all in the fight kinds 6, 9, 18 and 32.
                    if (item.Kind == 38) {
                        const int32_t kind = b.RunningFightKind();
                        if (kind != 6 && kind != 9 && kind != 18 && kind != 32)
                            FindTakeUse(id, variant, itemByte, true, useEntry);
                        return;
                    }
                    b.CancelFightCommand();
                    const int32_t map = ShortcutMap();
                    const bool sectField = (map >= 1741 && map <= 1743) || map == 1750 || map == 1751;
                    if (sectField) {
                        const bool taken = b.UseItemInBattle(id, static_cast<uint16_t>(variant), itemByte);
                        // On the sect-battle fields the item then leaves the shortcut pages.
                        if (taken) EventRuleSlot().Get().RemoveShortcutItem(id);
                        return;
                    }
                    // Elsewhere the item the battle takes leaves its bag entry, as from the
                    // bags; a cancelled use gives it back.
                    FindTakeUse(id, variant, itemByte, true, [&b, id, variant, itemByte](int bag, int index) {
                        if (b.UseItemInBattle(id, static_cast<uint16_t>(variant), itemByte))
                            OwnRole()->ClearEntryAt(bag, index);
                    });
                }
                return;
            }
            if (item.Kind == 38) return;
            if (id == 28203 || id == 28204) {
                const int32_t map = ShortcutMap();
                if (map < 13000 || map > 13185) {
                    ShortcutNote(id == 28203 ? "此场景不能使用「练功丹」" : "此场景不能使用「内力练功丹」");
                    return;
                }
                ShortcutNote("");
                // A training pill whose effect starts with this use is taken again from the
                // quick slots whenever its effect runs out in the caves.
                Tqo_Role& role = *OwnRole();
                const size_t timer = id == 28203 ? 1 : 2;
                uint8_t& autoUse = id == 28203 ? role.TrainingPill28203 : role.TrainingPill28204;
                autoUse = 1;
                const bool running = role.PillTimers[timer].Active;
                FindTakeUse(id, variant, itemByte, true, useEntry);
                if (!running && role.PillTimers[timer].Active) {
                    autoUse = 1;
                    ShortcutNote(id == 28203 ? "开始,自动使用「练功丹」" : "开始,自动使用「内力练功丹」");
                }
                return;
            }
            // Item use's kind path acts on the found entry where it uses the entry.
            return FindTakeUse(id, variant, itemByte, true, useEntry);
        default: break;
    }
    if (item.UseAction == 1) FindTakeUse(id, variant, itemByte, true, useEntry);
}

void Tqo_ShortCutImage::UseShortcut(uint32_t shift, int32_t x, int32_t y) {
    const int slot = SlotIndex();
    if (Context().Scene().SceneMode() == 3) return;
    // In a battle, not while a clay figure's effect holds (the battle record names no pause
    // byte: nothing else stops a shortcut here).
    if (Context().Battle().InBattle() && ClayFigureSlot().Get().ClayFigureValue() != 0)
        return ShortcutNote("绝学泥偶效用仍在,不得使用此指令");
    if (Context().SmallGames().SharkRaceMenuShown()) return;
    const int32_t map = ShortcutMap();
    if ((map >= 1741 && map <= 1743) || map == 6457) return ShortcutNote("特殊场景不能使用此指令");
    if ((map == 1300 || map == 2800 || map == 3300 || map == 8100) && OwnRole() != nullptr &&
        OwnRole()->QuizEventMark == 1)
        return ShortcutNote("「智力大挑战活动尚未结束」");
    Tqo_Image::RightMouseDown(shift, x, y);
    if (!OwnRole()) return;
    const TQuickSlot q = OwnRole()->QuickSlots[slot];
    const auto id = static_cast<uint16_t>(q.ItemId);
    if (id == 0 || FrameRefuses(id)) return;
    const int16_t variant = q.Variant;
    const uint8_t itemByte = q.Durability;
    int bag = 0, index = 0;
    if (GameCursor() != nullptr) GameCursor()->QuickSlot = 255;
    CommandPanel().ShortcutTag = static_cast<uint8_t>(slot);
    // The lettered firework asks for its text only while the bags hold it (never in a
    // battle); the slot then gives its item to the prompt, emptied in place, and a
    // cancelled prompt puts it back.
    if (id == 37012) {
        if (Context().Battle().InBattle() || !OwnRole()->FindItem(id, variant, itemByte, bag, index)) return;
        IdAction(id, 0, 0);
        EmptyQuickSlotInPlace(*OwnRole(), slot);
        return;
    }
    // The other fireworks (never in a battle): carried, the slot gives its firework to the
    // aiming cursor; carried or not, the slot is emptied in place and remembered, so a
    // stale shortcut is gone after this click.
    if ((id >= 37007 && id <= 37011) || (id >= 37013 && id <= 37015)) {
        if (Context().Battle().InBattle()) return;
        bool emptyIt = true;
        if (OwnRole()->FindItem(id, variant, itemByte, bag, index)) {
            IdAction(id, bag, index);  // the cursor takes the slot's item before it goes
            OwnRole()->TakeFromQuickSlot(slot);
            // Taking the bar's last item steps to the next page: what that page put in
            // the slot stays.
            emptyIt = OwnRole()->QuickSlots[static_cast<size_t>(slot)].ItemId == 0;
        }
        if (emptyIt) EmptyQuickSlotInPlace(*OwnRole(), slot);
        if (GameCursor() != nullptr) GameCursor()->QuickSlot = static_cast<uint8_t>(slot);
        return;
    }
    switch (ShortcutWayOf(id)) {
        case ShortcutWay::EndsSilently: return;
        case ShortcutWay::Kind: return UseByKind(id, variant, itemByte);
        case ShortcutWay::Direct: return IdAction(id, 0, 0);
        case ShortcutWay::FindTakeUse:
            return FindTakeUse(id, variant, itemByte, false, [id](int b, int i) { IdAction(id, b, i); });
        case ShortcutWay::FindTakeKeep:
            if (OwnRole()->FindItem(id, variant, itemByte, bag, index)) {
                OwnRole()->TakeFromQuickSlot(slot);
                IdAction(id, bag, index);
            }
            return;
        case ShortcutWay::FindThenClear: {
            const bool found = OwnRole()->FindItem(id, variant, itemByte, bag, index);
            EmptyQuickSlotInPlace(*OwnRole(), slot);
            if (found) IdAction(id, bag, index);
            return;
        }
        case ShortcutWay::TakeOrClear:
            if (OwnRole()->FindItem(id, variant, itemByte, bag, index)) {
                OwnRole()->TakeFromQuickSlot(slot);
            } else {
                EmptyQuickSlotInPlace(*OwnRole(), slot);
            }
            return IdAction(id, 0, 0);
        case ShortcutWay::SendAndTake: {
            const bool found = OwnRole()->FindItem(id, variant, itemByte, bag, index);
            const bool takeFirst = ShortcutIdIn(id, {31062, 31080, 40774, 58110});
            if (found && takeFirst) OwnRole()->TakeFromQuickSlot(slot);
            IdAction(id, 0, 0);
            if (found && !takeFirst) OwnRole()->TakeFromQuickSlot(slot);
            return;
        }
        case ShortcutWay::TakeWithoutSearch:
            IdAction(id, 0, 0);
            OwnRole()->TakeFromQuickSlot(slot);
            return;
    }
}

}  // namespace qc
