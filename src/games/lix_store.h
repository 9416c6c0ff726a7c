// TLix_store: the item mall, a full-screen window (800x600 at the screen origin) in which
// the player buys goods for game points. The catalogue (brackets, series, goods) comes
// from the server; "dat\LixBulletin.dat" supplies the bulletin of the first tab. The
// player picks a tab (the bulletin or one of four brackets), a series and a page of ten
// goods, asks for a number of units, collects up to 50 units in a cart tested against the
// carrying limit and the game points, and sends the cart as one purchase (159 "3", then
// per distinct item id its LE16 id and LE16 count). With a mall coupon in the bag the
// window first offers to use it; the order goes out either way.
//
// One instance, held in Lix_Store, created on first use and kept to the end; whoever
// creates it builds its page table (BuildPages) before it is shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "engine/tables/sync_list.h"
#include "games/lix_unit.h"
#include "ui/qo_form.h"

namespace qc {

// One tab's page table: series pages and count, and per series (from 1) its goods pages
// and goods count. For the bulletin tab, item 1 holds the bulletin pages.
struct FLix_Page {
    struct Item {
        uint8_t Pages = 0;
        uint8_t Count = 0;
    };
    uint8_t SeriesPages = 0;
    uint8_t SeriesCount = 0;
    std::vector<Item> Items;  // Items[0] unused
};

struct TLix_CartEntry {
    uint16_t ItemId = 0;
    uint16_t ItemValue = 0;  // always 0
    uint8_t ItemByte = 0;    // the item's default item byte
    uint16_t Price = 0;
};

// The mall's bulletin as LoadBulletin reads it: a title and its lines.
struct TLix_BulletinView {
    ByteString Title;
    std::vector<ByteString> Lines;
};

class TLix_store : public Tqo_Form {
public:
    static constexpr int kCartPlaces = 50;
    static constexpr uint16_t kCouponItem = 63068;

    TLix_store();
    ~TLix_store() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void BuildPages();
    void Open();
    void Close();
    void Reset();
    void LoadBulletin(const ByteString& fileName);
    void SelectTab(int32_t t);
    void RefreshSeries();
    void SelectSeries(int32_t k);
    void SeriesPage(int32_t tag);
    void GoodsPage(int32_t tag);
    void RefreshGoods();
    void ShowBulletin(int32_t m);
    void AskCount(int32_t j);
    void AddToCart(int32_t number);
    void RefreshCart();
    void RemoveFromCart(int32_t tag);
    void ClearCart();
    void Buy();
    void CouponAnswer(bool ok, const ByteString& tagText);

    // The goods-page count of the current tab's current series (the bulletin-page count
    // on the bulletin tab).
    int32_t CurrentGoodsPages() const;
    // The information line i (0 to 10) as it is drawn.
    ByteString InfoLine(int32_t i) const;
    // The membership level drawn beside line 1: the highest n (1 to 8) whose item
    // 62960 + n is in bag 5, 0 for none.
    int32_t MembershipLevel() const;
    // The cart total as drawn ("%28s" of the decimal total) and the page counter.
    ByteString CartTotalText() const;
    ByteString PageCounterText() const;

    // ---- state (public: tests and the benchmark read it) ----
    int32_t PortraitPicture = -1;
    int32_t PicF002 = -1, PicF003 = -1, PicSman = -1;
    int16_t TabPage = 0, CurrentTab = 0, SeriesPageNo = 0, CurrentSeries = 1, GoodsPageNo = 0;
    std::array<TLix_ItemImage*, 33> ItemPictures{};  // 0-2 featured, 3-22 cart, 23-32 goods
    std::array<TLix_CartEntry, kCartPlaces> Cart{};
    int32_t CartCount = 0;
    std::vector<FLix_Page> Pages;
    std::array<TLix_StrList, 10> PriceLabels{};
    std::array<ByteString, 11> InfoLines{};
    int32_t CartTotal = 0;
    int32_t CartWeight = 0;
    ByteString PendingOrder;
    int32_t SelectedGoods = 0;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* BuyButton = nullptr;
    Tqo_Button* ClearButton = nullptr;
    std::array<TLix_AddButton*, 2> GoodsArrows{};
    std::array<TLix_AddButton*, 2> SeriesArrows{};
    std::array<TLix_StrBtn*, 4> SeriesButtons{};
    std::array<TLix_TabButton*, 5> Tabs{};
    std::array<TLix_AddButton*, 10> BuyButtons{};
    std::array<TLix_ShowBar*, 7> BulletinBars{};
    std::unique_ptr<TLix_Scroll> CartScroll;
    uint8_t CatalogueLoaded = 0;
    std::vector<TLix_BulletinView> Bulletins;

private:
    const std::vector<TLix_Goods>* CurrentGoodsList() const;
};

TLix_store*& Lix_Store();

// Creates the window when there is none: built, page table made, registered with the
// menu handler. Returns it.
TLix_store* EnsureMallWindow();
// The catalogue message: reads the catalogue (after the sub-codes 9 and 2), creates the
// window when needed and opens it.
void InstallMallCatalogue(const ByteString& payload);
// The command panel's mall command: opens the mall when the catalogue has arrived,
// otherwise asks the server for it (193, 6, 2).
void OpenMallOrRequestCatalogue();

// The three featured goods (0: none in that place), kept from the server's 172/52.
std::array<uint16_t, 3>& MallFeaturedGoods();

// The bracket, series and goods index of the first goods with the item id; false when
// the catalogue holds none.
bool FindMallGoods(uint16_t itemId, int32_t& bracket, int32_t& series, int32_t& goods);

// What the mall sends (code byte first): it goes to the message builder.
void MallSend(const ByteString& message);
// The coupon use: the own character's use of bag 3's entry `index` (use kind 3), through
// the mall links in use (tests install their own to see the uses).
class MallItemUseLinks {
public:
    virtual ~MallItemUseLinks() = default;
    virtual void UseBag3Item(int32_t index);
};
LinksSlot<MallItemUseLinks>& MallItemUseSlot();
inline void MallUseBag3Item(int32_t index) { MallItemUseSlot().Get().UseBag3Item(index); }

}  // namespace qc
