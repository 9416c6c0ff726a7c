/*
 * Runs the editing of a house's furniture layout from the grant to the result, and fills the
 * house's furniture store window. GrantHouseLayoutEditing opens the toolbox, sets the stock and
 * loads the working set. The mouse functions then note presses, releases and positions in the
 * shared HouseEditing() state, and HouseEditStep turns them into placing, deleting or carrying by
 * the toolbox's Mode. FinishEditing sends the working set and CancelEditing goes back to the map's
 * slot; the edits are committed when ApplyHouseLayoutResult gets result 1.
 */
#include "features/housing/uvo_homework.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/housing/uvo_kdraw.h"
#include "net/out_codes_156_157.h"
#include "features/housing/zil_homehandle.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "windows/qo_closebutton.h"
#include "world/qo_mapctrl.h"

namespace qc {

// One shared instance holds both window pointers and the editing state, so the toolbox, the mouse
// functions and the result handling see the same values.
struct FeaturesHousingHomeWorkInstances {
    TUVO_HomeWorkForm* HomeWorkForm = nullptr;
    TUVO_HomeStoreForm* HomeStoreForm = nullptr;
    HouseEditState Editing;
};

// Returns a reference to the pointer itself, because GrantHouseLayoutEditing assigns the new form
// through it and BindGlobal is given it.
TUVO_HomeWorkForm*& HomeWorkForm() { return Instance<FeaturesHousingHomeWorkInstances>().HomeWorkForm; }
TUVO_HomeStoreForm*& HomeStoreForm() { return Instance<FeaturesHousingHomeWorkInstances>().HomeStoreForm; }
HouseEditState& HouseEditing() { return Instance<FeaturesHousingHomeWorkInstances>().Editing; }

namespace {

constexpr int32_t kListLeft = 5, kListTop = 10;

void HomeWorkNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

bool OnHouseMap() {
    const int32_t m = SceneCtrl() != nullptr ? SceneCtrl()->CurrentMapId : Context().Scene().CurrentMapId();
    // Integer division picks whole blocks of map ids: 23000 to 23999 and 24000 to 24999.
    return m / 1000 == 23 || m / 1000 == 24;
}

void SetSceneMode(int32_t mode) {
    if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = mode;
}

// The group (index into the engine's groups) of a piece kind, -1 for none.
int32_t GroupOfKind(const TUVO_KDraw& house, int32_t kind) {
    // The sign test comes before the cast: a negative kind turned unsigned would become a huge
    // layout number.
    return kind > 0 ? house.GroupOfLayout(static_cast<uint32_t>(kind)) : -1;
}

// Each group's stock is what was granted less what the working set holds: the undo and a
// refused piece then never lose or make furniture. (An undo that left the stock as it was
// would drop the pieces it takes away from both the layout and the list.)
void RecountStock(TUVO_KDraw& house) {
    std::array<int32_t, TUVO_HomeWorkForm::kGroups> placed{};
    for (const PieceRecord& r : house.Working().Records) {
        const int32_t g = GroupOfKind(house, r.Kind);
        if (g >= 0 && g < TUVO_HomeWorkForm::kGroups) ++placed[static_cast<size_t>(g)];
    }
    // Totals stay as the grant set them, so the result depends on the pieces now placed and not on
    // earlier stock changes. With a total of 5 and 3 placed the stock is 2; the clamp keeps it at
    // 0 if more are placed than granted.
    const auto& totals = HouseEditing().Totals;
    for (size_t g = 0; g < house.Groups.size() && g < placed.size(); ++g)
        house.Groups[g].Stock = static_cast<uint16_t>(std::clamp(totals[g] - placed[g], 0, 0xFFFF));
}

// Frees the toolbox at the end of the tick and leaves the editing state.
void EndHouseEditing() {
    HouseEditState& e = HouseEditing();
    e.Active = false;
    e.Pressed = false;
    e.Released = false;
    // The modal state is released while the global still names the form, before the form is handed
    // over to be freed.
    if (HomeWorkForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(false, HomeWorkForm());
    CloseAndFreeLater(HomeWorkForm());
    // Undoes the change from mode 8 to 9 made by GrantHouseLayoutEditing.
    SetSceneMode(8);
}

// The first piece at the cell that holds no items, noting every held one met before it;
// -1 when there is none.
int32_t FirstFreePieceAt(TUVO_KDraw& house, int32_t x, int32_t y, const char* heldText) {
    const TUVO_HomeWorkForm* form = HomeWorkForm();
    for (const int32_t i : house.CollectPiecesAtCell(x, y)) {
        const PieceRecord& r = house.Working().Records.at(static_cast<size_t>(i));
        // Without a toolbox there is no list of held pieces, so the first piece at the cell counts
        // as free.
        if (form == nullptr || form->IsPieceFree(r.Kind, r.X, r.Y)) return i;
        HomeWorkNote(heldText);
    }
    return -1;
}

}  // namespace

// ---- toolbox ----------------------------------------------------------------------------

TUVO_HomeWorkForm::TUVO_HomeWorkForm() {
    SetBounds(660, 70, 140, 262);
    Picture = MenuPictureIndex("Zil001");
    NewPictureButton(this, 119, 200, 17, 20, "Scr001", [this] { ScrollUp(); });
    NewPictureButton(this, 119, 220, 17, 20, "Scr002", [this] { ScrollDown(); });
    NewPictureButton(this, 5, 200, 57, 20, LocalePicture("Zil002s", "Zil002"), [] {
        Context().Questions().AskOkCancel(0, "警告!重新布置或搬移,家俱授权使用名单需重新设定,是否确定？",
                                          [](bool ok, int32_t) {
                                              // The answer comes through a callback, perhaps after
                                              // the toolbox has closed. The form is therefore
                                              // looked up again through the global instead of
                                              // being captured.
                                              if (ok && HomeWorkForm() != nullptr) HomeWorkForm()->FinishEditing();
                                          });
    });
    NewPictureButton(this, 62, 200, 57, 20, LocalePicture("Zil003s", "Zil003"), [this] { Undo(); });
    NewPictureButton(this, 5, 220, 57, 20, LocalePicture("Zil004s", "Zil004"), [this] {
        // Only the mode changes here; the piece is removed by HouseEditStep on a later press.
        // Active must be set as well, because HouseEditPress ignores presses without it.
        Mode = 1;
        HouseEditing().Active = true;
    });
    NewPictureButton(this, 62, 220, 57, 20, LocalePicture("Zil005s", "Zil005"), [this] {
        Mode = 2;
        HouseEditing().Active = true;
    });
    NewPictureButton(this, 5, 240, 130, 20, LocalePicture("Zil006s", "Zil006"), [] {
        if (TUVO_KDraw* house = UvoKDraw()) {
            // The grid is rebuilt before the switch, so what appears reflects the pieces as they
            // stand now.
            house->RebuildEditWalkGrid();
            house->WalkGridShown = !house->WalkGridShown;
        }
    });
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(123, 0, 17, 17);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CancelEditing(); };
    close->Visible = true;
    RefreshList();
    Visible = true;
}

void TUVO_HomeWorkForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t k = 0; k < kShownRows; ++k) {
        const int32_t row = FirstRow + k;
        // Rows can be empty or shorter than the view, as RefreshList leaves it empty off a house
        // map.
        if (row < 0 || static_cast<size_t>(row) >= Rows.size()) break;
        const uint16_t colour = row == SelectedRow ? 0xFFE0 : 0xFFFF;
        DrawSizedText(0, Left + kListLeft, Top + kListTop + kRowHeight * k, 0, colour, 0, 130, kRowHeight,
                      Rows[static_cast<size_t>(row)], true);
    }
}

