/*
 * Runs three windows around feeding a beast: one shows its level and experience, one lets the
 * player choose an item and amount, and one asks for the amount of a feeding unit. Each lives in a
 * slot, is made hidden by EnsureBeastWindow, shown through ShowModal and released through
 * CloseBeastWindow. SetBeastData fills the first window, and its feed button opens the chooser and
 * closes the window itself. The chooser borrows the shared number prompt and gets the amount back
 * through its slot. The results leave as sea zone requests: 4 when the beast window is opened, 5
 * for an item, 7 for a unit.
 */
#include "features/sea/hoj_feedstbeast.h"

#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FeaturesSeaFeedStBeastInstances {
    THoj_FeedStBeast* Beast = nullptr;
    THoj_FeedStBeastForm* Chooser = nullptr;
    THoj_RewardFeedForm* Reward = nullptr;
};

struct BeastLevelRow {
    int32_t sprite;
    TPoint place;
    bool large;  // the window of levels 4 and 5
};
// Indexed directly by level, so there must be one row for each of the levels 0 to 5, and a level
// has to be checked before it is used here.
constexpr std::array<BeastLevelRow, 6> kLevels{{{44091, {145, 160}, false},
                                                {44086, {131, 140}, false},
                                                {44082, {145, 137}, false},
                                                {44088, {131, 128}, false},
                                                {44079, {150, 160}, true},
                                                {44090, {190, 210}, true}}};

// Where the level-dependent parts stand (window-relative): levels 0-3 and level 4.
struct BeastPlaces {
    int32_t textX, buttonX, buttonY, scaleX, scaleY;
    platform::Rect bar, feed;
    TPoint number;
};
// In both tables the bar is 230 pixels wide and starts at scaleX + 6, where Paint puts the filled
// part. BarFill scales to the same 230.
constexpr BeastPlaces kSmallPlaces{310, 335, 215, 204, 246, {210, 266, 440, 292}, {335, 215, 421, 245}, {315, 271}};
constexpr BeastPlaces kLargePlaces{370, 405, 253, 264, 316, {270, 326, 500, 352}, {405, 243, 491, 273}, {375, 341}};

constexpr uint16_t kRed = 0xF800;
constexpr int32_t kScaleColour = 21;

void BeastNote(const char* text, uint8_t kind) { Context().MessageLog().AddNote(text, kind); }

void BeastText(bool large, int32_t x, int32_t y, int32_t colour, int32_t width, const ByteString& text) {
    // Without a renderer or a surface nothing is drawn and no error is raised.
    if (ChineseRenderer() == nullptr || UiSurface() == nullptr) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, 0, colour, 0, width, 20, text, *UiSurface(), true);
    else ChineseRenderer()->DrawText(x, y, 0, colour, 0, width, 16, text, *UiSurface(), true);
}

// Left and top edges inside, right and bottom edges outside.
bool InRect(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Focus and modality, as the three windows show themselves.
void ShowModal(Tqo_GrBasic* window, Tqo_GrBasic* focus) {
    window->SetVisible(true);
    // Without a menu handler the window just becomes visible, with neither focus nor modality.
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(focus);
    MenuHandler()->SetModal(true, window);
}

// Modality off, unregistered and freed.
template <typename T>
void CloseBeastWindow(T* window, T*& slot) {
    // Modality is released only if this window holds it, so closing one window does not take it
    // from another that has just been shown.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == window) MenuHandler()->SetModal(false, nullptr);
    // Close is called from handlers of the window and its own buttons, so the object is still in
    // use at this point; hence CloseAndFreeLater and not a plain delete.
    if (slot == window) CloseAndFreeLater(slot);
}

template <typename T>
T& EnsureBeastWindow(T*& slot) {
    // Adoption, binding and registration happen once per instance; a filled slot is returned as it
    // is.
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler()) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

Tqo_Button* BeastButton(Tqo_Form* owner, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                        Notification click) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    b->Visible = b->Enabled = true;
    return b;
}

}  // namespace

THoj_FeedStBeast*& FeedStBeast() { return Instance<FeaturesSeaFeedStBeastInstances>().Beast; }
THoj_FeedStBeastForm*& FeedStBeastForm() { return Instance<FeaturesSeaFeedStBeastInstances>().Chooser; }
THoj_RewardFeedForm*& RewardFeedForm() { return Instance<FeaturesSeaFeedStBeastInstances>().Reward; }

void OpenFeedStBeast() {
    // The window is made hidden and stays so until Show; this function only makes it and sends the
    // request.
    EnsureBeastWindow(FeedStBeast());
    if (MsgSender() != nullptr) SendSeaZoneRequest(*MsgSender(), 4, {});
}

