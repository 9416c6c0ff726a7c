/*
 * Runs the mall window: it turns the goods catalogue into a table of tabs, series and pages,
 * collects single units in a cart and sends them as one order. InstallMallCatalogue reads the
 * catalogue and has the page table built before Open resets and shows the window. Selection flows
 * downwards: SelectTab and SelectSeries set the current tab and series, and RefreshGoods fills the
 * goods places or bulletin bars from them. AddToCart tests units, weight and points before it
 * changes the cart, and Buy groups the cart by item, sends the order or asks about a coupon, and
 * closes the window. Paint only reads this state, so a change of selection or cart has to call the
 * matching refresh method.
 */
#include "games/lix_store.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/item_table.h"
#include "engine/tables/sync_list.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/widget_world.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct GamesLixStoreInstances {
    TLix_store* Lix_Store = nullptr;
    // An id of 0 means no featured item for that place.
    std::array<uint16_t, 3> MallFeaturedGoods{};
};

TLix_store*& Lix_Store() { return Instance<GamesLixStoreInstances>().Lix_Store; }
std::array<uint16_t, 3>& MallFeaturedGoods() { return Instance<GamesLixStoreInstances>().MallFeaturedGoods; }

void MallSend(const ByteString& message) { SendWidgetMessage(message); }

LinksSlot<MallItemUseLinks>& MallItemUseSlot() {
    static LinksSlot<MallItemUseLinks> slot;
    return slot;
}

// The own character's use of a bag-3 entry (use kind 3, no target): its own rule refuses
// it while unconscious.
void MallItemUseLinks::UseBag3Item(int32_t index) {
    // An index outside the bag's places is dropped here, before it reaches the character.
    if (index < 0 || index >= TRoleBag::kPlaces) return;
    Context().OwnCharacter().UseItemAt(3, index, 0);
}

namespace {

// Counts units, not kinds: five of one item use five of the fifty. AddToCart writes to Cart by
// index after this one test, so Cart must have at least this many places.
constexpr int32_t kStoreMaxUnits = 50;
constexpr uint16_t kStoreWhite = 0xFFFF;
constexpr uint16_t kStoreYellow = 0xFFE0;

// The colours of membership levels 1 to 8 (items 62961 to 62968 in bag 5), whose names
// are the metal grades.
constexpr uint16_t kStoreLevelColours[8] = {0xFE04, 0xC618, 0x07E0, 0x07FF, 0xF800, 0xF81F, 0xF81F, 0xF81F};

void StoreText(int32_t x, int32_t y, int32_t wrap, uint16_t colour, const ByteString& text) {
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr || text.empty()) return;
    ChineseRenderer()->DrawText(x, y, 0, colour, 0, wrap, 20, text, *UiSurface(), true);
}

// Stops at 255 instead of wrapping: 300 entries give 255, where a plain cast would give 44.
uint8_t StoreCount(std::size_t n) { return static_cast<uint8_t>(std::min<std::size_t>(n, 255)); }
// (n - 1) div d, truncating toward zero (0 for an empty list), kept in a byte.
uint8_t StorePages(std::size_t n, std::size_t d) {
    // The result is the number of the last page counted from 0, not the number of pages: at 10 a
    // page, 10 goods give 0 and 11 give 1. The test for 0 also keeps the unsigned c - 1 from
    // wrapping.
    const std::size_t c = std::min<std::size_t>(n, 255);
    return c == 0 ? 0 : static_cast<uint8_t>((c - 1) / d);
}

ItemRd& StoreItem(uint16_t id) { return ItemRecordOfId(id); }

int32_t StorePortrait() {
    if (PictureDB() == nullptr || OwnRole() == nullptr) return -1;
    const int32_t figure = Context().OwnCharacter().Hud().baseFigure;
    const int32_t sex = OwnRole()->Gender;
    int32_t group = 1, number = OwnRole()->HeadNumber;
    // Certain figures replace the player's own head. The two ranges 11 to 18 and 138 to 145 lead
    // to the same portraits of group 4: 13 and 140 both give number 11, 18 and 145 both give 16.
    if (figure == 11 || figure == 138) {
        group = 4, number = 2;
    } else if (figure == 12 || figure == 139) {
        group = 4, number = 4;
    } else if (figure >= 13 && figure <= 18) {
        group = 4, number = figure - 2;
    } else if (figure >= 140 && figure <= 145) {
        group = 4, number = figure - 129;
    } else if (number >= 128) {
        // Head numbers from 128 on count from 1 again within group 1: 128 becomes 1 and 130
        // becomes 3.
        number -= 127;
    }
    try {
        return PictureDB()->GetPortraitIndex(sex - 1, group, number);
    } catch (const GameError&) {
        // A sex or head number outside the portrait table shows no portrait.
        return -1;
    }
}

template <class T>
T* StoreChild(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
    T* c = new T(parent);
    c->SetBounds(x, y, w, h);
    c->Visible = true;
    c->Enabled = true;
    return c;
}

}  // namespace

// ---- creation ----------------------------------------------------------------------------