void TUVO_HomeWorkForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TUVO_HomeWorkForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const TPoint origin = ScreenPos();
    // The point is made relative to the list's corner. The range test below must come before the
    // division, since a small negative offset divided by the row height would round to 0 and pick
    // the first row.
    const int32_t lx = x - origin.X - kListLeft, ly = y - origin.Y - kListTop;
    if (lx < 0 || lx >= 130 || ly < 0 || ly >= kShownRows * kRowHeight) return;
    SelectGroup(FirstRow + ly / kRowHeight);
}

void TUVO_HomeWorkForm::SelectGroup(int32_t row) {
    TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr || !OnHouseMap() || row < 0 || row >= kGroups || static_cast<size_t>(row) >= house->Groups.size())
        return;
    SelectedRow = row;
    // Choosing a group places its pieces again: without this nothing would lead back from
    // the delete, pick-up or carry modes, and the next press would delete or pick up.
    Mode = 0;
    const LayoutGroup& g = house->Groups[static_cast<size_t>(row)];
    // The group already in hand is left alone, so a variant reached with NextVariant is not reset
    // to the group's first layout.
    if (house->CurrentGroupFirst() == g.First && house->CurrentLayout() != 0) return;
    // Layout 0 means nothing in hand: a group without stock also drops whatever was selected
    // before.
    if (g.Stock == 0) {
        house->SelectLayout(0);
        return;
    }
    HouseEditing().Active = true;
    house->SelectLayout(g.First);
}

