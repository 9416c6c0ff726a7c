/*
 * Reads the exchange recipes from the data file, narrows them to the chosen tab and filter, and
 * turns a confirmed count into requests to the server. LoadRecipes fills Recipes, BuildList
 * collects pointers to the matching ones in List, and LayoutRows places the visible rows from the
 * scroll position it keeps in FirstShown. Painting, hints and the count prompt all find a row's
 * recipe as FirstShown plus the row. List points into Recipes, so a change to Recipes must be
 * followed by BuildList before List is read again.
 */
#include "features/growth/item_exchange.h"

#include <algorithm>
#include <cstdio>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/order_image_link.h"
#include "engine/tables/item_table.h"
#include "engine/tables/timed_effect.h"
#include "engine/texts/game_texts.h"
#include "engine/util/data_fault.h"
#include "features/growth/growth_controls.h"
#include "net/qo_comm.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

// Holds the one window pointer, null until a window has been made.
struct FeaturesGrowthItemExchangeInstances {
    TItem_Exchange* Window = nullptr;
};

TItem_Exchange*& ItemExchangeWindow() { return Instance<FeaturesGrowthItemExchangeInstances>().Window; }

const std::array<const char*, 7> TItem_Exchange::kTabNames = TextPointers(ItemCategoryNames);
// Indexed by the 0, 1 or 2 that CheckExchange returns, so the order of the notes must follow those
// results.
const std::array<const char*, 3> TItem_Exchange::kResultTexts = TextPointers(ExchangeResultNotes);

namespace {

constexpr uint16_t kMoneyIcon = 33090;  // the item picture that stands for the money cost
// The most pieces that may be carried after an exchange: 300 still passes, 301 is refused.
constexpr int32_t kPieceLimit = 300;

void ExchangeText(int32_t x, int32_t y, int32_t style, int32_t colour, int32_t back, int32_t width,
                  const ByteString& s, bool large = false) {
    // Without a renderer or a surface the text is left out. A `back` of 0 also sets the last flag
    // of the draw calls, so it is more than a colour.
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, style, colour, back, width, 20, s, *UiSurface(), back == 0);
    else ChineseRenderer()->DrawText(x, y, style, colour, back, width, 20, s, *UiSurface(), back == 0);
}

// All four edges count as inside, so a span from 20 to 95 is 76 pixels wide.
bool ExchangeIn(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x <= r && y >= t && y <= b;
}

}  // namespace

std::vector<ExchangeRecipe> ParseExchangeRecipes(std::string_view bytes) {
    std::vector<ExchangeRecipe> out;
    // Below 4 bytes there is no complete count, and the unsigned subtraction below would wrap to a
    // huge size.
    if (bytes.size() < 4) return out;
    // The reader starts at offset 2, behind the header word, so its first read is the count.
    ByteReader r(bytes, ByteReader::Mode::Strict, 2);
    // The count is cut to the whole records present, so the loop stays within the bytes: 100 bytes
    // that state 5 records give (100 - 4) / 47 = 2.
    const size_t count = std::min<size_t>(r.UInt16(), (bytes.size() - 4) / ExchangeRecipe::kSize);
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        ExchangeRecipe e;
        // The reads follow the order of the fields in the record and must add up to kSize: 2 + 1 +
        // 5 * 5 + 2 + 1 + 4 * 3 + 4 = 47.
        e.Id = r.UInt16();
        e.Tab = r.Byte();
        for (ExchangeCondition& c : e.Conditions) {
            c.Type = r.Byte();
            c.Value = r.Int32();
        }
        e.ResultItem = r.UInt16();
        e.ResultCount = r.Byte();
        for (ExchangeIngredient& g : e.Ingredients) {
            g.ItemId = r.UInt16();
            g.Count = r.Byte();
        }
        e.MoneyCost = r.UInt32();
        out.push_back(e);
    }
    return out;
}