TLix_store::TLix_store() {
    BorderWidth = 0;
    CaptionHeight = 0;
    Left = 0;
    Top = 0;
    Width = 800;
    Height = 600;
    Picture = MenuPictureIndex("LixF001");
    PicF002 = MenuPictureIndex("LixF002");
    PicF003 = MenuPictureIndex("LixF003");
    PicSman = MenuPictureIndex("LixSman");
    BindGlobal(Lix_Store());

    CloseButton = StoreChild<Tqo_Button>(this, 771, 12, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Cursor = 9;
    CloseButton->OnClick = [this] { Close(); };
    BuyButton = StoreChild<Tqo_Button>(this, 22, 377, 102, 28);
    BuyButton->Picture = MenuPictureIndex("LixB001");
    BuyButton->OnClick = [this] { Buy(); };
    ClearButton = StoreChild<Tqo_Button>(this, 155, 377, 102, 28);
    ClearButton->Picture = MenuPictureIndex("LixB002");
    ClearButton->OnClick = [this] { ClearCart(); };
    for (int i = 0; i < 2; ++i) {
        const char* pic = i == 0 ? "LixB010L" : "LixB010R";
        GoodsArrows[i] = StoreChild<TLix_AddButton>(this, i == 0 ? 444 : 494, 539, 20, 18);
        GoodsArrows[i]->Picture = MenuPictureIndex(pic);
        // The tag is the direction that GoodsPage and SeriesPage read: 1 goes back, 2 goes on.
        GoodsArrows[i]->Tag = i + 1;
        GoodsArrows[i]->OnTagClick = [this](int32_t tag) { GoodsPage(tag); };
        SeriesArrows[i] = StoreChild<TLix_AddButton>(this, i == 0 ? 313 : 733, 118, 20, 18);
        SeriesArrows[i]->Picture = MenuPictureIndex(pic);
        SeriesArrows[i]->Tag = i + 1;
        SeriesArrows[i]->OnTagClick = [this](int32_t tag) { SeriesPage(tag); };
    }
    for (int i = 0; i < 5; ++i) {
        Tabs[i] = StoreChild<TLix_TabButton>(this, 309 + 93 * i, 78, 74, 23);
        Tabs[i]->Picture = MenuPictureIndex(("LixB00" + std::to_string(i + 3)).c_str());
        // Tag 0 is the bulletin tab; tags 1 to 4 stand for the catalogue's brackets.
        Tabs[i]->Tag = i;
        Tabs[i]->OnTagClick = [this](int32_t tag) { SelectTab(tag); };
    }
    for (int j = 0; j < 10; ++j) {
        // The ten goods places form two columns of five, filled downwards. Place 7 is column 1,
        // row 2, so its button stands at (549, 348). The tag is the place on the page, which
        // AskCount turns into an index of the goods list.
        BuyButtons[j] = StoreChild<TLix_AddButton>(this, 379 + 170 * (j / 5), 200 + 74 * (j % 5), 86, 18);
        BuyButtons[j]->Picture = MenuPictureIndex("LixB008");
        BuyButtons[j]->Tag = j;
        BuyButtons[j]->OnTagClick = [this](int32_t tag) { AskCount(tag); };
        TLix_StrList& l = PriceLabels[j];
        l.X = 382 + 170 * (j / 5);
        l.Y = 176 + 74 * (j % 5);
        l.Width = 88;
        l.Height = 20;
        l.Color = kStoreYellow;
        // ItemPictures holds three groups in one array: 0 to 2 the featured goods, 3 to 22 the
        // cart cells, 23 to 32 the goods of the current page. The offsets 3 and 23 in the refresh
        // methods depend on this layout.
        ItemPictures[23 + j] = StoreChild<TLix_ItemImage>(this, 329 + 170 * (j / 5), 180 + 74 * (j % 5), 40, 40);
        ItemPictures[23 + j]->Kind = 0;
    }
    for (int k = 1; k <= 4; ++k) {
        TLix_StrBtn* b = StoreChild<TLix_StrBtn>(this, 332 + 100 * (k - 1), 118, 100, 20);
        // The button's index counts from 1, as SelectSeries expects, while the array counts from
        // 0.
        b->Index = static_cast<uint8_t>(k);
        b->OnSelect = [this](int32_t index) { SelectSeries(index); };
        SeriesButtons[k - 1] = b;
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            TLix_ItemImage* p = StoreChild<TLix_ItemImage>(this, 28 + 40 * c, 417 + 40 * r, 42, 42);
            p->Kind = 2;
            // The tag is the cell's number counted from 1, row by row: row 2, column 3 has tag 14
            // and is ItemPictures[16]. RemoveFromCart relies on this count.
            p->Tag = 5 * r + c + 1;
            p->OnClickTag = [this](int32_t tag) { RemoveFromCart(tag); };
            ItemPictures[3 + 5 * r + c] = p;
        }
    }
    CartScroll = std::make_unique<TLix_Scroll>(this, 1);
    CartScroll->PageSize = 5;
    CartScroll->UpButton->SetBounds(232, 417, 20, 18);
    CartScroll->UpButton->Picture = MenuPictureIndex("LixB009U");
    CartScroll->UpButton->Visible = true;
    CartScroll->DownButton->SetBounds(232, 556, 20, 18);
    CartScroll->DownButton->Picture = MenuPictureIndex("LixB009D");
    CartScroll->DownButton->Visible = true;
    CartScroll->Thumb->SetBounds(228, 437, 24, 119);
    CartScroll->Thumb->Picture = MenuPictureIndex("Scr003");
    CartScroll->Thumb->Visible = true;
    CartScroll->Thumb->SetMinPos(440);
    CartScroll->Thumb->SetMaxPos(532);
    // The cells are not tied to cart entries; each scroll change fills them again from the new
    // position.
    CartScroll->OnChange = [this] { RefreshCart(); };
    for (int m = 0; m < 3; ++m) {
        ItemPictures[m] = StoreChild<TLix_ItemImage>(this, 712, 215 + 50 * m, 40, 40);
        ItemPictures[m]->Kind = 2;
    }
    const int32_t bar = MenuPictureIndex("LixF004");
    for (int m = 0; m < 7; ++m) {
        TLix_ShowBar* b = new TLix_ShowBar(this, bar);
        b->SetBounds(314, 159 + 48 * m, 331, 43);
        b->Index = static_cast<uint8_t>(m);
        b->OnSelect = [this](int32_t index) { ShowBulletin(index); };
        BulletinBars[m] = b;
    }
    PortraitPicture = StorePortrait();
}

