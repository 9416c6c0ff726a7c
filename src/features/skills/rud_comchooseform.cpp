/*
 * Runs two crafting windows: one picks an equipment category, the other lists the recipes of a
 * key, shows what the chosen one needs, and sends craft requests singly or in an automatic loop.
 * OpenCraftingForTool decides which window a tool gets; a confirmed category code becomes the key
 * of the recipe window. Both windows rely on one shared recipe table, loaded on construction and
 * freed on closing, and are reached through single-instance pointers. In the loop CraftStep sends
 * a request and starts action cursor 48, whose end calls FinishCraftAction, which runs the next
 * step until a check clears AutoMode.
 */
#include "features/skills/rud_comchooseform.h"

#include <algorithm>
#include <limits>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/tool_use_flag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_147_148.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_label.h"
#include "ui/qo_listbox.h"
#include "ui/widget_world.h"
#include "windows/list_exchange.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSkillsRudComchooseformInstances {
    // Null while the window does not exist. The destructor resets the pointer, so button and
    // dialog callbacks test it before use.
    TRud_ComChooseForm1* ComChooseForm1 = nullptr;
    TRud_ComChooseForm2* ComChooseForm2 = nullptr;
    // Tick of the last CloseAfterCraft. It has a meaning only together with LastCraftStamped,
    // because 0 is also a possible tick value.
    uint32_t LastCraftTime = 0;
    bool LastCraftStamped = false;
};

// The accessors return references into the current context's store, so callers assign through them
// to register or clear a window.
TRud_ComChooseForm1*& ComChooseForm1() { return Instance<FeaturesSkillsRudComchooseformInstances>().ComChooseForm1; }
TRud_ComChooseForm2*& ComChooseForm2() { return Instance<FeaturesSkillsRudComchooseformInstances>().ComChooseForm2; }
uint32_t& LastCraftTime() { return Instance<FeaturesSkillsRudComchooseformInstances>().LastCraftTime; }
bool& LastCraftStamped() { return Instance<FeaturesSkillsRudComchooseformInstances>().LastCraftStamped; }

namespace {

// Both ends belong to the range. The 64-bit parameters let item ids, skill codes and sums such as
// s + 3 be compared without narrowing.
bool CfBetween(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

void CfNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The button picture of the chosen script ("ivt003s" for simplified characters).
int32_t CfButtonPicture(const char* name) {
    // The suffixed name must exist among the menu pictures for each button made through here;
    // pictures without a localised variant call MenuPictureIndex directly.
    std::string key = name;
    if (IsSimplifiedChinese(false)) key += "s";
    return MenuPictureIndex(key.c_str());
}

Tqo_Button* CfButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t picture,
                     std::function<void()> click) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = picture;
    b->OnClick = std::move(click);
    b->Visible = true;
    return b;
}

// ---- the own character, as the crafting checks read it ----

int32_t CfCountItem(uint16_t id) { return OwnRole() != nullptr ? OwnRole()->CountItem(id) : 0; }

// Carried and equipped pieces of the item.
int64_t CfCarriedAndEquipped(uint16_t id) {
    // Id 0 marks an empty place, so it is turned away here instead of counting empty places as
    // pieces.
    if (OwnRole() == nullptr || id == 0) return 0;
    // Counts places, not stack sizes: three places holding the id give 3, whatever amount each
    // place carries.
    int64_t n = 0;
    for (const TRoleBag& bag : OwnRole()->Bags)
        for (const TRoleItem& e : bag.Places)
            if (e.Id() == id) ++n;
    // Equipment slot 0 is left out; counting starts at slot 1.
    for (size_t s = 1; s < OwnRole()->EquipSlots.size(); ++s)
        if (static_cast<uint16_t>(OwnRole()->EquipSlots[s].ItemId) == id) ++n;
    return n;
}

// Reads the role's item counters, which are separate from the bags. -1 means that no counter
// exists for the id, while 0 is a counter that has run out; both fail a "< Count" test, since a
// material in use has a nonzero count.
int32_t CfMaterialBagAmount(uint16_t id) {
    if (OwnRole() == nullptr) return -1;
    for (const TItemCounter& c : OwnRole()->ItemCounters)
        if (c.ItemId != 0 && static_cast<uint16_t>(c.ItemId) == id) return c.Count;
    return -1;
}

// Series 0 acts as a wildcard that matches the category in whichever series comes first. A skill
// that is not found reads as level 0, the same as having no role.
int32_t CfAdvancedLevel(int32_t series, int32_t category) {
    if (OwnRole() == nullptr) return 0;
    for (const TAdvancedSkill& s : OwnRole()->AdvancedSkills)
        if (s.Category == category && (series == 0 || s.Slot == series)) return s.Level;
    return 0;
}

// Uses the same matching rule as CfAdvancedLevel but returns the position in AdvancedSkills. 255
// means not found; CraftStep turns positions 0..15 into craft kinds 100..115, so the order of that
// array matters.
int32_t CfAdvancedPlace(int32_t series, int32_t category) {
    if (OwnRole() == nullptr) return 255;
    for (size_t k = 0; k < OwnRole()->AdvancedSkills.size(); ++k) {
        const TAdvancedSkill& s = OwnRole()->AdvancedSkills[k];
        if (s.Category == category && (series == 0 || s.Slot == series)) return static_cast<int32_t>(k);
    }
    return 255;
}

// Takes the recipe's record number, not its product id. Records 1180..1184 lie between the two
// ranges and are excluded. For matching records the item counters may supply the materials if item
// 58099 is carried.
bool CfRecordUsesFallback(uint16_t record) { return CfBetween(record, 1064, 1179) || CfBetween(record, 1185, 1195); }

void CfRefreshQuickSlot() {
    // Quick slots are numbered 0..7; a larger value means there is no slot to refresh.
    if (OwnRole() != nullptr && GameCursor() != nullptr && GameCursor()->QuickSlot < 8)
        OwnRole()->RefreshQuickSlot(GameCursor()->QuickSlot);
}

void CfSetCraftKind(uint8_t kind) {
    if (OwnRole() != nullptr) OwnRole()->CraftKind = kind;
}

// The crafting list's world: the own skills and the crafting world's restricted items.
struct CfRecipeWorld final : RecipeListWorld {
    bool HasSkillAtLevel(int32_t series, int32_t category, int32_t level) const override {
        return EnsureHighLevelSkill().HasSkillAtLevel(series, category, level);
    }
    int32_t AdvancedSkillLevel(int32_t series, int32_t category) const override {
        return CfAdvancedLevel(series, category);
    }
    bool IsRestricted(uint16_t id) const override { return Context().CraftingWorld().IsRestrictedItem(id); }
};

