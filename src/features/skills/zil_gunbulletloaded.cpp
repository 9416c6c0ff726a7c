/*
 * Moves bullets between bag 3 and one gun in a window of two grids, and builds the gun list from
 * which that window is opened. ShowGunList fills the command panel's list from bag 1 and passes
 * the chosen line to OpenGunBulletWindow, which creates the single window or shows the one that
 * exists. Drops, swaps and right clicks all end in Load or Unload, which send one request and
 * adjust the window's counts at once, without waiting for an answer. The grids are filled in the
 * constructor, so from then on cells and counts have to change together.
 */
#include "features/skills/zil_gunbulletloaded.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_161_199.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSkillsGunBulletInstances {
    Tzil_GunBulletLoaded* Window = nullptr;
};

Tzil_GunBulletLoaded*& GunBulletLoaded() { return Instance<FeaturesSkillsGunBulletInstances>().Window; }

namespace {

// The gun's record holds only a count of its bullets, with no state byte for each, so the gun
// grid's cells all get this one value where the bag grid passes the item's durability.
constexpr uint8_t kGunBulletFlags = 200;

// The gun the requests name: the line of the command panel's gun list, which the server's
// answers keep up to date (each load or unload gives the gun a new variant), else the
// window's own copy.
const Rzil_GunInfo& RequestGun(const Tzil_GunBulletLoaded& w) {
    const std::vector<Rzil_GunInfo>& list = CommandPanelGunList().List;
    if (w.GunNumber >= 1 && static_cast<std::size_t>(w.GunNumber) <= list.size())
        return list[static_cast<std::size_t>(w.GunNumber - 1)];
    return w.Gun;
}

// Names the gun by item id, variant and item byte, five bytes in this order; sub is 7 for a load
// and 8 for an unload. Without a sender it returns silently and the caller carries on.
void GunRequest(const Rzil_GunInfo& gun, int64_t sub) {
    if (MsgSender() == nullptr) return;
    ByteWriter w;
    w.UInt16(gun.ItemId);
    w.UInt16(gun.Variant);
    w.Byte(gun.ItemByte);
    SendPersonalRequest(*MsgSender(), sub, w.Buffer());
}

// The lower parts follow from the height: 168 puts the second button at 144 and passes a length of
// 120, while 166 gives 142 and 118.
void BuildGunBulletScroll(TMav_Grid& grid, int32_t x, int32_t height) {
    grid.BuildScrollBar(TGridBounds{x, 0, 27, height}, "scr001", TGridBounds{x + 4, 5, 18, 20}, "scr002",
                        TGridBounds{x + 4, height - 24, 18, 20}, TGridBounds{x + 1, 28, 24, 20}, "scr003",
                        height - 48, 4);
}

}  // namespace

