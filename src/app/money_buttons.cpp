/*
 * Builds the two draggable money buttons, registers them with the menu handler when there is one,
 * and keeps their places in a file per character. Creation sets default places first, then loads
 * the file over them or, if there is none, writes it. Each drop saves both places again, and
 * freeing empties the shared array so that the buttons can be created anew.
 */
#include "app/money_buttons.h"

#include <algorithm>

#include "app/prlfile.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "games/lix_store.h"
#include "platform/files.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_monthcardform.h"

namespace qc {
namespace {

struct AppMoneyButtonInstances {
    std::array<Tqo_DragButton*, 2> Buttons{};
};

constexpr int32_t kMoneyButtonSize = 44;
constexpr int32_t kMoneyButtonX[2] = {660, 710};
constexpr int32_t kMoneyButtonY = 5;

void PutMoneyLe32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Lowest byte first: 660 is 0x294 and is written as 94 02 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t MoneyLe32(const std::string& in, size_t at) {
    uint32_t u = 0;
    // The inner cast to uint8_t stops a signed char such as 0x94 from spreading its sign into the
    // higher bytes. The caller must make sure that four bytes exist at `at`.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

std::optional<std::filesystem::path> MoneyButtonPath() {
    return PrlPath(MoneyButtonFileName(Context().OwnCharacter().OwnId()));
}

// Record n places button n; negative values become 0 and a short record ends the file.
void LoadMoneyButtonPlaces(const std::string& bytes) {
    std::array<Tqo_DragButton*, 2>& buttons = MoneyButtons();
    // A record is 8 bytes, Left then Top. With 12 bytes, button 0 is placed, but button 1 needs 16
    // and keeps its place.
    for (size_t n = 0; n < buttons.size() && (n + 1) * 8 <= bytes.size(); ++n) {
        if (buttons[n] == nullptr) continue;
        buttons[n]->Left = std::max(0, MoneyLe32(bytes, n * 8));
        buttons[n]->Top = std::max(0, MoneyLe32(bytes, n * 8 + 4));
    }
}

}  // namespace

std::array<Tqo_DragButton*, 2>& MoneyButtons() { return Instance<AppMoneyButtonInstances>().Buttons; }

std::string MoneyButtonFileName(int32_t characterId) {
    return "prlfile\\MoneyBtn" + std::to_string(characterId) + ".prl";
}

void CreateMoneyButtons() {
    std::array<Tqo_DragButton*, 2>& buttons = MoneyButtons();
    for (int32_t n = 0; n < 2; ++n) {
        // A repeated call keeps existing buttons, though their places are still read from the file
        // below.
        if (buttons[n] != nullptr) continue;
        auto* b = new Tqo_DragButton(nullptr);
        b->SetBounds(kMoneyButtonX[n], kMoneyButtonY, kMoneyButtonSize, kMoneyButtonSize);
        b->Picture = MenuPictureIndex(n == 0 ? "Btn211" : "Btn212");
        b->Tag = n;
        // A button whose picture the archives lack would catch clicks where nothing shows.
        b->Visible = b->Picture != -1;
        b->OnClick = [](int32_t tag, int32_t) { MoneyButtonClick(tag); };
        b->OnDrop = [](Tqo_GrBasic*, Tqo_Element*) {
            if (!SaveMoneyButtons()) LogWarning("the money buttons' places could not be written", "stage");
        };
        buttons[n] = b;
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(b);
    }
    // Both buttons must exist by now, since loading skips a null entry and saving writes zeros for
    // it. A file that exists but cannot be read leaves the default places and is not overwritten
    // here.
    const std::optional<std::filesystem::path> path = MoneyButtonPath();
    if (path && platform::FileExists(*path)) {
        if (const std::optional<std::string> bytes = platform::ReadWholeFile(*path)) LoadMoneyButtonPlaces(*bytes);
    } else if (!SaveMoneyButtons()) {
        LogWarning("the money buttons' places could not be written", "stage");
    }
}

void FreeMoneyButtons() {
    for (Tqo_DragButton*& b : MoneyButtons()) {
        if (b == nullptr) continue;
        // The handler gives up its entry before the delete, so it is not left holding a dangling
        // pointer.
        if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(b);
        delete b;
        b = nullptr;
    }
}

void MoneyButtonClick(int32_t tag) {
    if (tag == 0) {
        EnsureMallWindow()->Open();
    } else if (tag == 1) {
        // A click while the month card window is showing does nothing.
        if (MonthCardForm() == nullptr || !MonthCardForm()->Visible) OpenMonthCardWindow();
    }
}

bool SaveMoneyButtons() {
    const std::optional<std::filesystem::path> path = MoneyButtonPath();
    if (!path) return false;
    std::string bytes;
    for (const Tqo_DragButton* b : MoneyButtons()) {
        // A missing button still writes 0, 0, which keeps the record of button 1 at byte 8.
        PutMoneyLe32(bytes, b != nullptr ? b->Left : 0);
        PutMoneyLe32(bytes, b != nullptr ? b->Top : 0);
    }
    return platform::WriteFileReplacing(*path, bytes);
}

}  // namespace qc