ByteString ExchangeConditionHint(const ExchangeCondition& c) {
    if (c.Type == 5) return ByteString(RequirementFormats[4]);
    if (c.Type < 1 || c.Type > 4) return {};
    char text[48];
    // Types 1 to 4 use formats 0 to 3. Only the start of the format is passed, so it must end in a
    // null; the result is cut to 47 bytes.
    std::snprintf(text, sizeof text, RequirementFormats[c.Type - 1].data(), c.Value);
    return text;
}

bool ExchangeConditionPasses(const Tqo_Role& role, const ExchangeCondition& c) {
    // For types 2 to 4 the demand is compared without a sign, so a negative value becomes a very
    // large one: -1 turns into 4294967295.
    const uint32_t value = static_cast<uint32_t>(c.Value);
    switch (c.Type) {
    // Widened to 64 bits so that the product cannot overflow; a value of 10 passes from an online
    // time of 480.
    case 1: return int64_t{OnlineTime()} >= int64_t{c.Value} * 48;
    case 2: return role.Attr43 >= value;
    case 3: return role.Attr61 >= value;
    case 4: return role.Attr68 >= value;
    // A value of 0 names no task and passes; other values are looked up by their low 16 bits.
    case 5: return c.Value == 0 || role.GetBag5ItemByte(static_cast<uint16_t>(c.Value)) != 0;
    // Type 0 is an empty place, so a recipe may have fewer than five conditions; unknown types
    // pass as well.
    default: return true;
    }
}

// Decides both the automatic filter and whether a row gets its exchange button. It looks at a
// single exchange; CheckExchange tests goods and money again for the number the player enters.
bool ExchangeAffordable(const Tqo_Role& role, const ExchangeRecipe& r) {
    for (const ExchangeCondition& c : r.Conditions)
        if (!ExchangeConditionPasses(role, c)) return false;
    for (const ExchangeIngredient& g : r.Ingredients)
        if (g.ItemId != 0 && role.CompareItemCount(g.ItemId, 1, g.Count)) return false;
    return role.Money >= r.MoneyCost;
}

// Adds up what n exchanges use, then works out weight and pieces as they would stand afterwards,
// so that the ingredients given up make room for the result. A shortage is reported before a
// limit. n must not be negative, because the money test casts it to unsigned.
int32_t CheckExchange(const Tqo_Role& role, const ExchangeRecipe& r, int32_t n) {
    int64_t consumedWeight = 0, consumedPieces = 0;
    for (const ExchangeIngredient& g : r.Ingredients) {
        if (g.ItemId == 0) continue;
        const int64_t need = int64_t{n} * g.Count;
        // Only entries of the item's standard variant count towards the recipe.
        const ItemRd& item = ItemRecordOfId(g.ItemId);
        if (role.CountItemDurability(g.ItemId, item.MaxUses) < need) return 1;
        consumedWeight += need * item.Weight;
        consumedPieces += need;
    }
    // The product needs 64 bits: 99 exchanges at 100,000,000 cost 9,900,000,000, which 32 bits
    // cannot hold.
    if (role.Money < uint64_t{static_cast<uint32_t>(n)} * r.MoneyCost) return 1;
    const int64_t made = int64_t{n} * r.ResultCount;
    const int64_t weight = role.GetCarriedWeight() - consumedWeight + made * ItemRecordOfId(r.ResultItem).Weight;
    if (weight > role.GetWeightLimit()) return 2;
    // Every unit counts as one piece: 10 exchanges of 3 pieces for 1 give up 30 and gain 10, so
    // 290 become 270.
    const int64_t pieces = role.CountOccupiedPlaces(false) - consumedPieces + made;
    return pieces > kPieceLimit ? 2 : 0;
}

