/*
 * Browses linked text pages read from dat\Simulate.dat and afterwards lets a waiting sect command
 * go on. OpenSimulateWindow parses the file and opens the browser on the pages; LayoutPage works
 * out the entry boxes that Paint, Draw and MouseDown share, so it has to follow each change of
 * Page. A clicked entry leads to another page or, with target 0, closes the browser and shows its
 * text in a message box. Closing that box runs the command stored in the command panel; a file
 * without pages runs it at once.
 */
#include "features/sects/mav_simulate.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "features/sects/mav_myfactionform.h"
#include "platform/files.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/command_panel_fields.h"
#include "windows/master_commands.h"

namespace qc {

struct FeaturesSectsSimulateInstances {
    TMav_Simulate* Window = nullptr;
    TMav_MessageForm* Box = nullptr;
};

TMav_Simulate*& SimulateWindow() { return Instance<FeaturesSectsSimulateInstances>().Window; }
TMav_MessageForm*& SimulateMessageBox() { return Instance<FeaturesSectsSimulateInstances>().Box; }

namespace {

// Size of one page record: the title at 1, five entries from 257 in slots of 256, five target
// bytes from 1537, and the example at 1543, whose slot ends at 1543 + 256 = 1799. Bytes 0 and 1542
// are not read.
constexpr size_t kSimulatePageBytes = 1799;
constexpr int32_t kSimulateLineBytes = 54;
constexpr uint16_t kSimWhite = 0xFFFF;
constexpr uint16_t kSimGrey = 0x0841;
constexpr uint16_t kSimBlue = 0x001F;

// A length byte, then the text. The length is at most 255, so a string cannot run out of its
// 256-byte slot into the next field.
ByteString PageString(const ByteString& page, size_t at) {
    const size_t n = static_cast<uint8_t>(page[at]);
    return page.substr(at + 1, n);
}

// Rounds up: 54 bytes make one line, 55 make two, and an empty text makes none.
int32_t SimLines(size_t length) { return static_cast<int32_t>((length + kSimulateLineBytes - 1) / kSimulateLineBytes); }

void SimText(int32_t x, int32_t y, uint16_t colour, uint16_t back, int32_t wrap, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, back, wrap, 20, text, true);
}

bool SimInside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x <= r && y >= t && y <= b;
}

// Offsets are relative to the window; each button is 88 wide and reaches from y 430 to 454.
// MouseDown repeats the left edges 200 and 295 as plain numbers, so a button must be moved in both
// places.
struct SimButton {
    int32_t left;
    const char* label;
    int32_t labelX;
};
constexpr SimButton kSimButtons[3] = {{200, "回上页", 220}, {295, "举例", 323}, {390, "见习生", 410}};

constexpr const char* kTraineeNote[5] = {
    "※附注", "【门派见习生】", "权利：使用门频、看门派状况、捐款。",
    "可学武功：师父的基本功及部分自创武功，不能跟门派中其他的人互学。",
    "门派见习生可自行使用指令正式入派或维持门派见习生的身份或自由脱离，不受处罚。"};
// The step of 40 after 350 leaves room for the fourth text to wrap onto a second line.
constexpr int32_t kTraineeNoteY[5] = {290, 310, 330, 350, 390};

}  // namespace

// The file is a four-byte page count, low byte first, followed by the records. A file too short
// for the count gives no pages.
std::vector<SimulatePage> ReadSimulatePages(const ByteString& file) {
    std::vector<SimulatePage> pages;
    if (file.size() < 4) return pages;
    const uint32_t count = static_cast<uint8_t>(file[0]) | static_cast<uint32_t>(static_cast<uint8_t>(file[1])) << 8 |
                           static_cast<uint32_t>(static_cast<uint8_t>(file[2])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(file[3])) << 24;
    const size_t whole = (file.size() - 4) / kSimulatePageBytes;
    // The count is capped by the whole records present: a count of 10 in a file of 4 + 3 * 1799 =
    // 5401 bytes gives 3 pages, and a cut-off last record is dropped.
    for (size_t i = 0; i < whole && i < count; ++i) {
        const ByteString raw = file.substr(4 + i * kSimulatePageBytes, kSimulatePageBytes);
        SimulatePage p;
        p.Title = PageString(raw, 1);
        for (size_t e = 0; e < 5; ++e) {
            p.Entries[e] = PageString(raw, 257 + 256 * e);
            p.Targets[e] = static_cast<uint8_t>(raw[1537 + e]);
        }
        p.Example = PageString(raw, 1543);
        pages.push_back(std::move(p));
    }
    return pages;
}

