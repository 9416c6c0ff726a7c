#include "ui/widget_gallery.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "ui/menu_handler.h"

namespace qc {

TWidgetGallery::TWidgetGallery(int32_t pictureListEntries) {
    SetBounds(0, 0, 800, 600);
    Picture = -1;

    Bar = new TMav_ScrollBar(this);
    Bar->SetBounds(10, 10, 15, 200);
    Bar->SetRowCount(40);

    Grid = new TMav_Grid(this);
    Grid->SetBounds(40, 40, 240, 170);
    Grid->Build(4, 5, 0, 1);
    for (uint16_t i = 0; i < 20; ++i) Grid->PutAt(static_cast<uint16_t>(1 + i), 1, 0, 0, 1, i, true);

    Cells = new TB_ItemGrid(this);
    Cells->SetLayout(5, 4);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) Cells->CellRects[r][c] = TB_CellRect{300 + 40 * c, 40 + 40 * r, 36, 36};
    for (uint16_t i = 0; i < 20; ++i) Cells->AddCell(TB_ItemCell{static_cast<uint16_t>(1 + i), i, 0});

    Memo = new TRud_Memo(this);
    Memo->SetBounds(520, 40, 200, 100);
    // Line k of the memo (24 bytes a line) carries a capital A in column k among small
    // letters, so that a scroll shows which line stands first.
    std::string memoText;
    for (int k = 0; k < 9; ++k) {
        std::string line(24, 'a');
        line[static_cast<std::size_t>(k)] = 'A';
        memoText += line;
    }
    memoText.resize(200);
    Memo->SetText(memoText + " ");

    PromptMemo = new TMav_Memo(this);
    PromptMemo->SetBounds(520, 160, 260, 100);
    PromptMemo->SetMaxLength(0);
    for (int i = 0; i < 4; ++i) PromptMemo->Lines.push_back(std::string(29, static_cast<char>('b' + i)));

    PictureList = new TB_ListBox(this);
    PictureList->MoveTo(10, 260);
    for (int32_t i = 0; i < pictureListEntries; ++i) PictureList->AddItem("entry " + std::to_string(i));

    MailList = new TRud_ListBox(this);
    MailList->SetBounds(300, 260, 180, 130);
    MailList->RowsShown = 8;
    for (int i = 0; i < 10; ++i) {
        MailList->AddText("mail " + std::to_string(i));
        MailList->Marks.push_back("0");
    }

    ScrollList = new TScrollListBox(this);
    ScrollList->AutoSize = false;
    ScrollList->SetBounds(300, 400, 200, 150);
    for (int i = 0; i < 30; ++i) ScrollList->AddItem("line " + std::to_string(i));

    Combo = new TB_ComboBox(this);
    Combo->MoveBy(520, 280);
    // Line i holds i + 1 capital letters: which line was chosen shows in the editor.
    for (int i = 1; i <= 5; ++i) Combo->AddItem(std::string(static_cast<std::size_t>(i), 'A'));

    Image = new TB_Image(this);
    Image->SetBounds(520, 340, 100, 20);
    Image->Picture = MenuPictureIndex("yes001");
    Image->SetText("OK");
    Image->OnRelease = [this](int32_t, int32_t) { OpenChoice(); };

    MenuImage = new TRud_Image(this);
    MenuImage->SetBounds(640, 340, 36, 36);
    MenuImage->Picture = MenuPictureIndex("cwugon24");

    Editor = new TRud_Editor(this);
    Editor->SetBounds(520, 380, 200, 24);
    Editor->SetText("mail");

    Animation = new TB_Animation(this);
    Animation->SetBounds(0, 0, 10, 10);
    Animation->SetupFrames(1, 3, 100, {static_cast<uint32_t>(std::max(0, MenuPictureIndex("anim01")))});
    Animation->Loop = true;
    Animation->StartFrames();
    Animation->SetPath({TPoint{540, 420}, TPoint{700, 420}, TPoint{540, 420}});
    Animation->StartMove();
}

TWidgetGallery::~TWidgetGallery() {
    // A choose window still open would report to a gallery that is gone.
    if (ChooseForm() != nullptr && ChooseForm() == openChoice_) ChooseForm()->OnResult = nullptr;
}

void TWidgetGallery::OpenChoice() {
    TB_ChooseForm::CreateShared();
    if (ChooseForm() == nullptr) return;
    ChooseForm()->ShowChoice("gallery", [this](bool ok, int32_t index) {
        ++ChoiceResults;
        LogInfo("widget gallery: choice " + std::string(ok ? "ok" : "cancelled") + " at line " +
                std::to_string(index));
    });
    for (int i = 1; i <= 3; ++i) ChooseForm()->AddLine(std::string(static_cast<std::size_t>(i), '?'));
    openChoice_ = ChooseForm();
    openChoiceList_ = ChooseForm()->Combo->List;
}

void TWidgetGallery::Paint() {
    // The owning window paints its grid's background and bar.
    Grid->Paint();
}

void TWidgetGallery::Draw(Tqo_MenuHandler& handler) {
    DrawWindow(handler);
    // Once a choice was reported: tell when the choose window and its list have left the
    // window list (the addresses are compared only, never used).
    if (openChoice_ == nullptr || ChoiceResults == 0) return;
    const auto listed = [&handler](const void* w) {
        for (int32_t i = 0; i < handler.Windows.Count(); ++i)
            if (static_cast<const void*>(handler.Windows.Items(i)) == w) return true;
        return false;
    };
    if (listed(openChoice_) || listed(openChoiceList_)) return;
    LogInfo("widget gallery: the choose window and its list have left the window list");
    openChoice_ = nullptr;
    openChoiceList_ = nullptr;
}

}  // namespace qc
