#include "features/skills/skills_handlers.h"

#include "core/client_context.h"
#include "base/not_built.h"
#include "engine/tables/item_table.h"
#include "features/skills/life_messages.h"
#include "features/skills/pill_handlers.h"
#include "features/skills/recipe_rules.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/tool_box_list.h"
#include "features/skills/work_tool_use.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/msg_registry.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/rud_draw.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_itemform.h"
#include "world/own_status.h"
#include "world/parties.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {
namespace {

// 189/6: item id, count, series, category, level, experience.
void HandleAdvancedWorkResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    EnsureHighLevelSkill().ApplyWorkResult(r);
}

// 189/19: product, variant, count and, in the long form, the skill slot's new values.
void HandleCraftResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    EnsureHighLevelSkill().ApplyCraftResult(r);
}

// 105: item id, variant, item byte (the wear so far), new wear. A tool that still holds
// takes its new wear; a broken one leaves the bag and the work it was doing goes on with
// the next tool or ends.
void HandleToolWear(ClientContext& c, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    const uint8_t wear = r.Byte();
    if (wear != 0) {
        if (OwnRole() != nullptr) {
            OwnRole()->ApplyToolWear(id, variant, wear, itemByte);
            OwnRole()->UpdateQuickSlotDurability(id, variant, wear, itemByte);
        }
        return;
    }
    Tqo_Cursor* cursor = GameCursor();
    auto dropTool = [cursor] {
        if (cursor == nullptr) return;
        cursor->CancelAction();
        cursor->QuickSlot = 255;
    };
    if (id == 48036) {
        const bool onQuickSlot = cursor != nullptr && cursor->QuickSlot != 255;
        if (OwnRole() != nullptr) {
            OwnRole()->RemoveItem(id, variant, itemByte, onQuickSlot ? entry_state::kLinked : entry_state::kFree);
        }
        dropTool();
        return;
    }
    // The name leaves room for the eight bytes of the words after it.
    c.MessageLog().AddNote(SkillItemName(id, 72 - 8) + ByteString(" 坏掉了!"), 0);
    if (OwnRole() != nullptr) {
        for (uint8_t state : {uint8_t{4}, entry_state::kFree, entry_state::kLinked}) {
            if (OwnRole()->RemoveItem(id, variant, itemByte, state)) break;
        }
    }
    OwnStatus().WorkState = 0;
    // The cursor keeps no repeated action, so its mode is always off here.
    if (ItemRecordOfId(id).Kind == 35 && id != 45005) dropTool();
    if (Tzil_HighLevelSkill::IsAdvancedWorkTool(id)) {
        EnsureHighLevelSkill().ContinueWithNextTool(id);
        return;
    }
    // Automatic work takes up the next tool of the same kind when one is carried; only
    // when no new pass starts does the work at the spot end.
    if (StartAutoWork(2)) return;
    TheWorkPlace().ResetMapWork();
    if (cursor != nullptr) cursor->SetCursor(0);
    if (RudDraw() != nullptr) RudDraw()->PickWorkMode = false;  // the drawn working pose ends
    OwnStatus().WorkState = 0;
}

bool SkCategoryTool(uint16_t t) {
    auto in = [t](int lo, int hi) { return t >= lo && t <= hi; };
    return t == 41002 || t == 45006 || in(45230, 45232) || in(45236, 45238) || in(45245, 45247) ||
           in(45285, 45287) || in(45291, 45293) || in(45299, 45301) || in(45337, 45339) || in(45343, 45345) ||
           in(45351, 45353) || t == 45415 || t == 45435 || t == 45417 || t == 45437 || t == 45420 || t == 45440;
}

// The exploration tools and the list each opens: (category, series).
bool SkExploreTool(uint16_t t, int32_t& category, int32_t& series) {
    static constexpr struct {
        uint16_t tools[3];
        int32_t category, series;
    } kTools[] = {
        {{45201, 45256, 45308}, 6, 1},  {{45202, 45257, 45309}, 6, 2},  {{45203, 45258, 45310}, 6, 3},
        {{45206, 45261, 45313}, 1, 1},  {{45207, 45262, 45314}, 1, 2},  {{45208, 45263, 45315}, 1, 3},
        {{45210, 45265, 45317}, 10, 0}, {{45221, 45276, 45328}, 9, 1},  {{45222, 45277, 45329}, 9, 2},
        {{45223, 45278, 45330}, 9, 3},
    };
    for (const auto& k : kTools) {
        if (t == k.tools[0] || t == k.tools[1] || t == k.tools[2]) {
            category = k.category;
            series = k.series;
            return true;
        }
    }
    return false;
}

