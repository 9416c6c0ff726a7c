/*
 * Lets the player choose a fighter from a list, in one window for hiring and another for the duel.
 * FighterPicker does the shared work of paging, hit testing, drawing and modal focus, and asks its
 * subclasses for names, columns, sprites and values through entry numbers that count from 1. An
 * opening function creates the window if none is live and shows it; a click on a name sets
 * Selection, and Confirm reports the choice to the server and closes. One slot per kind holds the
 * live window, and Close gives it up.
 */
#include "features/events/fighter_pickers.h"

#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "engine/texts/game_records.h"
#include "engine/texts/game_texts.h"
#include "features/events/event_values.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {
namespace {

struct EventsFighterPickerInstances {
    Tuvo_FamousSelNpc* Hire = nullptr;
    TEminentFight_SelectNpc* Duel = nullptr;
};

constexpr std::array<FighterHireEntry, 20> kFighterHire = {{
    {"王重阳", "先天一阳指", "4000~5000", "2000~3000", 30000, 200, 10023, 2316},
    {"洪七公", "降龙十八掌", "4000~5000", "2000~3000", 30000, 200, 10179, 2606},
    {"黄药师", "落英神剑掌", "4000~5000", "2000~3000", 30000, 200, 10416, 2106},
    {"欧阳锋", "蛤蟆吞天式", "4000~5000", "2000~3000", 30000, 200, 10558, 2812},
    {"一灯大师", "一阳指", "4000~5000", "2000~3000", 30000, 200, 10102, 2708},
    {"杨过", "黯然销魂掌", "2500~3500", "3000~4000", 25000, 150, 10534, 3867},
    {"段誉", "六脉神剑", "2500~3500", "3000~4000", 25000, 150, 10562, 2709},
    {"风清扬", "独孤九剑", "4000~5000", "2000~3000", 30000, 200, 10166, 3869},
    {"东方不败", "葵花翻云手", "4000~5000", "2000~3000", 30000, 200, 10140, 3967},
    {"黄蓉", "打狗棒法", "1500~2500", "3500~4500", 20000, 120, 10086, 3865},
    {"小龙女", "银索金铃索法", "1500~2500", "3500~4500", 20000, 120, 10216, 2508},
    {"李莫愁", "赤炼神掌", "1500~2500", "3500~4500", 20000, 120, 10217, 3831},
    {"天山童姥", "天山六阳掌", "4000~5000", "2000~3000", 30000, 200, 10070, 3607},
    {"周伯通", "空明拳", "4000~5000", "2000~3000", 30000, 200, 10532, 3800},
    {"无崖子", "天山折梅手", "4000~5000", "2000~3000", 30000, 200, 10221, 3606},
    {"慕容复", "慕容剑法", "2500~3500", "3000~4000", 25000, 150, 10554, 2901},
    {"血刀老祖", "血刀刀法", "4000~5000", "2000~3000", 30000, 200, 10235, 3202},
    {"张三丰", "太极拳", "4000~5000", "2000~3000", 30000, 200, 10049, 1107},
    {"小虾米", "野球拳", "5500~6500", "2000~3000", 35000, 250, 10178, 3913},
    {"胡青牛", "胡青牛医术", "0", "1500~2500", 25000, 150, 10134, 2205},
}};

// The duel's characters are the constant duel table kept with the game's texts.
std::array<DuelCharacterEntry, 23> BuildDuelCharacters() {
    std::array<DuelCharacterEntry, 23> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const EminentFightRecord& r = Eminent_Fight[i];
        // The braces fill the entry by position, so a field added to or moved in
        // DuelCharacterEntry needs the same change here.
        out[i] = {r.name, r.figureId, r.art, static_cast<uint16_t>(r.artId), 0, r.group, r.grade,
                  r.amount1, r.amount2, r.fightClass};
    }
    return out;
}
const std::array<DuelCharacterEntry, 23> kDuelCharacters = BuildDuelCharacters();

const auto& kCharacterTypes = FighterStyleNames;

// Colours are 16-bit words with 5 bits of red, 6 of green and 5 of blue: 0xF800 is full red and
// 0x07E0 full green.
constexpr uint16_t kRed = 0xF800, kYellow = 0xFFE0, kWhite = 0xFFFF, kGreen = 0x07E0, kGold = 0xFD55;
// Screen positions, not offsets from Left and Top. Paint and InArrow share them, so the pictures
// and their click areas stay together.
constexpr int32_t kArrowX = 640, kPreviousY = 140, kNextY = 380, kArrowSize = 25;

void PickerText(int32_t x, int32_t y, int32_t step, int32_t wrap, uint16_t colour, const ByteString& text,
                bool large = false) {
    // Text is skipped when the renderer or the surface is absent, so callers need no test of their
    // own.
    if (!ChineseRenderer() || UiSurface() == nullptr) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, 0, colour, 0, wrap, step, text, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, 0, colour, 0, wrap, step, text, *UiSurface(), true);
}

