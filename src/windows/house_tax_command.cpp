/*
 * Sends the land request and marks the housing handler as wanting the tax list; the item's path
 * sets a flag first.
 */
#include "windows/house_tax_command.h"

#include "base/errors.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "scene/scene_housing_link.h"
#include "windows/command_panel_fields.h"

namespace qc {

void RunHouseTaxCommand() {
    SendLandRequest24(Required(MsgSender()));
    SceneHousing().WantTaxList();
}

void UseHouseTaxItem() {
    CommandPanel().LandFlag = 1;
    RunHouseTaxCommand();
}

}  // namespace qc