// Takes a snapshot for one list build. Tool, stage, map and beast records are copied now, while
// skill levels and restrictions are asked for when a rule calls the overrides.
CfRecipeWorld CfListWorld() {
    CfRecipeWorld w;
    w.currentTool = OwnRole() != nullptr ? static_cast<uint16_t>(OwnRole()->ToolItemId) : 0;
    w.eventStage = Context().CraftingWorld().EventStage();
    w.mapId = Context().OwnCharacter().MapId();
    // Beast records are fetched only on a map that has a record index. Elsewhere the array keeps
    // its zeros, and entry 0 stays unused in both cases.
    if (HolyBeastRecordIndex(w.mapId) != 0)
        for (int32_t n = 1; n <= 8; ++n) w.holyBeasts[static_cast<size_t>(n)] = Context().CraftingWorld().HolyBeastRecord(n);
    return w;
}

}  // namespace

// ---- product classes ---------------------------------------------------------------------

bool IsPracticeProduct(uint16_t p) { return CfBetween(p, 61262, 61531) || CfBetween(p, 61544, 61723); }

// Products made from a piece of equipment in bag 1. The lower bounds differ per thousand (11211,
// 12202, 13201), so the ranges cannot be folded into one test on the last three digits.
bool IsBag1UpgradeProduct(uint16_t p) {
    return CfBetween(p, 11211, 11500) || CfBetween(p, 12202, 12500) || CfBetween(p, 13201, 13500) ||
           CfBetween(p, 14201, 14500) || CfBetween(p, 15201, 15500) || CfBetween(p, 18201, 18500);
}

// Each start covers four consecutive ids, so 20533 stands for 20533..20536. The piece consumed is
// the id just below the product: 20533 needs 20532, and 20534 needs 20533.
bool IsBag2UpgradeProduct(uint16_t p) {
    static const int32_t kStarts[] = {20533, 20632, 20732, 22532, 22632, 22732, 25532, 25632,
                                      25732, 26532, 26632, 26732, 27532, 27633, 27733};
    for (const int32_t s : kStarts)
        if (CfBetween(p, s, s + 3)) return true;
    return false;
}

namespace {
// Splits the id into thousands and remainder. 12555 gives 12 and 555 and matches; 16555 fails on
// the thousands, and 12610 falls between the blocks.
bool CfWeaponPowerBlock(uint16_t p) {
    const int32_t x = p / 1000, o = p % 1000;
    if (!(CfBetween(x, 11, 15) || x == 18)) return false;
    return CfBetween(o, 551, 600) || CfBetween(o, 651, 700) || CfBetween(o, 751, 800);
}
}  // namespace

// The id alone does not decide: the recipe's first skill must also lie in 210000..240000. Callers
// therefore need Chosen filled for the same product before asking.
bool IsWeaponPowerProduct(uint16_t p, int32_t skill1) {
    return CfWeaponPowerBlock(p) && CfBetween(skill1, 210000, 240000);
}

// Gives the id of the piece that is upgraded. Within a block of a hundred the previous step is ten
// ids lower, so 12215 needs 12205. The first ten of a block have no such step and come from
// another block: 12205 needs 12525.
uint16_t Bag1UpgradeKey(uint16_t p) {
    const int32_t o = p % 1000;
    const bool firstTen = CfBetween(o, 201, 210) || CfBetween(o, 301, 310) || CfBetween(o, 401, 410);
    return static_cast<uint16_t>(firstTen ? p + 320 : p - 10);
}

// Works like Bag1UpgradeKey for the power blocks: 12565 needs 12555, while the first ten step down
// into a different block, so 12555 needs 12295.
uint16_t WeaponPowerKey(uint16_t p) {
    const int32_t o = p % 1000;
    const bool firstTen = CfBetween(o, 551, 560) || CfBetween(o, 651, 660) || CfBetween(o, 751, 760);
    return static_cast<uint16_t>(firstTen ? p - 260 : p - 10);
}

// Refuses products whose piece of equipment is picked by hand, as the automatic loop sends
// requests without one. It goes by id alone and is wider than the tests in Craft: 11201 is refused
// here though IsBag1UpgradeProduct starts at 11211, and power blocks are refused whatever their
// skill.
bool AutoCraftRefuses(uint16_t p) {
    const int32_t x = p / 1000, o = p % 1000;
    if (CfBetween(x, 11, 15) || x == 18) {
        if (CfBetween(o, 201, 500) || CfBetween(o, 551, 600) || CfBetween(o, 651, 700) || CfBetween(o, 751, 800))
            return true;
    }
    return IsBag2UpgradeProduct(p);
}

bool NeedsWeightCheck(uint16_t p) { return CfBetween(p, 49501, 49530); }

// The needed spirit falls by one for each full 8 points of the two attributes together. With 40
// and 44 the sum 84 / 8 truncates to 10, so 20 spirit is enough; from a sum of 240 on, the need is
// 0 or less.
bool SpiritRule(int32_t spirit, int32_t comprehension, int32_t fortune) {
    return spirit >= 30 - (comprehension + fortune) / 8;
}

// Not a pure query: it may trigger the automatic restore. With attributes summing to 84 the
// restore is requested below 90 spirit, well before the craft limit of 20, and Shen is read again
// afterwards so that an immediate gain counts.
bool HasCraftSpirit() {
    if (OwnRole() == nullptr) return false;
    const int32_t s = (OwnRole()->Attr32 + OwnRole()->Attr33) / 8;
    if (OwnRole()->Shen < 100 - s) Context().CraftingWorld().AutoRestoreSpirit();
    return SpiritRule(OwnRole()->Shen, OwnRole()->Attr32, OwnRole()->Attr33);
}

// ---- the category window -------------------------------------------------------------------

