// Tqo_NewInfoForm: the in-game help. A small window lists thirteen topics; OK shows the
// chosen topic's help picture over the whole screen until the player clicks (the sects'
// topic has three pictures, one after the other).
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ModalButton;

class Tqo_NewInfoForm : public Tqo_Form {
public:
    static constexpr int32_t kTopics = 13;

    Tqo_NewInfoForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Ok();
    void SelectPicture();
    // The help picture's key of a topic and page ("s" appended for simplified characters).
    static ByteString PictureKey(int32_t topic, int32_t page, bool simplified);
    static ByteString TopicLabel(int32_t topic);
    // The topic whose hit rectangle holds the point relative to the window, -1 for none.
    static int32_t TopicAt(int32_t x, int32_t y);

    int32_t Topic = 0;
    int32_t Page = 0;
    bool Showing = false;
    int32_t PictureIndex = -1;
    ByteString PictureName;
    Tqo_Button* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;

private:
    void StepPicture();
    int32_t hoverTopic_ = -1;
};

// The help window once it was opened (null before).
Tqo_NewInfoForm*& NewInfoForm();
// Creates the help window on first use, registers it and queues it for showing.
void OpenHelpWindow();

}  // namespace qc
