// TUvo_ExpelGang: a gang officer's prompt to expel a member by name, or to ask the server
// for the member list to expel from. A name the player directory does not hold goes to
// the server as text (and is kept for its answer); a known player is checked here first.
#pragma once

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;

class TUvo_ExpelGang final : public Tqo_Form {
public:
    TUvo_ExpelGang();

    void Show();
    void Close();
    void Confirm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    Tqo_Editor* NameEditor = nullptr;
};

TUvo_ExpelGang*& ExpelGangWindow();
// The command panel's expel command once the officer check passed: creates and registers
// the prompt when missing, then shows it, modal.
void OpenExpelGang();

}  // namespace qc