// Entry 1 is index 0. The number must lie in 1..20: 0 would wrap to a huge index, and nothing here
// checks it, so callers test the selection or take the entry from EntryInRow first.
const FighterHireEntry& HireEntry(int32_t e) { return kFighterHire[static_cast<size_t>(e - 1)]; }
const DuelCharacterEntry& DuelEntry(int32_t e) { return kDuelCharacters[static_cast<size_t>(e - 1)]; }

bool InArrow(int32_t x, int32_t y, int32_t top) {
    return x >= kArrowX && x < kArrowX + kArrowSize && y >= top && y < top + kArrowSize;
}

}  // namespace

const std::array<FighterHireEntry, 20>& FighterHireTable() { return kFighterHire; }
const std::array<DuelCharacterEntry, 23>& DuelCharacterTable() { return kDuelCharacters; }
std::string_view CharacterTypeName(uint8_t type) {
    // Types 1 to 6 map to indexes 0 to 5; any other type gives an empty name, which leaves the
    // column blank.
    return type >= 1 && type <= 6 ? kCharacterTypes[static_cast<size_t>(type - 1)] : std::string_view{};
}

// Returns the slot itself by reference, so that the opening function can fill it and Close can
// hand it on for release.
Tuvo_FamousSelNpc*& FamousFighterPicker() { return Instance<EventsFighterPickerInstances>().Hire; }
TEminentFight_SelectNpc*& DuelCharacterPicker() { return Instance<EventsFighterPickerInstances>().Duel; }

// ---- the shared window ------------------------------------------------------------------

FighterPicker::FighterPicker() {
    SetBounds(100, 60, 599, 422);
    Visible = false;
    background_ = MenuPictureIndex("merc02");
    previousArrow_ = MenuPictureIndex("map013");
    nextArrow_ = MenuPictureIndex("map014");
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(165, 350, 56, 30);
    OkButton->Picture = MenuPictureIndex("saf001");
    // The lambda runs on a click, long after construction, so the call reaches the subclass's
    // Confirm. Calling it directly from this constructor would not.
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(365, 350, 56, 30);
    CancelButton->Picture = MenuPictureIndex("saf002");
    CancelButton->OnClick = [this] { Close(); };
    AnimationTick = TickNow();
}

int32_t FighterPicker::EntryInRow(int32_t row) const {
    // Row 0 is what RowAt gives for a miss; it and rows past 9 yield entry 0, meaning no entry.
    if (row < 1 || row > 9) return 0;
    // On a single page EntryCount is the number of rows used, and the entries run on from
    // FirstEntry.
    if (SinglePage()) return row <= EntryCount() ? FirstEntry() + row - 1 : 0;
    // Nine entries to a page: with 20 entries, page 3 row 2 is 9 * 2 + 2 = 20, and row 3 would be
    // 21, past the end, so it gives 0.
    const int32_t e = 9 * (Page - 1) + row;
    return e <= EntryCount() ? e : 0;
}

int32_t FighterPicker::RowAt(int32_t x, int32_t y) const {
    for (int32_t r = 1; r <= 9; ++r) {
        const int32_t e = EntryInRow(r);
        if (e == 0) break;
        // The click width follows the name at 16 pixels per byte, the same figure Draw uses as the
        // wrap width. A name of 6 bytes is 96 pixels wide.
        const int32_t right = Left + 80 + 16 * static_cast<int32_t>(NameOf(e).size());
        // Rows are 25 pixels apart but only 16 high, so the 9 pixels between two names hit
        // neither. With Top at 60, row 1 covers y 165 to 180.
        if (x >= Left + 80 && x < right && y >= Top + 80 + 25 * r && y < Top + 96 + 25 * r) return r;
    }
    return 0;
}

void FighterPicker::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    DrawMenuPictureRect(previousArrow_, kArrowX, kPreviousY, platform::Rect{0, 0, kArrowSize, kArrowSize}, true);
    DrawMenuPictureRect(nextArrow_, kArrowX, kNextY, platform::Rect{0, 0, kArrowSize, kArrowSize}, true);
    PickerText(586, 155, 12, 40, kWhite, std::to_string(Page) + (SinglePage() ? "/1" : "/3"));
}