void TUVO_HomeWorkForm::RefreshList() {
    Rows.clear();
    const TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr || !OnHouseMap()) return;
    // Rows are added in group order with none skipped, so a row number is also the group's index.
    // SelectGroup relies on this.
    for (int32_t g = 0; g < kGroups && static_cast<size_t>(g) < house->Groups.size(); ++g) {
        ByteString row = HouseGroupName(g);
        if (row.size() < 12) row.append(12 - row.size(), ' ');
        Rows.push_back(row + std::to_string(house->Groups[static_cast<size_t>(g)].Stock));
    }
}

void TUVO_HomeWorkForm::AddStock(int32_t group, int32_t quantity) {
    TUVO_KDraw* house = UvoKDraw();
    // Groups are numbered from 1 here, unlike the row numbers of SelectGroup: group 1 changes
    // Groups[0].
    if (house == nullptr || group < 1 || group > kGroups || static_cast<size_t>(group) > house->Groups.size()) return;
    uint16_t& stock = house->Groups[static_cast<size_t>(group - 1)].Stock;
    // The sum is made in 32 bits and then clamped, so 65530 + 10 gives 65535 instead of wrapping
    // round to 4.
    stock = static_cast<uint16_t>(std::clamp(int32_t{stock} + quantity, 0, 0xFFFF));
    RefreshList();
}

void TUVO_HomeWorkForm::AddHeldPiece(uint8_t kind, uint8_t x, uint8_t y) {
    if (Held.size() >= kHeldMax) return;
    Held.push_back({kind, x, y});
}

bool TUVO_HomeWorkForm::IsPieceFree(int32_t kind, int32_t x, int32_t y) const {
    // A piece is held only if kind and both coordinates match, so another piece on the same cell
    // can still be edited.
    return std::none_of(Held.begin(), Held.end(),
                        [&](const HeldPiece& h) { return h.Kind == kind && h.X == x && h.Y == y; });
}

void TUVO_HomeWorkForm::Undo() {
    TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr) return;
    house->SwapWithBackup();
    // The stock is worked out again from the restored pieces, and the list after it, because the
    // rows contain the stock numbers as text.
    RecountStock(*house);
    RefreshList();
}

void TUVO_HomeWorkForm::FinishEditing() {
    TUVO_KDraw* house = UvoKDraw();
    if (house != nullptr) house->RebuildEditWalkGrid();
    EndHouseEditing();
    if (house == nullptr) return;
    // The message is built from the working set before EndEditing is called. The pointer taken at
    // the start is used throughout, and the local house keeps its old layout until the result
    // arrives.
    if (MsgSender() != nullptr) SendHomeText(*MsgSender(), 2, HouseLayoutPieces(*house));
    house->EndEditing();
}

void TUVO_HomeWorkForm::CancelEditing() {
    TUVO_KDraw* house = UvoKDraw();
    if (house != nullptr) house->EndEditing();
    EndHouseEditing();
    if (MsgSender() != nullptr) SendHomeSub(*MsgSender(), 3);
    // Edits never reach the slot before a commit, so rebuilding from it brings back the layout the
    // house had.
    if (house != nullptr) house->RebuildFromSlot();
}

