/*
 * Runs the alchemy stove, from the instructions window through the choice of product to the
 * combine requests sent to the server. ShowTreasureList fills the shared list form; a chosen line
 * goes to ChooseTreasure, which checks level, money and materials, then through the count prompt
 * to ConfirmCount and StartCombine. The window keeps the product and its maximum,
 * LifeRecords().Stove the timing, and the high-level skill object the pieces left and the servant.
 * Callbacks look the window up again through GoldStoveForm(), because it may be gone when they
 * run. Other modules drive the stove by the operation names registered in InstallGoldStoveWindows.
 */
#include "features/skills/zil_goldstoveform.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/debug_account.h"
#include "engine/texts/game_texts.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_compos.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_module.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/item_id_families.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc {

// The instructions and the stove have separate pointers because both exist for a moment when one
// opens the other.
struct FeaturesSkillsGoldStoveInstances {
    Tzil_ExplainForm* Explain = nullptr;
    Tzil_GoldStoveForm* Stove = nullptr;
};

Tzil_ExplainForm*& ExplainForm() { return Instance<FeaturesSkillsGoldStoveInstances>().Explain; }
Tzil_GoldStoveForm*& GoldStoveForm() { return Instance<FeaturesSkillsGoldStoveInstances>().Stove; }

namespace {

void StoveNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Kinds 1 and 2 have products; with kind 0 the instructions window refuses to open the stove.
uint8_t StoveMode() { return LifeRecords().Role.StoveKind; }
// The rules read the level's low byte.
int32_t StoveLevel() { return OwnPoints().AlchemyLevel & 0xFF; }

void StoveCursorOff() {
    if (GameCursor() == nullptr) return;
    GameCursor()->SetCursor(0);
    GameCursor()->SetActionMode(false);
}

void StoveShowModal(Tqo_Form* w) {
    w->Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(w, true);
    MenuHandler()->SetFocus(w);
    MenuHandler()->SetModal(true, w);
}

void StoveRelease(Tqo_Form* w) {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, w);
}

// Left and top belong to the area, right and bottom do not, so areas that touch never both match.
bool StoveMouseIn(const Tqo_MenuHandler& h, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return h.MouseX >= left && h.MouseX < right && h.MouseY >= top && h.MouseY < bottom;
}

// Record numbers start at 1. A product whose number falls outside the table gives null, which the
// callers must test before reading materials.
const RecipeRecord* StoveRecipe(uint16_t product) {
    const TRud_ComPos& table = EnsureRecipeTable();
    const int32_t number = table.RecordOfProduct(product);
    if (number < 1 || number > TRud_ComPos::kMaxRecords) return nullptr;
    return table.Record(number);
}

bool WearsStoveCharm(const Tqo_Role& role) {
    // Looks at places 1 to 9 only; index 0 of the array is not read.
    for (int32_t place = 1; place <= 9; ++place)
        if (role.EquipSlots[static_cast<std::size_t>(place)].ItemId == 23062) return true;
    return false;
}

// One combine step of the product's recipe, with the combining cursor in action mode.
void SendStoveStep(uint16_t product) {
    // The server gets the recipe's record number and not the product id. The cursor below is more
    // than decoration: InterruptGoldStove recognises a running combine by its number.
    if (MsgSender() != nullptr) SendGoldStoveCombine(*MsgSender(), EnsureRecipeTable().RecordOfProduct(product));
    if (GameCursor() == nullptr) return;
    GameCursor()->LoadScreenCursor(Tzil_GoldStoveForm::kCombineCursor, "cursor\\Cur64_02.ani");
    GameCursor()->SetCursor(Tzil_GoldStoveForm::kCombineCursor);
    GameCursor()->SetActionMode(true);
}

const auto kExplainLines = TextPointers(AlchemyHelpLines);

}  // namespace

// ---- the instructions ---------------------------------------------------------------------

