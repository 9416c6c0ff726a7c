/*
 * Appends the pet item records, feed icons and flat-coloured menu pictures to lists the caller
 * owns. Existing entries are neither checked nor replaced, so a second call on the same list adds
 * duplicates. Feed records and icons come from separate functions that agree only through the same
 * 17-step index k.
 */
#include "demo_pets.h"

#include <cstdio>
#include <string>

#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

// Feed k takes 301 + k both in its record and in its icon's name, so 54017 (k = 16) pairs with
// "bm00317".
constexpr uint16_t kFirstFeedPicture = 301;

// Frames lie side by side in one strip: two of 48 x 20 make 96 x 20.
std::string PetMenuPicture(int w, int h, uint16_t colour, int frames = 1) {
    return test::RawPicture12(w * frames, h, std::vector<uint16_t>(static_cast<size_t>(w) * frames * h, colour));
}

}  // namespace

// k must stay within 0 to 23, or blue (k + 8) spills into green's bits; k = 0 gives 0xFA88, k = 16
// gives 0x7A98.
uint16_t DemoPets::FeedIconColour(int k) {
    // Distinct, never the window's colour: red falls, blue rises.
    return static_cast<uint16_t>(((31 - k) << 11) | (20 << 5) | (k + 8));
}

void AppendPetItems(std::vector<ItemRd>& items) {
    for (int k = 0; k < 17; ++k) {
        ItemRd r = test::MakeItem(static_cast<uint16_t>(54001 + k), "Q宝饲料");
        r.Kind = 20;  // bag 3
        r.PictureNo = static_cast<uint16_t>(kFirstFeedPicture + k);
        r.Weight = 1;
        r.Price = 20;
        r.Description.Set("Q宝饲料");
        items.push_back(r);
    }
    for (int k = 0; k < 19; ++k) {
        ItemRd r = test::MakeItem(static_cast<uint16_t>(52001 + k), "Q宝");
        r.Kind = 41;  // bag 5
        r.Weight = 0;
        r.Price = 1000;
        items.push_back(r);
    }
}

void AppendPetItemPictures(std::vector<test::ArchiveEntry>& pictures) {
    for (int k = 0; k < 17; ++k) {
        char no[8];
        // Zero-padded to five digits: 301 becomes "00301".
        std::snprintf(no, sizeof no, "%05u", static_cast<unsigned>(kFirstFeedPicture + k));
        const uint16_t colour = DemoPets::FeedIconColour(k);
        pictures.emplace_back(std::string("bm") + no,
                              test::RawPicture8(36, 36, std::vector<uint16_t>(36 * 36, colour)));
    }
}

void AppendPetMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("pad001", PetMenuPicture(535, 421, DemoPets::kWindowColour));
    // The buttons (normal and pressed frames), both display types.
    for (const char* key : {"pad006", "pad007", "pad008", "pad022", "pad010", "pad011", "pet002", "pet003"}) {
        // Each key yields two entries, such as "pad006" and "pad006s".
        menu.emplace_back(key, PetMenuPicture(48, 20, 0x8C51, 2));
        menu.emplace_back(std::string(key) + "s", PetMenuPicture(48, 20, 0x8C51, 2));
    }
    menu.emplace_back("pad002", PetMenuPicture(16, 20, 0xAD55, 2));
    menu.emplace_back("pad003", PetMenuPicture(16, 20, 0xAD55, 2));
    menu.emplace_back("pad004", PetMenuPicture(21, 18, 0xAD55, 2));
    menu.emplace_back("pad005", PetMenuPicture(21, 18, 0xAD55, 2));
    // The trade and errands windows' backgrounds.
    menu.emplace_back("pad012", PetMenuPicture(536, 425, 0x4A69));
    menu.emplace_back("pad027", PetMenuPicture(469, 465, 0x4A69));
}

}  // namespace qc::demo