void TRud_ListBox2::Draw(Tqo_MenuHandler& handler) {
    // Draws unselected lines first and the selected one last, so the selected line lies on top
    // where cells overlap. Coordinates are widened to 64 bits and narrowed again only for the
    // drawing call.
    if (!Visible) return;
    const TPoint p = ScreenPos();
    DrawMenuPicture(Picture, p.X, p.Y, true);
    const int64_t x = int64_t{p.X} + 20;
    const int64_t count = static_cast<int64_t>(Items.size());
    // The lines stand where the list box's press finds them (10 down, a cell apart), so
    // that the line drawn under the mouse is the line a press picks.
    auto lineTop = [&](int64_t i) { return int64_t{p.Y} + i * CellHeight + 10; };
    for (int64_t i = 0; i < count; ++i) {
        if (i == ItemIndex) continue;
        const ByteString& line = Items[static_cast<size_t>(i)];
        const int64_t top = lineTop(i);
        // The hover width follows the byte length of the line, not the box width, so the empty
        // space right of a short name does not highlight it.
        const int64_t right = x + static_cast<int64_t>(line.size()) * CellWidth;
        const bool over = handler.MouseX >= x && handler.MouseX < right && handler.MouseY >= top &&
                          handler.MouseY < top + CellHeight;
        // Hovering swaps the look of the line: text and second colour change together, so both
        // conditionals must stay paired.
        DrawSizedText(0, Narrow<int32_t>(x), Narrow<int32_t>(top), 0, over ? 0x07E0 : 0xF800, over ? 0xF800 : 0x0000,
                      Width, CellHeight, line, true);
    }
    if (ItemIndex >= 0 && ItemIndex < count)
        DrawSizedText(0, Narrow<int32_t>(x), Narrow<int32_t>(lineTop(ItemIndex)), 0, 0xFFE0, 0x001F, Width, CellHeight,
                      Items[static_cast<size_t>(ItemIndex)], false);
    // The hover area begins 20 pixels in, at the text column, and its right and bottom edges are
    // exclusive.
    if (handler.MouseX >= x && handler.MouseX < int64_t{p.X} + Width && handler.MouseY >= p.Y &&
        handler.MouseY < int64_t{p.Y} + Height)
        handler.SetHovered(this);
}

// Builds the window without registering it: OpenCraftingForTool stores the pointer after the
// category list could be filled. The shared recipe table is loaded here and must be released by
// whoever discards the form.
TRud_ComChooseForm1::TRud_ComChooseForm1() {
    EnsureRecipeTable();
    Picture = MenuPictureIndex("ivt002");
    SetBounds(350, 150, 190, 125);
    CategoryLabel = new Tqo_Label(this);
    CategoryLabel->SetBounds(44, 51, 98, 18);
    CategoryLabel->Visible = true;
    CategoryList = new TRud_ListBox2(this);
    CategoryList->SetBounds(41, 72, 98, 100);
    CategoryList->CellHeight = 18;
    CategoryList->Picture = MenuPictureIndex("ivt006");
    // The callbacks look the window up again instead of capturing this, so a call that arrives
    // after the window is gone finds null and does nothing.
    CategoryList->OnSelect = [](int32_t line) {
        if (ComChooseForm1() != nullptr) ComChooseForm1()->ChooseCategoryLine(line);
    };
    OkButton = CfButton(this, 46, 93, 48, 20, CfButtonPicture("ivt003"), [] {
        if (ComChooseForm1() != nullptr) ComChooseForm1()->Confirm();
    });
    CancelButton = CfButton(this, 115, 93, 48, 20, CfButtonPicture("ivt004"), [] {
        if (ComChooseForm1() != nullptr) ComChooseForm1()->Cancel();
    });
    DropButton = CfButton(this, 148, 50, 17, 20, MenuPictureIndex("ivt005"), [] {
        if (ComChooseForm1() != nullptr) ComChooseForm1()->ToggleList();
    });
    // Must run before FillCraftCategoryList, which indexes CategoryCodes by family.
    InitCategoryCodes();
}

TRud_ComChooseForm1::~TRud_ComChooseForm1() {
    // A form that was rejected before registration is deleted too; the comparison keeps its
    // destructor from clearing the pointer of another instance.
    if (ComChooseForm1() == this) ComChooseForm1() = nullptr;
}

void TRud_ComChooseForm1::InitCategoryCodes() {
    CategoryCodes = {std::vector<uint8_t>{11, 12, 13, 14, 15, 18}, std::vector<uint8_t>{25, 27, 20, 22, 26},
                     std::vector<uint8_t>{23, 24},
                     std::vector<uint8_t>{107, 108, 109, 110, 111},
                     std::vector<uint8_t>{101, 102, 103, 104, 105, 106}, std::vector<uint8_t>{112, 113}};
}

// Maps the tool id to one of six families, fills the lines and preselects the first. A false
// result means that the tool has no categories; by then the list has already been emptied, while
// Family and ChosenCode keep their old values.
bool TRud_ComChooseForm1::FillCraftCategoryList(uint16_t t) {
    static const char* const kWeapons[] = {"刀", "剑", "杖", "枪", "鞭", "搏击武器"};
    static const char* const kGarments[] = {"帽", "衣", "披风", "护腕", "鞋"};
    static const auto kJewels = TextPointers(JewelleryKindNames);
    CategoryList->Clear();
    int family = -1;
    if (t == 41002 || CfBetween(t, 45236, 45238) || CfBetween(t, 45291, 45293) || CfBetween(t, 45343, 45345))
        family = 0;
    else if (t == 45006 || CfBetween(t, 45230, 45232) || CfBetween(t, 45285, 45287) || CfBetween(t, 45337, 45339))
        family = 1;
    else if (CfBetween(t, 45245, 45247) || CfBetween(t, 45299, 45301) || CfBetween(t, 45351, 45353))
        family = 2;
    else if (t == 45415 || t == 45435)
        family = 3;
    else if (t == 45417 || t == 45437)
        family = 4;
    else if (t == 45420 || t == 45440)
        family = 5;
    if (family < 0) return false;
    Family = static_cast<uint8_t>(family);
    if (family == 0 || family == 4)
        for (const char* line : kWeapons) CategoryList->AddItem(line);
    if (family == 1 || family == 3)
        for (const char* line : kGarments) CategoryList->AddItem(line);
    if (family == 2 || family == 5)
        for (const char* line : kJewels) CategoryList->AddItem(line);
    // Preselecting the first line gives Confirm a valid code even if the list is never opened.
    ChosenCode = CategoryCodes[Family][0];
    CategoryLabel->SetCaption(CategoryList->Items[0]);
    if (family == 0 || family == 4) CfSetCraftKind(8);
    return true;
}

// Checks the line against both the codes and the visible items, since the two come from separate
// tables. A line outside either leaves the choice and the open list untouched.
void TRud_ComChooseForm1::ChooseCategoryLine(int32_t line) {
    const std::vector<uint8_t>& codes = CategoryCodes[Family];
    if (line < 0 || static_cast<size_t>(line) >= codes.size() || static_cast<size_t>(line) >= CategoryList->Items.size())
        return;
    ChosenCode = codes[static_cast<size_t>(line)];
    CategoryLabel->SetCaption(CategoryList->Items[static_cast<size_t>(line)]);
    ListOpen = false;
}

void TRud_ComChooseForm1::Draw(Tqo_MenuHandler& handler) {
    // While a tool is in use the window is neither drawn nor made the hovered form, though it
    // stays open and reappears afterwards.
    if (!Visible || ToolUseFlag() != 0 || Context().CraftingWorld().ToolUseBusy()) return;
    DrawMenuPicture(Picture, Left, Top, true);
    if (MenuPictureOpaqueAt(Picture, handler.MouseX - Left, handler.MouseY - Top) ||
        ScreenRectContains(handler.MouseX, handler.MouseY))
        handler.SetHovered(this);
    // ListOpen is the state to change; the list's Visible is overwritten from it on each drawn
    // frame.
    CategoryList->Visible = ListOpen;
    Tqo_Form::Draw(handler);
}

