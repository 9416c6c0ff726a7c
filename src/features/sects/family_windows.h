// Installs the child visit window and the storage bag as the world's family windows.
#pragma once

namespace qc {

class ClientContext;

void InstallFamilyWindows(ClientContext& context);

}  // namespace qc
