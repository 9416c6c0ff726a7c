/*
 * Implements the pet shark window and the point window it opens, both working on the shark's
 * record. The main window lists the shark items of the player's bag, and its buttons feed, rename
 * or abandon the shark, start the two mini-games or open the points. Using an item marks it
 * pending in the list and in the bag until HandleMessage gets the server's result, which removes
 * or releases it. Two of the pills go through the point window first, which sends the use itself
 * or, when closed with nothing sent, has the main window release the item.
 */
#include "games/sharks/lix_shark_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/shark_link.h"
#include "engine/texts/game_texts.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "ui/widget_world.h"
#include "windows/qo_messageform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr int32_t kTrainingKind = 57, kCatchKind = 58;
// State of an item whose use has no result yet; SetPending writes it and HandleMessage passes it
// on when it removes the item.
constexpr uint8_t kPendingState = 23;

struct GamesPetSharkInstances {
    TLix_SharkMenu* Menu = nullptr;
    TLix_SharkPoint* Point = nullptr;
};

// The record the code-172 handlers keep; a zeroed stand-in when they are not built.
std::array<uint8_t, 74>& PetRecord() {
    // Lets callers read fields without a null test. Satiety is 0 in a zeroed record, so
    // StartTraining and StartSharkGame refuse.
    static std::array<uint8_t, 74> none{};
    std::array<uint8_t, 74>* r = SharkRecord().Get().PetShark();
    return r != nullptr ? *r : none;
}

void PetNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
// Each request is the byte 0x9F, a sub-code and then the raw field bytes, with no length added
// here.
void PetSend(uint8_t sub, const ByteString& fields = {}) { SendWidgetMessage(ByteString{'\x9F', static_cast<char>(sub)} + fields); }

void PetText(bool large, int32_t x, int32_t y, uint16_t colour, int32_t wrap, int32_t lineHeight, const ByteString& text) {
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr || text.empty()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, 0, colour, 0, wrap, lineHeight, text, *UiSurface(), true);
    else ChineseRenderer()->DrawText(x, y, 0, colour, 0, wrap, lineHeight, text, *UiSurface(), true);
}

// The picture numbers do not follow the colours: colour 1 is LixS2 and colour 3 is LixS1. A colour
// outside 1 to 4 keeps the previous picture.
int32_t PetPictureOfColour(uint8_t colour, int32_t previous) {
    static constexpr const char* kPictures[4] = {"LixS2", "LixS3", "LixS1", "LixS4"};
    return colour >= 1 && colour <= 4 ? MenuPictureIndex(kPictures[colour - 1]) : previous;
}

void SetBagEntryState(int32_t index, uint8_t state) {
    if (OwnRole() == nullptr || index < 0 || index >= TRoleBag::kPlaces) return;
    TRoleItem& e = OwnRole()->Bag(3).Places[static_cast<std::size_t>(index)];
    // Bit 0x80 of the entry survives and the other seven bits are replaced: 0x80 with state 23
    // becomes 0x97, and state 0 brings it back to 0x80.
    e.State = static_cast<uint8_t>((e.State & 0x80) | state);
}

}  // namespace

// Returns the pointer by reference, so that SharkMenu can fill it and the window's destructor can
// clear it.
TLix_SharkMenu*& Lix_SharkMenu() { return Instance<GamesPetSharkInstances>().Menu; }
TLix_SharkPoint*& Lix_SharkPoint() { return Instance<GamesPetSharkInstances>().Point; }

// Builds the window and registers it with the menu handler on the first call; later calls return
// the same object while the pointer is set.
TLix_SharkMenu& SharkMenu() {
    if (Lix_SharkMenu() == nullptr) {
        Context().Adopt(Lix_SharkMenu(), new TLix_SharkMenu());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_SharkMenu());
    }
    return *Lix_SharkMenu();
}

TLix_SharkPoint& SharkPoint() {
    if (Lix_SharkPoint() == nullptr) {
        Context().Adopt(Lix_SharkPoint(), new TLix_SharkPoint());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_SharkPoint());
    }
    return *Lix_SharkPoint();
}

// ---- the pet shark window --------------------------------------------------------------------