TLix_store::~TLix_store() {
    // The scroll bar is a member and outlives this body, while its handler holds this window.
    // Dropping the handler first keeps a late change from calling RefreshCart on a window being
    // destroyed.
    if (CartScroll) CartScroll->OnChange = nullptr;
}

TLix_store* EnsureMallWindow() {
    if (Lix_Store() == nullptr) {
        Lix_Store() = new TLix_store();
        // The page table must exist before the first Open: SelectTab turns down a tab that has no
        // entry in Pages.
        Lix_Store()->BuildPages();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_Store());
    }
    return Lix_Store();
}

void InstallMallCatalogue(const ByteString& payload) {
    OwnSyncInfo().ReadCatalogue(payload);
    // Taken before EnsureMallWindow, which makes the pointer non-null. A new window has just built
    // its table from the catalogue read above, so only an older one needs BuildPages again.
    const bool existed = Lix_Store() != nullptr;
    TLix_store* w = EnsureMallWindow();
    // A later catalogue replaces the shared one: the page table follows it, so that no
    // page or series count of the old catalogue outlives it.
    if (existed) w->BuildPages();
    w->Open();
}

void OpenMallOrRequestCatalogue() {
    if (OwnSyncInfo().CatalogueReady != 0) {
        EnsureMallWindow()->Open();
        return;
    }
    // Without a catalogue only the request goes out and no window appears; InstallMallCatalogue
    // opens it once it is given the payload.
    ByteString request;
    TRole_SyncInfo::BuildCatalogueRequest(request);
    MallSend(request);
}

// Gives positions counted from 0, while the window's tabs and series count from 1. The first match
// wins when an item is listed more than once, and the three outputs stay untouched when the result
// is false.
bool FindMallGoods(uint16_t itemId, int32_t& bracket, int32_t& series, int32_t& goods) {
    for (std::size_t b = 0; b < Catalogue().size(); ++b) {
        const auto& sl = Catalogue()[b].SeriesList;
        for (std::size_t s = 0; s < sl.size(); ++s) {
            const auto& gl = sl[s].GoodsList;
            for (std::size_t g = 0; g < gl.size(); ++g) {
                if (gl[g].GoodsItemId == itemId) {
                    bracket = static_cast<int32_t>(b);
                    series = static_cast<int32_t>(s);
                    goods = static_cast<int32_t>(g);
                    return true;
                }
            }
        }
    }
    return false;
}

// ---- page table and bulletin ----------------------------------------------------------------

void TLix_store::BuildPages() {
    CatalogueLoaded = 0;
    Pages.clear();
    if (!Catalogue().empty()) {
        // The reader keeps at most 255 brackets, series and goods, so every count fits
        // the table's bytes.
        Pages.resize(Catalogue().size() + 1);
        // The table counts from 1 so that CurrentTab and CurrentSeries index it directly: Pages[0]
        // is the bulletin, Pages[b + 1] is bracket b, and Items[s + 1] is series s. A bracket with
        // 6 series gets 7 Items and SeriesPages 1, its pages being 0 and 1.
        for (std::size_t b = 0; b < Catalogue().size(); ++b) {
            FLix_Page& p = Pages[b + 1];
            const auto& series = Catalogue()[b].SeriesList;
            p.SeriesCount = StoreCount(series.size());
            p.SeriesPages = StorePages(series.size(), 4);
            p.Items.resize(std::size_t{p.SeriesCount} + 1);
            for (std::size_t s = 0; s < p.SeriesCount; ++s) {
                p.Items[s + 1].Pages = StorePages(series[s].GoodsList.size(), 10);
                p.Items[s + 1].Count = StoreCount(series[s].GoodsList.size());
            }
        }
        // Has to come before the next two lines, which take their sizes from the bulletins just
        // read.
        LoadBulletin("dat\\LixBulletin.dat");
        // At least two entries, so that Items[1] exists even with no bulletin. SelectTab always
        // starts at series 1, and CurrentGoodsPages thus finds the bulletin's pages there: 8
        // bulletins at 7 a page give 1.
        Pages[0].Items.resize(Bulletins.size() + 1 < 2 ? 2 : Bulletins.size() + 1);
        Pages[0].Items[1].Pages = StorePages(Bulletins.size(), 7);
        CatalogueLoaded = 1;
        TabPage = 0;
    } else {
        // No bracket: a placeholder bracket with one series of one empty goods, so that
        // the window can be drawn; only the bulletin tab can be chosen.
        TLix_Bracket placeholder;
        placeholder.SeriesList.resize(1);
        placeholder.SeriesList[0].GoodsList.resize(1);
        Catalogue().assign(1, placeholder);
        Pages.resize(2);
        Pages[1].SeriesCount = 1;
        Pages[1].Items.resize(2);
        Pages[1].Items[1].Count = 1;
        Pages[0].Items.resize(2);
        Bulletins.assign(1, TLix_BulletinView{ByteString(), {ByteString()}});
    }
}

