/*
 * Recognises the items whose use opens a shared list and turns each into a kind byte and a text
 * for a list builder. UseSharedListItem goes either through SlBuild to the link in use, after
 * which the inventory hides, or to the windows service's class list. The link sits in one shared
 * instance, and while none is installed a neutral builder takes the call and does nothing.
 * IsSharedListItem names the same ids as UseSharedListItem, so the two have to be changed
 * together.
 */
#include "windows/item_shared_lists.h"

#include <string>

#include "base/single_state.h"
#include "core/casino_link.h"
#include "core/client_context.h"
#include "core/prize_tables.h"
#include "core/stage_weapon_records.h"
#include "ui/menu_handler.h"
#include "windows/qo_itemform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct WindowsListBuilderInstances {
    ListBuilderLink Neutral;
    ListBuilderLink* Installed = nullptr;
};

void SlNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SlHide() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

bool SlInBattle() { return Context().Battle().InBattle(); }

// The builder by kind, then the inventory closes.
bool SlBuild(uint8_t kind, const ByteString& text) {
    ListBuilder().BuildListPopup(kind, text);
    SlHide();
    return true;
}

}  // namespace

void ListBuilderLink::BuildListPopup(uint8_t kind, const ByteString&) {
}

ListBuilderLink*& InstalledListBuilder() { return Instance<WindowsListBuilderInstances>().Installed; }

// The choice is made on every call, so installing or clearing a link takes effect at once, and
// callers need no null test.
ListBuilderLink& ListBuilder() {
    WindowsListBuilderInstances& i = Instance<WindowsListBuilderInstances>();
    return i.Installed != nullptr ? *i.Installed : i.Neutral;
}

bool IsSharedListItem(uint16_t id) {
    return id == 37136 || id == 37137 || (id >= 28299 && id <= 28305) || id == 37509 || id == 37163 ||
           id == 58521 || id == 63534 || (id >= 37122 && id <= 37124) || id == 37116 || id == 63011 ||
           id == 63036 || id == 58099 || id == 58414 || id == 58276;
}

bool UseSharedListItem(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    const std::string index = std::to_string(u.index);
    if (id == 37136 || id == 37137) return SlBuild(id == 37136 ? 27 : 28, index);
    // Seven ids map in order onto seven kinds: 28299 - 28262 = 37, up to 28305 - 28262 = 43. The
    // text is the item id here, not the bag index.
    if (id >= 28299 && id <= 28305) return SlBuild(static_cast<uint8_t>(id - 28262), std::to_string(id));
    if (id == 37509) {
        // The box is opened with the special item: the treasure-box window, when it is
        // open already, keeps the entry that opens it.
        PrizeTables().BoxKeyItem = 37509;
        SlBuild(44, "");
        CasinoLinks().Get().StoreBoxItemIndex(u.index);
        return true;
    }
    if (id == 37163) {
        const auto& foster = Context().WeaponRecords().Foster;
        // With both foster entries empty there is nothing to list; false lets the use go on by the
        // item's kind.
        if (foster[0].Kind == 0 && foster[1].Kind == 0) return false;
        return SlBuild(36, "");
    }
    if (id == 58521) {
        if (SlInBattle()) return SlNote("战斗中不能使用此物品"), true;
        return SlBuild(2, index);
    }
    if (id == 63534) return SlBuild(17, "");
    if (id >= 37122 && id <= 37124) {
        if (SlInBattle()) return SlNote("战斗中不能使用此物品"), true;
        return SlBuild(25, std::to_string(id));
    }
    if (id == 37116) return SlBuild(24, "");
    if (id == 63011) return SlBuild(10, "");
    // Item byte 3 at index 12 gives the text 3@12.
    if (id == 63036) return SlBuild(11, std::to_string(u.itemByte) + "@" + index);
    if (id == 58099) {
        const int32_t sect = OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0;
        // Sect 19, sect 0 and sects of 100 and above pass: sect 5 is refused, sect 120 goes on to
        // the skill test. A missing role counts as sect 0 and is stopped by the next branch.
        if (sect >= 1 && sect <= 99 && sect != 19) SlNote("你不是恒山派");
        else if (OwnRole() == nullptr || OwnRole()->Skills[9].Level < 80) SlNote("基本医术必须80级以上");
        else Context().Windows().BuildClassListPopup(255, 102, ByteString());
        SlHide();
        return true;
    }
    if (id == 58414) {
        // In battle the item is handed on to the use by kind, without the note that the other
        // battle tests here give.
        if (SlInBattle()) return false;
        Context().Windows().BuildClassListPopup(255, 110, ByteString());
        Context().OwnCharacter().UseItemAt(3, u.index, 0);
        return true;
    }
    if (id == 58276) {
        if (SlInBattle()) return SlNote("战斗中不能使用此物品"), true;
        const int32_t map = Context().OwnCharacter().MapId();
        if (map == 1744 || map == 1755) return SlNote("特殊场景不能使用此物品"), true;
        Context().Windows().BuildClassListPopup(255, 121, ByteString());
        return true;
    }
    return false;
}

}  // namespace qc