void OpenRewardFeedForm() {
    // A prompt that is already open is left alone, including the text typed so far.
    if (RewardFeedForm() != nullptr) return;
    EnsureBeastWindow(RewardFeedForm()).Show();
}

// ---- the beast window ------------------------------------------------------------------

THoj_FeedStBeast::THoj_FeedStBeast() {
    Enabled = true;
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->OnClick = [this] { Close(); };
    CloseButton->Visible = CloseButton->Enabled = true;
    // Must come after the close button is made, because LayOut places that button too.
    LayOut(0);
    FrameTime = UiTick();
    SetVisible(false);
}

void THoj_FeedStBeast::LayOut(uint8_t level) {
    // The level is used unchecked, so the caller must keep it at 5 or below, as SetBeastData does.
    if (kLevels[level].large) {
        SetBounds(180, 70, 522, 397);
        Picture = MenuPictureIndex("market01");
        CloseButton->SetBounds(490, 16, 16, 16);
        CloseButton->Picture = MenuPictureIndex("cls002");
    } else {
        SetBounds(185, 105, 489, 331);
        Picture = MenuPictureIndex("seaf09");
        CloseButton->SetBounds(456, 9, 23, 23);
        CloseButton->Picture = MenuPictureIndex("seaf08");
    }
}

int32_t THoj_FeedStBeast::BarFill(int32_t level, int64_t experience) {
    if (level < 0 || level >= 5) return 0;
    // Goes through whole percent first: with a threshold of 1000, an experience of 559 gives 55,
    // then 55 * 230 / 100 = 126. The 64-bit type keeps experience * 100 from overflowing. A
    // negative result or one above 255 gives 0.
    const int64_t fill = experience * 100 / kThresholds[static_cast<size_t>(level)] * 230 / 100;
    return fill < 0 || fill > 255 ? 0 : static_cast<int32_t>(fill);
}

void THoj_FeedStBeast::SetBeastData(const ByteString& payload) {
    ByteReader r(payload);
    Level = r.Byte();
    Experience = r.Int32();
    Value = r.Int32();
    // A higher level is stored but keeps the former layout; the other methods test for it before
    // they use the tables.
    if (Level <= 5) LayOut(Level);
    // Needs the new Level and Experience, so it stands last.
    Fill = BarFill(Level, Experience);
}

bool THoj_FeedStBeast::OnFeedButton(int32_t x, int32_t y) const {
    // At level 5 and above there is no feed button, and a click does nothing.
    if (Level > 4) return false;
    return InRect(Level == 4 ? kLargePlaces.feed : kSmallPlaces.feed, x, y);
}

void THoj_FeedStBeast::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // With a level outside the tables only the background appears.
    if (Level > 5) return;
    const ByteString level = ByteString("等级") + "：" + std::to_string(Level) + "级";
    // Level 5 shows the three lines of text alone, without button, scale or bar.
    if (Level == 5) {
        BeastText(true, Left + 390, Top + 130, kRed, 200, "海上总坛");
        BeastText(true, Left + 390, Top + 160, kRed, 200, "蛟龙圣兽");
        BeastText(true, Left + 390, Top + 190, kRed, 200, level);
        return;
    }
    const BeastPlaces& p = Level == 4 ? kLargePlaces : kSmallPlaces;
    BeastText(true, Left + p.textX, Top + 80, kRed, 200, "海上总坛");
    BeastText(true, Left + p.textX, Top + 110, kRed, 200, "蛟龙圣兽");
    BeastText(true, Left + p.textX, Top + 140, kRed, 200, level);
    DrawMenuPictureRect(MenuPictureIndex("lote01"), Left + p.buttonX, Top + p.buttonY, platform::Rect{86, 0, 172, 30},
                        true);
    BeastText(true, Left + p.buttonX + 10, Top + p.buttonY + 2, 0xFE04, 150, "喂 养");
    std::string threshold = std::to_string(kThresholds[Level]);
    // Pads the threshold to 27 characters so that it ends at the right of the scale: five digits
    // get 22 blanks. The test keeps the unsigned subtraction from wrapping for longer text.
    threshold.insert(0, threshold.size() < 27 ? 27 - threshold.size() : 0, ' ');
    BeastText(false, Left + p.scaleX, Top + p.scaleY, kScaleColour, 232, "0 " + threshold);
    DrawMenuPicture(MenuPictureIndex("gstove1"), Left + p.scaleX, Top + p.scaleY + 14, true);
    if (Fill > 0)
        DrawMenuPictureRect(MenuPictureIndex("gstove2"), Left + p.scaleX + 6, Top + p.scaleY + 20,
                            platform::Rect{0, 0, Fill, 26}, true);
}

