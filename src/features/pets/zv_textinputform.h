// Tzv_TextInputForm: a modal prompt for one name, with a drop-down list of the player's
// friends (marked when online) or of every known organisation. The user-interface core
// constructs the single instance and registers it; the gift windows and the command
// panel's organisation merge ask through it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Editor;
class Tqo_ModalButton;
class Tzv_AirLightList;

enum NameListKind : uint8_t { kFriendNames = 0, kOrgNames = 2 };

// A listed name and its second column ("[上线中]" for a friend online, else empty).
using ListedName = std::pair<ByteString, ByteString>;
// The friends the prompt lists from the friend file's record form or, without it, its
// text form: friends online are marked, game characters (ids up to 300) left out. A
// record file shorter than its count raises a read error before any name is listed.
std::vector<ListedName> PromptFriendNames(const std::optional<ByteString>& records,
                                          const std::optional<ByteString>& text);

class Tzv_TextInputForm : public Tqo_Form {
public:
    using Answer = std::function<void(bool ok, const ByteString& text)>;

    Tzv_TextInputForm();

    // Asks for a name under a caption; the drop-down lists friends or organisations.
    void PromptName(const ByteString& caption, uint8_t listKind, Answer answer);
    void OkClicked();
    void CancelClicked();
    void ToggleNameList();
    void ResetDropDown();
    void LoadFriendNames();
    void LoadOrgNames();
    // A line of the name list picked (purpose 3).
    void NamePicked(int32_t index);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    int32_t CaptionWidth = 20;
    ByteString Caption;
    uint16_t CaptionText = 0x0841;
    uint16_t CaptionBack = 0;
    int32_t CaptionX = 18;
    int32_t CaptionY = 24;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    Answer OnAnswer;
    Tqo_Button* DropButton = nullptr;
    uint8_t DropDownOpen = 0;
    uint8_t ListKind = 0;
    Tqo_Editor* Editor = nullptr;
    // The line last picked in the simplified display type, delivered in place of the
    // editor's converted text; typing over the editor drops it.
    ByteString RememberedPick;
    ByteString PickedEditorText;
};

// The command panel's organisation merge: asks for the other organisation by name; the
// own organisation's name (compared byte for byte) is refused with a note.
void PromptOrgMerge();
void OrgMergeNameAnswer(bool ok, const ByteString& name);

// Created by the user-interface core (null before).
Tzv_TextInputForm*& Zv_TextInputForm();
// The prompt's name list (null until first dropped down).
Tzv_AirLightList*& ZvNameList();

}  // namespace qc
