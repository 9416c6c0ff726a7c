// The sample texts of the gift windows' drop-down lists. The game ships 53 love lines
// and 102 wishes; only a few of them are known here, the rest are numbered placeholders
// of the same kind until the real texts are supplied.
#include "features/pets/gift_windows.h"

#include "engine/texts/game_texts.h"

#include <string>

namespace qc {
namespace {

constexpr size_t kLoveLineCount = 53;
constexpr size_t kWishCount = 102;

std::vector<ByteString> GiftSamplesWithPlaceholders(std::vector<ByteString> known, size_t count, const char* stem) {
    for (size_t i = known.size(); i < count; ++i) known.push_back(ByteString(stem) + std::to_string(i + 1));
    return known;
}

}  // namespace

const std::vector<ByteString>& GiftLoveLines() {
    static const std::vector<ByteString> lines = GiftSamplesWithPlaceholders(
        {"今生永相依！", "心里的话只想说给你一个人听"}, kLoveLineCount, "经典情话范例第");
    return lines;
}

// The 26 lantern themes of the game's gift-card kinds (their fifth, "亲情", mended there).
const std::vector<ByteString>& GiftLanternThemes() {
    static const std::vector<ByteString> themes = TextLines(GiftCardKinds);
    return themes;
}

const std::vector<ByteString>& GiftLanternWishes() {
    static const std::vector<ByteString> wishes = GiftSamplesWithPlaceholders(
        {"愿你的未来就像这盏天灯一样的光明灿烂", "祝你心想事成，事事顺利"}, kWishCount, "经典愿望范例第");
    return wishes;
}

}  // namespace qc
