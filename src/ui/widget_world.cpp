#include "ui/widget_world.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiWidgetWorldInstances {
    WidgetWorld Widgets;
};

WidgetWorld& Widgets() { return Instance<UiWidgetWorldInstances>().Widgets; }

void ShowItemInfo(uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y, int32_t price) {
    if (Widgets().showItemInfo)
        Widgets().showItemInfo(code, amount, flags, x, y, price);
    else
        LogNotBuilt("widgets", "item tooltip");
}

void HideItemInfo() {
    if (Widgets().hideItemInfo)
        Widgets().hideItemInfo();
    else
        LogNotBuilt("widgets", "item tooltip");
}

std::vector<TBagPlace> RoleBagPlaces(int32_t bag) {
    if (Widgets().roleBag) return Widgets().roleBag(bag);
    LogNotBuilt("widgets", "own character bags");
    return {};
}

std::vector<TBagPlace> ChildBagPlaces(int32_t bag) {
    if (Widgets().childBag) return Widgets().childBag(bag);
    LogNotBuilt("widgets", "own child bags");
    return {};
}

int32_t CategoryBagOf(uint16_t code) {
    if (Widgets().categoryBagOf) return Widgets().categoryBagOf(code);
    LogNotBuilt("widgets", "item bag category");
    return 0;
}

void SendWidgetMessage(const ByteString& message) {
    if (Widgets().sendMessage)
        Widgets().sendMessage(message);
    else
        LogNotBuilt("widgets", "message builder");
}

}  // namespace qc
