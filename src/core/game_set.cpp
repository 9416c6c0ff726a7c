/*
 * Restores the default settings, brings the sound player and control bar in line with them, and
 * packs the option bytes into two server messages. The setters keep a value in the object as well
 * as passing it on, so it survives while the player or bar cannot take it. A second part answers
 * item questions from fixed id ranges: which items may not be moved, which keep switch belongs to
 * an item, and which items go into the usable and shared lists. The keep-switch search and the
 * usable list must count entries alike, since both turn a position in the ranges into an index of
 * KeepSwitches.
 */
#include "core/game_set.h"

#include "core/client_context.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "base/single_state.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppGameSetInstances {
    // Stays null until someone assigns it through GameSet(), so code that can run earlier has to
    // test it.
    Tqo_GameSet* GameSet = nullptr;
};

Tqo_GameSet*& GameSet() { return Instance<AppGameSetInstances>().GameSet; }

namespace {

// Defaults of positions 60..91.
constexpr std::array<uint8_t, 32> kSpecialDefaults{
    1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1,  // 60..75
    1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1,  // 76..91
};

constexpr std::array<uint16_t, 9> kDefaultColours{0x07FE, 0x07D2, 0x07E0, 0x9FE0, 0xFE04,
                                                  0xF01F, 0xF800, 0xFFE0, 0xF816};

constexpr std::array<int16_t, 8> kPage1{1000, 2008, 2009, 2002, 2006, 8004, 8007, 8010};
constexpr std::array<int16_t, 3> kPage2{3002, 2000, 2007};

// Items that may never be stored, sold or handed over.
bool IsFixedUnmovable(uint16_t id) {
    switch (id) {
        case 28019: case 28032: case 28041: case 28062: case 35053:
        case 40322: case 40781: case 40840: case 40916: case 43086:
            return true;
        default:
            break;
    }
    return (id >= 38101 && id <= 38105) || (id >= 45018 && id <= 45027) || (id >= 48005 && id <= 48009);
}

constexpr uint16_t kWaistPack = 40943;

// Both ends are included; a single item has first equal to last.
struct Range {
    uint16_t first;
    uint16_t last;
};

// The items of each keep-switch group in entry order (entry numbers from 1), as ranges;
// group G has its own entry numbering (three runs of seven, entries 1-21).
const std::array<std::vector<Range>, 8>& KeepGroups() {
    // The order matters: an item's place among its group's ranges becomes its switch index, so a
    // range inserted before others shifts the switches of all that follow in the group.
    static const std::array<std::vector<Range>, 8> groups{{
        {{44151, 44156}, {44169, 44169}},
        {{44001, 44007}, {44023, 44023}, {44026, 44026}, {44022, 44022}, {44035, 44035}},
        {{44206, 44210}, {44212, 44217}, {44223, 44225}, {44230, 44230}, {55701, 55717}},
        {{44051, 44067}, {58249, 58249}, {28197, 28198}, {40937, 40939}},
        {{61724, 61744}},
        {{61745, 61765}},
        {{59601, 59607}, {59634, 59640}, {59667, 59673}},
        {{59501, 59507}},
    }};
    return groups;
}

// The fixed set of the shared list builder.
const std::vector<Range>& ListItemRanges() {
    static const std::vector<Range> ranges{
        {11001, 11008}, {11026, 11026}, {11035, 11035}, {12001, 12006}, {12035, 12035}, {12041, 12041},
        {13015, 13016}, {14003, 14004}, {15012, 15015}, {16001, 16004}, {16006, 16006}, {16024, 16024},
        {18001, 18004}, {22002, 22004}, {22008, 22009}, {22016, 22016}, {22020, 22020}, {23001, 23001},
        {23022, 23022}, {24001, 24001}, {25001, 25001}, {25007, 25007}, {25012, 25012}, {25017, 25019},
        {26001, 26005}, {27001, 27001}, {27007, 27007}, {27010, 27010}, {27024, 27024}, {27036, 27036},
        {27048, 27048}, {28005, 28005}, {28007, 28008}, {28021, 28021}, {28024, 28024}, {28026, 28027},
        {28043, 28043}, {28047, 28048}, {29001, 29001}, {29003, 29004}, {31001, 31003}, {31007, 31010},
        {31031, 31031}, {31061, 31061}, {31063, 31063}, {31070, 31072}, {32001, 32011}, {33001, 33002},
        {34001, 34003}, {37001, 37012}, {40295, 40295}, {40304, 40306}, {40717, 40718}, {44006, 44007},
        {44013, 44014}, {44020, 44021}, {44051, 44054}, {44101, 44106}, {44154, 44158}, {44201, 44209},
        {44211, 44212}, {44218, 44220}, {44226, 44226}, {44228, 44228}, {44231, 44231}, {44252, 44267},
        {44301, 44302}, {44313, 44314}, {44317, 44318}, {44327, 44328}, {44330, 44330}, {45001, 45007},
        {45009, 45017}, {45295, 45295}, {54001, 54010}, {54012, 54017}, {55001, 55003}, {55028, 55048},
    };
    return ranges;
}

bool InRanges(const std::vector<Range>& ranges, uint16_t id) {
    for (const auto& r : ranges) {
        if (id >= r.first && id <= r.last) return true;
    }
    return false;
}

}  // namespace

