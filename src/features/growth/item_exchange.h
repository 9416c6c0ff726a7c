// TItem_Exchange: trades a recipe's ingredients (up to four kinds of items and money) for
// its result item, a chosen number of times. The recipes come from "dat\Exchange.dat"; the
// window shows three of the current tab's recipes at a time with held and needed counts,
// can narrow the list to what the character can afford, checks weight and space before
// sending one request per unit. The server decides; the window only checks and reports.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Role;
class TMav_ScrollBar;

struct ExchangeCondition {
    uint8_t Type = 0;  // 0 none, 1 online hours, 2 combat exp, 3 reputation, 4 jianghu exp, 5 a task
    int32_t Value = 0;
};

struct ExchangeIngredient {
    uint16_t ItemId = 0;  // 0: no ingredient
    uint8_t Count = 0;    // per exchange
};

struct ExchangeRecipe {
    static constexpr size_t kSize = 47;
    uint16_t Id = 0;
    uint8_t Tab = 0;  // 1..7
    std::array<ExchangeCondition, 5> Conditions{};
    uint16_t ResultItem = 0;
    uint8_t ResultCount = 0;
    std::array<ExchangeIngredient, 4> Ingredients{};
    uint32_t MoneyCost = 0;
};

// The recipes of the file's bytes: a header word, the 16-bit count, then 47-byte records;
// a count beyond the bytes reads only the whole records there are.
std::vector<ExchangeRecipe> ParseExchangeRecipes(std::string_view bytes);

// The condition hint ("上线时数%d", ...; type 5 without a number); empty for other types.
ByteString ExchangeConditionHint(const ExchangeCondition& c);
bool ExchangeConditionPasses(const Tqo_Role& role, const ExchangeCondition& c);
// All conditions pass and one exchange's ingredients and money are there.
bool ExchangeAffordable(const Tqo_Role& role, const ExchangeRecipe& r);
// The local test before n exchanges: 0 passes, 1 an ingredient or the money is missing,
// 2 the weight or the number of carried pieces would be too much.
int32_t CheckExchange(const Tqo_Role& role, const ExchangeRecipe& r, int32_t n);

class TItem_Exchange final : public Tqo_Form {
public:
    static constexpr int32_t kRows = 3;
    static const std::array<const char*, 7> kTabNames;
    static const std::array<const char*, 3> kResultTexts;

    TItem_Exchange();

    void Show();
    void Close();
    void LoadRecipes();
    void BuildList();
    void LayoutRows();
    void AskCount(int32_t tag);
    void CountEntered(bool confirmed, int32_t n, int32_t tag);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // One shown item picture: the item and its place from the client origin, shown by
    // an order cell (its icon, and its tooltip after a rest of the mouse).
    struct Slot {
        uint16_t Item = 0;
        int32_t X = 0, Y = 0;
        bool Visible = false;
        Tqo_GrBasic* Cell = nullptr;
    };

    std::vector<ExchangeRecipe> Recipes;
    std::vector<const ExchangeRecipe*> List;
    int32_t Tab = 1;
    bool AutoFilter = false;
    int32_t FirstShown = -1;
    Tqo_Button* CloseButton = nullptr;
    TMav_ScrollBar* ScrollBar = nullptr;
    std::array<Tqo_Button*, kRows> ExchangeButtons{};
    std::array<std::array<Slot, 4>, kRows> IngredientSlots{};
    std::array<Slot, kRows> ResultSlots{};

private:
    void HideSlots();
    static void PlaceSlot(Slot& slot, uint16_t item, int32_t x, int32_t y);
    int32_t ScrollPosition() const;
};

TItem_Exchange*& ItemExchangeWindow();
// The command panel's exchange menu: creates the window (closing an open one), registers
// and shows it, modal.
void OpenItemExchange();

}  // namespace qc