TItem_Exchange::TItem_Exchange() {
    SetBounds(86, 60, 500, 399);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("cser_3");
    BindGlobal(ItemExchangeWindow());
    CloseButton = GrowthButton(this, "cls002", 534, 0, 16, 16, [this] { Close(); });
    for (int32_t k = 0; k < kRows; ++k) {
        Tqo_Button* b = GrowthButton(this, "yes001", 400, 120 + 100 * k, 48, 20, {});
        b->CaptionColor = 0xFFE0;
        // The tag is the row, 0 to 2, and not a recipe; CountEntered finds the recipe from it.
        b->Tag = k;
        b->OnClickTag = [this](int32_t tag) { AskCount(tag); };
        ExchangeButtons[static_cast<size_t>(k)] = b;
    }
    ScrollBar = new TMav_ScrollBar(this);
    ScrollBar->SetBounds(534, 60, 25, 325);
    ScrollBar->SetUpButtonBounds(0, 0, 25, 20);
    ScrollBar->SetDownButtonBounds(0, 305, 25, 20);
    ScrollBar->SetThumbBounds(0, 23, 25, 20);
    ScrollBar->SetUpButtonPicture("Scr001");
    ScrollBar->SetDownButtonPicture("Scr002");
    ScrollBar->SetThumbPicture("Scr003");
    // The bar counts one step per recipe and its count is the list's length less one, so
    // the last step shows the last recipe in the first row.
    ScrollBar->RowsPerPage = 1;
    ScrollBar->Visible = true;
    // Four ingredient cells and one result cell a row, hidden until a row shows them.
    auto makeCell = [this](Slot& slot) {
        // The maker may return null. The slot then works without a cell, and Paint draws the icon
        // itself.
        slot.Cell = OrderImageLinks().Get().MakeOrderImage(this, 0, 0, 0);
        if (slot.Cell != nullptr) slot.Cell->Visible = false;
    };
    for (auto& row : IngredientSlots)
        for (Slot& s : row) makeCell(s);
    for (Slot& s : ResultSlots) makeCell(s);
    // Stays last: loading goes on to the scroll bar, the buttons and the slots, which must exist
    // by then.
    LoadRecipes();
}

void TItem_Exchange::LoadRecipes() {
    // From here until BuildList has run, the pointers in List are no longer valid.
    Recipes.clear();
    // A missing file leaves the list empty ("无兑换品项"); a cut one gives its whole records.
    if (const auto path = DataPath("dat\\Exchange.dat")) {
        if (const auto bytes = platform::ReadWholeFile(*path)) {
            Recipes = ParseExchangeRecipes(*bytes);
            // The stated count is read again, low byte first, because the parser returns only the
            // records it found. The casts keep bytes above 127 from turning negative; bytes 5 and
            // 1 state 5 + 256 = 261.
            const size_t stated = bytes->size() < 4 ? 0 : static_cast<uint8_t>((*bytes)[2]) + 256u * static_cast<uint8_t>((*bytes)[3]);
            if (Recipes.size() < stated) LogDataFault("dat\\Exchange.dat", DataFault::Damaged, "fewer records than its count");
        }
    }
    BuildList();
}

void TItem_Exchange::BuildList() {
    List.clear();
    const Tqo_Role* role = OwnRole();
    for (const ExchangeRecipe& r : Recipes) {
        if (r.Tab != Tab) continue;
        // With the filter on and no own character, the list stays empty.
        if (AutoFilter && (role == nullptr || !ExchangeAffordable(*role, r))) continue;
        List.push_back(&r);
    }
    ScrollBar->SetRowCount(static_cast<int32_t>(List.size()) - 1);
    // Paint lays out again only when the scroll position differs, so a new list at the same
    // position has to be placed here.
    LayoutRows();
}

int32_t TItem_Exchange::ScrollPosition() const { return ScrollBar->FirstRow; }

// Clears the slot's own flag and the cell's: Paint and Draw go by the first, while the cell is a
// control with its own visibility.
void TItem_Exchange::HideSlots() {
    auto hide = [](Slot& s) {
        s.Visible = false;
        if (s.Cell != nullptr) s.Cell->Visible = false;
    };
    for (auto& row : IngredientSlots)
        for (Slot& s : row) hide(s);
    for (Slot& s : ResultSlots) hide(s);
    for (Tqo_Button* b : ExchangeButtons) b->Visible = false;
}