Tzil_GunBulletLoaded::Tzil_GunBulletLoaded(const Rzil_GunInfo& gun, int32_t gunNumber) : Gun(gun), GunNumber(gunNumber) {
    // Number 0 means the gun came from no list line, and then the panel's earlier choice stays.
    if (gunNumber > 0) CommandPanelGunList().Chosen = gunNumber;
    SetBounds(160, 30, 570, 449);
    Picture = MenuPictureIndex("lote06");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(525, 25, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };

    BagGrid = new TMav_Grid(this);
    BagGrid->SetBounds(35, 202, 232, 168);
    BagGrid->SetPicture("market03");
    BagGrid->Build(4, 5, 0, 1);
    BuildGunBulletScroll(*BagGrid, 205, 168);
    if (const Tqo_Role* role = OwnRole()) {
        const TRoleBag& bag = role->Bag(3);
        // The stored length is clamped to the array, so a negative or oversized length cannot
        // index outside Places.
        for (int32_t i = 0; i < std::clamp(bag.Length, 0, TRoleBag::kPlaces); ++i) {
            const TRoleItem& e = bag.Places[static_cast<std::size_t>(i)];
            if (e.Id() != kBullet) continue;
            BagGrid->AddItem(1, kBullet, static_cast<uint16_t>(e.Variant), e.Durability, 0);
            // Each matching place is one cell and counts as one bullet, so this number equals the
            // cells put into the bag grid.
            ++BagBullets;
        }
    }

    GunGrid = new TMav_Grid(this);
    GunGrid->SetBounds(387, 200, 44, 44);
    const int32_t slots = Slots();
    if (slots > 0) {
        // At most four rows are visible. A gun with 3 bullets and 5 free slots gets four rows and
        // a scroll bar, while its entry list is sized to all 8.
        GunGrid->Build(static_cast<uint8_t>(std::min(slots, 4)), 1, 0, 2);
        if (slots > 3) BuildGunBulletScroll(*GunGrid, 42, 166);
        GunGrid->TabEntries[0].resize(static_cast<std::size_t>(slots));
        GunGrid->TabCounts[0] = static_cast<uint16_t>(slots);
        for (int32_t k = 0; k < Gun.Current; ++k) GunGrid->AddItem(1, kBullet, 0, kGunBulletFlags, 0);
    }
    // The result tells the grid whether the move may go ahead. The two hooks are assigned
    // crosswise below: a drop into the gun and a swap out of the bag are both loads, the opposite
    // two are unloads.
    const TMav_Grid::DropHook load = [this](uint16_t, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        return Load();
    };
    const TMav_Grid::DropHook unload = [this](uint16_t, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        return Unload();
    };
    GunGrid->OnDropIn = load;
    GunGrid->OnSwapOut = unload;
    BagGrid->OnDropIn = unload;
    BagGrid->OnSwapOut = load;
    BagGrid->OnCellRightClick = [this](uint16_t, uint16_t amount, uint8_t flags, uint8_t, uint16_t place, int32_t) {
        LoadOnClick(amount, flags, place);
    };
    GunGrid->OnCellRightClick = [this](uint16_t, uint16_t amount, uint8_t flags, uint8_t, uint16_t place, int32_t) {
        UnloadOnClick(amount, flags, place);
    };
    // Starts the click clock at creation, so a right click in the window's first 499 ms moves
    // nothing.
    LastMove = TickNow();
    Visible = true;
}

void Tzil_GunBulletLoaded::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tzil_GunBulletLoaded::Close() {
    // Modality is given up while the window still exists. The freeing is deferred because Close
    // runs inside the click handler of the close button, which was created as a child of this
    // window.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (GunBulletLoaded() == this) CloseAndFreeLater(GunBulletLoaded());
}

bool Tzil_GunBulletLoaded::Load() {
    // The window keeps its own count of the gun's bullets and space after every move, so
    // a full gun is refused on every path.
    if (Gun.Remaining == 0) {
        Context().MessageLog().AddNote("你的枪枝已无法再装填子弹了", 0);
        return false;
    }
    // Sends before counting and does not wait for the answer. Current and Remaining move in
    // opposite directions, 3 and 5 becoming 4 and 4, so Slots() and the number of painted frames
    // stay the same.
    GunRequest(RequestGun(*this), 7);
    --BagBullets;
    ++Gun.Current;
    --Gun.Remaining;
    return true;
}

// The reverse of Load, with sub-request 8. An empty gun is refused without a note, which also
// keeps the unsigned Current from wrapping below zero.
bool Tzil_GunBulletLoaded::Unload() {
    if (Gun.Current == 0) return false;
    GunRequest(RequestGun(*this), 8);
    ++BagBullets;
    --Gun.Current;
    ++Gun.Remaining;
    return true;
}

void Tzil_GunBulletLoaded::LoadOnClick(uint16_t amount, uint8_t flags, int32_t place) {
    const uint32_t now = TickNow();
    // The gap is tested before Load because Load already sends the request. A gap of 499 ms is
    // refused and 500 passes; the unsigned subtraction stays right when the tick counter wraps.
    // After a click this method has to move the cell between the grids itself.
    if (now - LastMove <= kClickGapMs || !Load()) return;
    BagGrid->RemoveItem(kBullet, amount, flags, 1, place);
    GunGrid->AppendItem(1, kBullet, amount, flags, 1);
    LastMove = now;
}

