// Tqo_ControlForm: the head-up display along the bottom of the game screen: the four
// gauges of the own character (精, 气, 神, 内力) with their numbers, the status icons
// with their hover texts, the line with the place name, the map coordinates and the game
// calendar, the clock, and the buttons that fold the gauge panel, hide the shortcut rows
// and cycle the second message window. Its origin is the bottom-left corner of the
// screen, so its children sit at negative Tops. Other windows read and write its public
// fields (place name, log mode, Ctrl state).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/services/own_character_service.h"
#include "core/services/scene_service.h"
#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/qo_controlform_counters.h"
#include "windows/qo_shortcutimage.h"
#include "windows/qo_tagbutton.h"

namespace qc {

class MessageLogService;
class Tqo_Button;
class Tqo_Editor;

// The prison maps, where only the whisper, nearby and friends channels (and the
// customer-service and immortal ones) may be used.
bool IsPrisonMap(int32_t mapId);

// The chat line's channel button: shows the selected channel and steps through them.
// The label of chat channel `index` in the cross-server or the ordinary table ("" past
// the table).
ByteString ChatChannelLabel(bool crossServer, int32_t index);

// The nearby speech of a chat line: to the characters in the camera's 800 x 600 view (at
// most 255 of them) through the stage controller's nearby speech.
void SayNearbyInView(const ByteString& links, const ByteString& text);

class Tqo_DlgButton : public Tqo_Button {
public:
    // The labels follow the connection mode and the immortal channel at creation.
    Tqo_DlgButton(Tqo_GrBasic* parent, bool crossServer, bool immortalChannel);
    void Draw(Tqo_MenuHandler& handler) override;
    // Steps to the next channel the button may reach (never 7 or 8 by itself).
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void ShowChannel(int32_t channel);

    std::array<ByteString, 9> ChannelLabels;
    int32_t Channel = 0;
    bool CrossServer = false;
    bool ImmortalChannel = false;
    // Gives the focus to the owner's chat editor.
    Notification OnFocusEditor;
};

// Tqo_BirdButton: the mail bird over the bar, an animation of 132 x 158 frames laid side
// by side in one picture: it lands when a mail is waiting, and a click asks for the mail.
class Tqo_BirdButton : public Tqo_GrBasic {
public:
    explicit Tqo_BirdButton(Tqo_GrBasic* parent);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // A mail is waiting (or no longer): setting restarts the landing.
    void SetNewMail(bool flag);
    // Starts the landing (state 1, "yu029") or the second animation (state 2, "yu030").
    void SetState(uint8_t state);

    uint8_t NewMail = 0;
    uint8_t BirdState = 0;  // 0 hidden, 1 landing, 2 second animation
    int32_t Frame = 0;
    uint32_t FrameTick = 0;
    uint8_t MailBusy = 0;     // set by the mail windows: 1 loops frames 6..9, any value blocks clicks
    uint8_t LandedFrame = 1;  // 1: the landed bird is frame 12 of "yu029", 0: the still "yu058"
    int32_t Sheet = -1;
    std::array<int32_t, 3> Sheets{-1, -1, -1};  // "yu029", "yu030", "yu058"
    // The bar's second-log state, which places the bird.
    const uint8_t* LogMode = nullptr;
};

// The second message window's Top while `logMode` is 0 (shown) and the window exists,
// otherwise `hidden`.
int32_t SecondLogTopOr(uint8_t logMode, int32_t hidden);

// The shown length of a gauge W pixels wide for current value c of maximum m: c x W / m,
// W when c reaches a positive maximum, 0 for a maximum below 1 (and never below 0).
int32_t GaugeLength(int64_t current, int64_t maximum, int32_t width);
// "x,y", each number right-aligned to five characters with leading blanks.
ByteString FormatCoordinates(int64_t x, int64_t y);
// The calendar text of the info line from the 0-based month and day, the double hour
// (0-11, the earthly branches) and the quarter.
ByteString FormatCalendar(int32_t month, int32_t day, int32_t doubleHour, int32_t quarter);

class Tqo_ControlForm : public Tqo_Form {
public:
    using HudValues = OwnCharacterService::HudValues;

    Tqo_ControlForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ToggleGaugePanel();
    void ToggleShortcutRows();
    void CycleSecondLog();
    // Places the second-log button and the bird toggle at these Tops (bar coordinates).
    void PlaceLogButtons(int32_t secondLogTop, int32_t birdToggleTop);
    // The names of the non-zero states, each followed by a blank, then "怀孕中" when
    // pregnant; "无" when there is nothing.
    static ByteString BuildStatusText(const HudValues& v);
    static bool HasAnyStatus(const HudValues& v);
    // The debug line (scene number, scene-map handler text) is drawn: the rows are shown,
    // the own character has the immortal channel and is a developer character.
    bool DebugLineShown(const HudValues& v) const;