TLix_SharkMenu::TLix_SharkMenu() {
    SetBounds(133, 90, 534, 420);
    background_ = MenuPictureIndex("LixF005");
    CloseButton = NewPictureButton(this, 505, 13, 16, 16, "cls002", [this] { Close(); });
    CloseButton->Cursor = 9;
    // The handlers and kPictures are matched by index, so both lists must keep the same order.
    const Notification actions[6] = {[this] { StartTraining(); }, [this] { AskFeed(); }, [this] { StartSharkGame(); },
                                     [this] { OpenPoints(); },   [this] { AskRename(); }, [this] { AskAbandon(); }};
    static constexpr const char* kPictures[6] = {"LixB011", "LixB012", "LixB013", "LixB014", "LixB015", "LixB016"};
    for (int i = 0; i < 6; ++i) Actions[i] = NewPictureButton(this, 28 + 81 * i, 367, 72, 28, kPictures[i], actions[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            auto* image = new TLix_ItemImage(this);
            image->SetBounds(75 + 40 * j, 226 + 40 * i, 42, 42);
            image->Visible = true;
            // Tags run from 1 to 12, row by row: row 1, column 2 gets tag 7 and lies in Images[6].
            // ItemClicked relies on this numbering.
            image->Tag = 4 * i + j + 1;
            image->OnClickTag = [this](int32_t tag) { ItemClicked(tag); };
            Images[4 * i + j] = image;
        }
    Scroll = std::make_unique<TLix_Scroll>(this, 1);
    Scroll->UpButton->SetBounds(252, 217, 20, 18);
    Scroll->UpButton->Picture = MenuPictureIndex("LixB017U");
    Scroll->UpButton->Visible = true;
    Scroll->DownButton->SetBounds(252, 332, 20, 18);
    Scroll->DownButton->Picture = MenuPictureIndex("LixB017D");
    Scroll->DownButton->Visible = true;
    Scroll->Thumb->SetBounds(248, 235, 24, 100);
    Scroll->Thumb->Picture = MenuPictureIndex("Scr003");
    Scroll->Thumb->Visible = true;
    Scroll->Thumb->SetMinPos(240);
    Scroll->Thumb->SetMaxPos(308);
    // The twelve images stay in place; scrolling only changes which items they show.
    Scroll->OnChange = [this] { RefreshItemImages(); };
    Feeding = std::make_unique<TLix_Ani>(MenuPictureIndex("LixSAni1"), 340, 260, 16, 1);
    Feeding->EndMode = 2;
    FeedingBackdrop = MenuPictureIndex("LixSF1");
    Visible = false;
}

TLix_SharkMenu::~TLix_SharkMenu() {
    if (Lix_SharkMenu() == this) Lix_SharkMenu() = nullptr;
}

void TLix_SharkMenu::Open() {
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(true, this);
        MenuHandler()->SetFocus(this);
    }
    RefreshAttributes();
    SharkPicture = PetPictureOfColour(PetRecord()[pet_shark::kColour], SharkPicture);
    // The list must be rebuilt before the images, which are filled from it.
    CollectItems();
    RefreshItemImages();
}

// Turns the record into the strings that Paint shows, so a changed record appears there after the
// next call. The order of the values must match SharkStatLabels.
void TLix_SharkMenu::RefreshAttributes() {
    const auto& r = PetRecord();
    const int32_t values[7] = {r[pet_shark::kStrength], r[pet_shark::kSpeed],   r[pet_shark::kStamina],
                               r[pet_shark::kBurst],    r[pet_shark::kTraining] | r[pet_shark::kTraining + 1] << 8,
                               r[pet_shark::kSatiety],  r[pet_shark::kPoints]};
    for (int i = 0; i < 7; ++i) Values[i] = std::to_string(values[i]);
}

void TLix_SharkMenu::Close() {
    // An animation left running would be drawn again at the next opening and would make AskFeed
    // refuse.
    Feeding->Running = 0;
    SetVisible(false);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
}

// Rebuilds the list from bag 3, grouped by item id and, within one id, in the order of the bag
// places. Indexes into the old list, such as SelectedItem, may name another item afterwards.
void TLix_SharkMenu::CollectItems() {
    Items.clear();
    if (OwnRole() != nullptr) {
        const TRoleBag& bag = OwnRole()->Bag(3);
        for (uint16_t id = 54101; id <= 54106; ++id)
            for (int32_t j = 0; j < TRoleBag::kPlaces; ++j) {
                const TRoleItem& e = bag.Places[static_cast<std::size_t>(j)];
                if (e.Id() != id) continue;
                if (Items.size() >= kMaxItems) throw RangeError("pet shark: more than 100 shark items");
                // The bag place j is kept with the item so that SetPending can mark the same entry
                // in the bag.
                Items.push_back({id, e.Variant, e.Durability, 0, 0, j});
            }
    }
    // One scroll step is a row of 4. With 13 items the last position is 12 / 4 = 3, which puts
    // item 13 in the top row; an empty list gives -1 / 4, which C++ rounds to 0.
    Scroll->SetMax((static_cast<int32_t>(Items.size()) - 1) / 4);
}