void TUVO_HomeWorkForm::ScrollUp() {
    if (FirstRow > 0) --FirstRow;
    // Takes away the highlight, as no row has the number -1. The layout in hand stays selected.
    SelectedRow = -1;
}

void TUVO_HomeWorkForm::ScrollDown() {
    if (FirstRow < kGroups - kShownRows) ++FirstRow;
    SelectedRow = -1;
}

// ---- granting and results ---------------------------------------------------------------

void GrantHouseLayoutEditing(const std::vector<std::pair<uint8_t, uint16_t>>& stock,
                             const std::vector<HeldPiece>& held) {
    TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr) return;
    TUVO_HomeWorkForm* form = HomeWorkForm();
    if (form == nullptr) {
        form = new TUVO_HomeWorkForm();
        HomeWorkForm() = form;
        form->BindGlobal(HomeWorkForm());
        if (MenuHandler() != nullptr) {
            MenuHandler()->AddForm(form);
            MenuHandler()->SetFormVisible(form, true);
        }
    }
    // Every group starts from its pieces in the house, then the store's are added.
    for (LayoutGroup& g : house->Groups) g.Stock = 0;
    const PieceSet& slot = house->Slot(house->CurrentSlot());
    for (const PieceRecord& r : slot.Records) {
        // A kind without a group is skipped here, as in RecountStock, so it counts neither as
        // stock nor as placed.
        const int32_t g = GroupOfKind(*house, r.Kind);
        if (g >= 0 && house->Groups[static_cast<size_t>(g)].Stock < 0xFFFF) ++house->Groups[static_cast<size_t>(g)].Stock;
    }
    for (const auto& [group, quantity] : stock) form->AddStock(group, quantity);
    HouseEditState& e = HouseEditing();
    e.Totals.fill(0);
    // The totals are taken after the store's quantities were added and before the working set is
    // loaded. With 3 pieces in the house and 2 in the store the total is 5, the figure
    // RecountStock subtracts from.
    for (size_t g = 0; g < house->Groups.size() && g < e.Totals.size(); ++g) e.Totals[g] = house->Groups[g].Stock;
    form->Held.clear();
    for (const HeldPiece& h : held) {
        // A full list (120) ignores further entries. The server names a piece by its
        // number (1..120) in the house's layout; a bad number or a kind the list cannot
        // hold stops the grant there, the entries before it kept.
        if (form->Held.size() >= TUVO_HomeWorkForm::kHeldMax) break;
        if (h.Kind < 1 || h.Kind > TUVO_HomeWorkForm::kHeldMax) throw RangeError("furniture number");
        const size_t i = static_cast<size_t>(h.Kind - 1);
        // Number 3 means Records[2]. A number past the end of the layout gives kind 0 and is still
        // added to the list.
        const uint16_t kind = i < slot.Records.size() ? static_cast<uint16_t>(slot.Records[i].Kind) : 0;
        // AddHeldPiece takes the kind as a byte; a larger one would be cut and match a different
        // piece.
        if (kind > 255) throw RangeError("furniture kind");
        form->AddHeldPiece(static_cast<uint8_t>(kind), h.X, h.Y);
    }
    house->LoadWorkingSet();
    form->RefreshList();
    // Only mode 8 is changed, so a grant arriving in another scene mode leaves that mode alone.
    if (SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 8) SceneCtrl()->SceneMode = 9;
    house->SelectLayout(0);
    // Gives the undo a starting point, so that an undo before the first press has the freshly
    // loaded layout to go back to.
    house->SnapshotWorkingSet();
    e.Active = false;
    e.Pressed = false;
    e.Released = false;
    HomeWorkNote("警告!重新布置或搬移,家俱授权使用名单需重新设定");
}

void ApplyHouseLayoutResult(uint8_t result) {
    TUVO_KDraw* house = UvoKDraw();
    // Results other than 1 and 2 change nothing and show no note.
    if (result == 1) {
        HomeWorkNote("布置玩家的家成功");
        if (house != nullptr) house->CommitWorkingSet();
    } else if (result == 2) {
        HomeWorkNote("布置玩家的家失败");
        // The house keeps its old layout and it is drawn again from the map's slot: left
        // drawn as edited, a piece's hover and click would act on the slot's entry of the
        // same index, another piece or none.
        if (house != nullptr) house->RebuildFromSlot();
    }
}

