// Light drawables of the board and table games: a button, a picture, a text that can
// blink and a centred message box with up to two buttons. They are plain objects that draw
// into the 800 x 600 work picture and hit-test the mouse themselves; the one under the
// mouse becomes the menu handler's hovered object so a game can tell which it is. A
// countdown timer in hundredths of a second serves the games' move clocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/picture/mem8bit.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_MrgFile;
class Tqo_PlainPic;

// A drawable the menu handler may hold as its hovered object: it is forgotten there when
// it is destroyed.
class TB_SGameDrawable : public Tqo_Element {
public:
    TB_SGameDrawable() = default;
    ~TB_SGameDrawable() override;
    TB_SGameDrawable(const TB_SGameDrawable&) = delete;
    TB_SGameDrawable& operator=(const TB_SGameDrawable&) = delete;
};

class TB_SGameBtn : public TB_SGameDrawable {
public:
    // With an archive and a name the picture is that archive entry (8-bit, keyed on 0);
    // otherwise the name is a menu picture.
    TB_SGameBtn(Tqo_MrgFile* archive, const char* name);

    void SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void MouseDown(uint32_t shift, int32_t x, int32_t y);
    void Draw(Tqo_MenuHandler& handler);

    uint32_t PressTime = 0;
    uint8_t Frame = 0;
    uint16_t X = 0, Y = 0, Width = 0, Height = 0;
    bool Pending = false;
    bool Hovered = false;
    std::unique_ptr<Tqo_Mem8bit> Picture8;
    int32_t PictureNumber = -1;
    uint8_t Kind = 1;  // 0 immediate, 1 push, 2 hover
    bool Enabled = true;
    Notification OnClick;
    bool Visible = true;
};

class TB_SGameImage : public TB_SGameDrawable {
public:
    TB_SGameImage(Tqo_MrgFile* archive, const char* name);
    void SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void Draw(Tqo_MenuHandler& handler);

    std::unique_ptr<Tqo_Mem8bit> Picture8;
    uint16_t X = 0, Y = 0, Width = 0, Height = 0;
    bool Visible = true;
};

class TB_SGameLabel : public TB_SGameDrawable {
public:
    TB_SGameLabel() = default;
    void SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void SetBlink(bool flag);
    void SetVisible(bool flag);
    void Draw(Tqo_MenuHandler& handler);

    bool BlinkPhase = true;
    bool Visible = true;
    bool Blink = false;
    uint32_t BlinkTime = 0;
    ByteString Caption;
    uint16_t X = 0, Y = 0, Width = 0, Height = 0;
    uint32_t OnTime = 500, OffTime = 500;
    uint16_t BackColor = 0;
    uint16_t FontColor = 0xFFFF;
};

struct TB_Str {
    ByteString Text;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

class TB_SGameMsgForm : public TB_SGameDrawable {
public:
    using ResultEvent = std::function<void(int32_t result, uint32_t tag)>;

    TB_SGameMsgForm();
    void Show(const ByteString& text, uint8_t mode, uint32_t tag, ResultEvent onResult);
    void Draw(Tqo_MenuHandler& handler);
    void MouseDown(uint32_t shift, int32_t x, int32_t y);
    void YesClick();
    void NoClick();

    int32_t BoxPicture = -1;
    uint8_t ButtonMode = 0;
    std::vector<TB_Str> Lines;
    TB_SGameBtn YesButton{nullptr, "Yes001"};
    TB_SGameBtn NoButton{nullptr, "Yes002"};
    uint32_t ResultTag = 0;
    ResultEvent OnResult;
    uint16_t X = 302, Y = 228, Width = 196, Height = 144;
    bool Visible = false;
    Notification OnClosed;
};

class TB_Timer {
public:
    void SetTime(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths);
    void SetReload(uint32_t v);
    void SetRemaining(uint32_t v);
    void SetRunning(bool flag);
    void Tick();

    uint32_t LastTime = 0;
    bool Running = false;
    uint32_t Remaining = 0;
    uint32_t Reload = 0;
    int32_t Tag = 0;
    uint8_t Hours = 0, Minutes = 0, Seconds = 0, Hundredths = 0;
    // Milliseconds of the last steps not yet counted as a hundredth: carried into the next
    // step, so frames that are no multiple of 10 ms do not slow the clock.
    uint32_t CarryMs = 0;
    std::function<void(int32_t tag)> OnTimeout;

private:
    void Split();
};

struct TB_Bounds4 {
    int32_t A = 0, B = 0, C = 0, D = 0;
};
TB_Bounds4 MakeBounds(int32_t a, int32_t b, int32_t c, int32_t d);

}  // namespace qc
