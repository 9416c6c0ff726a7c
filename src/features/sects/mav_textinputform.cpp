/*
 * Runs one modal text question at a time. Prompt stores the answer callback, clears and focuses
 * the editor and makes the form modal; Confirm or Cancel then dismisses the form before calling
 * the callback. The look-up pop-up is a separate form that reads its lines from the LookUpList of
 * whatever prompt SharedTextPrompt holds and returns a clicked line through PickLine, so both
 * depend on that global. Mode picks the source of the list, and mode 5 refills it for each
 * category clicked. The digits-only editor at the end stands apart and parses its text again after
 * each input.
 */
#include "features/sects/mav_textinputform.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "features/transport/mav_npctalk.h"
#include "platform/files.h"
#include "ui/menu_handler.h"
#include "world/item_place_rules.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSectsMavTextinputformInstances {
    TMav_TextInputForm* SharedTextPrompt = nullptr;
};

// Hands out the slot by reference because the destructor and Dismiss clear it through this call,
// not only read it.
TMav_TextInputForm*& SharedTextPrompt() { return Instance<FeaturesSectsMavTextinputformInstances>().SharedTextPrompt; }

namespace {

// The index is the category number, so the order here must match the first five entries of
// kLabels. The texts are split once, on the first call, and kept from then on.
const std::array<std::vector<ByteString>, 5>& BasePlaces() {
    // Towns, sect places, headquarters, training caves and famous places.
    static const std::array<std::vector<ByteString>, 5> t = {
        TextLines(CityNames), TextLines(SectPlaceNames), TextLines(FortressShortNames), TextLines(CaveNames),
        TextLines(EventPlaceNames)};
    return t;
}

// All the names in one list: the teleport destinations in their order.
std::vector<ByteString> MixedPlaces() { return TeleportDestinationNames(); }

// These are screen positions, not offsets from the form: Paint and MouseDown use them without
// adding Left or Top. They fit the form's place at (300, 170), so moving the form means moving
// these too.
const std::array<PlaceCategoryLabel, 6> kLabels = {{{PlaceKindNames[0].data(), 327, 226},
                                                    {PlaceKindNames[1].data(), 370, 226},
                                                    {PlaceKindNames[2].data(), 413, 226},
                                                    {PlaceKindNames[3].data(), 456, 226},
                                                    {PlaceKindNames[4].data(), 350, 256},
                                                    {PlaceKindNames[5].data(), 456, 256}}};

// Eight pixels per byte, so a four-byte label is 32 wide. Paint and the click test share this
// width, which keeps the lit area and the clickable area equal.
int32_t LabelWidth(const PlaceCategoryLabel& l) { return 8 * static_cast<int32_t>(ByteString(l.text).size()); }

// Cuts at each newline, drops one trailing carriage return and keeps at most 30 bytes of a line.
// Empty lines stay, but a final newline adds none: "ab\r\n\r\ncd\n" gives "ab", "" and "cd".
std::vector<ByteString> SplitLines(const ByteString& text) {
    std::vector<ByteString> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == ByteString::npos) end = text.size();
        ByteString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.substr(0, 30));
        // Without a closing newline, end is text.size(), so start passes it and the loop stops
        // after the last line.
        start = end + 1;
    }
    return lines;
}

}  // namespace

// The reference points into a static list and stays valid after the call. A category outside 0 to
// 5 gets an empty list instead of an index past the array.
const std::vector<ByteString>& PlaceNamesOf(int32_t category) {
    static const std::vector<ByteString> mixed = MixedPlaces();
    static const std::vector<ByteString> none;
    if (category == 5) return mixed;
    return category >= 0 && category < 5 ? BasePlaces()[static_cast<size_t>(category)] : none;
}

// Clamps where PlaceNamesOf returns nothing: -1 gives the first label and 9 the sixth.
const PlaceCategoryLabel& PlaceLabel(int32_t category) { return kLabels[static_cast<size_t>(std::clamp(category, 0, 5))]; }

// ---- the look-up pop-up -------------------------------------------------------------------