Tzil_ExplainForm::Tzil_ExplainForm() {
    SetBounds(240, 30, 317, 449);
    SetBorderWidth(8);
    picture_ = MenuPictureIndex("lote04");
    auto* button = new Tqo_Button(this);
    button->SetBounds(126, 392, 48, 20);
    button->Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "flw002s" : "flw002");
    button->Visible = true;
    button->OnClick = [this] { OpenStove(); };
    Visible = true;
}

void Tzil_ExplainForm::Paint() {
    DrawMenuPicture(picture_, Left, Top, true);
    DrawSizedText(2, Left + 69, Top + 25, 0, 31, 0, 300, 25, "炼金炉使用说明", true);
    // The three paragraphs start at y 80, 175 and 270.
    for (int32_t k = 0; k < 3; ++k) DrawSizedText(0, Left + 34, Top + 80 + 95 * k, 0, 31, 0, 240, 25, kExplainLines[k], true);
}

void Tzil_ExplainForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tzil_ExplainForm::Open() { StoveShowModal(this); }

// The instructions close in both cases, whether the stove opened or the note was shown.
void Tzil_ExplainForm::OpenStove() {
    if (StoveMode() != 0) EnsureGoldStove();
    else StoveNote("无炼金术技能 无法使用此工具");
    Close();
}

void Tzil_ExplainForm::Close() {
    StoveRelease(this);
    if (ExplainForm() == this) CloseAndFreeLater(ExplainForm());
}

// ---- the stove ----------------------------------------------------------------------------

uint16_t Tzil_GoldStoveForm::ProductOfLine(uint8_t mode, int32_t line) {
    if (line < 1 || line > 6) return 0;
    if (mode == 1) return static_cast<uint16_t>(61537 + line);
    if (mode == 2) return static_cast<uint16_t>(61531 + line);
    return 0;
}

int32_t Tzil_GoldStoveForm::LevelOfLine(int32_t line) {
    static constexpr int32_t kLevels[6] = {1, 6, 26, 51, 76, 100};
    return line >= 1 && line <= 6 ? kLevels[line - 1] : 256;
}

int32_t Tzil_GoldStoveForm::ServantMoney(int32_t line, uint8_t mode) {
    static constexpr int32_t kMoney[4][2] = {{220, 340}, {220, 370}, {320, 420}, {320, 470}};
    if (line < 1 || line > 4 || mode < 1 || mode > 2) return -1;
    return kMoney[line - 1][mode - 1];
}

