// Tzil_PermitWorkerForm: the small window in which a resource area's owner sees the
// players authorised to work there and starts authorising another one by clicking that
// player's character on the map. The server keeps the list; one window at a time, made by
// the list message and freed when it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class Tzil_PermitWorkerForm : public Tqo_Form {
public:
    Tzil_PermitWorkerForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Focus and modal on.
    void Show();
    // Refused in a party (with a note); otherwise cursor 6 and a pick whose click hands the
    // character under the mouse to the worker authorisation. Closes the window either way.
    void Authorise();
    void Close();

    std::vector<ByteString> Names;
    Tqo_Button* AuthoriseButton = nullptr;
};

Tzil_PermitWorkerForm*& PermitWorkerForm();
// The window of the list message, made and registered when none is open.
Tzil_PermitWorkerForm& EnsurePermitWorkerForm();

}  // namespace qc