void TLix_store::LoadBulletin(const ByteString& fileName) {
    const auto path = DataPath(fileName);
    // When the file is missing or can't be read, the method returns before the list is cleared, so
    // the bulletins loaded earlier stay.
    if (!path) return;
    const auto text = platform::ReadWholeFile(*path);
    if (!text) return;
    Bulletins.clear();
    bool started = false;
    std::size_t pos = 0;
    while (pos < text->size()) {
        std::size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        ByteString line = text->substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Everything above this heading is ignored. A further heading starts the list afresh, so
        // only the entries after the last one remain.
        if (line.find("公告项目") != std::string::npos) {
            started = true;
            Bulletins.clear();
            continue;
        }
        if (!started) continue;
        ByteString fields[3];
        std::size_t f = 0, start = 0;
        // Splits the line into at most three fields at tabs. The third takes the whole rest,
        // further tabs included, and fields the line doesn't have stay empty.
        for (; f < 3; ++f) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos || f == 2) {
                fields[f] = line.substr(start);
                break;
            }
            fields[f] = line.substr(start, tab - start);
            start = tab + 1;
        }
        // A filled first field starts a new bulletin. A line whose first field is empty continues
        // the last one: only its third field is used, so a long text can be spread over several
        // lines.
        if (!fields[0].empty()) {
            TLix_BulletinView b;
            // The title keeps at most 60 bytes, never half a character.
            b.Title = fields[1].empty() ? ByteString() : CutGbkPieces(fields[1], 60).front();
            Bulletins.push_back(std::move(b));
        }
        // A continuation line before the first bulletin has nothing to be added to, and back() on
        // an empty list would be undefined.
        if (Bulletins.empty()) continue;
        // Pieces of at most 38 bytes, cut between characters (a cut every 38 bytes would
        // split a two-byte character).
        for (ByteString& piece : CutGbkPieces(fields[2], 38))
            if (!piece.empty()) Bulletins.back().Lines.push_back(std::move(piece));
    }
}

// ---- opening --------------------------------------------------------------------------------

void TLix_store::Open() {
    MallSend(ByteString{'\x31', '\x77'});  // 49/119
    if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetModal(true, this);
        MenuHandler()->SetFocus(this);
    } else {
        SetVisible(true);
    }
    // Each opening starts over on the bulletin tab with an empty cart, whatever was left at the
    // last closing.
    Reset();
}

void TLix_store::Close() {
    if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(this)) {
        // Only its own modal state: a question the window asked just before closing
        // (the coupon question) keeps its own.
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->SetFormVisible(this, false);
    } else {
        SetVisible(false);
    }
}

void TLix_store::Reset() {
    // SelectTab returns at once when asked for the tab already current. Setting 1 first makes the
    // call for tab 0 go through, so buttons, pictures and bars are all set again.
    CurrentTab = 1;
    SelectTab(0);
    CartScroll->SetMax(0);
    const ByteString name = Context().OwnCharacter().Hud().name;
    InfoLines[0] = "姓名:" + name;
    InfoLines[1] = "游戏点数:";
    const char* const attrs[7] = {"臂力", "胆识", "悟性", "福缘", "定力", "机敏", "根骨"};
    for (int i = 0; i < 7; ++i) {
        int32_t v = 0;
        if (OwnRole() != nullptr) {
            const uint8_t values[7] = {OwnRole()->Attr30, OwnRole()->Attr31, OwnRole()->Attr32, OwnRole()->Attr33,
                                       OwnRole()->Attr34, OwnRole()->Attr35, OwnRole()->Attr36};
            v = values[i];
        }
        InfoLines[2 + i] = ByteString(attrs[i]) + ":" + std::to_string(v);
    }
    InfoLines[9] = "(负重+购物重量)/负重Max:";
    InfoLines[10] = "/";
    CartTotal = 0;
    CartWeight = 0;
    for (int m = 0; m < 3; ++m) {
        const uint16_t id = MallFeaturedGoods()[static_cast<std::size_t>(m)];
        if (id == 0) continue;
        int32_t b = 0, s = 0, g = 0;
        // A featured id missing from the catalogue shows its item without a price.
        const int32_t price =
            FindMallGoods(id, b, s, g) ? Catalogue()[b].SeriesList[s].GoodsList[g].GoodsPrice : 0;
        ItemPictures[m]->SetItem(id, 0, StoreItem(id).MaxUses, price, 0);
        ItemPictures[m]->Visible = true;
    }
    // Keeps the weight carried at opening for AddToCart and InfoLine. The clamp matters because
    // the field has 16 bits: 70000 is kept as 65535 instead of wrapping to 4464.
    if (OwnRole() != nullptr) OwnRole()->Attr50 = static_cast<uint16_t>(std::clamp(OwnRole()->GetCarriedWeight(), 0, 65535));
    ClearCart();
}

