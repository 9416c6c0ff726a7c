// The three option windows: the chat channels the player hears, the client options (with
// the display mode of the next start and the auto-reconnect password) and the share of
// internal force put into the moves. Each lays its items out in two columns; a click
// toggles or chooses an item, OK stores and tells the server.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

// The item under a point relative to the window (1-based), 0 for none: items in two
// columns 110 apart and rows 20 apart from (20, top), each 96 x 16.
int32_t OptionItemAt(int32_t count, int32_t top, int32_t x, int32_t y);

class Tqo_ChannelForm : public Tqo_Form {
public:
    static constexpr int32_t kItems = 12;
    // Items 1-8 are channels 1-8, items 9-12 channels 10-13; channel 9 has no item.
    static constexpr int32_t ChannelOfItem(int32_t item) { return item <= 8 ? item : item + 1; }

    Tqo_ChannelForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowSettings();
    void LoadSwitches();
    void StoreSwitches();
    // OK: the 26-byte settings text (channel, 1 or 0, for 1 to 13) stored and sent.
    void Apply();
    ByteString SettingsText() const;

    std::array<uint8_t, 14> Switches{};  // by channel 1..13
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

class Tqo_SpecialForm : public Tqo_Form {
public:
    static constexpr int32_t kItems = 32;
    static constexpr int32_t kAutoReconnectItem = 21;
    static constexpr int32_t kDisplayModeItem = 23;

    Tqo_SpecialForm();
    ~Tqo_SpecialForm() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowOptions();
    void LoadOptions();
    void StoreOptions();
    // OK: the twelve report pairs, the stored options and the display mode of the next
    // start; with auto-reconnect off the session's reconnect password is dropped.
    void Apply();
    // Cancel: the switches are reloaded at the next show; a password already confirmed
    // in the prompt stays stored.
    void Cancel();
    ByteString ReportText() const;
    // The answer of the password prompt: a confirmed password (at most 16 bytes, upper
    // case, scrambled) goes to the session at once and the auto-reconnect warning shows;
    // a cancelled prompt switches auto-reconnect off again.
    void PasswordEntered(bool ok, const ByteString& text);
    // The label and colour an item shows (item 30's byte set means centring off).
    bool ShownOn(int32_t item) const;

    std::array<uint8_t, kItems + 1> Items{};  // by item 1..32
    ByteString DisplayModeLabel;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

class Tqo_InpowerForm : public Tqo_Form {
public:
    static constexpr int32_t kItems = 10;

    Tqo_InpowerForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void LoadShare();
    // OK: a changed share is sent, told and kept; an unchanged one does nothing.
    void Apply();

    uint8_t SelectedShare = 0;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
};

// The windows, created on first use and kept for the game stage (null before).
Tqo_ChannelForm*& ChannelForm();
Tqo_SpecialForm*& SpecialForm();
Tqo_InpowerForm*& InpowerForm();

// What opens them: the system menu's channel and option entries, the command panel's
// share command.
void OpenChannelSettings();
void OpenClientOptions();
void OpenForceShare();
void FreeOptionWindows();

// The one-byte scramble of the reconnect password held in memory (its own inverse).
ByteString ScrambleReconnectPassword(const ByteString& text);

}  // namespace qc