// Hands over to the recipe window, creating it if needed. The recipe table is deliberately not
// freed here, unlike in Cancel, because the recipe window goes on using it.
void TRud_ComChooseForm1::Confirm() {
    const uint8_t code = ChosenCode;
    if (ComChooseForm2() == nullptr) {
        ComChooseForm2() = new TRud_ComChooseForm2();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ComChooseForm2());
    }
    // The category code is passed as a list key. Codes fit in a byte, so they cannot collide with
    // the five-digit tool ids that use the same parameter.
    ComChooseForm2()->OpenForItem(code);
    TRud_ComChooseForm2* recipe = ComChooseForm2();
    CloseAndFreeLater(ComChooseForm1());
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(recipe);
}

// Undoes what opening set up: the table is released, the quick slot refreshed and the craft kind,
// which weapon families set to 8, returned to 0.
void TRud_ComChooseForm1::Cancel() {
    FreeRecipeTable();
    ListOpen = false;
    CloseAndFreeLater(ComChooseForm1());
    CfRefreshQuickSlot();
    CfSetCraftKind(0);
}

// ---- the recipe window ---------------------------------------------------------------------

TRud_ComChooseForm2::TRud_ComChooseForm2() {
    // The table may already be loaded by the category window; Ensure makes the constructor work
    // for both ways of opening.
    EnsureRecipeTable();
    Picture = MenuPictureIndex("Get003");
    SetBounds(290, 64, 400, 360);
    RecipeList3 = new TRud_ListBox3(this, *this);
    RecipeList3->SetBounds(40, 44, 180, 260);
    RecipeList3->SetLineHeight(18);
    RecipeList3->SetAutoSize(false);
    RecipeList3->Visible = true;
    NeedsBox = new TRud_ListBox4(this);
    NeedsBox->SetBounds(180, 154, 200, 150);
    NeedsBox->SetLineHeight(18);
    NeedsBox->SetAutoSize(false);
    CraftButton = CfButton(this, 96, 327, 48, 20, CfButtonPicture("ivt003"), [] {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->Craft();
    });
    AutoButton = CfButton(this, 178, 327, 48, 20, CfButtonPicture("ato001"), [] {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->AutoCraft();
    });
    CloseButton = CfButton(this, 260, 327, 48, 20, CfButtonPicture("ivt004"), [] {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->Close();
    });
    PageUpButton = CfButton(this, 357, 43, 17, 20, MenuPictureIndex("Scr001"), [] {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->PageUp();
    });
    PageDownButton = CfButton(this, 357, 305, 17, 20, MenuPictureIndex("Scr002"), [] {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->PageDown();
    });
}

TRud_ComChooseForm2::~TRud_ComChooseForm2() {
    if (ComChooseForm2() == this) ComChooseForm2() = nullptr;
    // Close and CloseAfterCraft free the table before the window is destroyed, so this covers a
    // window destroyed by another route.
    if (ComPos() != nullptr) FreeRecipeTable();
}

void TRud_ComChooseForm2::Draw(Tqo_MenuHandler& handler) {
    if (!Visible || ToolUseFlag() != 0 || Context().CraftingWorld().ToolUseBusy()) return;
    DrawMenuPicture(Picture, Left, Top, true);
    if (MenuPictureOpaqueAt(Picture, handler.MouseX - Left, handler.MouseY - Top) ||
        ScreenRectContains(handler.MouseX, handler.MouseY))
        handler.SetHovered(this);
    // ItemIndex counts within the visible page, so the page offset is added to get an index into
    // the whole list. A click below the last recipe gives an index past the end and hides the
    // needs box.
    const int64_t selected = RecipeList3->ItemIndex < 0 ? -1 : int64_t{Page} * kLinesPerPage + RecipeList3->ItemIndex;
    NeedsBox->Visible = selected >= 0 && selected < LineCount();
    Tqo_Form::Draw(handler);
}

// Expects an index into the whole list, not a page line. An invalid line keeps the previous
// choice.
void TRud_ComChooseForm2::ChooseLine(int32_t line) {
    if (line < 0 || line >= LineCount()) return;
    ShownIndex = line;
    ShowRecipeNeeds(List.products[static_cast<size_t>(line)]);
}

uint16_t TRud_ComChooseForm2::ItemOfLine(int32_t line) const {
    return line >= 0 && line < LineCount() ? List.products[static_cast<size_t>(line)] : 0;
}

// ProductKinds can be shorter than the product list, because filling stops at a zero product, so
// its own size is checked here and missing entries read as 0.
uint8_t TRud_ComChooseForm2::FlagOfLine(int32_t line) const {
    return line >= 0 && static_cast<size_t>(line) < ProductKinds.size() ? ProductKinds[static_cast<size_t>(line)] : 0;
}

// The order matters: the product kinds are derived from the list that was just built.
void TRud_ComChooseForm2::OpenForItem(uint16_t key) {
    ListKey = key;
    BuildRecipeList(key);
    RefreshProductKinds();
}

// Also takes focus and makes the window modal. Each path that ends the window has to release that
// again, as Close and CloseAfterCraft do.
void TRud_ComChooseForm2::BuildRecipeList(uint16_t key) {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    // Saved before List is replaced as a whole, which would otherwise lose the old cursor file.
    const std::optional<std::string> previousCursor = List.cursorFile;
    // The qc:: prefix is needed: inside this class the plain name finds the member function, not
    // the free function that applies the rules.
    List = qc::BuildRecipeList(EnsureRecipeTable(), key, CfListWorld());
    // Keys without a cursor file of their own keep the one they had.
    if (!List.cursorFile) List.cursorFile = previousCursor;
    // A list without a craft kind of its own leaves the current one, such as the 8 set by the
    // category window for weapons.
    if (List.craftKind) CfSetCraftKind(*List.craftKind);
    RecipeList3->Clear();
    for (const ByteString& line : List.lines) RecipeList3->AddItem(line);
    Page = 0;
    ShownIndex = 255;
    // Product 0 means nothing is chosen; Craft, AutoCraft and CraftStep return on it, so a fresh
    // list cannot craft the product of the previous one.
    ChosenProduct = 0;
}

void TRud_ComChooseForm2::RefreshProductKinds() {
    ProductKinds.clear();
    for (const uint16_t p : List.products) {
        if (p == 0) break;
        ProductKinds.push_back(ItemIndexOfId(p) != 0 ? ItemRecordOfId(p).MaxUses : 0);
    }
}