void TItem_Exchange::PlaceSlot(Slot& slot, uint16_t item, int32_t x, int32_t y) {
    slot.Item = item;
    slot.X = x;
    slot.Y = y;
    slot.Visible = true;
    // The slot is filled in even without a cell, since Paint then takes the item and the place
    // from it.
    if (slot.Cell == nullptr) return;
    slot.Cell->SetBounds(x, y, 36, 36);
    OrderImageLinks().Get().SetOrderImageItem(slot.Cell, item);
    slot.Cell->Visible = true;
}

void TItem_Exchange::LayoutRows() {
    // All lookups from row to recipe use this value until the next layout, even if the bar has
    // moved since.
    FirstShown = ScrollPosition();
    // Everything is hidden first, so rows beyond the end of the list stay empty without further
    // work.
    HideSlots();
    const Tqo_Role* role = OwnRole();
    for (int32_t r = 0; r < kRows; ++r) {
        const int64_t index = int64_t{FirstShown} + r;
        if (index < 0 || index >= static_cast<int64_t>(List.size())) continue;
        const ExchangeRecipe& recipe = *List[static_cast<size_t>(index)];
        const size_t row = static_cast<size_t>(r);
        int32_t m = 0;
        for (size_t k = 0; k < 4; ++k) {
            if (recipe.Ingredients[k].ItemId == 0) continue;
            PlaceSlot(IngredientSlots[row][k], recipe.Ingredients[k].ItemId, 22 + 60 * static_cast<int32_t>(k), 107 + 100 * r);
            ++m;
        }
        // m counts the ingredients shown: with two of them the result stands at x = 55 * 4 = 220,
        // and in the second row at y = 207.
        PlaceSlot(ResultSlots[row], recipe.ResultItem, 55 * (m + 2), 107 + 100 * r);
        // HideSlots has hidden the button, so a row that cannot be afforded simply stays without
        // one.
        if (role != nullptr && ExchangeAffordable(*role, recipe)) ExchangeButtons[row]->Visible = true;
    }
}

void TItem_Exchange::Show() {
    Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    HideSlots();
    LayoutRows();
}

// The window must not be used after this call: it is either handed to the menu handler to be freed
// later or deleted on the spot.
void TItem_Exchange::Close() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        if (MenuHandler()->IsRegistered(this)) {
            // The close button calls this from its own click: freed at the end of the tick.
            MenuHandler()->CloseAndFreeLater(this);
            return;
        }
    }
    // Reached when there is no menu handler or it does not know this form, so nobody else would
    // free it.
    delete this;
}

void TItem_Exchange::AskCount(int32_t tag) {
    if (TextInputForm() == nullptr) return;
    // The callback keeps only the row and looks the window up again, since the window may be gone
    // when the prompt is answered.
    TextInputForm()->PromptNumber("  请输入欲兑换数量         1..99", 99, [tag](bool ok, int32_t n) {
        if (ItemExchangeWindow() != nullptr) ItemExchangeWindow()->CountEntered(ok, n, tag);
    });
}

void TItem_Exchange::CountEntered(bool confirmed, int32_t n, int32_t tag) {
    // The prompt only bounds the maximum: a count below 1 is refused as it would be there.
    if (!confirmed || n < 1 || n > 99) return;
    // The row is matched with the list as it stands now, and the range is tested again, because
    // both may have changed while the prompt was open.
    const int64_t index = int64_t{FirstShown} + tag;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || index < 0 || index >= static_cast<int64_t>(List.size())) return;
    const ExchangeRecipe& recipe = *List[static_cast<size_t>(index)];
    const int32_t result = CheckExchange(*role, recipe, n);
    if (result == 0 && Commute() != nullptr) {
        // The message has no place for a number, hence one copy per unit. The recipe id goes low
        // byte first: 300 is sent as 44 and 1.
        const ByteString message{static_cast<char>(150), 15, static_cast<char>(recipe.Id & 0xFF),
                                 static_cast<char>(recipe.Id >> 8)};
        for (int32_t i = 0; i < n; ++i) Commute()->QueueMessage(message);
    }
    Context().MessageLog().AddNote(kResultTexts[static_cast<size_t>(result)], 0);
}

