/*
 * Runs the two windows that give a gift item, flowers or a sky lantern, to another player. An item
 * use opens a window and stores the item id in it; the player writes a text or takes one from a
 * drop-down, then chooses the receiver by map click or by name. Both ways hide the window but keep
 * it alive, because the answer comes later and finds the window, its text and its item id through
 * the global accessors. A valid answer sends the gift, then the chat text, then logs the line. The
 * drop-downs live in slots beside the windows and are freed with them or before them.
 */
#include "features/pets/gift_windows.h"

#include <algorithm>
#include <initializer_list>

#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "features/pets/face_picker.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/zv_airlightlist.h"
#include "features/pets/zv_purelistform.h"
#include "features/pets/zv_textinputform.h"
#include "net/out_code_152.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "windows/command_party.h"
#include "windows/command_target_picks.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

// One shared set of slots for both windows and their drop-downs; null means not made yet or
// already given up. Code that frees one of these clears its slot first, so a late callback finds
// null and does nothing.
struct FeaturesPetsGiftInstances {
    Tzv_GiveFlowerForm* Flower = nullptr;
    Tzv_AirLightForm* Lantern = nullptr;
    Tzv_ListBoxForm* LoveLines = nullptr;
    Tzv_AirLightList* Themes = nullptr;
    Tzv_AirLightList* Wishes = nullptr;
};

// The two channel values serve only to choose the stage session call in GiftSendChat; they are not
// put into the text sent there.
constexpr uint8_t kLoveChannel = 11;
constexpr uint8_t kWishChannel = 13;
constexpr uint8_t kGiftLogKind = 14;
constexpr int32_t kPickCursor = 7;
// The theme's fixed length in the gift message: it limits the editor, and SendTo cuts or pads to
// it.
constexpr size_t kThemeBytes = 8;
// Shortens a wish for the list and the label only; the memo receives the whole wish.
constexpr size_t kWishShownBytes = 56;

bool GiftSimplified() { return IsSimplifiedChinese(false); }

const char* GiftPicture(const char* simplified, const char* traditional) {
    return GiftSimplified() ? simplified : traditional;
}

Tqo_Button* GiftButton(Tqo_GrBasic* owner, const char* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

// The lowest and highest values are pixel positions of the thumb's Top. The scroll arithmetic
// repeats them as plain numbers (17 with a span of 50, 100 with a span of 52), so a changed track
// must be changed there too.
Tqo_ScrollButton* GiftThumb(Tqo_GrBasic* owner, int32_t x, int32_t y, int32_t lowest, int32_t highest) {
    auto* t = new Tqo_ScrollButton(owner);
    t->SetBounds(x, y, 10, 10);
    t->Picture = MenuPictureIndex("scr005");
    t->Orientation = 1;
    t->SetMinPos(lowest);
    t->SetMaxPos(highest);
    t->Visible = true;
    return t;
}

Tqo_Label* GiftLabel(Tqo_GrBasic* owner, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    auto* l = new Tqo_Label(owner);
    l->MoveTo(x, y);
    l->SetFontColor(colour);
    l->SetBackColor(0);
    l->SetCaption(text);
    l->Visible = true;
    return l;
}

// Removes every byte up to the blank from both ends, control bytes such as returns included. The
// cast to uint8_t matters where char is signed: the high bytes of Chinese text would otherwise be
// negative and be trimmed as blanks. A string of blanks only comes back empty.
ByteString GiftTrimmed(const ByteString& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<uint8_t>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// Every memo line, trimmed and followed by one blank. The trim takes a line's end mark (a
// return or a blank) with it; the last line of a text set whole has none, so no byte is
// cut off blindly.
ByteString GiftMemoText(const TRud_Memo& memo) {
    // An empty line still adds its blank: the lines "ab" and "" and "c" become "ab  c " with two
    // blanks in the middle.
    ByteString out;
    for (const ByteString& line : memo.Lines) out += GiftTrimmed(line) + " ";
    return out;
}

void GiftNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Accepts null, so callers can pass a drop-down's accessor without checking whether the list was
// ever made. Without a menu handler the window is just marked invisible at once.
void GiftHide(Tqo_GrBasic* window) {
    if (window == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(window);
    else window->Visible = false;
}

// Gives an empty name when the own player is not in the player list, so the log line is still
// built, with nothing before the colon.
ByteString GiftOwnName() {
    const int32_t own = ManManager() != nullptr ? ManManager()->OwnAvatarId : Context().OwnCharacter().OwnId();
    const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(own) : nullptr;
    return p != nullptr ? p->GetName() : ByteString();
}

int32_t GiftOwnId() {
    return ManManager() != nullptr ? ManManager()->OwnAvatarId : Context().OwnCharacter().OwnId();
}

// The online player of a typed name: its id, 0 for none.
int32_t GiftPlayerIdOf(const ByteString& name) {
    // Both callers refuse an id of 0 or less, so a name that is not found ends in a note to the
    // player and not in a message.
    if (PlayerManager() == nullptr) return 0;
    const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name));
    return p != nullptr ? p->Id : 0;
}

// The player character under the mouse, or null (the ground, an NPC, an id of 0 or less).
Tqo_Man* GiftPickedPlayer() {
    if (MenuHandler() == nullptr) return nullptr;
    Tqo_Man* man = CharacterAt(MenuHandler()->MouseX, MenuHandler()->MouseY);
    return man != nullptr && man->Id > 0 ? man : nullptr;
}

// The chat text (the receiver's id, then the text) goes out through the stage
// controller's lovers' or wish-lantern channel with the chat bar's item-link block, as
// typed chat does.
void GiftSendChat(uint8_t channel, int32_t receiverId, const ByteString& text) {
    StageSession* stage = CurrentSession();
    if (stage == nullptr) return;
    // Without the chat bar the link block is a single zero byte, not an empty string.
    const ByteString links = ControlForm() != nullptr ? ControlForm()->EditorLinkBlock() : ByteString(1, '\0');
    // The receiver's id goes in front of the text as a packed 32-bit integer, so the line is never
    // empty, even for a wish without words.
    const ByteString line = PackInt32(static_cast<uint32_t>(receiverId)) + text;
    // Any channel other than the love channel goes to the wish lantern call; a third channel would
    // need its own branch here.
    if (channel == kLoveChannel) stage->SayToLovers(links, line);
    else stage->SayToWishLantern(links, line);
}

void GiftLog(const ByteString& line) { Context().MessageLog().AddChatLineFrom(line, kGiftLogKind, true, -1); }

// Takes a plain function pointer, so an answer cannot capture its window. It must look the window
// up when the click comes, by which time it may be gone.
void GiftArmPick(void (*answer)()) {
    if (GameCursor() == nullptr) return;
    GameCursor()->SetCursor(kPickCursor);
    GameCursor()->BeginPick(answer);
}

// Called after a gift has been sent. A click that hits no player returns before this call.
void GiftCancelPick() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
}