// Stores the product, its record number and a copy of the record, then rebuilds the needs text.
// The copy in Chosen is what the checks read, so they do not depend on a pointer into the table.
void TRud_ComChooseForm2::ShowRecipeNeeds(uint16_t product) {
    ChosenProduct = product;
    const TRud_ComPos& table = EnsureRecipeTable();
    ChosenRecord = table.RecordOfProduct(product);
    NeedsBox->Clear();
    const RecipeRecord* r = table.Record(ChosenRecord);
    // A listed product without a recipe shows an empty needs box and cannot be crafted.
    Chosen = r != nullptr ? *r : RecipeRecord{};
    if (r == nullptr) return;
    NeedsBox->AddItem(std::to_string(r->Grade) + " 级");
    bool first = true;
    for (const RecipeMaterial& m : r->Materials) {
        // A material with count 0 ends the list, so entries behind it are ignored. The checks stop
        // at the same mark, and it also keeps the divisions by Count from dividing by zero.
        if (m.Count == 0) break;
        // For products 49001..49499 the material ids name headquarters resources rather than
        // items, hence the other name lookup.
        const ByteString name = CfBetween(product, 49001, 49499) ? ByteString(HeadquartersResourceName(m.ItemId))
                                                                 : SkillItemName(m.ItemId, 64);
        NeedsBox->AddItem(ByteString(first ? "需要原料: " : "          ") + name + "x" + std::to_string(m.Count));
        first = false;
    }
    first = true;
    for (const RecipeSkillNeed& s : r->SkillNeeds) {
        // Level 0 ends the skill list, as SkillsMet also assumes.
        if (s.Level == 0) break;
        const char* suffix = "";
        const char* name = RecipeSkillName(s.SkillId, &suffix);
        NeedsBox->AddItem(ByteString(first ? "需要技能: " : "          ") + name + suffix + " " +
                          std::to_string(s.Level));
        first = false;
    }
    if (r->ListGroup != 0 && r->OrgRank != 0) NeedsBox->AddItem("组织位阶: " + std::to_string(r->OrgRank));
}

// When the count is an exact multiple of the page size, the division points one page too far and
// is stepped back. An empty list gives -1, so the page does not move.
void TRud_ComChooseForm2::PageDown() {
    const int32_t n = LineCount();
    int32_t last = n / kLinesPerPage;
    if (n % kLinesPerPage == 0) --last;
    if (Page < last) {
        ++Page;
        // The index is relative to the page and would mark an unrelated line after the turn.
        // ChosenProduct is kept, so the craft buttons still act on the recipe chosen before.
        RecipeList3->ItemIndex = -1;
    }
}

void TRud_ComChooseForm2::PageUp() {
    if (Page > 0) {
        RecipeList3->ItemIndex = -1;
        --Page;
    }
}

// Ends the window without a craft: besides freeing the table and releasing the modal state it
// resets the craft kind and the last updated skill slot, which CloseAfterCraft leaves alone.
void TRud_ComChooseForm2::Close() {
    FreeRecipeTable();
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    CloseAndFreeLater(ComChooseForm2());
    CfRefreshQuickSlot();
    CfSetCraftKind(0);
    if (HighLevelSkill() != nullptr) HighLevelSkill()->LastUpdatedSlot = 0;
}

// Stamps the time that Craft uses to hold back the next request for 1500 ms. The craft kind is
// left as it is, because a request has just been sent.
void TRud_ComChooseForm2::CloseAfterCraft() {
    FreeRecipeTable();
    LastCraftTime() = TickNow();
    LastCraftStamped() = true;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    CloseAndFreeLater(ComChooseForm2());
    CfRefreshQuickSlot();
}

// ---- checks ----------------------------------------------------------------------------------

bool TRud_ComChooseForm2::CheckMerchant() const {
    // Without an avatar the figure is 0, which lies outside both merchant ranges, so the check
    // passes.
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const int32_t figure = own != nullptr ? own->GetFigure() : 0;
    if (CfBetween(figure, 11, 18) || CfBetween(figure, 138, 145)) {
        CfNote("商人,不能使用此指令");
        return false;
    }
    return true;
}

bool TRud_ComChooseForm2::CheckQuantity() const {
    if (Context().CraftingWorld().CountSpecialItemPlaces() >= 20) {
        CfNote("「超过数量上限」");
        return false;
    }
    return true;
}

// Products that are not practice products pass at once. For the others level 100 is the end: 99
// may still practise, 100 is refused.
bool TRud_ComChooseForm2::CheckPractice(uint16_t product) const {
    int32_t series = 0, category = 0;
    if (PracticeProductCodes(product, series, category) && CfAdvancedLevel(series, category) >= 100) {
        CfNote("技能等级已是最高级，无需再练习");
        return false;
    }
    return true;
}

// Each of the six products owns four consecutive places. 49060 gives k = 3 and so places 9..12; it
// is refused once those four are filled, while a single free place lets it through.
bool TRud_ComChooseForm2::CheckHolyBeast(uint16_t product) const {
    if (!CfBetween(product, 49058, 49063)) return true;
    const int32_t k = product - 49057;
    bool full = true;
    for (int32_t place = 4 * k - 3; place <= 4 * k; ++place)
        full = full && Context().CraftingWorld().HolyBeastItemPlaceFilled(place);
    if (full) {
        CfNote("「超过数量上限」");
        return false;
    }
    // The needed level rises with the id from 0 for 49058 to 5 for 49063.
    if (Context().CraftingWorld().DragonBeastLevel() < product - 49058) {
        CfNote("蛟龙圣兽等级不足");
        return false;
    }
    return true;
}

// A smaller number is a higher rank, and 0 in the recipe asks for none. A recipe of rank 3 refuses
// an own rank of 4 and accepts 2. An own rank of -1 passes only recipes of rank 5 and up. Reads
// Chosen, so CopyChosenRecord must come first.
bool TRud_ComChooseForm2::CheckRank() const {
    if (Chosen.OrgRank == 0) return true;
    const int32_t own = Context().CraftingWorld().OwnOrgRank();
    if ((own == -1 && Chosen.OrgRank < 5) || (own != -1 && Chosen.OrgRank < own)) {
        CfNote("组织位阶不够");
        return false;
    }
    return true;
}

// Tries two sources in turn, and each must cover the whole recipe by itself: first the carried and
// equipped pieces, then the item counters. A recipe half covered by each source fails. A missing
// counter reads -1 and counts as too little.
bool TRud_ComChooseForm2::MaterialsAvailable() const {
    bool all = true;
    for (const RecipeMaterial& m : Chosen.Materials) {
        if (m.Count == 0) break;
        if (CfCarriedAndEquipped(m.ItemId) < m.Count) all = false;
    }
    if (all) return true;
    if (CfCountItem(58099) > 0 && CfRecordUsesFallback(ChosenRecord)) {
        all = true;
        for (const RecipeMaterial& m : Chosen.Materials) {
            if (m.Count == 0) break;
            if (CfMaterialBagAmount(m.ItemId) < m.Count) all = false;
        }
    }
    return all;
}

