// TForm2: the agreement window, shown once during start-up when the command line asks
// for it ("-showcontract"), before the game display and its main loop exist. It shows
// the user agreement read-only, with an agree and a disagree button on a bottom panel;
// disagreeing ends the program.
//
// The window draws itself onto the 800x600 back surface with the game's bitmap font and
// plain fills, and runs its own small event loop on the platform display. The window
// framework's buttons and scroll bars draw menu pictures that are not loaded yet at this
// point of start-up, so the window has its own plain controls.
//
// The agreement files ("agrees.dat", "agrees_gat.dat") hold one line of text per line,
// every byte of a line's text XORed with the word list's one-byte key (UnscrambleLine).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "platform/display.h"
#include "platform/surface.h"

namespace qc {

class Tqo_Chinese;

// The text as the agreement window shows it: unchanged on a Simplified Chinese locale,
// else with simplified characters mapped to traditional ones. Our display and font take
// GBK, so the traditional form stays in GBK rather than Big5.
ByteString AgreementDisplayText(const ByteString& text);

class TForm2 {
public:
    // Modal results, with the values of the platform's form library.
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    static constexpr int32_t kPanelHeight = 89;
    static constexpr int32_t kButtonTop = 20;
    static constexpr int32_t kBarSize = 16;     // thickness of the memo's scroll bars
    static constexpr int32_t kBorder = 2;       // the memo's sunken border
    static constexpr int32_t kTextMargin = 2;   // gap between the border and the text
    static constexpr int32_t kLineHeight = 16;  // small font cell (15) plus one row

    struct Button {
        platform::Rect Bounds;  // screen rectangle
        ByteString Caption;     // GBK, already converted for display
    };

    // The memo: the agreement lines and the scroll position.
    struct Memo {
        platform::Rect Bounds;            // the whole memo including border and bars
        std::vector<ByteString> Lines;    // GBK, already converted for display
        int32_t TopLine = 0;              // first line shown
        int32_t LeftOffset = 0;           // pixels scrolled to the right
        int32_t WidestLine = 0;           // pixel width of the widest line
    };

    // Creates the window at 800x600 (runs FormCreate).
    TForm2();

    // Sets the button captions "同意" and "不同意" through the display conversion.
    void FormCreate();
    // The opener's sizing: the window's size, the panel across the bottom, the agree button
    // at panel width x 27 / 80 and the disagree button at panel width x 29 / 50.
    void SetWindowSize(int32_t width, int32_t height);
    // Appends the lines of the file to the memo, each unscrambled and converted for
    // display. A missing file leaves the memo as it was. Always true; a file that exists
    // but cannot be read raises a ReadError.
    bool LoadAgreementText(const std::filesystem::path& path);
    // The same for the bytes of a file (lines end at LF; a CR before it is dropped).
    void AppendAgreementBytes(std::string_view bytes);

    void Button1Click() { modalResult_ = mrOk; }
    void Button2Click() { modalResult_ = mrCancel; }

    // Shows the window until a button is clicked, returning mrOk or mrCancel. Closing the
    // window counts as disagreeing. The display is opened first when it is not open yet
    // (with the full-screen setting of the main unit); when it cannot be opened the
    // agreement cannot be given and the result is mrCancel.
    int ShowModal(platform::Display& display, platform::Surface& back);

    // One input event of the modal loop.
    void HandleInput(const platform::InputEvent& e);
    // Draws the whole window onto `back` with `font` (nothing of the text without one).
    void Paint(platform::Surface& back, Tqo_Chinese* font);

    int ModalResult() const { return modalResult_; }
    const Button& Button1() const { return button1_; }
    const Button& Button2() const { return button2_; }
    const Memo& Memo1() const { return memo_; }
    platform::Rect Panel1() const { return panel_; }
    // The rectangle the memo's text is shown in.
    platform::Rect TextArea() const;
    // How many whole lines fit into the text area.
    int32_t VisibleLines() const;
    int32_t MaxTopLine() const;
    int32_t MaxLeftOffset() const;
    void ScrollLines(int64_t delta);
    void ScrollPixels(int64_t delta);

    // 0 the disagree button, 1 the agree button, 2 the memo: the order of the form's tab
    // stops, so the disagree button has the focus when the window opens.
    int32_t FocusIndex() const { return focus_; }

private:
    enum class Part { None, Button1, Button2, VUp, VDown, VPageUp, VPageDown, VThumb,
                      HLeft, HRight, HPageLeft, HPageRight, HThumb, Text };
    struct ThumbGeometry {
        bool shown = false;
        int32_t start = 0;   // track start (screen coordinate)
        int32_t length = 0;  // track length
        int32_t thumbPos = 0;
        int32_t thumbLen = 0;
    };

    platform::Rect VerticalBar() const;
    platform::Rect HorizontalBar() const;
    ThumbGeometry VerticalThumb() const;
    ThumbGeometry HorizontalThumb() const;
    Part HitTest(int32_t x, int32_t y) const;
    void DragThumb(int32_t x, int32_t y);
    void AddLine(const ByteString& line);

    void PaintButton(platform::Surface& back, Tqo_Chinese* font, const Button& b, bool pressed,
                     bool focused) const;
    void PaintMemo(platform::Surface& back, Tqo_Chinese* font);
    void PaintBars(platform::Surface& back) const;

    int32_t width_ = platform::Display::kWidth;
    int32_t height_ = platform::Display::kHeight;
    platform::Rect panel_;
    Button button1_;
    Button button2_;
    Memo memo_;
    int modalResult_ = mrNone;
    int32_t focus_ = 0;
    Part pressed_ = Part::None;   // the part the left button went down on
    bool pressedInside_ = false;  // the mouse is still over the pressed button
    int32_t grab_ = 0;            // thumb drag: mouse offset inside the thumb
    // The memo's text is drawn here first; it clips lines scrolled sideways or cut at the
    // bottom to the text area.
    std::unique_ptr<platform::Surface> textSurface_;
};

// The main window's agreement step: "agrees_gat.dat" for language type 2, "agrees.dat"
// for every other, in the program's folder (ClientRoot). Without the file start-up goes
// on (true). Otherwise the window is shown at 800x600; false when the player refused.
bool ShowAgreement(platform::Display& display, platform::Surface& back, int32_t languageType);

}  // namespace qc
