#include "windows/command_panel_fields.h"

namespace qc {

CommandPanelFields CommandPanel;

}  // namespace qc