    // ---- the chat line ----
    // The connection's mode, decided anew at every send: masked, cross-server room, normal.
    enum class ChatMode { Normal, Masked, CrossServer };
    static ChatMode CurrentChatMode();
    // The editor's Enter: checks, filters, sends the line on the selected channel and
    // echoes it into the message log.
    void SendChat();
    // Deletes every listed word (found in `key`, only at character starts) from `text`
    // when the unfiltered text holds a forbidden word; `key` is `text` or its upper-cased
    // copy, an empty key removes nothing.
    static ByteString RemoveDirtyWords(const ByteString& text, const ByteString& key);
    void HistoryBack();
    void HistoryForward();
    void SelectChannel(int32_t channel);
    void SetChannelButton(int32_t channel);
    // The whisper partner by id (a known player; the line in the log, the whisper channel)
    // and by name (nothing unless `chosen`; an unknown name is told) (qo_selecttalker.cpp).
    void SetTalkTarget(int32_t id);
    void SetTalkTargetByName(bool chosen, const ByteString& name);
    // The editor's item links as the chat messages carry them: count, 5 bytes each.
    ByteString EditorLinkBlock() const;

    Tqo_Editor* ChatEditor = nullptr;
    Tqo_DlgButton* ChannelButton = nullptr;
    Tqo_Button* ChannelPopButton = nullptr;
    std::array<ByteString, 20> ChatHistory;
    int32_t HistoryIndex = 0;
    int32_t TalkTargetId = 0;

    uint8_t PanelCompact = 0;
    uint8_t RowsHidden = 0;
    uint8_t LogMode = 0;  // second message window: 0 shown, 1 and 2 hidden
    uint8_t CtrlHeld = 0;
    // The message an NPC click prepared for a map event to send (empty: none).
    ByteString PreparedMessage;
    // Not 0: the map names every ground item (nothing on the bar turns it on yet).
    uint8_t GroundNameSwitch = 0;
    ByteString PlaceName;
    uint32_t LastChatTick = 0;
    uint16_t CommandPage = 1;
    // The event and battle counters the server's messages write (drawn by Paint).
    EventCounters Counters;
    void DrawCounters(const HudValues& v);

    // The shortcut rows: the command page buttons (up, down), the item page buttons
    // (back, forward), the eight command hot-slots and the eight item slots. What they do
    // belongs to the shortcut pages; the bar places them and shows or hides them with the rows.
    std::array<Tqo_Button*, 4> PageButtons{};
    std::array<Tqo_TagButton*, 8> CommandSlots{};
    // The eight item shortcuts (tags 0-7: the own character's quick slots).
    std::array<Tqo_ShortCutImage*, 8> ItemSlots{};
    uint16_t ItemPage = 1;
    // Puts the rows toggle and shows or hides the page buttons and slots by RowsHidden.
    void ApplyRowLayout();

    // ---- the shortcut pages (qo_controlform_slots.cpp) ----
    // The command pages 1..9 of the per-role settings: the page buttons and Ctrl+Up/Down.
    void PrevCommandPage();
    void NextCommandPage();
    // Puts a command into the first free slot from the current page on, turning pages.
    void AddCommand(int32_t id);
    // Stores a slot's id in the current command page.
    void StoreCommandSlot(int32_t slot, int32_t id);
    // Shows the current command page's ids on the eight slots.
    void ReloadCommandSlots();
    void RunCommandSlot(int32_t id);
    void DropCommandSlot(Tqo_TagButton* source, Tqo_GrBasic* target);
    // An item slot dropped on another item slot swaps the two quick slots; on a campfire
    // it roasts the slot's food; on an inventory picture or outside every element it takes
    // the item off the bar.
    void DropItemSlot(Tqo_GrBasic* source, Tqo_Element* target);
    // The item pages 1..50: the page buttons, Ctrl+Left/Right, Ctrl+PageUp/PageDown.
    void PrevShortcutPage();
    void NextShortcutPage();
    void FirstShortcutPage();
    void LastShortcutPage();
    // The shown pages (the per-role settings', or the bar's own without them).
    uint16_t ShownCommandPage() const;
    uint16_t ShownItemPage() const;

    Tqo_Button* PanelToggle = nullptr;
    Tqo_Button* RowsToggle = nullptr;
    Tqo_Button* SecondLogButton = nullptr;
    Tqo_Button* BirdToggle = nullptr;
    Tqo_BirdButton* Bird = nullptr;
    void ToggleMailBird();

    // Picture indexes, looked up once at creation.
    struct Pictures {
        int32_t fullBack = -1, header = -1, compactFrame = -1, fullFrame = -1;
        std::array<int32_t, 4> fullBars{-1, -1, -1, -1};
        std::array<int32_t, 4> compactBars{-1, -1, -1, -1};
        int32_t injuredBar = -1, coldPoisonBar = -1;  // the 气 bar in states 23 and 27
        std::array<int32_t, 7> statusIcons{};
        int32_t rowTop = -1, rowMiddle = -1, rowBottom = -1, clock = -1;
    } Pics;

private:
    // Runs the channel's row; false when a silent condition stops the send.
    bool SendOnChannel(int32_t channel, const ByteString& text, const ByteString& key, const HudValues& v);
    // The whisper partner's name; nullopt (with the refusal in the log) without one.
    std::optional<ByteString> WhisperPartner(MessageLogService& log);
    void PaintPanel(const HudValues& v);
    void PaintTexts(const HudValues& v);
    void DrawHoverTexts(const HudValues& v, Tqo_MenuHandler& handler);
    // The item page number and the page buttons' key hints (rows shown).
    void DrawRowTexts(Tqo_MenuHandler& handler);
    int32_t QiBar(const HudValues& v, bool compact) const;
};

// The one control bar; exists during the game stage only (null otherwise).
Tqo_ControlForm*& ControlForm();

}  // namespace qc