// Returns 1 when the tested needs are met, 0 when a martial art is too low, and -1 when an
// attribute is too low or there is no role. Callers treat 0 and -1 differently, so it must not be
// reduced to a bool. Ids from 200000 up are not tested here.
int TRud_ComChooseForm2::SkillsMet() const {
    if (OwnRole() == nullptr) return -1;
    for (const RecipeSkillNeed& s : Chosen.SkillNeeds) {
        if (s.Level == 0) break;
        if (s.SkillId < 10000) {
            if (!OwnRole()->CompareMartialArtLevel(static_cast<uint16_t>(std::max(s.SkillId, 0)), 0, s.Level)) return 0;
        } else if (s.SkillId < 200000) {
            // Converts the skill id to an attribute number, ignoring the last digit: 190010 / 10
            // is 19001, which is 1 above the base and gives 192; 190000 gives 190.
            const int32_t attribute = (s.SkillId / 10 - 19000) * 2 + 190;
            if (!OwnRole()->CompareAttribute(attribute, 0, s.Level)) return -1;
        }
    }
    return 1;
}

bool TRud_ComChooseForm2::CheckWeight(uint16_t product) const {
    if (!NeedsWeightCheck(product) || OwnRole() == nullptr) return true;
    // The limit is compared by its low 16 bits, and carrying exactly the limit is already refused.
    if (OwnRole()->GetCarriedWeight() >= (OwnRole()->GetWeightLimit() & 0xFFFF)) {
        CfNote("负重超载,无法合成");
        return false;
    }
    return true;
}

// Looks the record up afresh from ChosenProduct, so the record number sent and the copy checked
// belong to the same product. On failure Chosen keeps its old content, so callers must stop.
bool TRud_ComChooseForm2::CopyChosenRecord() {
    const TRud_ComPos& table = EnsureRecipeTable();
    ChosenRecord = table.RecordOfProduct(ChosenProduct);
    const RecipeRecord* r = table.Record(ChosenRecord);
    if (r == nullptr) return false;  // no recipe: nothing to craft
    Chosen = *r;
    return true;
}

// Sends the current ChosenRecord. The three arguments describe the piece of equipment to use;
// zeros mean that none is involved. A message sender must exist.
void TRud_ComChooseForm2::SendCraftRequest(uint16_t id, uint16_t variant, uint8_t itemByte) {
    Required(MsgSender());
    SendSkillWork(*MsgSender(), ChosenRecord, id, variant, itemByte);
}

void TRud_ComChooseForm2::SendHeadquartersCraft() {
    Required(MsgSender());
    SendHeadquartersRequest(*MsgSender(), 3, ChosenRecord, {});
}

void TRud_ComChooseForm2::SetPracticeFlag(uint16_t product) { PracticeCraftPending() = IsPracticeProduct(product) ? 1 : 0; }

// ---- the craft button --------------------------------------------------------------------------

void TRud_ComChooseForm2::Craft() {
    TheWorkPlace().ClearMapWorkKind();
    if (ChosenProduct == 0) return;
    // The stamp flag lets the first craft through, when LastCraftTime still holds its initial 0.
    if (LastCraftStamped() && TickNow() - LastCraftTime() < 1500) return;
    const uint16_t p = ChosenProduct;
    // The chain stops at the first failing check, so the player sees one note, not several.
    if (!CheckMerchant() || !CheckQuantity() || !CheckPractice(p) || !CheckHolyBeast(p)) return;
    if (!HasCraftSpirit()) {
        CfNote("(神不足)脑中一片混乱...");
        return;
    }
    if (!CopyChosenRecord() || !CheckRank()) return;
    if (!List.freeMode) {
        for (const RecipeMaterial& m : Chosen.Materials) {
            if (m.Count == 0) break;
            // The division gives 0 when fewer are held than one craft takes: 4 of 5 gives 0, 5 of
            // 5 gives 1. Key 58098 skips this test and relies on MaterialsAvailable alone, which
            // can also accept the item counters.
            if (ListKey != 58098 && CfCountItem(m.ItemId) / m.Count == 0) {
                CfNote("原料不够");
                return;
            }
        }
        if (!MaterialsAvailable()) {
            CfNote("原料不够");
            AutoMode = false;
            return;
        }
    }
    const int skills = SkillsMet();
    if (skills != 1) {
        CfNote("技能不足");
        if (skills == 0) AutoMode = false;
        return;
    }
    if (!CheckWeight(p)) return;
    // Nothing is sent yet on this path: the window is hidden, the matching pieces are collected,
    // and EquipmentChosen sends the request for the one picked.
    if (IsBag1UpgradeProduct(p) || IsBag2UpgradeProduct(p)) {
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
        if (IsBag1UpgradeProduct(p)) CollectBag1Equipment(Bag1UpgradeKey(p));
        else CollectBag2Equipment(static_cast<uint16_t>(p - 1));
        OfferEquipmentChoice();
        return;
    }
    if (CfBetween(p, 49000, 49499)) {
        SendHeadquartersCraft();
        CloseAfterCraft();
        return;
    }
    // Must precede the talisman test below, which reads the flag to leave practice crafts out.
    SetPracticeFlag(p);
    // Recipes whose first skill is outside 210000..240000 need neither a power upgrade nor a
    // talisman, so they are sent straight away.
    if (!CfBetween(Chosen.Skill1(), 210000, 240000)) {
        SendCraftRequest(0, 0, 0);
        CloseAfterCraft();
        return;
    }
    if (IsWeaponPowerProduct(p, Chosen.Skill1())) {
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
        CollectBag1Equipment(WeaponPowerKey(p));
        OfferEquipmentChoice();
        return;
    }
    // The question is put only if the item is carried, the craft is not practice, the recipe does
    // not forbid it and a dialog exists. The request is then left to TalismanAnswer.
    if (CfCountItem(58419) > 0 && PracticeCraftPending() == 0 && Chosen.NoTalisman == 0 && OKCancelForm() != nullptr) {
        OKCancelForm()->AskOkCancel(0, "你身上有鬼首明符要使用它吗?", [](bool ok, int32_t) {
            if (ComChooseForm2() != nullptr) ComChooseForm2()->TalismanAnswer(ok);
        });
        return;
    }
    SendCraftRequest(0, 0, 0);
}

// Either answer crafts. Accepting sends the talisman message ahead of the craft request, and the
// window closes in both cases.
void TRud_ComChooseForm2::TalismanAnswer(bool ok) {
    if (ok && MsgSender() != nullptr) SendCraftRequest57(*MsgSender());
    SendCraftRequest(0, 0, 0);
    CloseAfterCraft();
}

