// The bonus window's mode 4: the quick actions on a double-clicked inventory item (put on
// the shortcut bar, drop, hand to the system's recycling, count).
#include <algorithm>
#include <cstdio>
#include <string>

#include "net/out_codes_001_027.h"
#include "net/out_codes_153_155.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/tables/item_table.h"
#include "features/sects/mav_bonus.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/qo_itemform.h"
#include "windows/qo_shortcutimage.h"
#include "windows/qo_textinputform.h"
#include "windows/quick_slot_fill.h"
#include "world/mav_itemnpc.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// This item has its own rules below: it is refused while the waist pack still holds something,
// CountEntered never recycles it, and dropping it makes the item form leave the pack layout.
constexpr uint16_t kQuickWaistPack = 40943;
// Limit for one drop. A larger number is refused as a whole, and the note in CountEntered spells
// the same 50, so the two must change together.
constexpr int32_t kQuickMostDropped = 50;

void QuickNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

bool QuickInRange(uint16_t id, uint16_t first, uint16_t last) { return id >= first && id <= last; }

const Tqo_Man* QuickOwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
int32_t QuickOwnMap() { return QuickOwnAvatar() != nullptr ? QuickOwnAvatar()->MapId : 0; }

// Reads the leading digits and stops at the first other character; empty text gives 0. Capping at
// 1000000 after each digit keeps the next n * 10 far from overflow, however long the text is.
int32_t CarriedOf(const ByteString& count) {
    int32_t n = 0;
    for (const char c : count) {
        if (c < '0' || c > '9') break;
        n = std::min(n * 10 + (c - '0'), 1000000);
    }
    return n;
}

// Bag 1's sets whose entries match by id and variant.
bool MatchesByVariant(uint16_t id) {
    return QuickInRange(id, 11180, 11184) || QuickInRange(id, 12181, 12185) || QuickInRange(id, 13105, 13109) ||
           QuickInRange(id, 14095, 14099) || QuickInRange(id, 15119, 15123) || QuickInRange(id, 15901, 15906) ||
           QuickInRange(id, 18120, 18124);
}

// Tells whether a bag entry may be recycled as `item`. Entry states 0 and 4 pass here, while
// SendDrop takes only 0. In bag 1, special kinds 1 and 2 need the same variant and item byte, the
// MatchesByVariant ids need the variant, and other ids match alone. Bag 2 compares both values
// only for special kind 1.
bool Qualifies(const TMav_Bonus::QuickItem& item, const TRoleItem& e) {
    if (e.Id() != item.Id || (e.EntryState() != 0 && e.EntryState() != 4)) return false;
    const int32_t special = ItemSpecialKind(item.Id);
    const bool full = e.Variant == item.Variant && e.Durability == item.ItemByte;
    if (item.Bag == 1) {
        if (special == 1 || special == 2) return full;
        if (MatchesByVariant(item.Id)) return e.Variant == item.Variant;
        return true;
    }
    if (item.Bag == 2 && special == 1) return full;
    return true;
}

// Runs after the player's yes. BuildRecycleList already takes the entries out of the bag, so the
// carried test further down sees what is left after the recycling.
void RecycleConfirmed(const TMav_Bonus::QuickItem& item, int32_t count) {
    const ByteString groups = BuildRecycleList(item, count);
    if (!groups.empty() && MsgSender() != nullptr) SendFactionCommand(*MsgSender(), ByteString(1, static_cast<char>(35)) + groups);
    // The advanced skills' share of these items goes with the last one carried; a recycle
    // that took nothing leaves the totals alone.
    const bool bonusItem = (item.Id >= 58396 && item.Id <= 58398) || item.Id == 37147;
    if (bonusItem && !groups.empty() && OwnRole() != nullptr && !OwnRole()->CompareItemCount(item.Id, 0, 1))
        Context().CraftingWorld().AdjustItemBonus(item.Id, -100);
}

}  // namespace

// Does nothing while a bonus window exists in any mode. The item is stored before ShowMode, so
// mode 4 has it from the start.
void OpenQuickActions(const TMav_Bonus::QuickItem& item, const ByteString& payload) {
    if (BonusWindow() != nullptr) return;
    CreateBonusWindow().Item = item;
    BonusWindow()->ShowMode(4, payload);
}

// Splits the payload at the mark. "X#@#(1..37)" gives the name X and the rest "(1..37)", which
// ends each prompt as the allowed range. Without a mark the whole payload is the name and no count
// is known.
void TMav_Bonus::ShowQuickActions(const ByteString& payload) {
    const size_t mark = payload.find("#@#");
    ItemName = payload.substr(0, mark);
    const ByteString rest = mark == ByteString::npos ? ByteString() : payload.substr(mark + 3);
    ShortcutPrompt = "请输入要放置「" + ItemName + "」的物品到快捷列的数量" + rest;
    DropPrompt = "请输入要丢弃「" + ItemName + "」物品的数量" + rest;
    RecyclePrompt = "请输入要系统回收「" + ItemName + "」物品的数量" + rest;
    Lines = {"1.放置快捷列", "2.丢弃此类物品", "3.系统资源回收", "4.统计此类物品数量"};
    // The frame "(1..)" takes five characters, so only a longer rest holds digits. For "(1..37)",
    // seven long, this takes two characters from position 4: "37".
    CarriedCount = rest.size() > 5 ? rest.substr(4, rest.size() - 5) : ByteString();
}