// ---- mouse and frames -------------------------------------------------------------------

void HouseEditPress() {
    TUVO_KDraw* house = UvoKDraw();
    HouseEditState& e = HouseEditing();
    if (house == nullptr || !e.Active) return;
    // The snapshot is taken once per press, before anything changes. A held press can place or
    // delete several pieces, and one undo takes back all of them.
    house->SnapshotWorkingSet();
    e.Pressed = true;
}

void HouseEditRelease() {
    HouseEditState& e = HouseEditing();
    // A release counts only after a press that is still open. HouseEditStep uses this after a
    // pick-up: it clears Pressed, and the release that follows is dropped here.
    if (!e.Pressed) return;
    e.Pressed = false;
    e.Released = true;
}

void HouseEditMouseMove(int32_t x, int32_t y) {
    HouseEditing().MouseX = x;
    HouseEditing().MouseY = y;
}

void HouseEditRightPress() {
    if (UvoKDraw() != nullptr && HouseEditing().Active) UvoKDraw()->NextVariant();
}

void HouseEditStep() {
    TUVO_KDraw* house = UvoKDraw();
    TUVO_HomeWorkForm* form = HomeWorkForm();
    HouseEditState& e = HouseEditing();
    if (house == nullptr || form == nullptr) return;
    // Pressed stays set while the button is down, so modes 0 and 1 act again on each step at the
    // cell now under the mouse. Released lasts for one step and is cleared at the end.
    if (e.Pressed || e.Released) {
        const layout_grid::Point cell = layout_grid::ScreenPointToCell(house->GridW, house->GridH, house->CameraX,
                                                                       house->CameraY, e.MouseX, e.MouseY);
        switch (form->Mode) {
        case 0:
            if (e.Pressed && house->PlacePiece(cell.x, cell.y)) form->RefreshList();
            break;
        case 1:
        case 2: {
            if (!e.Pressed) break;
            const bool pickUp = form->Mode == 2;
            const int32_t i =
                FirstFreePieceAt(*house, cell.x, cell.y, pickUp ? "此家俱内尚有物品,不能编辑" : "此家俱内尚有物品,不能删除");
            if (i < 0) break;
            // The kind is copied before the record is removed, since the index may then name
            // another piece or none.
            const int16_t kind = house->Working().Records.at(static_cast<size_t>(i)).Kind;
            house->RemoveWorkingRecord(i);
            // The removal changes the records alone, so the drawn house is rebuilt from them, and
            // the walk grid too if it is on screen.
            house->RebuildFromWorkingSet();
            if (house->WalkGridShown) house->RebuildEditWalkGrid();
            if (pickUp) {
                form->Mode = 3;
                house->SelectLayout(static_cast<uint32_t>(kind));
                // The release that ends this press does not put the piece down.
                e.Pressed = false;
            }
            form->RefreshList();
            break;
        }
        case 3:
            // The carried piece is put down on the release of the next press. Mode stays 3 with
            // nothing in hand afterwards, so further presses change nothing until a button or
            // SelectGroup sets another mode.
            if (e.Released && house->CurrentLayout() != 0) {
                house->PlacePiece(cell.x, cell.y);
                house->SelectLayout(0);
                form->RefreshList();
            }
            break;
        default:
            break;
        }
    }
    // Cleared whatever the mode, so a release that had no use in this step cannot put down a piece
    // later.
    e.Released = false;
}

void ScrollEditView() {
    if (UvoKDraw() != nullptr) ScrollLayoutView(*UvoKDraw(), HouseEditing().MouseX, HouseEditing().MouseY);
}