TMav_TextInputPop::TMav_TextInputPop() {
    SetBounds(90, 50, 140, 199);
    Picture = MenuPictureIndex("zil001");
    TrackPicture = MenuPictureIndex("ash011");
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(122, 4, 15, 15);
    UpButton->Picture = MenuPictureIndex("npg001");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(122, 180, 15, 15);
    DownButton->Picture = MenuPictureIndex("npg002");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->Orientation = 1;
    Thumb->SetBounds(125, 20, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    // The range 20 to 168 is the 148 pixels of travel that ThumbMoved and PlaceThumb calculate
    // with; the three must change together.
    Thumb->SetMinPos(20);
    Thumb->SetMaxPos(168);
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
}

// Leaves TopLine alone, so a caller that swaps the list for another resets TopLine itself, as
// OpenLookUp and SetAuthorisedNames do.
void TMav_TextInputPop::SetLineCount(int32_t n) {
    LineCount = std::max(0, n);
    VisibleLines = std::min(LineCount, 8);
}

void TMav_TextInputPop::ScrollUp() {
    if (TopLine >= 1) {
        --TopLine;
        PlaceThumb();
    }
}

// Stops when the last eight lines fill the page: with 11 lines TopLine ends at 3. With eight or
// fewer the limit is zero or below, so nothing scrolls.
void TMav_TextInputPop::ScrollDown() {
    if (TopLine < LineCount - 8) {
        ++TopLine;
        PlaceThumb();
    }
}

// The inverse of PlaceThumb. With 18 lines and the thumb at 94, 10 * 74 / 148 gives TopLine 5. The
// thumb itself is not moved here, so it follows the mouse freely until its release snaps it to the
// line's exact place.
void TMav_TextInputPop::ThumbMoved() {
    if (LineCount > 8) TopLine = std::clamp((LineCount - 8) * (Thumb->Top - 20) / 148, 0, LineCount - 8);
}

// With 18 lines and TopLine 5 the thumb goes to 20 + 740 / 10 = 94. The test for eight or fewer
// also keeps the divisor from being zero.
void TMav_TextInputPop::PlaceThumb() { Thumb->Top = LineCount <= 8 ? 20 : 20 + 148 * TopLine / (LineCount - 8); }

// Takes screen coordinates. Rows start 20 pixels apart but answer on only 17 of them, Top + 22 to
// Top + 38 for row 0, so a point in the gap between two rows gives -1.
int32_t TMav_TextInputPop::LineAt(int32_t x, int32_t y) const {
    for (int32_t r = 0; r < VisibleLines; ++r)
        if (x >= Left + 4 && x <= Left + 132 && y >= Top + 22 + 20 * r && y <= Top + 38 + 20 * r) return r;
    return -1;
}

// The row on the page becomes an index into the whole list by adding TopLine; PickLine checks it
// against the list's size.
void TMav_TextInputPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t r = LineAt(x, y);
    if (r >= 0 && SharedTextPrompt()) SharedTextPrompt()->PickLine(TopLine + r);
}

