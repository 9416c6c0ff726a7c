// The cursor object. Its cursor number does two jobs: it selects the cursor picture that
// the game draws at the mouse, and it names the action that the next click on the game
// surface performs (use a tool, fire a cannon, pick a player for an item, practise ...).
// Around it the cursor keeps the action mode (the cursor stays as set and clicks go to
// the action), an armed pick with its callback, an item or world object carried on the
// cursor, a timed action with a completion callback, and a lock. The mouse and key
// routers consult it on every click and key; the main loop updates it once per frame.
//
// The work of the cursor numbers owned by other subsystems (tools, cannons, item
// targeting, skill commands) is looked up in the cursor action table (cursor_actions.h).
// What the cursor does to the world, the scene and the game windows goes through
// `CursorServices` (cursor_services.h): an operation nobody supplies logs "not built".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "base/bytestring.h"
#include "ui/cursor_actions.h"
#include "ui/cursor_file.h"
#include "ui/cursor_services.h"

namespace qc {

class Tqo_Element;

class Tqo_Cursor {
public:
    using PickCallback = std::function<void()>;
    using TimedCallback = std::function<void(uint32_t elapsedMs)>;


    // Loads the fixed cursor files from `gameFolder` ("cursor\..." below it).
    explicit Tqo_Cursor(std::filesystem::path gameFolder = {});

    // ---- cursor pictures ----
    void LoadCursors();
    void LoadToolCursors(int32_t itemId);
    void LoadTargetCursors(int32_t itemId);
    void LoadNpcCursor(int32_t npcKind);
    void LoadEffectCursor(int32_t kind);
    // Loads one file (a Windows-style name below the game folder) into a screen cursor;
    // false leaves that screen cursor without a picture (the arrow is shown).
    bool LoadScreenCursor(int32_t screenCursor, const char* fileName);
    bool HasPicture(int32_t screenCursor) const { return pictures_.count(screenCursor) != 0; }
    // The screen cursor shown now (0 is the arrow, kNoScreenCursor none at all).
    int32_t ScreenCursor() const { return screenCursor_; }
    // The screen cursor that shows nothing: games that draw their own pointer set it.
    static constexpr int32_t kNoScreenCursor = -1;
    // Draws the shown cursor at the mouse: its picture when it has one, else the arrow;
    // nothing while the screen cursor is kNoScreenCursor.
    void DrawCursor(platform::Surface& surface, int32_t mouseX, int32_t mouseY, uint32_t now) const;
    // The frame DrawCursor draws at `now`: the shown cursor's picture frame, else the
    // arrow; null while the screen cursor is kNoScreenCursor. Its hot spot and size give
    // the box the pointer covers (at most kMaxCursorSide a side).
    const CursorFrame* FrameToDraw(uint32_t now) const;

    // ---- state setters ----
    void SetScreenCursor(int32_t number);
    void SetCursor(int32_t number);
    void SetHolding(bool flag) { Holding = flag; }
    void SetCounter(int32_t value) { Counter = value; }
    void SetCommandArgs(int16_t a, int16_t b, uint8_t c) {
        CommandArgA = a;
        CommandArgB = b;
        CommandArgC = c;
    }
    void SetActionMode(bool flag);
    void BeginPick(PickCallback callback);
    void LoadActionCursor(int32_t kind, int32_t screenCursor, const char* fileName);
    void StartTimedAction(int32_t durationMs, TimedCallback callback);

