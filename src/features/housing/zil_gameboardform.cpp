/*
 * Shows a window with a list of games and starts the one whose name is pressed. ShowGameBoard
 * makes the form when none exists and has it fill the list. RowAt serves both the hover colour in
 * Draw and the choice in MouseDown, and BoardGameKind turns the row into the number passed to
 * StartSmallGame, after which the window closes.
 */
#include "features/housing/zil_gameboardform.h"

#include <algorithm>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/housing/house_list_thumb.h"
#include "features/housing/zil_homehandle.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"

namespace qc {

struct FeaturesHousingGameBoardInstances {
    Tzil_Game_BoardForm* GameBoardForm = nullptr;
};

Tzil_Game_BoardForm*& GameBoardForm() { return Instance<FeaturesHousingGameBoardInstances>().GameBoardForm; }

namespace {

// The order of this table matters: a game is known only by its row, so an entry inserted or moved
// would change which kind BoardGameKind gives to the names after it.
const auto kBoardGames = TextPointers(FurnitureActionMenu);

}  // namespace

// Rows count from 1 and the kinds skip 10 and 17: row 9 gives 9, row 10 gives 11, row 16 gives 18
// and row 30 gives 32. Zero means no game.
int32_t BoardGameKind(int32_t row) {
    if (row >= 1 && row <= 9) return row;
    if (row >= 10 && row <= 15) return row + 1;
    if (row >= 16 && row <= 30) return row + 2;
    return 0;
}

Tzil_Game_BoardForm::Tzil_Game_BoardForm() {
    SetBounds(100, 50, 300, 400);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("ash004");
    NewPictureButton(this, 220, 350, 48, 20, LocalePicture("flw003s", "flw003"), [] { CloseGameBoard(); });
    AddScrollControls();
    Visible = true;
}

void Tzil_Game_BoardForm::ShowGames() {
    // The list is the game table, once: showing the board again does not list it twice.
    Names.assign(std::begin(kBoardGames), std::end(kBoardGames));
    ShowNames();
}

// Returns a list position counted from 1, with scrolling included: with First at 4, the third
// drawn line, 128 to 144 below the window's top, gives 7. Zero means no name was hit. The right
// edge depends on the name's length, at 12 pixels a unit from the window's left.
int32_t Tzil_Game_BoardForm::RowAt(int32_t x, int32_t y) const {
    const int32_t lx = x - Left, ly = y - Top;
    int32_t chosen = 0;
    for (int32_t k = 0; k < DrawnRows; ++k) {
        const int32_t i = First + k;
        if (i < 0 || static_cast<size_t>(i) >= Names.size()) break;
        const int32_t right = 12 * static_cast<int32_t>(Names[static_cast<size_t>(i)].size());
        if (lx >= 30 && lx <= right && ly >= 88 + 20 * k && ly <= 104 + 20 * k) chosen = i + 1;
    }
    return chosen;
}

void Tzil_Game_BoardForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t track = MenuPictureIndex("scr004");
    DrawMenuPictureRect(track, Left + 239, Top + 85, platform::Rect{0, 0, 10, 40}, true);
    DrawMenuPictureRect(track, Left + 239, Top + 125, platform::Rect{0, 100, 10, 296}, true);
}

void Tzil_Game_BoardForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(0, Left + 50, Top + 30, 0, 0x001F, 0, 312, 16, "请 点 选 想 要 玩 的 游 戏", true);
    const int32_t hovered = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t k = 0; k < DrawnRows; ++k) {
        const int32_t i = First + k;
        if (i < 0 || static_cast<size_t>(i) >= Names.size()) break;
        const uint16_t colour = hovered == i + 1 ? 0xF800 : 0x001F;
        DrawSizedText(0, Left + 30, Top + 88 + 20 * k, 0, colour, 0, 240, 16, Names[static_cast<size_t>(i)], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_Game_BoardForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    const int32_t kind = BoardGameKind(row);
    // Covers a press beside the names as well as a row past 30; the board stays open for another
    // try.
    if (kind == 0) return;
    if (SceneCtrl() != nullptr) SceneCtrl()->StartSmallGame(kind);
    else Context().Scene().StartSmallGame(kind, {});
    CloseGameBoard();
}

void ShowGameBoard() {
    Tzil_Game_BoardForm* form = GameBoardForm();
    if (form == nullptr) {
        form = new Tzil_Game_BoardForm();
        GameBoardForm() = form;
        form->BindGlobal(GameBoardForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    form->ShowGames();
    if (HomeHandle() != nullptr) HomeHandle()->GameBoardOpen = true;
}

void CloseGameBoard() {
    if (GameBoardForm() == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, GameBoardForm());
    CloseAndFreeLater(GameBoardForm());
}

}  // namespace qc