// ---- the example pop-up ------------------------------------------------------------------

TMav_SimulatePop::TMav_SimulatePop() {
    SetBounds(330, 130, 254, 300);
    Picture = MenuPictureIndex("add007");
}

// The first three '@' end parts 0 to 2, and whatever follows goes to part 3. Parts without an '@'
// stay empty: "a@b" gives "a", "", "" and "b".
void TMav_SimulatePop::ParseExample(const ByteString& text) {
    size_t from = 0;
    for (size_t k = 0; k < 3; ++k) {
        const size_t at = text.find('@', from);
        if (at == ByteString::npos) {
            ExampleParts[k].clear();
            continue;
        }
        ExampleParts[k] = text.substr(from, at - from);
        from = at + 1;
    }
    ExampleParts[3] = text.substr(std::min(from, text.size()));
    ExampleTop[0] = 15;
    for (size_t k = 0; k < 3; ++k) {
        const size_t n = ExampleParts[k].size();
        const size_t lines = (n > 6 ? n - 6 : 0) / 22 + (n % 22 != 0 ? 1 : 0);
        // Each top builds on the one before, and an empty part takes no room. A first part of 30
        // bytes counts as 1 + 1 = 2 lines, so the second starts at 15 + 40 = 55.
        ExampleTop[k + 1] = static_cast<uint8_t>(ExampleTop[k] + 20 * lines);
    }
}

void TMav_SimulatePop::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (size_t k = 0; k < 4; ++k) {
        const ByteString& part = ExampleParts[k];
        // The first 6 bytes of a part (10 in the last one) are its blue heading, and the rest is
        // grey beside it. At 8 pixels a byte the heading ends at 12 + 48 = 60, or 12 + 80 = 92,
        // which is where the grey text starts; its wrap width shrinks by the same 48 or 80.
        const size_t head = k < 3 ? 6 : 10;
        const int32_t y = Top + ExampleTop[k];
        SimText(Left + 12, y, kSimBlue, 0, 224, part.substr(0, std::min(head, part.size())));
        if (part.size() > head)
            SimText(Left + (k < 3 ? 60 : 92), y, kSimGrey, 0, k < 3 ? 176 : 144, part.substr(head));
    }
}

void TMav_SimulatePop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
}

// ---- the browser -------------------------------------------------------------------------

TMav_Simulate::TMav_Simulate(uint8_t mode) : Mode(mode) {
    SetBounds(200, 30, 500, 479);
    Picture = MenuPictureIndex("sghost01");
    ButtonPicture = MenuPictureIndex("myteam06");
}