// A list made, registered and owned by the context until the lantern frees it.
Tzv_AirLightList& GiftList(Tzv_AirLightList*& slot, const char* layout, void (*picked)(int32_t)) {
    // Layout and callback count only when the list is made; while the slot is filled, later calls
    // return the same list and ignore both.
    if (slot == nullptr) {
        Context().Adopt(slot, new Tzv_AirLightList(layout));
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
        slot->OnPick = picked;
    }
    return *slot;
}

void GiftFreeList(Tzv_AirLightList*& slot) {
    // The slot is a reference to the global pointer, so the address is copied before the slot is
    // cleared. Clearing first means that nothing can reach the list through its accessor while it
    // is being freed.
    Tzv_AirLightList* list = slot;
    if (list == nullptr) return;
    slot = nullptr;
    if (MenuHandler() != nullptr) MenuHandler()->FreeLater(list);
    else delete list;
}

}  // namespace

// The accessors return references to the slots, so the same call reads the pointer, fills it or
// clears it.
Tzv_GiveFlowerForm*& Zv_GiveFlowerForm() { return Instance<FeaturesPetsGiftInstances>().Flower; }
Tzv_AirLightForm*& Zv_AirLightForm() { return Instance<FeaturesPetsGiftInstances>().Lantern; }
Tzv_ListBoxForm*& ZvLoveLineList() { return Instance<FeaturesPetsGiftInstances>().LoveLines; }
Tzv_AirLightList*& ZvThemeList() { return Instance<FeaturesPetsGiftInstances>().Themes; }
Tzv_AirLightList*& ZvWishList() { return Instance<FeaturesPetsGiftInstances>().Wishes; }

// ---- the love-line list ------------------------------------------------------------------

Tzv_ListBox::Tzv_ListBox(Tqo_GrBasic* parent) : Tqo_ListBox(parent) {
    // The width counts per byte, not per character: a full row of 52 bytes is 52 * 12 = 624 pixels
    // wide.
    CellWidth = 12;
    CellHeight = 18;
    AutoSize = false;
}

