#include "windows/house_tax_command.h"

#include "base/not_built.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "scene/scene_housing_link.h"

namespace qc {

namespace {
uint8_t commandPanelLandFlag = 0;
}  // namespace

uint8_t CommandPanelLandFlag() { return commandPanelLandFlag; }

void SetCommandPanelLandFlag(uint8_t value) { commandPanelLandFlag = value; }

void RunHouseTaxCommand() {
    if (MsgSender != nullptr) SendLandRequest24(*MsgSender);
    else LogNotBuilt("net: message sender for the house-tax list");
    SceneHousing().WantTaxList();
}

void UseHouseTaxItem() {
    commandPanelLandFlag = 1;
    RunHouseTaxCommand();
}

}  // namespace qc
