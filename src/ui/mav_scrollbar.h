// The skinned vertical scroll bar of the feature windows and the tab button.
//
// TMav_ScrollBar keeps the row count, rows per page and first shown row of a list its owner
// draws; it is made of an up button, a down button and a thumb (ordinary controls of the
// parent window, created before the bar) and a track that scrolls row by row with
// auto-repeat while it is held. Its look comes from named menu pictures. Everything the
// bar draws and hit-tests is measured from the parent's client origin, like its parts.
//
// Tqo_TabButton stays drawn in its pressed frame while selected and, when pressed, writes
// its Tag into the parent's Tag before its click is reported.
#pragma once

#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "ui/qo_scroll.h"

namespace qc {

class TMav_ScrollBar : public Tqo_GrBasic {
public:
    explicit TMav_ScrollBar(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    void SetUpButtonBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
    void SetDownButtonBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
    void SetThumbBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
    void SetUpButtonPicture(const char* name);
    void SetDownButtonPicture(const char* name);
    void SetThumbPicture(const char* name);
    void SetBackgroundPicture(const char* name);
    void SetTrackPicture(const char* name);

    void SetRowCount(int32_t n);
    void ResetPosition();
    void ScrollUp();
    void ScrollDown();
    void ScrollToBottom();
    void ThumbMoved();
    void PlaceThumb();
    void Layout();
    void SetPartsVisible(bool flag);

    // Whether the client-relative point lies in the track above / below the thumb; `inset`
    // shortens each area by that many pixels at the thumb (the hover test uses 2).
    bool InTrackAbove(int64_t x, int64_t y, int32_t inset = 0) const;
    bool InTrackBelow(int64_t x, int64_t y, int32_t inset = 0) const;

    int32_t RowsPerPage = 0;
    int32_t BackgroundPicture = -1;
    int32_t TrackPicture = -1;
    int32_t RowCount = 0;
    int32_t PageStart = 0;
    int32_t ShownRows = 0;
    int32_t FirstRow = 0;
    int32_t TrackX = 0, TrackY = 0;
    uint16_t TrackWidth = 15;
    uint16_t BackgroundHeight = 200;
    uint16_t TrackPictureHeight = 300;
    uint16_t BackgroundSplit1 = 0, BackgroundSplit2 = 0;
    uint16_t RowPitch = 20;
    uint16_t TrackLength = 0;
    bool RepeatUp = false, RepeatDown = false;
    uint32_t RepeatStamp = 0;
    int32_t RepeatInterval = 60;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;

private:
    int32_t UpBottom() const;
};

class Tqo_TabButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetSelected(bool flag);

    bool Selected = false;
};

}  // namespace qc