void TMav_Bonus::ApplyQuickAction() {
    if (Choice == 1) {
        // A refused item has its note logged by the test, and the window stays.
        if (!CanPutOnShortcut(Item.Id)) return;
        // The window closes before the prompt is answered, so the callback works on copies and
        // never touches the window.
        const QuickItem item = Item;
        const int32_t most = CarriedOf(CarriedCount);
        const ByteString caption = ShortcutPrompt;
        Close();
        if (TextInputForm() == nullptr) return;
        // The count (-1 for none) is lowered to the carried entries.
        TextInputForm()->PromptNumber(caption, 0, [item, most](bool ok, int32_t n) {
            if (ok && n > 0) PutSelectedIntoQuickSlots(item.Id, item.Variant, item.ItemByte, std::min(n, most));
        });
        return;
    }
    if (Choice == 4) {
        Context().MessageLog().AddChatLine("您身上目前有「" + CarriedCount + "」个「" + ItemName + "」", 16);
        return Close();
    }
    if (Choice != 2 && Choice != 3) return;
    const int32_t map = QuickOwnMap();
    // On these maps a drop of items 44002 to 44007 becomes a recycle. This has to come before the
    // tests below, because the area test, the trade class test and the prompt text all depend on
    // Choice.
    if ((map == 9122 || map == 9140 || map == 9141) && QuickInRange(Item.Id, 44002, 44007)) Choice = 3;
    // These two refusals leave the window open; the later ones close it.
    if (Context().Mall().RejectActivatedItem(Item.Id, Item.Variant, Item.ItemByte) || map == 1802) return;
    if (CurrentSession() != nullptr && CurrentSession()->InMatch != 0) {
        QuickNote("比赛中无法丢弃物品");
        return Close();
    }
    if (Item.Id == kQuickWaistPack && OwnRole() != nullptr && OwnRole()->WaistPackHasItems()) {
        QuickNote("请先卸下霹雳腰包上的东西");
        return Close();
    }
    if (Choice == 2 && ItemNpcManager() != nullptr && QuickOwnAvatar() != nullptr &&
        ItemNpcManager()->IsAreaTaken(QuickOwnAvatar()->X, QuickOwnAvatar()->Y)) {
        QuickNote("请留口饭给别人吧");
        return Close();
    }
    // Trade classes 4, 5, 8 and 9 can never be dropped, and they can be recycled only when
    // IsRestrictedItem holds for the id.
    switch (ItemRecordOfId(Item.Id).TradeClass) {
        case 4: case 5: case 8: case 9:
            if (Choice == 2 || !Context().CraftingWorld().IsRestrictedItem(Item.Id)) {
                QuickNote("此物品无法丢弃");
                return Close();
            }
            break;
        default: break;
    }
    if (TextInputForm() == nullptr) return Close();
    // Hidden rather than closed: CountEntered still needs Choice, Item and CarriedCount when the
    // answer comes. Modality is given up only if this window holds it.
    SetVisible(false);
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    TextInputForm()->PromptNumber(Choice == 2 ? DropPrompt : RecyclePrompt, 0, [](bool ok, int32_t number) {
        // The window is looked up again, so an answer that comes after it has gone is ignored.
        if (BonusWindow() != nullptr) BonusWindow()->CountEntered(ok, number);
    });
}

// Takes the answer to either prompt. Every path ends in Close, also a cancelled prompt, a zero or
// a refused number.
void TMav_Bonus::CountEntered(bool ok, int32_t number) {
    const int32_t carried = CarriedOf(CarriedCount);
    int32_t n = number;
    if (ok && Choice == 2 && !(CurrentSession() != nullptr && CurrentSession()->ItemDropLock != 0)) {
        // The limit is tested on the number typed, before it is lowered to the carried count. With
        // 10 carried, 60 is refused, while 40 drops 10.
        if (n > kQuickMostDropped) {
            QuickNote("一次最多只能丢弃50个");
        } else if (n > 0) {
            n = std::min(n, carried);
            if (ItemForm() == nullptr || ItemForm()->HasGroundRoom(n)) {
                SendDrop(n);
                if (Item.Id == kQuickWaistPack && ItemForm() != nullptr) {
                    ItemForm()->SetPackLayout(false);
                    ItemForm()->ArrangeEquipSlots(2);
                }
            } else {
                QuickNote("地上物太多，暂时无法丢弃");
            }
        }
    }
    if (ok && Choice == 3 && Item.Id != kQuickWaistPack && n > 0) {
        n = std::min(n, carried);
        // The question outlives this window, so its callback gets copies of the item and the
        // count.
        const QuickItem item = Item;
        Context().Questions().AskOkCancel(0, "确定要系统回收「" + ItemName + "」物品" + std::to_string(n) + "个",
                                          [item, n](bool yes, int32_t) {
                                              if (yes) RecycleConfirmed(item, n);
                                          });
    }
    Close();
}