// Adds one entry per matching place, so two pieces with the same id stay apart by variant and
// durability. The order of Equipment becomes the order of the popup lines.
void TRud_ComChooseForm2::CollectBag1Equipment(uint16_t key) {
    Equipment.clear();
    if (OwnRole() == nullptr) return;
    for (const TRoleItem& e : OwnRole()->Bag(1).Places)
        if (e.ItemId != 0 && e.Id() == key)
            Equipment.push_back({key, static_cast<uint16_t>(e.Variant), e.Durability, SkillItemName(key, 64)});
}

// Same as for bag 1, but reads bag 2, which holds the pieces for the products of
// IsBag2UpgradeProduct.
void TRud_ComChooseForm2::CollectBag2Equipment(uint16_t key) {
    Equipment.clear();
    if (OwnRole() == nullptr) return;
    for (const TRoleItem& e : OwnRole()->Bag(2).Places)
        if (e.ItemId != 0 && e.Id() == key)
            Equipment.push_back({key, static_cast<uint16_t>(e.Variant), e.Durability, SkillItemName(key, 64)});
}

void TRud_ComChooseForm2::OfferEquipmentChoice() {
    Required(Mav_Form());
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 120, 238, 210);
    f.BackPicture = "add005";
    f.Title = "选择装备";
    f.TitleColor = 2113;
    f.TitleY = 25;
    f.LineColor = 31;
    f.OnChoose = [](int32_t line) {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->EquipmentChosen(line);
    };
    f.OnHover = ShowRecipeEquipmentTip;
    // Lines are added in the order of Equipment, because the hover and choice handlers turn the
    // line number back into an index.
    for (const CraftEquipment& e : Equipment) f.AddListLine(e.Name);
    f.ShowListPopup(2);
}

// The index counts from 0 here, whereas EquipmentChosen receives lines counted from 1. A tip
// already shown for the line is not built again.
void ShowRecipeEquipmentTip(int32_t index) {
    const TRud_ComChooseForm2* w = ComChooseForm2();
    const TMav_Form* f = Mav_Form();
    if (w == nullptr || f == nullptr || index < 0 || static_cast<size_t>(index) >= w->Equipment.size() ||
        LineTipShown(*f, index))
        return;
    const CraftEquipment& e = w->Equipment[static_cast<size_t>(index)];
    ShowItemInfo(e.ItemId, e.Variant, e.ItemByte, 25, 25, -1);
}

void TRud_ComChooseForm2::EquipmentChosen(int32_t n) {
    if (n < 1 || static_cast<size_t>(n) > Equipment.size()) return;
    const CraftEquipment e = Equipment[static_cast<size_t>(n) - 1];
    // Repeats the test made in Craft, since both upgrade kinds share this popup but use different
    // messages. Chosen must still hold the record from that press.
    if (IsWeaponPowerProduct(ChosenProduct, Chosen.Skill1())) {
        if (MsgSender() != nullptr) {
            OutMessage m(150, 201);
            m.Word(e.ItemId).Word(e.Variant).Byte(e.ItemByte);
            SendWeaponPower(*MsgSender(), m.Bytes());
        }
    } else {
        SendCraftRequest(e.ItemId, e.Variant, e.ItemByte);
    }
    // The recipe window was hidden for the choice and stays modal; it ends as after any
    // craft, or nothing could ever be clicked again.
    CloseAfterCraft();
}

// ---- automatic crafting ----------------------------------------------------------------------

void TRud_ComChooseForm2::AutoCraft() {
    if (AutoCraftRefuses(ChosenProduct)) {
        CfNote("此装备无法自动合成");
        return;
    }
    TheWorkPlace().ClearMapWorkKind();
    if (ChosenProduct == 0) return;
    if (!HasCraftSpirit()) {
        CfNote("(神不足)脑中一片混乱...");
        return;
    }
    if (!CheckMerchant()) return;
    if (!CopyChosenRecord()) return;
    // The maximum stands for "no limit" and survives if the recipe lists no materials or the list
    // is in free mode; the question then leaves the number out.
    int64_t repetitions = std::numeric_limits<int64_t>::max();
    if (!List.freeMode) {
        for (const RecipeMaterial& m : Chosen.Materials) {
            if (m.Count == 0) break;
            int64_t have = CfCountItem(m.ItemId);
            const int32_t stored = CfMaterialBagAmount(m.ItemId);
            // Here the counters are added to the carried amount: 7 carried and 5 stored with 4
            // needed give 12 / 4 = 3 repetitions. A missing counter (-1) must not be added, hence
            // the test for above 0.
            if (stored > 0 && CfCountItem(58099) > 0 && CfRecordUsesFallback(ChosenRecord)) have += stored;
            const int64_t r = have / m.Count;
            if (r <= 0) {
                CfNote("原料不够");
                return;
            }
            // The scarcest material decides: 3 and 8 possible repetitions give 3.
            repetitions = std::min(repetitions, r);
        }
    }
    const int skills = SkillsMet();
    if (skills != 1) {
        CfNote("技能不足");
        if (skills == 0) AutoMode = false;
        return;
    }
    if (!CheckWeight(ChosenProduct)) return;
    // Set before the question because AutoCraftAnswer reads the flag to decide about the talisman.
    SetPracticeFlag(ChosenProduct);
    const int64_t line = int64_t{Page} * kLinesPerPage + RecipeList3->ItemIndex;
    const ByteString name =
        line >= 0 && line < LineCount() ? List.lines[static_cast<size_t>(line)] : SkillItemName(ChosenProduct, 64);
    ByteString question;
    if (List.freeMode || repetitions == std::numeric_limits<int64_t>::max())
        question = "你是否要系统自动帮你逐一合成？";
    else if (CfBetween(ChosenProduct, 61262, 61531))
        question = "目前身上有" + std::to_string(repetitions) + "份原料可以练习「" + name + "」，你是否要自动逐一练习？";
    else
        question = "目前身上有" + std::to_string(repetitions) + "份原料可以合成「" + name + "」，你是否要系统自动帮你逐一合成？";
    Required(OKCancelForm());
    OKCancelForm()->AskOkCancel(0, question, [](bool ok, int32_t) {
        if (ComChooseForm2() != nullptr) ComChooseForm2()->AutoCraftAnswer(ok);
    });
}