void TLix_SharkMenu::RefreshItemImages() {
    const int32_t p = Scroll->Position;
    for (int k = 0; k < 12; ++k) {
        // At position 2 the first image shows Items[8].
        const std::size_t c = static_cast<std::size_t>(k + 4 * p);
        if (c < Items.size() && Items[c].Id != 0) {
            const TLix_SharkItem& it = Items[c];
            Images[k]->SetItem(it.Id, static_cast<uint16_t>(it.Variant), it.ItemByte, it.Price, it.State);
        } else {
            // Clears images past the end of the list, which would otherwise keep the item they
            // showed before.
            Images[k]->SetItem(0, 0, 0, 0, 0);
        }
    }
}

// Keeps the list and the bag entry in step. A record outside the list, such as the -1 of no
// selection, is ignored.
void TLix_SharkMenu::SetPending(int32_t record, uint8_t state) {
    if (record < 0 || static_cast<std::size_t>(record) >= Items.size()) return;
    Items[record].State = state;
    SetBagEntryState(Items[record].BagIndex, state);
}

void TLix_SharkMenu::ItemClicked(int32_t tag) {
    // A click that starts no use (an empty image, a pill the shark may not take) leaves
    // an item whose use still waits for the server's result selected, so that the result
    // reaches that item; otherwise the click selects nothing.
    const bool waiting = SelectedItem >= 0 && static_cast<std::size_t>(SelectedItem) < Items.size() &&
                         Items[static_cast<std::size_t>(SelectedItem)].State == kPendingState;
    const int32_t previous = SelectedItem;
    SelectedItem = -1;
    const auto keepWaiting = [&] {
        if (waiting) SelectedItem = previous;
    };
    // Tag 3 at scroll position 2 gives 3 + 8 = 11, which is Items[10].
    const int32_t n = tag + 4 * Scroll->Position;
    // Tag beyond the list: a click on an empty image.
    if (n < 1 || n > static_cast<int32_t>(Items.size())) return keepWaiting();
    const int32_t r = n - 1;
    const TLix_SharkItem& it = Items[r];
    // Five bytes name the item to the server: id and variant, each low byte first, then the item
    // byte. Id 54101 is 0xD355 and goes out as 55 D3.
    ByteString reference;
    reference.push_back(static_cast<char>(it.Id & 0xFF));
    reference.push_back(static_cast<char>(it.Id >> 8));
    reference.push_back(static_cast<char>(static_cast<uint16_t>(it.Variant) & 0xFF));
    reference.push_back(static_cast<char>(static_cast<uint16_t>(it.Variant) >> 8));
    reference.push_back(static_cast<char>(it.ItemByte));
    if (it.Id == kResetPill) {
        // One reset pill is the limit for a shark; the check needs the count that HandleMessage
        // raises after a successful use.
        if (PetRecord()[pet_shark::kResetPills] == 1) {
            keepWaiting();
            return PetNote("你的鲨鱼已经服用过属性重整丹");
        }
        // Open returns at once and sends nothing. The request leaves later from
        // TLix_SharkPoint::Confirm, with this reference in front.
        SharkPoint().Open(2, 0, reference);
    } else if (it.Id == kCrossPill) {
        // A count of 9 still opens the window for the tenth pill; from 10 on the pill is refused.
        if (PetRecord()[pet_shark::kCrossPills] > 9) {
            keepWaiting();
            return PetNote("你的鲨鱼已经吃过10颗鲨鱼乾坤丹...");
        }
        SharkPoint().Open(1, 1, reference);
    } else {
        // The other items need no choice of points, so their use is sent directly.
        PetSend(0x1C, reference);
    }
    // The server's result carries no item, so this index is what links it to the item used.
    SelectedItem = r;
    const int32_t image = tag - 1;
    // SetPending changes the list and the bag but not the images, so the clicked image is marked
    // here.
    if (image >= 0 && image < 12) Images[image]->Kind = kPendingState;
    SetPending(r, kPendingState);
}