// ---- tabs, series, pages ----------------------------------------------------------------------

void TLix_store::SelectTab(int32_t t) {
    if (t == CurrentTab) return;
    // With no catalogue loaded, every choice leads to the bulletin tab.
    if (!CatalogueLoaded) t = 0;
    if (t < 0 || t > 4) return;
    CurrentSeries = 1;
    GoodsPageNo = 0;
    // Remembers the button selected so far, for the case below that the new tab turns out to have
    // no page.
    int remembered = 0;
    for (int i = 0; i < 5; ++i) {
        if (Tabs[i]->Selected) {
            remembered = i;
            break;
        }
    }
    for (int i = 0; i < 5; ++i) Tabs[i]->SetSelected(i == t);
    const int16_t previous = CurrentTab;
    CurrentTab = static_cast<int16_t>(t + TabPage * 5);
    // A catalogue with fewer than four brackets leaves some tabs without a page. With two brackets
    // Pages has three entries, so tab 4 is turned down and the old button and tab come back.
    if (CurrentTab < 0 || static_cast<std::size_t>(CurrentTab) >= Pages.size()) {
        for (int i = 0; i < 5; ++i) Tabs[i]->SetSelected(i == remembered);
        CurrentTab = previous;
        return;
    }
    // Goods and bulletin bars share the same area of the window, so exactly one of the two groups
    // is visible.
    const bool bracket = CurrentTab != 0;
    for (int i = 0; i < 10; ++i) {
        ItemPictures[23 + i]->Visible = bracket;
        BuyButtons[i]->Visible = bracket;
    }
    for (TLix_ShowBar* b : BulletinBars) b->Visible = !bracket;
    // Must be set before SelectSeries, which takes a button number from 1 to 4 and adds the series
    // of the pages before it.
    SeriesPageNo = static_cast<int16_t>((CurrentSeries - 1) / 4);
    RefreshSeries();
    SelectSeries(CurrentSeries % 4);
}

void TLix_store::RefreshSeries() {
    if (CurrentTab < 0 || static_cast<std::size_t>(CurrentTab) >= Pages.size()) return;
    const FLix_Page& p = Pages[static_cast<std::size_t>(CurrentTab)];
    SeriesArrows[0]->Visible = SeriesPageNo != 0;
    // SeriesPages is the number of the last page, so the right arrow disappears there. This is the
    // upper limit for SeriesPage, which itself only stops at 0.
    SeriesArrows[1]->Visible = SeriesPageNo != p.SeriesPages;
    const int32_t first = SeriesPageNo * 4;
    // The last page may be partly filled: with 6 series, page 1 runs from 4 to 5 and shows two
    // buttons, while the other two stay hidden.
    const int32_t last = std::min(first + 3, int32_t{p.SeriesCount} - 1);
    for (TLix_StrBtn* b : SeriesButtons) b->Visible = false;
    // The bulletin tab has no series, so all four buttons remain hidden there.
    if (CurrentTab >= 1 && static_cast<std::size_t>(CurrentTab) <= Catalogue().size()) {
        const auto& series = Catalogue()[static_cast<std::size_t>(CurrentTab - 1)].SeriesList;
        for (int32_t s = first; s <= last && static_cast<std::size_t>(s) < series.size(); ++s) {
            TLix_StrBtn* b = SeriesButtons[static_cast<std::size_t>(s - first)];
            b->Visible = true;
            b->SetText(series[static_cast<std::size_t>(s)].SeriesName, 0, 0);
        }
    }
    RefreshGoods();
}

void TLix_store::SelectSeries(int32_t k) {
    if (k < 1 || k > 4) return;
    GoodsPageNo = 0;
    for (int i = 0; i < 4; ++i) SeriesButtons[i]->Selected = i == k - 1 ? 1 : 0;
    // Turns the button into the series number counted from 1: button 2 on series page 1 is series
    // 6. The goods page went back to 0 above, since the new series may have fewer pages.
    CurrentSeries = static_cast<int16_t>(k + SeriesPageNo * 4);
    RefreshGoods();
}

void TLix_store::SeriesPage(int32_t tag) {
    if (tag == 1) SeriesPageNo = static_cast<int16_t>(std::max(SeriesPageNo - 1, 0));
    if (tag == 2) SeriesPageNo = static_cast<int16_t>(SeriesPageNo + 1);
    RefreshSeries();
    // Turning the page alone would leave CurrentSeries on the old one. Selecting button 1 moves it
    // along, so page 1 starts at series 5.
    SelectSeries(1);
}