void TItem_Exchange::MouseDown(uint32_t, int32_t x, int32_t y) {
    List.clear();
    for (int32_t i = 1; i <= 7; ++i) {
        // Tab i covers 65 * i to 65 * i + 52 from the left edge: tab 3 lies at 195 to 247, and a
        // click between there and 260 picks no tab.
        if (ExchangeIn(x, y, Left + 65 * i, Top + 45, Left + 65 * i + 52, Top + 75)) {
            Tab = i;
            ScrollBar->ResetPosition();
            break;
        }
    }
    if (ExchangeIn(x, y, Left + 20, Top + 12, Left + 95, Top + 27)) AutoFilter = !AutoFilter;
    // Rebuilt on any click that arrives here, so the filter also catches up with what the
    // character carries now.
    BuildList();
}

void TItem_Exchange::Paint() {
    const int32_t w = Width, h = Height;
    // The frame is pieced together from the smaller background picture.
    DrawMenuPictureRect(Picture, Left + 128, Top, {0, 0, w - 62, h}, true);
    DrawMenuPictureRect(Picture, Left, Top + 55, {0, 0, w - 69, h - 50}, true);
    DrawMenuPictureRect(Picture, Left + 135, Top + 62, {7, 7, w - 62, h - 50}, true);
    DrawMenuPictureRect(Picture, Left, Top, {0, 0, w - 69, h - 57}, true);
    if (AutoFilter) ExchangeText(Left + 20, Top + 12, 1, 0x0540, 0xFFE0, 100, "自动筛选");
    else ExchangeText(Left + 20, Top + 12, 1, 0xFFFF, 0, 100, "自动筛选");
    ExchangeText(Left + 232, Top + 12, 1, 0xFC00, 0, 200, "兑换介面", true);
    for (int32_t i = 1; i <= 7; ++i) {
        const ByteString name = kTabNames[static_cast<size_t>(i - 1)];
        if (i == Tab) ExchangeText(Left + 65 * i, Top + 45, 0, 0xFFE0, 0xF800, 52, name, true);
        else ExchangeText(Left + 65 * i, Top + 45, 1, 0xFFE0, 0, 52, name, true);
    }
    // Scrolling is noticed here. It must come before the rows are drawn, or the slots would still
    // show the recipes of the old position.
    if (ScrollPosition() != FirstShown) LayoutRows();
    const Tqo_Role* role = OwnRole();
    for (int32_t r = 0; r < kRows; ++r) {
        const int64_t index = int64_t{FirstShown} + r;
        if (index < 0 || index >= static_cast<int64_t>(List.size())) continue;
        const ExchangeRecipe& recipe = *List[static_cast<size_t>(index)];
        const size_t row = static_cast<size_t>(r);
        const int32_t y0 = 100 * r;
        ExchangeText(Left + 30, Top + 85 + y0, 0, 0xFFFF, 0, 100, "需求条件");
        int32_t m = 0;
        for (size_t j = 0; j < 4; ++j) {
            const Slot& s = IngredientSlots[row][j];
            if (!s.Visible) continue;
            // Slot places count from inside the border, so the border width is added when the icon
            // is drawn directly.
            if (s.Cell == nullptr) DrawItemIcon(s.Item, Left + BorderWidth + s.X, Top + BorderWidth + s.Y);
            const int32_t jx = 60 * static_cast<int32_t>(j);
            ExchangeText(Left + 70 + jx, Top + 120 + y0, 1, 0xFC00, 0, 20, "+", true);
            const int32_t held = role != nullptr ? role->CountFreeItem(s.Item) : 0;
            const int32_t needed = recipe.Ingredients[j].Count;
            char count[32];
            std::snprintf(count, sizeof count, "%d/%d", held, needed);
            // The colour tells whether there is enough: 3 held of 5 needed gives "3/5" in 0xF800,
            // and 5 of 5 changes to 0x001F.
            ExchangeText(Left + 30 + jx, Top + 150 + y0, 0, held >= needed ? 0x001F : 0xF800, 0xFFE0, 60, count);
            ++m;
        }
        // Money follows the ingredients, and the equals sign and the result follow it; with two
        // ingredients the icon stands at Left + 150.
        DrawItemIcon(kMoneyIcon, Left + 30 + 60 * m, Top + 115 + y0);
        ExchangeText(Left + 70 + 60 * m, Top + 120 + y0, 1, 0xFC00, 0, 20, "=", true);
        const bool rich = role != nullptr && role->Money >= recipe.MoneyCost;
        ExchangeText(Left + 30 + 60 * m, Top + 150 + y0, 0, rich ? 0x001F : 0xF800, 0xFFE0, 80,
                     std::to_string(recipe.MoneyCost));
        const Slot& result = ResultSlots[row];
        if (result.Visible && result.Cell == nullptr) DrawItemIcon(result.Item, Left + BorderWidth + result.X, Top + BorderWidth + result.Y);
        ExchangeText(Left + 50 + 60 * (m + 1), Top + 150 + y0, 0, 0x001F, 0xFFE0, 60,
                     "X" + std::to_string(recipe.ResultCount));
    }
    if (List.empty()) ExchangeText(Left + 232, Top + 100, 0, 0x001F, 0xFFE0, 200, "无兑换品项", true);
}