// The click band is as long as the row's text, so a line of 10 bytes takes clicks over 120 pixels,
// from 20 to 139 right of the list's edge. Row 2 starts at 10 + 18 * 2 = 46 below its top. The
// result counts from the first row drawn; callers add FirstShown to get the item.
int32_t Tzv_ListBox::RowAt(int32_t x, int32_t y) const {
    const TPoint p = ScreenPos();
    const int32_t count = static_cast<int32_t>(Items.size());
    // The second condition ends the loop at the last item, so a list scrolled near its end, or an
    // empty one, is never read past its size.
    for (int32_t i = 0; i <= LastRow && FirstShown + i < count; ++i) {
        const ByteString& line = Items[static_cast<size_t>(FirstShown + i)];
        const int32_t shown = static_cast<int32_t>(std::min<size_t>(line.size(), static_cast<size_t>(CharsShown)));
        const int32_t top = p.Y + 10 + CellHeight * i;
        if (x >= p.X + 20 && x < p.X + 20 + CellWidth * shown && y >= top && y < top + CellHeight) return i;
    }
    return -1;
}

void Tzv_ListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    const int32_t count = static_cast<int32_t>(Items.size());
    for (int32_t i = 0; i <= LastRow && FirstShown + i < count; ++i) {
        const int32_t y = p.Y + 10 + CellHeight * i;
        // The highlight covers the full 624 pixels of a row, whatever the length of its text;
        // RowAt alone decides what a click selects.
        const bool under = handler.MouseX >= p.X + 9 && handler.MouseX < p.X + 9 + 624 && handler.MouseY >= y &&
                           handler.MouseY < y + CellHeight;
        const ByteString shown = CutToBytes(Items[static_cast<size_t>(FirstShown + i)], static_cast<size_t>(CharsShown));
        DrawSizedText(0, p.X + 9, y, 0, under ? 0x07E0 : 0xF800, under ? 0xF800 : 0, FillWidth, CellHeight, shown, true);
    }
    // The hover zone is worked out here while drawing, from FillWidth and four cell heights, and
    // not from the bounds of 440 by 50 given to the box. An invisible list returns above and never
    // becomes the hovered control.
    if (handler.MouseX >= p.X && handler.MouseX < p.X + FillWidth && handler.MouseY >= p.Y - 2 &&
        handler.MouseY < p.Y + 4 * CellHeight + 2)
        handler.SetHovered(this);
}

void Tzv_ListBox::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row < 0) return;
    // With FirstShown at 5, a click on row 2 selects item 7. A click outside the text bands
    // returned above and leaves the selection as it was.
    ItemIndex = FirstShown + row;
    if (OnSelect) OnSelect(ItemIndex);
}

Tzv_ListBoxForm::Tzv_ListBoxForm() {
    SetBounds(218, 241, 452, 95);
    Visible = false;
    Picture = MenuPictureIndex("lvr007");
    Box = new Tzv_ListBox(this);
    Box->SetBounds(0, 0, 440, 50);
    Box->Visible = true;
    // The flower window is looked up at each pick and not captured, because the list keeps no
    // pointer to it and the window may have been closed.
    Box->OnSelect = [](int32_t line) {
        if (Zv_GiveFlowerForm() != nullptr) Zv_GiveFlowerForm()->LoveLinePicked(line);
    };
    UpButton = GiftButton(this, "lvr008", 433, 6, 12, 12);
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = GiftButton(this, "lvr009", 433, 77, 12, 12);
    DownButton->OnClick = [this] { ScrollDown(); };
    // The track runs from 17 to 67, the 50 pixels that ThumbMoved and UpdateThumb calculate with.
    Thumb = GiftThumb(this, 435, 17, 17, 67);
    Thumb->OnMove = [this] { ThumbMoved(); };
}

void Tzv_ListBoxForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzv_ListBoxForm::ScrollUp() {
    Box->FirstShown = std::max(0, Box->FirstShown - 1);
    UpdateThumb();
}

void Tzv_ListBoxForm::ScrollDown() {
    const int32_t count = static_cast<int32_t>(Box->Items.size());
    // The highest first line is count - 3. ThumbMoved and UpdateThumb use the same limit, so the
    // three must change together or the thumb and the arrows will disagree about the end. With 53
    // lines FirstShown runs from 0 to 50.
    if (Box->FirstShown < count - 3) ++Box->FirstShown;
    UpdateThumb();
}

void Tzv_ListBoxForm::ThumbMoved() {
    const int32_t count = static_cast<int32_t>(Box->Items.size());
    // Multiplies before dividing, so the integer division loses as little as possible. With 53
    // lines and the thumb at 42 this gives 25 * 50 / 50 = 25. Three lines or fewer do not scroll.
    Box->FirstShown = count > 3 ? (Thumb->Top - 17) * (count - 3) / 50 : 0;
}

void Tzv_ListBoxForm::UpdateThumb() {
    const int32_t count = static_cast<int32_t>(Box->Items.size());
    Thumb->Top = Box->FirstShown == 0 || count <= 3 ? 17 : 17 + 50 * Box->FirstShown / (count - 3);
}

