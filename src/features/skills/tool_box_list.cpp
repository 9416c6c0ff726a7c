/*
 * Runs a two-step choice on one shared list form: first a profession, then one of its tools, whose
 * table row decides what is started. The form carries the state between the steps: PurposeValue3
 * holds the bag place and PurposeValue2 the chosen profession's line. Each step installs the
 * handler of the next through OnChoose, so the handlers rely on the values the step before left
 * there.
 */
#include "features/skills/tool_box_list.h"

#include <array>
#include <string>
#include <string_view>

#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/skills/rud_comchooseform.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"
#include "windows/qo_itemform.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

namespace {

// What choosing a tool does; Recipes and Categories differ only in the window they open. A tool
// with None can still be listed, but choosing it does nothing.
enum class ToolAction : uint8_t { None, Use, Target, Recipes, Categories };

struct ProfessionTool {
    const char* name;
    ToolAction action;
    uint16_t item;
};

struct Profession {
    const char* name;
    ProfessionTool tools[2];
};

// Each profession's two tools are the next two of the constant craft tool names (an empty
// one: the profession has no second tool).
const char* CraftTool(int32_t entry) {
    // The view's data is later read as a C string, so each name must end in a zero byte. An empty
    // name becomes null, which the tool list tests before adding a line.
    const std::string_view name = CraftToolNames[entry];
    return name.empty() ? nullptr : name.data();
}
// Eleven professions with two names each: row i takes entries 2i and 2i+1, so row 9 takes 18 and
// 19. This catches a changed count, not a changed order.
static_assert(decltype(CraftToolNames)::size() == 22);

// The order is that of the lines shown, since a chosen line n reads row n - 1. Another row also
// needs the limit of 11 raised in both choice handlers.
const Profession kProfessions[11] = {
    {"伐木", {{CraftTool(0), ToolAction::Use, 45010}, {CraftTool(1), ToolAction::None, 0}}},
    {"工匠", {{CraftTool(2), ToolAction::Recipes, 45011}, {CraftTool(3), ToolAction::Target, 45012}}},
    {"织布", {{CraftTool(4), ToolAction::None, 0}, {CraftTool(5), ToolAction::Target, 45009}}},
    {"裁缝", {{CraftTool(6), ToolAction::Categories, 45006}, {CraftTool(7), ToolAction::None, 0}}},
    {"猎人", {{CraftTool(8), ToolAction::None, 0}, {CraftTool(9), ToolAction::None, 0}}},
    {"采矿", {{CraftTool(10), ToolAction::Use, 45007}, {CraftTool(11), ToolAction::None, 0}}},
    {"炼铁", {{CraftTool(12), ToolAction::Target, 45013}, {CraftTool(13), ToolAction::None, 0}}},
    {"铸剑", {{CraftTool(14), ToolAction::Target, 45013}, {CraftTool(15), ToolAction::None, 0}}},
    {"农夫", {{CraftTool(16), ToolAction::Use, 45014}, {CraftTool(17), ToolAction::None, 0}}},
    {"捕鱼", {{CraftTool(18), ToolAction::Use, 45001}, {CraftTool(19), ToolAction::Use, 45002}}},
    {"厨师", {{CraftTool(20), ToolAction::Target, 45003}, {CraftTool(21), ToolAction::Target, 45004}}},
};

// Every tool the box hands out comes with value word 0 and item byte 60.
constexpr uint16_t kToolWord = 0;
constexpr uint8_t kToolByte = 60;

// Without a sender the request is dropped silently, and the caller's local action still goes
// ahead.
void SendToolEffect(uint16_t item) {
    if (MsgSender() != nullptr) SendEffectRequest(*MsgSender(), item, kToolWord, kToolByte);
}

}  // namespace

void ShowToolBox(int32_t place) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    f->SetBounds(280, 140, kItemListGroundWidth, kItemListGroundHeight);
    f->BackPicture = "cwugon2";
    f->Title = "职业种类";
    f->TitleColor = 2113;
    f->TitleY = 42;
    f->LineColor = 31;
    for (const Profession& p : kProfessions) f->AddListLine(p.name);
    f->OnChoose = ChooseProfession;
    f->PurposeValue3 = place;
    f->ShowListPopup(2);
    f->SetLineSpacing(20);
    f->SetListTop(58);
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

void ChooseProfession(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || line > 11) return;
    const int32_t place = f->PurposeValue3;
    Context().OwnCharacter().UseItemAt(3, place, 0);
    f->SetBounds(300, 200, 194, 133);
    f->PurposeValue2 = line;
    f->PurposeValue3 = place;
    f->BackPicture = "add009";
    f->Title = "工具种类";
    f->TitleColor = 31;
    f->LineColor = 2113;
    f->LineX = 25;
    f->OnChoose = ChooseProfessionTool;
    f->ShowListPopup(1);
    f->SetListTop(56);
    f->SetLineSpacing(30);
    // The lines come after the show: with a fixed left they need no centring.
    const Profession& p = kProfessions[line - 1];
    // The number shown is the tool's slot plus one, and a slot without a name adds no line.
    for (int k = 0; k < 2; ++k)
        if (p.tools[k].name != nullptr) f->AddListLine(std::to_string(k + 1) + "." + p.tools[k].name);
}

void ChooseProfessionTool(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || line > 2 || f->PurposeValue2 < 1 || f->PurposeValue2 > 11) return;
    const ProfessionTool& t = kProfessions[f->PurposeValue2 - 1].tools[line - 1];
    switch (t.action) {
        case ToolAction::None: return;
        case ToolAction::Use: BeginToolUse(t.item, kToolWord, kToolByte); return;
        case ToolAction::Target:
            SendToolEffect(t.item);
            BeginItemTargeting(t.item, kToolWord, kToolByte);
            return;
        case ToolAction::Recipes:
        case ToolAction::Categories:
            // The tool is recorded on the role before its window opens; the hired-help link's
            // EndAdvancedWork reads these same three fields. Without an own role the window still
            // opens and the request is still sent.
            if (OwnRole() != nullptr) {
                OwnRole()->ToolItemId = t.item;
                OwnRole()->ToolVariant = kToolWord;
                OwnRole()->ToolDurability = kToolByte;
            }
            if (t.action == ToolAction::Recipes) OpenRecipeWindow(t.item);
            else OpenCraftingForTool(t.item);
            SendToolEffect(t.item);
            return;
    }
}

}  // namespace qc