ByteString ChatSelectorCaption(uint8_t value) {
    switch (value) {
        case 0: return "千里传音";
        case 1: return "传音入密";
        case 2: return "轻声细语";
        case 3: return "门派交谈";
        case 4: return "组织交谈";
        case 5: return "队伍交谈";
        case 6: return "好友交谈";
        case 8: return "天外飞仙";
        default: return "";
    }
}

Tqo_GameSet::Tqo_GameSet() {
    // The field's initialiser leaves zeros, while an unfilled place is -1, as in SetDefaults.
    for (auto& page : CommandPages) page.fill(-1);
}

void Tqo_GameSet::SetMemoryClass(int32_t c) {
    // The class is clamped first, so the field and its option byte agree: 7 is stored as 3 in
    // both.
    MemoryClass = std::clamp(c, 0, 3);
    Options[15] = static_cast<uint8_t>(MemoryClass);
}

void Tqo_GameSet::SetVideoClass(int32_t c) {
    VideoClass = std::clamp(c, 0, 2);
    Options[14] = static_cast<uint8_t>(VideoClass);
}

void Tqo_GameSet::SetMusic(bool on) {
    MusicOn = on;
    const bool playerOn = SoundForm() && SoundForm()->MusicOn();
    // The player is switched by a toggle, so it is called only when its state differs from the
    // wanted one; an unconditional call would turn music off when it should stay on.
    if (playerOn != on && SoundForm()) SoundForm()->ToggleMusic();
    const int kind = Context().Scene().MusicKindOfOwnMap();
    Context().Scene().StoreMusicKind(kind);
    ByteString name;
    // A custom track takes precedence over the map's, but the map's music kind has been stored
    // either way.
    if (CustomMusicOn) {
        name = CustomMusicName;
    } else {
        switch (kind) {
            case 1: name = "BAK001"; break;
            case 2: name = "SCENE1"; break;
            case 3: name = "sea"; break;
            case 4: name = "SCENE2"; break;
            default: break;
        }
    }
    // Played even without a name: with music off this forgets the track last started, so
    // that the same track starts afresh once music is on again; with music on and no track
    // to name it ends the one playing.
    PlayMusic(name);
}

void Tqo_GameSet::SetSound(bool on) {
    // Stored before the player is looked at, so the choice is kept even when there is no player.
    Options[0] = on ? 1 : 0;
    const bool playerOn = SoundForm() && SoundForm()->EffectsOn();
    if (playerOn != on && SoundForm()) SoundForm()->ToggleEffects();
}

void Tqo_GameSet::SetChatSelector(uint8_t value, const ByteString& caption) {
    ChatSelectorValue = value;
    ChatSelectorCaption = caption;
    Context().ControlBar().SetChatSelector(value, caption);
}

uint8_t Tqo_GameSet::CurrentChatSelector() const {
    // The control bar's own value wins; the mirror counts only while the bar reports none.
    return Context().ControlBar().ChatSelector().value_or(ChatSelectorValue);
}

void Tqo_GameSet::PutCommandSlots(int page) {
    // Pages count from 1. Page 0 or a page above 9 makes at() throw std::out_of_range instead of
    // reading outside the array.
    const auto& slots = CommandPages.at(static_cast<size_t>(page - 1));
    ControlBarService& bar = Context().ControlBar();
    for (int i = 0; i < kSlotsPerPage; ++i) bar.SetCommandSlot(i, slots[static_cast<size_t>(i)]);
}

void Tqo_GameSet::SetDefaults() {
    SetMusic(false);
    SetSound(false);
    // The loops leave out positions 14, 15 and 59, which keep their values; 14 and 15 mirror the
    // video and memory classes.
    for (int n = 1; n <= 13; ++n) Options[static_cast<size_t>(n)] = (n == 8 || n == 10) ? 0 : 1;
    for (int p = 16; p <= 28; ++p) Options[static_cast<size_t>(p)] = (p == 22 || p == 25) ? 0 : 1;
    for (int p = 29; p <= 58; ++p) Options[static_cast<size_t>(p)] = 1;
    // The table starts at position 60, so the safe-trade switch at 67 takes entry 7, which is 1
    // (on).
    for (int p = 60; p <= 91; ++p) Options[static_cast<size_t>(p)] = kSpecialDefaults[static_cast<size_t>(p - 60)];
    // Cleared first because the second preset fills only three of eight places; without this, old
    // commands would remain in the other five and on later pages.
    for (auto& page : CommandPages) page.fill(-1);
    std::copy(kPage1.begin(), kPage1.end(), CommandPages[0].begin());
    std::copy(kPage2.begin(), kPage2.end(), CommandPages[1].begin());
    PutCommandSlots(1);
    SetChatSelector(2, "轻声细语");
    ChannelColours.fill(0);
    std::copy(kDefaultColours.begin(), kDefaultColours.end(), ChannelColours.begin());
}

