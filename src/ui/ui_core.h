// The user-interface core: the single objects that every window relies on, created once
// per program run in a fixed order (cursor, message box, menu handler, main text prompt,
// OK/cancel question, shared list pop-up, countdown question, name prompt, selection
// window), at the first surface initialisation of the main window and before the stage
// controller. Every window of the core is registered with the menu handler (bottom to
// top in that order); none is shown by its creation. The cursor is no window.
//
// The three game-master prompts are created on first use (GmPrompt), not only when the
// game-master flag happens to be set at start: the flag arrives with the own character's
// record after login, long after the core was built.
#pragma once

#include <array>
#include <filesystem>

namespace qc {

class Tqo_TextInputForm;

// Creates the core once; later calls do nothing. `gameFolder` is where the cursor files
// lie. Returns whether this call created it.
bool CreateUiCore(const std::filesystem::path& gameFolder);
// Frees the core in reverse order and clears its globals (program end, tests).
void FreeUiCore();
bool UiCoreCreated();

// Game-master prompt 0, 1 or 2; the first use creates all three (registered first,
// second, third). Null for another index.
Tqo_TextInputForm* GmPrompt(int index);
extern std::array<Tqo_TextInputForm*, 3> GmPrompts;

}  // namespace qc