void TItem_Exchange::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t x = handler.MouseX, y = handler.MouseY;
    // The hints come after Paint so that they lie over the panel.
    if (ExchangeIn(x, y, Left + 20, Top + 12, Left + 95, Top + 27))
        ExchangeText(Left + 95, Top + 12, 1, 0xFFFF, 0x001F, 200, "自动筛选可兑换物品");
    for (int32_t r = 0; r < kRows; ++r) {
        const size_t row = static_cast<size_t>(r);
        for (int32_t j = 0; j < 4; ++j) {
            if (!IngredientSlots[row][static_cast<size_t>(j)].Visible) continue;
            if (ExchangeIn(x, y, Left + 30 + 60 * j, Top + 150 + 100 * r, Left + 66 + 60 * j, Top + 165 + 100 * r))
                ExchangeText(Left + 30 + 60 * j, Top + 170 + 100 * r, 0, 0xFFFF, 0x001F, 200, "拥有数量/需求数量");
        }
        const int64_t index = int64_t{FirstShown} + r;
        if (index < 0 || index >= static_cast<int64_t>(List.size())) continue;
        if (!ExchangeIn(x, y, Left + 30, Top + 85 + 100 * r, Left + 95, Top + 105 + 100 * r)) continue;
        ByteString hint;
        for (const ExchangeCondition& c : List[static_cast<size_t>(index)]->Conditions) {
            const ByteString part = ExchangeConditionHint(c);
            // Conditions without a hint are skipped before the separator is added, so "_" stands
            // only between two texts.
            if (part.empty()) continue;
            if (!hint.empty()) hint += "_";
            hint += part;
        }
        if (!hint.empty()) ExchangeText(Left + 105, Top + 85 + 100 * r, 0, 0xFFFF, 0x001F, 400, hint);
    }
    if (ScreenRectContains(x, y)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenItemExchange() {
    // An open window is closed first; the new one reads the data file again and starts on tab 1
    // with the filter off.
    if (ItemExchangeWindow() != nullptr) ItemExchangeWindow()->Close();
    auto* w = new TItem_Exchange();
    ItemExchangeWindow() = w;
    // Registered before Show asks for focus and modal state; being registered also lets Close take
    // the path that frees the form later.
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    w->Show();
}

}  // namespace qc