int32_t TLix_store::CurrentGoodsPages() const {
    // Returns the last page's number counted from 0. An unknown tab or series also gives 0, which
    // leaves GoodsPage just the first page.
    if (CurrentTab < 0 || static_cast<std::size_t>(CurrentTab) >= Pages.size()) return 0;
    const FLix_Page& p = Pages[static_cast<std::size_t>(CurrentTab)];
    if (CurrentSeries < 1 || static_cast<std::size_t>(CurrentSeries) >= p.Items.size()) return 0;
    return p.Items[static_cast<std::size_t>(CurrentSeries)].Pages;
}

void TLix_store::GoodsPage(int32_t tag) {
    int32_t page = GoodsPageNo;
    if (tag == 1) --page;
    if (tag == 2) ++page;
    // The clamp makes a step past either end land on the current page, and the method then returns
    // without filling the places again.
    page = std::clamp(page, 0, CurrentGoodsPages());
    if (page == GoodsPageNo) return;
    GoodsPageNo = static_cast<int16_t>(page);
    RefreshGoods();
}

const std::vector<TLix_Goods>* TLix_store::CurrentGoodsList() const {
    // Null for the bulletin tab and for a tab or series outside the catalogue. The pointer leads
    // into the shared catalogue, so callers fetch it anew each time and must not keep it across a
    // new catalogue.
    if (CurrentTab < 1 || static_cast<std::size_t>(CurrentTab) > Catalogue().size()) return nullptr;
    const auto& series = Catalogue()[static_cast<std::size_t>(CurrentTab - 1)].SeriesList;
    if (CurrentSeries < 1 || static_cast<std::size_t>(CurrentSeries) > series.size()) return nullptr;
    return &series[static_cast<std::size_t>(CurrentSeries - 1)].GoodsList;
}

void TLix_store::RefreshGoods() {
    if (CurrentTab == 0) {
        for (int m = 0; m < 7; ++m) {
            // Seven bars a page: bar 2 on page 1 is bulletin 9. Bars past the last bulletin get an
            // empty caption.
            const std::size_t b = static_cast<std::size_t>(m + GoodsPageNo * 7);
            BulletinBars[m]->Caption = b < Bulletins.size() ? Bulletins[b].Title : ByteString();
        }
        return;
    }
    const std::vector<TLix_Goods>* goods = CurrentGoodsList();
    if (goods == nullptr) return;
    for (int i = 0; i < 10; ++i) {
        const std::size_t g = static_cast<std::size_t>(GoodsPageNo * 10 + i);
        TLix_ItemImage* pic = ItemPictures[23 + i];
        TLix_StrList& label = PriceLabels[i];
        if (g < goods->size() && (*goods)[g].GoodsItemId != 0) {
            const TLix_Goods& it = (*goods)[g];
            pic->SetItem(it.GoodsItemId, 0, StoreItem(it.GoodsItemId).MaxUses, it.GoodsPrice, 0);
            pic->Visible = true;
            label.Text = std::to_string(it.GoodsPrice);
            // Centres the price in its 88 pixels at 8 a digit: "1200" takes 32 and starts 28 to
            // the right.
            label.TextOffset = (88 - static_cast<int32_t>(label.Text.size()) * 8) / 2;
        } else {
            // Places past the end of the list are emptied, so that nothing of the page shown
            // before remains in them; Paint skips empty labels.
            pic->SetItem(0, 0, 0, 0, 0);
            pic->Visible = false;
            label.Text.clear();
        }
    }
}

void TLix_store::ShowBulletin(int32_t m) {
    const int64_t b = int64_t{m} + int64_t{GoodsPageNo} * 7;
    if (b < 0 || static_cast<std::size_t>(b) >= Bulletins.size()) return;
    const auto& lines = Bulletins[static_cast<std::size_t>(b)].Lines;
    // The second argument is the index of the last line, which is -1 for a bulletin without text.
    TLix_ShowHint::ShowLines(lines, static_cast<int32_t>(lines.size()) - 1);
}

// ---- cart -----------------------------------------------------------------------------------

void TLix_store::AskCount(int32_t j) {
    const std::vector<TLix_Goods>* goods = CurrentGoodsList();
    const int64_t g = int64_t{j} + int64_t{GoodsPageNo} * 10;
    if (goods == nullptr || g < 0 || static_cast<std::size_t>(g) >= goods->size()) return;
    const uint16_t id = (*goods)[static_cast<std::size_t>(g)].GoodsItemId;
    if (id == 0) return;
    // The number is answered later, so the chosen goods are kept as an index into the current
    // list. AddToCart fetches the list again and tests the index before using it.
    SelectedGoods = static_cast<int32_t>(g);
    char buf[256];
    std::snprintf(buf, sizeof buf, "请输入要购买[%s]的数量，数量不能大于%d个", StoreItem(id).Name.Str().c_str(),
                  kStoreMaxUnits);
    Required(TextInputForm());
    // A cancelled question becomes -1, which AddToCart ignores without a message.
    TextInputForm()->PromptNumber(buf, 0, [this](bool answered, int32_t number) { AddToCart(answered ? number : -1); });
}