void ScrollLayoutView(const TLayoutEngine& engine, int32_t mouseX, int32_t mouseY) {
    int32_t dx = 0, dy = 0;
    // The two axes are tested separately, so a corner scrolls both ways at once. Between the
    // margins nothing moves.
    if (mouseX <= 5) dx = -96;
    else if (mouseX > 794) dx = 96;
    if (mouseY <= 5) dy = -32;
    else if (mouseY > 506) dy = 32;
    if (dx == 0 && dy == 0) return;
    if (MapCtrl() == nullptr) return;
    // The view is 800 by 512, and the camera stops where its far edge meets the grid's. With a
    // grid 2000 wide, a camera at 1150 moved by 96 stops at 1200; a grid narrower than 800 keeps
    // it at 0.
    MapCtrl()->CameraLeft = std::clamp(MapCtrl()->CameraLeft + dx, 0, std::max(0, engine.GridW - 800));
    MapCtrl()->CameraTop = std::clamp(MapCtrl()->CameraTop + dy, 0, std::max(0, engine.GridH - 512));
}

void ScrollByKey(int32_t direction) {
    if (UvoKDraw() != nullptr) ScrollLayoutByKey(*UvoKDraw(), direction);
}

void ScrollLayoutByKey(const TLayoutEngine& engine, int32_t direction) {
    if (MapCtrl() == nullptr) return;
    // Indexed by direction: 1 up, 2 down, 3 left, 4 right. Entry 0 is filler, and the range test
    // must come before the lookup.
    static constexpr int32_t kDx[5] = {0, 0, 0, -96, 96}, kDy[5] = {0, -32, 32, 0, 0};
    if (direction < 1 || direction > 4) return;
    MapCtrl()->CameraLeft = std::clamp(MapCtrl()->CameraLeft + kDx[direction], 0, std::max(0, engine.GridW - 800));
    MapCtrl()->CameraTop = std::clamp(MapCtrl()->CameraTop + kDy[direction], 0, std::max(0, engine.GridH - 512));
}

ByteString HouseLayoutPieces(TUVO_KDraw& house) {
    ByteString m;
    // Each piece becomes three bytes in record order: kind 7 at cell 12, 30 gives 7, 12, 30.
    // Records without a positive kind are left out, so the text can be empty.
    for (const PieceRecord& r : house.Working().Records) {
        if (r.Kind <= 0) continue;
        m += static_cast<char>(static_cast<uint8_t>(r.Kind));
        m += static_cast<char>(static_cast<uint8_t>(r.X));
        m += static_cast<char>(static_cast<uint8_t>(r.Y));
    }
    return m;
}

// ---- the furniture store ------------------------------------------------------------------

void TUVO_HomeStoreForm::RefreshList() {
    Rows.clear();
    if (HomeHandle() != nullptr)
        for (const Tzil_homeHandle::StoreEntry& e : HomeHandle()->StoreEntries) {
            const int32_t group = HouseGroupOfFirst(e.Kind);
            // Empty entries and kinds that start no known group get no row, so row numbers need
            // not match the positions in StoreEntries.
            if (e.Kind == 0 || group < 0) continue;
            // Nothing in the store is placed: all of its quantity is free.
            Rows.push_back(StoreRow(HouseGroupName(group), e.Amount, 0));
        }
    ClampFirstRow();
}

void TUVO_HomeStoreForm::Close() {
    // The handle's dialog slot is told to forget the window before the form is given up for
    // freeing.
    if (HomeHandle() != nullptr) HomeHandle()->StoreWindow.Forget();
    CloseAndFreeLater(HomeStoreForm());
}

void BindHouseStoreWindow(HouseDialogSlot& store) {
    // The table is static because the slot keeps a pointer to it after this function returns. Its
    // functions capture nothing and look the form up each time, so they also work after the window
    // was closed and made again.
    static const HouseDialogOps kStore{
        [] {
            // An existing window is kept, so a repeated call does not create a second one.
            if (HomeStoreForm() == nullptr) {
                HomeStoreForm() = new TUVO_HomeStoreForm();
                HomeStoreForm()->BindGlobal(HomeStoreForm());
            }
        },
        [] {
            if (HomeStoreForm() != nullptr && MenuHandler() != nullptr) {
                MenuHandler()->AddForm(HomeStoreForm());
                MenuHandler()->SetFormVisible(HomeStoreForm(), true);
            }
        },
        [] {
            if (HomeStoreForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->SetFormVisible(HomeStoreForm(), true);
        },
        [] { CloseAndFreeLater(HomeStoreForm()); }};
    store.Ops = &kStore;
}

}  // namespace qc