// ---- the flower window -------------------------------------------------------------------

void Tzv_Memo::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    TRud_Memo::MouseDown(shift, x, y);
    // Clears only the flag that ToggleLoveLines goes by, so the next press of the arrow button
    // counts as opening and not as closing.
    if (Zv_GiveFlowerForm() != nullptr) Zv_GiveFlowerForm()->LoveLinesOpen = 0;
}

Tzv_GiveFlowerForm::Tzv_GiveFlowerForm() {
    SetBounds(100, 160, 613, 237);
    Visible = false;
    Picture = MenuPictureIndex(GiftPicture("lvr001s", "lvr001"));
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(576, 21, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = true;
    CloseButton->OnClick = [this] { CloseAndFree(); };
    SampleLabel = GiftLabel(this, 122, 63, 0xF800, "点选右边箭头按钮可挑选经典情话");
    DropButton = GiftButton(this, "lvr006", 569, 60, 16, 20);
    DropButton->OnClick = [this] { ToggleLoveLines(); };
    Memo = new Tzv_Memo(this);
    Memo->SetBounds(30, 90, 540, 100);
    // Scrolling relies on these four rows: MemoDown, MemoThumbMoved and PlaceMemoThumb each
    // subtract a plain 4 from the line count.
    Memo->VisibleRows = 4;
    Memo->Visible = true;
    MemoUpButton = GiftButton(this, "lvr004", 573, 90, 13, 13);
    MemoUpButton->OnClick = [this] { MemoUp(); };
    MemoDownButton = GiftButton(this, "lvr005", 573, 162, 13, 13);
    MemoDownButton->OnClick = [this] { MemoDown(); };
    // The track of 100 to 152 gives the 100 and the 52 in the memo's scroll arithmetic.
    MemoThumb = GiftThumb(this, 574, 100, 100, 152);
    MemoThumb->OnMove = [this] { MemoThumbMoved(); };
    PickButton = GiftButton(this, GiftPicture("lvr002s", "lvr002"), 184, 184, 90, 25);
    PickButton->FontColor = 0xFFE0;
    PickButton->OnClick = [this] { SendByPick(); };
    NameButton = GiftButton(this, GiftPicture("lvr003s", "lvr003"), 358, 184, 90, 25);
    NameButton->FontColor = 0xFFE0;
    NameButton->OnClick = [this] { SendByName(); };
}

// The love-line pop-up goes with the window it belongs to.
Tzv_GiveFlowerForm::~Tzv_GiveFlowerForm() {
    // After CloseAndFree the slot is already null and nothing is left to do here. Otherwise the
    // list leaves the menu handler before it is deleted, so the handler keeps no pointer to a dead
    // form.
    if (Tzv_ListBoxForm* list = ZvLoveLineList()) {
        ZvLoveLineList() = nullptr;
        if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(list);
        delete list;
    }
}

// Starts each use with an empty memo and the hint in the label, since an existing window is reused
// and may still hold the last text.
void Tzv_GiveFlowerForm::Open() {
    SampleLabel->SetCaption("点选右边箭头按钮可挑选经典情话");
    Memo->Clear();
    Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->ShowLater(this);
        MenuHandler()->SetFocus(Memo);
    }
    Memo->Focused = true;
}

void Tzv_GiveFlowerForm::ToggleLoveLines() {
    const bool wasOpen = LoveLinesOpen != 0;
    LoveLinesOpen = wasOpen ? 0 : 1;
    if (wasOpen) return GiftHide(ZvLoveLineList());
    if (ZvLoveLineList() == nullptr) {
        // Made and filled on the first opening, then only hidden and shown again. It is not handed
        // to the context as the windows are: this window owns it and frees it in CloseAndFree or
        // in its destructor.
        ZvLoveLineList() = new Tzv_ListBoxForm();
        ZvLoveLineList()->Box->Clear();
        for (const ByteString& line : GiftLoveLines()) ZvLoveLineList()->Box->AddItem(line);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ZvLoveLineList());
    }
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(ZvLoveLineList());
    else ZvLoveLineList()->Visible = true;
}

void Tzv_GiveFlowerForm::LoveLinePicked(int32_t line) {
    const std::vector<ByteString>& lines = GiftLoveLines();
    // The index refers to GiftLoveLines, the same table in the same order that filled the list
    // box.
    if (line < 0 || static_cast<size_t>(line) >= lines.size()) return;
    const ByteString& text = lines[static_cast<size_t>(line)];
    LoveLinesOpen = 0;
    // The label shows at most 52 bytes, while the memo below gets the whole line, which is the
    // text that is sent.
    SampleLabel->SetCaption(CutToBytes(text, 52));
    Memo->Clear();
    Memo->SetText(text + " ");
    GiftHide(ZvLoveLineList());
}