void FighterPicker::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawTitle();
    const int32_t selected = Selection;
    // Selection may lie outside this window's list. The range test keeps such a value from
    // reaching the table lookups in NameOf, MoveOf, SpriteOf and DrawValues.
    const bool hasSelection = selected >= FirstEntry() && selected < FirstEntry() + EntryCount();
    if (hasSelection) {
        const ByteString name(NameOf(selected));
        PickerText(390, 170, 20, 12 * static_cast<int32_t>(name.size()), kGreen, name, true);
        PickerText(460, 340, 20, 200, kGold, ByteString(MoveOf(selected)), true);
        PickerText(400, 320, 20, 96, kGold, "比武特技");
    }
    const int32_t hot = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t r = 1; r <= 9; ++r) {
        const int32_t e = EntryInRow(r);
        // Used rows have no gaps, so the first empty one ends the list.
        if (e == 0) break;
        const ByteString name(NameOf(e));
        const int32_t y = Top + 80 + 25 * r;
        PickerText(Left + 80, y, 12, 16 * static_cast<int32_t>(name.size()), r == hot || e == selected ? kRed : kYellow,
                   name);
        PickerText(Left + 190, y, 12, 100, kWhite, SecondColumn(e));
    }
    if (hasSelection) {
        if (TickNow() - AnimationTick > 150) {
            // Frames run from 0 to 6 and start over. At most one step is taken per draw, so a long
            // pause between draws skips no frames.
            AnimationFrame = AnimationFrame >= 6 ? 0 : AnimationFrame + 1;
            AnimationTick = TickNow();
        }
        if (MainRole() != nullptr && UiSurface() != nullptr)
            MainRole()->DrawNpcPreview(525, 300, this, SpriteOf(selected), 1, 4, AnimationFrame, *UiSurface(), TRect{}, 0);
        DrawValues(selected);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    // The base form draws last, so that what it puts on screen is not covered by the background
    // picture.
    Tqo_Form::Draw(handler);
}

void FighterPicker::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (!TakesClicks()) return;
    if (SinglePage()) {
        // A single-page list ignores the arrows and keeps Page at 1, in step with the "/1" that
        // Paint shows.
        Page = 1;
    } else if (InArrow(x, y, kNextY)) {
        // Paging wraps both ways, 3 to 1 and 1 to 3. The count of three is written out here and in
        // Paint: 20 entries fill pages of 9, 9 and 2, and a list of more than 27 needs both places
        // changed.
        Page = Page >= 3 ? 1 : Page + 1;
    } else if (InArrow(x, y, kPreviousY)) {
        Page = Page <= 1 ? 3 : Page - 1;
    }
    // Looked up after any page change, so the row is read against the page now shown. A click
    // beside the names gives row 0 and keeps the old selection.
    if (const int32_t r = RowAt(x, y)) Selection = static_cast<uint8_t>(EntryInRow(r));
}

