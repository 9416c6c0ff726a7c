// Opening a web page in the desktop's browser: "xdg-open" started directly with the
// address as its one argument, never through a shell, and only for http and https
// addresses without control bytes or blanks. Tests switch on the recorder, which keeps
// the addresses instead of starting anything.
#pragma once

#include <string>
#include <vector>

namespace qc::platform {

struct WebPageRecorder {
    bool active = false;
    std::vector<std::string> opened;
    std::vector<int> starters;  // process ids of browser starters not yet collected
};
// The recorder of the state store in use.
WebPageRecorder& WebPages();

// False when the address is refused or the browser could not be started.
bool OpenWebPage(const std::string& address);

}  // namespace qc::platform