    // ---- actions ----
    void CancelAction();
    void PickClick(int32_t mouseX, int32_t mouseY);
    void PickCancel();
    void ResumeAction();
    // Once per frame. `hoveredCursor` is the hovered window element's cursor number (or
    // -1 when no window element is hovered); `anythingHovered` tells whether anything is.
    void Update(int32_t hoveredCursor, bool anythingHovered);
    void FinishAction();
    // Starts (flag set) or continues a work action; false when it could not.
    bool StartWork(bool start);
    // The server's answer to a use: kind 1 (golden PK time) and 2 (conditions) refuse it.
    void WorkResult(uint8_t kind);
    void PracticeTick();
    // The held item's icon at (mouse - 18) while something is held with its icon shown.
    void DrawHeldIcon(uint16_t icon, int32_t mouseX, int32_t mouseY) const;
    // The main loop's form, once per drawn frame: while something is held with its icon
    // shown, the 36 x 36 drag icon of the item-icon database (set when the drag began)
    // goes onto `screen` with its centre on the mouse. `screen` is the window's client
    // area, so no window offset applies.
    void DrawHeldIcon(platform::Surface& screen, int32_t mouseX, int32_t mouseY) const;
    bool InSafeZone(int32_t mapX, int32_t mapY) const;

    // ---- fields ----
    bool Holding = false;       // an item or a carried world object is on the cursor
    bool ShowHeldIcon = false;  // a dragged item slot asks for its icon at the mouse
    bool ActionMode = false;
    int32_t LastAction = 0;
    int32_t CursorNumber = 0;
    Tqo_Element* CarriedObject = nullptr;
    PickCallback OnPick;
    uint32_t PickTimeout = 5000;
    int16_t CommandArgA = 0;
    int16_t CommandArgB = 0;
    uint8_t CommandArgC = 0;
    // The map point of the last press on the map (16 bits each, as kept).
    uint16_t ClickMapX = 0;
    uint16_t ClickMapY = 0;
    int32_t Counter = 0;
    uint8_t CursorKind = 0;
    TimedCallback OnTimedAction;
    bool PickArmed = false;
    uint32_t StartTime = 0;
    uint8_t QuickSlot = 255;
    uint32_t LastPracticeMessage = 0;
    uint32_t LastCannonShot = 0;
    int32_t SceneDuration = 0;
    bool Locked = false;
    bool PracticeFlag = false;
    uint8_t WorkState = 0;
    // The work kind is also the cursor's target kind (4: work that needs no tool check).
    uint8_t WorkKind = 0;
    // The target of the work on the cursor, kept with the resume record and written back
    // by the resume after a re-login (0 none).
    int32_t TargetValue = 0;
    int16_t ItemSlot = 0;
    bool TimedActionArmed = false;
    // Whether the cannon shot of cursor 57 has fired yet (the first shot never waits).
    bool CannonShotFired = false;
    // The automation that runs on the cursor (0 none, 1 martial-art drilling, 2 automatic
    // work, 3 alchemy or skill work); a mini-game's end resumes it and clears it.
    uint8_t AutomationKind = 0;

    // What the cursor's actions do to the world, the scene and the windows (never null).
    CursorServices* Services = &DefaultCursorServices();
    // What the cursor numbers whose work belongs to other subsystems do (never null).
    CursorActions* Actions = &CursorActionTable();
    // Screen cursor changes are reported here (the main window's cursor, tests).
    std::function<void(int32_t)> OnScreenCursor;

    // The six practice stage texts.
    static const std::array<const char*, 6>& PracticeTexts();
    // Safe-zone rectangles by map (left, top, right, bottom, right and bottom exclusive),
    // filled by the sea subsystem; maps without an entry have none.
    struct Zone {
        int32_t Left, Top, Right, Bottom;
    };
    std::map<int32_t, Zone> SafeZones;

private:
    void Note(const char* text) const;
    uint32_t Now() const;

    std::filesystem::path gameFolder_;
    std::map<int32_t, CursorPicture> pictures_;
    int32_t screenCursor_ = 0;
};

// The one cursor; null until the user-interface core creates it.
Tqo_Cursor*& GameCursor();

// Whether anything is held on the cursor (false without a cursor).
bool CursorHoldsSomething();

// The per-frame update of the one cursor from the menu handler's hovered object (after
// the frame was drawn and flipped).
void UpdateGameCursor();

// The arrow the game draws for screen cursor 0 and for cursors without a picture.
const CursorFrame& ArrowCursorFrame();

}  // namespace qc