void OpenSimulateWindow() {
    if (SimulateWindow() != nullptr) return;
    std::vector<SimulatePage> pages;
    // A missing path or an unreadable file leaves the list empty, just like a file without a whole
    // page.
    if (const auto path = DataPath("dat\\Simulate.dat"))
        if (const auto bytes = platform::ReadWholeFile(*path)) pages = ReadSimulatePages(ByteString(*bytes));
    if (pages.empty()) {
        // Nothing to read through: the command that waited for the browser goes on at once.
        LogWarning("dat\\Simulate.dat holds no page: the sect rank browser stays closed");
        return RunPendingSectCommand();
    }
    auto* w = new TMav_Simulate(1);
    SimulateWindow() = w;
    w->BindGlobal(SimulateWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(pages);
}

void TMav_Simulate::Open(const std::vector<SimulatePage>& pages) {
    Pages = pages;
    // The example pop-up lives with the opened browser and is freed by its Close.
    if (Example == nullptr) {
        Example = new TMav_SimulatePop();
        if (MenuHandler()) MenuHandler()->AddForm(Example);
    }
    // Comes before the window is shown, since Paint and Draw rely on the boxes it sets.
    LayoutPage();
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

// Stacks the entries below the title at 20 pixels a line: a title of 60 bytes takes two lines, so
// entry 0 starts at 90, and if that holds 100 bytes, entry 1 starts at 130. A Page outside the
// list leaves the former layout in place.
void TMav_Simulate::LayoutPage() {
    if (Page < 0 || static_cast<size_t>(Page) >= Pages.size()) return;
    const SimulatePage& p = Pages[static_cast<size_t>(Page)];
    EntryTop[0] = static_cast<int16_t>(50 + 20 * SimLines(p.Title.size()));
    for (size_t i = 0; i < 5; ++i) {
        EntryShown[i] = !p.Entries[i].empty();
        EntryLines[i] = EntryShown[i] ? static_cast<uint8_t>(SimLines(p.Entries[i].size())) : 0;
        // An empty entry takes no room: an entry after it takes its place.
        if (i < 4) EntryTop[i + 1] = static_cast<int16_t>(EntryTop[i] + 20 * EntryLines[i]);
    }
}

// History has the current page last, so the one to return to is next to last: after clicks to
// pages 3 and 7, going back shows 3 and leaves {3}. With one page recorded or none, it goes to
// page 0.
void TMav_Simulate::GoBack() {
    if (History.size() <= 1) {
        Page = 0;
    } else {
        Page = History[History.size() - 2];
        History.pop_back();
    }
    LayoutPage();
}

void TMav_Simulate::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t px = x - Left, py = y - Top;
    ByteString closingText;
    // A closing entry is only noted in the loop and acted on at the end, so a button under the
    // same point wins over it.
    bool closing = false;
    if (Page >= 0 && static_cast<size_t>(Page) < Pages.size()) {
        const SimulatePage& p = Pages[static_cast<size_t>(Page)];
        for (size_t i = 0; i < 5; ++i) {
            if (!EntryShown[i] || !SimInside(px, py, 17, EntryTop[i], 450, EntryTop[i] + 20 * EntryLines[i])) continue;
            const int32_t target = p.Targets[i];
            // Targets count pages from 1, so 5 leads to index 4. Target 0 ends the browsing, and
            // target 1 does nothing.
            if (target - 1 > 0) {
                // A target beyond the pages read is ignored.
                if (static_cast<size_t>(target - 1) < Pages.size()) {
                    Page = static_cast<int16_t>(target - 1);
                    History.push_back(Page);
                    LayoutPage();
                }
            } else if (target == 0) {
                closing = true;
                // Copied out of the page, because the browser is closed before the message box
                // shows the text.
                closingText = p.Entries[i];
            }
            // Entry boxes touch, the bottom line of one being the top line of the next; the upper
            // one takes a click there.
            break;
        }
    }
    if (SimInside(px, py, 200, 430, 288, 454)) return GoBack();
    if (SimInside(px, py, 295, 430, 383, 454)) {
        if (Example == nullptr) return;
        // Parsed at each click, because the page may have changed since the pop-up was last shown.
        if (Page >= 0 && static_cast<size_t>(Page) < Pages.size())
            Example->ParseExample(Pages[static_cast<size_t>(Page)].Example);
        Example->SetVisible(true);
        Example->Popup(0, 0);
        return;
    }
    if (!closing) return;
    Close();
    // A box that is still open keeps its text and the new text is dropped; the browser has closed
    // either way.
    if (SimulateMessageBox() != nullptr) return;
    auto* box = new TMav_MessageForm();
    SimulateMessageBox() = box;
    box->BindGlobal(SimulateMessageBox());
    if (MenuHandler()) MenuHandler()->AddForm(box);
    box->Show(closingText);
}

// Does not run the waiting command itself: after a closing entry that is left to the message box.
void TMav_Simulate::Close() {
    if (Example != nullptr) {
        // The pop-up has no global slot, so it is freed through this pointer: later by the menu
        // handler, or at once when there is none.
        if (MenuHandler())
            MenuHandler()->CloseAndFreeLater(Example);
        else
            delete Example;
        Example = nullptr;
    }
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (SimulateWindow() == this) CloseAndFreeLater(SimulateWindow());
}

void TMav_Simulate::Paint() {
    // The background is put together from two overlapping cuts of the picture: rows 0 to 360, then
    // rows 260 to 379 below them, 360 + 119 = 479 pixels in all, the height of the window.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 500, 360}, true);
    DrawMenuPictureRect(Picture, Left, Top + 360, platform::Rect{0, 260, 500, 379}, true);
    for (const SimButton& b : kSimButtons) {
        DrawMenuPictureRect(ButtonPicture, Left + b.left, Top + 430, platform::Rect{0, 0, 88, 24}, true);
        SimText(Left + b.labelX, Top + 435, kSimWhite, 0, 450, b.label);
    }
    if (Page < 0 || static_cast<size_t>(Page) >= Pages.size()) return;
    const SimulatePage& p = Pages[static_cast<size_t>(Page)];
    SimText(Left + 30, Top + 23, 0xFFE0, 0, 450, p.Title);
    for (size_t i = 0; i < 5; ++i) {
        if (!EntryShown[i]) continue;
        // The number is that of the slot in the file, so with slot 2 empty the list reads 1, 3.
        SimText(Left + 17, Top + EntryTop[i], kSimWhite, 0, 16, std::to_string(i + 1) + ".");
        SimText(Left + 33, Top + EntryTop[i], kSimWhite, 0, 450, p.Entries[i]);
    }
}

void TMav_Simulate::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t px = handler.MouseX - Left, py = handler.MouseY - Top;
    for (size_t b = 0; b < 3; ++b) {
        const SimButton& s = kSimButtons[b];
        if (!SimInside(px, py, s.left, 430, s.left + 88, 454)) continue;
        // The right half of the button picture, from x 88, is the lit state, drawn over the plain
        // one from Paint.
        DrawMenuPictureRect(ButtonPicture, Left + s.left, Top + 430, platform::Rect{88, 0, 176, 24}, true);
        SimText(Left + s.labelX, Top + 435, kSimGrey, kSimWhite, 450, s.label);
        // The third button works by hovering alone: the trainee note shows while the mouse is on
        // it, and MouseDown has no case for it.
        if (b == 2)
            for (size_t k = 0; k < 5; ++k) SimText(Left + 20, Top + kTraineeNoteY[k], kSimWhite, kSimBlue, 450, kTraineeNote[k]);
    }
    if (Page >= 0 && static_cast<size_t>(Page) < Pages.size()) {
        const SimulatePage& p = Pages[static_cast<size_t>(Page)];
        for (size_t i = 0; i < 5; ++i) {
            if (!EntryShown[i] || !SimInside(px, py, 17, EntryTop[i], 450, EntryTop[i] + 20 * EntryLines[i])) continue;
            SimText(Left + 17, Top + EntryTop[i], 0xF800, 0x07E0, 16, std::to_string(i + 1) + ".");
            SimText(Left + 33, Top + EntryTop[i], 0xF800, 0x07E0, 450, p.Entries[i]);
        }
    }
    if (px >= 0 && px < Width && py >= 0 && py < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the message box ---------------------------------------------------------------------

TMav_MessageForm::TMav_MessageForm() {
    SetBounds(300, 100, 254, 240);
    Picture = MenuPictureIndex("add002");
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(100, 198, 48, 20);
    ok->Picture = MenuPictureIndex("yes001");
    ok->OnClick = [this] { Close(); };
}

void TMav_MessageForm::Show(const ByteString& text) {
    Text = text;
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TMav_MessageForm::Close() {
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (SimulateMessageBox() == this) CloseAndFreeLater(SimulateMessageBox());
    // Comes last, so that a window opened by the command finds this box's modality already
    // released.
    RunPendingSectCommand();
}

void RunPendingSectCommand() {
    // Taken once: the browser opened without a command (the newcomer window) runs nothing.
    const uint8_t command = CommandPanel().PendingSectCommand;
    // Cleared before the command runs, so a call that leads back here finds 0 and does nothing.
    // Values other than 1 to 3 are dropped too.
    CommandPanel().PendingSectCommand = 0;
    if (command == 1) ChooseMasterCommand(3);
    else if (command == 2) ArmMasterApplyPick();
    else if (command == 3) OpenSectCommandWindow();
}

void TMav_MessageForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    SimText(Left + 17, Top + 20, kSimGrey, 0, 220, Text);
}

void TMav_MessageForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
}

}  // namespace qc