// Takes the server's answers while the window is visible and ignores them otherwise. A payload
// that is too short throws before anything is changed.
void TLix_SharkMenu::HandleMessage(uint8_t subCode, const ByteString& payload) {
    if (!Visible) return;
    auto& record = PetRecord();
    if (subCode == 39 || subCode == 40) {
        if (payload.size() < 8) throw RangeError("pet shark: cut value");
        // Sub-code 39 replaces bytes 38 to 45 of the record and sub-code 40 bytes 46 to 53;
        // further payload bytes are ignored.
        std::copy_n(payload.begin(), 8, record.begin() + (subCode == 39 ? 38 : 46));
        return;
    }
    if (subCode != 38) return;
    if (payload.empty()) throw RangeError("pet shark: cut item result");
    const uint8_t b = static_cast<uint8_t>(payload[0]);
    const bool selected = SelectedItem >= 0 && static_cast<std::size_t>(SelectedItem) < Items.size();
    // 0 means the item was used, 1 to 6 select a refusal text; a higher value changes nothing.
    if (b == 0) {
        if (selected) {
            const TLix_SharkItem it = Items[SelectedItem];
            if (OwnRole() != nullptr) OwnRole()->RemoveItem(it.Id, it.Variant, it.ItemByte, kPendingState);
            // Counted here as well, so that the limits in ItemClicked hold for the next click
            // without waiting for a new record.
            if (it.Id == kResetPill) ++record[pet_shark::kResetPills];
            if (it.Id == kCrossPill) ++record[pet_shark::kCrossPills];
        }
        // The result is spent: a later result removes nothing that the list now holds at
        // the same place.
        SelectedItem = -1;
        CollectItems();
        RefreshItemImages();
        return;
    }
    static const auto kRefusals = TextPointers(SharkStateNotes);
    if (b > 6) return;
    PetNote(kRefusals[b - 1]);
    // A refused item stays in the bag and can be used again.
    if (selected) SetPending(SelectedItem, 0);
    SelectedItem = -1;
    RefreshItemImages();
}

void TLix_SharkMenu::ReleaseSelectedItem() {
    if (SelectedItem < 0) return;
    SetPending(SelectedItem, 0);
    RefreshItemImages();
}

// Needs a satiety of at least 10 and a training tiredness below 10. Both tests come before the
// request, so a refusal sends nothing and leaves the window open.
void TLix_SharkMenu::StartTraining() {
    const auto& r = PetRecord();
    if (r[pet_shark::kSatiety] <= 9) return PetNote("鲨鱼肚子饿了，无法进行！");
    if (r[pet_shark::kTrainingTired] >= 10) return PetNote("鲨鱼今天已经很累了，不适宜再训练！");
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    PetSend(0x09);
    if (SceneCtrl() != nullptr) SceneCtrl()->StartSmallGame(kTrainingKind);
    Close();
}

// Same course as StartTraining, but with the tiredness count of the game, so training does not use
// up the games.
void TLix_SharkMenu::StartSharkGame() {
    const auto& r = PetRecord();
    if (r[pet_shark::kSatiety] <= 9) return PetNote("鲨鱼肚子饿了，无法进行！");
    if (r[pet_shark::kGameTired] >= 10) return PetNote("鲨鱼今天已经很累了，不适宜再玩游戏！");
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    PetSend(0x0D);
    if (SceneCtrl() != nullptr) SceneCtrl()->StartSmallGame(kCatchKind);
    Close();
}

void TLix_SharkMenu::AskFeed() {
    // While the feeding animation runs, a further click asks nothing, so one meal is confirmed at
    // a time.
    if (Feeding->Running) return;
    Context().Questions().AskOkCancel(0, "喂食一次需花费10000两。", [this](bool ok, int32_t) { FeedConfirmed(ok); });
}

void TLix_SharkMenu::FeedConfirmed(bool ok) {
    if (!ok) return;
    // The animation starts on the player's confirmation, without waiting for an answer from the
    // server.
    Feeding->Play(Left + 97, Top + 80, 200, 0);
    PetSend(0x0C);
}

void TLix_SharkMenu::OpenPoints() { SharkPoint().Open(0, 0, {}); }

void TLix_SharkMenu::AskRename() {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptText("请输入新的名字", [this](bool ok, const ByteString& text) { RenameEntered(ok, text); });
}

