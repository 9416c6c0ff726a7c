// The number lottery's purchase window (TB_SelectNumForm), its number picker
// (TB_SelectNumPop) and the group list they fill. Six numbers out of 1 to 49 make a
// ticket of 2,000 money; the window buys own numbers, computer numbers and three kinds of
// bundle, and lists the groups a bundle gives and the groups the server reports bought.
//
// One window for the whole program, created hidden on first use and never freed; the
// picker likewise. A bundle of many groups is expanded by the generator's worker thread;
// the window takes up what it handed over once per drawn frame (PumpGenerator), so the
// list, the totals and the buttons are only written on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "games/lottery_groups.h"
#include "ui/b_combobox.h"
#include "ui/b_listbox.h"
#include "ui/b_widgets.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"

namespace qc {

// The group list: the skinned list box of the widget set over a compact store. Its line
// count is the store's; only the rows in view are turned into text. Each click toggles
// the mark of one line (multiple selection).
class TB_GroupListBox : public TB_ListBox {
public:
    explicit TB_GroupListBox(Tqo_GrBasic* parent) : TB_ListBox(parent) { MultiSelect = 1; }

    void Paint() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Clear();
    void ClearAndReserve(uint64_t lines);
    void AddGroup(const uint8_t* group);
    // Every whole group of `bytes` (six bytes each) in order, counted once at the end.
    void AddGroups(std::string_view bytes);
    void AddText(const ByteString& text);
    void AddBlock(LotteryGroupStore::Block&& block);
    ByteString LineText(int64_t index) const { return Store.LineText(index); }
    bool Marked(int64_t index) const { return Marks.count(index) != 0; }
    int64_t RowAtMouse() const;

    LotteryGroupStore Store;
    std::set<int64_t> Marks;

private:
    void Counted();
};

class TB_SelectNumPop;

class TB_SelectNumForm : public Tqo_Form {
public:
    static constexpr int32_t kTicketPrice = 2000;

    TB_SelectNumForm();
    ~TB_SelectNumForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Creates and registers the window (hidden) and the picker, once.
    static void Open();
    // Shown, focused, modal, in mode 0. `byEffect`: a map-event effect opened it and is
    // finished when it closes.
    void Show(bool byEffect = false);
    void Close();
    void SetMode(uint8_t m);
    void SetSlotNumber(int32_t slot, uint8_t v);
    void AddGroup(const uint8_t* group);
    // The groups of one record (every whole group of `bytes`): the totals follow once.
    void AddGroups(std::string_view bytes);
    void StopGenerator();
    void BallClick(int32_t tag);
    void SelectAll();
    void ResetClick();
    void StopClick();
    void CloseClick();
    void ConfirmClick();
    void BuyClick();
    void ComputerTabClick();
    void ComputerCountEntered(bool ok, int64_t count);
    void MakeConsecutiveBundle(std::vector<uint8_t> numbers);
    void MakeSmartBundle(std::vector<uint8_t> preferred, std::vector<uint8_t> excluded);
    void MakeCombinationBundle(std::vector<uint8_t> first, uint8_t k, std::vector<uint8_t> second);
    // Takes up the groups the generator handed over; when it has produced its last
    // group, brings the confirm button back and hides the stop button.
    void PumpGenerator();
    // The numbers 1 to 49 not among the preferred and excluded ones, ascending.
    std::vector<uint8_t> AvailableNumbers() const;
    // Writes the group count and the amount (count x 2,000, 64 bits).
    void ShowTotals(uint64_t count);

    std::array<TB_Image*, 5> Tabs{};
    TB_Label* SelectAllLabel = nullptr;
    std::array<Tqo_Label*, 4> TotalLabels{};  // "总组数", count, "总金额", amount
    TB_GroupListBox* GroupList = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::array<TB_Image*, 49> GridBalls{};
    std::array<TB_Image*, 49> SecondBalls{};
    std::array<TB_Image*, 5> PreferredBalls{};
    std::vector<uint8_t> MainNumbers;
    std::vector<uint8_t> SecondNumbers;
    // "优先使用号码", "不使用号码", "第一组号码", "第二组号码", "第一组使用数"
    std::array<Tqo_Label*, 5> GroupLabels{};
    TB_ComboBox* FirstCountBox = nullptr;
    uint8_t Mode = 0;
    int32_t FramePicture = -1;
    int32_t PickedSlot = -1;
    std::unique_ptr<TB_AddComposeNums> Generator;
    uint16_t OwnGroupsBought = 0;
    uint16_t ComputerGroupsBought = 0;
    Tqo_Button* ConfirmButton = nullptr;
    Tqo_Button* StopButton = nullptr;
    Tqo_Button* ResetButton = nullptr;
    Tqo_Button* BuyButton = nullptr;
    uint16_t CurrentPeriod = 0;
    bool SaleClosed = false;
    bool OpenedByEffect = false;

private:
    struct BallSet {
        TB_Image* const* balls;
        int32_t size;
    };
    BallSet Grid() const { return {GridBalls.data(), 49}; }
    BallSet Second() const { return {SecondBalls.data(), 49}; }
    BallSet Preferred() const { return {PreferredBalls.data(), 5}; }
    bool PutNumber(std::vector<uint8_t>& list, BallSet set, int32_t i, uint8_t v, int32_t showLimit);
    void RemoveNumber(std::vector<uint8_t>& list, BallSet set, int32_t i, int32_t hideLimit);
    bool DropNumber(std::vector<uint8_t>& list, BallSet set, uint8_t v, int32_t hideLimit);
    void Reflow();
    void ClearListAndSetMode(uint8_t m);
    // The first-group check of the combination bundle; 0 when refused, k otherwise.
    uint8_t CheckFirstGroup();
    void StartGenerator(const LotteryBundle& bundle, uint64_t groups);
    void Refuse(const char* text);
};

class TB_SelectNumPop : public Tqo_Form {
public:
    TB_SelectNumPop();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    static void Open();
    void Show();
    void Close();
    void CellClick(int32_t tag);

    std::array<TB_Image*, 50> Cells{};
    Tqo_Button* CloseButton = nullptr;
};

TB_SelectNumForm*& SelectNumForm();
TB_SelectNumPop*& SelectNumPop();

// Shows a ball as number v (0: the empty ball) of the ball strip.
void ShowLotteryBall(TB_Image& ball, uint8_t v);

}  // namespace qc