void THoj_FeedStBeast::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (Level <= 5) {
        const uint32_t now = UiTick();
        // Advances by at most one picture per drawing, running from 0 to 9 and then back to 0,
        // however long the last drawing was ago.
        if (now - FrameTime > 110) {
            Frame = Frame >= 9 ? 0 : Frame + 1;
            FrameTime = now;
        }
        const BeastLevelRow& row = kLevels[Level];
        if (MainRole() != nullptr && UiSurface() != nullptr)
            MainRole()->DrawNpcPreview(Left + row.place.X, Top + row.place.Y, this, row.sprite, 3, 4, Frame,
                                       *UiSurface(), TRect{}, 0);
        if (Level < 5) {
            const BeastPlaces& p = Level == 4 ? kLargePlaces : kSmallPlaces;
            // The exact experience appears only while the mouse is over the bar. The mouse
            // position is made window-relative first, as the rectangles are.
            if (InRect(p.bar, handler.MouseX - Left, handler.MouseY - Top))
                BeastText(false, Left + p.number.X, Top + p.number.Y, kScaleColour, 232,
                          std::to_string(Experience));
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void THoj_FeedStBeast::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (!OnFeedButton(x - Left, y - Top)) return;
    // The chooser is shown first and takes the modality; Close then finds that this window no
    // longer holds it and leaves it alone.
    EnsureBeastWindow(FeedStBeastForm()).Show();
    Close();
}

void THoj_FeedStBeast::Show() { ShowModal(this, this); }

void THoj_FeedStBeast::Close() { CloseBeastWindow(this, FeedStBeast()); }

// ---- the feeding-item chooser -----------------------------------------------------------

THoj_FeedStBeastForm::THoj_FeedStBeastForm() {
    SetBounds(232, 38, 335, 436);
    Picture = MenuPictureIndex("seaf01");
    Enabled = true;
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(304, 9, 23, 23);
    close->Picture = MenuPictureIndex("seaf08");
    close->OnClick = [this] { Close(); };
    close->Visible = close->Enabled = true;
    BeastButton(this, 221, 338, 64, 28, "seaf12", [this] { Close(); });
    Grid = new TMav_Grid(this);
    Grid->SetBounds(64, 131, 272, 50);
    Grid->Build(0, 0, 0, 0);
    Grid->Visible = true;
    Grid->OnCellClick = [this](uint16_t code, uint16_t, uint8_t, uint8_t, uint16_t, int32_t) { ItemChosen(code); };
    SetVisible(false);
}

bool THoj_FeedStBeastForm::IsFeedItem(uint16_t id) {
    auto in = [id](int32_t a, int32_t b) { return id >= a && id <= b; };
    // Both ends of a range belong to it: 59096 is accepted by its number, while 59097 depends on
    // the item record's Bonus1Code below.
    if (in(59001, 59096) || in(59301, 59396) || in(59501, 59530) || in(61101, 61130)) return true;
    const int32_t use = ItemRecordOfId(id).Bonus1Code;
    return use >= 8001 && use <= 8004;
}

void THoj_FeedStBeastForm::FillGrid() {
    // The grid must have its four tabs before it can be filled.
    if (Grid->TabEntries.size() < 4) return;
    // The first three tabs get a single empty entry each; feeding items go only to the fourth. It
    // is cleared before the role is tested, so without a role no old items stay.
    for (size_t t = 0; t < 3; ++t) Grid->TabEntries[t].assign(1, TGridEntry{});
    Grid->TabEntries[3].clear();
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const TRoleBag& bag = role->Bag(4);
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || !IsFeedItem(e.Id())) continue;
        Grid->AddItem(4, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.State);
    }
}

void THoj_FeedStBeastForm::Paint() {
    // Refilled at each painting, so the grid follows changes in the bag without being told.
    FillGrid();
    Grid->Paint();
    DrawMenuPicture(Picture, Left, Top, true);
    BeastText(true, Left + 119, Top + 48, kScaleColour, 180, "圣兽喂养");
    DrawMenuPicture(MenuPictureIndex("market03"), Left + 64, Top + 132, true);
}