// Only a text that passes both the word filter and the empty test is sent. The name in the record
// is left as it is here.
void TLix_SharkMenu::RenameEntered(bool ok, const ByteString& text) {
    if (!ok) return;
    if (ContainsDirtyWord(text)) {
        if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("请输入正确名称");
        return;
    }
    if (text.empty()) return PetNote("输入错误");
    PetSend(0x10, text);
}

void TLix_SharkMenu::AskAbandon() {
    Context().Questions().AskOkCancel(0, "确定要抛弃鲨鱼", [this](bool ok, int32_t) { AbandonConfirmed(ok); });
}

void TLix_SharkMenu::AbandonConfirmed(bool ok) {
    if (!ok) return;
    PetSend(0x11);
    Close();
}

void TLix_SharkMenu::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    const auto& r = PetRecord();
    // The name is stored as a length byte followed by its text. The length is capped at 16, so a
    // length byte of 20 still reads bytes 1 to 16.
    PetText(false, Left + 66, Top + 180, 0xFFFF, 200, 20,
            ByteString(reinterpret_cast<const char*>(r.data() + 1), std::min<uint8_t>(r[0], 16)));
    DrawMenuPicture(SharkPicture, Left + 139, Top + 45, true);
    static const auto kLabels = TextPointers(SharkStatLabels);
    for (int i = 0; i < 7; ++i) PetText(false, Left + 309, Top + 189 + 23 * i, 0xFFFF, 200, 20, kLabels[i] + Values[i]);
}

// The order sets what lies on top: background and texts, then the child controls, then the feeding
// animation over both.
void TLix_SharkMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Paint();
    Tqo_Form::Draw(handler);
    if (Feeding->Running) {
        DrawMenuPicture(FeedingBackdrop, Left + 92, Top + 75, true);
        Feeding->Run();
    }
}

// ---- the point window -------------------------------------------------------------------------

TLix_SharkPoint::TLix_SharkPoint() {
    SetBounds(250, 150, 254, 240);
    background_ = MenuPictureIndex("ash002");
    // The first four buttons add a point and the last four take one. The tag is the attribute's
    // index in Start and New: button 5 has tag 1 and sits at x 136, y 85.
    for (int i = 0; i < 8; ++i) {
        auto* b = new TLix_AddButton(this);
        b->SetBounds(i < 4 ? 116 : 136, 65 + 20 * (i % 4), 15, 15);
        b->Picture = MenuPictureIndex(i < 4 ? "new005" : "new006");
        b->Visible = true;
        b->Tag = i % 4;
        if (i < 4) b->OnTagClick = [this](int32_t tag) { GivePoint(tag); };
        else b->OnTagClick = [this](int32_t tag) { TakePoint(tag); };
        Buttons[i] = b;
    }
    CloseButton = NewPictureButton(this, 225, 13, 16, 16, "cls002", [this] { Close(); });
    CloseButton->Cursor = 9;
    CancelButton = NewPictureButton(this, 140, 200, 48, 20, "yes002", [this] { Close(); });
    OkButton = NewPictureButton(this, 70, 200, 48, 20, "yes001", [this] { Confirm(); });
    Visible = true;
}

// Starts a fresh edit. Mode 0 spends the shark's free points, mode 1 moves points within an
// allowance, and mode 2 moves them within a share of each start value.
void TLix_SharkPoint::Open(uint8_t mode, uint8_t allowance, const ByteString& reference) {
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    Sent = 0;
    const auto& r = PetRecord();
    Start = {r[pet_shark::kStrength], r[pet_shark::kSpeed], r[pet_shark::kStamina], r[pet_shark::kBurst],
             r[pet_shark::kPoints]};
    // Changes are made in New alone. Start stays as the base for the limits, and the record is not
    // touched, so closing the window discards the edit.
    New = Start;
    Reference = reference;
    // In the pill modes the pool starts empty, so a point must be taken from one attribute before
    // another can get it.
    Pool = mode == 0 ? Start[4] : 0;
    if (mode == 1) Allowance = allowance;
    Mode = mode;
    static const auto kTitles = TextPointers(SharkPillMenu);
    Title = mode <= 2 ? kTitles[mode] : "";
    TitleWidth = 12 * static_cast<int32_t>(Title.size());
    TitleY = Top + 20;
    // Centres the title at 12 pixels per byte: 8 bytes are 96 wide and start (254 - 96) / 2 = 79
    // pixels from the left edge.
    TitleX = Left + (Width - TitleWidth) / 2;
}

