// The sample texts of the gift windows' drop-down lists: the game's constant love lines,
// lantern themes and wishes, in their fixed order.
#include "features/pets/gift_windows.h"

#include "engine/texts/game_texts.h"

namespace qc {

const std::vector<ByteString>& GiftLoveLines() {
    static const std::vector<ByteString> lines = TextLines(LoveLines);
    return lines;
}

// The 26 lantern themes of the game's gift-card kinds (their fifth, "亲情", mended there).
const std::vector<ByteString>& GiftLanternThemes() {
    static const std::vector<ByteString> themes = TextLines(GiftCardKinds);
    return themes;
}

const std::vector<ByteString>& GiftLanternWishes() {
    static const std::vector<ByteString> wishes = TextLines(WishLines);
    return wishes;
}

}  // namespace qc