void TLix_store::AddToCart(int32_t number) {
    if (number < 0) return;  // cancelled (-1) or no number
    MessageLogService& log = Context().MessageLog();
    // Added in 64 bits, so a huge typed number can't overflow and slip past the limit. With 48
    // units in the cart, 2 more are accepted and 3 are refused.
    if (int64_t{CartCount} + number > kStoreMaxUnits) {
        log.AddNote("超出商城可购买上限！", 0);
        return;
    }
    const std::vector<TLix_Goods>* goods = CurrentGoodsList();
    if (goods == nullptr || SelectedGoods < 0 || static_cast<std::size_t>(SelectedGoods) >= goods->size()) return;
    const TLix_Goods& it = (*goods)[static_cast<std::size_t>(SelectedGoods)];
    const ItemRd& item = StoreItem(it.GoodsItemId);
    const int64_t weight = item.Weight;
    const int64_t price = it.GoodsPrice;
    const int64_t limit = OwnRole() != nullptr ? OwnRole()->GetWeightLimit() : 0;
    const int64_t carried = OwnRole() != nullptr ? OwnRole()->Attr50 : 0;
    // Counts the new units, the cart and the weight carried at opening together. Reaching the
    // limit exactly is allowed; only going over it refuses the whole number, so no part of it is
    // added.
    if (limit < number * weight + CartWeight + carried) {
        log.AddNote("超出负重", 0);
        return;
    }
    const int64_t points = OwnRole() != nullptr ? OwnRole()->GamePoints : 0;
    // The cart's total counts too, so the points must cover everything chosen so far; spending
    // exactly all of them is allowed.
    if (points < number * price + CartTotal) {
        log.AddNote("游戏点数不足", 0);
        return;
    }
    // The catalogue message carries no purchase-limit flag: it stays 0 unless set here
    // by the client's own data (the first extra byte of the goods record).
    if (it.Extra[0] == 1) {
        for (int32_t i = 0; i < CartCount; ++i) {
            if (Cart[static_cast<std::size_t>(i)].ItemId == it.GoodsItemId) {
                log.AddNote("已达限购物品上限了！", 0);
                return;
            }
        }
    }
    for (int32_t n = 0; n < number; ++n) {
        // Each unit gets an entry of its own, which lets one click remove one unit. The price is
        // copied into the entry, so RemoveFromCart later takes off the same amount that was added
        // here.
        Cart[static_cast<std::size_t>(CartCount)] = TLix_CartEntry{it.GoodsItemId, 0, item.MaxUses, it.GoodsPrice};
        ++CartCount;
        CartWeight += static_cast<int32_t>(weight);
        CartTotal += static_cast<int32_t>(price);
    }
    // The scroll range counts rows of five from 0: 12 units end at row 2.
    CartScroll->SetMax(CartCount == 0 ? 0 : (CartCount - 1) / 5);
    RefreshCart();
}

void TLix_store::RefreshCart() {
    // Position counts rows, so position 1 shows entries 5 to 24. Cells past the end are emptied,
    // which is why this must run after every change to the cart.
    const int32_t first = CartScroll->Position * 5;
    for (int n = 0; n < 20; ++n) {
        TLix_ItemImage* pic = ItemPictures[3 + n];
        const int32_t i = first + n;
        if (i >= 0 && i < CartCount) {
            const TLix_CartEntry& e = Cart[static_cast<std::size_t>(i)];
            pic->SetItem(e.ItemId, e.ItemValue, e.ItemByte, e.Price, 2);
        } else {
            pic->SetItem(0, 0, 0, 0, 2);
        }
    }
}

void TLix_store::RemoveFromCart(int32_t tag) {
    // The third cell at scroll position 1 is entry 8, which is index 7.
    const int64_t i = int64_t{tag} + int64_t{CartScroll->Position} * 5;  // 1-based entry
    if (i < 1 || i > CartCount) return;
    const std::size_t at = static_cast<std::size_t>(i - 1);
    // The totals are corrected first, because the shift below overwrites this entry.
    CartTotal -= Cart[at].Price;
    CartWeight -= StoreItem(Cart[at].ItemId).Weight;
    // Closing the gap keeps the entries contiguous from 0 to CartCount - 1, as RefreshCart and Buy
    // expect. The last place is then cleared, since the shift leaves a copy of its entry there.
    for (std::size_t k = at; k + 1 < Cart.size(); ++k) Cart[k] = Cart[k + 1];
    Cart.back() = TLix_CartEntry{};
    --CartCount;
    RefreshCart();
}

void TLix_store::ClearCart() {
    CartScroll->SetMax(0);
    CartCount = 0;
    CartTotal = 0;
    CartWeight = 0;
    Cart.fill(TLix_CartEntry{});
    RefreshCart();
}

