// Tzil_LearnRestriction: the learning conditions a master sets for one taught art, 26
// values (basic-art levels, reading, attributes, fame, world and combat experience) that
// an apprentice must reach. A value above the master's own is refused; strong arts and
// ultimate moves need high experience and basic-art conditions. The values live in the
// catalogue's condition slots, one per art.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Editor;

class Tzil_LearnRestriction : public Tqo_Form {
public:
    static constexpr int32_t kEditors = 26;

    Tzil_LearnRestriction();
    ~Tzil_LearnRestriction() override;

    // The open window, or a new one made and registered.
    static Tzil_LearnRestriction& Instance();

    // With all 16 slots holding other arts the window works without a slot (Slot -1):
    // Confirm sends the conditions but keeps them nowhere, release does nothing.
    void Open(int32_t artId, const ByteString& name);
    void Confirm();
    void ReleaseSlot();
    void NextEditor();
    // The editor under a window-relative point becomes the current one.
    void TrackEditorUnderMouse(int32_t x, int32_t y);
    void Close();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    std::array<Tqo_Editor*, kEditors> Editors{};
    int32_t Current = 0;
    int32_t ArtId = 0;
    ByteString ArtName;
    long double Power = 0;
    int32_t Slot = -1;
    int32_t KindEditor = -1;
    Tqo_Button* ConfirmButton = nullptr;
    Tqo_Button* ReleaseButton = nullptr;
    Tqo_Button* CloseButton = nullptr;

private:
    void ShowSlotValues();
    void Note(const ByteString& text) const;
};

Tzil_LearnRestriction*& Zil_LearnRestriction();

}  // namespace qc