void Tzv_GiveFlowerForm::MemoUp() {
    if (Memo->FirstLine > 0) {
        --Memo->FirstLine;
        ++Memo->CaretRow;
    }
    PlaceMemoThumb();
}

void Tzv_GiveFlowerForm::MemoDown() {
    if (Memo->FirstLine < Memo->LineCount - 4) {
        ++Memo->FirstLine;
        --Memo->CaretRow;
    }
    PlaceMemoThumb();
}

void Tzv_GiveFlowerForm::MemoThumbMoved() {
    const int32_t count = Memo->LineCount;
    if (count > 4) {
        const int32_t old = Memo->FirstLine;
        // With 10 lines and the thumb dragged to 130 this gives 30 * 6 / 52 = 3. PlaceMemoThumb
        // then snaps the thumb to that line's own position, 100 + 52 * 3 / 6 = 126.
        Memo->FirstLine = (MemoThumb->Top - 100) * (count - 4) / 52;
        Memo->CaretRow += old - Memo->FirstLine;
    } else {
        Memo->FirstLine = 0;
    }
    PlaceMemoThumb();
}

void Tzv_GiveFlowerForm::PlaceMemoThumb() {
    MemoLineCount = Memo->LineCount;
    // Exactly four lines would make the divisor zero, so anything up to four rests at the top of
    // the track.
    MemoThumb->Top = MemoLineCount > 4 ? 100 + 52 * Memo->FirstLine / (MemoLineCount - 4) : 100;
}

ByteString Tzv_GiveFlowerForm::ComposedText() const { return GiftMemoText(*Memo); }

void Tzv_GiveFlowerForm::SendByPick() {
    // The mode tells the two answers apart: FlowerPickAnswer works only in mode 1 and
    // FlowerNameAnswer sends only in mode 2, so an answer left over from the other way is ignored.
    // The window is hidden and not freed, because the answer still reads its memo and item id.
    SendMode = 1;
    GiftHide(ZvLoveLineList());
    GiftHide(this);
    GiftArmPick(FlowerPickAnswer);
}

void Tzv_GiveFlowerForm::SendByName() {
    SendMode = 2;
    GiftHide(ZvLoveLineList());
    GiftHide(this);
    if (Zv_TextInputForm() == nullptr) return;
    Zv_TextInputForm()->PromptName("请输入收花的玩家姓名(可点选下拉按钮使用玩家名单)", kFriendNames, FlowerNameAnswer);
}

void Tzv_GiveFlowerForm::CloseAndFree() {
    if (Tzv_ListBoxForm* list = ZvLoveLineList()) {
        // Clearing the slot here also keeps the destructor, which runs later, from deleting the
        // same list a second time.
        ZvLoveLineList() = nullptr;
        if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(list);
        else delete list;
    }
    // The window is freed at the end of the tick; its global is cleared now, so the next
    // flower item makes a new one.
    Zv_GiveFlowerForm() = nullptr;
    if (MenuHandler() != nullptr) MenuHandler()->CloseAndFreeLater(this);
}

void Tzv_GiveFlowerForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // Set again at every paint, so the memo counts as focused even after a click on another
    // control.
    Memo->Focused = true;
}

void Tzv_GiveFlowerForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    LoveLinesOpen = 0;
}

// Sends the flowers with the memo's text to a valid receiver and echoes the line.
static void SendFlowersTo(Tzv_GiveFlowerForm& w, int32_t receiverId, const ByteString& receiverName) {
    // MessageText must be filled before this call; both answers take it from the memo first. The
    // gift goes out before the chat text that belongs to it.
    if (MsgSender() != nullptr) SendFlowerGive(*MsgSender(), w.ItemId, receiverId);
    GiftSendChat(kLoveChannel, receiverId, w.MessageText);
    // For own name A, receiver "B " and one memo line "hi" the log shows "<情>A: B,hi " with the
    // memo's closing blank kept.
    GiftLog("<情>" + GiftOwnName() + ": " + GiftTrimmed(receiverName) + "," + w.MessageText);
}

void FlowerPickAnswer() {
    Tzv_GiveFlowerForm* w = Zv_GiveFlowerForm();
    if (w == nullptr || w->SendMode != 1) return;
    Tqo_Man* man = GiftPickedPlayer();
    // A miss returns before GiftCancelPick, so this code does not end the pick itself; only a
    // click on a player does.
    if (man == nullptr) return GiftNote("欲送花请点选玩家!");
    w->MessageText = w->ComposedText();
    SendFlowersTo(*w, man->Id, man->GetName());
    GiftCancelPick();
}