// Declining leaves the window as it was. If a talisman could be used, a second question follows
// and AutoTalismanAnswer starts the loop instead.
void TRud_ComChooseForm2::AutoCraftAnswer(bool ok) {
    if (!ok) return;
    if (CfBetween(Chosen.Skill1(), 210000, 240000) && CfCountItem(58419) > 0 && PracticeCraftPending() == 0 &&
        OKCancelForm() != nullptr) {
        OKCancelForm()->AskOkCancel(0, "你身上有鬼首明符要使用它吗?", [](bool yes, int32_t) {
            if (ComChooseForm2() != nullptr) ComChooseForm2()->AutoTalismanAnswer(yes);
        });
        return;
    }
    CraftStep();
    AutoMode = true;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, this);
}

void TRud_ComChooseForm2::AutoTalismanAnswer(bool ok) {
    // Remembered for the whole loop, not just for the first craft; CraftStep tests it in each
    // step.
    if (ok) UseTalisman = true;
    CraftStep();
    AutoMode = true;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, this);
}

// Performs one craft of the loop. The checks are repeated because earlier crafts change spirit,
// materials, weight and skill levels. A request goes out only after they pass, and then the action
// cursor is started that leads to the next step.
void TRud_ComChooseForm2::CraftStep() {
    TheWorkPlace().ClearMapWorkKind();
    if (ChosenProduct == 0) return;
    const uint16_t p = ChosenProduct;
    // Clearing AutoMode is what ends the loop: FinishCraftAction sees it and restores the normal
    // cursor.
    auto refuse = [this] { AutoMode = false; };
    if (!CheckQuantity()) return refuse();
    if (IsPracticeProduct(p)) {
        // Cleared first, so a refused practice step does not keep the kind of an earlier one; the
        // end of this method sets the new kind.
        CfSetCraftKind(0);
        if (!CheckPractice(p)) return refuse();
        PracticeCraftPending() = 1;
    } else {
        PracticeCraftPending() = 0;
    }
    if (!HasCraftSpirit()) {
        CfNote("(神不足)脑中一片混乱...");
        return refuse();
    }
    if (!CheckWeight(p)) return refuse();
    if (!CopyChosenRecord() || !CheckRank()) return refuse();
    if (!List.freeMode && !MaterialsAvailable()) {
        CfNote("原料不够");
        return refuse();
    }
    const int skills = SkillsMet();
    // A martial art that is too low ends the loop without a note, unlike an attribute that is too
    // low.
    if (skills == 0) return refuse();
    if (skills < 0) {
        CfNote("技能不足");
        return refuse();
    }
    if (!CfBetween(p, 49000, 49499)) {
        // The carried count is tested in each step, so the loop carries on without the talisman
        // once the last one is used up.
        if (UseTalisman && CfCountItem(58419) > 0 && MsgSender() != nullptr) SendCraftRequest57(*MsgSender());
        SendCraftRequest(0, 0, 0);
    } else {
        SendHeadquartersCraft();
    }
    if (GameCursor() != nullptr) {
        // The handler for action 48 has to be registered before the cursor is loaded with that
        // action, or its end would not reach FinishCraftAction.
        InstallSkillCursorActions();
        GameCursor()->LoadActionCursor(2, 48, List.cursorFile ? List.cursorFile->c_str() : "");
        // The starter of a timed action runs the scene's cursor timer, which repeats it.
        if (SceneCtrl() != nullptr) {
            SceneCtrl()->CursorTimerTick = TickNow();
            SceneCtrl()->CursorTimerOn = true;
        }
    }
    int32_t series = 0, category = 0;
    if (PracticeProductCodes(p, series, category)) {
        const int32_t place = CfAdvancedPlace(series, category);
        // The practised skill's position becomes the craft kind: position 3 gives 103. The limit
        // of 15 also filters out the 255 for "not found".
        if (place <= 15) CfSetCraftKind(static_cast<uint8_t>(100 + place));
    }
}

// ---- openers and the cursor's timed actions ------------------------------------------------

bool OpenCraftingForTool(uint16_t toolId) {
    if (ComChooseForm1() == nullptr) {
        auto* form = new TRud_ComChooseForm1();
        // The form is filled before it is registered, so a tool without categories leaves no
        // half-built window in the menu handler.
        if (!form->FillCraftCategoryList(toolId)) {
            delete form;
            if (CursorFileOfKey(toolId) == nullptr && !(toolId >= 45402 && toolId <= 45440)) {
                // The discarded form's constructor loaded the recipe table. It is freed again
                // unless an open recipe window still relies on it.
                if (ComChooseForm2() == nullptr) FreeRecipeTable();
                return false;
            }
            OpenRecipeWindow(toolId);
            return true;
        }
        ComChooseForm1() = form;
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    } else if (!ComChooseForm1()->FillCraftCategoryList(toolId)) {
        return false;
    }
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(ComChooseForm1());
    return true;
}

// Reuses an open window, rebuilding its list for the new key, so there is at most one recipe
// window to find through ComChooseForm2.
void OpenRecipeWindow(uint16_t key) {
    if (ComChooseForm2() == nullptr) {
        ComChooseForm2() = new TRud_ComChooseForm2();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ComChooseForm2());
    }
    ComChooseForm2()->OpenForItem(key);
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(ComChooseForm2());
}

// Called when the action cursor's time is up. In automatic mode it runs the next step and returns
// while the mode stays on; otherwise it takes the action cursor down.
void FinishCraftAction() {
    if (ComChooseForm2() != nullptr && ComChooseForm2()->AutoMode) {
        ComChooseForm2()->CraftStep();
        // A refused step switched automatic mode off: its action cursor ends with it.
        if (ComChooseForm2() == nullptr || ComChooseForm2()->AutoMode) return;
    }
    if (GameCursor() != nullptr) {
        GameCursor()->SetActionMode(false);
        GameCursor()->SetCursor(0);
    }
}

namespace {

// The end of the crafting cursor's timed action: the next automatic step.
class CraftCursorAction final : public CursorAction {
public:
    void Finish(Tqo_Cursor&) override { FinishCraftAction(); }
};

// The end of the working cursor's timed action: the next step while the energy lasts,
// else the end of the work, whatever the work state (a kind-4 area works without state 0).
class AdvancedSkillCursorAction final : public CursorAction {
public:
    void Finish(Tqo_Cursor&) override {
        if (HighLevelSkill() != nullptr) HighLevelSkill()->WorkCycleStep();
    }
};

}  // namespace

void RegisterSkillsCursorActions(CursorActions& actions) {
    // The action objects are static because they are registered by reference and must outlive the
    // table that holds them.
    static CraftCursorAction craft;
    static AdvancedSkillCursorAction advanced;
    // The number must match the 48 that CraftStep passes to LoadActionCursor.
    actions.Register(48, craft);
    actions.Register(63, advanced);
}

void InstallSkillCursorActions() {
    if (GameCursor() == nullptr) return;
    // The cursor this action runs on may have its own table (tests): its ends are there too.
    RegisterSkillsCursorActions(*GameCursor()->Actions);
}

}  // namespace qc