ByteString Tqo_GameSet::ChatChannelSettingsText() const {
    ByteString text;
    // Builds 13 pairs of channel number and state, 26 bytes. Channel 9 is sent as 2 whatever its
    // option byte holds; with the defaults channel 8 gives the bytes 8, 0.
    for (int n = 1; n <= 13; ++n) {
        text.push_back(static_cast<char>(n));
        if (n == 9) {
            text.push_back(2);
        } else {
            text.push_back(Options[static_cast<size_t>(n)] != 0 ? 1 : 0);
        }
    }
    return text;
}

ByteString Tqo_GameSet::GameOptionsText() const {
    // Off is 2 here, not 0 as in the channel text. With the defaults position 78 is 0, so option
    // 12 goes out as 12, 2.
    const auto on = [](bool b) { return static_cast<char>(b ? 1 : 2); };
    const std::initializer_list<std::pair<int, int>> pairs{
        {7, 60}, {6, 61}, {3, 62}, {4, 63}, {8, 68}, {10, 75}, {11, 76}, {12, 78}, {13, 79}, {15, 85}, {16, 67}};
    ByteString text;
    for (const auto& [option, position] : pairs) {
        if (option == 15) {
            // Option 14 goes before 15 and is the inverse of position 81.
            text.push_back(14);
            // With the default 1 at position 81 this sends 2.
            text.push_back(on(Options[81] == 0));
        }
        text.push_back(static_cast<char>(option));
        text.push_back(on(Options[static_cast<size_t>(position)] != 0));
    }
    return text;
}

// Without a message builder the payload is logged and dropped, not kept for later.
void Tqo_GameSet::Send(uint8_t code, const ByteString& payload) {
    if (MsgSender()) {
        // ChatChannelSettings (42) and DisplayOptionsReport (36) are the only two.
        if (code == 42) {
            SendChatChannelSettings(*MsgSender(), payload);
        } else if (code == 36) {
            SendClientOptions(*MsgSender(), payload);
        } else {
            LogWarning("settings message of unknown code " + std::to_string(code));
        }
    } else {
        LogWarning("settings message without a message builder: code " + std::to_string(code));
    }
}

void Tqo_GameSet::SendOptions() {
    Send(42, ChatChannelSettingsText());
    Send(36, GameOptionsText());
}

bool Tqo_GameSet::IsUnmovableItem(bool checkKind, uint16_t itemId) {
    if (IsFixedUnmovable(itemId)) return true;
    // This test has a side effect, the note to the player. An empty pack goes on to the kind test
    // like other items.
    if (itemId == kWaistPack && Context().OwnCharacter().WaistPackHasItems()) {
        Context().MessageLog().AddNote("请先卸下霹雳腰包上的东西", 0);
        return true;
    }
    if (checkKind) {
        const uint16_t index = ItemIndexOfId(itemId);
        // Index 0 means not found, so it must not be used to read a table row.
        if (index == 0) return false;  // unknown item: no kind to test
        const uint8_t kind = ItemTable().at(index).TradeClass;
        return kind == 4 || kind == 5 || (kind >= 8 && kind <= 12);
    }
    return false;
}

bool Tqo_GameSet::KeepSwitchPlace(uint16_t itemId, int& offset) {
    const auto& groups = KeepGroups();
    for (size_t g = 0; g < groups.size(); ++g) {
        int entry = 0;
        for (const auto& r : groups[g]) {
            // The counter is wider than the id so that a range ending at 65535 could not wrap and
            // loop forever.
            for (uint32_t id = r.first; id <= r.last; ++id) {
                if (id == itemId) {
                    // Item 44023 follows the seven items 44001 to 44007 in the second group, so
                    // its entry is 7 and its offset 50 + 7 = 57. When no group matches, offset is
                    // left untouched.
                    offset = kKeepArrayOffset[g] + entry;
                    return true;
                }
                ++entry;
            }
        }
    }
    return false;
}

void Tqo_GameSet::BuildUsableItemList() {
    // The list is a snapshot: after a change to KeepSwitches it has to be built again.
    UsableItems.clear();
    const auto& groups = KeepGroups();
    for (size_t g = 0; g < groups.size(); ++g) {
        int entry = 0;
        for (const auto& r : groups[g]) {
            for (uint32_t id = r.first; id <= r.last; ++id) {
                // Every group fits its array (the largest holds 32 of 50 entries).
                if (entry < kKeepArraySize[g] && KeepSwitches[static_cast<size_t>(kKeepArrayOffset[g] + entry)] == 0) {
                    UsableItems.push_back(static_cast<uint16_t>(id));
                }
                // Counted for skipped items too, or later items would be matched with the wrong
                // switch.
                ++entry;
            }
        }
    }
}

void Tqo_GameSet::CollectListItems(std::vector<uint16_t>& list) const {
    const auto& ranges = ListItemRanges();
    for (const auto& rd : ItemTable()) {
        // Both the trade class and the ranges must match. Ids are appended in table order, and
        // what the caller's list already holds stays.
        if ((rd.TradeClass == 1 || rd.TradeClass == 2) && InRanges(ranges, rd.Id)) list.push_back(rd.Id);
    }
}

}  // namespace qc
