// Tqo_GameSet: the per-role client settings. It holds the music and sound switches, the
// 92 option bytes that nearly every subsystem reads by position, the command-shortcut
// pages of the control bar, the chat colours, the block and friend lists, the two kill
// logs and the keep switches of automatic work. It is created by the first display
// initialisation, loaded from the role's files under "prlfile" when a role enters the
// game and written back at shutdown (the file side is in prlfile.cpp).
//
// The windows that own some of these values (control bar, background-music window,
// player directory, own character) are built elsewhere; the settings object reaches
// them through the client context's services. Until one is built the value stays in the
// object itself, so loading and saving work before those windows exist.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_GameSet {
public:
    static constexpr int kOptionCount = 92;
    // The safe-trade switch: trades are asked for and taken only while it is on.
    static constexpr int kSafeTradeOption = 67;
    static constexpr int kPageCount = 9;
    static constexpr int kSlotsPerPage = 8;
    static constexpr int kColourCount = 30;
    static constexpr int kKeepSwitchBytes = 600;
    static constexpr int kRoleRecordBytes = 492;
    static constexpr int kRoleFileBytes = kRoleRecordBytes + kKeepSwitchBytes;  // 1,092
    static constexpr int kReservedBytes = 4000;
    // Where each chat channel 1..13 sits among the option positions 16..28.
    static constexpr std::array<int, 13> kChannelPosition{16, 23, 17, 19, 20, 21, 18, 22, 24, 25, 26, 27, 28};
    // Offsets of the eight keep-switch arrays A..H and their sizes.
    static constexpr std::array<int, 8> kKeepArrayOffset{0, 50, 100, 150, 200, 300, 400, 500};
    static constexpr std::array<int, 8> kKeepArraySize{50, 50, 50, 50, 100, 100, 100, 100};

    Tqo_GameSet();

    // ---- settings --------------------------------------------------------------
    void SetMusic(bool on);
    void SetSound(bool on);
    void SetDefaults();
    void SendOptions();
    ByteString ChatChannelSettingsText() const;
    ByteString GameOptionsText() const;
    bool IsUnmovableItem(bool checkKind, uint16_t itemId);
    void BuildUsableItemList();
    void CollectListItems(std::vector<uint16_t>& list) const;
    // The keep switch of an item (0 when the item is not in a group).
    static bool KeepSwitchPlace(uint16_t itemId, int& offset);

    // ---- files under prlfile (prlfile.cpp) --------------------------------------
    // Loads the role file and the side files of `RoleId`; tells the server the options.
    void LoadFromFile(const std::filesystem::path& roleFile);
    // Writes the role file and the side files of `RoleId`.
    void SaveToFile(const std::filesystem::path& roleFile);
    void LoadBlockList();
    void LoadFriendList();
    // The 492-byte record as written at the start of the role file.
    ByteString BuildRoleRecord() const;
    // Applies a role record (size >= 492); false when a value is out of range (the
    // settings may then be partly applied, as the caller falls back to the defaults).
    bool ApplyRoleRecord(const ByteString& record);

    // ---- fields ------------------------------------------------------------------
    bool MusicOn = false;
    std::array<uint8_t, kOptionCount> Options{};
    std::vector<ByteString> BlockIds;
    std::vector<ByteString> FriendNames;
    std::vector<ByteString> FriendTags;
    std::vector<ByteString> FriendIds;
    std::array<std::array<int16_t, kSlotsPerPage>, kPageCount> CommandPages{};
    std::array<uint8_t, kReservedBytes> Reserved{};
    std::array<uint16_t, kColourCount> ChannelColours{};
    // The system-notice switch: off hides the message log's notice line and its
    // system-message lines (kind 12).
    uint8_t SystemNoticeOption = 1;
    // The screen-chat switch of the system menu: 0 at every program start, never stored
    // in the role file.
    uint8_t ScreenChatOn = 0;
    // The chat line: the last line said on the world channel and how often it was
    // repeated; whether whispers are received.
    ByteString LastWorldText;
    uint8_t WorldRepeatCount = 0;
    uint8_t PrivateChannelOpen = 1;
    uint16_t CommandPage = 1;
    uint16_t ItemPage = 1;
    std::vector<ByteString> DeathLog;
    std::vector<ByteString> KillerLog;
    std::array<uint8_t, kKeepSwitchBytes> KeepSwitches{};
    std::vector<uint16_t> UsableItems;
    // The text list "bk<id>.txt", read and written back unchanged.
    std::vector<ByteString> TextList;
    // The background-music window's choice (kept here until that window exists).
    uint8_t CustomMusicOn = 0;
    ByteString CustomMusicName;
    // Memory and video classes (also in Options 15 and 14).
    int32_t MemoryClass = 0;
    int32_t VideoClass = 0;
    // The own character whose files are read and written.
    int32_t RoleId = 0;
    // Mirrors of the control bar while it is not built.
    uint8_t ChatSelectorValue = 0;
    ByteString ChatSelectorCaption;
    std::array<uint8_t, 4> LayoutBytes{};
    // The shortcut bar: pages 1..50 (page p at [p - 1]) of eight places, each laid out
    // like a quick slot; the quick slots show page CurrentBarPage.
    struct ShortcutPlace {
        uint16_t ItemId = 0;
        uint16_t Variant = 0;
        uint8_t Durability = 0;
        uint8_t Present = 0;
        uint16_t EntryIndex = 0;
        uint8_t Linked = 0;
        uint8_t BarPage = 0;
    };
    static constexpr int kShortcutPages = 50;
    std::array<std::array<ShortcutPlace, kSlotsPerPage>, kShortcutPages> ShortcutBar{};
    uint16_t CurrentBarPage = 1;
    // The option that uses learning-point items by itself during battles (off until a
    // settings window switches it on).
    uint8_t AutoLearningItems = 0;
    // The per-role option that shows the draw animations (the zodiac draw's band); shown
    // until a settings window switches it off.
    uint8_t ShowDrawsOption = 1;

    void SetMemoryClass(int32_t c);
    void SetVideoClass(int32_t c);

private:
    void SetChatSelector(uint8_t value, const ByteString& caption);
    uint8_t CurrentChatSelector() const;
    void PutCommandSlots(int page);
    void Send(uint8_t code, const ByteString& payload);
    void LoadKillLog(const std::filesystem::path& p, std::vector<ByteString>& list);
    void SaveKillLog(const std::filesystem::path& p, const std::vector<ByteString>& list);
};

// The one settings object; created by the first display initialisation, never freed
// before the end of the run.
Tqo_GameSet*& GameSet();

// The caption of a chat selector value ("" for 7 and values outside 0..8).
ByteString ChatSelectorCaption(uint8_t value);

}  // namespace qc
