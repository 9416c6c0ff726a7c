/*
 * Shows a box's 18 prizes on a ring and runs a light to the prize the server names. ShowBox deals
 * the prizes to the places and sets Phase to 0, BeginSpin finds the winning place and sets Phase
 * to 1, and RunTimers, called from Paint, sets it to 2 once the light stands on Target. The button
 * handlers test Phase, Target and Flags before they queue a request, so these fields decide which
 * clicks count. The box key item in the shared PrizeTables picks the layout, the background and
 * the way Close ends the box.
 */
#include "games/casino/gup_laba.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "core/client_context.h"
#include "core/prize_tables.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/item_table.h"
#include "games/casino/casino_common.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_role.h"

namespace qc {

struct GamesGupLabaInstances {
    TGup_Laba* Window = nullptr;
};

TGup_Laba*& GupLaba() { return Instance<GamesGupLabaInstances>().Window; }

namespace {

using Prize = PrizeEntry;
constexpr int32_t kButtonW = 108, kButtonH = 34;

void BoxNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Sends exactly two bytes, so each literal passed in must hold at least two. With no connection
// object the request is dropped.
void BoxQueue(const char* bytes) {
    if (Commute() != nullptr) Commute()->QueueMessage(ByteString(bytes, 2));
}

int32_t FreeCount(uint16_t id) { return OwnRole() != nullptr ? OwnRole()->CountFreeItem(id) : 0; }

// Places count from 1. Anything outside 1 to 18, such as a Target of 0, gives an empty prize
// instead of reading past the table.
Prize PlacePrize(int32_t place) {
    if (place < 1 || place > 18) return {};
    return PrizeTables().BoxPrizes[static_cast<std::size_t>(place - 1)];
}

void DrawItem(uint16_t id, int32_t x, int32_t y) {
    if (ItemPictureDB() != nullptr && UiSurface() != nullptr && id != 0)
        ItemPictureDB()->DrawItemPicture(*UiSurface(), x, y, id);
}

// The special box item's prize for the count the server sends: the count names the prize
// group, and a group of several items shows one of them, drawn here.
uint16_t SpecialPrizeId(uint16_t id, uint8_t count) {
    const auto pick = [](std::initializer_list<uint16_t> ids) {
        return *(ids.begin() + Context().Random().Next(static_cast<int32_t>(ids.size())));
    };
    // A count of 2 gives 37272 or 37273 at random, a count of 10 gives 37276; a count not listed
    // keeps the id the server sent.
    switch (count) {
    case 1: return pick({37269, 37271, 37511});
    case 2: return pick({37272, 37273});
    case 5: return pick({37274, 37275});
    case 10: return 37276;
    case 26: return 37510;
    case 66: return 37270;
    default: return id;
    }
}

}  // namespace

TPoint BoxPlaceCell(int32_t place) {
    // Clockwise along the window's edge from (0, 0): six along the top, four down the
    // right, five along the bottom leftwards, three up the left.
    const int32_t i = place - 1;
    // Place 7 has i = 6 and lands at (600, 120), place 10 at the corner (600, 480), place 11 at
    // (480, 480) and place 16 at (0, 360). The same function serves painting and the hover test,
    // so both agree on the cells.
    if (i < 6) return {120 * i, 0};
    if (i < 10) return {600, 120 * (i - 5)};
    if (i < 15) return {480 - 120 * (i - 10), 480};
    return {0, 360 - 120 * (i - 15)};
}

TGup_Laba::TGup_Laba() {
    SetBounds(0, 0, 720, 600);
    SetBorderWidth(8);
    const bool simplified = IsSimplifiedChinese(false);
    for (int32_t b = 0; b < 6; ++b) {
        char name[16];
        // Six pictures in a row for each script: m10_009 to m10_014 for simplified Chinese,
        // m10_003 to m10_008 otherwise.
        std::snprintf(name, sizeof name, "m10_%03d", (simplified ? 9 : 3) + b);
        ButtonPictures[static_cast<std::size_t>(b)] = MenuPictureIndex(name);
    }
    CloseButton = new Tqo_Button(this);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->SetBounds(695, 0, 16, 16);
    CloseButton->OnClick = [] { Close(); };
    FramePicture = MenuPictureIndex("m10_015");
    OverlayPicture = MenuPictureIndex("m10_002");
    // The key item has to be set before the window is made, as the background is chosen here.
    Picture = MenuPictureIndex(KeyItem() == kSpecialBox ? "m10_017" : "m10_001");
    SilverKeys = FreeCount(kSilverKey);
    GoldKeys = FreeCount(kGoldKey);
    GoldenKeys = FreeCount(kGoldenKey);
}

TGup_Laba::~TGup_Laba() {
    if (GupLaba() == this) GupLaba() = nullptr;
}

uint16_t TGup_Laba::KeyItem() const { return PrizeTables().BoxKeyItem; }

// Button places for the key in use; an X of -1 marks a button the layout leaves out. Paint and
// MouseDown both ask here, so a hidden button can't be clicked either. The golden key hides
// buttons 4 and 6, the special box shows just 2 and 5.
bool TGup_Laba::ButtonPlace(int32_t button, TPoint& p) const {
    static constexpr TPoint kNormal[6] = {{165, 343}, {306, 343}, {445, 343}, {165, 390}, {306, 390}, {445, 390}};
    static constexpr TPoint kGolden[6] = {{232, 343}, {380, 343}, {232, 390}, {-1, -1}, {380, 390}, {-1, -1}};
    static constexpr TPoint kSpecial[6] = {{-1, -1}, {306, 343}, {-1, -1}, {-1, -1}, {306, 404}, {-1, -1}};
    if (button < 1 || button > 6) return false;
    const uint16_t key = KeyItem();
    const TPoint* table = key == kGoldenKey ? kGolden : key == kSpecialBox ? kSpecial : kNormal;
    p = table[button - 1];
    return p.X >= 0;
}

void TGup_Laba::Open() { OpenCasinoWindow(*this); }

void TGup_Laba::Close() {
    TGup_Laba* w = GupLaba();
    if (w != nullptr) {
        OwnPrizeTables& role = PrizeTables();
        // A special box with a stored bag index uses that item and leaves the key item set.
        // Without one, the result text held back by BeginSpin is shown now and the key item is
        // cleared. Other boxes tell the server and clear the key item.
        if (role.BoxKeyItem == kSpecialBox) {
            if (w->StoredBagIndex >= 0) {
                Context().OwnCharacter().UseItemAt(3, w->StoredBagIndex, 0);
            } else {
                BoxNote(w->ResultText);
                role.BoxKeyItem = 0;
            }
        } else {
            BoxQueue("\x31\x9C");
            role.BoxKeyItem = 0;
        }
    }
    CloseAndFreeLater(GupLaba());
}

void TGup_Laba::ShowBox(PayloadReader& r) {
    std::array<Prize, 18> read{};
    std::size_t n = 0;
    // An entry takes four bytes: kind, two-byte id, count. Reading stops at 18 entries or when
    // fewer than four bytes are left.
    while (n < 18 && r.Remaining() >= 4) {
        Prize& p = read[n++];
        p.Kind = r.Byte();
        p.ItemId = r.UInt16();
        p.Count = r.Byte();
    }
    const std::vector<uint8_t> order = CasinoShuffledOrder(18);
    auto& places = PrizeTables().BoxPrizes;
    places.fill(Prize{});
    // The shuffled order holds numbers from 1. With n = 10 entries read, an order value of 3 takes
    // read[2], while a value of 12 leaves its place empty.
    for (std::size_t k = 0; k < 18; ++k)
        if (order[k] <= n) places[k] = read[order[k] - 1];
    if (GupLaba() == nullptr) {
        GupLaba() = new TGup_Laba();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(GupLaba());
    }
    TGup_Laba& w = *GupLaba();
    // Phase and Target both go back to 0, which the start and raise clicks need before they send
    // anything.
    w.Phase = 0;
    w.Target = 0;
    w.HoverInfo = true;
    w.SilverKeys = FreeCount(kSilverKey);
    w.GoldKeys = FreeCount(kGoldKey);
    w.GoldenKeys = FreeCount(kGoldenKey);
    w.Open();
}

void TGup_Laba::BeginSpin(uint8_t kind, uint16_t id, uint8_t count) {
    const bool special = PrizeTables().BoxKeyItem == kSpecialBox;
    if (special) id = SpecialPrizeId(id, count);
    // The text is built before the window is looked up, because a special prize is announced even
    // when the window is gone.
    const ByteString text = ByteString(PrizeNoteParts[0]) + CasinoItemName(id) + CasinoItemName(37505) + std::to_string(count) +
                            ByteString(PrizeNoteParts[1]);
    TGup_Laba* w = GupLaba();
    if (w == nullptr) {
        if (special) BoxNote(text);
        return;
    }
    if (special) {
        w->ResultText = text;
        w->ResultAmount = count;
        // The count has done its work as group number and in the text; the ring is searched with a
        // count of 1. A sent count of 10 thus looks for item 37276 with count 1.
        count = 1;
    }
    const Prize want{kind, id, count};
    // The first matching place wins when the same prize lies on the ring twice. With no match the
    // light doesn't start and the state stays as it was.
    for (int32_t p = 1; p <= 18; ++p) {
        if (!(PlacePrize(p) == want)) continue;
        ++w->Spins;
        w->Phase = 1;
        // Both stamps start together, so the light's run time and its first step count from the
        // same tick.
        w->StepStamp = w->StartStamp = UiTick();
        w->Target = static_cast<uint8_t>(p);
        PlaySoundEffect("labarun", true);
        return;
    }
}

// Answer 119, a successful raise, leads here. Silver and gold keys are the two counts RaiseClick
// and ContinueClick add up.
void TGup_Laba::RefreshKeyCounts() {
    SilverKeys = FreeCount(kSilverKey);
    GoldKeys = FreeCount(kGoldKey);
}

void TGup_Laba::RunTimers(uint32_t now) {
    // The short-circuit matters: RunPrizeLight moves LitPlace, so it must not be called outside
    // Phase 1.
    if (Phase == 1 && RunPrizeLight(LitPlace, StepStamp, StartStamp, now, 18, Target)) {
        Phase = 2;
        StopSoundEffect("labarun");
    }
}

void TGup_Laba::Request163Click() {
    if (Phase != 0 || Target != 0) return;
    // Flags[b - 1] belongs to button b. One set flag is enough to refuse this request, so it has
    // to come before a start or a raise.
    if (std::any_of(Flags.begin(), Flags.end(), [](uint8_t f) { return f != 0; })) return;
    Flags[0] = 1;
    BoxQueue("\x31\xA3");
}

void TGup_Laba::Request154Click() {
    if (KeyItem() == kSpecialBox) {
        if (StoredBagIndex >= 0) Context().OwnCharacter().UseItemAt(3, StoredBagIndex, 0);
        // The index is spent by the click; setting it to -1 keeps Close and a further click from
        // using the same item again.
        StoredBagIndex = -1;
        return;
    }
    if (Phase != 0 || Target != 0) return;
    // Marks buttons 1, 2 and 4 as used, which blocks the first request and the raise and also
    // turns their drawn faces.
    Flags[0] = Flags[1] = Flags[3] = 1;
    BoxQueue("\x31\x9A");
}

void TGup_Laba::Request155Click() {
    // Spins is 1 after the first run of a box. A second run makes it 2 and so rules out another
    // request.
    if (Phase == 2 && Spins == 1) BoxQueue("\x31\x9B");
}

void TGup_Laba::RaiseClick() {
    if (Phase != 0 || Target != 0) return;
    // The search starts after Flags[0], so a raise is still possible once button 1 has been used.
    if (std::any_of(Flags.begin() + 1, Flags.end(), [](uint8_t f) { return f != 0; })) return;
    if (KeyItem() == kGoldenKey) return BoxNote("「黄金钥匙」不能使用此功能!");
    // Added in 64 bits, so two large counts can't overflow the sum.
    if (int64_t{SilverKeys} + GoldKeys < 1) return BoxNote("没有钥矢可加码");
    Flags[3] = 1;
    BoxQueue("\x31\x9D");
}

void TGup_Laba::ContinueClick() {
    if (Phase != 2 || Target == 0) return;
    Flags.fill(0);
    // Without auto-open the round ends in Close, which sends the closing message itself. The
    // auto-open path below sends that message here and keeps the window for the next box.
    if (KeyItem() == kGoldenKey || AutoOpen == 0) return Close();
    BoxQueue("\x31\x9C");
    if (int64_t{SilverKeys} + GoldKeys < 1) {
        AutoOpen = 0;
        return BoxNote("没有足够的钥矢,取消自动开启");
    }
    if (FreeCount(kBox) < 1) {
        AutoOpen = 0;
        return BoxNote("没有足够的宝盒,取消自动开启");
    }
    BoxQueue("\x31\x99");
    Spins = 0;
    // Phase stays 2 until ShowBox brings the next box. Zeroing Target makes a second click return
    // at the top, and zeroing Spins stops button 3 meanwhile.
    Target = 0;
}

void TGup_Laba::AutoOpenClick() {
    // The switch can't be changed while the light runs (Phase 1).
    if (Phase != 0 && Phase != 2) return;
    if (KeyItem() == kGoldenKey) return BoxNote("「黄金钥匙」不能使用此功能!");
    AutoOpen = AutoOpen != 0 ? 0 : 1;
    BoxNote(AutoOpen != 0 ? "「开启自动开宝盒，将优先使用究极银钥，用毕银钥后自动使用究极金钥」" : "取消自动开启");
}

void TGup_Laba::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t b = 1; b <= 6; ++b) {
        TPoint p;
        if (!ButtonPlace(b, p)) continue;
        // The right and lower edges are outside: a button at X 165 takes x from 165 to 272.
        if (x < p.X || x >= p.X + kButtonW || y < p.Y || y >= p.Y + kButtonH) continue;
        switch (b) {
        case 1: return Request163Click();
        case 2: return Request154Click();
        case 3: return Request155Click();
        case 4: return RaiseClick();
        case 5: return ContinueClick();
        default: return AutoOpenClick();
        }
    }
}