// The repair tools, whose use picks the character invited to a repair.
bool SkInvitationTool(uint16_t t) {
    return (t >= 45233 && t <= 45235) || (t >= 45288 && t <= 45290) || (t >= 45340 && t <= 45342) || t == 45416 ||
           t == 45436;
}

// The life-skill category (1-11) that an advanced crafting gear tool needs a level in;
// 0 for tools without that test. Both gear series (45401-45420, 45421-45440) share it.
int SkCraftGearCategory(uint16_t t) {
    if (t < 45401 || t > 45440) return 0;
    switch ((t - 45401) % 20 + 1) {
        case 2: return 6;
        case 4: return 1;
        case 6: case 7: return 10;
        case 9: case 10: case 11: return 5;
        case 12: case 13: return 3;
        case 14: return 7;
        case 18: return 11;
        case 19: return 2;
        default: return 0;
    }
}

void SkHideInventory() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

}  // namespace

bool IsCraftingTool(uint16_t t) {
    return SkCategoryTool(t) || CursorFileOfKey(t) != nullptr || (t >= 45402 && t <= 45414) ||
           (t >= 45418 && t <= 45419) || (t >= 45422 && t <= 45434) || (t >= 45438 && t <= 45439);
}

namespace {

// The basic composition tools: the window each opens for itself (2 the recipes, 1 the
// craft categories) and whether the server hears of the tool (95).
struct CompositionTool {
    uint16_t id;
    uint8_t window;
    bool tellsServer;
};
constexpr CompositionTool kCompositionTools[] = {
    {40145, 2, false}, {45017, 2, false}, {45011, 2, true}, {45024, 2, true},
    {58098, 2, false}, {45031, 2, false}, {45020, 1, true},
};

const CompositionTool* CompositionToolOf(uint16_t id) {
    for (const CompositionTool& t : kCompositionTools)
        if (t.id == id) return &t;
    return nullptr;
}

void SkTellServerOfTool(uint16_t id, int16_t variant, uint8_t itemByte) {
    if (MsgSender() != nullptr) SendEffectRequest(*MsgSender(), id, static_cast<uint16_t>(variant), itemByte);
}

// Opens the tool's composition window with the entry busy while it opens (the caller
// frees it afterwards; the window keeps the tool as the own character's current tool).
// False when the category window has no categories for the tool and stays shut.
bool SkOpenComposition(TRoleItem& entry, uint8_t window) {
    const uint16_t id = entry.Id();
    entry.State = static_cast<uint8_t>((entry.State & 0x80) | 4);
    OwnRole()->ToolItemId = id;
    OwnRole()->ToolVariant = static_cast<uint16_t>(entry.Variant);
    OwnRole()->ToolDurability = entry.Durability;
    bool opened = true;
    if (window == 2) OpenRecipeWindow(id);
    else opened = OpenCraftingForTool(id);
    SkHideInventory();
    return opened;
}

}  // namespace