void THoj_FeedStBeastForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Claims the modality again with each drawing while visible. A window that should take over
    // therefore needs the chooser hidden first, as ItemChosen does.
    handler.SetModal(true, this);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void THoj_FeedStBeastForm::ItemChosen(uint16_t itemId) {
    Tqo_TextInputForm* prompt = TextInputForm();
    if (itemId == 0 || prompt == nullptr) return;
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    // If it stayed visible, the next Draw would take the modality back from the number prompt.
    SetVisible(false);
    // The amount held now is both the limit shown in the caption and the one AmountEntered checks
    // against.
    Held = OwnRole() != nullptr ? OwnRole()->CountItem(itemId) : 0;
    ItemId = itemId;
    // The editor belongs to a shared prompt, so the shorter limit is temporary: the answer sets 16
    // again, whether or not the chooser still exists.
    prompt->TextEditor->SetMaxLength(5);
    const ByteString caption = ByteString("请输入要喂养「") + ItemRecordOfId(itemId).Name.Str() + "」" + "物品的数量" +
                               "(1.." + std::to_string(Held) + ")";
    // The answer finds the chooser again through its slot: it may be gone by then.
    prompt->PromptNumber(caption, 0, [](bool ok, int32_t number) {
        if (FeedStBeastForm() != nullptr) FeedStBeastForm()->AmountEntered(ok, ok ? number : -1);
        else if (TextInputForm() != nullptr) TextInputForm()->TextEditor->SetMaxLength(16);
    });
}

void THoj_FeedStBeastForm::AmountEntered(bool confirmed, int32_t number) {
    if (TextInputForm() != nullptr) TextInputForm()->TextEditor->SetMaxLength(16);
    // A cancel arrives as -1 and takes this branch as well: the note appears and the chooser comes
    // back. With nothing held, each number ends here.
    if (number < 1 || number > Held) {
        BeastNote("请输入正确数量", 0);
        Show();
        return;
    }
    if (!confirmed) return;
    if (MsgSender() != nullptr) {
        ByteWriter w;
        // The request carries the item id first, then the number, both as 16-bit values.
        w.UInt16(ItemId);
        w.UInt16(static_cast<uint16_t>(number));
        SendSeaZoneRequest(*MsgSender(), 5, w.Buffer());
    }
    Close();
}

void THoj_FeedStBeastForm::Show() { ShowModal(this, this); }

void THoj_FeedStBeastForm::Close() { CloseBeastWindow(this, FeedStBeastForm()); }

// ---- the feeding-unit prompt -------------------------------------------------------------

THoj_RewardFeedForm::THoj_RewardFeedForm() {
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add004");
    Enabled = true;
    Editor = new Tqo_Editor(this);
    Editor->SetBounds(18, 45, 140, 32);
    Editor->Picture = MenuPictureIndex("yes003");
    Editor->SetFontColor(0xFFE0);
    Editor->SetBackColor(0);
    Editor->SetMaxLength(5);
    Editor->Visible = Editor->Enabled = true;
    Editor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    // The button captions are part of the pictures, so the display type selects the picture.
    const bool simplified = IsSimplifiedChinese(false);
    BeastButton(this, 30, 102, 48, 20, simplified ? "flw002s" : "flw002", [this] { Confirm(); });
    BeastButton(this, 112, 102, 48, 20, simplified ? "flw003s" : "flw003", [this] { Close(); });
    SetVisible(false);
}

void THoj_RewardFeedForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    BeastText(false, Left + 20, Top + 20, 0x001F, 240, "请输入一单位喂养金额");
}

void THoj_RewardFeedForm::Show() { ShowModal(this, Editor); }

void THoj_RewardFeedForm::Close() { CloseBeastWindow(this, RewardFeedForm()); }

void THoj_RewardFeedForm::Confirm() {
    const ByteString text = Editor->Text;
    bool digits = !text.empty();
    int64_t value = 0;
    for (char ch : text) {
        // One wrong character is enough to refuse the text, but the loop runs on. For "12345" the
        // value grows 1, 12, 123, 1234, 12345; once above 10000 it takes no more digits, so long
        // input cannot overflow it.
        if (ch < '0' || ch > '9') digits = false;
        // Beyond the limit the exact value no longer matters.
        else if (value <= 10000) value = value * 10 + (ch - '0');
    }
    // Empty text counts as not numeric, and either case closes the window.
    if (!digits) {
        BeastNote("别闹了！", 0);
        Close();
        return;
    }
    // Zero, also written as "000", does nothing and leaves the window open.
    if (value == 0) return;
    // 10000 itself is accepted. A larger value clears the editor and keeps the window for another
    // try.
    if (value > 10000) {
        BeastNote("喂养单位值不可大于 1 万", 2);
        Editor->SetText({});
        Show();
        return;
    }
    if (MsgSender() != nullptr) {
        ByteWriter w;
        w.Int32(static_cast<int32_t>(value));
        SendSeaZoneRequest(*MsgSender(), 7, w.Buffer());
    }
    Close();
}

}  // namespace qc
