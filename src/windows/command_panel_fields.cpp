#include "windows/command_panel_fields.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsCommandPanelFieldsInstances {
    CommandPanelFields CommandPanel;
};

CommandPanelFields& CommandPanel() { return Instance<WindowsCommandPanelFieldsInstances>().CommandPanel; }

}  // namespace qc