Tzil_GoldStoveForm::Tzil_GoldStoveForm() {
    SetBounds(280, 120, 236, 312);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("lote02");
    MakeButton = new Tqo_Button(this);
    MakeButton->SetBounds(82, 292, 90, 40);
    MakeButton->Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "gstove4s" : "gstove4");
    MakeButton->Visible = true;
    MakeButton->OnClick = [this] { ShowTreasureList(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(232, 0, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    // The stove notes whether the recipe table was missing, so that its destructor frees only a
    // table it had loaded itself and leaves one that was already there.
    if (ComPos() == nullptr) {
        EnsureRecipeTable();
        ownsRecipeTable_ = true;
    }
    ModeTitle = StoveMode() == 1 ? "<<炼工具>> " : (StoveMode() == 2 ? "<<炼丹>> " : "");
    LifeRecords().Stove.Open = true;
    // A start time of 0 means that no step is being timed: Paint draws no progress and
    // CheckStepTimeout returns at once. The result flag starts at 1 so that the first timeout may
    // send its request.
    LifeRecords().Stove.StartTime = 0;
    LifeRecords().Stove.ResultFlag = 1;
    Visible = true;
}

// The table the stove loaded goes with it, as the crafting windows free theirs.
Tzil_GoldStoveForm::~Tzil_GoldStoveForm() {
    if (ownsRecipeTable_) FreeRecipeTable();
}

void Tzil_GoldStoveForm::Open() { StoveShowModal(this); }

// Stops the timing before the window goes. The pieces left in the skill object are not touched
// here; InterruptGoldStove clears those.
void Tzil_GoldStoveForm::Close() {
    LifeRecords().Stove.Open = false;
    LifeRecords().Stove.StartTime = 0;
    StoveRelease(this);
    if (GoldStoveForm() == this) CloseAndFreeLater(GoldStoveForm());
}

void Tzil_GoldStoveForm::ShowTreasureList() {
    // The list form is shared with other windows, so its bounds, picture, title, colours and both
    // callbacks are all set again here.
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    f->SetBounds(280, 120, 238, 210);
    f->BackPicture = "add005";
    f->Title = "炼金术" + ModeTitle;
    f->TitleColor = 2113;
    f->TitleY = 14;
    f->LineColor = 31;
    for (const std::string_view line : VirtualTreasureLevels) f->AddListLine(ByteString(line));
    // The chosen line counts from 1, while the hover index below counts from 0; ShowMaterials adds
    // 1 before it looks up the product.
    f->OnChoose = [](int32_t line) {
        if (GoldStoveForm() != nullptr) GoldStoveForm()->ChooseTreasure(line);
    };
    f->OnHover = [](int32_t index) {
        if (GoldStoveForm() != nullptr) GoldStoveForm()->ShowMaterials(index);
    };
    f->ShowListPopup(1);
    f->SetLineSpacing(28);
    f->SetListTop(40);
}

// Draws directly when the list reports a hover. The panel appears even without a recipe; only the
// material texts are left out.
void Tzil_GoldStoveForm::ShowMaterials(int32_t index) {
    static constexpr int32_t kMarkY[6] = {38, 69, 100, 130, 161, 192};
    if (index < 0 || index > 5) return;
    const int32_t y = kMarkY[index];
    DrawMenuPicture(MenuPictureIndex("add004"), Left + 175, Top + y, true);
    const RecipeRecord* recipe = StoveRecipe(ProductOfLine(StoveMode(), index + 1));
    if (recipe == nullptr) return;
    for (int32_t k = 1; k <= 5; ++k) {
        const RecipeMaterial& m = recipe->Materials[static_cast<std::size_t>(k - 1)];
        // The first count of 0 ends the recipe's materials; later places are not read.
        if (m.Count == 0) break;
        const ByteString text = SkillItemName(m.ItemId) + "x" + std::to_string(m.Count);
        // The width allows 10 pixels for each byte, so a text of 12 bytes gets 120. The first
        // material of the first line is drawn at 38 + 10 + 20 = 68 below the window's top.
        DrawSizedText(0, Left + 185, Top + y + 10 + 20 * k, 0, 31, 0, static_cast<int32_t>(text.size()) * 10, 16,
                      text, true);
    }
}

// The checks run from cheap to detailed: level, servant limits, mode, recipe, then materials. Each
// failure ends the choice, so the prompt appears only when all have passed.
void Tzil_GoldStoveForm::ChooseTreasure(int32_t line) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    // The line is clamped to fit the byte field and stored before any check, so a refused choice
    // is recorded too.
    skill.ServantGrade = static_cast<uint8_t>(std::clamp(line, 0, 255));
    const int32_t level = StoveLevel();
    if (line < 1 || line > 6 || level < LevelOfLine(line)) return StoveNote("等级不足");
    const uint8_t mode = StoveMode();
    const Tqo_Role* role = OwnRole();
    const bool servant = skill.ServantHired != 0;
    if (servant) {
        if (line >= 5) return StoveNote("请先取消雇用仆人才能练制5级以上虚拟宝物");
        const int32_t money = ServantMoney(line, mode);
        // The sign is tested before the cast: -1 as an unsigned number would be 4294967295, more
        // than any purse could hold. A missing role counts as too little money.
        if (money >= 0 && (role == nullptr || role->Money < static_cast<uint32_t>(money)))
            return StoveNote("雇用仆人状态下 金钱不足");
    }
    if (mode != 1 && mode != 2) return;
    ProductId = ProductOfLine(mode, line);
    skill.AlchemyProduct = ProductId;
    const RecipeRecord* recipe = StoveRecipe(ProductId);
    if (recipe == nullptr || role == nullptr) return;
    // Either condition ends the material loop after its first entry and lets the run start without
    // enough material in the bag.
    const bool noLimit = (SpecialServer && level <= 20) || servant;
    const int32_t limit = static_cast<int32_t>(recipe->Materials.size());
    // One place for each material, so a recipe may not have more than five.
    int32_t possible[5] = {};
    int32_t counted = 0;
    for (int32_t k = 0; k < limit; ++k) {
        const RecipeMaterial& m = recipe->Materials[static_cast<std::size_t>(k)];
        if (m.Count == 0) break;
        // Whole pieces only: 17 held at 5 a piece give 3. The break on a zero count above also
        // keeps this from dividing by zero.
        possible[k] = role->CountItem(m.ItemId) / m.Count;
        counted = k + 1;
        if (noLimit) break;
        // Tested on the first material, before any shortage is looked at, so an item in use or the
        // worn charm starts a run of 144 without a prompt. MaxCount is set to the same number
        // because ConfirmCount compares against it.
        if (ItemIdFamilyState().itemInUse != 0 || WearsStoveCharm(*role)) {
            MaxCount = 144;
            return ConfirmCount(true, "144");
        }
        if (possible[k] == 0) return StoveNote("原料不够");
    }
    // The scarcest material sets the maximum: 7, 3 and 5 possible pieces give 3. A recipe without
    // materials gives 0.
    MaxCount = counted > 0 ? possible[0] : 0;
    for (int32_t k = 1; k < counted && possible[k] != 0; ++k) MaxCount = std::min(MaxCount, possible[k]);
    // The number is left out where it would mislead: with a servant the run does not depend on it,
    // and on the special server a count of 0 can still be allowed.
    const ByteString question = (SpecialServer && MaxCount == 0) || servant
                                    ? ByteString("你要系统自动帮你合成吗？")
                                    : "目前身上有" + std::to_string(MaxCount) + "份原料可以合成「" +
                                          SkillItemName(ProductId) + "」，你要系统自动帮你合成吗？";
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptText(question, [](bool ok, const ByteString& text) {
        if (GoldStoveForm() != nullptr) GoldStoveForm()->ConfirmCount(ok, text);
    });
}

// Takes the prompt's answer, or the fixed "144" from ChooseTreasure.
void Tzil_GoldStoveForm::ConfirmCount(bool ok, const ByteString& text) {
    // An empty text passes the digit test: with a servant the run needs no number.
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return StoveNote("请输入正确数字");
    if (!ok) return;
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    const bool servant = skill.ServantHired != 0;
    // Without a servant an empty answer is no count: nothing starts.
    if (!servant && text.empty()) return;
    // More digits than any count needs are above every maximum.
    const int32_t typed = text.empty() ? 0 : (text.size() > 9 ? INT32_MAX : std::stoi(text));
    // A servant run is always 144 pieces, whatever was typed. Otherwise at most nine digits reach
    // std::stoi, since 999999999 still fits in 32 bits and a longer text could overflow.
    skill.SynthesisLeft = servant ? 144 : typed;
    // These two cases skip the comparison with MaxCount, which for them was worked out from the
    // first material alone and may be 0.
    if ((SpecialServer && StoveLevel() <= 20) || servant) return StartCombine();
    if (skill.SynthesisLeft > MaxCount) return StoveNote("超过可合成数量数量");
    StartCombine();
}

void Tzil_GoldStoveForm::StartCombine() {
    const Tqo_Role* role = OwnRole();
    // The load must be strictly below the limit: 100 of 100 is refused. A missing role takes the
    // refusal path as well.
    if (role != nullptr && role->GetCarriedWeight() < role->GetWeightLimit()) return SendStoveStep(ProductId);
    StoveNote("负重超载,无法合成");
    // Clearing the time and the count keeps CheckStepTimeout from acting on a run that never
    // started.
    LifeRecords().Stove.StartTime = 0;
    EnsureHighLevelSkill().SynthesisLeft = 0;
    StoveCursorOff();
}

void Tzil_GoldStoveForm::CheckStepTimeout() {
    LifeStove& stove = LifeRecords().Stove;
    const Tzil_HighLevelSkill* skill = HighLevelSkill();
    // HighLevelSkill() is used here and tested for null, unlike the Ensure call in the other
    // methods. Nothing happens unless a step is being timed and pieces are left.
    if (stove.StartTime == 0 || skill == nullptr || skill->SynthesisLeft == 0) return;
    const uint32_t now = TickNow();
    const uint32_t timeout = IsDebugAccount(0) ? 1000 : kStepTimeoutMs;
    // The unsigned subtraction survives a wrap of the tick counter: a start of 4294967000 and a
    // now of 704 give 1000.
    if (now - stove.StartTime < timeout) return;
    // The request goes out once. The flag then stays 0 until other code raises it again, and until
    // that happens later timeouts only restart the clock.
    if (stove.ResultFlag != 0) {
        if (MsgSender() != nullptr) SendGoldStoveRequest30(*MsgSender());
        stove.ResultFlag = 0;
    }
    stove.StartTime = now;
}

void Tzil_GoldStoveForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // Strips of the window picture are reused to lengthen the frame: rows 10 to 60 land at 288 and
    // rows 292 to 312 at 333. The second overlaps the last five rows of the first, so it has to be
    // drawn after it.
    DrawMenuPictureRect(Picture, Left, Top + 288, platform::Rect{0, 10, 262, 60}, true);
    DrawMenuPictureRect(Picture, Left, Top + 333, platform::Rect{0, 292, 262, 312}, true);
    DrawMenuPicture(MenuPictureIndex("gstove"), Left + 11, Top + 12, true);
    const int32_t frame = MenuPictureIndex("life05");
    DrawMenuPictureRect(frame, Left + 11, Top + 260, platform::Rect{0, 0, 230, 26}, true);
    DrawMenuPictureRect(frame, Left + 240, Top + 260, platform::Rect{292, 0, 302, 26}, true);
    const uint32_t start = LifeRecords().Stove.StartTime;
    if (start != 0) {
        // The division comes first, so the bar grows in steps of 1500 ms: 30000 ms are 20 steps,
        // 20 * 110 / 100 = 22 pixels. The cap is applied in 64 bits before the value is narrowed
        // for the rectangle.
        const int64_t width = int64_t{(TickNow() - start) / 1500} * 110 / 100;
        DrawMenuPictureRect(MenuPictureIndex("life06"), Left + 22, Top + 266,
                            platform::Rect{0, 0, static_cast<int32_t>(std::min<int64_t>(width, 0x7FFF)), 26}, true);
    }
    DrawMenuPicture(MenuPictureIndex("gstove1"), Left + 11, Top + 190, true);
    // The level bar is 230 pixels at level 100, so level 50 shows 115.
    DrawMenuPictureRect(MenuPictureIndex("gstove2"), Left + 17, Top + 196,
                        platform::Rect{0, 0, StoveLevel() * 230 / 100, 26}, true);
}

