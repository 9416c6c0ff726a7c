// The battle menu: a small widget set of its own beside the window framework. The input
// hook (TJq_Handle) takes what the menu handler routes to it and hands it to the menu
// (TJq_Menu), which passes it to its windows and draws them after the framework's
// windows. Of its windows only the choice window (TTalk) is ever shown: selecting one
// NPC on one map opens it. Its delays run on the monotonic clock in milliseconds.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// Milliseconds of the clock the battle menu times with (the monotonic clock).
uint64_t JqMenuNowMs();

class TJq_Handle;
class Tqo_Element;

// A list of up to nine text lines; the line under the mouse is drawn in its hover colour.
class TJq_ListBox {
public:
    static constexpr int32_t kMaxLines = 9;

    void Open();
    void SetBounds(int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height);
    // Whether the hook's point lies strictly inside the box.
    bool Contains(const TJq_Handle& hook) const;
    // The line whose band holds the hook's point (-1 none); the bands sit 5 pixels above
    // the drawn lines.
    int32_t LineAt(const TJq_Handle& hook) const;
    // Inside the box, records the line under the point; true when a line was hit.
    bool Click(const TJq_Handle& hook);
    void UpdateHover(const TJq_Handle& hook);
    // Cuts or pads every line to exactly Width div 8 - 1 bytes.
    void FitLines();
    void Draw() const;

    uint8_t Visible = 0;
    std::array<int32_t, 4> SourceRect{};
    int32_t RelX = 0, RelY = 0;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    uint32_t TextColor = 0, HoverSecondColor = 0, HoverTextColor = 0;
    int32_t LineCount = 0, LineHeight = 0;
    ByteString Title;
    std::array<ByteString, kMaxLines> Lines;
    int32_t HoverLine = -1;
    int32_t ChosenLine = -1;
};

// The choice window shown for one NPC on one map.
class TTalk {
public:
    static constexpr int32_t kMap = 2000;
    static constexpr uint16_t kNpcId = 46004;
    static constexpr uint64_t kCloseDelayMs = 150;

    TTalk();
    // Opens the window for the selected NPC when the current map and the id are the ones
    // it belongs to; anything else leaves it as it is.
    void OpenForNpc(uint16_t npcId);
    void Close();
    void MouseDown(const TJq_Handle& hook);
    void MouseMove(const TJq_Handle& hook);
    void Draw();
    bool Contains(const TJq_Handle& hook) const;
    // The selected NPC's name, centred under its portrait (or its sprite without one).
    void DrawNpcFace();

    uint8_t Visible = 0;
    uint16_t NpcId = 0;
    std::array<int32_t, 4> SourceRect{};
    int32_t Picture = -1;
    int32_t Left = 0, Top = 0;
    ByteString Caption;
    int32_t Width = 0, Height = 0;
    uint8_t Closing = 0;
    uint64_t CloseTime = 0;
    TJq_ListBox List;
};

class TJq_Menu {
public:
    void MouseDown(const TJq_Handle& hook);
    void MouseUp(const TJq_Handle& hook);
    void MouseMove(const TJq_Handle& hook);
    void KeyDown(const TJq_Handle& hook);
    // Draws the windows; each draws nothing while hidden.
    void Draw();

    uint8_t Open = 0;
    TTalk Talk;
};

class TJq_Handle {
public:
    void MouseDown(int32_t x, int32_t y, uint8_t button);
    void MouseUp(int32_t x, int32_t y, uint8_t button);
    // Only a new point counts: the menu sees the move with the previous point still stored.
    void MouseMove(int32_t x, int32_t y);
    // Keypad digits become the digit keys.
    void KeyDown(uint16_t key);

    int32_t MouseX = 0, MouseY = 0;
    uint8_t Button = 0;
    uint16_t Key = 0;
};

TJq_Handle*& JqHandle();
TJq_Menu*& JqMenu();

// The menu handler's routing into the hook. A mouse-down returns true when the battle
// menu keeps it (its choice window is open and modal); the others never keep the event.
bool JqMenuMouseDown(int32_t x, int32_t y, int32_t button);
void JqMenuMouseUp(int32_t x, int32_t y, int32_t button);
void JqMenuMouseMove(int32_t x, int32_t y);
void JqMenuKeyDown(uint16_t key);
// A left press on a world object: selecting the choice window's NPC on its map opens the
// window (true when it opened). The press goes on to the NPC's own selection.
bool JqMenuNpcPressed(Tqo_Element* hovered);

}  // namespace qc