void FlowerNameAnswer(bool ok, const ByteString& name) {
    Tzv_GiveFlowerForm* w = Zv_GiveFlowerForm();
    if (w == nullptr) return;
    // The text is taken over even when the prompt was cancelled; the checks after it decide only
    // about sending.
    w->MessageText = w->ComposedText();
    if (w->SendMode != 2 || !ok) return;
    const int32_t id = GiftPlayerIdOf(name);
    if (id <= 0) return GiftNote("无此玩家或玩家未上线，所以无法送花");
    SendFlowersTo(*w, id, name);
}

// ---- the lantern window ------------------------------------------------------------------

void Tzv_AirLightMemo::MouseEnter() {
    Tzv_GeneralMemo::MouseEnter();
    if (Tzv_AirLightForm* w = Zv_AirLightForm()) w->ThemesOpen = w->WishesOpen = 0;
}

Tzv_AirLightForm::Tzv_AirLightForm() {
    SetBounds(80, 100, 400, 300);
    Visible = true;
    Picture = MenuPictureIndex(GiftPicture("tnd001s", "tnd001"));
    // Outside simplified Chinese both overlays keep their -1, which Paint takes as nothing to
    // draw.
    if (GiftSimplified()) {
        OverlayA = MenuPictureIndex("tnd001s1");
        OverlayB = MenuPictureIndex("tnd001s2");
    }
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(600, 25, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = true;
    CloseButton->OnClick = [this] { CloseLists(); };
    NameButton = GiftButton(this, GiftPicture("lvr003s", "lvr003"), 358, 215, 90, 25);
    NameButton->OnClick = [this] { SendByName(); };
    PickButton = GiftButton(this, GiftPicture("lvr002s", "lvr002"), 184, 215, 90, 25);
    PickButton->OnClick = [this] { SendByPick(); };
    ThemeButton = GiftButton(this, "tnd004", 210, 70, 16, 18);
    ThemeButton->OnClick = [this] { ToggleThemes(); };
    WishButton = GiftButton(this, "tnd004", 599, 94, 16, 18);
    WishButton->OnClick = [this] { ToggleWishes(); };
    // The memo's arrows and thumb are only drawn: four lines fit its samples.
    MemoUpButton = GiftButton(this, "tnd002", 601, 124, 13, 12);
    MemoDownButton = GiftButton(this, "tnd003", 601, 195, 13, 12);
    MemoThumb = GiftThumb(this, 603, 134, 134, 185);
    ThemeEditor = new Tqo_Editor(this);
    ThemeEditor->SetBounds(237, 66, 100, 26);
    // Eight bytes hold four Chinese characters, as GBK uses two bytes for each.
    ThemeEditor->SetMaxLength(static_cast<int32_t>(kThemeBytes));
    ThemeEditor->SetFontSize(0);
    ThemeEditor->CaretPicture = MenuPictureIndex("crt007");
    ThemeEditor->SetFontColor(0xFFE0);
    ThemeEditor->BackColor = 0;
    ThemeEditor->Visible = true;
    WishMemo = new Tzv_AirLightMemo(this);
    WishMemo->SetBounds(31, 119, 570, 80);
    WishMemo->VisibleRows = 4;
    WishMemo->Visible = true;
    ThemeLabel = GiftLabel(this, 127, 71, 0x07E0, "主题范例");
    WishLabel = GiftLabel(this, 127, 95, 0x07E0, "点选右边箭头按钮可挑选经典愿望");
}

Tzv_AirLightForm::~Tzv_AirLightForm() {
    // Passes the slots themselves, so both accessors return null afterwards. Lists that were never
    // opened, or that CloseLists already freed, are skipped.
    GiftFreeList(ZvThemeList());
    GiftFreeList(ZvWishList());
}

// WishText has to be empty before a send, because SendTo appends the memo to it and does not
// replace it. The item id is cleared too, so it must be set after this call.
void Tzv_AirLightForm::Reset() {
    ThemeLabel->SetCaption("主题范例");
    WishLabel->SetCaption("点选右边箭头按钮可挑选经典愿望");
    ThemeEditor->SetText({});
    WishMemo->Clear();
    ReceiverName.clear();
    Theme.clear();
    WishText.clear();
    ItemId = 0;
}

void Tzv_AirLightForm::ShowForm() {
    Visible = true;
    NameButton->Visible = true;
    PickButton->Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    // CloseLists ends this modal state. Both ways of sending call it first, so that the map or the
    // name prompt can take the input.
    MenuHandler()->SetModal(true, this);
}

void Tzv_AirLightForm::ToggleThemes() {
    const bool wasOpen = ThemesOpen != 0;
    ThemesOpen = wasOpen ? 0 : 1;
    if (wasOpen) {
        if (ZvThemeList() != nullptr) ZvThemeList()->HideList();
        return;
    }
    // The callback is a plain function pointer without captures, so it finds the lantern window
    // through its global at the time of the pick.
    Tzv_AirLightList& list = GiftList(ZvThemeList(), "tnd005", [](int32_t i) {
        if (Zv_AirLightForm() != nullptr) Zv_AirLightForm()->ThemePicked(i);
    });
    // Worked out at each opening from the window's current corner, so the list follows a window
    // that has been moved.
    list.Left = Left + 123;
    list.Top = Top + 87;
    list.Lines = GiftLanternThemes();
    list.SecondLines.clear();
    list.VisibleRows = 6;
    list.ShowList(kPickTheme);
}

void Tzv_AirLightForm::ToggleWishes() {
    const bool wasOpen = WishesOpen != 0;
    WishesOpen = wasOpen ? 0 : 1;
    if (wasOpen) {
        if (ZvWishList() != nullptr) ZvWishList()->HideList();
        return;
    }
    Tzv_AirLightList& list = GiftList(ZvWishList(), "tnd006", [](int32_t i) {
        if (Zv_AirLightForm() != nullptr) Zv_AirLightForm()->WishPicked(i);
    });
    list.Left = Left + 123;
    list.Top = Top + 112;
    list.Lines.clear();
    // Only the shown text is cut. WishPicked uses the index in the full table, so this loop must
    // keep every wish in its order; skipping one would shift all picks after it.
    for (const ByteString& wish : GiftLanternWishes()) list.Lines.push_back(CutToBytes(wish, kWishShownBytes));
    list.SecondLines.clear();
    list.VisibleRows = 6;
    list.ShowList(kPickWish);
}

void Tzv_AirLightForm::ThemePicked(int32_t index) {
    const std::vector<ByteString>& themes = GiftLanternThemes();
    if (index < 0 || static_cast<size_t>(index) >= themes.size()) return;
    const ByteString& line = themes[static_cast<size_t>(index)];
    ThemeLabel->SetCaption(line);
    // The sample tables are GBK already: a Big5 conversion would garble them.
    ThemeEditor->SetText(line);
    ThemesOpen = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(ThemeEditor);
}

void Tzv_AirLightForm::WishPicked(int32_t index) {
    const std::vector<ByteString>& wishes = GiftLanternWishes();
    if (index < 0 || static_cast<size_t>(index) >= wishes.size()) return;
    const ByteString& wish = wishes[static_cast<size_t>(index)];
    WishLabel->SetCaption(CutToBytes(wish, kWishShownBytes));
    WishMemo->Clear();
    WishMemo->SetText(wish + " ");
    // Puts the caret behind the inserted wish, so that with the focus set below typing carries on
    // after it.
    WishMemo->MoveCaretToLineEnd();
    WishesOpen = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(WishMemo);
}

// Frees the lists and does not just hide them; the next toggle makes them anew through GiftList.
// The flags are cleared along with them, or the next press would count as closing a list that is
// gone.
void Tzv_AirLightForm::CloseLists() {
    GiftFreeList(ZvThemeList());
    GiftFreeList(ZvWishList());
    ThemesOpen = WishesOpen = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
}

void Tzv_AirLightForm::SendByPick() {
    CloseLists();
    GiftHide(this);
    GiftArmPick([] {
        if (Zv_AirLightForm() != nullptr) Zv_AirLightForm()->PickAnswer();
    });
}

void Tzv_AirLightForm::SendByName() {
    CloseLists();
    GiftHide(this);
    if (Zv_TextInputForm() == nullptr) return;
    Zv_TextInputForm()->PromptName("请输入接收天灯的玩家姓名(可点选下拉按钮使用玩家名单)", kFriendNames,
                                   [](bool ok, const ByteString& name) {
                                       if (Zv_AirLightForm() != nullptr) Zv_AirLightForm()->NameAnswer(ok, name);
                                   });
}

void Tzv_AirLightForm::PickAnswer() {
    Tqo_Man* man = GiftPickedPlayer();
    // As with the flowers, a miss gives a note and leaves the pick alone; GiftCancelPick follows
    // only a gift that was sent.
    if (man == nullptr) return GiftNote("赠送天灯请点选玩家");
    SendTo(man->Id, man->GetName());
    GiftCancelPick();
}

void Tzv_AirLightForm::NameAnswer(bool ok, const ByteString& name) {
    if (!ok) return;
    const int32_t id = GiftPlayerIdOf(name);
    if (id <= 0) return GiftNote("无此玩家或玩家未上线，所以无法送天灯");
    SendTo(id, name);
}

void Tzv_AirLightForm::SendTo(int32_t receiverId, const ByteString& receiverName) {
    ReceiverName = receiverName;
    Theme = ThemeEditor->Text;
    // Memo lines "a" and "b" give "a b " and after the trim "a b". A memo of blanks only ends as
    // an empty wish, which chooses the wordless log lines below.
    WishText = GiftTrimmed(WishText + GiftMemoText(*WishMemo));
    // The theme always goes out as exactly 8 bytes, blank-padded.
    ByteString theme = CutToBytes(Theme, kThemeBytes);
    // A theme "ab" gets six blanks. The subtraction is unsigned and relies on the cut above
    // leaving no more than 8 bytes.
    theme.append(kThemeBytes - theme.size(), ' ');
    if (MsgSender() != nullptr) SendSkyLanternGive(*MsgSender(), receiverId, ItemId, theme);
    GiftSendChat(kWishChannel, receiverId, WishText);
    // Three cases: a wish is logged with both names and its text; without one, the line says that
    // a lantern was given in silence, either to oneself or to the named receiver.
    if (!WishText.empty()) GiftLog("<愿>" + GiftOwnName() + ": " + ReceiverName + "," + WishText);
    else if (receiverId == GiftOwnId()) GiftLog("<愿>你默然不语地送了一个天灯给自己");
    else GiftLog("<愿>你默然不语地送了一个天灯给" + ReceiverName);
}

void Tzv_AirLightForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (OverlayA >= 0) DrawMenuPicture(OverlayA, Left + 239, Top + 27, true);
    if (OverlayB >= 0) DrawMenuPicture(OverlayB, Left + 27, Top + 65, true);
}

