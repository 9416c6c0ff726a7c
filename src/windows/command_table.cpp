#include "windows/command_table.h"

#include "engine/texts/game_texts.h"

namespace qc {

namespace {

constexpr std::array<int32_t, kCommandTabCount> kTabBase{1000, 2000, 3000, 4000, 5000, 8000};
constexpr std::array<int32_t, kCommandTabCount> kTabSlots{13, 31, 12, 26, 29, 25};
// Where each tab's rows begin in the table.
constexpr std::array<int32_t, kCommandTabCount> kTabFirst{0, 13, 44, 56, 82, 111};

// The names of every tab and the pictures of tabs 2, 3 and 6 are the game's constant
// texts; the pictures of tabs 1, 4 and 5 are kept here. Several commands share a picture
// ("btn121", "btn145", "btn155", "btn156", "btn122", "btn167"): the table says so on purpose.
constexpr std::array<std::string_view, 13> kChatPictures{
    "btn003", "btn004", "btn005", "btn006", "btn007", "btn008", "btn151", "btn121",
    "btn127", "btn128", "btn147", "btn148", "btn010",
};
constexpr std::array<std::string_view, 26> kEmotePictures{
    "btn040", "btn041", "btn042", "btn043", "btn044", "btn045", "btn046", "btn047",
    "btn048", "btn049", "btn050", "btn051", "btn052", "btn053", "btn054", "btn055",
    "btn056", "btn057", "btn058", "btn059", "btn060", "btn061", "btn062", "btn063",
    "btn064", "btn164",
};
constexpr std::array<std::string_view, 29> kOrganisationPictures{
    "btn068", "btn069", "btn070", "btn071", "btn072", "btn141", "btn073", "btn074",
    "btn075", "btn076", "btn077", "btn126", "btn081", "btn082", "btn083", "btn084",
    "btn085", "btn086", "btn087", "btn088", "btnN153", "btn089", "btn143", "btn145",
    "btn144", "btn149", "btnN154", "btnN152", "ptbm",
};

template <typename Names, typename Pictures>
void AddTab(std::array<CommandRow, kCommandCount>& rows, int tab, const Names& names, const Pictures& pictures) {
    const auto t = static_cast<std::size_t>(tab - 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The constant texts are literals, so their views end in a NUL.
        rows[static_cast<std::size_t>(kTabFirst[t]) + i] = {static_cast<int16_t>(kTabBase[t] + static_cast<int32_t>(i)),
                                                           std::string_view(names[i]).data(), std::string_view(pictures[i]).data()};
    }
}

const std::array<CommandRow, kCommandCount>& Rows() {
    static const std::array<CommandRow, kCommandCount> rows = [] {
        std::array<CommandRow, kCommandCount> r{};
        AddTab(r, 1, ChatChannelNamesMenu, kChatPictures);
        AddTab(r, 2, ActionCommandNames, ActionButtonKeys);
        AddTab(r, 3, PracticeCommandNames, GameButtonKeys);
        AddTab(r, 4, EmoteNames, kEmotePictures);
        AddTab(r, 5, OrganisationCommandNames, kOrganisationPictures);
        AddTab(r, 6, SocialCommandNames, ActionButtonKeysB);
        return r;
    }();
    return rows;
}

}  // namespace

const std::array<CommandRow, kCommandCount>& CommandRows() { return Rows(); }

int32_t CommandTabBase(int32_t tab) {
    return tab >= 1 && tab <= kCommandTabCount ? kTabBase[static_cast<std::size_t>(tab - 1)] : 0;
}

int32_t CommandSlotCount(int32_t tab, bool immortalChannel) {
    if (tab < 1 || tab > kCommandTabCount) return 0;
    if (tab == 1 && !immortalChannel) return 12;
    return kTabSlots[static_cast<std::size_t>(tab - 1)];
}

int32_t CommandIndexOf(int32_t tab, int32_t slot) {
    if (tab < 1 || tab > kCommandTabCount || slot < 0 || slot >= kTabSlots[static_cast<std::size_t>(tab - 1)]) return -1;
    return kTabFirst[static_cast<std::size_t>(tab - 1)] + slot;
}

const CommandRow* CommandRowOf(int32_t tab, int32_t slot) {
    const int32_t index = CommandIndexOf(tab, slot);
    return index < 0 ? nullptr : &Rows()[static_cast<std::size_t>(index)];
}

bool SplitCommandId(int32_t id, int32_t& tab, int32_t& slot) {
    // The first decimal digit of the id's text; only four-digit ids name commands of a tab.
    if (id < 1000 || id > 9999) return false;
    const int32_t group = id / 1000;
    tab = group == 8 ? 6 : (group <= 5 ? group : 0);
    if (tab == 0) return false;
    slot = id - group * 1000;
    return true;
}

bool IsCommandId(int32_t id, bool immortalChannel) {
    int32_t tab = 0, slot = 0;
    return SplitCommandId(id, tab, slot) && slot < CommandSlotCount(tab, immortalChannel);
}

}  // namespace qc
