// The small multi-purpose bonus window: by its mode the introducer menu, the bonus-point
// rewards A, B and C, a check-in code with its pass phrase, or one of three reward
// exchange lists; hidden, it owns the introducer prompts. One at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;

class TMav_Bonus : public Tqo_Form {
public:
    TMav_Bonus();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Applies the mode's layout and lines (mode 3: the check-in code and pass phrase from
    // the payload), focuses the window and makes it modal.
    void ShowMode(uint8_t mode, const ByteString& payload);
    void ApplyChoice();
    void Close();

    int32_t Choice = 0;
    uint8_t Mode = 1;
    Tqo_CloseButton* CloseButton = nullptr;
    ByteString CheckInCode, PassPhrase;
    std::vector<ByteString> Lines;

    // ---- mode 4: the quick actions on a double-clicked inventory item ----
    // The item the inventory's double click chose: id, variant word, item byte, its bag.
    struct QuickItem {
        uint16_t Id = 0;
        int16_t Variant = 0;
        uint8_t ItemByte = 0;
        uint8_t Bag = 1;
    };
    QuickItem Item;
    ByteString ItemName, ShortcutPrompt, DropPrompt, RecyclePrompt, CarriedCount;
    // The number prompt's answer (-1 for none): drop (Choice 2) or recycle (Choice 3); the
    // window closes.
    void CountEntered(bool ok, int32_t number);
    // One item-drop message with at most `count` free entries of the item.
    void SendDrop(int32_t count);

private:
    void ShowQuickActions(const ByteString& payload);
    void ApplyQuickAction();
    // The clickable lines of the mode: window-relative hit rectangles in line order.
    std::vector<platform::Rect> HitRects() const;
};

TMav_Bonus*& BonusWindow();
// Creates and registers the window (none may exist).
TMav_Bonus& CreateBonusWindow();
// Creates, registers and shows the window in `mode` unless one exists.
void OpenBonusWindow(uint8_t mode, const ByteString& payload);
// The introducer prompts (server 174/20 and 174/21), owned by a hidden window.
void AskIntroducerAccount();
void AskIntroducerName();
// Mode 4 on the inventory's current item (the payload: name, "#@#", "(1..", count, ")").
void OpenQuickActions(const TMav_Bonus::QuickItem& item, const ByteString& payload);
// The recycle groups of `count` entries of `item` (sorted, equal entries counted together),
// taken out of the bag at once: LE16 id, LE16 variant, item byte, LE16 group size each.
ByteString BuildRecycleList(const TMav_Bonus::QuickItem& item, int32_t count);

// The introducer account's check; on success sends its number. The owner closes either way.
void CheckReferrerCode(bool ok, const ByteString& account);

}  // namespace qc
