/*
 * Runs a three-reel slot machine whose result is known before the reels move. Opening selects a
 * fixed event or an item ticket, which fills a table of nine prizes and shuffles their order on
 * each reel. A lever pull asks the server or uses a ticket, SpinToPrize turns a prize id into a
 * stopping count for each reel, and painting advances the reels until all have stopped and the
 * prize is announced. Spinning, Idle, Announced and the two pending prizes decide what a click, a
 * repaint or a close may do next.
 */
#include "features/sects/mav_laba.h"

#include <algorithm>

#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/widget_world.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSectsMavLabaInstances {
    TMav_Laba* Window = nullptr;
};

TMav_Laba*& Mav_Laba() { return Instance<FeaturesSectsMavLabaInstances>().Window; }

namespace {

// One fixed event. A ticket of 0 marks the events whose pull is a plain message and uses no ticket
// item. The noLine list holds prizes shown without three equal symbols; its unused places are
// zero.
struct LabaVariant {
    const char* title;
    uint16_t ticket;
    std::array<uint16_t, 9> prizes;
    std::array<uint16_t, 6> noLine;
};

const LabaVariant kVariants[9] = {
    {"欢喜拉霸", 58216, {48015, 28172, 48016, 58117, 58118, 28055, 28056, 40270, 48008}, {40332, 40759}},
    {"欢乐拉霸送", 58240, {48022, 28166, 28055, 28056, 40270, 48008, 28172, 48016, 28165}, {58117, 58118}},
    {"欢喜中秋大连线", 63055, {48022, 31081, 28170, 40270, 28172, 48015, 58264, 28199, 44025}, {48014}},
    {"欢乐拉霸送", 0, {28283, 28284, 31081, 63537, 28055, 28056, 63523, 58181, 28273},
     {37294, 63018, 63019, 63020, 63021, 63022}},
    {"鼠来宝拉霸送", 37279, {37269, 37270, 37271, 37272, 37273, 37274, 37275, 37276, 37277}, {37268}},
    {"金采拉霸送", 37287, {40270, 37150, 28304, 28256, 63064, 28205, 58535, 58419, 28287}, {37199}},
    {"天神拉霸送", 37293, {63035, 58264, 37149, 58595, 63064, 37294, 28313, 63523, 58181}, {28291, 28295, 28302}},
    {"怀旧拉霸送", 58988, {28199, 28285, 28291, 58181, 28170, 48018, 40759, 58265, 31087}, {40332}},
    {"一路发拉霸", 0, {28295, 28302, 28291, 31122, 58265, 28281, 63524, 28314, 58182}, {28280}},
};
// Takes the place of the prize table of variant 4 when Refresh prepares its bonus round.
constexpr std::array<uint16_t, 9> kBonusPrizes = {28312, 28313, 37285, 37286, 58535, 48040, 37175, 37174, 28311};
// Runs parallel to the prize table of variant 5: the item won is looked up here, and the table
// entry at the same index is the symbol shown. An item listed twice has two possible symbols.
constexpr std::array<uint16_t, 9> kVariant5Symbols = {58643, 37125, 37125, 37130, 37130, 37267, 63010, 63010, 40774};

ByteString NameOf(uint16_t id) { return ByteString(ItemRecordOfId(id).Name.Str()); }
uint8_t ItemByteOf(uint16_t id) { return ItemRecordOfId(id).MaxUses; }
// Low byte first: the bytes 34 12 (hex) read as 0x1234. The caller must keep at + 1 inside the 94
// bytes.
uint16_t Le16(const std::array<uint8_t, 94>& d, size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
void Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
void Queue(const ByteString& bytes) {
    if (Commute() != nullptr) Commute()->QueueMessage(bytes);
}

// Pixels moved per step, chosen by how many symbols have passed: slow at the start, 50 in the
// middle and slow again near the end. Stopping counts run from 46 to 54, so each reel brakes
// before it stops.
uint8_t SpeedOf(uint16_t count) {
    if ((count >= 1 && count <= 3) || (count >= 51 && count <= 54)) return 10;
    if ((count >= 4 && count <= 6) || (count >= 48 && count <= 50)) return 20;
    if ((count >= 7 && count <= 9) || (count >= 45 && count <= 47)) return 30;
    if ((count >= 10 && count <= 12) || (count >= 42 && count <= 44)) return 40;
    return 50;
}

// Window-relative. The lever stands to the right of the window's own width of 622, which is why
// Draw widens its hover area.
bool OnLever(int32_t rx, int32_t ry) { return rx >= 626 && rx <= 670 && ry >= 30 && ry <= 70; }

}  // namespace

TMav_Laba::TMav_Laba() {
    SetBounds(75, 50, 622, 450);
    Picture = MenuPictureIndex("Laba01");
    LeverPic = MenuPictureIndex("Laba02");
    StatusText = "开奖中...";
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(592, 13, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
}

TMav_Laba::~TMav_Laba() = default;

void TMav_Laba::Open(int32_t v) {
    if (v >= 1 && v <= 9) {
        Variant = static_cast<uint8_t>(v);
        SetVariant(kVariants[v - 1].ticket);
    } else {
        // Any value outside 1 to 9 is taken as the item id of a ticket, and that item's own data
        // then supplies the prizes.
        Variant = 10;
        SetVariant(static_cast<uint16_t>(v));
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_Laba::SetVariant(uint16_t ticket) {
    TicketId = ticket;
    if (Variant >= 1 && Variant <= 9) {
        Title = kVariants[Variant - 1].title;
        if (Variant == 9) {
            Picture = MenuPictureIndex("Laba01n");
            LeverPic = MenuPictureIndex("Laba02n");
        }
    } else {
        Variant = 10;
        Title = NameOf(ticket);
    }
    // The table must be filled before the shuffle, because ShuffleReels loads the symbol pictures
    // by the ids in it.
    LoadPrizeTable();
    ShuffleReels();
}

void TMav_Laba::LoadPrizeTable() {
    std::array<uint16_t, 9> ids{};
    if (Variant >= 1 && Variant <= 9) {
        ids = kVariants[Variant - 1].prizes;
    } else {
        const ItemRd& ticket = ItemRecordOfId(TicketId);
        // The ticket's data begins with nine 16-bit prize ids in bytes 0 to 17, followed by the
        // single no-line prize in bytes 18 and 19.
        for (size_t i = 0; i < 9; ++i) ids[i] = Le16(ticket.UseData, 2 * i);
        NoLinePrize = Le16(ticket.UseData, 18);
    }
    for (size_t i = 0; i < 9; ++i) PrizeTable[i] = {ids[i], ItemByteOf(ids[i]), NameOf(ids[i])};
}

void TMav_Laba::ShuffleReels() {
    for (Reel& reel : Reels) {
        std::array<bool, 9> taken{};
        // Draws until all nine table indexes are placed once, repeating a draw that hits a taken
        // one. Each strip is therefore a permutation, and every prize can be found on every reel.
        for (size_t n = 0; n < 9;) {
            const int32_t pick = Random().Next(9);
            if (taken[static_cast<size_t>(pick)]) continue;
            taken[static_cast<size_t>(pick)] = true;
            reel.Strip[n++] = static_cast<uint8_t>(pick);
        }
        reel.Offset = 5;
        // Count 1 goes with Symbol 0. The stopping counts set in SpinToPrize rely on this pairing,
        // so the two must be reset together.
        reel.Count = 1;
        reel.Interval = 40;
        reel.Symbol = 0;
        reel.Speed = 5;
    }
    for (size_t i = 0; i < 9; ++i) {
        // Pictures are kept by prize table index, not by strip position, so the three reels share
        // one set.
        ReelPics[i] = std::make_unique<Tqo_PlainPic>();
        if (ItemPictureDB()) ItemPictureDB()->LoadItemPicture(PrizeTable[i].Id, *ReelPics[i]);
    }
}

void TMav_Laba::DrawReels() {
    if (!ItemPictureDB() || !UiSurface()) return;
    constexpr int32_t kSide = Tqo_DXSurItemDB::kPictureSide;
    for (int32_t r = 0; r < 3; ++r) {
        const Reel& reel = Reels[static_cast<size_t>(r)];
        // Offset can run up to 120 before it wraps, so it is capped at the picture side to keep
        // the cut rectangles from turning negative.
        const int32_t offset = std::min<int32_t>(reel.Offset, kSide);
        const uint8_t next = reel.Symbol >= 8 ? 0 : static_cast<uint8_t>(reel.Symbol + 1);
        const auto& current = ReelPics[reel.Strip[reel.Symbol % 9]];
        const auto& following = ReelPics[reel.Strip[next]];
        const int32_t x = Left + 40 + 210 * r;
        // The current symbol slides down out of the window while the next one follows
        // in from above.
        if (current)
            ItemPictureDB()->DrawPicRectToScreen(*UiSurface(), x, Top + 80 + offset, *current,
                                                 TRect{0, 0, kSide, kSide - offset});
        if (following)
            ItemPictureDB()->DrawPicRectToScreen(*UiSurface(), x, Top + 80, *following,
                                                 TRect{0, kSide - offset, kSide, kSide});
    }
}

bool TMav_Laba::IsNoLinePrize(uint16_t prize) const {
    if (Variant == 10) return prize == NoLinePrize;
    if (Variant < 1 || Variant > 9) return true;
    const auto& list = kVariants[Variant - 1].noLine;
    // The test for 0 is needed because the unused places of the list are zero and would otherwise
    // match.
    return prize != 0 && std::find(list.begin(), list.end(), prize) != list.end();
}

// Returns the 1-based place of the item on the reel's strip, or kNoSymbol. For variant 5 the call
// for reel 0 picks the symbol and the other reels reuse it, so reel 0 must be asked first.
uint8_t TMav_Laba::FindSymbol(int32_t reel, uint16_t item) {
    if (Variant == 5) {
        if (reel == 0) {
            ChosenSymbol = 0;
            int32_t k = 0;
            for (size_t j = 0; j < 9; ++j) {
                if (kVariant5Symbols[j] != item) continue;
                // The first match is always taken and a second replaces it on a draw above 50 out
                // of 100. Item 37125 matches indexes 1 and 2, so it shows as 37270 or 37271.
                if (k == 0 || Random().Next(100 / k) > 50 / k) ChosenSymbol = PrizeTable[j].Id;
                ++k;
            }
        }
        if (ChosenSymbol != 0) item = ChosenSymbol;
    }
    const Reel& r = Reels[static_cast<size_t>(reel)];
    for (size_t n = 0; n < 9; ++n) {
        if (PrizeTable[r.Strip[n]].Id == item) return static_cast<uint8_t>(n + 1);
    }
    return kNoSymbol;
}

void TMav_Laba::SpinToPrize(uint16_t prize) {
    PrizeName = NameOf(prize);
    // The prize enters the bag before the reels show it; the server's own bag message
    // confirms it, so this is the client's provisional copy.
    if (Variant < 10 && OwnRole() != nullptr) OwnRole()->AddItem(prize, 0, ItemByteOf(prize), 0);
    std::array<uint8_t, 3> found{};
    if (IsNoLinePrize(prize)) {
        // Three different table indexes are drawn so that the reels cannot end on equal symbols.
        // The start value -1 matches no index, so index 0 can be drawn too.
        std::array<int32_t, 3> picks{-1, -1, -1};
        for (size_t n = 0; n < 3;) {
            const int32_t pick = Random().Next(9);
            if (std::find(picks.begin(), picks.end(), pick) != picks.end()) continue;
            picks[n++] = pick;
        }
        for (int32_t r = 0; r < 3; ++r)
            found[r] = FindSymbol(r, PrizeTable[static_cast<size_t>(picks[r])].Id);
    } else {
        for (int32_t r = 0; r < 3; ++r) found[r] = FindSymbol(r, prize);
    }
    // A symbol on no reel starts no spin (the target would not fit the reel's count).
    if (std::find(found.begin(), found.end(), kNoSymbol) != found.end()) return;
    // Symbol equals (Count - 1) % 9, so 45 adds five full turns without changing the final place.
    // With found = 3 the target is 48, and 47 % 9 = 2 is the third place on the strip.
    for (size_t r = 0; r < 3; ++r) Reels[r].Target = static_cast<uint8_t>(45 + found[r]);
    Spinning = true;
    Idle = false;
    // Variant 10 keeps its close button during the spin and remembers the prize, so that Close can
    // still announce it if the reels have not stopped.
    if (Variant == 10) PendingRefresh = prize;
    else if (CloseButton != nullptr) CloseButton->SetVisible(false);
    for (Reel& reel : Reels) reel.LastStep = TickNow();
}

void TMav_Laba::StepReels(uint32_t now) {
    for (Reel& reel : Reels) {
        // The unsigned difference stays correct when the tick counter wraps round.
        if (reel.Stopped || now - reel.LastStep <= reel.Interval) continue;
        reel.Offset = static_cast<uint8_t>(reel.Offset + reel.Speed);
        // The largest possible value here is 120 + 50 = 170, which still fits in a byte. Wrapping
        // to 0 leaves the new symbol exactly in the window, so a reel that stops now stands
        // straight.
        if (reel.Offset > 120) {
            reel.Offset = 0;
            ++reel.Count;
            reel.Symbol = static_cast<uint8_t>(reel.Symbol == 8 ? 0 : reel.Symbol + 1);
            if (reel.Count >= reel.Target) reel.Stopped = true;
        }
        reel.Speed = SpeedOf(reel.Count);
        reel.LastStep = now;
    }
    const bool allStopped = std::all_of(Reels.begin(), Reels.end(), [](const Reel& r) { return r.Stopped; });
    // Announced keeps later repaints from repeating the note after the reels have stopped.
    if (!allStopped || Announced) return;
    Note("获得" + PrizeName);
    StatusText = "获得" + PrizeName;
    Announced = true;
    if (CloseButton != nullptr) CloseButton->SetVisible(true);
    if (PendingRefresh != 0 || PendingBonus != 0) Refresh();
}

void TMav_Laba::ResetForPull() {
    for (Reel& reel : Reels) reel.Stopped = false;
    Announced = PullDone = Spinning = false;
    StatusText = "开奖中...";
}

void TMav_Laba::Refresh() {
    if (Variant == 4) {
        Picture = MenuPictureIndex("Laba01n");
        LeverPic = MenuPictureIndex("Laba02n");
        for (size_t i = 0; i < 9; ++i)
            PrizeTable[i] = {kBonusPrizes[i], ItemByteOf(kBonusPrizes[i]), NameOf(kBonusPrizes[i])};
        Title = "拉霸加码送";
        ShuffleReels();
    } else if (Variant == 10) {
        LoadPrizeTable();
    }
    // Variant 10 keeps Spinning set, so the finished reels and the prize text stay on view until
    // the next click. Idle is what lets that click through MouseDown.
    if (Variant != 10) ResetForPull();
    Idle = true;
    // Starting values for the next pull: the counter climbs from 0 to 4, then the return value
    // falls from 4 to 0.
    LeverCounter = 0;
    LeverReturn = 4;
}

void TMav_Laba::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t rx = x - Left, ry = y - Top;
    if (Spinning && !Idle) return;
    const bool lever = OnLever(rx, ry);
    if (lever && PendingBonus != 0) {
        const uint16_t bonus = PendingBonus;
        // Cleared before the spin so that the bonus is paid once; Close would hand out a bonus
        // that is still pending.
        PendingBonus = 0;
        SpinToPrize(bonus);
        return;
    }
    // A click anywhere clears the last result. ResetForPull also drops Announced, so when this
    // click is on the lever, variant 10 goes straight on to its next pull.
    if (PendingRefresh != 0) {
        ShuffleReels();
        ResetForPull();
        PendingRefresh = 0;
    }
    if (!lever) return;
    // After its announcement a fixed event waits for closing (or for a bonus pull).
    if (Announced) return;
    switch (Variant) {
        case 4: return Queue(ByteString("\x31\x88", 2));
        case 9: return Queue(ByteString("\x31\xB7", 2));
        case 10: {
            if (OwnRole() == nullptr || !OwnRole()->CompareItemCount(TicketId, 0, 1)) return Note("拉霸券不足!");
            ByteString bytes("\xA2\x32", 2);
            // The ticket id goes out low byte first, so 0x1234 is sent as 34 12.
            bytes.push_back(static_cast<char>(TicketId & 0xFF));
            bytes.push_back(static_cast<char>(TicketId >> 8));
            return Queue(bytes);
        }
        default: return UseTicket();
    }
}

void TMav_Laba::UseTicket() {
    if (Variant == 5 && StoredValues().SlotMachineFlag != 0) return Close();
    Tqo_Role* role = OwnRole();
    if (role == nullptr || MsgSender() == nullptr || TicketId == 0) return;
    // The ticket is carried in the bag of its kind (a consumable's is the third).
    const int bagNumber = Tqo_Role::BagOfItem(TicketId);
    if (bagNumber < 1 || bagNumber > 4) return;
    const TRoleBag& bag = role->Bag(bagNumber);
    // The stored length is capped at the number of places so that the loop stays inside the array.
    const int32_t places = std::min(bag.Length, TRoleBag::kPlaces);
    for (int32_t i = 0; i < places; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.Id() != TicketId) continue;
        // A linked entry gives up its quick slot before the use request goes out. Only the first
        // matching ticket is used, and without a match nothing is sent.
        if (e.EntryState() == entry_state::kLinked)
            role->ReleaseQuickSlotOf(e.Id(), e.Variant, static_cast<uint16_t>(i), e.Durability);
        SendItemUse(*MsgSender(), e.Id(), e.Variant, 0, 1, e.Durability);
        return;
    }
}

void TMav_Laba::Close() {
    // A bonus not yet pulled is handed over on closing. Otherwise a pending variant 10 prize is
    // named, but only if the reels have not announced it already.
    uint16_t prize = PendingBonus;
    if (prize == 0 && !Announced) prize = PendingRefresh;
    if (prize != 0) {
        PrizeName = NameOf(prize);
        Note("获得" + PrizeName);
        if (Variant < 10 && OwnRole() != nullptr) OwnRole()->AddItem(prize, 0, ItemByteOf(prize), 0);
    }
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (Mav_Laba() == this) CloseAndFreeLater(Mav_Laba());
}

void TMav_Laba::DrawLever(uint32_t now) {
    int32_t frame = 0;
    // While waiting, the lever switches between frames 0 and 4 about every 150 ms to invite a
    // pull.
    if (Idle) {
        if (now - LeverTime > 150) {
            LeverCounter = static_cast<uint8_t>(LeverCounter == 0 ? 1 : 0);
            LeverTime = now;
        }
        frame = LeverCounter == 0 ? 0 : 4;
    } else {
        if (!PullDone && now - LeverTime > 150) {
            if (LeverCounter < 4) ++LeverCounter;
            else if (LeverCounter > 3 && LeverReturn > 0) --LeverReturn;
            if (LeverReturn == 0) PullDone = true;
            LeverTime = now;
        }
        // From a counter of 0 the pull shows frames 0, 1, 2, 3, 4, 3, 2, 1, 0. PullDone then holds
        // the last one until the next reset.
        frame = LeverCounter <= 3 ? LeverCounter : LeverReturn;
    }
    DrawMenuPictureRect(LeverPic, Left + 622, Top + 30, platform::Rect{49 * frame, 0, 49 * frame + 49, 257}, true);
}

void TMav_Laba::Paint() {
    const uint32_t now = TickNow();
    DrawMenuPicture(Picture, Left, Top, true);
    // Centres the title in a 220-pixel band at 8 pixels per byte: ten bytes start at 200 + (220 -
    // 80) / 2 = 270.
    const int32_t titleX = 200 + (220 - 8 * static_cast<int32_t>(Title.size())) / 2;
    DrawSizedText(0, Left + titleX, Top + 35, 0, 0xFFE0, 0, 192, 30, Title, true);
    if (Spinning) {
        // The reels advance only here, so they move only while the window is being painted.
        StepReels(now);
        DrawReels();
        const int32_t statusX = (622 - 8 * static_cast<int32_t>(StatusText.size())) / 2;
        DrawSizedText(0, Left + statusX, Top + 236, 0, 0xFFE0, 0, 622, 20, StatusText, true);
    }
    for (int32_t c = 0; c < 3; ++c) {
        for (int32_t j = 0; j < 3; ++j) {
            // The table fills the grid column by column: index 5 is column 1, row 2. The hit test
            // in Draw uses the same order.
            const Prize& p = PrizeTable[static_cast<size_t>(3 * c + j)];
            if (DrawItemIcon) DrawItemIcon(p.Id, Left + 20 + 200 * c, Top + 275 + 56 * j);
            DrawSizedText(0, Left + 75 + 200 * c, Top + 288 + 56 * j, 0, 0xFFFF, 0, 200, 20, p.Name, true);
        }
    }
    DrawLever(now);
}

void TMav_Laba::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t rx = handler.MouseX - Left, ry = handler.MouseY - Top;
    // The prize cell under the mouse shows its prize's tooltip once, when the cell changes.
    int32_t cell = -1;
    for (int32_t c = 0; c < 3 && cell < 0; ++c)
        for (int32_t j = 0; j < 3; ++j)
            if (rx >= 25 + 200 * c && rx <= 65 + 200 * c && ry >= 280 + 56 * j && ry <= 320 + 56 * j) {
                cell = 3 * c + j;
                break;
            }
    if (cell < 0) {
        HideItemInfo();
        HoveredPrize = -1;
    } else if (cell != HoveredPrize) {
        // Remembering the cell keeps the tooltip from being requested again on each frame; leaving
        // the cells resets it to -1, so coming back to the same prize shows it again.
        HoveredPrize = cell;
        const Prize& p = PrizeTable[static_cast<size_t>(cell)];
        ShowItemInfo(p.Id, 0, p.ItemByte, Left + 200 * (cell / 3) - 35, Top + 56 * (cell % 3) + 220, -1);
    }
    if (OnLever(rx, ry) && !Spinning)
        DrawSizedText(0, Left + 628, Top + 75, 0, 0x0841, 0xFFE0, 100, 20, "开始!", false);
    // The extra 49 pixels are the width of one lever frame, so the mouse over the lever still
    // counts as over this window.
    if (rx >= 0 && rx < Width + 49 && ry >= 0 && ry < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenSlotMachine(int32_t variantOrTicket) {
    // An existing window is reused, and Open then switches it to the requested variant or ticket.
    if (Mav_Laba() == nullptr) {
        Context().Adopt(Mav_Laba(), new TMav_Laba());
        Mav_Laba()->BindGlobal(Mav_Laba());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Mav_Laba());
    }
    Mav_Laba()->Open(variantOrTicket);
}

}  // namespace qc
