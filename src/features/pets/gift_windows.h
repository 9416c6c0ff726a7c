// The two gift windows opened by their items: flowers with a love message and a sky
// lantern with a theme and a wish. The receiver is a player clicked on the map or named
// in the name prompt; the client sends the gift, then the text on the love or wish chat
// channel, and echoes the line in its own message log.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "ui/qo_listbox.h"
#include "ui/rud_memo.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tqo_Editor;
class Tqo_Label;
class Tqo_ScrollButton;
class Tzv_AirLightList;
class NpcServiceWindows;

// The sample texts of the drop-down lists (53 love lines, 26 themes, 102 wishes).
const std::vector<ByteString>& GiftLoveLines();
const std::vector<ByteString>& GiftLanternThemes();
const std::vector<ByteString>& GiftLanternWishes();

// The love-line list: four rows of at most 52 bytes each, scrolled by its pop-up.
class Tzv_ListBox : public Tqo_ListBox {
public:
    explicit Tzv_ListBox(Tqo_GrBasic* parent);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The drawn row (0-3) whose click band holds a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    int32_t LastRow = 3;
    int32_t FirstShown = 0;
    int32_t CharsShown = 52;
    int32_t FillWidth = 440;
};

class Tzv_ListBoxForm : public Tqo_PopForm {
public:
    Tzv_ListBoxForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void UpdateThumb();

    Tzv_ListBox* Box = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

// The message memo of the flower window: a click in it closes the love-line drop-down.
class Tzv_Memo : public TRud_Memo {
public:
    using TRud_Memo::TRud_Memo;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

class Tzv_GiveFlowerForm : public Tqo_Form {
public:
    Tzv_GiveFlowerForm();
    ~Tzv_GiveFlowerForm() override;

    void Open();
    void ToggleLoveLines();
    void LoveLinePicked(int32_t line);
    void MemoUp();
    void MemoDown();
    void MemoThumbMoved();
    void PlaceMemoThumb();
    void SendByPick();
    void SendByName();
    void CloseAndFree();
    // The memo's lines, each trimmed and followed by one blank.
    ByteString ComposedText() const;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    int32_t ItemId = 0;
    ByteString MessageText;
    uint8_t SendMode = 0;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Label* SampleLabel = nullptr;
    Tqo_Button* DropButton = nullptr;
    uint8_t LoveLinesOpen = 0;
    Tzv_Memo* Memo = nullptr;
    Tqo_Button* MemoUpButton = nullptr;
    Tqo_Button* MemoDownButton = nullptr;
    Tqo_ScrollButton* MemoThumb = nullptr;
    Tqo_Button* NameButton = nullptr;
    Tqo_Button* PickButton = nullptr;
    int32_t MemoLineCount = 0;
};

// The lantern's wish memo: the mouse entering it closes both drop-downs.
class Tzv_AirLightMemo : public Tzv_GeneralMemo {
public:
    using Tzv_GeneralMemo::Tzv_GeneralMemo;
    void MouseEnter() override;
};

class Tzv_AirLightForm : public Tqo_Form {
public:
    Tzv_AirLightForm();
    ~Tzv_AirLightForm() override;

    void Reset();
    void ShowForm();
    void ToggleThemes();
    void ToggleWishes();
    void ThemePicked(int32_t index);
    void WishPicked(int32_t index);
    void CloseLists();
    void SendByPick();
    void SendByName();
    void PickAnswer();
    void NameAnswer(bool ok, const ByteString& name);
    // Sends the gift to a valid receiver and echoes the wish.
    void SendTo(int32_t receiverId, const ByteString& receiverName);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    ByteString ReceiverName;
    ByteString Theme;
    ByteString WishText;
    int32_t ItemId = 0;
    Tqo_Button* NameButton = nullptr;
    Tqo_Button* PickButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Button* ThemeButton = nullptr;
    Tqo_Button* WishButton = nullptr;
    Tqo_Button* MemoUpButton = nullptr;
    Tqo_Button* MemoDownButton = nullptr;
    Tqo_ScrollButton* MemoThumb = nullptr;
    Tqo_Editor* ThemeEditor = nullptr;
    Tzv_AirLightMemo* WishMemo = nullptr;
    Tqo_Label* ThemeLabel = nullptr;
    Tqo_Label* WishLabel = nullptr;
    uint8_t ThemesOpen = 0;
    uint8_t WishesOpen = 0;
    int32_t OverlayA = -1;
    int32_t OverlayB = -1;
};

Tzv_GiveFlowerForm*& Zv_GiveFlowerForm();
Tzv_AirLightForm*& Zv_AirLightForm();
Tzv_ListBoxForm*& ZvLoveLineList();
Tzv_AirLightList*& ZvThemeList();
Tzv_AirLightList*& ZvWishList();

// The item-use entries: a flower or lantern item opens its window.
void OpenFlowerWindow(int32_t itemId);
void OpenLanternWindow(int32_t itemId);
// The cursor pick and the name prompt's answer of the flower window.
void FlowerPickAnswer();
void FlowerNameAnswer(bool ok, const ByteString& name);
// Hides the gift, jail-list, face-picker and mercenary windows that are visible.
void HideSocialWindows();

// "Open" (the item id) for "Tzv_GiveFlowerForm" and "Tzv_AirLightForm";
// "HideSocialWindows" through "Tzv_GiveFlowerForm".
void InstallGiftWindowOpeners(NpcServiceWindows& table);

}  // namespace qc
