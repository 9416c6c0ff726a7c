// The arming of the target modes of items. A refusal is one note of kind 0; most rows
// hide the inventory at their end (a shortcut hides nothing). A mode started from a
// shortcut remembers its slot in the cursor, so that the click takes the item off it.
#include "windows/item_target_modes.h"

#include "base/errors.h"
#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "windows/command_target_picks.h"
#include "windows/item_id_families.h"
#include "windows/master_commands.h"
#include "windows/qo_itemform.h"
#include "windows/qo_textinputform.h"
#include "windows/world_object_link.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Holds a reference to the caller's use, so it is valid only during the UseTargetModeItem call;
// what a later click needs must be copied into the cursor or the command panel.
struct TargetUse {
    const IdFamilyUse& u;
    uint8_t slot;  // 255: the inventory
};

void ModeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void ModeHide(const TargetUse& t) {
    if (t.slot != 255) return;
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

// Loads the picture into the screen cursor and selects it.
Tqo_Cursor* Arm(int32_t number, const char* file) {
    Tqo_Cursor* c = GameCursor();
    // A missing cursor gives null, which Pick and the other callers test; the mode is then
    // skipped, but the rest of the row, such as hiding the inventory, still runs.
    if (c == nullptr) return nullptr;
    c->LoadScreenCursor(number, file);
    c->SetCursor(number);
    return c;
}

// The pick with its handler; the source slot is remembered after BeginPick cleared it.
void Pick(const TargetUse& t, Tqo_Cursor* c, void (*handler)(), bool keepSlot = true) {
    if (c == nullptr) return;
    if (handler != nullptr) c->BeginPick(handler);
    else c->BeginPick(nullptr);
    // Writing 255 means that the click has no shortcut to take the item from, even if the use came
    // from one.
    c->QuickSlot = keepSlot ? t.slot : 255;
}

// A missing inventory form counts as state 0, not busy. By the refusal texts below, 1 is riding, 2
// a carriage, 3 sailing and 4 some other state.
uint8_t BusyState() { return ItemForm() != nullptr ? ItemForm()->GetBusyState(1) : 0; }

bool InBattle() { return Context().Battle().InBattle(); }

bool InOrganisation() { return OwnRole() != nullptr && OwnRole()->GetOrgId() != 0; }

// Looks for an object of this kind that belongs to the own character; the callers read -1 as none.
int32_t OwnObject(int32_t kind) {
    return WorldObjects().FindObject(Context().OwnCharacter().OwnId(), kind);
}

void Prompt(const ByteString& caption, void (*answer)(bool, const ByteString&)) {
    Required(TextInputForm());
    TextInputForm()->PromptText(caption, answer);
}

// Snowballs, firecrackers and water balloons.
bool Throwable(const TargetUse& t, const char* file, const char* const refusals[4]) {
    const uint8_t busy = BusyState();
    // The state picks its own text: busy 2 gives refusals[1]. State 0 and states above 4 arm the
    // throw.
    if (busy >= 1 && busy <= 4) {
        ModeNote(refusals[busy - 1]);
    } else {
        Pick(t, Arm(57, file), nullptr);
    }
    ModeHide(t);
    return true;
}

bool Campfire(const TargetUse& t, bool barbecue) {
    const uint8_t busy = BusyState();
    if (Context().Scene().SceneMode() != 0) {
        ModeNote("此地不能生火");
    } else if (busy == 2 || busy == 3) {
        ModeNote("目前状态无法生火");
    } else if (!barbecue && OwnObject(kCampfireObject) != -1) {
        ModeNote("你已经有一个营火堆");
    } else if (!barbecue) {
        ModeNote("找个好地方，起个火烤肉去罗");
        // The campfire is not taken off a shortcut: it burns out on the server's word.
        Pick(t, Arm(51, "cursor\\Cur56_02.ani"), CampfireClick, false);
    } else {
        ModeNote("放置营火堆上即可烤肉");
        // Two pictures are loaded here, 51 and 52, where Arm loads one; the mode starts with 51.
        if (Tqo_Cursor* c = GameCursor()) {
            c->LoadScreenCursor(51, "cursor\\Cur57_02.ani");
            c->LoadScreenCursor(52, "cursor\\Cur58_02.ani");
            c->SetCursor(51);
            Pick(t, c, BarbecueClick, false);
        }
    }
    ModeHide(t);
    return true;
}

bool Planting(const TargetUse& t, bool tree) {
    const Tqo_Role* role = OwnRole();
    // Level 4 is refused and level 5 passes, as the note says; a missing role gets the same
    // refusal.
    if (role == nullptr || role->TrainedSkills[8].Level <= 4) {
        ModeNote("农夫技能等级必须5级以上");
    } else if (!InOrganisation()) {
        ModeNote("你不是组织成员");
    } else if (OwnObject(tree ? kPeaceTreeObject : kPumpkinObject) != -1) {
        ModeNote(tree ? "只能同时种一颗和平树" : "只能同时种一株南瓜");
    } else {
        // The click handlers take no arguments, so the item id is left in the command panel before
        // the pick starts.
        CommandPanel().PendingItemId = t.u.id;
        Pick(t, Arm(54, "cursor\\Cur44_01.ani"), tree ? PeaceTreeClick : PumpkinClick);
    }
    ModeHide(t);
    return true;
}

bool Figure(const TargetUse& t, bool sandCastle) {
    if (!InOrganisation()) {
        ModeNote("你不是组织成员");
    } else if (Context().Scene().SceneMode() != 0) {
        ModeNote(sandCastle ? "此地不能堆沙堡" : "此地不能堆雪人");
    } else {
        // Both figures show the same picture; the cursor number, 102 for the sand castle and 59
        // for the snowman, tells the modes apart.
        Pick(t, Arm(sandCastle ? 102 : 59, "cursor\\Cur61_02.ani"), nullptr);
    }
    ModeHide(t);
    return true;
}

}  // namespace

