/*
 * Keeps the widget world in use and passes item tooltip calls on to the links in ItemTooltipSlot.
 * An empty slot stands for a shared default object, so Widgets has something to return before
 * anything is installed.
 */
#include "ui/widget_world.h"

#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiWidgetWorldInstances {
    WidgetWorld* Widgets = nullptr;
};

namespace {
WidgetWorld& DefaultWidgets() {
    static WidgetWorld defaults;
    return defaults;
}
}  // namespace

WidgetWorld& Widgets() {
    WidgetWorld* world = Instance<UiWidgetWorldInstances>().Widgets;
    return world ? *world : DefaultWidgets();
}

WidgetWorld* SetWidgets(WidgetWorld* world) {
    WidgetWorld*& slot = Instance<UiWidgetWorldInstances>().Widgets;
    // Returns the defaults' address for an empty slot, so the result can be passed back later to
    // restore the earlier state.
    WidgetWorld* old = slot ? slot : &DefaultWidgets();
    slot = world;
    return old;
}

void WidgetWorld::ShowItemInfo(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price) {
    ItemTooltipSlot().Get().Show(code, amount, flags, x, y, price);
}

void WidgetWorld::HideItemInfo() { ItemTooltipSlot().Get().Hide(); }

LinksSlot<ItemTooltipLinks>& ItemTooltipSlot() {
    static LinksSlot<ItemTooltipLinks> slot;
    return slot;
}

}  // namespace qc
