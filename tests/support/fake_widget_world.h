// A widget world a test fills one operation at a time; an operation left empty acts as
// "nothing there" without the "not built" line.
#pragma once

#include <functional>
#include <vector>

#include "ui/widget_world.h"

namespace qc::test {

// Each override checks its function before the call, since calling an empty std::function throws
// std::bad_function_call. With nothing set, the void operations do nothing and the others return
// an empty list, 0 or false.
struct FakeWidgetWorld final : WidgetWorld {
    std::function<void(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price)>
        showItemInfo;
    std::function<void()> hideItemInfo;
    // Serves RoleBag only; ChildBag stays empty until childBag is set too. The bag number is
    // passed through, so a function meant for one bag must itself return an empty list for the
    // others.
    std::function<std::vector<TBagPlace>(int32_t bag)> roleBag;
    std::function<std::vector<TBagPlace>(int32_t bag)> childBag;
    std::function<int32_t(uint16_t code)> categoryBagOf;
    std::function<bool()> hqToggleFlag;
    std::function<void(const ByteString& message)> sendMessage;
    std::function<void()> openBankItemWindow;

    void ShowItemInfo(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price) override {
        if (showItemInfo) showItemInfo(code, amount, flags, x, y, price);
    }
    void HideItemInfo() override {
        if (hideItemInfo) hideItemInfo();
    }
    std::vector<TBagPlace> RoleBag(int32_t bag) override { return roleBag ? roleBag(bag) : std::vector<TBagPlace>{}; }
    std::vector<TBagPlace> ChildBag(int32_t bag) override { return childBag ? childBag(bag) : std::vector<TBagPlace>{}; }
    int32_t CategoryBagOf(uint16_t code) override { return categoryBagOf ? categoryBagOf(code) : 0; }
    // The && both guards the call and makes false the answer when no function is set.
    bool HqToggleFlag() override { return hqToggleFlag && hqToggleFlag(); }
    void SendMessage(const ByteString& message) override {
        if (sendMessage) sendMessage(message);
    }
    void OpenBankItemWindow() override {
        if (openBankItemWindow) openBankItemWindow();
    }
};

}  // namespace qc::test