// Only sends the request; the bag stays as it is, unlike in BuildRecycleList.
void TMav_Bonus::SendDrop(int32_t count) {
    Tqo_Role* role = OwnRole();
    if (role == nullptr || count <= 0) return;
    const TRoleBag& bag = role->Bag(Item.Bag);
    // Special kind 1 in bags 1 and 2 must also match in variant and item byte; otherwise the id is
    // enough.
    const bool full = ItemSpecialKind(Item.Id) == 1 && (Item.Bag == 1 || Item.Bag == 2);
    // One record per entry: id, variant, item byte, x, y.
    ByteString records;
    int32_t taken = 0;
    const int32_t places = std::min(bag.Length, TRoleBag::kPlaces);
    for (int32_t i = 0; i < places && taken < count; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.Id() != Item.Id || e.EntryState() != 0) continue;
        if (full && (e.Variant != Item.Variant || e.Durability != Item.ItemByte)) continue;
        // A point near the own avatar, -10..+9 on each axis, new for each entry.
        int32_t x = QuickOwnAvatar() != nullptr ? QuickOwnAvatar()->X : 0, y = QuickOwnAvatar() != nullptr ? QuickOwnAvatar()->Y : 0;
        // The clamp keeps the point within the 16 bits it is packed into: x = 4 with an offset of
        // -10 becomes 0, not a huge wrapped value.
        x = std::clamp(x + Random().Next(20) - 10, 0, 65535);
        y = std::clamp(y + Random().Next(20) - 10, 0, 65535);
        records += Tqo_MsgSender::PackWord(e.Id());
        records += Tqo_MsgSender::PackWord(static_cast<uint16_t>(e.Variant));
        records.push_back(static_cast<char>(e.Durability));
        records += Tqo_MsgSender::PackWord(static_cast<uint16_t>(x));
        records += Tqo_MsgSender::PackWord(static_cast<uint16_t>(y));
        ++taken;
    }
    if (taken > 0 && MsgSender() != nullptr) SendItemDropList(*MsgSender(), records);
}

ByteString BuildRecycleList(const TMav_Bonus::QuickItem& item, int32_t count) {
    Tqo_Role* role = OwnRole();
    if (role == nullptr || count <= 0 || item.Bag < 1 || item.Bag > 4) return {};
    struct Line {
        std::string key;
        uint16_t id, variant;
        uint8_t itemByte;
    };
    std::vector<Line> lines;
    const TRoleBag& bag = role->Bag(item.Bag);
    const int32_t places = std::min(bag.Length, TRoleBag::kPlaces);
    for (int32_t i = 0; i < places; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (!Qualifies(item, e)) continue;
        char key[20];
        // Fixed widths make text order equal to numeric order by id, variant and item byte. The
        // unsigned cast turns variant -1 into 65535, so no sign breaks the 13 digits.
        std::snprintf(key, sizeof key, "%.5d%.5d%.3d", e.Id(), static_cast<uint16_t>(e.Variant), e.Durability);
        lines.push_back({key, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability});
    }
    if (lines.empty()) return {};
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
    // With count no larger than the number of lines, the grouping loop below cannot run past the
    // end.
    count = std::min<int32_t>(count, static_cast<int32_t>(lines.size()));
    ByteString groups;
    // Writes one group of seven bytes, low byte first (id 300 becomes 2C 01), and removes as many
    // entries from the bag. The lines are copies, so the removal does not disturb the walk.
    const auto add = [&](const Line& l, int32_t size) {
        for (const uint16_t v : {l.id, l.variant}) groups += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        groups += static_cast<char>(l.itemByte);
        groups += {static_cast<char>(size & 0xFF), static_cast<char>((size >> 8) & 0xFF)};
        role->RemoveItems(l.id, static_cast<int16_t>(l.variant), size, 0, l.itemByte);
    };
    if (lines.size() == 1 || count == 1) {
        add(lines[0], 1);
        return groups;
    }
    // Sorting has put equal keys side by side, so each pass takes one run, cut off at count. Three
    // of A and two of B with count 4 give the groups A 3 and B 1.
    size_t start = 0;
    int32_t taken = 0;
    while (taken < count) {
        size_t end = start;
        while (end < lines.size() && lines[end].key == lines[start].key && taken < count) ++end, ++taken;
        add(lines[start], static_cast<int32_t>(end - start));
        start = end;
    }
    return groups;
}

}  // namespace qc