void FighterPicker::ShowPicker() {
    // The window becomes visible even without a menu handler; only the focus and the modal state
    // are then left out.
    SetVisible(true);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void FighterPicker::ReleaseModal() {
    // The modal state is given back only if this window holds it, so closing the picker does not
    // release another window's hold. This comes before RemoveForm, while the form is still
    // registered.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(this);
}

// ---- the hire -----------------------------------------------------------------------------

std::string_view Tuvo_FamousSelNpc::NameOf(int32_t e) const { return HireEntry(e).name; }
ByteString Tuvo_FamousSelNpc::SecondColumn(int32_t e) const { return std::to_string(HireEntry(e).price); }
uint16_t Tuvo_FamousSelNpc::SpriteOf(int32_t e) const { return HireEntry(e).sprite; }
std::string_view Tuvo_FamousSelNpc::MoveOf(int32_t e) const { return HireEntry(e).move; }

void Tuvo_FamousSelNpc::DrawTitle() {
    PickerText(Left + 240, Top + 50, 20, 132, kYellow, "名 门 之 战", true);
    PickerText(Left + 170, Top + 92, 12, 176, kGold, "所需战利金:");
    PickerText(540, 420, 12, 100, kGreen, "累计战利金:" + std::to_string(EventRole().SectBattleMoney));
}

void Tuvo_FamousSelNpc::DrawValues(int32_t e) {
    PickerText(460, 370, 20, 200, kWhite, "HP:" + std::to_string(HireEntry(e).hp));
}

void Tuvo_FamousSelNpc::Confirm() {
    // Has to come before HireEntry, which does not check its index. With nothing chosen the click
    // does nothing and the window stays open.
    if (Selection < 1 || Selection > 20) return;
    // A price equal to the money held is accepted. When the money is short a note is logged and
    // the window stays open for another choice. Nothing is deducted here.
    if (EventRole().SectBattleMoney < HireEntry(Selection).price) {
        Context().MessageLog().AddNote("战利金金额不足", 0);
        return;
    }
    // The word sent is 57999 plus the entry number, so entry 1 goes out as 58000 and entry 20 as
    // 58019. The order of kFighterHire is therefore part of the message: moving a row changes
    // which number it sends.
    if (MsgSender() != nullptr) OutMessage(49, 28).Byte(2).Word(static_cast<uint16_t>(57999 + Selection)).Queue(*MsgSender());
    Close();
}

void Tuvo_FamousSelNpc::Close() {
    ReleaseModal();
    // The window is passed on for later release instead of being deleted here, because Close also
    // runs inside the click handler of its own button. The slot test keeps a window that is no
    // longer the registered one from releasing its successor.
    if (FamousFighterPicker() == this) CloseAndFreeLater(FamousFighterPicker());
}

// ---- the duel -----------------------------------------------------------------------------

std::string_view TEminentFight_SelectNpc::NameOf(int32_t e) const { return DuelEntry(e).name; }
ByteString TEminentFight_SelectNpc::SecondColumn(int32_t e) const { return ByteString(CharacterTypeName(DuelEntry(e).type)); }
uint16_t TEminentFight_SelectNpc::SpriteOf(int32_t e) const { return DuelEntry(e).sprite; }
std::string_view TEminentFight_SelectNpc::MoveOf(int32_t e) const { return DuelEntry(e).move; }

void TEminentFight_SelectNpc::DrawTitle() {
    if (Mode == 1)
        PickerText(Left + 120, Top + 35, 20, 384, kYellow, "比武招亲 - 郭靖,完颜康 vs 穆念慈", true);
    else
        PickerText(Left + 180, Top + 50, 20, 240, kYellow, "江南七怪 VS 黑风双煞", true);
    PickerText(Left + 420, Top + 60, 20, 240, kGreen, "(请选择欲扮演的角色)");
    PickerText(Left + 182, Top + 90, 12, 128, kGold, "人物类型");
}

void TEminentFight_SelectNpc::DrawValues(int32_t e) {
    const DuelCharacterEntry& c = DuelEntry(e);
    PickerText(460, 370, 20, 200, kWhite, "HP:" + std::to_string(c.hp));
    PickerText(530, 370, 20, 200, kGreen, "攻距:" + std::to_string(c.range) + "速度:" + std::to_string(c.speed));
}

void TEminentFight_SelectNpc::ShowModal(uint8_t side, uint8_t mode) {
    Side = side;
    // Side and mode are stored before the window shows, since DrawTitle picks its heading by Mode
    // and Confirm builds its message from both.
    Mode = mode;
    ShowPicker();
}

void TEminentFight_SelectNpc::Confirm() {
    if (Mode == 0) {
        // Mode 0 sends the entry number as it stands, then the side, then 1.
        if (MsgSender() != nullptr) OutMessage(155, 26).Byte(Selection).Byte(Side).Byte(1).Queue(*MsgSender());
        if (Side == 1) Context().MessageLog().AddNote("加入了《江南七怪》", 0);
        if (Side == 2) Context().MessageLog().AddNote("加入了《黑风双煞》", 0);
    } else if (Mode == 1) {
        // Mode 1 adds 19 to the entry number, so 22 goes out as 41 and 23 as 42, followed by the
        // fixed bytes 1 and 2; Side is not used. The notes below still test the number before the
        // shift.
        if (MsgSender() != nullptr)
            OutMessage(155, 26).Byte(static_cast<uint8_t>(Selection + 19)).Byte(1).Byte(2).Queue(*MsgSender());
        if (Selection == 22) Context().MessageLog().AddNote("您扮演 郭靖", 0);
        if (Selection == 23) Context().MessageLog().AddNote("您扮演 完颜康", 0);
    }
    // Reached in every mode; one other than 0 or 1 sends nothing and just closes.
    Close();
}

void TEminentFight_SelectNpc::Close() {
    ReleaseModal();
    if (DuelCharacterPicker() == this) CloseAndFreeLater(DuelCharacterPicker());
}

// ---- the openings ---------------------------------------------------------------------------

void OpenFamousFighterPicker() {
    if (FamousFighterPicker() == nullptr) {
        // Adopt fills the slot, which the next lines already read through. The form joins the menu
        // handler before ShowModal, and a window that is still live is shown again instead of
        // being built twice.
        Context().Adopt(FamousFighterPicker(), new Tuvo_FamousSelNpc());
        FamousFighterPicker()->BindGlobal(FamousFighterPicker());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(FamousFighterPicker());
    }
    FamousFighterPicker()->ShowModal();
}

void OpenDuelCharacterPicker(uint8_t side, uint8_t mode, uint8_t selection) {
    if (DuelCharacterPicker() == nullptr) {
        Context().Adopt(DuelCharacterPicker(), new TEminentFight_SelectNpc());
        DuelCharacterPicker()->BindGlobal(DuelCharacterPicker());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(DuelCharacterPicker());
    }
    // 0 means no preset: a new window keeps its initial selection and a live one the player's last
    // choice.
    if (selection != 0) DuelCharacterPicker()->Selection = selection;
    DuelCharacterPicker()->ShowModal(side, mode);
}

}  // namespace qc