void Tzil_GunBulletLoaded::UnloadOnClick(uint16_t amount, uint8_t flags, int32_t place) {
    const uint32_t now = TickNow();
    // LastMove is shared with LoadOnClick, so a load directly followed by an unload is held back
    // too. A refused click leaves the clock as it was.
    if (now - LastMove <= kClickGapMs || !Unload()) return;
    GunGrid->RemoveItem(kBullet, amount, flags, 1, place);
    BagGrid->AppendItem(1, kBullet, amount, flags, 1);
    LastMove = now;
}

void Tzil_GunBulletLoaded::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("bullet05"), Left + 59, Top + 31, true);
    DrawMenuPicture(MenuPictureIndex("bullet01"), Left + 11, Top + 11, true);
    DrawMenuPicture(MenuPictureIndex("bullet02"), Left + 530, Top + 11, true);
    DrawMenuPicture(MenuPictureIndex("bullet03"), Left + 11, Top + 408, true);
    DrawMenuPicture(MenuPictureIndex("bullet04"), Left + 530, Top + 408, true);
    static constexpr int32_t kFrameY[4] = {200, 241, 283, 325};
    static constexpr int32_t kFourFrameY[4] = {200, 242, 283, 325};
    const int32_t slots = Slots();
    const int32_t cell = MenuPictureIndex("itmcell");
    // A gun with more than three slots takes the second set of offsets, which differs only in the
    // second frame, 242 instead of 241. The limit matches the one at which the constructor adds
    // the scroll bar.
    for (int32_t k = 0; k < std::min(slots, 4); ++k)
        DrawMenuPicture(cell, Left + 385, Top + (slots > 3 ? kFourFrameY[k] : kFrameY[k]), true);
    if (slots > 3) DrawMenuPicture(MenuPictureIndex("itmscrl"), Left + 429, Top + 200, true);
}