void Tzv_AirLightForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    // The flags alone are reset, so the next press of either arrow button opens its list.
    ThemesOpen = WishesOpen = 0;
}

// ---- opening -------------------------------------------------------------------------------

void OpenFlowerWindow(int32_t itemId) {
    // One window serves all flower items: it is made when the slot is empty and reused otherwise,
    // with the item id replaced at each opening. CloseAndFree empties the slot, so the use after
    // that makes a new window.
    if (Zv_GiveFlowerForm() == nullptr) {
        Context().Adopt(Zv_GiveFlowerForm(), new Tzv_GiveFlowerForm());
        Zv_GiveFlowerForm()->BindGlobal(Zv_GiveFlowerForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zv_GiveFlowerForm());
    }
    Zv_GiveFlowerForm()->ItemId = itemId;
    Zv_GiveFlowerForm()->Open();
}

void OpenLanternWindow(int32_t itemId) {
    if (Zv_AirLightForm() == nullptr) {
        Context().Adopt(Zv_AirLightForm(), new Tzv_AirLightForm());
        Zv_AirLightForm()->BindGlobal(Zv_AirLightForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zv_AirLightForm());
    }
    Zv_AirLightForm()->Reset();
    // Has to follow Reset, which sets the item id to 0.
    Zv_AirLightForm()->ItemId = itemId;
    Zv_AirLightForm()->ShowForm();
}