void FireworksOn() {
    // Without a map control nothing is set, so callers need no test of their own.
    if (MapCtrl() == nullptr) return;
    MapCtrl()->ShowCounter = 70;
    MapCtrl()->FireworksActive = 1;
}

// These ids are the ones UseTargetModeItem has a branch for; an id added to one of the two
// functions must be added to the other as well.
bool IsTargetModeItem(uint16_t id) {
    return (id >= 37007 && id <= 37015) || (id >= 58106 && id <= 58109) || id == 58465 || id == 63012 ||
           id == 45028 || id == 45029 || id == 44232 || id == 44234 || id == 37380 || id == 58590 || id == 40992 ||
           id == 58215 || id == 48036 || id == 48021 || id == 37130 || id == 58422 || id == 58643;
}

bool UseTargetModeItem(const IdFamilyUse& u, uint8_t shortcutSlot) {
    const TargetUse t{u, shortcutSlot};
    const uint16_t id = u.id;
    static const char* const kSnowball[4] = {"骑马不能进行雪球pk", "坐马车不能进行雪球pk", "航海不能进行雪球pk",
                                             "目前状态不能进行雪球pk"};
    static const char* const kCracker[4] = {"骑马不能放鞭炮", "坐马车不能放鞭炮", "航海不能放鞭炮",
                                            "目前状态不能放鞭炮"};
    static const char* const kBalloon[4] = {"骑马不能丢水球", "坐马车不能丢水球", "航海不能丢水球",
                                            "目前状态不能丢水球"};
    // The range leaves out 37012, the firework that asks for a text first; it has its own case in
    // the switch.
    if ((id >= 37007 && id <= 37011) || (id >= 37013 && id <= 37015)) {
        // In battle the use ends silently: true stops the kind path from trying the item, and the
        // inventory stays open.
        if (InBattle()) return true;
        // The id goes in as a signed 16-bit value, so 37007 is held as -28529; converting it back
        // to uint16_t gives the id again.
        if (Tqo_Cursor* c = Arm(44, "cursor\\cur46_01.ani")) {
            // The cursor carries the firework until the click launches it.
            c->SetCommandArgs(static_cast<int16_t>(u.id), u.word, u.itemByte);
            c->CancelAction();
            c->SetCursor(44);
            c->SetActionMode(true);
            c->QuickSlot = shortcutSlot;
        }
        ModeHide(t);
        return true;
    }
    switch (id) {
        case 37012:
            if (InBattle()) return true;
            Prompt("请输入烟火要产生的字(最多8个字)", FireworkTextAnswer);
            // No pick runs here, so the shortcut slot is written straight into the cursor, after
            // the prompt has been opened.
            if (GameCursor() != nullptr) GameCursor()->QuickSlot = shortcutSlot;
            ModeHide(t);
            return true;
        case 58107: return Throwable(t, "cursor\\cur60_02.ani", kSnowball);
        case 58109: return Throwable(t, "cursor\\cur63_02.ani", kCracker);
        case 58465: return Throwable(t, "cursor\\cur68_02.ani", kBalloon);
        case 58106: return Figure(t, false);
        case 63012: return Figure(t, true);
        case 45028: return Campfire(t, false);
        case 45029: return Campfire(t, true);
        case 44232: return Planting(t, false);
        case 44234: return Planting(t, true);
        case 37380:
        case 58590: {
            const bool player71 = id == 37380;
            const char* file = player71 ? "cursor\\cur24_02.ani"
                               : shortcutSlot != 255 ? "cursor\\Cur62_02.ani" : "cursor\\cur62_02.ani";
            if (Tqo_Cursor* c = Arm(player71 ? 71 : 70, file)) {
                // The id is stored in the signed slot field: 37380 becomes -28156. A reader has to
                // convert it back to uint16_t before comparing it with item ids.
                c->ItemSlot = static_cast<int16_t>(id);
                Pick(t, c, nullptr);
            }
            ModeHide(t);
            return true;
        }
        case 40992:
        case 58215:
            if (Tqo_Cursor* c = Arm(56, "cursor\\Cur59_02.ani")) {
                // This mode starts without a pick handler, so the slot is set directly instead of
                // through Pick.
                c->SetActionMode(true);
                c->QuickSlot = shortcutSlot;
            }
            ModeHide(t);
            return true;
        case 58108:
            // The length limit is put on the shared text form before the wish is asked for, so
            // that it holds from the first character typed.
            if (TextInputForm() != nullptr && TextInputForm()->TextEditor != nullptr)
                TextInputForm()->TextEditor->SetMaxLength(kWishCharacters);
            Prompt("请输入你的许愿语", WishTextAnswer);
            if (GameCursor() != nullptr) GameCursor()->QuickSlot = shortcutSlot;
            ModeHide(t);
            return true;
        case 48036: {
            CommandPanelFields& f = CommandPanel();
            // The answer callback receives only the button and the typed name, so the item's id,
            // word and byte wait in the command panel.
            f.PursuitItemId = u.id, f.PursuitWord = u.word, f.PursuitItemByte = u.itemByte;
            Prompt("输入要追杀的玩家名字", PursueNameAnswer);
            // Unlike the other prompts, this one drops the shortcut slot even when the use came
            // from a shortcut.
            if (GameCursor() != nullptr) GameCursor()->QuickSlot = 255;
            ModeHide(t);
            return true;
        }
        case 48021:
            // False, not true as for the fireworks above: in battle the item goes on to the use by
            // kind.
            if (InBattle()) return false;
            CommandPanel().RememberedItemByte = u.itemByte;
            PromptPersonFinder();
            ModeHide(t);
            return true;
        case 37130:
        case 58422:
        case 58643:
            if (MapCtrl() != nullptr && MenuHandler() != nullptr)
                MapCtrl()->LaunchFireworks(MenuHandler()->MouseX, MenuHandler()->MouseY, 2, 2);
            FireworksOn();
            // A negative index names no bag entry; the fireworks still show, but no use is
            // requested.
            if (u.index >= 0) Context().OwnCharacter().UseItemAt(3, u.index, 0);
            ModeHide(t);
            return true;
        default: return false;
    }
}

}  // namespace qc
