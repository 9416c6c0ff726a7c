#include "ui/ui_core.h"

#include "ui/cursor_services_slot.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"

namespace qc {

namespace {

bool created = false;

template <typename T>
void Free(T*& global) {
    T* p = global;
    global = nullptr;
    delete p;
}

}  // namespace

bool UiCoreCreated() { return created; }

bool CreateUiCore(const std::filesystem::path& gameFolder, const std::function<void()>& createWindows) {
    if (created) return false;
    created = true;
    GameCursor() = new Tqo_Cursor(gameFolder);
    // The client's cursor asks its questions from the first frame, before the world exists.
    GameCursor()->Services = &CursorServicesSlot().Get();
    MenuHandler() = new Tqo_MenuHandler();
    if (createWindows) createWindows();
    return true;
}

void FreeUiCore(const std::function<void()>& freeWindows) {
    // Windows unregister themselves from the menu handler when they are freed, so they go
    // before it; the cursor goes last.
    if (freeWindows) freeWindows();
    Free(MenuHandler());
    Free(GameCursor());
    created = false;
}

}  // namespace qc