void TLix_store::Buy() {
    // Grouping sets the ids it has counted to 0, so it works on a copy and leaves the cart itself
    // as it was.
    std::array<TLix_CartEntry, kCartPlaces> work = Cart;
    ByteString order;
    for (int32_t i = 0; i < CartCount; ++i) {
        const uint16_t id = work[static_cast<std::size_t>(i)].ItemId;
        if (id == 0) continue;
        uint16_t count = 1;
        for (int32_t k = i + 1; k < CartCount; ++k) {
            if (work[static_cast<std::size_t>(k)].ItemId == id) {
                ++count;
                work[static_cast<std::size_t>(k)].ItemId = 0;
            }
        }
        // One pair of id and count for each kind, in the order of first appearance: a cart of A,
        // B, A gives A with 2, then B with 1.
        order += PackInt16(id) + PackInt16(count);
        work[static_cast<std::size_t>(i)].ItemId = 0;
    }
    if (!order.empty()) {
        // Kept for the answer "no"; the answer "yes" gets the same order back through the
        // question's tag text.
        PendingOrder = order;
        // At least one coupon carried (an entry being handed over or put down is not).
        const bool coupon = OwnRole() != nullptr && OwnRole()->CompareItemCount(kCouponItem, 0, 1);
        if (coupon && OKCancelForm() != nullptr) {
            // The answer comes after this window has been closed. The handler can still use it,
            // because closing only hides the window and doesn't destroy it.
            OKCancelForm()->AskOkCancelText(order, "是否使用商城「八折」优待卷？",
                                          [this](bool ok, const ByteString& tag) { CouponAnswer(ok, tag); });
        } else {
            MallSend(ByteString(1, '\x9F') + "3" + order);
            PendingOrder.clear();
        }
    }
    // An empty cart sends nothing, but the window closes all the same.
    Close();
}

void TLix_store::CouponAnswer(bool ok, const ByteString& tagText) {
    if (ok) {
        // The bag is searched again, as the coupon may have gone since the question was asked. It
        // is used before the order is sent, and the order goes out even when none is found.
        const int32_t index = FindBag3Item(kCouponItem);
        if (index >= 0) MallUseBag3Item(index);
        MallSend(ByteString(1, '\x9F') + "3" + tagText);
    } else {
        MallSend(ByteString(1, '\x9F') + "3" + PendingOrder);
    }
    PendingOrder.clear();
}

// ---- drawing --------------------------------------------------------------------------------

ByteString TLix_store::InfoLine(int32_t i) const {
    if (i == 1) return InfoLines[1] + std::to_string(OwnRole() != nullptr ? OwnRole()->GamePoints : 0);
    if (i == 10) {
        const int64_t carried = OwnRole() != nullptr ? OwnRole()->Attr50 : 0;
        int64_t limit = 0;
        try {
            if (OwnRole() != nullptr) limit = OwnRole()->GetWeightLimit();
        } catch (const GameError&) {
            limit = 65535;  // a limit past its 16 bits is shown as the largest
        }
        // Shows the weight as it would be after the purchase: 300 carried and 50 in the cart with
        // a limit of 1000 read "350/1000".
        return std::to_string(carried + CartWeight) + "/" + std::to_string(limit);
    }
    return i >= 0 && i <= 10 ? InfoLines[static_cast<std::size_t>(i)] : ByteString();
}

void TLix_store::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(PortraitPicture, Left + 34, Top + 32, true);
    DrawMenuPicture(PicF003, Left + 664, Top + 158, true);
    if (CurrentTab == 0) DrawMenuPicture(PicF002, Left + 305, Top + 147, true);
    DrawMenuPicture(PicSman, Left + 605, Top + 365, true);
    for (const TLix_StrList& l : PriceLabels)
        if (!l.Text.empty()) StoreText(Left + l.X + l.TextOffset, Top + l.Y, 88, kStoreYellow, l.Text);
    for (int32_t i = 0; i <= 10; ++i) StoreText(Left + 25, Top + 121 + 20 * i, 200, kStoreWhite, InfoLine(i));
    // Level 0 means no membership and has no entry in the colour or name table; levels 1 to 8 are
    // read at n - 1.
    if (const int32_t n = MembershipLevel(); n >= 1) {
        StoreText(Left + 150, Top + 141, 200, kStoreLevelColours[n - 1],
                  ByteString("【") + ByteString(MetalGradeNames[n - 1]) + "】");
    }
    StoreText(Left + 25, Top + 353, 224, kStoreWhite, CartTotalText());
    StoreText(Left + 324, Top + 540, 224, 0xA815, PageCounterText());
}

int32_t TLix_store::MembershipLevel() const {
    if (OwnRole() == nullptr) return 0;
    // Searching downwards makes the highest level win when several of these items are present:
    // item 62968 is tried first and gives 8.
    for (int32_t n = 8; n >= 1; --n)
        if (OwnRole()->GetBag5ItemByte(static_cast<uint16_t>(62960 + n)) != 0) return n;
    return 0;
}

ByteString TLix_store::CartTotalText() const {
    char total[40];
    // Right-aligned in 28 columns, which at 8 pixels each fill the 224 that Paint allows, so the
    // last digit keeps its place as the total grows. A total of 500 gets 25 spaces in front.
    std::snprintf(total, sizeof total, "%28d", CartTotal);
    return total;
}

ByteString TLix_store::PageCounterText() const {
    // Both numbers count from 0 inside the window, so each gets 1 added: the first of three pages
    // reads "1/3".
    return std::to_string(GoodsPageNo + 1) + "/" + std::to_string(CurrentGoodsPages() + 1);
}

void TLix_store::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

}  // namespace qc
