// TMav_BuildStock: the 800 x 120 panel along the bottom of the ship building screen, in the
// control bar's place while the screen is shown: its own chat line and channel controls
// (kept in step with the control bar), the end button, the arrows that scroll the stock bar
// and the two rows of part places, the builders' time bars and names, the key hints and the
// hover information about builder slots, stock parts and part places.
// TMav_DlgButton is the channel button of this panel and of the ship control bar;
// TMav_ChannelPop the channel pop-up of the panel (kind 1), the ship control bar (kind 2)
// and the small ship bar (kind 3).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "ui/qo_form.h"
#include "windows/qo_channelpop.h"
#include "windows/qo_controlform.h"

namespace qc {

class Tqo_Editor;
class TMav_BuildShip;
class TMav_TimeBar;

class TMav_DlgButton : public Tqo_DlgButton {
public:
    // The control bar's channel button gives the labels and the channel to start with.
    explicit TMav_DlgButton(Tqo_GrBasic* parent);
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

// The control bar's channel pop-up, placed for a ship window and choosing for it.
class TMav_ChannelPop : public Tqo_ChannelPop {
public:
    explicit TMav_ChannelPop(uint8_t kind);
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    uint8_t Kind = 1;
    // The channel choice of the owner (kind 2: the ship control bar, kind 3: the small
    // ship bar); kind 1 goes to the building panel.
    std::function<void(int32_t)> OnSelect;
};

class TMav_BuildStock : public Tqo_Form {
public:
    TMav_BuildStock();
    ~TMav_BuildStock() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // ---- the scrolling of the stock bar, the page under the selected bar slot and the rows ----
    void ScrollBarLeft();
    void ScrollBarRight();
    void PreviousInPage();
    void NextInPage();
    void ScrollMiddleLeft();
    void ScrollMiddleRight();
    void ScrollLowerLeft();
    void ScrollLowerRight();
    // The arrow keys of the building screen; false for another key.
    bool ArrowKey(uint16_t key);
    // A ship of type 1 has no lower row: its two arrows stay hidden.
    void HideLowerArrowsForSmallShip();
    // The part order window hides the channel button, the chat line and the two right
    // arrows of the rows while it is open.
    void ShowOrderControls(bool shown);

    // ---- chat ----
    void ChatEnter();
    void ChatHistoryUp();
    void ChatHistoryDown();
    void ShowChannel(int32_t index);
    void SelectChannel(int32_t index);
    void SetTalkTargetByName(const ByteString& name);
    void OpenChannelPopup();
    void EndClicked();

    // ---- the hover information ----
    // The lines of a part's information (name, durability, load, power, range or defence);
    // `place` leaves out the part number line.
    static ByteString RangeOrDefenceLine(int32_t partId);
    void DrawStockInfo(int32_t barSlot, int32_t x, int32_t y);
    void DrawPlaceInfo(int32_t rect, int32_t x, int32_t y);
    // The key hint of the point (panel arrows), empty when none.
    ByteString HintAt(int32_t x, int32_t y) const;

    Tqo_Button* EndButton = nullptr;
    Tqo_Editor* ChatLine = nullptr;
    Tqo_Button* PopButton = nullptr;
    TMav_DlgButton* ChannelButton = nullptr;
    Tqo_Button* BarLeft = nullptr;
    Tqo_Button* BarRight = nullptr;
    Tqo_Button* MiddleLeft = nullptr;
    Tqo_Button* MiddleRight = nullptr;
    Tqo_Button* LowerLeft = nullptr;
    Tqo_Button* LowerRight = nullptr;
    Tqo_Button* UpArrow = nullptr;
    Tqo_Button* DownArrow = nullptr;
    TMav_ChannelPop* ChannelPop = nullptr;

private:
    void SetShownPartNumber();
    void DrawTimeBar(const TMav_TimeBar& bar);
    int32_t picChatFrame_ = -1, picDiscard_ = -1, picHover_ = -1, picMarker_ = -1;
    int32_t picBarFrame_ = -1, picBarFill_ = -1;
};

// The one building panel (null while the building screen is not shown).
TMav_BuildStock*& BuildStock();
// Creates, registers, shows and focuses the panel unless it exists.
TMav_BuildStock& OpenBuildStock();
// Frees the channel pop-up, clears the modal state and frees the panel at the end of the tick.
void CloseBuildStock();
// The channel choice of a ship window: its channel button and the control bar's take the
// index and caption and `chat` gets the focus; `select` and the whisper channel also empty
// and focus the chat-partner window.
void ShowShipChannel(Tqo_DlgButton* own, Tqo_GrBasic* chat, int32_t index, bool select);
// The ship bars' whisper partner by name: the control bar's partner and the chat line, or
// the note of a name not in the player list (false).
bool SetShipTalkTargetByName(const ByteString& name);
// The same by id; an id not in the player list does nothing (false).
bool SetShipTalkTarget(int32_t playerId);
// The chat line of a ship window sends through the control bar's (emptied once sent) and
// browses the control bar's history.
void ShipChatEnter(Tqo_Editor* line);
void ShipChatHistory(Tqo_Editor* line, bool back);
// Unregisters and frees a ship window's pop-up (the channel or the crew post pop-up).
void FreeShipPopup(Tqo_Form* pop);
template <class T>
void FreeChannelPop(T*& pop) {
    FreeShipPopup(pop);
    pop = nullptr;
}
// A ship window's chat line at (x, y), 336 x 20 and 84 bytes long: enter sends, page up
// and page down browse the history.
Tqo_Editor* MakeShipChatLine(Tqo_GrBasic* owner, int32_t x, int32_t y, Notification enter, Notification up,
                             Notification down);
// Places a ship window's channel button (76 x 20) at (x, y); a choice hands the focus to
// the chat line.
void PlaceShipChannelButton(TMav_DlgButton* button, int32_t x, int32_t y, Tqo_Editor* chat);

// Creates a ship window into its one global: owned by the context, bound to the global
// (which is emptied when the window is freed) and registered with the menu handler.
template <class T>
T& AdoptShipWindow(T*& global) {
    Context().Adopt(global, new T());
    global->BindGlobal(global);
    if (MenuHandler()) MenuHandler()->AddForm(global);
    return *global;
}

}  // namespace qc
