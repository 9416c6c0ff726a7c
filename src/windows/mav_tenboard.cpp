/*
 * Shows a modal board with one ranking's name and ten entries. ShowTopTenBoard is the way in: it
 * builds the window, stores it in the single global slot, registers it with the menu handler,
 * copies the entries and then opens it. Painting copies the stored entries into the labels again,
 * so the arrays stay the source of what is shown. CloseBoard undoes the set-up and frees the slot
 * for the next board.
 */
#include "windows/mav_tenboard.h"

#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "ui/menu_handler.h"
#include "ui/qo_label.h"
#include "windows/qo_closebutton.h"

namespace qc {

namespace {

struct WindowsTenBoardInstance {
    TMav_TenBoard* Window = nullptr;
};

const auto kTenBoardSects = TextPointers(SectNamesSpaced);
const auto kTenBoardRankings = TextPointers(RankingNames);
constexpr int32_t kLabelLeft[2] = {77, 297};
constexpr int32_t kLabelTop[5] = {132, 160, 188, 216, 244};

}  // namespace

TMav_TenBoard*& Mav_TenBoard() { return Instance<WindowsTenBoardInstance>().Window; }

const char* TenBoardSectName(int32_t index) { return kTenBoardSects[index]; }

// Kinds map to tables by offset: 21 gives sect 0 and 36 gives sect 15. Kind 38 lies between two
// handled kinds and throws like one out of range.
ByteString TenBoardName(int32_t kind) {
    if (kind >= 1 && kind <= 20) return kTenBoardRankings[kind - 1];
    if (kind >= 21 && kind <= 36) return kTenBoardSects[kind - 21];
    if (kind == 37) return kTenBoardNoSect;
    if (kind == 39) return "十大金头脑";
    if (kind == 40) return "十大名官";
    throw RangeError("top-ten board kind " + std::to_string(kind));
}

TMav_TenBoard::TMav_TenBoard(int32_t kind) {
    SetBounds(220, 85, 735, 407);
    Picture = MenuPictureIndex("ten001");
    for (std::size_t i = 0; i < NameLabels.size(); ++i) {
        auto* label = new TMav_Label(this);
        // The labels fill column by column, five to each: i = 7 gives column 1, row 2, so left 297
        // and top 188.
        label->SetBounds(kLabelLeft[i / 5], kLabelTop[i % 5], 144, 20);
        label->Transparent = true;
        label->SetFontColor(0xFFFF);
        label->SetBackColor(0);
        label->SetFontSize(0);
        label->ShowHint = true;
        NameLabels[i] = label;
    }
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(446, 29, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { CloseBoard(); };
    BoardName = TenBoardName(kind);
    BindGlobal(Mav_TenBoard());
}

void TMav_TenBoard::Open() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TMav_TenBoard::CloseBoard() {
    // Clearing comes before the handler check, so the slot is released even without a handler.
    if (Mav_TenBoard() == this) Mav_TenBoard() = nullptr;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->RemoveForm(this);
    // The close button's own click leads here, so the board is handed over for later freeing, not
    // deleted under the running handler.
    MenuHandler()->FreeLater(this);
}

void TMav_TenBoard::ShowEntries() {
    for (std::size_t i = 0; i < NameLabels.size(); ++i) {
        NameLabels[i]->SetCaption(EntryNames[i]);
        NameLabels[i]->SetHint(EntryScores[i] != 0 ? ByteString(std::to_string(EntryScores[i])) : ByteString());
    }
}

void TMav_TenBoard::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // Centres the name in a 167-pixel field, counting 8 pixels a byte: 10 bytes leave 87, so the
    // text starts 43 pixels in.
    const int32_t x = Left + 170 + (167 - 8 * static_cast<int32_t>(BoardName.size())) / 2;
    DrawSizedText(0, x, Top + 90, 0, 0xFFFF, 0, 145, 20, BoardName, true);
    ShowEntries();
}

void TMav_TenBoard::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void ShowTopTenBoard(int32_t kind, const TenBoardEntries& entries) {
    if (Mav_TenBoard() != nullptr) return;
    // A kind without a ranking stops here, before any window exists.
    (void)TenBoardName(kind);
    auto* w = new TMav_TenBoard(kind);
    Mav_TenBoard() = w;
    w->Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    w->EntryNames = entries.Names;
    w->EntryScores = entries.Scores;
    w->ShowEntries();
    w->Open();
}

}  // namespace qc
