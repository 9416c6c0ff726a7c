// What the feature widgets of the window framework need from the parts above it: the
// item tooltip window, the own character's and the own child's bags, the bag category of
// an item, and a few windows that the list variants open or call back into. The framework
// owns this interface; the world module installs the parts that exist and tests install
// their own.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

// One place of a bag as the item grids read it.
struct TBagPlace {
    uint16_t Code = 0;
    uint16_t Amount = 0;
    uint8_t Flags = 0;
    uint8_t Lock = 0;
};

// Every operation's default acts as "nothing there" and logs nothing; the world module
// installs the object that supplies what exists.
class WidgetWorld {
public:
    virtual ~WidgetWorld() = default;
    // The item tooltip (code, value word, flags, screen x, y, price or -1) and its hiding:
    // the tooltip window's links unless a test puts its own in their place.
    virtual void ShowItemInfo(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price);
    virtual void HideItemInfo();
    // Bag b (1 to 4) of the own character: its places up to the bag's current length.
    virtual std::vector<TBagPlace> RoleBag(int32_t bag) {
        return {};
    }
    // Bag b (1 to 4) of the own child: all its places.
    virtual std::vector<TBagPlace> ChildBag(int32_t bag) {
        return {};
    }
    // The bag (1 to 4) whose category the item's kind belongs to, 0 for none.
    virtual int32_t CategoryBagOf(uint16_t code) {
        return 0;
    }
    // The headquarters layout's toggle flag (the byte the headquarters box menu sends).
    virtual bool HqToggleFlag() {
        return false;
    }
    // Queues an outgoing message (code byte first) with the message builder.
    virtual void SendMessage(const ByteString& message) {}
    // Opens a new bank item window (the headquarters box menu's first line).
    virtual void OpenBankItemWindow() {}
};

// The item tooltip window, installed by the windows that own it; the defaults log that it
// is not built.
class ItemTooltipLinks {
public:
    virtual ~ItemTooltipLinks() = default;
    virtual void Show(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price) {
    }
    virtual void Hide() {}
};
LinksSlot<ItemTooltipLinks>& ItemTooltipSlot();

// The widget world in use (the defaults until one is installed; never null).
WidgetWorld& Widgets();
// Installs `world` (nullptr: the defaults again); returns the one it replaced.
WidgetWorld* SetWidgets(WidgetWorld* world);

// The calls of the widgets.
inline void ShowItemInfo(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price) {
    Widgets().ShowItemInfo(code, amount, flags, x, y, price);
}
inline void HideItemInfo() { Widgets().HideItemInfo(); }
inline std::vector<TBagPlace> RoleBagPlaces(int32_t bag) { return Widgets().RoleBag(bag); }
inline std::vector<TBagPlace> ChildBagPlaces(int32_t bag) { return Widgets().ChildBag(bag); }
inline int32_t CategoryBagOf(uint16_t code) { return Widgets().CategoryBagOf(code); }
inline void SendWidgetMessage(const ByteString& message) { Widgets().SendMessage(message); }

// Installs `world` for the scope and restores the previous one after (tests).
class ScopedWidgetWorld {
public:
    explicit ScopedWidgetWorld(WidgetWorld& world) : saved_(SetWidgets(&world)) {}
    ~ScopedWidgetWorld() { SetWidgets(saved_); }
    ScopedWidgetWorld(const ScopedWidgetWorld&) = delete;
    ScopedWidgetWorld& operator=(const ScopedWidgetWorld&) = delete;

private:
    WidgetWorld* saved_;
};

}  // namespace qc
