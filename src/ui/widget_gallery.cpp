#include "ui/widget_gallery.h"

#include <string>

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
    Memo->SetText(std::string(200, 'a') + " ");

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
    for (const char* s : {"one", "two", "three", "four", "five"}) Combo->AddItem(s);

    Image = new TB_Image(this);
    Image->SetBounds(520, 340, 100, 20);
    Image->Picture = MenuPictureIndex("yes001");
    Image->SetText("OK");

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

void TWidgetGallery::Paint() {
    // The owning window paints its grid's background and bar.
    Grid->Paint();
}

void TWidgetGallery::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

}  // namespace qc
