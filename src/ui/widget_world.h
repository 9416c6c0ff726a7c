// What the feature widgets of the window framework need from the parts above it: the
// item tooltip window, the own character's and the own child's bags, the bag category of
// an item, and a few windows that the list variants open or call back into. The framework
// owns this interface; the program installs the parts that exist (see the composition
// root) and tests install their own. An entry left empty logs once that its part is not
// built and acts as "nothing there".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// One place of a bag as the item grids read it.
struct TBagPlace {
    uint16_t Code = 0;
    uint16_t Amount = 0;
    uint8_t Flags = 0;
    uint8_t Lock = 0;
};

struct WidgetWorld {
    // The item tooltip (code, value word, flags, screen x, y, price or -1) and its hiding.
    std::function<void(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price)>
        showItemInfo;
    std::function<void()> hideItemInfo;
    // Bag b (1 to 4) of the own character: its places up to the bag's current length.
    std::function<std::vector<TBagPlace>(int32_t bag)> roleBag;
    // Bag b (1 to 4) of the own child: all its places.
    std::function<std::vector<TBagPlace>(int32_t bag)> childBag;
    // The bag (1 to 4) whose category the item's kind belongs to, 0 for none.
    std::function<int32_t(uint16_t code)> categoryBagOf;
    // The headquarters layout's toggle flag (the byte the headquarters box menu sends).
    std::function<bool()> hqToggleFlag;
    // Queues an outgoing message (code byte first) with the message builder.
    std::function<void(const ByteString& message)> sendMessage;
    // Opens a new bank item window (the headquarters box menu's first line).
    std::function<void()> openBankItemWindow;
};

WidgetWorld& Widgets();

// The calls of the widgets: each checks its entry and logs once when it is missing.
void ShowItemInfo(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price);
void HideItemInfo();
std::vector<TBagPlace> RoleBagPlaces(int32_t bag);
std::vector<TBagPlace> ChildBagPlaces(int32_t bag);
int32_t CategoryBagOf(uint16_t code);
void SendWidgetMessage(const ByteString& message);

// Installs `world` for the scope and restores the previous one after (tests).
class ScopedWidgetWorld {
public:
    explicit ScopedWidgetWorld(WidgetWorld world) : saved_(Widgets()) { Widgets() = std::move(world); }
    ~ScopedWidgetWorld() { Widgets() = saved_; }
    ScopedWidgetWorld(const ScopedWidgetWorld&) = delete;
    ScopedWidgetWorld& operator=(const ScopedWidgetWorld&) = delete;

private:
    WidgetWorld saved_;
};

}  // namespace qc