void TLix_SharkPoint::GivePoint(int32_t i) {
    if (i < 0 || i > 3 || Pool == 0 || New[i] >= 100) return;
    // The limit is tested before the step. With a start value of 50 it is 60: New = 60 still gets
    // a point, and 61 is refused.
    if (Mode == 2 && ((Start[i] > 30 && New[i] > Start[i] * 1.2) || (Start[i] <= 30 && New[i] > Start[i] * 1.4)))
        return PetNote("已达调整限制");
    --Pool;
    ++New[i];
}

void TLix_SharkPoint::TakePoint(int32_t i) {
    if (i < 0 || i > 3) return;
    // No mode goes below 20. With a start value of 30 this floor is reached before the mode 2
    // limit of 18.
    if (New[i] <= 20) return PetNote("已达属性下限");
    // In mode 0 only points given since the window opened can be taken back.
    if (Mode == 0 && New[i] <= Start[i]) return;
    if (Mode == 1) {
        // At most Allowance points may be unplaced at a time. A point given above the start value
        // can be taken back without the second test, which guards steps below the start value.
        if (Pool >= Allowance) return;
        if (New[i] <= Start[i] && !WithinPillAllowance()) return;
    }
    if (Mode == 2 && ((Start[i] > 30 && New[i] <= Start[i] * 0.8) || (Start[i] <= 30 && New[i] <= Start[i] * 0.6)))
        return PetNote("已达调整限制");
    ++Pool;
    --New[i];
}

bool TLix_SharkPoint::WithinPillAllowance() const {
    // Moving one point changes two attributes by 1 each, so the sum of differences is halved.
    // Starting at 2 counts the move being asked for: with an allowance of 1, an untouched shark
    // gives 2 / 2 = 1 and passes, and after one moved point 4 / 2 = 2 fails.
    int32_t s = 2;
    for (int k = 0; k < 5; ++k) s += std::abs(int32_t{New[k]} - int32_t{Start[k]});
    return Allowance >= s / 2;
}

void TLix_SharkPoint::Confirm() {
    if (Mode == 0) {
        // An unchanged pool means that no point was spent, so the window closes without a request.
        if (Pool != Start[4]) {
            // The fifth byte sent is the number of points still free, after the four attributes.
            New[4] = static_cast<uint8_t>(Pool);
            PetSend(0x12, ByteString(New.begin(), New.end()));
            Sent = 1;
        }
        return Close();
    }
    if (Mode == 1 || Mode == 2) {
        // An empty pool guarantees that each point taken was given again, so the sum of the
        // attributes is unchanged.
        if (Pool != 0) return PetNote("尚有点数未分配！");
        PetSend(0x1D, Reference + ByteString(New.begin(), New.begin() + 4));
        // Must be set before Close, which would otherwise release the item whose use was just
        // sent.
        Sent = 1;
        return Close();
    }
    Sent = 1;
    Close();
}

void TLix_SharkPoint::Close() {
    SetVisible(false);
    if (MenuHandler() != nullptr) {
        // This window gives up the modal state first; the main window then takes it back below if
        // it is still open.
        MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
    }
    TLix_SharkMenu* menu = Lix_SharkMenu();
    if (menu != nullptr && menu->Visible && MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(menu);
        MenuHandler()->SetModal(true, menu);
    }
    if (!Sent && menu != nullptr) menu->ReleaseSelectedItem();
}

void TLix_SharkPoint::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    PetText(true, TitleX, TitleY, 0x001F, TitleWidth, 24, Title);
    static constexpr const char* kLabels[4] = {"力量:", "速度:", "体力:", "爆发力:"};
    // Row i shows the start value and the edited value of attribute i, in the order of the button
    // tags.
    for (int i = 0; i < 4; ++i) {
        const int32_t y = Top + 65 + 20 * i;
        PetText(false, Left + 18, y, 0x0841, 120, 12, kLabels[i]);
        PetText(false, Left + 88, y, 0x001F, 40, 12, std::to_string(Start[i]));
        PetText(false, Left + 168, y, 0x001F, 40, 12, std::to_string(New[i]));
    }
    PetText(false, Left + 18, Top + 145, 0x0841, 120, 12, "点数:");
    PetText(false, Left + 68, Top + 145, 0x001F, 40, 12, std::to_string(Pool));
}

void TLix_SharkPoint::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The background goes first, since the buttons drawn by the form would be covered by it.
    Paint();
    Tqo_Form::Draw(handler);
}

}  // namespace qc
