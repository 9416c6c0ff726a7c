// Ini writing of the battle settings unit, also used by other units for their own files;
// the writing itself is the platform's (platform/inifile.h).
#pragma once

#include "platform/inifile.h"

namespace qc {

using platform::WriteIniInteger;

}  // namespace qc