void Tzil_GoldStoveForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
    // This is the area of the level bar drawn in Paint, 230 by 26 pixels.
    if (StoveMouseIn(handler, Left + 17, Top + 196, Left + 247, Top + 222)) {
        const ByteString text = ModeTitle + "Lv:" + std::to_string(StoveLevel()) +
                                " Exp:" + std::to_string(OwnPoints().AlchemyExp);
        // Centres the text around x 132, counting 8 pixels for each byte: 20 bytes start at 132 -
        // 80 = 52.
        const int32_t x = 132 - static_cast<int32_t>(text.size()) * 8 / 2;
        DrawSizedText(0, Left + x, Top + 210 + Rise, 0, 31, 0, 210, 15, text, true);
        // The text slides down 3 pixels with each drawing and stops at 27, the first step that is
        // not below 25. Leaving the bar sets it back to 0 for the next hover.
        if (Rise < 25) Rise = static_cast<uint8_t>(Rise + 3);
    } else {
        Rise = 0;
    }
}

// The pointer is set before BindGlobal and Open run. The stove record is reset by the constructor
// only, so calling this for an existing stove leaves its timing alone.
Tzil_GoldStoveForm& EnsureGoldStove() {
    if (GoldStoveForm() == nullptr) {
        auto* w = new Tzil_GoldStoveForm();
        GoldStoveForm() = w;
        w->BindGlobal(GoldStoveForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    GoldStoveForm()->Open();
    return *GoldStoveForm();
}

// The cursor is reset only when a stove existed, so another tool's cursor is left alone.
void EndGoldStove() {
    if (GoldStoveForm() == nullptr) return;
    GoldStoveForm()->Close();
    StoveCursorOff();
}

// Continues a run with a given count and product. It sends the next step directly, without the
// level, material and weight checks of a new choice.
void ResumeGoldStove(int32_t count, int32_t product) {
    Tzil_GoldStoveForm& stove = EnsureGoldStove();
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.SynthesisLeft = count;
    skill.AlchemyProduct = product;
    // SendStoveStep and the window use the 16-bit id, while the skill object keeps the full
    // number.
    stove.ProductId = static_cast<uint16_t>(product);
    SendStoveStep(stove.ProductId);
}

void InterruptGoldStove() {
    if (GoldStoveForm() == nullptr) return;
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    // The combining cursor shows that a run is active; without it no message is sent and no note
    // shown, but the time and the count are still cleared.
    if (GameCursor() != nullptr && GameCursor()->CursorNumber == Tzil_GoldStoveForm::kCombineCursor) {
        // The servant is cancelled before the interrupt is sent, and only while the flag still
        // says one is hired; the flag is cleared right after the test.
        if (skill.ServantHired != 0 && MsgSender() != nullptr) SendPorterCancel(*MsgSender());
        skill.ServantHired = 0;
        if (MsgSender() != nullptr) SendCombineInterrupt(*MsgSender());
        StoveNote("合成中断");
    }
    LifeRecords().Stove.StartTime = 0;
    skill.SynthesisLeft = 0;
}

void InstallGoldStoveWindows(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    NpcServiceWindows::Opener explain;
    explain.exists = [] { return ExplainForm() != nullptr; };
    // The opener ignores the call's operation and values: each call shows the instructions.
    explain.open = [](const NpcWindowCall&) {
        if (ExplainForm() == nullptr) {
            auto* w = new Tzil_ExplainForm();
            ExplainForm() = w;
            w->BindGlobal(ExplainForm());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
        }
        ExplainForm()->Open();
    };
    scene->NpcWindows().Register("Tzil_ExplainForm", std::move(explain));
    // "Open" creates and opens the stove; the other operations ("Hide" among them: queued
    // for hiding) leave a missing stove alone.
    NpcServiceWindows::Opener stove;
    stove.exists = [] { return GoldStoveForm() != nullptr; };
    // "Resume" needs two values, the count and then the product, and it also creates a missing
    // stove because it goes through EnsureGoldStove. "End" and "Interrupt" test for the stove
    // themselves. An unknown name does nothing.
    stove.open = [](const NpcWindowCall& call) {
        if (call.operation == "Open") EnsureGoldStove();
        else if (call.operation == "CheckStepTimeout" && GoldStoveForm() != nullptr) GoldStoveForm()->CheckStepTimeout();
        else if (call.operation == "End") EndGoldStove();
        else if (call.operation == "Interrupt") InterruptGoldStove();
        else if (call.operation == "Resume" && call.values.size() >= 2) ResumeGoldStove(call.values[0], call.values[1]);
        else if (call.operation == "Hide" && GoldStoveForm() != nullptr && MenuHandler() != nullptr)
            MenuHandler()->HideLater(GoldStoveForm());
    };
    scene->NpcWindows().Register("Tzil_GoldStoveForm", std::move(stove));
}

}  // namespace qc