void TGup_Laba::ShowPlaceItemInfo(int32_t place) {
    if (ItemInfoForm() == nullptr) return;
    // Draw asks again while the mouse rests on a place; a tip already up for that place is left
    // alone.
    if (ItemInfoForm()->Visible && place == LastTooltipPlace) return;
    const Prize p = PlacePrize(place);
    if (p.ItemId == 0) return;
    uint8_t flags = 0;
    try {
        // A prize is no bag entry: the record's own full item byte stands for its flags.
        flags = ItemRecordOfId(p.ItemId).MaxUses;
    } catch (const GameError&) {
        return;  // no such item: no tooltip
    }
    ItemInfoForm()->ShowItemInfo(p.ItemId, 0, flags, Top + 200, 10, -1);
}

void TGup_Laba::Paint() {
    // The light moves before anything is drawn, so this frame shows its new place.
    RunTimers(UiTick());
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t p = 1; p <= 18; ++p) {
        const TPoint c = BoxPlaceCell(p);
        DrawItem(PlacePrize(p).ItemId, c.X, c.Y);
        // Cuts one-pixel strips out of the frame picture as dividing lines: a left edge for cells
        // in the top and bottom rows, an upper edge for cells in the side columns. The lower
        // corners, places 10 and 15, get both.
        if (p <= 6 || (p >= 10 && p <= 15)) DrawMenuPictureRect(FramePicture, c.X, c.Y, platform::Rect{2, 0, 3, 120}, true);
        if ((p >= 7 && p <= 10) || p >= 15) DrawMenuPictureRect(FramePicture, c.X, c.Y, platform::Rect{0, 2, 120, 3}, true);
    }
    DrawMenuPicture(OverlayPicture, Left, Top, true);
    const TPoint lit = BoxPlaceCell(std::clamp<int32_t>(LitPlace, 1, 18));
    DrawMenuPicture(FramePicture, lit.X, lit.Y, true);
    for (int32_t b = 1; b <= 6; ++b) {
        TPoint p;
        if (!ButtonPlace(b, p)) continue;
        // Flags has five entries, so button 6 takes its face from AutoOpen. The two faces lie side
        // by side in one picture, the second starting at x 108.
        const bool faceB = b == 6 ? AutoOpen != 0 : Flags[static_cast<std::size_t>(b - 1)] != 0;
        const int32_t sx = faceB ? kButtonW : 0;
        DrawMenuPictureRect(ButtonPictures[static_cast<std::size_t>(b - 1)], p.X, p.Y,
                            platform::Rect{sx, 0, sx + kButtonW, kButtonH}, true);
    }
    const uint16_t key = KeyItem();
    if (key == kGoldenKey) {
        CasinoText(true, 300, 435, 18, 250, 0xFFE0, 0, "黄金钥匙:" + std::to_string(GoldenKeys));
    } else if (key != kSpecialBox) {
        CasinoText(true, 180, 435, 18, 250, 0xFFFF, 0, "银钥:" + std::to_string(SilverKeys));
        CasinoText(true, 440, 435, 18, 250, 0xFFE0, 0, "金钥:" + std::to_string(GoldKeys));
    }
    DrawItem(PlacePrize(LitPlace).ItemId, 298, 182);
    // The Target test hides the result once ContinueClick has asked for the next box while Phase
    // is still 2.
    if (Phase == 2 && Target != 0) {
        const Prize t = PlacePrize(Target);
        CasinoText(true, 278, 140, 18, 250, 0xF800, 0, CasinoItemName(t.ItemId) + " X " + std::to_string(t.Count));
    }
}

void TGup_Laba::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    Open();
    CasinoPlaceHoverTips(handler.MouseX, handler.MouseY, 18, 120, BoxPlaceCell, PlacePrize,
                         [this](int32_t p) {
                             if (!HoverInfo) return;
                             ShowPlaceItemInfo(p);
                             // Stored after the call, because ShowPlaceItemInfo compares the new
                             // place with the previous one.
                             LastTooltipPlace = static_cast<int16_t>(p);
                         });
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
