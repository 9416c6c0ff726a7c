/*
 * Runs the in-game help as two states of one window, switched by Showing. While it is false, Paint
 * draws the topic list and a left click moves Topic to the label under the mouse. The OK button
 * turns it on and looks up the picture for Topic and Page. From then on Paint draws nothing, Draw
 * puts the picture on the screen, and mouse presses go to StepPicture, which turns the page or
 * returns to the list.
 */
#include "windows/qo_newinfoform.h"

#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

struct WindowsQoNewinfoformInstances {
    Tqo_NewInfoForm* NewInfoForm = nullptr;
};

Tqo_NewInfoForm*& NewInfoForm() { return Instance<WindowsQoNewinfoformInstances>().NewInfoForm; }

void OpenHelpWindow() {
    if (NewInfoForm() == nullptr) {
        NewInfoForm() = new Tqo_NewInfoForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(NewInfoForm());
    }
    // With no menu handler to queue the window, it is made visible directly.
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(NewInfoForm());
    else NewInfoForm()->SetVisible(true);
}

Tqo_NewInfoForm::Tqo_NewInfoForm() {
    SetBounds(290, 180, 238, 210);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add005");
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(50, 165, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { Ok(); };
    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(135, 165, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    BindGlobal(NewInfoForm());
}

ByteString Tqo_NewInfoForm::TopicLabel(int32_t topic) {
    if (topic < 0 || topic >= kTopics) return {};
    // The window lists the first thirteen of the help topics' names.
    return ByteString(HelpTopicNames[topic]);
}

ByteString Tqo_NewInfoForm::PictureKey(int32_t topic, int32_t page, bool simplified) {
    ByteString key;
    // Topics count from 0 but keys from 1: topic 0 gives n001_1, topic 9 gives n010_1, and topic 2
    // on page 1 gives n003_2, or n003_2s when simplified. Only topic 2 uses the page.
    if (topic >= 9) key = "n0" + IntToStr(topic + 1) + "_1";
    else if (topic == 2) key = "n003_" + IntToStr(page + 1);
    else if (topic == 1) key = "n201";
    else key = "n00" + IntToStr(topic + 1) + "_1";
    if (simplified) key += "s";
    return key;
}

int32_t Tqo_NewInfoForm::TopicAt(int32_t x, int32_t y) {
    for (int32_t t = 0; t < kTopics; ++t) {
        const int32_t c = t % 2, r = t / 2;
        // Edges are inclusive. Point (140, 50) falls in column 1, row 1, so topic 3; y from 42 to
        // 44 lies between rows and hits nothing.
        if (x >= 30 + 100 * c && x <= 94 + 100 * c && y >= 25 + 20 * r && y <= 41 + 20 * r) return t;
    }
    return -1;
}

void Tqo_NewInfoForm::Ok() {
    Showing = true;
    SelectPicture();
}

void Tqo_NewInfoForm::SelectPicture() {
    PictureName = PictureKey(Topic, Page, IsSimplifiedChinese(false));
    // An index of -1 draws no picture, yet Showing stays set until the next click.
    PictureIndex = PictureDB() != nullptr ? PictureDB()->NewInfoIndex(PictureName) : -1;
}

void Tqo_NewInfoForm::StepPicture() {
    if (Topic == 2) {
        ++Page;
        if (Page >= 3) {
            Showing = false;
            // Back to the first page, so the next OK starts the series again.
            Page = 0;
        } else {
            SelectPicture();
        }
        return;
    }
    Showing = false;
}

void Tqo_NewInfoForm::MouseDown(uint32_t, int32_t, int32_t) {
    if (Showing) {
        StepPicture();
        return;
    }
    if (MenuHandler() == nullptr) return;
    const int32_t t = TopicAt(MenuHandler()->MouseX - Left, MenuHandler()->MouseY - Top);
    // A click beside the labels keeps the earlier choice.
    if (t >= 0) Topic = t;
}

void Tqo_NewInfoForm::RightMouseDown(uint32_t, int32_t, int32_t) {
    if (Showing) StepPicture();
}

void Tqo_NewInfoForm::Paint() {
    if (Showing) return;
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t t = 0; t < kTopics; ++t) {
        const int32_t c = t % 2, r = t / 2;
        uint16_t text = 0x0841, back = 0;
        if (t == Topic) text = 0xF800;
        // Tested after the selection, so hover colours win on the chosen topic.
        if (t == hoverTopic_) {
            text = 0x001F;
            back = 0x07E0;
        }
        DrawSizedText(0, Left + 30 + 100 * c, Top + 25 + 20 * r, 0, text, back, 128, 18, TopicLabel(t), back == 0);
    }
}

void Tqo_NewInfoForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Must be set before Paint, which reads it for the highlight.
    hoverTopic_ = ScreenRectContains(handler.MouseX, handler.MouseY) ? TopicAt(handler.MouseX - Left, handler.MouseY - Top) : -1;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    if (!Showing) return;
    // The picture covers the screen and takes every click.
    handler.SetHovered(this);
    if (PictureDB() != nullptr && UiSurface() != nullptr && PictureIndex >= 0)
        PictureDB()->DrawFullScreenPicture(PictureIndex, *UiSurface());
}

}  // namespace qc