bool SkillsItemUse::UseByIdFamily(int bag, int index) {
    if (OwnRole() != nullptr && bag >= 1 && bag <= Tqo_Role::kBagCount && index >= 0 && index < Tqo_Role::kBagPlaces) {
        const TRoleItem& e = OwnRole()->Bag(bag).Places[static_cast<size_t>(index)];
        const uint16_t id = e.Id();
        if (id == 48033 && bag == 3) {
            ShowToolBox(index);
            return true;
        }
        int32_t category = 0, series = 0;
        const bool explore = SkExploreTool(id, category, series);
        const bool restore = Tzil_HighLevelSkill::RestoreSeries(id) != 0;
        if (explore || restore || SkInvitationTool(id)) {
            if (GroupManager() != nullptr && GroupManager()->OwnGroup) {
                Context().MessageLog().AddNote("组队中 不能工作", 0);
                return true;
            }
            // The gear tools (45401-45440) need a basic life skill, the others an advanced one.
            Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
            if (id >= 45401 ? !skill.HasLifeSkillForGear(id) : !skill.HasSkillForTool(id)) {
                Context().MessageLog().AddNote("无此进阶技能 无法使用此工具", 0);
                return true;
            }
            if (explore) {
                // The ferry word: the ferry or coach the own character travels on.
                if (OwnRole()->RideId != 0) {
                    Context().MessageLog().AddNote("在渡轮上无法探勘", 0);
                    return true;
                }
                CommandPanel().StoreTool(id, static_cast<uint16_t>(e.Variant), e.Durability);
                skill.OpenExploreList(category, series);
                SkHideInventory();
                return true;
            }
            if (restore) {
                skill.OpenRestoreList(id, static_cast<uint16_t>(e.Variant), e.Durability);
                SkHideInventory();
                return false;  // the use goes on by the item's kind
            }
            CommandPanel().StoreTool(id, static_cast<uint16_t>(e.Variant), e.Durability);
            if (id == 45416 || id == 45436) CommandPanel().RepairToolFlag = 1;
            // The cursor is made at start-up.
            if (GameCursor() != nullptr) {
                GameCursor()->SetCursor(6);
                GameCursor()->BeginPick([] {
                    if (HighLevelSkill() != nullptr) HighLevelSkill()->InvitePick();
                });
            }
            SkHideInventory();
            // The use goes on by the item's kind.
            return false;
        }
        if (IsWorkToolItem(id)) {
            // The ship must lie still for the tools that work from its deck.
            const bool deckTool = id == 45001 || id == 45002 || id == 45018 || id == 45033 || id == 45037 ||
                                  id == 45211 || id == 45405 || id == 45425;
            if (deckTool && Context().Sea().IsOwnShipMoving()) {
                Context().MessageLog().AddNote("船必须停泊", 0);
                return true;
            }
            if (UseWorkToolItem(*world_, WorkToolEntry{bag, index, id, e.Variant, e.Durability})) return true;
        }
        if (const CompositionTool* tool = bag == 3 ? CompositionToolOf(id) : nullptr) {
            TRoleItem& entry = OwnRole()->Bag(bag).Places[static_cast<size_t>(index)];
            if (id == 58098) {
                const uint16_t sect = OwnRole()->GetFactionId();
                if (sect >= 1 && sect <= 99 && sect != 19) {
                    Context().MessageLog().AddNote("你不是恒山派", 0);
                    SkHideInventory();
                    entry.State = 0;
                    return true;
                }
            }
            if (id == 45031 && OwnRole()->Skills[8].Level < 60) {
                Context().MessageLog().AddNote("基毒等级未达六十级，不能使用蛊毒钵", 0);
                return true;
            }
            // The server hears of a tool whose window opened.
            if (SkOpenComposition(entry, tool->window) && tool->tellsServer)
                SkTellServerOfTool(id, entry.Variant, entry.Durability);
            entry.State = 0;
            return true;
        }
        if (id != 0 && IsCraftingTool(id)) {
            // The advanced and gear tools do not work while the own character is in a
            // party, and need their skill; the basic tools (45006) need neither.
            const bool advanced = (id >= 45201 && id <= 45358 && id != 45307) || (id >= 45401 && id <= 45440);
            if (advanced && GroupManager() != nullptr && GroupManager()->OwnGroup) {
                Context().MessageLog().AddNote("组队中 不能工作", 0);
                return true;
            }
            if (advanced && !EnsureHighLevelSkill().HasSkillForTool(id)) {
                Context().MessageLog().AddNote("无此进阶技能 无法使用此工具", 0);
                return true;
            }
            const int category = SkCraftGearCategory(id);
            if (category != 0 && OwnRole()->TrainedSkills[static_cast<size_t>(category - 1)].Level == 0) {
                Context().MessageLog().AddNote("技能等级不足..", 0);
                return true;
            }
            // The tool in use is the own character's current tool (the category rules
            // read it).
            OwnRole()->ToolItemId = id;
            OwnRole()->ToolVariant = static_cast<uint16_t>(e.Variant);
            OwnRole()->ToolDurability = e.Durability;
            if (OpenCraftingForTool(id)) {
                // The server hears of the tool (95), as from the tool box.
                SkTellServerOfTool(id, e.Variant, e.Durability);
                SkHideInventory();
                return true;
            }
        }
    }
    return inner_->UseByIdFamily(bag, index);
}

void RegisterSkillsHandlers(MessageRegistry& m) {
    m.Register(189, 6, 6, "Tzil_HighLevelSkill.ApplyWorkResult", HandleAdvancedWorkResult);
    m.Register(189, 19, 19, "Tzil_HighLevelSkill.ApplyCraftResult", HandleCraftResult);
    m.Register(105, "Tqo_StageCtrl.HandleToolWear", HandleToolWear, RecordShape{6});
    RegisterPillHandlers(m);
    RegisterLifeMessages(m);
}

}  // namespace qc
