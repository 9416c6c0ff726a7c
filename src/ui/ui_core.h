// The user-interface core: the single objects that every window relies on, created once
// per program run at the first surface initialisation of the main window and before the
// stage controller: the cursor, the menu handler, then the core's windows (message box,
// main text prompt, OK/cancel question, shared list pop-up, countdown question, name
// prompt, selection window). The framework does not know those windows: the caller
// passes their creation (the composition root's), which registers each with the menu
// handler, bottom to top in that order; none is shown by its creation. The cursor is no
// window.
#pragma once

#include <filesystem>
#include <functional>

namespace qc {

// Creates the core once; later calls do nothing. `gameFolder` is where the cursor files
// lie; `createWindows` creates the core's windows once the menu handler exists. Returns
// whether this call created it.
bool CreateUiCore(const std::filesystem::path& gameFolder, const std::function<void()>& createWindows = {});
// Frees the core: first the windows (`freeWindows`; they unregister from the menu
// handler as they go), then the menu handler and the cursor (program end, tests).
void FreeUiCore(const std::function<void()>& freeWindows = {});
bool UiCoreCreated();

}  // namespace qc