void HideSocialWindows() {
    // The windows are of different classes and share only their base type, so the list's element
    // type is spelled out. Empty slots and windows already hidden are passed over.
    for (Tqo_GrBasic* w : std::initializer_list<Tqo_GrBasic*>{Zv_GiveFlowerForm(), PureListForm(), Zv_FaceOffForm(),
                                                               Zv_MercenaryForm(), Zv_AirLightForm()})
        if (w != nullptr && w->Visible) GiftHide(w);
}

void InstallGiftWindowOpeners(NpcServiceWindows& table) {
    NpcServiceWindows::Opener flower;
    flower.exists = [] { return Zv_GiveFlowerForm() != nullptr; };
    flower.open = [](const NpcWindowCall& call) {
        // This operation is tested first because it needs no values. Any other operation opens the
        // window with the first value as the item id, and a call without values does nothing.
        if (call.operation == "HideSocialWindows") HideSocialWindows();
        else if (!call.values.empty()) OpenFlowerWindow(call.values.front());
    };
    table.Register("Tzv_GiveFlowerForm", std::move(flower));
    NpcServiceWindows::Opener lantern;
    lantern.exists = [] { return Zv_AirLightForm() != nullptr; };
    lantern.open = [](const NpcWindowCall& call) {
        if (!call.values.empty()) OpenLanternWindow(call.values.front());
    };
    table.Register("Tzv_AirLightForm", std::move(lantern));
}

}  // namespace qc