void TMav_TextInputPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 140, 199}, true);
    DrawMenuPictureRect(TrackPicture, Left + 125, Top + 20, platform::Rect{0, 0, 10, 150}, true);
    DrawMenuPictureRect(TrackPicture, Left + 125, Top + 170, platform::Rect{0, 286, 10, 296}, true);
    // Looked up again on each draw, because Dismiss empties the list and the prompt may be gone
    // while LineCount still holds the old number.
    const std::vector<ByteString>* list = SharedTextPrompt() ? &SharedTextPrompt()->LookUpList : nullptr;
    const int32_t hover = LineAt(handler.MouseX, handler.MouseY);
    for (int32_t r = 0; list && r < VisibleLines; ++r) {
        const size_t n = static_cast<size_t>(TopLine + r);
        if (n >= list->size()) break;  // lines beyond the list are never drawn
        const bool lit = r == hover;
        DrawSizedText(0, Left + 5, Top + 22 + 20 * r, 0, lit ? 0x07E0 : 0x001F, lit ? 0xF800 : 0, 128, 15, (*list)[n],
                      true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the prompt ------------------------------------------------------------------------------

TMav_TextInputForm::TMav_TextInputForm(uint8_t mode) : Mode(mode) {
    SetBounds(300, 170, 254, 240);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("ash002");
    InputBoxPicture = MenuPictureIndex("yes003");
    Editor = new Tqo_Editor(this);
    Editor->SetBounds(43, 120, 150, 32);
    Editor->SetFontColor(0xFFE0);
    Editor->CaretPicture = MenuPictureIndex("crt007");
    // Mode 4 allows 30, the length SplitLines cuts its file lines to.
    Editor->SetMaxLength(mode == 4 ? 30 : 16);
    Editor->OnEnter = [this](uint16_t&, uint32_t) { PressOk(); };
    LookUpButton = new Tqo_Button(this);
    LookUpButton->SetBounds(182, 126, 17, 20);
    LookUpButton->Picture = MenuPictureIndex("ivt005");
    LookUpButton->OnClick = [this] { OpenLookUp(); };
    OkButton = new Tqo_ModalButton(this);
    OkButton->SetBounds(55, 180, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(137, 180, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { Cancel(); };
    // Unlike the buttons and the editor, the pop-up gets no owner; it is registered with the menu
    // handler as a form of its own, so the destructor has to take it out and delete it.
    Pop = new TMav_TextInputPop();
    if (MenuHandler()) MenuHandler()->AddForm(Pop);
    // Category is still 0 here, so mode 5 starts with the first place list. The count below is
    // read from the list and must follow this call.
    FillLookUpList();
    Pop->SetLineCount(static_cast<int32_t>(LookUpList.size()));
}

// The pop-up leaves the handler, both as the open pop-up and as a registered form, before it is
// deleted, so the handler keeps no pointer to freed memory. The global slot is cleared only if it
// still holds this prompt.
TMav_TextInputForm::~TMav_TextInputForm() {
    if (Pop) {
        if (MenuHandler()) {
            if (MenuHandler()->Popup == Pop) MenuHandler()->SetPopup(nullptr);
            MenuHandler()->RemoveForm(Pop);
        }
        delete Pop;
    }
    if (SharedTextPrompt() == this) SharedTextPrompt() = nullptr;
}

// Each byte short of 20 shifts the caption by four pixels, half the width of a byte: 8 bytes give
// 18 + 4 * 12 = 66.
int32_t TMav_TextInputForm::CaptionOffset(const ByteString& caption) {
    const int32_t length = static_cast<int32_t>(std::min<size_t>(caption.size(), 20));
    return length < 20 ? 18 + 4 * (20 - length) : 18;
}

// Clears first, so a source that is not there, such as no game set, leaves an empty list and not
// the previous lines.
void TMav_TextInputForm::FillLookUpList() {
    LookUpList.clear();
    switch (Mode) {
        case 1:
            for (const auto& [id, name] : Headquarters().GangNames) LookUpList.push_back(name);
            break;
        case 2:
            if (GameSet()) LookUpList = GameSet()->FriendNames;
            break;
        case 3:
            for (int32_t id : Context().World().NearbyIds()) {
                ByteString name;
                // Nearby players whose name cannot be found are left out, so the list can be
                // shorter than the id list.
                if (Context().World().PlayerName(id, name)) LookUpList.push_back(name);
            }
            break;
        case 4: {
            const auto path = ClientPath("prlfile\\LookUpItem.txt");
            const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
            // If the path or the file cannot be had, the list stays empty and the player can still
            // type.
            if (bytes) LookUpList = SplitLines(*bytes);
            break;
        }
        case 5: LookUpList = PlaceNamesOf(Category); break;
        case 6:
            // While a name is being granted the friends are offered; otherwise the opener
            // hands the authorised names over (SetAuthorisedNames).
            if (Context().CraftingWorld().ExpressAuthMode() == 1 && GameSet()) LookUpList = GameSet()->FriendNames;
            break;
        default: break;
    }
}

void TMav_TextInputForm::SetAuthorisedNames(const std::vector<ByteString>& names) {
    // While a name is being granted the list holds the friends, and names arriving then must not
    // replace it.
    if (Mode != 6 || Context().CraftingWorld().ExpressAuthMode() == 1) return;
    LookUpList.clear();
    for (const ByteString& name : names)
        if (!name.empty()) LookUpList.push_back(name);  // free places are skipped
    Pop->TopLine = 0;
    Pop->SetLineCount(static_cast<int32_t>(LookUpList.size()));
}

// A new call replaces the stored callback without running it. ListAlive is not set again here, so
// a dismissed form cannot ask another question; a new one has to be created.
void TMav_TextInputForm::Prompt(const ByteString& caption, Answer onAnswer) {
    OnAnswer = std::move(onAnswer);
    CaptionText = caption;
    Editor->SetAlignment(0);
    Editor->SetNumeric(0);
    Editor->Clear();
    if (MenuHandler()) MenuHandler()->SetFocus(Editor);
    if (!Visible) SetVisible(true);
    CaptionX = CaptionOffset(caption);
    OkButton->State = 0;
    if (MenuHandler()) MenuHandler()->SetModal(true, this);
}

// Opens the pop-up one pixel below the editor, whose bottom edge is at 120 + 32 = 152. Only mode 5
// rebuilds the list, since its category may have changed; the other modes keep their lines and
// scroll position.
void TMav_TextInputForm::OpenLookUp() {
    Pop->Popup(Left + 51, Top + 153);
    if (Mode != 5) return;
    Pop->TopLine = 0;
    Pop->PlaceThumb();
    FillLookUpList();
    // Puts the first name of the category into the editor at once; with an empty list the text
    // stays.
    PickLine(0);
    Pop->SetLineCount(static_cast<int32_t>(LookUpList.size()));
}

void TMav_TextInputForm::PickLine(int32_t n) {
    if (n >= 0 && static_cast<size_t>(n) < LookUpList.size()) Editor->SetText(LookUpList[static_cast<size_t>(n)]);
}

void TMav_TextInputForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (Mode != 5) return;
    for (int32_t i = 0; i < 6; ++i) {
        const PlaceCategoryLabel& l = kLabels[static_cast<size_t>(i)];
        // Both edges count as inside, the same rectangle Paint lights up under the mouse.
        if (x >= l.x && x <= l.x + LabelWidth(l) && y >= l.y && y <= l.y + 14) {
            Category = static_cast<uint8_t>(i);
            OpenLookUp();
            return;
        }
    }
}

// The callback and the text are copied out because Dismiss sets OnAnswer to null and gives up the
// form. Without a callback OK does nothing, whereas Cancel still closes the prompt.
void TMav_TextInputForm::Confirm() {
    if (!OnAnswer || !ListAlive) return;
    Answer answer = OnAnswer;
    const ByteString text = Editor->Text;
    // The prompt is gone before the answer runs, so the answer may ask the next question.
    Dismiss();
    answer(true, text);
}

// Sends Enter through the button itself, so the key and a click on OK take the same path.
void TMav_TextInputForm::PressOk() { OkButton->MouseDown(0, 0, 0); }

void TMav_TextInputForm::Cancel() {
    if (!ListAlive) return;
    Answer answer = OnAnswer;
    Dismiss();
    if (answer) answer(false, ByteString());
}

void TMav_TextInputForm::Dismiss() {
    if (!ListAlive) return;  // a second OK or Cancel in the same tick does nothing
    // Set before the handler is called below, so a Cancel that comes back from there returns at
    // once and the answer runs only once.
    ListAlive = false;
    LookUpList.clear();
    OnAnswer = nullptr;
    // Modality is given up only if this form still holds it; a window that has replaced the prompt
    // stays modal.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MenuHandler() && MenuHandler()->Popup == Pop) MenuHandler()->SetPopup(nullptr);
    // Unregistered and freed at the end of the tick: this may run inside the prompt's own
    // button click.
    if (SharedTextPrompt() == this) CloseAndFreeLater(SharedTextPrompt());
}

void TMav_TextInputForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The box is put together from two cuts of one picture: 130 pixels from its left end, then 40
    // from its right part at 43 + 130 = 173, making 170 in all.
    DrawMenuPictureRect(InputBoxPicture, Left + 43, Top + 128, platform::Rect{0, 0, 130, 32}, true);
    DrawMenuPictureRect(InputBoxPicture, Left + 173, Top + 128, platform::Rect{118, 0, 158, 32}, true);
    DrawSizedText(0, Left + CaptionX, Top + 24, 0, CaptionColor, CaptionBackColor, 208, 18, CaptionText, true);
    if (Mode != 5 || !MenuHandler()) return;
    for (int32_t i = 0; i < 6; ++i) {
        const PlaceCategoryLabel& l = kLabels[static_cast<size_t>(i)];
        const int32_t w = LabelWidth(l);
        const bool over = MenuHandler()->MouseX >= l.x && MenuHandler()->MouseX <= l.x + w && MenuHandler()->MouseY >= l.y &&
                          MenuHandler()->MouseY <= l.y + 14;
        // The chosen category is tested first, so it keeps its own colours under the mouse too.
        if (i == Category) DrawSizedText(0, l.x, l.y, 0, 0x001F, 0x07E0, w, 14, l.text, true);
        else if (over) DrawSizedText(0, l.x, l.y, 0, 0x001F, 0xFFE0, w, 14, l.text, true);
        else DrawSizedText(0, l.x, l.y, 0, 0x0841, 0, w, 14, l.text, true);
    }
}

void TMav_TextInputForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// ---- the numeric editor ----------------------------------------------------------------------

void TMav_Editor::InputChar(uint8_t c) {
    if (c < '0' || c > '9') return;
    Tqo_Editor::InputChar(c);
    RecomputeValue();
}

// A key can change the text without passing through InputChar, so the value is worked out again
// here as well.
void TMav_Editor::KeyDown(uint16_t& key, uint32_t shift) {
    Tqo_Editor::KeyDown(key, shift);
    RecomputeValue();
}

void TMav_Editor::MouseDown(uint32_t, int32_t, int32_t) {
    // The ship supply window takes a clicked editor as its active entry; without it the
    // click does nothing.
    Context().Sea().SupplyEntryClicked(Tag);
}

void TMav_Editor::RecomputeValue() {
    // A number longer than int32 saturates instead of relying on the owner's length limit.
    int64_t v = 0;
    bool any = false;
    // Spaces are skipped and the first other character that is not a digit ends the number: "12 3"
    // gives 123, "45x6" gives 45 and an empty text 0.
    for (char ch : Text) {
        if (ch == ' ') continue;
        if (ch < '0' || ch > '9') break;
        any = true;
        // Limiting v at each digit keeps it near ten times the int32 maximum at most, so the int64
        // cannot overflow however long the text is.
        v = std::min<int64_t>(v * 10 + (ch - '0'), std::numeric_limits<int32_t>::max());
    }
    Value = any ? static_cast<int32_t>(v) : 0;
}

}  // namespace qc
