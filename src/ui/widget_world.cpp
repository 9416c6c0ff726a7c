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
    WidgetWorld* old = slot ? slot : &DefaultWidgets();
    slot = world;
    return old;
}

}  // namespace qc