void Tzil_GunBulletLoaded::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The numbers come from the window's own counters, so the text follows a move at once. The
    // labels are not used in index order: label 2 belongs to the bag count, drawn last.
    const struct {
        int32_t X, Y;
        ByteString Text;
    } lines[5] = {
        {44, 25, ByteString(GunInfoLabels[0]) + Gun.Name},
        {271, 258, ByteString(GunInfoLabels[1]) + Gun.Range},
        {271, 288, ByteString(GunInfoLabels[3]) + std::to_string(Gun.Current)},
        {271, 318, ByteString(GunInfoLabels[4]) + std::to_string(Gun.Remaining)},
        {44, 178, ByteString(GunInfoLabels[2]) + std::to_string(BagBullets)},
    };
    for (const auto& l : lines) DrawSizedText(0, Left + l.X, Top + l.Y, 0, 31, 0, 210, 20, l.Text, true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenGunBulletWindow(const Rzil_GunInfo& gun, int32_t gunNumber) {
    const Tqo_Role* role = OwnRole();
    // Bullets on either side are enough to open: an empty bag still allows unloading, and an empty
    // gun still allows loading.
    const bool bagBullets = role != nullptr && role->CountItem(Tzil_GunBulletLoaded::kBullet) > 0;
    if (!bagBullets && gun.Current == 0) {
        Context().MessageLog().AddNote("你身上没有子弹可装填, 这把枪也没有子弹可取出", 0);
        return;
    }
    if (GunBulletLoaded() == nullptr) {
        auto* w = new Tzil_GunBulletLoaded(gun, gunNumber);
        GunBulletLoaded() = w;
        w->BindGlobal(GunBulletLoaded());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    GunBulletLoaded()->Show();
}

namespace {

struct GunKind {
    uint16_t Id;
    const char* Range;
    uint8_t Capacity;
};
// Decides which items count as guns: an id without a row here is left out of the gun list. The
// capacity is what ApplyGunShots subtracts from to get the free space.
constexpr GunKind kGunKinds[] = {
    {14901, "3X3", 3},   {14902, "6X6", 5},   {14903, "9X9", 8},  {14904, "12X12", 12},
    {14905, "6X6", 24},  {14906, "12X12", 8}, {14907, "1X1", 8},  {14908, "12X12", 8},
};

const GunKind* GunKindOf(uint16_t id) {
    for (const GunKind& k : kGunKinds)
        if (k.Id == id) return &k;
    return nullptr;
}

void ChooseGunToLoad(int32_t line) {
    const std::vector<Rzil_GunInfo>& list = CommandPanelGunList().List;
    // The list is read at the moment of the click, not when the pop-up was filled, so the line is
    // checked against its present size.
    if (line < 1 || static_cast<std::size_t>(line) > list.size()) return;
    OpenGunBulletWindow(list[static_cast<std::size_t>(line - 1)], line);
}

}  // namespace

std::vector<Rzil_GunInfo> BuildGunList(const Tqo_Role& role) {
    std::vector<Rzil_GunInfo> guns;
    const TRoleBag& bag = role.Bag(1);
    for (int32_t i = 0; i < std::clamp(bag.Length, 0, TRoleBag::kPlaces); ++i) {
        const TRoleItem& e = bag.Places[static_cast<std::size_t>(i)];
        const GunKind* kind = GunKindOf(e.Id());
        if (kind == nullptr) continue;
        Rzil_GunInfo g;
        g.Name = ItemRecordOfId(e.Id()).Name.Str();
        g.Range = kind->Range;
        g.ItemId = e.Id();
        g.Variant = static_cast<uint16_t>(e.Variant);
        g.ItemByte = e.Durability;
        g.Capacity = kind->Capacity;
        // Capacity has to be set before this call, which computes the free space from it.
        ApplyGunShots(g, g.Variant);
        guns.push_back(std::move(g));
    }
    return guns;
}

void ApplyGunShots(Rzil_GunInfo& gun, uint16_t variant) {
    // The variant holds two counts, bits 2-7 and bits 10-15. For example, 3084 gives Current 3 and
    // an upper count of 3, so a gun of capacity 8 has 5 slots left.
    gun.Current = static_cast<uint8_t>((variant >> 2) & 63);
    // A variant that counts more shots than the gun holds leaves no space, never a
    // wrapped-around one.
    gun.Remaining = static_cast<uint8_t>(std::max(0, int32_t{gun.Capacity} - (variant >> 10)));
}

void ShowGunList() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || OwnRole() == nullptr) return;
    // Stored before the pop-up is shown, because ChooseGunToLoad and RequestGun find the gun by
    // its line number in this list.
    CommandPanelGunList().List = BuildGunList(*OwnRole());
    // No layout is given for this list: it takes the tool box's, one line per gun with its
    // name, capacity, bullets and space in the columns' order.
    f->SetBounds(280, 140, kItemListGroundWidth, kItemListGroundHeight);
    f->BackPicture = "cwugon2";
    f->Title = "请选择欲装填枪枝";
    f->TitleColor = 2113;
    f->TitleY = 42;
    f->LineColor = 31;
    // The four columns' labels head the list, two blanks apart, where the lines began;
    // the lines follow one line lower (no spacing is given).
    ByteString header;
    for (std::string_view label : GunColumnLabels) header += (header.empty() ? "" : "  ") + ByteString(label);
    f->Header = header;
    f->HeaderColor = 31;
    f->HeaderX = f->LineX;
    f->HeaderY = 58;
    for (const Rzil_GunInfo& g : CommandPanelGunList().List)
        f->AddListLine(g.Name + " " + std::to_string(g.Capacity) + " " + std::to_string(g.Current) + " " +
                       std::to_string(g.Remaining));
    f->OnChoose = ChooseGunToLoad;
    f->ShowListPopup(2);
    f->SetLineSpacing(20);
    f->SetListTop(78);
}

}  // namespace qc
